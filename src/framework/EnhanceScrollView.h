#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "battle/ModeLogicManager.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/scene/Script.h"
#include "framework/Monsigle.h"

class EnhanceScrollView;

// One item of a ring carousel: the carousel places, scales and stacks it by its fixed offset on the
// ring, and it forwards clicks back to the carousel. Subclasses add the look (glow, stacking order).
class EnhanceItem : public engine::Script {
    LANEKEEP_COMPONENT(EnhanceItem)

public:
    int32_t CurveOffSetIndex() const { return curveOffSetIndex; }
    void SetCurveOffSetIndex(int32_t value) { curveOffSetIndex = value; }
    int32_t RealIndex() const { return curRealIndex; }
    void SetRealIndex(int32_t value) { curRealIndex = value; }
    float CenterOffSet() const { return dCurveCenterOffset; }
    void SetCenterOffSet(float value) { dCurveCenterOffset = value; }

    // The carousel that laid this item out; clicks go there (to the carousel created last when none).
    void SetScrollView(EnhanceScrollView* view);
    EnhanceScrollView* ScrollView() const;

    void Awake() override;
    void Start() override;

    // Places the item at carousel x `xValue`, stacks it by `depthCurveValue` and scales it by `scaleValue`.
    void UpdateScrollViewItems(float xValue, float depthCurveValue, int32_t depthFactor, int32_t itemCount,
                               float scaleValue);

    // Selects this item: a mode switch reaction first, then the glide. Ignored during a drag.
    virtual void OnClickEnhanceItem();
    // Selects this item with the glide alone (the blind-box cards). Ignored during a drag.
    virtual void OnClickBlindBoxItem();
    virtual void OnStart() {}
    virtual void OnAwake() {}
    virtual void SetItemDepth(float /*depthCurveValue*/, int32_t /*depthFactor*/, int32_t /*itemCount*/) {}
    virtual void SetSelectState(bool /*isCenter*/) {}
    virtual void PlaySelfAnim() {}
    virtual void ShowItemEff() {}
    virtual void ShowOnceTimeEff() {}
    virtual void OnCenter() {}

    void RemapReferences(const engine::RefRemap& remap) override;

    int32_t curveOffSetIndex = 0;
    int32_t curRealIndex = 0;
    float dCurveCenterOffset = 0.0f;
    engine::Ref<engine::Transform> mTrs;
    bool mCenterClick = false;

private:
    engine::Ref<EnhanceScrollView> scrollView_;
};

// A horizontal carousel of a few items arranged as on a ring. Its state is one float, the ring
// parameter: item i is drawn at t = ring parameter + its centre offset, through three curves of t
// (x, scale, stacking). Clicks, arrows and drag ends glide the parameter for `lerpDuration` of scaled
// time so that exactly one item ends at t = 0.5, the centre.
class EnhanceScrollView : public Monsigle<EnhanceScrollView> {
    LANEKEEP_COMPONENT(EnhanceScrollView)

public:
    EnhanceScrollView();

    static EnhanceScrollView* GetInstance() { return instance.Get(); }

    void Awake() override;
    void Start() override;
    void Update() override;

    void OpenEndless();
    // Centres at once the item of the saved game mode ("NowGameMode").
    void ShowCurrentMode();
    void SetHorizontalTargetItemIndex(EnhanceItem* selectItem);
    void OnBtnRightClick();
    void OnBtnLeftClick();
    void OnDragEnhanceViewMove(engine::Vector2 delta);
    // `dirPos`: how far the dragged item moved in x during the drag (positive: to the right).
    void OnDragEnhanceViewEnd(float dirPos);
    void OnClickItemShowEff(EnhanceItem* selectItem);
    void OnClickQieHuanSceneEff(EnhanceItem* selectItem);
    void LerpTweenToTarget(float originValue, float targetValue, bool needTween);
    void UpdateEnhanceScrollView(float fValue);
    void SortEnhanceItem();
    int32_t GetMoveCurveFactorCount(EnhanceItem* preCenter, EnhanceItem* newCenter);
    static bool SortPosition(EnhanceItem* a, EnhanceItem* b);
    float GetXPosValue(float sliderValue, float added) const;
    float GetScaleValue(float sliderValue, float added) const;
    void TweenViewToTarget();
    void OnTweenOver();
    void DisableLerpTween() { enableLerpTween = false; }
    void EnableDrag(bool /*isEnabled*/) {}

    void LoadFields(const nlohmann::json& fields, const engine::LoadContext& context) override;
    void RemapReferences(const engine::RefRemap& remap) override;

    engine::AnimationCurve scaleCurve;
    engine::AnimationCurve positionCurve;
    engine::AnimationCurve depthCurve;
    int32_t startCenterIndex = 0;
    float cellWidth = 10.0f;
    float totalHorizontalWidth = 500.0f;
    float yFixedPositionValue = 46.0f;
    float lerpDuration = 0.2f;
    float mCurrentDuration = 0.0f;
    int32_t mCenterIndex = 0;
    bool enableLerpTween = true;
    engine::Ref<EnhanceItem> curCenterItem;
    engine::Ref<EnhanceItem> preCenterItem;
    bool canChangeItem = true;
    float dFactor = 0.2f;
    float originHorizontalValue = 0.1f;
    float curHorizontalValue = 0.5f;
    int32_t depthFactor = 5;
    bool mDrag = false;
    bool xj_needTween = false;
    float offset = -1.0f;
    // The items in order; when the template leaves it empty, the items of the direct children at start.
    std::vector<engine::Ref<EnhanceItem>> listEnhanceItems;
    std::vector<engine::Ref<EnhanceItem>> listSortedItems;
    static inline engine::Ref<EnhanceScrollView> instance;
    float factor = 0.001f;
    int32_t Gatelevel = 0;

    // Supplied by the home screen: its endless-mode level limit and the mode its game-mode view chose
    // last. Unset, the limit is 0 and the mode the campaign.
    static inline std::function<int32_t()> endlessLimitLevelMin;
    static inline std::function<ModeType()> lastModeType;

private:
    EnhanceItem* ItemAt(int32_t index) const;
};

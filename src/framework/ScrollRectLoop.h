#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Script.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"

// A scroll view whose list never ends: the grid holds the real items with copies of them at both ends,
// and when the position reaches a border it jumps back by the real items' length, keeping its fling.
// Vertical views also track the current item and move a logical index by one per item, asking the
// owner through mLogicRefreshCallBack to fill the item coming into view.
class ScrollRectLoop : public engine::ScrollRect {
    LANEKEEP_COMPONENT(ScrollRectLoop)

public:
    using LogicRefreshCallBack = std::function<void(int32_t logicIndex, engine::GameObject* item)>;

    bool mIsAutoInit = true;
    int32_t mChildCount = 0;
    int32_t mLoopItemCount = 0;
    int32_t mStartIndex = 0;
    int32_t mStartLogicIndex = 0;
    int32_t mCurIndex = 0;
    bool mIsHaveMinLimit = false;
    int32_t mMinLogicIndex = 0;
    bool mIsHaveMaxLimit = false;
    int32_t mMaxLogicIndex = 0;
    engine::Ref<engine::GridLayoutGroup> mGrid;
    float JudgeRangeByUnitRate = 0.5f;
    float UnitRate = 0.0f;
    float BeginBoard = 0.0f;
    float EndBoard = 0.0f;
    std::vector<engine::Ref<engine::GameObject>> mSampleList;
    std::vector<engine::Ref<engine::GameObject>> mFrontLoopList;
    std::vector<engine::Ref<engine::GameObject>> mBackLoopList;
    std::vector<float> mItemRateList;
    LogicRefreshCallBack mLogicRefreshCallBack;
    bool fixSpeedFlag = false;
    engine::Vector3 fixSpeedValue;
    bool isRefresh = false;

    ScrollRectLoop() = default;
    // A copy keeps the template values; its lists and callback start empty.
    ScrollRectLoop(const ScrollRectLoop& other);

    // Children after initialisation: the real items and the copies at both ends.
    int32_t mRealItemCount() const { return mChildCount + 2 * mLoopItemCount; }

    void Init();
    void ClearAndCreateList();
    void SetIndex(int32_t index);
    int32_t GetCurIndex();
    void SetOnChangeCallBack(LogicRefreshCallBack callback) { mLogicRefreshCallBack = std::move(callback); }
    engine::GameObject* GetFrontItem(int32_t index) const;
    engine::GameObject* GetLastItem(int32_t index) const;
    void StartMinLogicLimit(int32_t index);
    void StartMaxLogicLimit(int32_t index);
    void StopMinLogicLimit(int32_t index);
    void StopMaxLogicLimit(int32_t index);
    void IndexUpdate();

    void Update() override;
    void RemapReferences(const engine::RefRemap& remap) override;
    // The scroll view's fields, plus "mIsAutoInit", "mChildCount", "mLoopItemCount", "mStartIndex",
    // "mStartLogicIndex", "JudgeRangeByUnitRate", "isRefresh" and "mGrid" (a path from this object).
    void LoadFields(const nlohmann::json& fields, const engine::LoadContext& context) override;

private:
    engine::GridLayoutGroup* Grid();
    engine::GameObject* GridChild(int32_t index);
    void Wrap(float by);
    void Refresh(int32_t logicIndex, int32_t childIndex);

    std::string gridPath_;
};

// Initialises the looping view on its own object when it is created, if the view asks for it.
class ScrollRectLoopProxy : public engine::Script {
    LANEKEEP_COMPONENT(ScrollRectLoopProxy)

public:
    engine::Ref<ScrollRectLoop> mSRLoop;

    void Awake() override;
};

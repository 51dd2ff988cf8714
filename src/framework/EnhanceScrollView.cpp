/*
 * Lays out carousel items from one number and moves that number to bring an item to the centre.
 * Start gives each item a fixed offset; UpdateEnhanceScrollView adds it to the number and turns
 * the sum into position, depth and scale. Clicks and arrows go through
 * SetHorizontalTargetItemIndex, drags through OnDragEnhanceViewMove and OnDragEnhanceViewEnd, and
 * both routes reach LerpTweenToTarget, which either places the items at once or lets Update run a
 * glide. canChangeItem holds off new selections during a glide, and xj_needTween makes items
 * ignore clicks during a drag.
 */
#include "framework/EnhanceScrollView.h"

#include <algorithm>
#include <cmath>

#include "battle/SceneModeManager.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/Transform.h"
#include "framework/ABUIManagerDepend.h"

using engine::Ref;

namespace {

constexpr float kRingCentre = 0.5f;

}  // namespace

void EnhanceItem::SetScrollView(EnhanceScrollView* view) {
    scrollView_ = Ref<EnhanceScrollView>(view);
}

// Falls back to the carousel that awoke last, and can still return null when there is none, so
// callers test the result.
EnhanceScrollView* EnhanceItem::ScrollView() const {
    if (EnhanceScrollView* own = scrollView_.Get()) return own;
    return EnhanceScrollView::GetInstance();
}

void EnhanceItem::Awake() {
    mTrs = Ref<engine::Transform>(GetTransform());
    OnAwake();
}

void EnhanceItem::Start() {
    OnStart();
}

// The panel check runs at every placement, so a card changes layout at the next ring update, not
// when the panel opens. An xValue of 33 gives x = -407 normally and -227 with the panel open.
void EnhanceItem::UpdateScrollViewItems(float xValue, float depthCurveValue, int32_t depthFactor,
                                        int32_t itemCount, float scaleValue) {
    engine::Transform* trs = GetTransform();
    // The blind-box panel shows its cards higher and further right than the game-mode chooser.
    const bool blindBoxOpen = ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_BlindBox");
    trs->SetLocalPosition(blindBoxOpen ? engine::Vector3{xValue - 260.0f, 70.0f, 1.0f}
                                       : engine::Vector3{xValue - 440.0f, 28.0f, 1.0f});
    SetItemDepth(depthCurveValue, depthFactor, itemCount);
    trs->SetLocalScale(engine::Vector3{scaleValue, scaleValue, 1.0f});
}

void EnhanceItem::OnClickEnhanceItem() {
    EnhanceScrollView* view = ScrollView();
    if (view == nullptr || view->xj_needTween) return;
    // Must come before the selection: it compares the clicked item with the current centre, which
    // the next call replaces.
    view->OnClickItemShowEff(this);
    view->SetHorizontalTargetItemIndex(this);
}

void EnhanceItem::OnClickBlindBoxItem() {
    EnhanceScrollView* view = ScrollView();
    if (view == nullptr || view->xj_needTween) return;
    view->SetHorizontalTargetItemIndex(this);
}

void EnhanceItem::RemapReferences(const engine::RefRemap& remap) {
    remap.Apply(mTrs);
    remap.Apply(scrollView_);
}

EnhanceScrollView::EnhanceScrollView() {
    // Depth climbs from 0 at t = 0 to 1 at t = 0.5 and falls back to 0 at t = 1, so the centred
    // item gets the highest value. LoadFields may replace this default.
    depthCurve = engine::AnimationCurve({engine::Keyframe{0.0f, 0.0f, 0.0f, 0.0f},
                                         engine::Keyframe{0.5f, 1.0f, 0.0f, 0.0f},
                                         engine::Keyframe{1.0f, 0.0f, 0.0f, 0.0f}});
}

void EnhanceScrollView::Awake() {
    Monsigle<EnhanceScrollView>::Awake();
    instance = Ref<EnhanceScrollView>(this);
}

void EnhanceScrollView::Start() {
    if (listEnhanceItems.empty()) {
        engine::Transform* trs = GetTransform();
        for (int32_t i = 0; i < trs->ChildCount(); ++i) {
            if (auto* item = trs->GetChild(i)->GetGameObject()->GetComponent<EnhanceItem>()) {
                listEnhanceItems.emplace_back(item);
            }
        }
    }
    canChangeItem = true;
    const auto count = static_cast<int32_t>(listEnhanceItems.size());
    if (count == 0) {
        engine::Log::Warning("EnhanceScrollView: no items on " + GetGameObject()->Name());
        // The flag is true by default, so without this Update would run a glide over an empty
        // list.
        enableLerpTween = false;
        return;
    }
    // Four decimals, as the ring's offsets are compared against the drag's fraction.
    dFactor = std::nearbyint(10000.0f / static_cast<float>(count)) * 0.0001f;
    // With three items dFactor is 0.3333 and the middle index 1, so the loop below gives offsets
    // -0.3333, 0 and 0.3333. With two items the middle index is 0 and the offsets are -0.5 and 0.
    mCenterIndex = static_cast<int32_t>(std::ceil(static_cast<float>(count) / 2.0f)) - 1;
    for (int32_t i = count - 1; i >= 0; --i) {
        EnhanceItem* item = ItemAt(i);
        if (item == nullptr) continue;
        item->SetCurveOffSetIndex(i);
        item->SetCenterOffSet(dFactor * static_cast<float>(mCenterIndex + i - (count - 1)));
        item->SetSelectState(false);
        item->SetScrollView(this);
    }
    if (startCenterIndex < 0 || startCenterIndex >= count) {
        engine::Log::Error(
            "## startCenterIndex < 0 || startCenterIndex >= listEnhanceItems.Count  out of index ##");
        startCenterIndex = mCenterIndex;
    }
    // The saved mode overrides the configured start item, but only when index 1 exists.
    if (engine::PlayerPrefs::GetInt("NowGameMode", 0) == 2 && count > 1) startCenterIndex = 1;
    // Sorting works on this copy, because CurveOffSetIndex is used as an index into
    // listEnhanceItems and that order must stay fixed.
    listSortedItems = listEnhanceItems;
    totalHorizontalWidth = cellWidth * static_cast<float>(count);
    curCenterItem = listEnhanceItems[static_cast<size_t>(startCenterIndex)];
    if (EnhanceItem* centre = curCenterItem.Get()) {
        centre->ShowItemEff();
        // Solves number + offset = 0.5 for the chosen item: an offset of -0.3333 needs 0.8333.
        curHorizontalValue = kRingCentre - centre->CenterOffSet();
    }
    LerpTweenToTarget(0.0f, curHorizontalValue, false);
}

void EnhanceScrollView::Update() {
    if (enableLerpTween) TweenViewToTarget();
}

void EnhanceScrollView::TweenViewToTarget() {
    // The elapsed time is capped at lerpDuration, so the last frame lands exactly on the target.
    // With a duration of 0.2 and a 0.05 frame, a glide from 0.5 to 0.1667 first draws 0.4167. A
    // duration of zero finishes in the first frame.
    mCurrentDuration = std::min(mCurrentDuration + engine::Time::DeltaTime(), lerpDuration);
    const float progress = lerpDuration > 0.0f ? mCurrentDuration / lerpDuration : 1.0f;
    UpdateEnhanceScrollView(engine::Mathf::Lerp(originHorizontalValue, curHorizontalValue, progress));
    if (mCurrentDuration >= lerpDuration) {
        enableLerpTween = false;
        canChangeItem = true;
        OnTweenOver();
        if (EnhanceItem* centre = curCenterItem.Get()) centre->PlaySelfAnim();
    }
}

void EnhanceScrollView::OpenEndless() {
    ShowCurrentMode();
}

// Modes other than 1, 2 and 3 keep the present startCenterIndex. The jump has no glide, so
// curHorizontalValue has to be set before LerpTweenToTarget, which leaves it alone in that case.
void EnhanceScrollView::ShowCurrentMode() {
    const int32_t mode = engine::PlayerPrefs::GetInt("NowGameMode", 0);
    if (mode == 2) {
        startCenterIndex = 1;
    } else if (mode == 1 || mode == 3) {
        startCenterIndex = 0;
    }
    EnhanceItem* centre = ItemAt(startCenterIndex);
    if (centre == nullptr) return;
    curCenterItem = Ref<EnhanceItem>(centre);
    curHorizontalValue = kRingCentre - centre->CenterOffSet();
    LerpTweenToTarget(0.0f, curHorizontalValue, false);
}

void EnhanceScrollView::SetHorizontalTargetItemIndex(EnhanceItem* selectItem) {
    if (!canChangeItem || selectItem == nullptr || curCenterItem.Get() == selectItem) return;
    canChangeItem = false;
    // The old centre is saved before it is replaced: it is needed for the place count below, and
    // OnTweenOver deselects it when the glide ends.
    preCenterItem = curCenterItem;
    curCenterItem = Ref<EnhanceItem>(selectItem);
    const int32_t places = GetMoveCurveFactorCount(preCenterItem.Get(), selectItem);
    // One place on the ring is worth dFactor. With three items and the number at 0.5, one place
    // with a negative step ends at 0.1667, which puts the item with offset 0.3333 at t = 0.5.
    float step = dFactor;
    if (selectItem->GetTransform()->LocalPosition().x >
        positionCurve.Evaluate(kRingCentre) * totalHorizontalWidth) {
        step = -step;
    }
    LerpTweenToTarget(curHorizontalValue, curHorizontalValue + step * static_cast<float>(places), true);
}

// Steps by list index and wraps, so after index 2 of three items comes 0. The shared selection
// method then does the glide.
void EnhanceScrollView::OnBtnRightClick() {
    if (!canChangeItem || curCenterItem.Get() == nullptr || listEnhanceItems.empty()) return;
    int32_t next = curCenterItem->CurveOffSetIndex() + 1;
    if (next >= static_cast<int32_t>(listEnhanceItems.size())) next = 0;
    SetHorizontalTargetItemIndex(ItemAt(next));
}

void EnhanceScrollView::OnBtnLeftClick() {
    if (!canChangeItem || curCenterItem.Get() == nullptr || listEnhanceItems.empty()) return;
    int32_t previous = curCenterItem->CurveOffSetIndex() - 1;
    if (previous < 0) previous = static_cast<int32_t>(listEnhanceItems.size()) - 1;
    SetHorizontalTargetItemIndex(ItemAt(previous));
}

void EnhanceScrollView::OnDragEnhanceViewMove(engine::Vector2 delta) {
    if (delta.x == 0.0f) return;
    mDrag = true;
    xj_needTween = true;
    // Converts drag distance to ring units: 100 units at the default factor add 0.1. The items are
    // placed at once, which also stops a running glide.
    curHorizontalValue += delta.x * factor;
    LerpTweenToTarget(0.0f, curHorizontalValue, false);
}

void EnhanceScrollView::OnDragEnhanceViewEnd(float dirPos) {
    // Cleared before the early returns, so item clicks work again even when there is nothing to
    // snap to.
    xj_needTween = false;
    if (listEnhanceItems.empty()) return;
    const float value = curHorizontalValue;
    // The number can leave the range 0 to 1 after long drags. Its whole part is set aside, the
    // fraction is matched against each item's centring value, and half takes the number's sign so
    // that negative values mirror. With three items 0.9 is nearest to 0.8333, the value that
    // centres offset -0.3333.
    const float half = value < 0.0f ? -kRingCentre : kRingCentre;
    const float fraction = std::fabs(value - std::trunc(value));
    EnhanceItem* snap = nullptr;
    float best = 0.0f;
    for (const Ref<EnhanceItem>& ref : listEnhanceItems) {
        EnhanceItem* item = ref.Get();
        if (item == nullptr) continue;
        const float distance = std::fabs(fraction - std::fabs(half - item->CenterOffSet()));
        if (snap == nullptr || distance < best) {
            snap = item;
            best = distance;
        }
    }
    if (snap == nullptr) return;
    // The field keeps its value between calls, so the turn correction of an earlier drag must be
    // cleared first.
    offset = 0.0f;
    originHorizontalValue = value;
    if (snap == curCenterItem.Get()) {
        // A drag always moves at least one item, whichever way the dragged item went.
        const auto count = static_cast<int32_t>(listEnhanceItems.size());
        int32_t index = snap->CurveOffSetIndex();
        if (dirPos > 0.0f) {
            index = index - 1 < 0 ? count - 1 : index - 1;
        } else if (index + 1 >= count) {
            index = 0;
            // Going from the last item to the first takes a whole turn off the target. From 0.15
            // the glide then runs on down to -0.1667 instead of back up to 0.8333.
            offset = -1.0f;
        } else {
            index = index + 1;
        }
        if (EnhanceItem* moved = ItemAt(index)) snap = moved;
    }
    const float target = std::trunc(value) + (half - snap->CenterOffSet()) + offset;
    preCenterItem = curCenterItem;
    curCenterItem = Ref<EnhanceItem>(snap);
    LerpTweenToTarget(originHorizontalValue, target, true);
    SortEnhanceItem();
    // Called as the settling glide starts; SetSelectState and PlaySelfAnim follow when it ends.
    snap->OnCenter();
    mDrag = false;
    canChangeItem = false;
}

void EnhanceScrollView::OnClickItemShowEff(EnhanceItem* selectItem) {
    EnhanceItem* centre = curCenterItem.Get();
    if (selectItem == nullptr ||
        (centre != nullptr && centre->GetGameObject()->Name() == selectItem->GetGameObject()->Name())) {
        return;
    }
    OnClickQieHuanSceneEff(selectItem);
}

void EnhanceScrollView::OnClickQieHuanSceneEff(EnhanceItem* selectItem) {
    // The player must be above the limit: a limit of 4 requires level 5. Without the hook the
    // required level is 1.
    Gatelevel = (endlessLimitLevelMin ? endlessLimitLevelMin() : 0) + 1;
    if (PlayerDate::mPlayLevel < Gatelevel) return;
    const std::string& name = selectItem->GetGameObject()->Name();
    SceneModeManager* scenes = SceneModeManager::m_Instance();
    if (name == "Btn_Normal") {
        ModeLogicManager::m_Instance()->CurModeType = lastModeType ? lastModeType() : ModeType::nomalType;
        scenes->ChangeHallScene(scenes->GetSceneId(PlayerDate::mPlayLevel));
    } else if (name == "Btn_Endless") {
        scenes->ChangeHallScene(scenes->GetSceneId(PlayerDate::mPlayLevel));
    }
}

// Without a glide originValue is ignored and the items are placed and selected in this call. With
// one, this only records both ends and restarts the clock; TweenViewToTarget does the rest.
void EnhanceScrollView::LerpTweenToTarget(float originValue, float targetValue, bool needTween) {
    if (needTween) {
        originHorizontalValue = originValue;
        curHorizontalValue = targetValue;
        mCurrentDuration = 0.0f;
    } else {
        SortEnhanceItem();
        originHorizontalValue = targetValue;
        UpdateEnhanceScrollView(targetValue);
        OnTweenOver();
    }
    enableLerpTween = needTween;
}

// All three curves are read at the same t. With three items and fValue 0.5, t is 0.1667, 0.5 and
// 0.8333.
void EnhanceScrollView::UpdateEnhanceScrollView(float fValue) {
    const auto count = static_cast<int32_t>(listEnhanceItems.size());
    for (const Ref<EnhanceItem>& ref : listEnhanceItems) {
        EnhanceItem* item = ref.Get();
        if (item == nullptr) continue;
        const float t = fValue + item->CenterOffSet();
        item->UpdateScrollViewItems(GetXPosValue(fValue, item->CenterOffSet()), depthCurve.Evaluate(t),
                                    depthFactor, count, GetScaleValue(fValue, item->CenterOffSet()));
    }
}

float EnhanceScrollView::GetXPosValue(float sliderValue, float added) const {
    return positionCurve.Evaluate(sliderValue + added) * totalHorizontalWidth * 2.2f;
}

float EnhanceScrollView::GetScaleValue(float sliderValue, float added) const {
    return scaleCurve.Evaluate(sliderValue + added);
}

void EnhanceScrollView::OnTweenOver() {
    // Deselecting comes first, because with a single item a drag makes previous and centre the
    // same item, which must end up selected.
    if (EnhanceItem* previous = preCenterItem.Get()) previous->SetSelectState(false);
    if (EnhanceItem* centre = curCenterItem.Get()) centre->SetSelectState(true);
}

bool EnhanceScrollView::SortPosition(EnhanceItem* a, EnhanceItem* b) {
    return a->GetTransform()->LocalPosition().x < b->GetTransform()->LocalPosition().x;
}

void EnhanceScrollView::SortEnhanceItem() {
    // Empty references have to go before the sort, as the comparison and the loop below
    // dereference every entry. Items at equal x keep their earlier relative order.
    std::erase_if(listSortedItems, [](const Ref<EnhanceItem>& ref) { return ref.Get() == nullptr; });
    std::stable_sort(
        listSortedItems.begin(), listSortedItems.end(),
        [](const Ref<EnhanceItem>& a, const Ref<EnhanceItem>& b) { return SortPosition(a.Get(), b.Get()); });
    for (size_t i = 0; i < listSortedItems.size(); ++i)
        listSortedItems[i]->SetRealIndex(static_cast<int32_t>(i));
}

int32_t EnhanceScrollView::GetMoveCurveFactorCount(EnhanceItem* preCenter, EnhanceItem* newCenter) {
    // Ranks are refreshed first because items may have moved since the last sort. Ranks 0 and 2
    // give two places; a missing item gives 0, so the number stays where it is.
    SortEnhanceItem();
    if (preCenter == nullptr || newCenter == nullptr) return 0;
    return std::abs(std::abs(newCenter->RealIndex()) - std::abs(preCenter->RealIndex()));
}

// totalHorizontalWidth is not read here, since Start derives it from cellWidth and the item count.
void EnhanceScrollView::LoadFields(const nlohmann::json& fields, const engine::LoadContext& context) {
    engine::ReadCurve(fields, "scaleCurve", scaleCurve, context);
    engine::ReadCurve(fields, "positionCurve", positionCurve, context);
    engine::ReadCurve(fields, "depthCurve", depthCurve, context);
    engine::ReadField(fields, "startCenterIndex", startCenterIndex, context);
    engine::ReadField(fields, "cellWidth", cellWidth, context);
    engine::ReadField(fields, "lerpDuration", lerpDuration, context);
    engine::ReadField(fields, "depthFactor", depthFactor, context);
    engine::ReadField(fields, "factor", factor, context);
}

void EnhanceScrollView::RemapReferences(const engine::RefRemap& remap) {
    remap.Apply(curCenterItem);
    remap.Apply(preCenterItem);
    for (Ref<EnhanceItem>& item : listEnhanceItems)
        remap.Apply(item);
    for (Ref<EnhanceItem>& item : listSortedItems)
        remap.Apply(item);
}

// Returns null both for an index out of range and for an empty reference, so one test covers both.
EnhanceItem* EnhanceScrollView::ItemAt(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(listEnhanceItems.size())) return nullptr;
    return listEnhanceItems[static_cast<size_t>(index)].Get();
}

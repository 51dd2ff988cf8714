/*
 * Makes a scroll view endless by padding the grid with copies and shifting the normalized position
 * by mChildCount items when it passes a border. Init has to run first: it builds the copies, then
 * derives UnitRate, the borders and the item ranges, and Update does nothing while UnitRate is 0.
 * Update restores the velocity saved by Wrap, wraps if needed and, in vertical views, turns a
 * change of mCurIndex into a step of mStartLogicIndex and calls to the owner's callback.
 * ScrollRectLoopProxy can trigger Init from Awake.
 */
#include "framework/ScrollRectLoop.h"

#include <sstream>

#include "engine/core/Log.h"
#include "engine/scene/JsonFields.h"
#include "engine/ui/ObjectPath.h"
#include "framework/Extension.h"

using namespace engine;

namespace {

std::string VectorText(const Vector2& v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ")";
    return out.str();
}

}  // namespace

// UnitRate, the borders and mItemRateList are not copied either, so a copy stays idle until its
// own Init has run.
ScrollRectLoop::ScrollRectLoop(const ScrollRectLoop& other)
    : ScrollRect(other),
      mIsAutoInit(other.mIsAutoInit),
      mChildCount(other.mChildCount),
      mLoopItemCount(other.mLoopItemCount),
      mStartIndex(other.mStartIndex),
      mStartLogicIndex(other.mStartLogicIndex),
      mIsHaveMinLimit(other.mIsHaveMinLimit),
      mMinLogicIndex(other.mMinLogicIndex),
      mIsHaveMaxLimit(other.mIsHaveMaxLimit),
      mMaxLogicIndex(other.mMaxLogicIndex),
      mGrid(other.mGrid),
      JudgeRangeByUnitRate(other.JudgeRangeByUnitRate),
      isRefresh(other.isRefresh),
      gridPath_(other.gridPath_) {}

// A live mGrid wins over gridPath_; the path is resolved on first need and again once the grid has
// been destroyed.
GridLayoutGroup* ScrollRectLoop::Grid() {
    if (GridLayoutGroup* grid = mGrid.Get()) return grid;
    if (gridPath_.empty()) return nullptr;
    Transform* found = FindRelative(GetTransform(), gridPath_);
    mGrid = Ref<GridLayoutGroup>(found != nullptr ? found->GetGameObject()->GetComponent<GridLayoutGroup>()
                                                  : nullptr);
    return mGrid.Get();
}

GameObject* ScrollRectLoop::GridChild(int32_t index) {
    GridLayoutGroup* grid = Grid();
    if (grid == nullptr || index < 0 || index >= grid->GetTransform()->ChildCount()) return nullptr;
    return grid->GetTransform()->GetChild(index)->GetGameObject();
}

void ScrollRectLoop::ClearAndCreateList() {
    for (auto* list : {&mFrontLoopList, &mBackLoopList}) {
        for (const Ref<GameObject>& copy : *list) {
            // Destroyed at once because the loop below samples whatever children the grid has
            // left; on a second Init an old copy would otherwise be taken for a real item.
            if (GameObject* o = copy.Get()) Object::DestroyImmediate(o);
        }
        list->clear();
    }
    mSampleList.clear();
    GridLayoutGroup* grid = Grid();
    if (grid == nullptr) return;
    Transform* gridTransform = grid->GetTransform();
    for (int32_t i = 0; i < gridTransform->ChildCount(); ++i)
        mSampleList.emplace_back(gridTransform->GetChild(i)->GetGameObject());
    const int32_t n = static_cast<int32_t>(mSampleList.size());
    if (mLoopItemCount <= 0 || n == 0) return;
    // Front copies run backwards from the last sample, so the last sample's copy sits next to the first.
    for (int32_t i = 0; i < mLoopItemCount; ++i) {
        // With 3 samples and mLoopItemCount 4 this picks 2, 1, 0, 2. Each copy goes in front of
        // the previous one, so the children read 2, 0, 1, 2 before the real 0, 1, 2.
        GameObject* sample = mSampleList[static_cast<size_t>(n - 1 - i % n)].Get();
        if (sample == nullptr) continue;
        GameObject* copy = Instantiate(sample, gridTransform, false);
        copy->GetTransform()->SetAsFirstSibling();
        Extension::SetLocalPosZ(copy, 0.0f);
        Extension::SetLocalScale(copy, 1.0f);
        mFrontLoopList.emplace_back(copy);
    }
    for (int32_t i = 0; i < mLoopItemCount; ++i) {
        GameObject* sample = mSampleList[static_cast<size_t>(i % n)].Get();
        if (sample == nullptr) continue;
        GameObject* copy = Instantiate(sample, gridTransform, false);
        Extension::SetLocalPosZ(copy, 0.0f);
        Extension::SetLocalScale(copy, 1.0f);
        mBackLoopList.emplace_back(copy);
    }
}

void ScrollRectLoop::Init() {
    Log::Info("Init");
    ClearAndCreateList();
    // The count comes from mChildCount, not from the samples found, so mChildCount must match the
    // grid's real items for the rates to fit.
    const int32_t count = mRealItemCount();
    if (count < 2) {
        Log::Warning("ScrollRectLoop '" + GetGameObject()->Name() + "': needs at least two items, has " +
                     std::to_string(count) + "; it will not loop");
        UnitRate = 0.0f;
        mItemRateList.clear();
        return;
    }
    // The range 0 to 1 spans count - 1 steps: 5 real items and mLoopItemCount 1 give 7 children
    // and a UnitRate of 1/6.
    UnitRate = 1.0f / static_cast<float>(count - 1);
    // With JudgeRangeByUnitRate 0.5 and UnitRate 1/6 the borders lie at 1/12 and 11/12. A vertical
    // position is 1 at the top, so there BeginBoard is the higher one.
    const float j = JudgeRangeByUnitRate * UnitRate;
    if (Horizontal()) {
        BeginBoard = j;
        EndBoard = 1.0f - j;
    } else {
        BeginBoard = 1.0f - j;
        EndBoard = j;
    }
    SetIndex(mStartIndex);
    mCurIndex = mLoopItemCount + mStartIndex;
    // The inner entries are midpoints between neighbouring items: for 7 children 0, 1/12, 3/12,
    // 5/12, 7/12, 9/12, 11/12, 1. Child k owns the range from entry k up to, but not including,
    // entry k + 1.
    mItemRateList.clear();
    mItemRateList.push_back(0.0f);
    mItemRateList.push_back(0.5f * UnitRate);
    for (int32_t i = 1; i <= count - 2; ++i)
        mItemRateList.push_back(UnitRate * static_cast<float>(i) + 0.5f * UnitRate);
    mItemRateList.push_back(1.0f);
    // Needs the finished mItemRateList and the position set by SetIndex; its result replaces the
    // value assigned above.
    mCurIndex = GetCurIndex();
}

// index counts real items, so the front copies are added: with UnitRate 1/6 and one front copy,
// index 1 gives x = 2/6, a vertical position of 4/6. Zero or less lands on the first real item.
void ScrollRectLoop::SetIndex(int32_t index) {
    if (index >= mChildCount) index = mChildCount - 1;
    const float x = index > 0 ? UnitRate * static_cast<float>(mLoopItemCount + index)
                              : UnitRate * static_cast<float>(mLoopItemCount);
    if (Horizontal()) {
        SetHorizontalNormalizedPosition(x);
    } else {
        SetVerticalNormalizedPosition(1.0f - x);
    }
}

// d is the distance from the top. The result 0 also stands for a horizontal view and for a d that
// no range holds.
int32_t ScrollRectLoop::GetCurIndex() {
    if (Horizontal()) return 0;
    const float d = 1.0f - VerticalNormalizedPosition();
    for (size_t k = 0; k + 1 < mItemRateList.size(); ++k) {
        if (mItemRateList[k] <= d && d < mItemRateList[k + 1]) return static_cast<int32_t>(k);
    }
    return 0;
}

// Index 0 is the copy next to the first real item, and higher indices lead outwards. A copy
// destroyed since comes back as null.
GameObject* ScrollRectLoop::GetFrontItem(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(mFrontLoopList.size())) return nullptr;
    return mFrontLoopList[static_cast<size_t>(index)].Get();
}

GameObject* ScrollRectLoop::GetLastItem(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(mBackLoopList.size())) return nullptr;
    return mBackLoopList[static_cast<size_t>(index)].Get();
}

void ScrollRectLoop::StartMinLogicLimit(int32_t index) {
    mIsHaveMinLimit = true;
    mMinLogicIndex = index;
}

void ScrollRectLoop::StartMaxLogicLimit(int32_t index) {
    mIsHaveMaxLimit = true;
    mMaxLogicIndex = index;
}

// The argument is ignored and mMinLogicIndex keeps its value; only the flag decides whether Update
// applies the limit.
void ScrollRectLoop::StopMinLogicLimit(int32_t) {
    mIsHaveMinLimit = false;
}

void ScrollRectLoop::StopMaxLogicLimit(int32_t) {
    mIsHaveMaxLimit = false;
}

void ScrollRectLoop::Wrap(float by) {
    const Vector2 saved = Velocity();
    if (Horizontal()) {
        SetHorizontalNormalizedPosition(HorizontalNormalizedPosition() + by);
    } else {
        SetVerticalNormalizedPosition(VerticalNormalizedPosition() + by);
    }
    SetVelocity(saved);
    // The jump is re-applied next frame too, so the finger's fling survives the base view's own step.
    fixSpeedValue = {saved.x, saved.y, 0.0f};
    fixSpeedFlag = true;
}

// The callback gets a null item when childIndex falls outside the grid, so it has to cope with
// that.
void ScrollRectLoop::Refresh(int32_t logicIndex, int32_t childIndex) {
    Log::Info("Index:" + std::to_string(childIndex) + " logicIndex:" + std::to_string(logicIndex));
    if (mLogicRefreshCallBack) mLogicRefreshCallBack(logicIndex, GridChild(childIndex));
}

void ScrollRectLoop::Update() {
    if (!isRefresh || UnitRate <= 0.0f) return;
    if (fixSpeedFlag) {
        fixSpeedFlag = false;
        SetVelocity({fixSpeedValue.x, fixSpeedValue.y});
    }
    // With UnitRate 1/6 and 5 real items the jump is 5/6: a vertical position of 23/24 becomes
    // 3/24, the same picture one round further on.
    const float jump = UnitRate * static_cast<float>(mChildCount);
    if (Horizontal()) {
        const float position = HorizontalNormalizedPosition();
        const Vector2 before = Velocity();
        const char* tag = nullptr;
        if (position <= BeginBoard) {
            Wrap(jump);
            tag = "1 beginSpeed:";
        } else if (position >= EndBoard) {
            Wrap(-jump);
            tag = "2 beginSpeed:";
        } else {
            return;
        }
        Log::Info(std::string(tag) + VectorText(before) + "   endSpeed:" + VectorText(Velocity()) +
                  "  normalPos:" + std::to_string(HorizontalNormalizedPosition()));
        return;
    }

    const float d = 1.0f - VerticalNormalizedPosition();
    const float c = UnitRate * static_cast<float>(mCurIndex);
    // d below c means the view was pulled towards earlier items, d above c towards later ones. At
    // the matching limit it snaps back to the current item and stops before any wrap or index
    // change.
    if ((mIsHaveMinLimit && d < c && mStartLogicIndex == mMinLogicIndex) ||
        (mIsHaveMaxLimit && d > c && mStartLogicIndex == mMaxLogicIndex)) {
        SetVerticalNormalizedPosition(1.0f - c);
        StopMovement();
        return;
    }
    if (mIsHaveMinLimit && mStartLogicIndex == mMinLogicIndex + 1 && d < c && mCurIndex == 1) return;
    if (mIsHaveMaxLimit && mStartLogicIndex == mMaxLogicIndex - 1 && d > c &&
        mCurIndex == mRealItemCount() - 2)
        return;

    const float position = VerticalNormalizedPosition();
    // Both flags come from the position before any jump and exclude each other, so a frame wraps
    // at most once and the landing point is not tested again.
    const bool topWrap = position >= BeginBoard;
    const bool bottomWrap = !topWrap && position <= EndBoard;
    if (topWrap) Wrap(-jump);
    if (bottomWrap) Wrap(jump);

    const int32_t k = GetCurIndex();
    if (k == mCurIndex) return;
    Log::Info("CurIndex:" + std::to_string(mCurIndex) + " NexIndex:" + std::to_string(k));
    const int32_t logic = mStartLogicIndex;
    const bool down = k > mCurIndex;
    mCurIndex = k;
    // Wraps are tested before down because a jump reverses the index order: going up from child 1
    // of 7 lands on child 5, which would read as down. The jump also lands on another child, so
    // the current item is refreshed along with its neighbour.
    if (topWrap) {
        mStartLogicIndex = logic - 1;
        Refresh(logic - 2, k - 1);
        Refresh(logic - 1, k);
    } else if (bottomWrap) {
        mStartLogicIndex = logic + 1;
        Refresh(logic + 2, k + 1);
        Refresh(logic + 1, k);
    } else if (down) {
        // Without a wrap only the neighbour ahead is requested: from logic index 4 the current one
        // becomes 5, and 6 goes to child k + 1.
        mStartLogicIndex = logic + 1;
        Refresh(logic + 2, k + 1);
    } else {
        mStartLogicIndex = logic - 1;
        Refresh(logic - 2, k - 1);
    }
}

// Steps both indices by one without wrapping or calling the callback. For mCurIndex 2 and UnitRate
// 1/6 the centre is 8/12, and nothing changes while the position lies between 7/12 and 9/12.
void ScrollRectLoop::IndexUpdate() {
    if (Horizontal()) return;
    const float center = 1.0f - UnitRate * static_cast<float>(mCurIndex);
    const float upper = center + UnitRate / 2.0f;
    const float lower = center - UnitRate / 2.0f;
    const float position = VerticalNormalizedPosition();
    if (position < upper && position > lower) return;
    Log::Info("CurIndex:" + std::to_string(mCurIndex) + "RangeBeginRate:" + std::to_string(upper) +
              " RangeEndRate:" + std::to_string(lower) + " RangeCurRate:" + std::to_string(position));
    if (position >= upper) {
        mCurIndex -= 1;
        if (mCurIndex < 0) mCurIndex = mRealItemCount() - 1;
        mStartLogicIndex -= 1;
    } else {
        mStartLogicIndex += 1;
        mCurIndex += 1;
    }
}

void ScrollRectLoop::RemapReferences(const RefRemap& remap) {
    ScrollRect::RemapReferences(remap);
    // The copy constructor takes over the source's mGrid, so it has to be remapped; the item lists
    // start empty and need nothing.
    remap.Apply(mGrid);
}

void ScrollRectLoop::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    ScrollRect::LoadFields(fields, context);
    ReadField(fields, "mIsAutoInit", mIsAutoInit, context);
    ReadField(fields, "mChildCount", mChildCount, context);
    ReadField(fields, "mLoopItemCount", mLoopItemCount, context);
    ReadField(fields, "mStartIndex", mStartIndex, context);
    ReadField(fields, "mStartLogicIndex", mStartLogicIndex, context);
    ReadField(fields, "JudgeRangeByUnitRate", JudgeRangeByUnitRate, context);
    ReadField(fields, "isRefresh", isRefresh, context);
    // The cached grid is dropped because Grid() would prefer it to the newly read path.
    if (ReadField(fields, "mGrid", gridPath_, context)) mGrid.Reset();
}

// With mIsAutoInit off the view is only remembered, and someone else has to call Init before it
// loops.
void ScrollRectLoopProxy::Awake() {
    mSRLoop = Ref<ScrollRectLoop>(GetGameObject()->GetComponent<ScrollRectLoop>());
    if (ScrollRectLoop* loop = mSRLoop.Get(); loop != nullptr && loop->mIsAutoInit) loop->Init();
}

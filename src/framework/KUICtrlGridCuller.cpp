/*
 * Keeps active only the grid lines near the scroll window. The constructor sorts the grid's
 * children into lines and derives the lengths; StartMaskNoViewSubItem shows the first window and
 * hides the rest. Later updates go through Pass, which turns the scroll position into a range of
 * lines and switches objects only when that range changes. Pass knows what to hide from
 * preBeginIndex and preEndIndex alone, so it does not notice lines switched by ShowItem, HideItem
 * or HideRange.
 */
#include "framework/KUICtrlGridCuller.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "framework/KUICtrl.h"
#include "framework/MathExtension.h"

using namespace engine;

namespace {

// Truncates toward zero like a plain cast, but never outside the int range (nor on NaN).
int32_t TruncateLine(float value) {
    // Written as a negation so that NaN, for which the comparison is false, ends here too; casting
    // NaN or a value beyond the int range is undefined.
    if (!(value > -1e9f)) return -1000000000;
    if (value > 1e9f) return 1000000000;
    return static_cast<int32_t>(value);
}

}  // namespace

void KUICtrlGridCuller::GridRange::SetActive(bool active) {
    for (const Ref<GameObject>& obj : mObjs) {
        if (GameObject* o = obj.Get()) o->SetActive(active);
    }
}

KUICtrlGridCuller::KUICtrlGridCuller(bool isVertical, GridLayoutGroup* grid, int32_t itemNum,
                                     int32_t perLineNum, float maskLength, int32_t floatLineNum,
                                     int32_t itemBeginIndex)
    : mGrid(grid), mFloatLineNum(floatLineNum), mItemBeginIndex(itemBeginIndex), isVertical_(isVertical) {
    if (grid == nullptr) {
        Log::Warning("KUICtrl grid culling: no grid given; nothing is culled");
        return;
    }
    Transform* parent = grid->GetTransform()->Parent();
    if (parent != nullptr) mSr = Ref<ScrollRect>(parent->GetGameObject()->GetComponent<ScrollRect>());
    if (!mSr)
        Log::Warning("KUICtrl grid culling: '" + grid->GetGameObject()->Name() + "' is not in a scroll view");

    const int axis = isVertical ? 1 : 0;
    mLineNum = KUICtrl::LineCount(itemNum, perLineNum);
    Transform* gridTransform = grid->GetTransform();
    const int32_t childCount = gridTransform->ChildCount();
    mGridRanges.resize(static_cast<size_t>(mLineNum));
    for (int32_t line = 0; line < mLineNum; ++line) {
        for (int32_t k = 0; k < perLineNum; ++k) {
            const int32_t index = itemBeginIndex + line * perLineNum + k;
            if (index < 0 || index >= childCount) continue;
            mGridRanges[static_cast<size_t>(line)].AddObj(gridTransform->GetChild(index)->GetGameObject());
        }
    }
    cellLength_ = grid->CellSize()[axis];
    spaceLength_ = grid->Spacing()[axis];
    floorLength_ = cellLength_ + spaceLength_;
    allLength_ = KUICtrl::LinesLength(cellLength_, spaceLength_, mLineNum);
    maskLength_ = maskLength;
    halfLength_ = maskLength / 2.0f;
    // The window's centre moves between these two points as the scroll goes from start to end:
    // lines of 1990 and a window of 400 give 200 and 1790.
    mBeginCenterPos = halfLength_;
    mEndCenterPos = allLength_ - halfLength_;
}

void KUICtrlGridCuller::StartMaskNoViewSubItem() {
    mDelayRun = 0;
    mIsRunning = true;
    if (GridLayoutGroup* grid = mGrid.Get()) grid->SetEnabled(false);
    // The flag has to stand during both calls: Pass records the lines it shows, and HideItem
    // spares the recorded ones.
    mFirstShowFlag = true;
    mFirstShowIndex.clear();
    Pass();
    HideItem();
    mFirstShowFlag = false;
}

void KUICtrlGridCuller::MaskNoBiewSubItemUpdate() {
    if (!mIsRunning) return;
    // The grid lays its children out during the first frames; only then may it be switched off.
    if (mDelayRun < 2) {
        ++mDelayRun;
        return;
    }
    if (mDelayRun == 2) {
        // Reached on the third call after a start. At 3 the later calls leave the layout's state
        // alone, so they do not undo EndMaskNoViewSubItem.
        mDelayRun = 3;
        if (GridLayoutGroup* grid = mGrid.Get()) grid->SetEnabled(false);
    }
    Pass();
}

void KUICtrlGridCuller::EndMaskNoViewSubItem() {
    if (GridLayoutGroup* grid = mGrid.Get()) grid->SetEnabled(true);
}

void KUICtrlGridCuller::ShowItem() {
    for (GridRange& range : mGridRanges)
        range.Show();
}

void KUICtrlGridCuller::HideItem() {
    for (int32_t line = 0; line < mLineNum; ++line) {
        if (mFirstShowFlag && FirstShown(line)) continue;
        mGridRanges[static_cast<size_t>(line)].Hide();
    }
}

void KUICtrlGridCuller::HideRange(int32_t begin, int32_t end) {
    begin = std::max(begin, 0);
    end = std::min(end, mLineNum - 1);
    for (int32_t line = begin; line <= end; ++line)
        mGridRanges[static_cast<size_t>(line)].Hide();
}

bool KUICtrlGridCuller::FirstShown(int32_t line) const {
    return std::find(mFirstShowIndex.begin(), mFirstShowIndex.end(), line) != mFirstShowIndex.end();
}

float KUICtrlGridCuller::ScrolledRate() const {
    ScrollRect* scroll = mSr.Get();
    if (scroll == nullptr) return 0.0f;
    return isVertical_ ? 1.0f - scroll->VerticalNormalizedPosition() : scroll->HorizontalNormalizedPosition();
}

void KUICtrlGridCuller::Pass() {
    if (mLineNum <= 0) return;
    const float center = mBeginCenterPos + ScrolledRate() * (mEndCenterPos - mBeginCenterPos);
    int32_t begin = 0;
    int32_t end = mLineNum - 1;
    // With no pitch every line sits on the first one, so they are all in the window.
    if (floorLength_ > 0.0f) {
        // Widens the window by mFloatLineNum lines at both ends. With a pitch of 100, a half
        // window of 200, a centre of 995 and one extra line, end is 1295 / 100 = 12 and begin is
        // 695 / 100 = 6.
        const float reach = floorLength_ * static_cast<float>(mFloatLineNum);
        end = TruncateLine((halfLength_ + center + reach) / floorLength_);
        begin = TruncateLine((center - halfLength_ - reach) / floorLength_);
        begin = std::max(begin, 0);
        if (end >= mLineNum) end = mLineNum - 1;
    }
    if (preBeginIndex != kNoPass) {
        if (begin == preBeginIndex && end == preEndIndex) return;
        // Hiding comes before showing, so a line that is in both a hidden piece and the new range
        // ends up active.
        for (const MathRange& piece :
             MathExtension::RangeCrossWithoutA_UE(preBeginIndex, preEndIndex, begin, end)) {
            if (!piece.empty) HideRange(piece.BeginIndex, piece.EndIndex);
        }
    }
    preBeginIndex = begin;
    preEndIndex = end;
    if (end < begin) return;
    for (int32_t line = begin; line <= end; ++line) {
        mGridRanges[static_cast<size_t>(line)].Show();
        if (mFirstShowFlag) mFirstShowIndex.push_back(line);
    }
}

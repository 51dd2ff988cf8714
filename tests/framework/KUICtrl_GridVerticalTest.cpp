/*
 * Checks which rows the vertical culler keeps active, both right after a start and while the view
 * scrolls. StartMaskNoViewSubItem makes the first pass at once, and MaskNoBiewSubItemUpdate makes
 * further ones after a short delay counted in calls. The tests call the update by hand without
 * running frames, so they see the effect of a single call.
 */
#include "framework/KUICtrl_GridVertical.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/GridCullFixture.h"

using namespace engine;

namespace {

// A 400-tall scroll view over a grid of ten rows of one, 100 tall and 20 apart (pitch 120, 1180 long).
class KUICtrl_GridVerticalTest : public GridCullFixture {
protected:
    KUICtrl_GridVerticalTest() : GridCullFixture(true) {}
};

std::vector<int> Rows(int begin, int end) {
    std::vector<int> rows;
    for (int i = begin; i <= end; ++i)
        rows.push_back(i);
    return rows;
}

}  // namespace

TEST_F(KUICtrl_GridVerticalTest, MeasuresTheLinesAndTheWindowsCentreRange) {
    KUICtrl_GridVertical culler(grid_, 10, 1, 400, 0, 0);
    EXPECT_EQ(culler.mSr.Get(), scroll_);
    EXPECT_EQ(culler.mLineNum, 10);
    EXPECT_FLOAT_EQ(culler.FloorLength(), 120.0f);
    EXPECT_FLOAT_EQ(culler.AllLength(), 1180.0f);
    // Half a window in from both ends: 400 / 2 = 200 and 1180 - 200 = 980.
    EXPECT_FLOAT_EQ(culler.mBeginCenterPos, 200.0f);
    EXPECT_FLOAT_EQ(culler.mEndCenterPos, 980.0f);
    EXPECT_EQ(culler.preBeginIndex, KUICtrlGridCuller::kNoPass);
}

TEST_F(KUICtrl_GridVerticalTest, StartKeepsOnlyTheLinesNearTheWindowActive) {
    struct Case {
        float position;
        int floatLines;
        std::vector<int> active;
    };
    // At 0.5 the window has scrolled 390 of 780 and covers 390 to 790, which touches rows 3 to 6.
    // A float line adds one row on both sides where there is one, so the top position gains just
    // row 4.
    for (const Case& c : {Case{1.0f, 0, Rows(0, 3)}, Case{1.0f, 1, Rows(0, 4)}, Case{0.0f, 0, Rows(6, 9)},
                          Case{0.0f, 1, Rows(5, 9)}, Case{0.5f, 0, Rows(3, 6)}, Case{0.5f, 1, Rows(2, 7)}}) {
        SCOPED_TRACE(testing::Message() << "position " << c.position << ", float lines " << c.floatLines);
        for (int i = 0; i < gridRect_->ChildCount(); ++i)
            gridRect_->GetChild(i)->GetGameObject()->SetActive(true);
        scroll_->SetVerticalNormalizedPosition(c.position);
        KUICtrl_GridVertical culler(grid_, 10, 1, 400, c.floatLines, 0);
        culler.StartMaskNoViewSubItem();
        EXPECT_TRUE(culler.mIsRunning);
        EXPECT_FALSE(grid_->Enabled());
        EXPECT_EQ(Active(), c.active);
        EXPECT_EQ(culler.mFirstShowIndex, c.active);
    }
}

TEST_F(KUICtrl_GridVerticalTest, ScrollingSwitchesLinesAfterTwoQuietFrames) {
    KUICtrl_GridVertical culler(grid_, 10, 1, 400, 0, 0);
    culler.MaskNoBiewSubItemUpdate();
    EXPECT_EQ(culler.mDelayRun, 0) << "nothing runs before the start";
    culler.StartMaskNoViewSubItem();
    culler.EndMaskNoViewSubItem();
    scroll_->SetVerticalNormalizedPosition(0.0f);
    // The view is at the bottom now, but the first two updates just count and leave the rows and
    // the layout as they were.
    culler.MaskNoBiewSubItemUpdate();
    culler.MaskNoBiewSubItemUpdate();
    EXPECT_EQ(culler.mDelayRun, 2);
    EXPECT_EQ(Active(), Rows(0, 3));
    EXPECT_TRUE(grid_->Enabled());
    culler.MaskNoBiewSubItemUpdate();
    EXPECT_EQ(culler.mDelayRun, 3);
    EXPECT_FALSE(grid_->Enabled()) << "the third call switches the layout off";
    EXPECT_EQ(Active(), Rows(6, 9));
    scroll_->SetVerticalNormalizedPosition(0.5f);
    // With the delay used up, a single call follows the scroll.
    culler.MaskNoBiewSubItemUpdate();
    EXPECT_EQ(Active(), Rows(3, 6));
}

TEST_F(KUICtrl_GridVerticalTest, APassWithTheSameRangeShowsAndHidesNothing) {
    KUICtrl_GridVertical culler(grid_, 10, 1, 400, 0, 0);
    culler.StartMaskNoViewSubItem();
    // Changing rows 1 and 8 by hand shows whether a pass touches them. The range is still 0 to 3,
    // so both changes survive, even in the third and fourth calls that get past the delay.
    gridRect_->GetChild(1)->GetGameObject()->SetActive(false);
    gridRect_->GetChild(8)->GetGameObject()->SetActive(true);
    for (int i = 0; i < 4; ++i)
        culler.MaskNoBiewSubItemUpdate();
    EXPECT_EQ(Active(), (std::vector<int>{0, 2, 3, 8}));
}

TEST_F(KUICtrl_GridVerticalTest, LinesStartAtTheItemBeginIndexAndSkipMissingChildren) {
    // Row 0 is a header; nine items of two a line, the last line half filled.
    KUICtrl_GridVertical culler(grid_, 9, 2, 400, 0, 1);
    ASSERT_EQ(culler.mLineNum, 5);
    EXPECT_EQ(culler.mGridRanges[0].mObjs.size(), 2u);
    EXPECT_EQ(culler.mGridRanges[0].mObjs[0].Get(), gridRect_->GetChild(1)->GetGameObject());
    EXPECT_EQ(culler.mGridRanges[4].mObjs.size(), 1u);
    culler.HideItem();
    EXPECT_EQ(Active(), (std::vector<int>{0}));
    culler.ShowItem();
    EXPECT_EQ(Active(), Rows(0, 9));
    culler.HideRange(3, 20);
    EXPECT_EQ(Active(), Rows(0, 6));
}

TEST_F(KUICtrl_GridVerticalTest, AZeroPitchKeepsEveryLineActive) {
    grid_->SetCellSize({100, 0});
    grid_->SetSpacing({0, 0});
    KUICtrl_GridVertical culler(grid_, 10, 1, 400, 0, 0);
    culler.StartMaskNoViewSubItem();
    EXPECT_EQ(Active(), Rows(0, 9));
}

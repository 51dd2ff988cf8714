/*
 * Pins the arithmetic that turns an item count into lines, a grid size and a scroll position, and
 * the switching of the grid's layout component. The line formulas are tested on plain numbers. The
 * other tests let KUICtrl work on a real grid whose parent is 400 on both axes, so the grid grows
 * when its lines need more than that.
 */
#include "framework/KUICtrl.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiTestObjects.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// A 400 x 400 list rect holding a grid that fills it, with cells of 100 x 100 and spacing 10 x 20.
class KUICtrlTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        InstallUi();
        Canvas* canvas = uitest::MakeCanvas();
        RectTransform* list = uitest::MakeBox("List", canvas->GetTransform(), {300, 500}, {400, 400});
        gridRect_ = uitest::MakeRect("Grid", list);
        gridRect_->SetLayout({0, 0}, {1, 1}, Vector2::Zero(), Vector2::Zero());
        grid_ = gridRect_->GetGameObject()->AddComponent<GridLayoutGroup>();
        grid_->SetCellSize({100, 100});
        grid_->SetSpacing({10, 20});
    }

    float Height() const { return gridRect_->GetRect().height; }
    float Width() const { return gridRect_->GetRect().width; }

    RectTransform* gridRect_ = nullptr;
    GridLayoutGroup* grid_ = nullptr;
};

}  // namespace

// A part-filled line counts as a whole one, so 5 items at 2 a line make 3 lines and 3 * 100 + 2 *
// 20 = 340. A single line measures 0 rather than 100, and a per-line count of 0 gives no lines
// instead of a division by zero.
TEST(KUICtrlLines, CountAndLengthTreatOneLineAsNoLength) {
    struct Case {
        int items, perLine, lines;
        float length;
    };
    for (const Case& c : {Case{0, 1, 0, 0.0f}, Case{1, 1, 1, 0.0f}, Case{2, 1, 2, 220.0f},
                          Case{5, 2, 3, 340.0f}, Case{4, 2, 2, 220.0f}, Case{5, 0, 0, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.items << " items, " << c.perLine << " a line");
        EXPECT_EQ(KUICtrl::LineCount(c.items, c.perLine), c.lines);
        EXPECT_FLOAT_EQ(KUICtrl::LinesLength(100.0f, 20.0f, c.lines), c.length);
    }
}

TEST_F(KUICtrlTest, FixedGridRangeGrowsTheGridByTheExcessOverTheParent) {
    struct Case {
        bool isVertical;
        int perLine, items;
        float height, width;
    };
    // Vertical lines are 120 apart, horizontal ones 110.
    for (const Case& c : {Case{true, 1, 3, 400, 400}, Case{true, 1, 5, 580, 400}, Case{true, 2, 9, 580, 400},
                          Case{false, 1, 5, 400, 540}, Case{false, 1, 3, 400, 400}}) {
        SCOPED_TRACE(testing::Message() << (c.isVertical ? "vertical " : "horizontal ") << c.items);
        // FixedGridRange adds to the size it finds, so without this reset one case's growth would
        // carry into the next.
        gridRect_->SetLayout({0, 0}, {1, 1}, Vector2::Zero(), Vector2::Zero());
        // Five rows need 5 * 100 + 4 * 20 = 580, which is 180 over the parent's 400; three rows
        // need 340 and change nothing.
        KUICtrl::FixedGridRange(grid_, c.isVertical, c.perLine, c.items);
        EXPECT_FLOAT_EQ(Height(), c.height);
        EXPECT_FLOAT_EQ(Width(), c.width);
        EXPECT_FLOAT_EQ(gridRect_->OffsetMax().y, 0.0f) << "the top edge stays";
        EXPECT_FLOAT_EQ(gridRect_->OffsetMin().x, 0.0f) << "the left edge stays";
    }
}

// One line has length 0 by the rule of LinesLength, so even a cell of 5000 causes no excess.
TEST_F(KUICtrlTest, ASingleTallLineNeverGrowsTheGrid) {
    grid_->SetCellSize({100, 5000});
    KUICtrl::FixedGridRange(grid_, true, 3, 3);
    EXPECT_FLOAT_EQ(Height(), 400.0f);
}

TEST_F(KUICtrlTest, FixedGridRangeMeasuresAgainstTheParentSoASecondCallGrowsAgain) {
    KUICtrl::FixedGridRange(grid_, true, 1, 5);
    KUICtrl::FixedGridRange(grid_, true, 1, 5);
    // The first call reaches 580; the second adds the same excess of 180 again.
    EXPECT_FLOAT_EQ(Height(), 760.0f);
}

// Unlike FixedGridRange this one settles on a size instead of adding to it, so a repeated call
// changes nothing and a smaller count shrinks the grid.
TEST_F(KUICtrlTest, FixedGridRangeOnMultiSettlesOnTheLongerOfLinesAndParent) {
    KUICtrl::FixedGridRangeOnMulti(grid_, true, 1, 5);
    KUICtrl::FixedGridRangeOnMulti(grid_, true, 1, 5);
    EXPECT_FLOAT_EQ(Height(), 580.0f);
    KUICtrl::FixedGridRangeOnMulti(grid_, true, 1, 2);
    EXPECT_FLOAT_EQ(Height(), 400.0f) << "fewer rows shrink it back to the parent";
    KUICtrl::FixedGridRangeOnMulti(grid_, false, 1, 5);
    EXPECT_FLOAT_EQ(Width(), 540.0f);
}

TEST_F(KUICtrlTest, AGridWithoutParentRectIsLoggedAndLeftAlone) {
    RectTransform* lone = uitest::MakeRect("Lone");
    auto* grid = lone->GetGameObject()->AddComponent<GridLayoutGroup>();
    KUICtrl::FixedGridRange(grid, true, 1, 10);
    KUICtrl::FixedGridRange(nullptr, true, 1, 10);
    EXPECT_EQ(Log().Count(LogLevel::Warning), 2);
}

TEST_F(KUICtrlTest, GetScrollViewRateBringsTheItemsLineToTheWindowsBottom) {
    struct Case {
        int perLine, items, seeIndex;
        float mask, rate;
    };
    // Ten rows of one: 1180 long; a 400 window scrolls over 780.
    for (const Case& c :
         {Case{1, 10, 0, 400, 1.0f}, Case{1, 10, 2, 400, 1.0f}, Case{1, 10, 9, 400, 0.0f},
          Case{1, 10, 5, 400, 1.0f - 300.0f / 780.0f}, Case{2, 20, 11, 400, 1.0f - 300.0f / 780.0f},
          Case{1, 3, 2, 340, 0.0f}, Case{1, 10, 30, 400, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "item " << c.seeIndex << " of " << c.items << " in " << c.mask);
        const float rate = KUICtrl::GetScrollViewRate(grid_, c.perLine, c.items, c.seeIndex, c.mask);
        // Three rows are 340 long, so a 340 window leaves a scroll range of 0 to divide by; the
        // result still has to be finite.
        EXPECT_TRUE(std::isfinite(rate));
        EXPECT_NEAR(rate, c.rate, 1e-5f);
    }
}

TEST_F(KUICtrlTest, GetScrollViewRateOfAZeroPitchOrNoPerLineCountIsTheTop) {
    grid_->SetCellSize({0, 0});
    grid_->SetSpacing({0, 0});
    EXPECT_FLOAT_EQ(KUICtrl::GetScrollViewRate(grid_, 1, 10, 9, 400), 1.0f);
    EXPECT_FLOAT_EQ(KUICtrl::GetScrollViewRate(grid_, 1, 10, 9, 0), 0.0f);
    EXPECT_FLOAT_EQ(KUICtrl::GetScrollViewRate(grid_, 0, 10, 9, 400), 1.0f);
    EXPECT_EQ(Log().Count(LogLevel::Warning), 1);
}

TEST_F(KUICtrlTest, MaskSwitchesTheGridsLayoutOffAndOn) {
    KUICtrl::StartMaskNoViewSubItem(grid_);
    EXPECT_FALSE(grid_->Enabled());
    KUICtrl::EndMaskNoViewSubItem(grid_);
    EXPECT_TRUE(grid_->Enabled());
}

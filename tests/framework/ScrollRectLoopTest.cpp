/*
 * Checks an endless vertical list that hides its wrap-around behind copied items. Init puts a copy
 * of the last item in front and a copy of the first behind; when the view scrolls into the front
 * copy, Update shifts the position by the length of the real list, so the same item stays in view.
 * Update also moves a logical index as items pass and reports it through a callback. The tests
 * call Init and then Update by hand, with no frames between, so a check sees the effect of a
 * single step.
 */
#include "framework/ScrollRectLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/UiComponents.h"
#include "engine/ui/UiTestObjects.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// A vertical 400-tall view over a 2000-tall grid holding three items A, B, C; one copy at each end
// makes five children, so one item is a quarter of the scroll range.
class ScrollRectLoopTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        InstallUi();
        Canvas* canvas = uitest::MakeCanvas();
        view_ = uitest::MakeBox("View", canvas->GetTransform(), {300, 500}, {400, 400});
        gridRect_ = uitest::MakeRect("Grid", view_);
        gridRect_->SetPivot({0.5f, 1.0f});
        // With pivot and anchors at the top edge the grid hangs down from the top of the view.
        gridRect_->SetLayout({0, 1}, {1, 1}, Vector2::Zero(), {0, 2000});
        grid_ = gridRect_->GetGameObject()->AddComponent<GridLayoutGroup>();
        for (const char* name : {"A", "B", "C"})
            uitest::MakeRect(name, gridRect_);
        loop_ = view_->GetGameObject()->AddComponent<ScrollRectLoop>();
        loop_->SetContent(gridRect_);
        loop_->SetHorizontal(false);
        loop_->mGrid = Ref<GridLayoutGroup>(grid_);
        loop_->mChildCount = 3;
        loop_->mLoopItemCount = 1;
        loop_->mStartLogicIndex = 10;
        loop_->isRefresh = true;
        // Keeps the reports in order; a null item is recorded as a dash, so it shows up as a
        // failed comparison.
        loop_->SetOnChangeCallBack([this](int32_t logic, GameObject* item) {
            calls_.emplace_back(logic, item ? item->Name() : "-");
        });
    }

    std::vector<std::string> ChildNames() const {
        std::vector<std::string> names;
        for (int i = 0; i < gridRect_->ChildCount(); ++i)
            names.push_back(gridRect_->GetChild(i)->GetGameObject()->Name());
        return names;
    }

    RectTransform* view_ = nullptr;
    RectTransform* gridRect_ = nullptr;
    GridLayoutGroup* grid_ = nullptr;
    ScrollRectLoop* loop_ = nullptr;
    std::vector<std::pair<int32_t, std::string>> calls_;
};

}  // namespace

TEST_F(ScrollRectLoopTest, InitCopiesTheItemsAtBothEndsAndSetsTheBands) {
    loop_->Init();
    EXPECT_EQ(ChildNames(), (std::vector<std::string>{"C(Clone)", "A", "B", "C", "A(Clone)"}));
    EXPECT_EQ(loop_->mRealItemCount(), 5);
    // Five children leave four steps between them: 1 / 4 = 0.25. The borders lie half a step
    // inside the ends, at 1 - 0.125 and 0.125.
    EXPECT_FLOAT_EQ(loop_->UnitRate, 0.25f);
    EXPECT_FLOAT_EQ(loop_->BeginBoard, 0.875f);
    EXPECT_FLOAT_EQ(loop_->EndBoard, 0.125f);
    // The bands are centred on the rest positions 0, 0.25, 0.5, 0.75 and 1, so the two end bands
    // are half as wide. Position 1 is the top, where the copy of C rests; A rests at 0.75.
    EXPECT_EQ(loop_->mItemRateList, (std::vector<float>{0.0f, 0.125f, 0.375f, 0.625f, 0.875f, 1.0f}));
    EXPECT_EQ(loop_->mCurIndex, 1);
    EXPECT_EQ(loop_->GetFrontItem(0)->Name(), "C(Clone)");
    EXPECT_EQ(loop_->GetLastItem(0)->Name(), "A(Clone)");
    EXPECT_EQ(loop_->GetLastItem(1), nullptr);
    EXPECT_TRUE(Log().Has("Init"));

    loop_->Init();
    EXPECT_EQ(gridRect_->ChildCount(), 5) << "a second Init replaces the copies";
}

TEST_F(ScrollRectLoopTest, WithoutLoopCopiesOnlyTheRealItemsScroll) {
    loop_->mLoopItemCount = 0;
    loop_->Init();
    EXPECT_EQ(ChildNames(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FLOAT_EQ(loop_->UnitRate, 0.5f);
    EXPECT_FLOAT_EQ(loop_->BeginBoard, 0.75f);
}

TEST_F(ScrollRectLoopTest, SetIndexShowsARealItemClampedToTheList) {
    loop_->Init();
    struct Case {
        int index;
        float position;
    };
    // Real item i rests at 1 - (i + 1) * 0.25, the extra one being the copy in front. Index 3 is
    // held to 2 and -1 to 0.
    for (const Case& c : {Case{0, 0.75f}, Case{1, 0.5f}, Case{2, 0.25f}, Case{3, 0.25f}, Case{-1, 0.75f}}) {
        SCOPED_TRACE(c.index);
        loop_->SetIndex(c.index);
        EXPECT_NEAR(loop_->VerticalNormalizedPosition(), c.position, 1e-5f);
    }
}

TEST_F(ScrollRectLoopTest, PassingTheTopBorderJumpsBackKeepingTheFlingAndRefreshesTheItems) {
    loop_->Init();
    loop_->SetVerticalNormalizedPosition(0.9f);
    loop_->SetVelocity({0.0f, -123.0f});
    loop_->Update();
    // 0.9 lies above the border 0.875, so three items of 0.25 are taken off: 0.9 - 0.75 = 0.15,
    // inside the band of the real C.
    EXPECT_NEAR(loop_->VerticalNormalizedPosition(), 0.15f, 1e-5f);
    EXPECT_FLOAT_EQ(loop_->Velocity().y, -123.0f);
    EXPECT_TRUE(loop_->fixSpeedFlag);
    EXPECT_FLOAT_EQ(loop_->fixSpeedValue.y, -123.0f);
    EXPECT_EQ(loop_->mCurIndex, 3);
    EXPECT_EQ(loop_->mStartLogicIndex, 9);
    // One item back lowers the logical index from 10 to 9: the real C now in view gets 9 and B
    // before it gets 8.
    EXPECT_EQ(calls_, (std::vector<std::pair<int32_t, std::string>>{{8, "B"}, {9, "C"}}));

    // With the speed cleared, the -123 expected below has to come from the stored value and not
    // from a leftover.
    loop_->SetVelocity(Vector2::Zero());
    loop_->Update();
    EXPECT_FALSE(loop_->fixSpeedFlag);
    EXPECT_FLOAT_EQ(loop_->Velocity().y, -123.0f) << "the fling is set again the next frame";
}

TEST_F(ScrollRectLoopTest, MovingOneItemDownAdvancesTheLogicalIndex) {
    loop_->Init();
    loop_->SetVerticalNormalizedPosition(0.5f);
    loop_->Update();
    EXPECT_EQ(loop_->mCurIndex, 2);
    EXPECT_EQ(loop_->mStartLogicIndex, 11);
    // Position 0.5 shows B at logical index 11, and the report is for the next item in the
    // direction of travel, C with 12.
    EXPECT_EQ(calls_, (std::vector<std::pair<int32_t, std::string>>{{12, "C"}}));
}

TEST_F(ScrollRectLoopTest, AtTheLowerLimitDraggingBackHoldsTheViewOnTheCurrentItem) {
    loop_->Init();
    loop_->StartMinLogicLimit(10);
    // 0.8 is still in A's band (0.625 to 0.875), so no item changes. The limit equals the current
    // index 10, so the view returns to A's rest position 0.75 and loses its speed.
    loop_->SetVerticalNormalizedPosition(0.8f);
    loop_->SetVelocity({0.0f, 50.0f});
    loop_->Update();
    EXPECT_NEAR(loop_->VerticalNormalizedPosition(), 0.75f, 1e-5f);
    EXPECT_EQ(loop_->Velocity(), Vector2::Zero());
    EXPECT_TRUE(calls_.empty());
    loop_->StopMinLogicLimit(0);
    EXPECT_FALSE(loop_->mIsHaveMinLimit);
}

TEST_F(ScrollRectLoopTest, TooFewItemsAreLoggedAndNeverLoop) {
    loop_->mLoopItemCount = 0;
    loop_->mChildCount = 1;
    // Immediate destruction shrinks the child list, so the loop runs from the back to keep the
    // remaining indices valid.
    for (int i = gridRect_->ChildCount() - 1; i > 0; --i)
        Object::DestroyImmediate(gridRect_->GetChild(i)->GetGameObject());
    loop_->Init();
    EXPECT_EQ(Log().Count(LogLevel::Warning), 1);
    loop_->Update();
    EXPECT_TRUE(calls_.empty());
}

TEST_F(ScrollRectLoopTest, TheProxyInitialisesTheViewWhenAsked) {
    auto* proxy = view_->GetGameObject()->AddComponent<ScrollRectLoopProxy>();
    EXPECT_EQ(proxy->mSRLoop.Get(), loop_);
    // The test calls neither Init nor a frame, so the two copies come from adding the proxy.
    EXPECT_EQ(gridRect_->ChildCount(), 5);
}

/*
 * Exercises a scrollbar's value in each direction: from value to handle position, from a pointer
 * drag to value, and between the bar and a scroll view linked to it. The fixture's bar runs from x
 * 300 to 700, with a handle a fifth as long, 80 px, starting in the middle. A listener gathers
 * reported values in values_, so a test can see which changes notify.
 */
#include "engine/ui/Scrollbar.h"

#include <gtest/gtest.h>

#include "UiTestObjects.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiComponents.h"
#include "support/EngineWorld.h"

using namespace engine;
using Kind = InputEvent::Kind;

namespace {

// A 400 x 40 bar centred at (500, 100) whose handle fills the slice of the bar that the value selects.
class ScrollbarTest : public EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        InstallUi();
        canvas_ = uitest::MakeCanvas();
        Image* bar = uitest::MakeImage("Bar", canvas_->GetTransform(), {500, 100}, {400, 40});
        Image* handle = uitest::MakeImage("Handle", bar->GetTransform(), {0, 0}, {0, 0});
        handle_ = handle->GetRectTransform();
        handle_->SetLayout({0, 0}, {1, 1}, Vector2::Zero(), Vector2::Zero());
        scrollbar_ = bar->GetGameObject()->AddComponent<Scrollbar>();
        scrollbar_->SetHandleRect(handle_);
        scrollbar_->SetSize(0.2f);
        scrollbar_->SetValueWithoutNotify(0.5f);
        // Added after the starting value is set, so values_ begins empty.
        scrollbar_->onValueChanged.Add([this](float v) { values_.push_back(v); });
    }

    float HandleLeft() const {
        Vector3 corners[4];
        handle_->GetWorldCorners(corners);
        return corners[0].x;
    }

    Canvas* canvas_ = nullptr;
    RectTransform* handle_ = nullptr;
    Scrollbar* scrollbar_ = nullptr;
    std::vector<float> values_;
};

}  // namespace

TEST_F(ScrollbarTest, PlacesItsHandleByValueAndSize) {
    // The handle starts at value * (1 - size) = 0.5 * 0.8 = 0.4 of the bar, x 460. The middle
    // looks the same in both directions, so only value 0 reveals the reversal, with the handle at
    // x 620.
    EXPECT_FLOAT_EQ(HandleLeft(), 300.0f + 0.4f * 400.0f);
    scrollbar_->SetDirection(Scrollbar::Direction::RightToLeft);
    EXPECT_FLOAT_EQ(HandleLeft(), 300.0f + 0.4f * 400.0f);
    scrollbar_->SetValue(0.0f);
    EXPECT_FLOAT_EQ(HandleLeft(), 300.0f + 0.8f * 400.0f);
    EXPECT_EQ(values_, (std::vector<float>{0.0f}));
}

TEST_F(ScrollbarTest, DraggingTheHandleSetsTheValueInSteps) {
    // The handle travels 320 px (the bar less the handle) from 0 to 1.
    uitest::Pointer(Kind::PointerDown, {500, 100});
    RunFrames(1);
    uitest::Pointer(Kind::PointerMove, {580, 100});
    RunFrames(1);
    // 80 of 320 px adds 0.25 to the starting 0.5. Three steps then allow 0, 0.5 and 1, and 0.75
    // becomes 1 without further input.
    EXPECT_NEAR(scrollbar_->Value(), 0.75f, 1e-4f);
    scrollbar_->SetNumberOfSteps(3);
    EXPECT_FLOAT_EQ(scrollbar_->Value(), 1.0f);
    uitest::Pointer(Kind::PointerUp, {580, 100});
    RunFrames(1);
}

TEST_F(ScrollbarTest, DrivesAndFollowsALinkedScrollRect) {
    Image* view = uitest::MakeImage("View", canvas_->GetTransform(), {500, 800}, {400, 400});
    RectTransform* content = uitest::MakeRect("Content", view->GetTransform());
    content->SetPivot({0.5f, 1.0f});
    content->SetLayout({0, 1}, {1, 1}, Vector2::Zero(), {0, 1200});
    auto* scroll = view->GetGameObject()->AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    scrollbar_->SetDirection(Scrollbar::Direction::BottomToTop);
    scroll->SetVerticalScrollbar(scrollbar_);
    RunFrames(1);
    EXPECT_NEAR(scrollbar_->Size(), 400.0f / 1200.0f, 1e-4f);
    EXPECT_FLOAT_EQ(scrollbar_->Value(), 1.0f) << "the content's top shows";

    scrollbar_->SetValue(0.0f);
    // The travel is 1200 - 400 = 800, and the content has moved by the time SetValue returns.
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 800.0f);
}

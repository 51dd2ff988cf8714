#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include "UiTestObjects.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiComponents.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using Kind = InputEvent::Kind;

namespace {

// A 400 x 400 viewport at (300, 500) holding a 400 x 1000 content whose top sits at the viewport's top.
class ScrollRectTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        InstallUi();
        Canvas* canvas = uitest::MakeCanvas();
        Image* view = uitest::MakeImage("View", canvas->GetTransform(), {300, 500}, {400, 400});
        view->GetGameObject()->AddComponent<RectMask2D>();
        content_ = uitest::MakeRect("Content", view->GetTransform());
        content_->SetPivot({0.5f, 1.0f});
        content_->SetLayout({0, 1}, {1, 1}, Vector2::Zero(), {0, 1000});
        uitest::MakeImage("Background", content_, {200, 500}, {400, 1000});
        scroll_ = view->GetGameObject()->AddComponent<ScrollRect>();
        scroll_->SetContent(content_);
        scroll_->SetHorizontal(false);
        RunFrames(1);
    }

    float Y() const { return content_->AnchoredPosition().y; }

    // Presses at (300, 500) and moves 20 px the same way to start the drag, then moves `dy` more in
    // `steps` equal moves, one a frame, and releases. The content follows from where the drag began.
    void Drag(float dy, int steps, bool release = true) {
        const float start = 500.0f + (dy < 0.0f ? -20.0f : 20.0f);
        uitest::Pointer(Kind::PointerDown, {300, 500});
        RunFrames(1);
        uitest::Pointer(Kind::PointerMove, {300, start});
        RunFrames(1);
        for (int i = 1; i <= steps; ++i) {
            uitest::Pointer(Kind::PointerMove,
                            {300, start + dy * static_cast<float>(i) / static_cast<float>(steps)});
            RunFrames(1);
        }
        if (release) {
            uitest::Pointer(Kind::PointerUp, {300, start + dy});
            RunFrames(1);
        }
    }

    RectTransform* content_ = nullptr;
    ScrollRect* scroll_ = nullptr;
};

}  // namespace

TEST_F(ScrollRectTest, DraggingMovesTheContentWithThePointer) {
    scroll_->SetInertia(false);
    Drag(200.0f, 4);
    EXPECT_FLOAT_EQ(Y(), 200.0f);
    EXPECT_NEAR(scroll_->VerticalNormalizedPosition(), 1.0f - 200.0f / 600.0f, 1e-5f);
}

TEST_F(ScrollRectTest, ClampedContentStopsAtItsEdges) {
    scroll_->SetMovementType(ScrollRect::MovementType::Clamped);
    scroll_->SetInertia(false);
    Drag(-150.0f, 3);
    EXPECT_FLOAT_EQ(Y(), 0.0f) << "the top cannot come down past the view's top";
    Drag(900.0f, 3);
    EXPECT_FLOAT_EQ(Y(), 600.0f) << "the bottom cannot rise past the view's bottom";
    EXPECT_FLOAT_EQ(scroll_->VerticalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollRectTest, ElasticContentStretchesLessThanThePointerAndSpringsBack) {
    scroll_->SetInertia(false);
    Drag(-200.0f, 4, false);
    const float stretched = Y();
    EXPECT_LT(stretched, 0.0f);
    EXPECT_GT(stretched, -200.0f) << "resisted past the edge";
    uitest::Pointer(Kind::PointerUp, {300, 280});
    RunFrames(1);
    float previous = Y();
    for (int frame = 0; frame < 10; ++frame) {
        RunFrames(1);
        EXPECT_GE(Y(), previous) << "frame " << frame;
        previous = Y();
    }
    RunFrames(50);
    EXPECT_NEAR(Y(), 0.0f, 0.5f);
}

TEST_F(ScrollRectTest, InertiaCarriesTheContentOnAfterAFlingAndSlowsDown) {
    Drag(120.0f, 2);
    const float released = Y();
    EXPECT_GT(scroll_->Velocity().y, 0.0f);
    RunFrames(1);
    const float firstStep = Y() - released;
    RunFrames(1);
    const float secondStep = Y() - released - firstStep;
    EXPECT_GT(firstStep, 0.0f);
    EXPECT_LT(secondStep, firstStep);
    RunFrames(600);
    EXPECT_EQ(scroll_->Velocity(), Vector2::Zero());
}

TEST_F(ScrollRectTest, SetsANormalizedPositionAndReportsIt) {
    Vector2 reported{-1, -1};
    scroll_->onValueChanged.Add([&reported](Vector2 p) { reported = p; });
    scroll_->SetVerticalNormalizedPosition(0.0f);
    EXPECT_FLOAT_EQ(Y(), 600.0f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(reported.y, 0.0f);
    scroll_->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(Y(), 300.0f);
}

namespace {

void Wheel(Vector2 at, Vector2 delta) {
    InputEvent e;
    e.kind = Kind::Scroll;
    e.position = at;
    e.delta = delta;
    Input::Queue(e);
}

}  // namespace

TEST_F(ScrollRectTest, TheWheelMovesTheContentBySensitivityPerUnit) {
    scroll_->SetScrollSensitivity(40.0f);
    // Over the content's background: the wheel goes up the parents to the view.
    Wheel({300, 500}, {0, -3});
    RunFrames(1);
    EXPECT_FLOAT_EQ(Y(), 120.0f) << "turning the wheel towards the user brings the content up";
    Wheel({300, 500}, {0, 1});
    Wheel({300, 500}, {0, 0.5f});
    RunFrames(1);
    EXPECT_FLOAT_EQ(Y(), 60.0f) << "every turn of the frame counts, fractions too";
    RunFrames(30);
    EXPECT_FLOAT_EQ(Y(), 60.0f) << "a wheel turn leaves no glide behind";
}

TEST_F(ScrollRectTest, TheWheelOnlyScrollsTheViewUnderIt) {
    scroll_->SetScrollSensitivity(40.0f);
    Wheel({700, 500}, {0, -3});
    RunFrames(1);
    EXPECT_FLOAT_EQ(Y(), 0.0f);
    scroll_->SetEnabled(false);
    Wheel({300, 500}, {0, -3});
    RunFrames(1);
    EXPECT_FLOAT_EQ(Y(), 0.0f) << "a disabled view ignores the wheel";
}

TEST_F(ScrollRectTest, ClampedContentStopsAtItsEdgesUnderTheWheel) {
    scroll_->SetMovementType(ScrollRect::MovementType::Clamped);
    scroll_->SetScrollSensitivity(100.0f);
    Wheel({300, 500}, {0, 2});
    RunFrames(1);
    EXPECT_FLOAT_EQ(Y(), 0.0f) << "the top cannot come down past the view's top";
    Wheel({300, 500}, {0, -9});
    RunFrames(1);
    EXPECT_FLOAT_EQ(Y(), 600.0f) << "the bottom cannot rise past the view's bottom";
    EXPECT_FLOAT_EQ(scroll_->VerticalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollRectTest, ElasticContentWheeledPastItsEdgeSpringsBack) {
    scroll_->SetScrollSensitivity(100.0f);
    Wheel({300, 500}, {0, 1});
    RunFrames(1);
    EXPECT_LT(Y(), 0.0f);
    RunFrames(60);
    EXPECT_NEAR(Y(), 0.0f, 0.5f);
}

TEST_F(ScrollRectTest, AOneAxisViewTakesTheWheelsLargerComponentOnItsAxis) {
    struct Case {
        Vector2 wheel;
        float expectedY;
    };
    const Case cases[] = {
        {{2, 0}, 20.0f},   // a turn to the right scrolls a vertical view as a turn towards the user
        {{2, -1}, 20.0f},  // the larger component wins
        {{1, -3}, 30.0f},
    };
    scroll_->SetScrollSensitivity(10.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wheel.x << ", " << c.wheel.y);
        content_->SetAnchoredPosition({0, 0});
        Wheel({300, 500}, c.wheel);
        RunFrames(1);
        EXPECT_FLOAT_EQ(Y(), c.expectedY);
        EXPECT_FLOAT_EQ(content_->AnchoredPosition().x, 0.0f);
    }
}

/*
 * Tests a scroll view that moves on by a fixed step of its own, deltaTime, taken from the frame in
 * which it was made. Tests set the content's position or velocity, or send pointer and wheel
 * events, and then run frames in which the view glides, springs back or measures the drag speed.
 * The content's y is 0 at the top and grows to 1000 - 400 = 600 at the bottom; negative values are
 * past the top edge. Motion after a release is vertical, while sideways offset and velocity stay
 * as they are.
 */
#include "framework/MiddleScrollRect.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiTestObjects.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// A 400 x 400 view at (300, 500) over a 400 x 1000 content whose top sits at the view's top. The view
// is made after one frame, so its fixed step is the headless frame of 1/60 s.
class MiddleScrollRectTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        InstallUi();
        RunFrames(1);
        Canvas* canvas = uitest::MakeCanvas();
        Image* view = uitest::MakeImage("View", canvas->GetTransform(), {300, 500}, {400, 400});
        content_ = uitest::MakeRect("Content", view->GetTransform());
        content_->SetPivot({0.5f, 1.0f});
        content_->SetLayout({0, 1}, {1, 1}, Vector2::Zero(), {0, 1000});
        scroll_ = view->GetGameObject()->AddComponent<MiddleScrollRect>();
        scroll_->SetContent(content_);
        RunFrames(1);
    }

    float Y() const { return content_->AnchoredPosition().y; }
    void SetY(float y) { content_->SetAnchoredPosition({content_->AnchoredPosition().x, y}); }

    PointerEventData Pointer(Vector2 position, InputButton button = InputButton::Left) {
        PointerEventData data;
        data.button = button;
        data.position = position;
        return data;
    }

    RectTransform* content_ = nullptr;
    MiddleScrollRect* scroll_ = nullptr;
};

}  // namespace

TEST_F(MiddleScrollRectTest, TheLatestViewIsTheInstanceAndTakesTheCreationFrameAsItsStep) {
    EXPECT_EQ(MiddleScrollRect::Instance.Get(), scroll_);
    EXPECT_FLOAT_EQ(scroll_->deltaTime, kStep);
    auto* second = scroll_->GetGameObject()->AddComponent<MiddleScrollRect>();
    EXPECT_EQ(MiddleScrollRect::Instance.Get(), second);
}

TEST_F(MiddleScrollRectTest, ChangeSwitchesTheSpringBetweenSoftAndInstant) {
    scroll_->Change(false);
    EXPECT_FLOAT_EQ(scroll_->Elasticity(), 0.0f);
    scroll_->Change(true);
    EXPECT_FLOAT_EQ(scroll_->Elasticity(), 0.1f);
}

TEST_F(MiddleScrollRectTest, AReleasedFlingKeepsAboutNinetySevenPercentPerStepAndStopsBelowOne) {
    SetY(100.0f);
    scroll_->SetVelocity({0.0f, 300.0f});
    RunFrames(1);
    // 0.135 is the part of the speed kept over a whole second, so one step keeps 0.135 to the
    // power 1/60, about 0.967.
    const float kept = std::pow(0.135f, kStep);
    EXPECT_NEAR(kept, 0.967f, 0.001f);
    EXPECT_NEAR(scroll_->Velocity().y, 300.0f * kept, 1e-3f);
    // The speed decays before the content moves, hence about 290 / 60 and not 300 / 60.
    EXPECT_NEAR(Y(), 100.0f + 300.0f * kept * kStep, 1e-3f);

    // Counts the steps until the speed drops below 1, about 171 from 300. One frame has already
    // run, so steps - 2 more end one step short of the stop, and the next frame sets the speed to
    // exactly 0.
    float velocity = 300.0f * kept;
    int steps = 1;
    while (velocity >= 1.0f) {
        velocity *= kept;
        ++steps;
    }
    RunFrames(steps - 2);
    EXPECT_GT(scroll_->Velocity().y, 0.0f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(scroll_->Velocity().y, 0.0f);
    const float rested = Y();
    RunFrames(5);
    EXPECT_FLOAT_EQ(Y(), rested);
}

TEST_F(MiddleScrollRectTest, OverstretchedContentSpringsBackOverStepsOrSnapsAfterChangeFalse) {
    SetY(-100.0f);
    RunFrames(1);
    EXPECT_GT(Y(), -100.0f);
    EXPECT_LT(Y(), -1.0f) << "elasticity 0.1 needs several steps";
    RunFrames(200);
    EXPECT_NEAR(Y(), 0.0f, 0.01f);

    SetY(-100.0f);
    scroll_->Change(false);
    RunFrames(1);
    EXPECT_NEAR(Y(), 0.0f, 0.01f) << "elasticity 0 lands in one step";
}

TEST_F(MiddleScrollRectTest, AZeroStepNeitherGlidesNorSpringsBack) {
    // Both the glide and the spring are driven by this field, so 0 freezes them although frames
    // still pass.
    scroll_->deltaTime = 0.0f;
    SetY(100.0f);
    scroll_->SetVelocity({0.0f, 300.0f});
    RunFrames(3);
    EXPECT_FLOAT_EQ(Y(), 100.0f);
    SetY(-100.0f);
    RunFrames(3);
    EXPECT_FLOAT_EQ(Y(), -100.0f);
}

TEST_F(MiddleScrollRectTest, MotionAfterReleaseLeavesTheHorizontalAxisAlone) {
    // The extra 600 makes the content 1000 wide in a view of 400, so there would be room to glide
    // sideways.
    content_->SetLayout({0, 1}, {1, 1}, Vector2::Zero(), {600, 1000});
    RunFrames(1);
    const float x = content_->AnchoredPosition().x;
    scroll_->SetVelocity({300.0f, 0.0f});
    RunFrames(10);
    EXPECT_FLOAT_EQ(content_->AnchoredPosition().x, x);
    EXPECT_FLOAT_EQ(scroll_->Velocity().x, 300.0f);
}

TEST_F(MiddleScrollRectTest, DragVelocityIsTheStepOverScaledTimeTimesThePlatformSpeedAveragedWithTheLast) {
    struct Case {
        RuntimePlatform platform;
        float moveSpeed;
    };
    for (const Case& c : {Case{RuntimePlatform::Android, 0.45f}, Case{RuntimePlatform::IPhonePlayer, 0.6f}}) {
        SCOPED_TRACE(c.moveSpeed);
        Device().SetPlatform(c.platform);
        SetY(100.0f);
        // The estimate is averaged with the previous velocity, so the case has to start from 0.
        scroll_->StopMovement();
        RunFrames(1);
        PointerEventData begin = Pointer({300, 500});
        scroll_->OnBeginDrag(begin);
        PointerEventData move = Pointer({300, 510});
        scroll_->OnDrag(move);
        EXPECT_FLOAT_EQ(Y(), 110.0f);
        RunFrames(1);
        EXPECT_FLOAT_EQ(scroll_->mMoveSpeed, c.moveSpeed);
        // On Android 10 / (1/60 * 0.45) is about 1333, and averaged with 0 that gives 667. The
        // next frame sees no movement and averages 0 with 667 to 333.
        const float first = 10.0f / (kStep * c.moveSpeed) / 2.0f;
        EXPECT_NEAR(scroll_->Velocity().y, first, 0.05f);
        RunFrames(1);
        EXPECT_NEAR(scroll_->Velocity().y, first / 2.0f, 0.05f) << "a still finger halves the estimate";
        PointerEventData end = Pointer({300, 510});
        scroll_->OnEndDrag(end);
    }
}

TEST_F(MiddleScrollRectTest, AtTimeScaleZeroADragGivesNoVelocityAndTheReleasedViewHoldsStill) {
    SetY(100.0f);
    RunFrames(1);
    // Scaled frame time becomes 0, and the drag speed is a distance divided by it; the result has
    // to be 0 and not infinite.
    Time::SetTimeScale(0.0f);
    PointerEventData begin = Pointer({300, 500});
    scroll_->OnBeginDrag(begin);
    PointerEventData move = Pointer({300, 540});
    scroll_->OnDrag(move);
    RunFrames(1);
    EXPECT_TRUE(std::isfinite(scroll_->Velocity().y));
    EXPECT_FLOAT_EQ(scroll_->Velocity().y, 0.0f);
    PointerEventData end = Pointer({300, 540});
    scroll_->OnEndDrag(end);
    RunFrames(5);
    // The drag itself does not depend on time: 100 plus the finger's 40.
    EXPECT_FLOAT_EQ(Y(), 140.0f);
    Time::SetTimeScale(1.0f);
}

TEST_F(MiddleScrollRectTest, OnlyThePrimaryButtonStartsOrContinuesADrag) {
    PointerEventData begin = Pointer({300, 500}, InputButton::Right);
    scroll_->OnBeginDrag(begin);
    EXPECT_FALSE(scroll_->IsDragging());
    PointerEventData move = Pointer({300, 560}, InputButton::Right);
    scroll_->OnDrag(move);
    EXPECT_FLOAT_EQ(Y(), 0.0f);
}

TEST_F(MiddleScrollRectTest, ADisabledViewRunsNoStepAndKeepsAnUnfinishedDrag) {
    PointerEventData begin = Pointer({300, 500});
    scroll_->OnBeginDrag(begin);
    scroll_->SetEnabled(false);
    EXPECT_TRUE(scroll_->IsDragging());
    PointerEventData end = Pointer({300, 500});
    // The drag is ended first, so at -100 it is the disabled state that holds the content and not
    // an open drag.
    scroll_->OnEndDrag(end);
    SetY(-100.0f);
    RunFrames(3);
    EXPECT_FLOAT_EQ(Y(), -100.0f);
}

TEST_F(MiddleScrollRectTest, AContentShorterThanTheViewNeedsNoScrolling) {
    content_->SetLayout({0, 1}, {1, 1}, Vector2::Zero(), {0, 200});
    RunFrames(1);
    const float position = scroll_->VerticalNormalizedPosition();
    // A content of 200 in a view of 400 leaves no scroll range to divide by, so either end is
    // accepted as the position.
    EXPECT_TRUE(position == 0.0f || position == 1.0f);
    RunFrames(10);
    EXPECT_NEAR(Y(), 0.0f, 0.01f);
}

TEST_F(MiddleScrollRectTest, AnAutoHidingScrollbarShowsOnlyWhileTheContentIsTallerThanTheView) {
    RectTransform* barRect = uitest::MakeRect("Bar", scroll_->GetTransform());
    barRect->SetLayout({1, 0}, {1, 1}, Vector2::Zero(), {20, 0});
    auto* bar = barRect->GetGameObject()->AddComponent<Scrollbar>();
    scroll_->SetVerticalScrollbar(bar);
    scroll_->SetVerticalScrollbarVisibility(ScrollRect::ScrollbarVisibility::AutoHide);
    RunFrames(1);
    EXPECT_TRUE(bar->GetGameObject()->ActiveSelf());
    content_->SetLayout({0, 1}, {1, 1}, Vector2::Zero(), {0, 200});
    RunFrames(1);
    EXPECT_FALSE(bar->GetGameObject()->ActiveSelf());
}

namespace {

// The event waits in the input queue until a frame runs, so the tests follow this with RunFrames.
void Wheel(Vector2 at, Vector2 delta) {
    InputEvent e;
    e.kind = InputEvent::Kind::Scroll;
    e.position = at;
    e.delta = delta;
    Input::Queue(e);
}

}  // namespace

TEST_F(MiddleScrollRectTest, TheWheelOnAVerticalOnlyViewScrollsVerticallyByALargerSidewaysTurn) {
    scroll_->SetHorizontal(false);
    scroll_->SetScrollSensitivity(10.0f);
    // The larger part of the turn drives the one enabled axis: 5 * 10 = 50, while the -1 is
    // dropped.
    Wheel({300, 500}, {5, -1});
    RunFrames(1);
    EXPECT_FLOAT_EQ(Y(), 50.0f);
    EXPECT_FLOAT_EQ(content_->AnchoredPosition().x, 0.0f);
    RunFrames(10);
    EXPECT_FLOAT_EQ(Y(), 50.0f) << "the wheel leaves no velocity for the fixed-step glide";
}

TEST_F(MiddleScrollRectTest, AWheelPastTheEdgeSpringsBackOnlyVertically) {
    scroll_->SetScrollSensitivity(10.0f);
    // y is pushed towards -2 * 10 = -20, past the top edge, and is pulled back; x goes to 3 * 10 =
    // 30 and stays there.
    Wheel({300, 500}, {3, 2});
    RunFrames(1);
    EXPECT_LT(Y(), 0.0f);
    EXPECT_FLOAT_EQ(content_->AnchoredPosition().x, 30.0f);
    RunFrames(60);
    EXPECT_NEAR(Y(), 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(content_->AnchoredPosition().x, 30.0f) << "no motion after release sideways";
}

/*
 * Checks how wheel turns pass through Input: Queue stores them, BeginFrame makes them the current
 * frame's events, and the query functions then describe that frame. The state is static, so each
 * test starts with Reset.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

InputEvent Wheel(Vector2 delta, Vector2 at = {10, 10}) {
    InputEvent e;
    e.kind = InputEvent::Kind::Scroll;
    e.position = at;
    e.delta = delta;
    return e;
}

}  // namespace

TEST(InputWheel, MouseScrollDeltaSumsTheFramesTurnsAndClearsTheNextFrame) {
    Input::Reset();
    Input::Queue(Wheel({0, 1}));
    Input::Queue(Wheel({0.5f, -3}));
    Input::BeginFrame();
    // The components add up separately: 0 + 0.5 and 1 - 3.
    EXPECT_EQ(Input::MouseScrollDelta(), (Vector2{0.5f, -2}));
    EXPECT_EQ(Input::FrameEvents().size(), 2u);
    // Nothing was queued in between, so the sum must not carry over.
    Input::BeginFrame();
    EXPECT_EQ(Input::MouseScrollDelta(), Vector2::Zero());
}

TEST(InputWheel, ATurnPressesNothingAndLeavesThePointerWhereItWas) {
    Input::Reset();
    Input::Queue(InputEvent{InputEvent::Kind::PointerMove, KeyCode::None, {5, 6}});
    // The turn has its own position, which must not replace the pointer's (5, 6).
    Input::Queue(Wheel({0, 1}, {100, 200}));
    Input::BeginFrame();
    EXPECT_EQ(Input::MousePosition(), (Vector2{5, 6}));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::AnyKeyDown());
    EXPECT_EQ(Input::TouchCount(), 0);
}

#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Vector2.h"

namespace engine {

enum class KeyCode : int32_t {
    None = 0,
    Escape,  // also the phone's back key
    Return,
    Space,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

// What the back end (window or script) reports between two frames; applied at the start of a frame.
// A Scroll is the mouse wheel turned over `position` (it moves no pointer and presses nothing).
struct InputEvent {
    enum class Kind { KeyDown, KeyUp, PointerDown, PointerUp, PointerMove, Scroll };
    Kind kind = Kind::KeyDown;
    KeyCode key = KeyCode::None;
    Vector2 position{};  // screen pixels, origin bottom-left
    // Scroll only: wheel units (one notch is 1; touchpads give fractions); x positive to the right, y
    // positive when the wheel turns away from the user.
    Vector2 delta{};
};

// Polled input for the current frame: keys and the primary pointer (the mouse acts as one touch).
class Input {
public:
    static void Queue(const InputEvent& event);
    // The world calls this first in each frame: this frame's downs and ups come from the queued events.
    static void BeginFrame();
    static void Reset();

    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool AnyKey();
    static bool AnyKeyDown();

    static bool GetMouseButtonDown(int32_t button);
    static bool GetMouseButton(int32_t button);
    static bool GetMouseButtonUp(int32_t button);
    static Vector2 MousePosition();
    static int32_t TouchCount();
    // The sum of this frame's wheel deltas (zero when the wheel did not turn).
    static Vector2 MouseScrollDelta();

    // This frame's pointer events in order (the event system reads them).
    static const std::vector<InputEvent>& FrameEvents();
};

}  // namespace engine

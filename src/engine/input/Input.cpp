/*
 * Turns queued input events into per-frame state that the rest of the program polls. Queue only
 * stores an event; BeginFrame clears the last frame's edges and scroll, takes the queue over and
 * applies it in order, and the getters read the result. Held flags and the pointer position carry
 * over between frames, while downs, ups and scroll last for one. All of it lives in a single
 * static state with no locking.
 */
#include "engine/input/Input.h"

#include <array>

namespace engine {

namespace {

constexpr size_t kKeyCount = static_cast<size_t>(KeyCode::Count);

struct InputState {
    std::vector<InputEvent> queued;
    std::vector<InputEvent> frame;
    std::array<bool, kKeyCount> held{};
    std::array<bool, kKeyCount> down{};
    std::array<bool, kKeyCount> up{};
    bool pointerHeld = false;
    bool pointerDown = false;
    bool pointerUp = false;
    Vector2 pointer{};
    Vector2 scrollDelta{};
};

InputState& State() {
    static InputState state;
    return state;
}

// An out-of-range key, negative ones included, lands in slot 0, which belongs to None, so the
// arrays are not indexed past their end.
size_t Index(KeyCode key) {
    const auto i = static_cast<size_t>(key);
    return i < kKeyCount ? i : 0;
}

}  // namespace

void Input::Queue(const InputEvent& event) {
    State().queued.push_back(event);
}

void Input::BeginFrame() {
    InputState& s = State();
    s.down.fill(false);
    s.up.fill(false);
    s.pointerDown = false;
    s.pointerUp = false;
    s.scrollDelta = Vector2::Zero();
    s.frame.clear();
    // The queue receives the emptied vector, so events queued from here on wait for the next
    // frame.
    s.frame.swap(s.queued);
    for (const InputEvent& e : s.frame) {
        switch (e.kind) {
            case InputEvent::Kind::KeyDown:
                // A repeated KeyDown for a held key is no new press. Down and up within one frame
                // leave both edges set and held false.
                if (!s.held[Index(e.key)]) s.down[Index(e.key)] = true;
                s.held[Index(e.key)] = true;
                break;
            case InputEvent::Kind::KeyUp:
                s.held[Index(e.key)] = false;
                s.up[Index(e.key)] = true;
                break;
            case InputEvent::Kind::PointerDown:
                s.pointerDown = true;
                s.pointerHeld = true;
                s.pointer = e.position;
                break;
            case InputEvent::Kind::PointerUp:
                s.pointerUp = true;
                s.pointerHeld = false;
                s.pointer = e.position;
                break;
            case InputEvent::Kind::PointerMove:
                s.pointer = e.position;
                break;
            case InputEvent::Kind::Scroll:
                s.scrollDelta += e.delta;
                break;
        }
    }
}

// Also drops events that are queued but not yet applied.
void Input::Reset() {
    State() = InputState{};
}

bool Input::GetKeyDown(KeyCode key) {
    return key != KeyCode::None && State().down[Index(key)];
}
bool Input::GetKey(KeyCode key) {
    return key != KeyCode::None && State().held[Index(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return key != KeyCode::None && State().up[Index(key)];
}

bool Input::AnyKey() {
    // Starts at 1 to pass over the slot of None.
    for (size_t i = 1; i < kKeyCount; ++i) {
        if (State().held[i]) return true;
    }
    return State().pointerHeld;
}

bool Input::AnyKeyDown() {
    for (size_t i = 1; i < kKeyCount; ++i) {
        if (State().down[i]) return true;
    }
    return State().pointerDown;
}

bool Input::GetMouseButtonDown(int32_t button) {
    return button == 0 && State().pointerDown;
}
bool Input::GetMouseButton(int32_t button) {
    return button == 0 && State().pointerHeld;
}
bool Input::GetMouseButtonUp(int32_t button) {
    return button == 0 && State().pointerUp;
}
Vector2 Input::MousePosition() {
    return State().pointer;
}
int32_t Input::TouchCount() {
    // pointerDown is included so that a touch pressed and lifted within one frame still counts
    // during it.
    return State().pointerHeld || State().pointerDown ? 1 : 0;
}
Vector2 Input::MouseScrollDelta() {
    return State().scrollDelta;
}
// The reference is to the live list, which the next BeginFrame or Reset changes; key events are in
// it too.
const std::vector<InputEvent>& Input::FrameEvents() {
    return State().frame;
}

}  // namespace engine

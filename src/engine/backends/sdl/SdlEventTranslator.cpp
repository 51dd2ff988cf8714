/*
 * Sorts SDL events into game input and window notices, adding them to the caller's two lists
 * without clearing either. Mouse positions pass through the window layout, which turns them into
 * logical screen points. Two flags last from one event to the next: whether the pointer is down,
 * so that presses and releases come in pairs, and whether the game is paused, so that overlapping
 * window events give one notice per change. Losing focus, minimising and going to the background
 * also release a held pointer, at its last known position.
 */
#include "engine/backends/sdl/SdlEventTranslator.h"

namespace engine {

namespace {

InputEvent PointerEvent(InputEvent::Kind kind, const Vector2& position) {
    InputEvent e;
    e.kind = kind;
    e.position = position;
    return e;
}

}  // namespace

// Letters, digits and function keys are mapped by their distance from the first of the range, so
// the engine's codes must stay consecutive there: SDLK_c is 2 past SDLK_a and becomes A + 2.
KeyCode SdlEventTranslator::KeyFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        default:
            return KeyCode::None;
    }
}

void SdlEventTranslator::Translate(const SDL_Event& event, const WindowLayout& layout,
                                   std::vector<InputEvent>& input, std::vector<WindowNotice>& notices) {
    switch (event.type) {
        case SDL_QUIT:
            notices.push_back(WindowNotice::Quit);
            break;
        case SDL_WINDOWEVENT:
            TranslateWindowEvent(event.window, input, notices);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            ReleasePointer(input);
            Pause(true, notices);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Pause(false, notices);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat != 0) break;
            const KeyCode key = KeyFromSdl(event.key.keysym.sym);
            if (key == KeyCode::None) break;
            InputEvent e;
            e.kind = event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            e.key = key;
            input.push_back(e);
            break;
        }
        case SDL_MOUSEBUTTONDOWN: {
            // A second press while the pointer is held is dropped, so the first one stays in force
            // until its release.
            if (event.button.button != SDL_BUTTON_LEFT || pointerHeld_) break;
            const std::optional<Vector2> at =
                layout.ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            // A press over a bar leaves the pointer up, so the moves and the release that follow
            // it are ignored too.
            if (!at) break;
            pointerHeld_ = true;
            pointer_ = *at;
            input.push_back(PointerEvent(InputEvent::Kind::PointerDown, pointer_));
            break;
        }
        case SDL_MOUSEBUTTONUP:
            // Also drops a release whose press was already ended by ReleasePointer.
            if (event.button.button != SDL_BUTTON_LEFT || !pointerHeld_) break;
            // The release must reach the game wherever the mouse is, so it uses the conversion
            // that gives a point in every case.
            pointer_ = layout.ToScreenClamped(static_cast<float>(event.button.x),
                                              static_cast<float>(event.button.y));
            pointerHeld_ = false;
            input.push_back(PointerEvent(InputEvent::Kind::PointerUp, pointer_));
            break;
        case SDL_MOUSEWHEEL:
            TranslateWheel(event.wheel, layout, input);
            break;
        case SDL_MOUSEMOTION:
            // A touch screen has no hover: the pointer moves only while it is down.
            if (!pointerHeld_) break;
            // Remembered because a forced release comes from an event that carries no mouse
            // position.
            pointer_ = layout.ToScreenClamped(static_cast<float>(event.motion.x),
                                              static_cast<float>(event.motion.y));
            input.push_back(PointerEvent(InputEvent::Kind::PointerMove, pointer_));
            break;
        default:
            break;
    }
}

void SdlEventTranslator::TranslateWindowEvent(const SDL_WindowEvent& event, std::vector<InputEvent>& input,
                                              std::vector<WindowNotice>& notices) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // The release would go to another window; without it the game would think the finger is
            // still down.
            ReleasePointer(input);
            // Losing focus does not pause by itself; the paused flag stays as it was.
            notices.push_back(WindowNotice::FocusLost);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            notices.push_back(WindowNotice::FocusGained);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            ReleasePointer(input);
            Pause(true, notices);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            // Each of these can end a pause. When the game was not paused, as when the window is
            // first shown, no notice is added.
            Pause(false, notices);
            break;
        default:
            break;
    }
}

void SdlEventTranslator::TranslateWheel(const SDL_MouseWheelEvent& wheel, const WindowLayout& layout,
                                        std::vector<InputEvent>& input) {
    // A touch screen has no wheel; SDL reports some two-finger gestures as one.
    if (wheel.which == SDL_TOUCH_MOUSEID) return;
#if SDL_VERSION_ATLEAST(2, 26, 0)
    // Newer SDL stores the mouse position in the wheel event; the older branch asks for the
    // current one, which may have moved on since the turn.
    const auto windowX = static_cast<float>(wheel.mouseX);
    const auto windowY = static_cast<float>(wheel.mouseY);
#else
    int mouseX = 0;
    int mouseY = 0;
    SDL_GetMouseState(&mouseX, &mouseY);
    const auto windowX = static_cast<float>(mouseX);
    const auto windowY = static_cast<float>(mouseY);
#endif
    // A wheel turned over a letterbox bar scrolls nothing.
    const std::optional<Vector2> at = layout.ToScreen(windowX, windowY);
    if (!at) return;
#if SDL_VERSION_ATLEAST(2, 0, 18)
    // The precise values keep parts of a step, such as 0.25 from a touchpad, where the
    // whole-number fields can hold 0.
    Vector2 delta{wheel.preciseX, wheel.preciseY};
#else
    Vector2 delta{static_cast<float>(wheel.x), static_cast<float>(wheel.y)};
#endif
    // "Natural" scrolling reports the turn reversed; the engine's y is always away from the user.
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = delta * -1.0f;
    if (delta == Vector2::Zero()) return;
    InputEvent e;
    e.kind = InputEvent::Kind::Scroll;
    e.position = *at;
    e.delta = delta;
    input.push_back(e);
}

// A state, not a count: going to the background and then being minimised gives one Paused, and the
// first event that restores the window gives the one Resumed.
void SdlEventTranslator::Pause(bool paused, std::vector<WindowNotice>& notices) {
    if (paused_ == paused) return;
    paused_ = paused;
    notices.push_back(paused ? WindowNotice::Paused : WindowNotice::Resumed);
}

void SdlEventTranslator::ReleasePointer(std::vector<InputEvent>& input) {
    if (!pointerHeld_) return;
    // Cleared here so that SDL's own release, if it still arrives, does not send a second
    // PointerUp.
    pointerHeld_ = false;
    input.push_back(PointerEvent(InputEvent::Kind::PointerUp, pointer_));
}

}  // namespace engine

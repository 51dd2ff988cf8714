#pragma once

#include <vector>

#include <SDL.h>

#include "engine/backends/RunnerNotices.h"
#include "engine/backends/sdl/WindowLayout.h"
#include "engine/input/Input.h"

namespace engine {

// What the window tells the game besides input, in the order it happened.
using WindowNotice = AppNotice;

// Turns SDL's window events into the engine's: the left mouse button (or a touch SDL reports as the
// mouse) is the one pointer, in logical screen pixels; a press in the letterbox bars is ignored, but a
// press that began on the canvas follows the mouse everywhere until it is released. Keys are the
// engine's key codes (Escape doubles as the phone's back key); key repeats are dropped. The mouse wheel
// is a scroll at the point under the mouse (none over a bar), with y away from the user whatever the
// system's scrolling direction.
class SdlEventTranslator {
public:
    void Translate(const SDL_Event& event, const WindowLayout& layout, std::vector<InputEvent>& input,
                   std::vector<WindowNotice>& notices);

    bool PointerHeld() const { return pointerHeld_; }
    // Minimised or sent to the background: the game is paused until restored.
    bool Paused() const { return paused_; }

    // The engine key for an SDL key; KeyCode::None for the keys the game does not use.
    static KeyCode KeyFromSdl(SDL_Keycode key);

private:
    void TranslateWindowEvent(const SDL_WindowEvent& event, std::vector<InputEvent>& input,
                              std::vector<WindowNotice>& notices);
    void TranslateWheel(const SDL_MouseWheelEvent& wheel, const WindowLayout& layout,
                        std::vector<InputEvent>& input);
    void Pause(bool paused, std::vector<WindowNotice>& notices);
    void ReleasePointer(std::vector<InputEvent>& input);

    bool pointerHeld_ = false;
    Vector2 pointer_{};
    bool paused_ = false;
};

}  // namespace engine

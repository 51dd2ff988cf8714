#pragma once

#include <cstdint>
#include <string>

namespace engine {

class InputScript;

// How the desktop window starts and when it stops.
struct WindowOptions {
    std::string title = "Lanekeep";
    // The first size of the window in screen points (shrunk to fit a smaller display); the player may
    // resize it. The game always sees the logical screen (Screen::Width() x Height()).
    int32_t width = 540;
    int32_t height = 960;
    int32_t frames = 0;                  // 0 runs until the game quits or the window closes
    const InputScript* input = nullptr;  // scripted taps, keys and notices on top of the real input
    std::string screenshot;              // the last frame shown, written when the run ends
    int32_t screenshotEvery = 0;         // also every N frames, as <name>-<frame>.png
};

// The SDL back end: image decoding and PNG writing (SDL_image), audio (SDL_mixer) and the window.
// InstallCodecs works without a display; RunWindow needs one.
class SdlBackend {
public:
    // Makes image files readable as textures and textures writable as PNG files (the content loader,
    // screenshots), and sound files readable as clips.
    static void InstallCodecs();

    // Sends the game's sounds to the sound card (SdlAudioDevice). Without one (no sound card, no
    // driver) it says so once in the log and the sounds go to a RecordingAudioDevice. Call it before
    // content loads: OGG clips decode through the open output. Returns whether sound is played.
    static bool InstallAudio();

    // Whether a window can be opened here: SDL_VIDEODRIVER, DISPLAY or WAYLAND_DISPLAY names one and
    // SDL's video starts with it.
    static bool HasDisplay();

    // Runs the game in a window until it quits, the window is closed or the frame limit is reached.
    // Returns the frames run, or -1 (logged) when no window could be opened.
    static int32_t RunWindow(const WindowOptions& options);
};

}  // namespace engine

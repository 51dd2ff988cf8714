#pragma once

#include <cstdint>
#include <memory>

#include "engine/backends/sdl/SdlBackend.h"
#include "engine/backends/sdl/SdlEventTranslator.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

// The game in a desktop window: events in, one world step per frame on the real clock, the frame drawn
// through SDL's renderer (on the GPU where there is one) at the window's scale, letterboxed, presented
// at the display's refresh. SdlBackend::RunWindow is the way in.
class SdlWindow {
public:
    explicit SdlWindow(const WindowOptions& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Initialises SDL video and opens the window; false (logged) when there is no display to open on.
    bool Open();
    // Runs frames until the game quits, the window closes or the frame limit is reached; sends the quit
    // notice at the end. Returns the number of frames run.
    int32_t Run();

private:
    // Drains SDL's queue into Input and the world's notices.
    void PumpEvents();
    void ApplyScreenRequests();
    void DrawFrame();
    // The last frame drawn, rasterized in software at the window's first size (as headless shots are).
    void WriteScreenshot(const std::string& path) const;

    WindowOptions options_;
    SdlEventTranslator translator_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> gpu_;
    // The frame as last drawn; kept so that a screenshot shows exactly that frame.
    DrawList frameList_;
    bool framesDrawn_ = false;
    int32_t resolutionRequests_ = 0;
    bool videoStarted_ = false;
};

}  // namespace engine

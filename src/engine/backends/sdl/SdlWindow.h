#pragma once

#include <cstdint>
#include <memory>

#include "engine/backends/sdl/SdlBackend.h"
#include "engine/backends/sdl/SdlEventTranslator.h"
#include "engine/render/Texture.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// The game in a desktop window: events in, one world step per frame on the real clock, the frame drawn
// in software at the window's scale and shown letterboxed. SdlBackend::RunWindow is the way in.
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
    bool EnsureFrameTexture(int32_t width, int32_t height);
    void WriteScreenshot(const std::string& path) const;

    WindowOptions options_;
    SdlEventTranslator translator_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::unique_ptr<Texture2D> frame_;
    int32_t resolutionRequests_ = 0;
    bool videoStarted_ = false;
};

}  // namespace engine

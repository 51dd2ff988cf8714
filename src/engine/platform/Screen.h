#pragma once

#include <cstdint>

namespace engine {

// The screen (or window) the game draws to, in pixels. The back end sets the size; the game may ask
// for a resolution, which the window back end applies and the headless one simply takes.
class Screen {
public:
    static int32_t Width() { return width_; }
    static int32_t Height() { return height_; }
    static bool FullScreen() { return fullScreen_; }
    static void SetFullScreen(bool fullScreen) { fullScreen_ = fullScreen; }
    static void SetResolution(int32_t width, int32_t height, bool fullScreen, int32_t refreshRate = 0) {
        width_ = width;
        height_ = height;
        fullScreen_ = fullScreen;
        refreshRate_ = refreshRate;
        ++resolutionRequests_;
    }
    static int32_t RefreshRate() { return refreshRate_; }
    // How often the game asked for a resolution (the window back end applies each request).
    static int32_t ResolutionRequests() { return resolutionRequests_; }
    // Set by the back end when the window's size changes.
    static void SetSize(int32_t width, int32_t height) {
        width_ = width;
        height_ = height;
    }

private:
    // The portrait reference canvas of the game.
    static inline int32_t width_ = 1080;
    static inline int32_t height_ = 1920;
    static inline bool fullScreen_ = false;
    static inline int32_t refreshRate_ = 60;
    static inline int32_t resolutionRequests_ = 0;
};

}  // namespace engine

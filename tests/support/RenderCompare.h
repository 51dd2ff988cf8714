#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/core/Color.h"
#include "engine/render/Texture.h"

// Comparing two pictures of one frame (SDL's renderer against the software rasterizer). They differ by
// rounding, where edges are anti-aliased in one and not the other, and where a stretched texture is
// sampled bilinearly in one and nearest in the other (SDL's software renderer): both pictures are
// compared after a 3 x 3 mean, which evens out those one-pixel differences and keeps every real fault
// (a missing or misplaced quad, a wrong colour, clip or blend) in sight.
namespace rendertest {

struct Difference {
    // Mean absolute difference per colour channel (0..255).
    double meanChannel = 0.0;
    // Share of pixels where some channel differs by more than kFar.
    double farPixelShare = 0.0;
    int32_t maxChannel = 0;
    static constexpr int32_t kFar = 40;

    std::string Describe() const {
        return "mean " + std::to_string(meanChannel) + " per channel, " +
               std::to_string(farPixelShare * 100.0) + " % of pixels off by more than " +
               std::to_string(kFar) + ", largest " + std::to_string(maxChannel);
    }
};

// Colour channels only: both pictures are opaque frames.
inline Difference Compare(const engine::Texture2D& a, const engine::Texture2D& b) {
    Difference d;
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.Width() == 0 || a.Height() == 0) {
        d.meanChannel = 255.0;
        d.farPixelShare = 1.0;
        d.maxChannel = 255;
        return d;
    }
    const int32_t w = a.Width();
    const int32_t h = a.Height();
    const auto mean = [w, h](const engine::Texture2D& image, int32_t x, int32_t y, int32_t c) {
        int32_t sum = 0;
        int32_t n = 0;
        for (int32_t yy = std::max(0, y - 1); yy <= std::min(h - 1, y + 1); ++yy) {
            for (int32_t xx = std::max(0, x - 1); xx <= std::min(w - 1, x + 1); ++xx) {
                sum += image.Row(yy)[static_cast<size_t>(xx) * 4 + static_cast<size_t>(c)];
                ++n;
            }
        }
        return static_cast<double>(sum) / n;
    };
    double sum = 0.0;
    size_t far = 0;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            int32_t worst = 0;
            for (int32_t c = 0; c < 3; ++c) {
                const double diff = std::fabs(mean(a, x, y, c) - mean(b, x, y, c));
                sum += diff;
                worst = std::max(worst, static_cast<int32_t>(diff + 0.5));
            }
            if (worst > Difference::kFar) ++far;
            d.maxChannel = std::max(d.maxChannel, worst);
        }
    }
    const double pixels = static_cast<double>(w) * static_cast<double>(h);
    d.meanChannel = sum / (pixels * 3.0);
    d.farPixelShare = static_cast<double>(far) / pixels;
    return d;
}

// The GL driver keeps what it makes when it starts and unloads without freeing it, beyond what the
// leak checker can name: what it allocates while the renderer opens and closes is not ours to check.
// Only its construction and destruction matter, so a guard that does nothing (no sanitizer) is no
// unused variable.
class [[maybe_unused]] DriverAllocations {
public:
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocations() {
        __lsan_disable();
    }
    ~DriverAllocations() {
        __lsan_enable();
    }
#else
    // Written out, not defaulted: Clang calls a guard of a trivial type an unused variable.
    DriverAllocations() {}
#endif
    DriverAllocations(const DriverAllocations&) = delete;
    DriverAllocations& operator=(const DriverAllocations&) = delete;
};

// SDL's GPU renderer drawing offscreen, as the window draws: a hidden window of SDL's offscreen video
// driver (EGL with the machine's GL driver). Open fails where the machine has no GL driver.
class OffscreenRenderer {
public:
    OffscreenRenderer() = default;
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;
    ~OffscreenRenderer() {
        [[maybe_unused]] const DriverAllocations driver;
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // False, with the reason in Error(), when no GPU renderer can be made here.
    bool Open(int32_t width, int32_t height) {
        [[maybe_unused]] const DriverAllocations driver;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        started_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (started_) window_ = SDL_CreateWindow("offscreen", 0, 0, width, height, SDL_WINDOW_HIDDEN);
        if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (renderer_ == nullptr) {
            error_ = SDL_GetError();
            return false;
        }
        width_ = width;
        height_ = height;
        return true;
    }
    SDL_Renderer* Renderer() const { return renderer_; }
    const std::string& Error() const { return error_; }

    // What has been drawn since the last present.
    std::shared_ptr<engine::Texture2D> ReadBack() const {
        auto image = std::make_shared<engine::Texture2D>("read back", width_, height_);
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image->Pixels().data(), width_ * 4);
        return image;
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool started_ = false;
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::string error_;
};

// The pixel in column x, row y (rows from the top).
inline engine::Color32 PixelAt(const engine::Texture2D& image, int32_t x, int32_t y) {
    const uint8_t* p = image.Row(y) + static_cast<size_t>(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace rendertest

/*
 * Scales the screen to fit a requested picture size, has the caller paint it, and pads the result
 * to that exact size before encoding.
 */
#include "engine/render/ScreenCapture.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/render/ImageCodec.h"

namespace engine {

bool WriteFittedPng(const std::string& path, int32_t width, int32_t height,
                    const std::function<void(Texture2D& image, float scale)>& draw) {
    const int32_t screenWidth = Screen::Width();
    const int32_t screenHeight = Screen::Height();
    if (width <= 0 || height <= 0 || screenWidth <= 0 || screenHeight <= 0) return false;
    // The smaller ratio makes both sides fit: a 1920 x 1080 screen in a 960 x 960 picture gets
    // 0.5, so 960 x 540 is drawn with 210 rows above and below.
    const float scale = std::min(static_cast<float>(width) / static_cast<float>(screenWidth),
                                 static_cast<float>(height) / static_cast<float>(screenHeight));
    // A very thin screen could round to 0 pixels, hence the lower bound of 1.
    const int32_t drawnWidth =
        std::clamp(static_cast<int32_t>(std::lround(static_cast<float>(screenWidth) * scale)), 1, width);
    const int32_t drawnHeight =
        std::clamp(static_cast<int32_t>(std::lround(static_cast<float>(screenHeight) * scale)), 1, height);
    Texture2D drawn("screenshot", drawnWidth, drawnHeight);
    draw(drawn, scale);
    if (drawnWidth == width && drawnHeight == height) return ImageCodec::EncodePng(drawn, path);
    Texture2D image("screenshot", width, height);
    // Only alpha is set, which makes the bars opaque.
    for (size_t i = 3; i < image.Pixels().size(); i += 4)
        image.Pixels()[i] = 255;
    const int32_t left = (width - drawnWidth) / 2;
    const int32_t top = (height - drawnHeight) / 2;
    for (int32_t y = 0; y < drawnHeight; ++y)
        std::copy_n(drawn.Row(y), static_cast<size_t>(drawnWidth) * 4, image.Row(top + y) + left * 4);
    return ImageCodec::EncodePng(image, path);
}

}  // namespace engine

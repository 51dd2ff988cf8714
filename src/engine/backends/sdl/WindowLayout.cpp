/*
 * Fits the logical screen into a window at one uniform scale and maps window points back onto it.
 * The constructor settles the area once; both conversions share Unclamped and differ only in how
 * they treat points outside that area.
 */
#include "engine/backends/sdl/WindowLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

WindowLayout::WindowLayout(int32_t windowWidth, int32_t windowHeight, int32_t logicalWidth,
                           int32_t logicalHeight)
    : logicalWidth_(std::max(logicalWidth, 1)), logicalHeight_(std::max(logicalHeight, 1)) {
    windowWidth = std::max(windowWidth, 0);
    windowHeight = std::max(windowHeight, 0);
    const float fitWidth = static_cast<float>(windowWidth) / static_cast<float>(logicalWidth_);
    const float fitHeight = static_cast<float>(windowHeight) / static_cast<float>(logicalHeight_);
    // The smaller ratio lets both sides fit. A 1000 x 1000 window and a 720 x 1280 screen give
    // 1.389 and 0.78125, so the height takes all 1000, the width rounds from 562.5 to 563 and x_
    // becomes 218.
    scale_ = std::min(fitWidth, fitHeight);
    // The side that fits exactly takes the whole window, so rounding never opens a one-pixel bar there.
    if (fitWidth <= fitHeight) {
        width_ = windowWidth;
        height_ = std::min(windowHeight, static_cast<int32_t>(std::lround(logicalHeight_ * scale_)));
    } else {
        height_ = windowHeight;
        width_ = std::min(windowWidth, static_cast<int32_t>(std::lround(logicalWidth_ * scale_)));
    }
    x_ = (windowWidth - width_) / 2;
    y_ = (windowHeight - height_) / 2;
}

Vector2 WindowLayout::Unclamped(float windowX, float windowY) const {
    // An area with no width or height must not be divided by.
    if (width_ <= 0 || height_ <= 0) return {};
    const float u = (windowX - static_cast<float>(x_)) / static_cast<float>(width_);
    const float v = (windowY - static_cast<float>(y_)) / static_cast<float>(height_);
    return {u * static_cast<float>(logicalWidth_), (1.0f - v) * static_cast<float>(logicalHeight_)};
}

std::optional<Vector2> WindowLayout::ToScreen(float windowX, float windowY) const {
    // The far edges are excluded, so neighbouring areas never share a point; an empty area
    // contains none.
    if (windowX < static_cast<float>(x_) || windowX >= static_cast<float>(x_ + width_) ||
        windowY < static_cast<float>(y_) || windowY >= static_cast<float>(y_ + height_))
        return std::nullopt;
    return Unclamped(windowX, windowY);
}

Vector2 WindowLayout::ToScreenClamped(float windowX, float windowY) const {
    const Vector2 p = Unclamped(windowX, windowY);
    return {std::clamp(p.x, 0.0f, static_cast<float>(logicalWidth_)),
            std::clamp(p.y, 0.0f, static_cast<float>(logicalHeight_))};
}

}  // namespace engine

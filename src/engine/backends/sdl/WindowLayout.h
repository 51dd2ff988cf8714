#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Vector2.h"

namespace engine {

// Where the portrait canvas sits in a window of any size: scaled as large as fits, centred, with bars
// on the sides that are too long. Works in any unit of the window (points for mouse events, pixels for
// drawing), with the window's origin top-left and y down; the logical screen has its origin bottom-left.
class WindowLayout {
public:
    WindowLayout(int32_t windowWidth, int32_t windowHeight, int32_t logicalWidth, int32_t logicalHeight);

    // The canvas area of the window.
    int32_t X() const { return x_; }
    int32_t Y() const { return y_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    // Window units per logical screen pixel.
    float Scale() const { return scale_; }

    // The logical screen point under a window point; nothing when the point is in a bar.
    std::optional<Vector2> ToScreen(float windowX, float windowY) const;
    // The same, with points in the bars or outside the window pulled to the nearest canvas edge (a drag
    // that leaves the canvas keeps following).
    Vector2 ToScreenClamped(float windowX, float windowY) const;

private:
    Vector2 Unclamped(float windowX, float windowY) const;

    int32_t x_ = 0;
    int32_t y_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t logicalWidth_ = 0;
    int32_t logicalHeight_ = 0;
    float scale_ = 0.0f;
};

}  // namespace engine

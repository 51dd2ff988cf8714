#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector4.h"

namespace engine {

// An image in memory: RGBA, 8 bits a channel, rows from the top.
//
// A renderer that keeps a copy of the pixels (a GPU texture) knows it by the texture's identity and
// revision: whoever changes the pixels after the texture was first drawn calls MarkChanged, and the
// copy is made again before the next draw.
class Texture2D final : public Asset {
public:
    Texture2D(std::string name, int32_t width, int32_t height)
        : Asset(std::move(name)),
          width_(width),
          height_(height),
          pixels_(
              static_cast<size_t>(width > 0 ? width : 0) * static_cast<size_t>(height > 0 ? height : 0) * 4,
              0) {}

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    std::vector<uint8_t>& Pixels() { return pixels_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    // Counts the changes announced by MarkChanged; 0 for a texture never changed after it was made.
    uint64_t Revision() const { return revision_; }
    void MarkChanged() { ++revision_; }

    uint8_t* Row(int32_t y) {
        return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_) * 4;
    }
    const uint8_t* Row(int32_t y) const {
        return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_) * 4;
    }

private:
    int32_t width_;
    int32_t height_;
    std::vector<uint8_t> pixels_;
    uint64_t revision_ = 0;
};

// A region of a texture drawn as one picture; `border` (left, bottom, right, top, in pixels) marks the
// edges that a sliced image keeps unscaled.
class Sprite final : public Asset {
public:
    Sprite(std::string name, std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
           Vector4 border = {})
        : Asset(std::move(name)), texture_(std::move(texture)), rect_(rect), pivot_(pivot), border_(border) {}

    const std::shared_ptr<Texture2D>& Texture() const { return texture_; }
    // Pixels of the texture; y counts from the top row.
    const Rect& TextureRect() const { return rect_; }
    const Vector2& Pivot() const { return pivot_; }
    const Vector4& Border() const { return border_; }

private:
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_;
    Vector4 border_;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/render/Texture.h"

namespace engine {

// One textured quad in screen pixels (origin bottom-left, y up). Corners go bottom-left, top-left,
// top-right, bottom-right; the quad is a parallelogram (corners 0, 1 and 3 fix it), so rotated and
// scaled widgets draw too. A quad without a texture is a solid fill of its tint.
struct DrawQuad {
    Vector2 corners[4];
    // Texture coordinates (0..1, v from the top row) at the same corners.
    Vector2 uvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    std::shared_ptr<const Texture2D> texture;
    Color tint = Color{1, 1, 1, 1};
    // The quad is one piece of a larger picture (a slice or tile of an image): its edges cover whole
    // pixels by their centres instead of being anti-aliased, so that neighbouring pieces meet without
    // a seam.
    bool hardEdges = false;
    // Nothing outside this screen rectangle is drawn (masks).
    bool clipped = false;
    Rect clip;
};

// What one frame draws, back to front: the world through the camera first, then the canvases in
// sibling order. Both back ends draw the same list, so a window and a headless screenshot match.
class DrawList {
public:
    void Add(const DrawQuad& quad) { quads_.push_back(quad); }
    const std::vector<DrawQuad>& Quads() const { return quads_; }
    // The quad at `index` (below Size()), to adjust after it was added (a camera's viewport clip).
    DrawQuad& At(size_t index) { return quads_[index]; }
    void Clear() { quads_.clear(); }
    size_t Size() const { return quads_.size(); }

private:
    std::vector<DrawQuad> quads_;
};

// Draws a list into an RGBA image in software: alpha blending, bilinear sampling (nearest is not enough
// for text), anti-aliased edges, clip rects. `scale` maps screen pixels to image pixels. The image is
// drawn in horizontal bands on RasterizerThreads() threads, the calling one included.
void Rasterize(const DrawList& list, Texture2D& target, float scale, const Color& clearColor);

// How many threads Rasterize draws one image on: 0 (the default) takes the machine's cores, at most 4;
// 1 draws on the calling thread alone. The picture is the same whatever the number.
void SetRasterizerThreads(int32_t threads);
int32_t RasterizerThreads();

}  // namespace engine

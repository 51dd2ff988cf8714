// The software rasterizer as the engine had it before its integer inner loops and horizontal bands,
// kept unchanged so that ScreenshotBench shows both in one run and measures how far their pictures
// differ. Not part of the game.
//
// Software rasterizer for the draw list
// Needs:   every quad of the list drawn back to front into an RGBA image: parallelograms in any
//          orientation, bilinear texture sampling (text is small and scaled), alpha blending, clip rects.
// Assumes: quads are parallelograms fixed by corners 0 (bottom-left), 1 (top-left) and 3 (bottom-right);
//          textures hold straight (not premultiplied) alpha.
// How:     each quad is mapped to image pixels and walked over its bounding box (cut by the clip and the
//          image); every pixel centre is turned into the quad's (u, v) by the inverse of its edge basis.
//          Edges are anti-aliased by the pixel centre's distance to each edge. Sampling interpolates
//          premultiplied colour so transparent texels never darken edges. Axis-aligned quads precompute
//          their u and v per column and row instead.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "baseline/TodayRasterizer.h"

namespace engine::today {

namespace {

// Colour channels 0..255, alpha 0..1.
struct Rgba {
    float r;
    float g;
    float b;
    float a;
};

// One axis of a bilinear sample: the two texels and the weight of the second.
struct Tap {
    int32_t a;
    int32_t b;
    float t;
};

inline float Cross(const Vector2& a, const Vector2& b) {
    return a.x * b.y - a.y * b.x;
}

inline uint8_t ToByte255(float v) {
    v = v < 0.0f ? 0.0f : (v > 255.0f ? 255.0f : v);
    return static_cast<uint8_t>(v + 0.5f);
}

// The texels either side of a texture coordinate (0..1), clamped to the edge.
inline Tap MakeTap(float coordinate, int32_t size) {
    const float f = coordinate * static_cast<float>(size) - 0.5f;
    const float floored = std::floor(f);
    const auto i = static_cast<int32_t>(floored);
    return {std::clamp(i, 0, size - 1), std::clamp(i + 1, 0, size - 1), f - floored};
}

// Bilinear sample between two rows. Colour is interpolated premultiplied by alpha, so a transparent
// texel next to an opaque one never darkens the blend.
inline Rgba Sample(const uint8_t* rowA, const uint8_t* rowB, const Tap& x, float ty) {
    const uint8_t* p00 = rowA + x.a * 4;
    const uint8_t* p01 = rowA + x.b * 4;
    const uint8_t* p10 = rowB + x.a * 4;
    const uint8_t* p11 = rowB + x.b * 4;
    if ((p00[3] | p01[3] | p10[3] | p11[3]) == 0) return {0.0f, 0.0f, 0.0f, 0.0f};
    if ((p00[3] & p01[3] & p10[3] & p11[3]) == 255) {
        // All opaque (the inside of most pictures): the weights alone.
        const float o00 = (1.0f - x.t) * (1.0f - ty);
        const float o01 = x.t * (1.0f - ty);
        const float o10 = (1.0f - x.t) * ty;
        const float o11 = x.t * ty;
        auto opaque = [&](int c) {
            return o00 * static_cast<float>(p00[c]) + o01 * static_cast<float>(p01[c]) +
                   o10 * static_cast<float>(p10[c]) + o11 * static_cast<float>(p11[c]);
        };
        return {opaque(0), opaque(1), opaque(2), 1.0f};
    }
    const float w00 = (1.0f - x.t) * (1.0f - ty) * static_cast<float>(p00[3]);
    const float w01 = x.t * (1.0f - ty) * static_cast<float>(p01[3]);
    const float w10 = (1.0f - x.t) * ty * static_cast<float>(p10[3]);
    const float w11 = x.t * ty * static_cast<float>(p11[3]);
    const float a = w00 + w01 + w10 + w11;
    if (a <= 0.0f) return {0.0f, 0.0f, 0.0f, 0.0f};
    const float inv = 1.0f / a;
    auto channel = [&](int c) {
        return (w00 * static_cast<float>(p00[c]) + w01 * static_cast<float>(p01[c]) +
                w10 * static_cast<float>(p10[c]) + w11 * static_cast<float>(p11[c])) *
               inv;
    };
    return {channel(0), channel(1), channel(2), a * (1.0f / 255.0f)};
}

inline Rgba Sample(const Texture2D& texture, float u, float v) {
    const Tap x = MakeTap(u, texture.Width());
    const Tap y = MakeTap(v, texture.Height());
    return Sample(texture.Row(y.a), texture.Row(y.b), x, y.t);
}

// Straight-alpha "over" of a colour (channels 0..255) onto one pixel.
inline void Blend(uint8_t* dst, float r, float g, float b, float a) {
    if (a <= 0.0f) return;
    if (a >= 1.0f) {
        dst[0] = ToByte255(r);
        dst[1] = ToByte255(g);
        dst[2] = ToByte255(b);
        dst[3] = 255;
        return;
    }
    const float keep = 1.0f - a;
    if (dst[3] == 255) {
        dst[0] = ToByte255(r * a + static_cast<float>(dst[0]) * keep);
        dst[1] = ToByte255(g * a + static_cast<float>(dst[1]) * keep);
        dst[2] = ToByte255(b * a + static_cast<float>(dst[2]) * keep);
        return;
    }
    const float dw = static_cast<float>(dst[3]) * (1.0f / 255.0f) * keep;
    const float outA = a + dw;
    if (outA <= 0.0f) return;
    const float inv = 1.0f / outA;
    dst[0] = ToByte255((r * a + static_cast<float>(dst[0]) * dw) * inv);
    dst[1] = ToByte255((g * a + static_cast<float>(dst[1]) * dw) * inv);
    dst[2] = ToByte255((b * a + static_cast<float>(dst[2]) * dw) * inv);
    dst[3] = ToByte255(outA * 255.0f);
}

// Coverage of a pixel whose centre lies at `t` (0..1 across) of a span `extent` pixels wide. Hard
// edges take a pixel whole when its centre lies inside (the lower edge included, the upper excluded),
// so pieces that share an edge cover each pixel exactly once.
inline float EdgeCoverage(float t, float extent, bool hard) {
    if (hard) return t >= 0.0f && t < 1.0f ? 1.0f : 0.0f;
    const float inside = (t < 1.0f - t ? t : 1.0f - t) * extent + 0.5f;
    return inside < 0.0f ? 0.0f : (inside > 1.0f ? 1.0f : inside);
}

inline float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

struct PixelBox {
    int32_t x0;
    int32_t y0;
    int32_t x1;
    int32_t y1;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

// Per-column tables of axis-aligned quads, kept between quads to spare the allocations.
struct ColumnTables {
    std::vector<float> u;
    std::vector<float> coverage;
    std::vector<Tap> taps;
};

ColumnTables& Columns() {
    thread_local ColumnTables tables;
    return tables;
}

void DrawQuadInto(const DrawQuad& quad, Texture2D& target, float scale) {
    const Color& tint = quad.tint;
    if (tint.a <= 0.0f) return;
    const int32_t width = target.Width();
    const int32_t height = target.Height();
    const auto fh = static_cast<float>(height);
    auto toPixels = [&](const Vector2& p) { return Vector2{p.x * scale, fh - p.y * scale}; };
    const Vector2 origin = toPixels(quad.corners[0]);
    const Vector2 eu = toPixels(quad.corners[3]) - origin;
    const Vector2 ev = toPixels(quad.corners[1]) - origin;
    const float det = Cross(eu, ev);
    if (std::fabs(det) < 1e-9f) return;
    // Distance across the quad between its opposite edges, in pixels.
    const float extentU = std::fabs(det) / ev.Magnitude();
    const float extentV = std::fabs(det) / eu.Magnitude();

    float minX = origin.x;
    float maxX = origin.x;
    float minY = origin.y;
    float maxY = origin.y;
    const Vector2 others[3] = {origin + eu, origin + ev, origin + eu + ev};
    for (const Vector2& p : others) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    PixelBox box{static_cast<int32_t>(std::floor(minX - 0.5f)), static_cast<int32_t>(std::floor(minY - 0.5f)),
                 static_cast<int32_t>(std::ceil(maxX + 0.5f)), static_cast<int32_t>(std::ceil(maxY + 0.5f))};
    box.x0 = std::max(box.x0, 0);
    box.y0 = std::max(box.y0, 0);
    box.x1 = std::min(box.x1, width);
    box.y1 = std::min(box.y1, height);
    if (quad.clipped) {
        // A pixel is kept when its centre is inside the clip rect.
        const float cx0 = quad.clip.XMin() * scale;
        const float cx1 = quad.clip.XMax() * scale;
        const float cy0 = fh - quad.clip.YMax() * scale;
        const float cy1 = fh - quad.clip.YMin() * scale;
        box.x0 = std::max(box.x0, static_cast<int32_t>(std::ceil(cx0 - 0.5f)));
        box.x1 = std::min(box.x1, static_cast<int32_t>(std::ceil(cx1 - 0.5f)));
        box.y0 = std::max(box.y0, static_cast<int32_t>(std::ceil(cy0 - 0.5f)));
        box.y1 = std::min(box.y1, static_cast<int32_t>(std::ceil(cy1 - 0.5f)));
    }
    if (box.Empty()) return;

    const Texture2D* texture = quad.texture.get();
    if (texture != nullptr && (texture->Width() <= 0 || texture->Height() <= 0)) return;
    const Vector2 uv0 = quad.uvs[0];
    const Vector2 duvU = quad.uvs[3] - quad.uvs[0];
    const Vector2 duvV = quad.uvs[1] - quad.uvs[0];
    const float invDet = 1.0f / det;
    const float tr = tint.r * 255.0f;
    const float tg = tint.g * 255.0f;
    const float tb = tint.b * 255.0f;

    auto shade = [&](uint8_t* dst, float u, float v, float coverage) {
        if (coverage <= 0.0f) return;
        if (texture == nullptr) {
            Blend(dst, tr, tg, tb, tint.a * coverage);
            return;
        }
        const float cu = Clamp01(u);
        const float cv = Clamp01(v);
        const Rgba s = Sample(*texture, uv0.x + duvU.x * cu + duvV.x * cv, uv0.y + duvU.y * cu + duvV.y * cv);
        Blend(dst, s.r * tint.r, s.g * tint.g, s.b * tint.b, s.a * tint.a * coverage);
    };

    const bool axisAligned = std::fabs(eu.y) < 1e-6f && std::fabs(ev.x) < 1e-6f;
    if (!axisAligned) {
        for (int32_t y = box.y0; y < box.y1; ++y) {
            uint8_t* row = target.Row(y) + static_cast<size_t>(box.x0) * 4;
            const float py = static_cast<float>(y) + 0.5f;
            for (int32_t x = box.x0; x < box.x1; ++x, row += 4) {
                const Vector2 d{static_cast<float>(x) + 0.5f - origin.x, py - origin.y};
                const float u = Cross(d, ev) * invDet;
                const float v = Cross(eu, d) * invDet;
                shade(row, u, v,
                      EdgeCoverage(u, extentU, quad.hardEdges) * EdgeCoverage(v, extentV, quad.hardEdges));
            }
        }
        return;
    }

    // Axis-aligned: u follows x alone and v follows y alone, so both are tabled once.
    const auto columns = static_cast<size_t>(box.x1 - box.x0);
    ColumnTables& tables = Columns();
    tables.u.resize(columns);
    tables.coverage.resize(columns);
    for (size_t i = 0; i < columns; ++i) {
        const float px = static_cast<float>(box.x0 + static_cast<int32_t>(i)) + 0.5f;
        tables.u[i] = (px - origin.x) / eu.x;
        tables.coverage[i] = EdgeCoverage(tables.u[i], extentU, quad.hardEdges);
    }
    // Texture axes that line up with the quad's (no turned uvs) sample through per-column taps.
    const bool straightUvs = texture != nullptr && duvU.y == 0.0f && duvV.x == 0.0f;
    if (straightUvs) {
        tables.taps.resize(columns);
        for (size_t i = 0; i < columns; ++i)
            tables.taps[i] = MakeTap(uv0.x + duvU.x * Clamp01(tables.u[i]), texture->Width());
    }
    for (int32_t y = box.y0; y < box.y1; ++y) {
        const float v = (static_cast<float>(y) + 0.5f - origin.y) / ev.y;
        const float coverV = EdgeCoverage(v, extentV, quad.hardEdges);
        if (coverV <= 0.0f) continue;
        uint8_t* row = target.Row(y) + static_cast<size_t>(box.x0) * 4;
        if (texture == nullptr) {
            if (coverV >= 1.0f && tint.a >= 1.0f) {
                const uint8_t r = ToByte255(tr);
                const uint8_t g = ToByte255(tg);
                const uint8_t b = ToByte255(tb);
                for (size_t i = 0; i < columns; ++i, row += 4) {
                    if (tables.coverage[i] >= 1.0f) {
                        row[0] = r;
                        row[1] = g;
                        row[2] = b;
                        row[3] = 255;
                    } else {
                        Blend(row, tr, tg, tb, tables.coverage[i]);
                    }
                }
            } else {
                const float alpha = tint.a * coverV;
                for (size_t i = 0; i < columns; ++i, row += 4)
                    Blend(row, tr, tg, tb, alpha * tables.coverage[i]);
            }
            continue;
        }
        if (!straightUvs) {
            for (size_t i = 0; i < columns; ++i, row += 4)
                shade(row, tables.u[i], v, tables.coverage[i] * coverV);
            continue;
        }
        const Tap ty = MakeTap(uv0.y + duvV.y * Clamp01(v), texture->Height());
        const uint8_t* rowA = texture->Row(ty.a);
        const uint8_t* rowB = texture->Row(ty.b);
        const float alpha = tint.a * coverV;
        for (size_t i = 0; i < columns; ++i, row += 4) {
            const float coverage = tables.coverage[i];
            if (coverage <= 0.0f) continue;
            const Rgba s = Sample(rowA, rowB, tables.taps[i], ty.t);
            if (s.a <= 0.0f) continue;
            Blend(row, s.r * tint.r, s.g * tint.g, s.b * tint.b, s.a * alpha * coverage);
        }
    }
}

}  // namespace

void Rasterize(const DrawList& list, Texture2D& target, float scale, const Color& clearColor) {
    const Color32 clear = clearColor;
    std::vector<uint8_t>& pixels = target.Pixels();
    if (!pixels.empty()) {
        const uint8_t first[4] = {clear.r, clear.g, clear.b, clear.a};
        std::memcpy(pixels.data(), first, 4);
        // Doubling copies: each pass copies everything cleared so far.
        for (size_t done = 4; done < pixels.size(); done *= 2)
            std::memcpy(pixels.data() + done, pixels.data(), std::min(done, pixels.size() - done));
    }
    if (scale <= 0.0f) return;
    for (const DrawQuad& quad : list.Quads())
        DrawQuadInto(quad, target, scale);
}

}  // namespace engine::today

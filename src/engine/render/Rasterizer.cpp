// Software rasterizer for the draw list
// Needs:   every quad of the list drawn back to front into an RGBA image: parallelograms in any
//          orientation, bilinear texture sampling (text is small and scaled), alpha blending, clip rects.
//          Fast enough for a full-size headless screenshot.
// Assumes: quads are parallelograms fixed by corners 0 (bottom-left), 1 (top-left) and 3 (bottom-right);
//          textures hold straight (not premultiplied) alpha.
// How:     each quad is mapped to image pixels once and walked over its bounding box (cut by the clip and
//          the image); every pixel centre is turned into the quad's (u, v) by the inverse of its edge basis.
//          Edges are anti-aliased by the pixel centre's distance to each edge. Sampling interpolates
//          premultiplied colour so transparent texels never darken edges. Axis-aligned quads precompute
//          their u, v and texel taps per column and row instead, and sample opaque texels in fixed point.
//          Flat texel blocks, fully transparent texels and opaque solid fills take shortcuts.
//          The image is cut into horizontal bands that a small pool of threads draws: each band clears its
//          rows and draws every quad clipped to them. No pixel's value depends on the band it lies in, so
//          the picture is the same whatever the number of threads.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

namespace {

// Rows of one band: enough work to be worth handing out, small enough to share a frame out evenly.
constexpr int32_t kBandRows = 64;
// Threads drawing one image by default (the machine's cores, at most this many).
constexpr int32_t kDefaultMaxThreads = 4;
constexpr int32_t kMaxThreads = 16;
// Bilinear weights in fixed point: two axes of 12 bits keep a channel (8 bits) within 32 bits.
constexpr int32_t kWeightBits = 12;
constexpr uint32_t kWeightOne = 1u << kWeightBits;
constexpr float kFixedToChannel = 1.0f / static_cast<float>(1u << (2 * kWeightBits));

std::atomic<int32_t> gThreads{0};

// Colour channels 0..255, alpha 0..1.
struct Rgba {
    float r;
    float g;
    float b;
    float a;
};

// One axis of a bilinear sample: the two texels, the weight of the second, and that weight in fixed
// point. A weight that rounds to 0 or 1 in fixed point takes one texel alone (both taps the same), so
// 1:1 mappings and flat stretches of a picture find a flat texel block.
struct Tap {
    int32_t a;
    int32_t b;
    float t;
    uint32_t fixed;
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
    Tap tap{std::clamp(i, 0, size - 1), std::clamp(i + 1, 0, size - 1), f - floored, 0};
    tap.fixed = static_cast<uint32_t>(tap.t * static_cast<float>(kWeightOne) + 0.5f);
    if (tap.fixed == 0) {
        tap.b = tap.a;
        tap.t = 0.0f;
    } else if (tap.fixed >= kWeightOne) {
        tap.a = tap.b;
        tap.t = 0.0f;
        tap.fixed = 0;
    }
    return tap;
}

inline uint32_t Load(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void Store(uint8_t* p, uint8_t r, uint8_t g, uint8_t b) {
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = 255;
}

// Bilinear sample between two rows in floating point. Colour is interpolated premultiplied by alpha,
// so a transparent texel next to an opaque one never darkens the blend.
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
        Store(dst, ToByte255(r), ToByte255(g), ToByte255(b));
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

// A quad mapped to image pixels: what every band needs to draw its rows of it.
struct PreparedQuad {
    const DrawQuad* quad;
    const Texture2D* texture;
    PixelBox box;
    Vector2 origin;
    Vector2 eu;
    Vector2 ev;
    float invDet;
    // Distance across the quad between its opposite edges, in pixels.
    float extentU;
    float extentV;
    bool axisAligned;
};

bool Prepare(const DrawQuad& quad, const Texture2D& target, float scale, PreparedQuad& out) {
    if (quad.tint.a <= 0.0f) return false;
    const Texture2D* texture = quad.texture.get();
    if (texture != nullptr && (texture->Width() <= 0 || texture->Height() <= 0)) return false;
    const auto fh = static_cast<float>(target.Height());
    auto toPixels = [&](const Vector2& p) { return Vector2{p.x * scale, fh - p.y * scale}; };
    const Vector2 origin = toPixels(quad.corners[0]);
    const Vector2 eu = toPixels(quad.corners[3]) - origin;
    const Vector2 ev = toPixels(quad.corners[1]) - origin;
    const float det = Cross(eu, ev);
    if (std::fabs(det) < 1e-9f) return false;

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
    box.x1 = std::min(box.x1, target.Width());
    box.y1 = std::min(box.y1, target.Height());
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
    if (box.Empty()) return false;
    out = {&quad,
           texture,
           box,
           origin,
           eu,
           ev,
           1.0f / det,
           std::fabs(det) / ev.Magnitude(),
           std::fabs(det) / eu.Magnitude(),
           std::fabs(eu.y) < 1e-6f && std::fabs(ev.x) < 1e-6f};
    return true;
}

// Per-column tables of axis-aligned quads, kept per thread between quads to spare the allocations.
struct ColumnTables {
    std::vector<float> u;
    std::vector<float> coverage;
    std::vector<Tap> taps;
    // Where the run of columns that starts at a column ends: neighbours covered whole that sample the
    // same texels (the columns of one stretched texel) form one run; any other column is a run alone.
    std::vector<uint32_t> runEnd;
    // The columns covered whole: edges are the only partly covered ones, so they are one run.
    size_t full0 = 0;
    size_t full1 = 0;
    // Each column covered whole takes one texel, the one right of the column before's (a 1:1 mapping).
    bool texelPerColumn = false;
};

ColumnTables& Columns() {
    thread_local ColumnTables tables;
    return tables;
}

// What one colour at one alpha makes of each value of an opaque pixel's channels: Blend's sums worked
// out once for a span, or for many spans of the same colour (a translucent stretched picture).
struct BlendTable {
    float r = -1.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
    uint8_t out[3][256];
};

// The table of the colour, made again only when the colour differs from the one last tabled on this
// thread; null when it would be made for a span too short to be worth it.
const BlendTable* TableFor(float r, float g, float b, float a, size_t count) {
    constexpr size_t kWorthATable = 48;
    thread_local BlendTable table;
    if (table.r == r && table.g == g && table.b == b && table.a == a) return &table;
    if (count < kWorthATable) return nullptr;
    table.r = r;
    table.g = g;
    table.b = b;
    table.a = a;
    const float keep = 1.0f - a;
    const float ra = r * a;
    const float ga = g * a;
    const float ba = b * a;
    for (int v = 0; v < 256; ++v) {
        const float d = static_cast<float>(v);
        table.out[0][v] = ToByte255(ra + d * keep);
        table.out[1][v] = ToByte255(ga + d * keep);
        table.out[2][v] = ToByte255(ba + d * keep);
    }
    return &table;
}

// A span of pixels the same colour and alpha go over, blended as Blend blends each; opaque pixels look
// their result up when the colour has a table.
inline void BlendSpan(uint8_t* dst, size_t count, float r, float g, float b, float a) {
    if (a <= 0.0f) return;
    if (a >= 1.0f) {
        const uint8_t bytes[4] = {ToByte255(r), ToByte255(g), ToByte255(b), 255};
        for (size_t i = 0; i < count; ++i, dst += 4)
            std::memcpy(dst, bytes, 4);
        return;
    }
    const BlendTable* table = TableFor(r, g, b, a, count);
    if (table == nullptr) {
        for (size_t i = 0; i < count; ++i, dst += 4)
            Blend(dst, r, g, b, a);
        return;
    }
    for (size_t i = 0; i < count; ++i, dst += 4) {
        if (dst[3] == 255) {
            dst[0] = table->out[0][dst[0]];
            dst[1] = table->out[1][dst[1]];
            dst[2] = table->out[2][dst[2]];
        } else {
            Blend(dst, r, g, b, a);
        }
    }
}

inline void FillSpan(uint8_t* dst, size_t count, uint8_t r, uint8_t g, uint8_t b) {
    const uint8_t bytes[4] = {r, g, b, 255};
    uint32_t pattern;
    std::memcpy(&pattern, bytes, 4);
    for (size_t i = 0; i < count; ++i, dst += 4)
        std::memcpy(dst, &pattern, 4);
}

// Samples a quad's texture and puts the tinted result on pixels. A run of pixels that share their four
// texels loads them once. A flat block (all four the same: a 1:1 mapping, the flat inside of a stretched
// picture) gives the whole run one colour; opaque texels are interpolated in fixed point; texels of one
// colour and several alphas (text) interpolate their alpha alone; pixels covered whole by opaque texels
// are stored without blending.
class TexelShader {
public:
    explicit TexelShader(const Color& tint)
        : tint_(tint),
          whiteTint_(tint.r == 1.0f && tint.g == 1.0f && tint.b == 1.0f),
          tintR_(FixedTint(tint.r)),
          tintG_(FixedTint(tint.g)),
          tintB_(FixedTint(tint.b)) {}

    bool WhiteTint() const { return whiteTint_; }

    // Pixels dst[0 .. count) (4 bytes apart) sample the texels that taps[0] picks in the columns and `ty`
    // in the rows, which every one of them shares; pixel k weighs the columns by taps[k].fixed. `alpha`
    // is the coverage times the tint's alpha.
    void Run(uint8_t* dst, size_t count, const uint8_t* rowA, const uint8_t* rowB, const Tap* taps,
             const Tap& ty, float alpha) const {
        const Tap& tx = taps[0];
        const uint8_t* p00 = rowA + tx.a * 4;
        const uint8_t* p01 = rowA + tx.b * 4;
        const uint8_t* p10 = rowB + tx.a * 4;
        const uint8_t* p11 = rowB + tx.b * 4;
        const uint32_t q00 = Load(p00);
        const uint32_t q01 = Load(p01);
        const uint32_t q10 = Load(p10);
        const uint32_t q11 = Load(p11);
        if (q00 == q01 && q00 == q10 && q00 == q11) {
            const uint8_t a = p00[3];
            if (a == 255 && alpha >= 1.0f) {
                FillSpan(dst, count, Stored(uint32_t{p00[0]} << 24, tintR_),
                         Stored(uint32_t{p00[1]} << 24, tintG_), Stored(uint32_t{p00[2]} << 24, tintB_));
            } else if (a != 0) {
                BlendSpan(dst, count, static_cast<float>(p00[0]) * tint_.r,
                          static_cast<float>(p00[1]) * tint_.g, static_cast<float>(p00[2]) * tint_.b,
                          static_cast<float>(a) * (1.0f / 255.0f) * alpha);
            }
            return;
        }
        const uint32_t fy = ty.fixed;
        if ((p00[3] & p01[3] & p10[3] & p11[3]) == 255) {
            for (size_t k = 0; k < count; ++k, dst += 4) {
                const uint32_t fx = taps[k].fixed;
                auto channel = [&](int c) {
                    const uint32_t top = uint32_t{p00[c]} * (kWeightOne - fx) + uint32_t{p01[c]} * fx;
                    const uint32_t bottom = uint32_t{p10[c]} * (kWeightOne - fx) + uint32_t{p11[c]} * fx;
                    return top * (kWeightOne - fy) + bottom * fy;
                };
                Put(dst, channel(0), channel(1), channel(2), alpha);
            }
            return;
        }
        if ((p00[3] | p01[3] | p10[3] | p11[3]) == 0) return;
        if (((q00 ^ q01) | (q00 ^ q10) | (q00 ^ q11) | kAlphaBits) == kAlphaBits) {
            // One colour at several alphas: premultiplied interpolation leaves the colour as it is.
            const float r = static_cast<float>(p00[0]) * tint_.r;
            const float g = static_cast<float>(p00[1]) * tint_.g;
            const float b = static_cast<float>(p00[2]) * tint_.b;
            for (size_t k = 0; k < count; ++k, dst += 4) {
                const uint32_t fx = taps[k].fixed;
                const uint32_t top = uint32_t{p00[3]} * (kWeightOne - fx) + uint32_t{p01[3]} * fx;
                const uint32_t bottom = uint32_t{p10[3]} * (kWeightOne - fx) + uint32_t{p11[3]} * fx;
                const uint32_t a = top * (kWeightOne - fy) + bottom * fy;
                if (a != 0) Blend(dst, r, g, b, static_cast<float>(a) * (kFixedToChannel / 255.0f) * alpha);
            }
            return;
        }
        for (size_t k = 0; k < count; ++k, dst += 4) {
            const Rgba s = Sample(rowA, rowB, taps[k], ty.t);
            if (s.a > 0.0f) Blend(dst, s.r * tint_.r, s.g * tint_.g, s.b * tint_.b, s.a * alpha);
        }
    }

private:
    // The tint in 16-bit fixed point, for pixels stored whole.
    static uint64_t FixedTint(float t) {
        return static_cast<uint64_t>(std::clamp(t, 0.0f, 255.0f) * 65536.0f + 0.5f);
    }

    // A channel of 8.24 fixed point, tinted, as a byte.
    uint8_t Stored(uint32_t c, uint64_t t) const {
        if (whiteTint_) return static_cast<uint8_t>((c + (1u << 23)) >> 24);
        return static_cast<uint8_t>(std::min<uint64_t>((c * t + (uint64_t{1} << 39)) >> 40, 255));
    }

    // Stores the colour when the pixel is covered whole, blends it otherwise.
    void Put(uint8_t* dst, uint32_t r, uint32_t g, uint32_t b, float alpha) const {
        if (alpha >= 1.0f) {
            Store(dst, Stored(r, tintR_), Stored(g, tintG_), Stored(b, tintB_));
            return;
        }
        Blend(dst, static_cast<float>(r) * kFixedToChannel * tint_.r,
              static_cast<float>(g) * kFixedToChannel * tint_.g,
              static_cast<float>(b) * kFixedToChannel * tint_.b, alpha);
    }

    // The alpha byte of a texel loaded as one word, whatever the machine's byte order.
    static inline const uint32_t kAlphaBits = [] {
        const uint8_t bytes[4] = {0, 0, 0, 255};
        uint32_t bits;
        std::memcpy(&bits, bytes, 4);
        return bits;
    }();

    const Color& tint_;
    bool whiteTint_;
    uint64_t tintR_;
    uint64_t tintG_;
    uint64_t tintB_;
};

// Rows y0..y1 of an axis-aligned quad whose uvs run along its axes, by the runs of its column tables. A
// row that maps texels 1:1 onto pixels copies them.
void DrawStraightRows(const PreparedQuad& p, const ColumnTables& tables, Texture2D& target, int32_t y0,
                      int32_t y1) {
    const DrawQuad& quad = *p.quad;
    const Texture2D& texture = *p.texture;
    const TexelShader shader(quad.tint);
    const float uv0y = quad.uvs[0].y;
    const float duvVy = quad.uvs[1].y - quad.uvs[0].y;
    const auto columns = static_cast<size_t>(p.box.x1 - p.box.x0);

    for (int32_t y = y0; y < y1; ++y) {
        const float v = (static_cast<float>(y) + 0.5f - p.origin.y) / p.ev.y;
        const float coverV = EdgeCoverage(v, p.extentV, quad.hardEdges);
        if (coverV <= 0.0f) continue;
        uint8_t* const row = target.Row(y) + static_cast<size_t>(p.box.x0) * 4;
        const Tap ty = MakeTap(uv0y + duvVy * Clamp01(v), texture.Height());
        const uint8_t* rowA = texture.Row(ty.a);
        const uint8_t* rowB = texture.Row(ty.b);
        const float alpha = quad.tint.a * coverV;

        // Every column of a run has the coverage of its first.
        auto drawRuns = [&](size_t from, size_t until) {
            for (size_t i = from; i < until;) {
                const size_t end = tables.runEnd[i];
                const float coverage = tables.coverage[i];
                if (coverage > 0.0f)
                    shader.Run(row + i * 4, end - i, rowA, rowB, &tables.taps[i], ty, alpha * coverage);
                i = end;
            }
        };

        if (!tables.texelPerColumn || ty.fixed != 0 || !shader.WhiteTint() || alpha < 1.0f) {
            drawRuns(0, columns);
            continue;
        }
        // Texels 1:1 onto the columns covered whole: opaque runs are copied, the rest blended. The
        // partly covered columns at either end go the ordinary way.
        drawRuns(0, tables.full0);
        const uint8_t* src = rowA + static_cast<size_t>(tables.taps[tables.full0].a) * 4;
        uint8_t* dst = row + tables.full0 * 4;
        const size_t count = tables.full1 - tables.full0;
        for (size_t i = 0; i < count;) {
            const uint8_t a = src[i * 4 + 3];
            if (a == 255) {
                size_t j = i + 1;
                while (j < count && src[j * 4 + 3] == 255)
                    ++j;
                std::memcpy(dst + i * 4, src + i * 4, (j - i) * 4);
                i = j;
                continue;
            }
            if (a != 0) {
                const uint8_t* t = src + i * 4;
                Blend(dst + i * 4, t[0], t[1], t[2], static_cast<float>(a) * (1.0f / 255.0f) * alpha);
            }
            ++i;
        }
        drawRuns(tables.full1, columns);
    }
}

// The columns of row y that a turned quad may cover: where its (u, v), which follow x in straight lines,
// are near enough to 0..1 for the edge coverage to be above 0. Generous by a pixel either side.
void TurnedSpan(const PreparedQuad& p, float py, int32_t& x0, int32_t& x1) {
    const DrawQuad& quad = *p.quad;
    // u(x) = (x + 0.5 - ox) * su + cu and v(x) likewise; in double, as only the bounds are wanted.
    const double dy = static_cast<double>(py) - p.origin.y;
    const double su = static_cast<double>(p.ev.y) * p.invDet;
    const double cu = -dy * p.ev.x * p.invDet;
    const double sv = -static_cast<double>(p.eu.y) * p.invDet;
    const double cv = dy * p.eu.x * p.invDet;
    const double marginU = quad.hardEdges ? 0.0 : 0.5 / p.extentU;
    const double marginV = quad.hardEdges ? 0.0 : 0.5 / p.extentV;
    double lo = static_cast<double>(p.box.x0) - 1.0;
    double hi = static_cast<double>(p.box.x1) + 1.0;
    auto within = [&](double slope, double constant, double margin) {
        const double from = -margin;
        const double to = 1.0 + margin;
        if (std::fabs(slope) < 1e-12) {
            if (constant < from || constant > to) hi = lo;
            return;
        }
        double a = (from - constant) / slope;
        double b = (to - constant) / slope;
        if (a > b) std::swap(a, b);
        lo = std::max(lo, a + p.origin.x - 0.5);
        hi = std::min(hi, b + p.origin.x - 0.5);
    };
    within(su, cu, marginU);
    within(sv, cv, marginV);
    if (hi < lo) {
        x0 = x1 = p.box.x0;
        return;
    }
    x0 = std::max(p.box.x0, static_cast<int32_t>(std::floor(lo)) - 1);
    x1 = std::min(p.box.x1, static_cast<int32_t>(std::ceil(hi)) + 2);
    if (x1 < x0) x1 = x0;
}

// Rows y0..y1 (already inside the quad's box) of one quad.
void DrawQuadRows(const PreparedQuad& p, Texture2D& target, int32_t y0, int32_t y1) {
    const DrawQuad& quad = *p.quad;
    const Color& tint = quad.tint;
    const Texture2D* texture = p.texture;
    const Vector2 uv0 = quad.uvs[0];
    const Vector2 duvU = quad.uvs[3] - quad.uvs[0];
    const Vector2 duvV = quad.uvs[1] - quad.uvs[0];
    const float tr = tint.r * 255.0f;
    const float tg = tint.g * 255.0f;
    const float tb = tint.b * 255.0f;
    const PixelBox& box = p.box;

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

    if (!p.axisAligned) {
        const TexelShader shader(tint);
        for (int32_t y = y0; y < y1; ++y) {
            const float py = static_cast<float>(y) + 0.5f;
            int32_t x0 = 0;
            int32_t x1 = 0;
            TurnedSpan(p, py, x0, x1);
            uint8_t* row = target.Row(y) + static_cast<size_t>(x0) * 4;
            for (int32_t x = x0; x < x1; ++x, row += 4) {
                const Vector2 d{static_cast<float>(x) + 0.5f - p.origin.x, py - p.origin.y};
                const float u = Cross(d, p.ev) * p.invDet;
                const float v = Cross(p.eu, d) * p.invDet;
                const float coverage =
                    EdgeCoverage(u, p.extentU, quad.hardEdges) * EdgeCoverage(v, p.extentV, quad.hardEdges);
                if (coverage <= 0.0f) continue;
                if (texture == nullptr) {
                    Blend(row, tr, tg, tb, tint.a * coverage);
                    continue;
                }
                const float cu = Clamp01(u);
                const float cv = Clamp01(v);
                const Tap tx = MakeTap(uv0.x + duvU.x * cu + duvV.x * cv, texture->Width());
                const Tap ty = MakeTap(uv0.y + duvU.y * cu + duvV.y * cv, texture->Height());
                shader.Run(row, 1, texture->Row(ty.a), texture->Row(ty.b), &tx, ty, tint.a * coverage);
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
        tables.u[i] = (px - p.origin.x) / p.eu.x;
        tables.coverage[i] = EdgeCoverage(tables.u[i], p.extentU, quad.hardEdges);
    }
    tables.full0 = 0;
    while (tables.full0 < columns && tables.coverage[tables.full0] < 1.0f)
        ++tables.full0;
    tables.full1 = columns;
    while (tables.full1 > tables.full0 && tables.coverage[tables.full1 - 1] < 1.0f)
        --tables.full1;
    // Texture axes that line up with the quad's (no turned uvs) sample through per-column taps.
    if (texture != nullptr && duvU.y == 0.0f && duvV.x == 0.0f) {
        tables.taps.resize(columns);
        tables.runEnd.resize(columns);
        for (size_t i = 0; i < columns; ++i)
            tables.taps[i] = MakeTap(uv0.x + duvU.x * Clamp01(tables.u[i]), texture->Width());
        tables.texelPerColumn = tables.full0 < tables.full1;
        for (size_t i = tables.full0; i < tables.full1 && tables.texelPerColumn; ++i) {
            tables.texelPerColumn = tables.taps[i].fixed == 0 &&
                                    (i == tables.full0 || tables.taps[i].a == tables.taps[i - 1].a + 1);
        }
        for (size_t i = columns; i-- > 0;) {
            const bool joins = i + 1 < columns && tables.coverage[i] >= 1.0f &&
                               tables.coverage[i + 1] >= 1.0f && tables.taps[i].a == tables.taps[i + 1].a &&
                               tables.taps[i].b == tables.taps[i + 1].b;
            tables.runEnd[i] = joins ? tables.runEnd[i + 1] : static_cast<uint32_t>(i + 1);
        }
        DrawStraightRows(p, tables, target, y0, y1);
        return;
    }
    const size_t full0 = tables.full0;
    const size_t full1 = tables.full1;
    for (int32_t y = y0; y < y1; ++y) {
        const float v = (static_cast<float>(y) + 0.5f - p.origin.y) / p.ev.y;
        const float coverV = EdgeCoverage(v, p.extentV, quad.hardEdges);
        if (coverV <= 0.0f) continue;
        uint8_t* row = target.Row(y) + static_cast<size_t>(box.x0) * 4;
        if (texture != nullptr) {
            for (size_t i = 0; i < columns; ++i, row += 4)
                shade(row, tables.u[i], v, tables.coverage[i] * coverV);
            continue;
        }
        if (coverV >= 1.0f && tint.a >= 1.0f) {
            for (size_t i = 0; i < full0; ++i)
                Blend(row + i * 4, tr, tg, tb, tables.coverage[i]);
            FillSpan(row + full0 * 4, full1 - full0, ToByte255(tr), ToByte255(tg), ToByte255(tb));
            for (size_t i = full1; i < columns; ++i)
                Blend(row + i * 4, tr, tg, tb, tables.coverage[i]);
            continue;
        }
        const float alpha = tint.a * coverV;
        for (size_t i = 0; i < full0; ++i)
            Blend(row + i * 4, tr, tg, tb, alpha * tables.coverage[i]);
        BlendSpan(row + full0 * 4, full1 - full0, tr, tg, tb, alpha);
        for (size_t i = full1; i < columns; ++i)
            Blend(row + i * 4, tr, tg, tb, alpha * tables.coverage[i]);
    }
}

// Fills rows y0..y1 with one colour.
void ClearRows(Texture2D& target, int32_t y0, int32_t y1, const Color32& clear) {
    const uint8_t bytes[4] = {clear.r, clear.g, clear.b, clear.a};
    uint32_t pattern;
    std::memcpy(&pattern, bytes, 4);
    uint8_t* p = target.Row(y0);
    uint8_t* const end = target.Row(y1);
    for (; p < end; p += 4)
        std::memcpy(p, &pattern, 4);
}

// A few threads kept for the life of the process that share out the bands of one image with the
// thread that asked. One image is drawn at a time; a second caller meanwhile draws its own bands alone.
class BandPool {
public:
    BandPool() = default;
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;
    ~BandPool() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : workers_)
            t.join();
    }

    // Calls job(0) .. job(count - 1), each once, on the calling thread and up to `threads - 1` workers;
    // returns when every call has returned.
    void Run(int32_t count, int32_t threads, const std::function<void(int32_t)>& job) {
        std::unique_lock<std::mutex> run(runMutex_, std::try_to_lock);
        const int32_t helpers = std::min(threads, count) - 1;
        if (!run.owns_lock() || helpers <= 0) {
            for (int32_t i = 0; i < count; ++i)
                job(i);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            while (static_cast<int32_t>(workers_.size()) < helpers) {
                const auto index = static_cast<int32_t>(workers_.size());
                workers_.emplace_back([this, index, seen = generation_] { Work(index, seen); });
            }
            job_ = &job;
            count_ = count;
            next_.store(0, std::memory_order_relaxed);
            helpers_ = helpers;
            busy_ = helpers;
            ++generation_;
        }
        wake_.notify_all();
        Drain(job, count);
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return busy_ == 0; });
        job_ = nullptr;
    }

private:
    void Work(int32_t index, uint64_t seen) {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_) return;
            seen = generation_;
            if (index >= helpers_) continue;
            const std::function<void(int32_t)>* job = job_;
            const int32_t count = count_;
            lock.unlock();
            Drain(*job, count);
            lock.lock();
            if (--busy_ == 0) done_.notify_one();
        }
    }

    void Drain(const std::function<void(int32_t)>& job, int32_t count) {
        for (int32_t i = next_.fetch_add(1, std::memory_order_relaxed); i < count;
             i = next_.fetch_add(1, std::memory_order_relaxed))
            job(i);
    }

    std::mutex runMutex_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<std::thread> workers_;
    const std::function<void(int32_t)>* job_ = nullptr;
    std::atomic<int32_t> next_{0};
    int32_t count_ = 0;
    int32_t helpers_ = 0;
    int32_t busy_ = 0;
    uint64_t generation_ = 0;
    bool stop_ = false;
};

BandPool& Pool() {
    static BandPool pool;
    return pool;
}

}  // namespace

void SetRasterizerThreads(int32_t threads) {
    gThreads.store(std::clamp(threads, 0, kMaxThreads), std::memory_order_relaxed);
}

int32_t RasterizerThreads() {
    const int32_t chosen = gThreads.load(std::memory_order_relaxed);
    if (chosen > 0) return chosen;
    static const int32_t cores = static_cast<int32_t>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, kDefaultMaxThreads);
}

void Rasterize(const DrawList& list, Texture2D& target, float scale, const Color& clearColor) {
    const int32_t height = target.Height();
    if (target.Width() <= 0 || height <= 0) return;
    const Color32 clear = clearColor;
    std::vector<PreparedQuad> quads;
    if (scale > 0.0f) {
        quads.reserve(list.Size());
        PreparedQuad prepared{};
        for (const DrawQuad& quad : list.Quads()) {
            if (Prepare(quad, target, scale, prepared)) quads.push_back(prepared);
        }
    }
    const int32_t bands = (height + kBandRows - 1) / kBandRows;
    Pool().Run(bands, RasterizerThreads(), [&](int32_t band) {
        const int32_t y0 = band * kBandRows;
        const int32_t y1 = std::min(height, y0 + kBandRows);
        ClearRows(target, y0, y1, clear);
        for (const PreparedQuad& quad : quads) {
            if (quad.box.y1 <= y0 || quad.box.y0 >= y1) continue;
            DrawQuadRows(quad, target, std::max(y0, quad.box.y0), std::min(y1, quad.box.y1));
        }
    });
}

}  // namespace engine

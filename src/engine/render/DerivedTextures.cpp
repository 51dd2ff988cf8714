/*
 * Keeps copies of a texture altered by an effect, so that a strength in use is not computed again
 * for each draw. Get rounds the amount to a step, clears out stale entries, then returns a
 * matching picture or has the maker paint a new one and stores it. All callers share one static
 * cache with no locking, so calls must come from one thread at a time.
 */
#include "engine/render/DerivedTextures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Time.h"

namespace engine {

namespace {

// A picture is dropped when no frame has drawn it for this many frames.
constexpr int64_t kKeptFrames = 3;

struct Entry {
    std::weak_ptr<const Texture2D> source;
    const Texture2D* key = nullptr;
    uint64_t revision = 0;
    std::string effect;
    int32_t step = 0;
    std::shared_ptr<const Texture2D> picture;
    int64_t lastFrame = 0;
};

struct Cache {
    std::vector<Entry> entries;
    int64_t sweptFrame = -1;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

void Sweep(Cache& cache, int64_t frame) {
    // One pass a frame is enough. With a limit of 3, a picture last drawn in frame 10 survives
    // frame 13 and goes in frame 14 at the earliest.
    if (cache.sweptFrame == frame) return;
    cache.sweptFrame = frame;
    std::erase_if(cache.entries, [frame](const Entry& e) {
        return e.source.expired() || frame - e.lastFrame > kKeptFrames;
    });
}

// A value noise in 0..1 with cells of 4 texels, smooth between the cells' corners.
float CellValue(int32_t x, int32_t y) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

float Noise(int32_t x, int32_t y) {
    constexpr int32_t kCell = 4;
    const int32_t cx = x / kCell;
    const int32_t cy = y / kCell;
    const float fx = static_cast<float>(x % kCell) / kCell;
    const float fy = static_cast<float>(y % kCell) / kCell;
    // Smoothstep flattens the slope at the cell borders, which hides the grid: x = 5 gives fx 0.25
    // and sx about 0.156.
    const float sx = fx * fx * (3.0f - 2.0f * fx);
    const float sy = fy * fy * (3.0f - 2.0f * fy);
    const float top = CellValue(cx, cy) + (CellValue(cx + 1, cy) - CellValue(cx, cy)) * sx;
    const float bottom = CellValue(cx, cy + 1) + (CellValue(cx + 1, cy + 1) - CellValue(cx, cy + 1)) * sx;
    return top + (bottom - top) * sy;
}

}  // namespace

std::shared_ptr<const Texture2D> DerivedTextures::Get(const std::shared_ptr<const Texture2D>& source,
                                                      std::string_view effect, float amount, Maker maker,
                                                      const Color& parameter) {
    if (!source || maker == nullptr) return source;
    // An amount of 0.35 gives 22.4 and so step 22, and the maker gets 0.34375; amounts below 1/128
    // round to step 0 and return the source.
    const int32_t step = static_cast<int32_t>(std::lround(std::clamp(amount, 0.0f, 1.0f) * kSteps));
    if (step == 0) return source;
    Cache& cache = TheCache();
    const int64_t frame = Time::FrameCount();
    Sweep(cache, frame);
    for (Entry& e : cache.entries) {
        // A new texture can take a dead one's address, so the owner is compared too. A changed
        // revision misses and gets a new picture.
        if (e.key == source.get() && e.step == step && e.revision == source->Revision() &&
            e.effect == effect && e.source.lock() == source) {
            e.lastFrame = frame;
            return e.picture;
        }
    }
    auto picture = std::make_shared<Texture2D>(source->Name() + " " + std::string(effect), source->Width(),
                                               source->Height());
    maker(*source, *picture, static_cast<float>(step) / kSteps, parameter);
    cache.entries.push_back(
        {source, source.get(), source->Revision(), std::string(effect), step, picture, frame});
    return picture;
}

size_t DerivedTextures::Count() {
    return TheCache().entries.size();
}

void DerivedTextures::Clear() {
    TheCache().entries.clear();
}

// `out` must be at least as large as the source, since its rows are walked by the source's width
// and height, 4 bytes a texel.
void DissolveTexture(const Texture2D& source, Texture2D& out, float amount, const Color& edge) {
    constexpr float kEdgeBand = 0.06f;
    const Color glow = edge.a > 0.0f ? edge : Color{1.0f, 0.5f, 0.0f, 1.0f};
    const Color32 glow32 = glow;
    for (int32_t y = 0; y < source.Height(); ++y) {
        const uint8_t* in = source.Row(y);
        uint8_t* dst = out.Row(y);
        for (int32_t x = 0; x < source.Width(); ++x, in += 4, dst += 4) {
            const float n = Noise(x, y);
            if (n < amount) {
                dst[0] = in[0];
                dst[1] = in[1];
                dst[2] = in[2];
                dst[3] = 0;
                continue;
            }
            // At amount 0.25, noise 0.2 is cut out, 0.28 glows and 0.4 is copied. Fully
            // transparent texels do not glow, so the band keeps to the visible shape.
            if (n < amount + kEdgeBand && in[3] != 0) {
                dst[0] = glow32.r;
                dst[1] = glow32.g;
                dst[2] = glow32.b;
                dst[3] = in[3];
                continue;
            }
            std::copy(in, in + 4, dst);
        }
    }
}

}  // namespace engine

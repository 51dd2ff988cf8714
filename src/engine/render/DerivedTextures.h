#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"

namespace engine {

// Pictures made from a texture by a per-sprite effect at one step of it (a unit dissolved to 0.35).
//
// Needs:   effects that shaders would do per pixel, done without shaders in both back ends, at no cost
//          while nothing changes: no picture made again, nothing read back, one upload per step.
// How:     the effect's amount is rounded to one of kSteps steps; the picture for (source, revision,
//          effect, step) is made once and kept while it is drawn, and dropped a few frames after the
//          last draw or when its source dies. The amount's own ends give the source itself (0) or
//          nothing at all (the caller's choice).
class DerivedTextures {
public:
    static constexpr int32_t kSteps = 64;
    // Makes `out` (the source's size) from the source at `amount` (0..1, already rounded to a step).
    using Maker = void (*)(const Texture2D& source, Texture2D& out, float amount, const Color& parameter);

    // The source changed by `maker` at `amount`; `effect` names the effect in the cache. The source
    // itself at amount 0.
    static std::shared_ptr<const Texture2D> Get(const std::shared_ptr<const Texture2D>& source,
                                                std::string_view effect, float amount, Maker maker,
                                                const Color& parameter = Color::Clear());
    // Pictures kept now.
    static size_t Count();
    // Drops every picture (tests, a content reload).
    static void Clear();
};

// The dissolve ("_Die_off"): texels whose noise lies below the amount are gone, and a thin band just
// above it glows in `edge` ("_EdgeColor"; orange when clear). Deterministic: the noise is a function
// of the texel's position.
void DissolveTexture(const Texture2D& source, Texture2D& out, float amount, const Color& edge);

}  // namespace engine

#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Script.h"

namespace engine {

// A light of the world: sprites on the layers in its culling mask draw in its colour times its
// intensity (the lights that reach a layer add up, each channel at most 1). A layer that no enabled
// light reaches draws unlit, in the sprite's own colours: a scene without lights looks as it always
// did, and a preview stage lit by its own light leaves the rest of the world alone.
class Light : public Script {
    LANEKEEP_COMPONENT(Light)

public:
    Light();
    Light(const Light& other);
    ~Light() override;

    // The factor that sprites on `layer` draw with: white when no enabled light reaches the layer.
    static Color FactorFor(int32_t layer);

    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    float Intensity() const { return intensity_; }
    void SetIntensity(float intensity) { intensity_ = intensity < 0.0f ? 0.0f : intensity; }
    int32_t CullingMask() const { return cullingMask_; }
    void SetCullingMask(int32_t mask) { cullingMask_ = mask; }
    bool Reaches(int32_t layer) const;

    // "color", "intensity" (at least 0), "cullingMask".
    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

private:
    Color color_ = Color::White();
    float intensity_ = 1.0f;
    int32_t cullingMask_ = -1;
};

}  // namespace engine

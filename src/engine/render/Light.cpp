/*
 * Adds up the lights that reach a layer into one colour factor. Each light enters a shared list of
 * plain pointers when constructed and leaves it when destroyed, so FactorFor walks living lights
 * only; the list owns none of them.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"

namespace engine {

namespace {

std::vector<Light*>& Registry() {
    static std::vector<Light*> lights;
    return lights;
}

}  // namespace

Light::Light() {
    Registry().push_back(this);
}

// A copy must register itself too, or it would never light anything.
Light::Light(const Light& other)
    : Script(other), color_(other.color_), intensity_(other.intensity_), cullingMask_(other.cullingMask_) {
    Registry().push_back(this);
}

Light::~Light() {
    auto& lights = Registry();
    lights.erase(std::remove(lights.begin(), lights.end(), this), lights.end());
}

bool Light::Reaches(int32_t layer) const {
    // Shifting a 32-bit mask by 32 or more is undefined.
    if (layer < 0 || layer > 31) return false;
    return ((static_cast<uint32_t>(cullingMask_) >> layer) & 1u) != 0;
}

Color Light::FactorFor(int32_t layer) {
    bool lit = false;
    Color sum{0.0f, 0.0f, 0.0f, 1.0f};
    for (const Light* light : Registry()) {
        if (!light->IsActiveAndEnabled() || !light->Reaches(layer)) continue;
        lit = true;
        sum.r += light->color_.r * light->intensity_;
        sum.g += light->color_.g * light->intensity_;
        sum.b += light->color_.b * light->intensity_;
    }
    // White applies only when no light reaches the layer; a reaching light of intensity 0 gives
    // black.
    if (!lit) return Color::White();
    return Color{std::min(sum.r, 1.0f), std::min(sum.g, 1.0f), std::min(sum.b, 1.0f), 1.0f};
}

void Light::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    ReadField(fields, "color", color_, context);
    // Read into a copy, so a negative value leaves the old intensity in place.
    float intensity = intensity_;
    if (ReadField(fields, "intensity", intensity, context)) {
        if (intensity >= 0.0f) {
            intensity_ = intensity;
        } else {
            WarnField(context, "intensity", "at least 0");
        }
    }
    ReadField(fields, "cullingMask", cullingMask_, context);
}

}  // namespace engine

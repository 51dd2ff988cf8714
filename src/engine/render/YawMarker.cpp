/*
 * Draws flat ground pointers that show which way objects are turned. Markers register themselves
 * on construction and leave on destruction; DrawYawMarkers walks them in that order, without
 * sorting, and AppendQuads projects a shaft and a diamond through the camera. The enabled check
 * sits in DrawYawMarkers, so a direct caller of AppendQuads has to make it.
 */
#include "engine/render/YawMarker.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

std::vector<YawMarker*>& Registry() {
    static std::vector<YawMarker*> markers;
    return markers;
}

// A flat parallelogram of the ground (corner 0 at `origin`, sides `a` and `b`) as the camera sees it.
bool AddFlat(DrawList& list, const Camera& camera, const Vector3& origin, const Vector3& a, const Vector3& b,
             const Color& color) {
    const std::array<Vector3, 4> world = {origin, origin + b, origin + a + b, origin + a};
    DrawQuad quad;
    for (size_t i = 0; i < world.size(); ++i) {
        const Vector3 screen = camera.WorldToScreenPoint(world[i]);
        // One corner outside the near or far plane drops this quad whole. Shaft and diamond are
        // tested separately, so one can appear without the other.
        if (screen.z < camera.NearClipPlane() || screen.z > camera.FarClipPlane()) return false;
        quad.corners[i] = {screen.x, screen.y};
    }
    quad.tint = color;
    list.Add(quad);
    return true;
}

}  // namespace

YawMarker::YawMarker() {
    Registry().push_back(this);
}

YawMarker::YawMarker(const YawMarker& other)
    : Script(other), color_(other.color_), length_(other.length_), width_(other.width_) {
    Registry().push_back(this);
}

YawMarker::~YawMarker() {
    auto& markers = Registry();
    markers.erase(std::remove(markers.begin(), markers.end(), this), markers.end());
}

const std::vector<YawMarker*>& YawMarker::All() {
    return Registry();
}

void YawMarker::AppendQuads(DrawList& list, const Camera& camera) const {
    if (!camera.SeesLayer(GetGameObject()->Layer())) return;
    const Transform* transform = GetTransform();
    Vector3 forward = transform->Forward();
    forward.y = 0.0f;
    const float flat = forward.Magnitude();
    // Looking straight up or down has no yaw to show.
    if (flat < 1e-4f) return;
    // Dividing by the flattened length keeps the pointer at full length_ when the object is
    // tilted.
    forward = forward / flat;
    // Forward turned a quarter about the y axis: (0, 0, 1) gives (1, 0, 0).
    const Vector3 right{forward.z, 0.0f, -forward.x};
    const Vector3 position = transform->Position();
    const float half = width_ * 0.5f;
    // The shaft, then the diamond at its tip (twice the shaft's width across).
    AddFlat(list, camera, position - right * half, forward * length_, right * width_, color_);
    const Vector3 tip = position + forward * length_;
    const float d = width_ * 1.5f;
    // forward + right is the square root of 2 long, so the factor makes each side d long. At width
    // 0.15, d is 0.225 and the diagonal about 0.32, half of it reaching past the tip.
    const Vector3 a = (forward + right) * (d * 0.70710677f);
    const Vector3 b = (forward - right) * (d * 0.70710677f);
    AddFlat(list, camera, tip - a * 0.5f - b * 0.5f, a, b, color_);
}

void YawMarker::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    ReadField(fields, "color", color_, context);
    for (auto [key, field] : {std::pair{"length", &length_}, std::pair{"width", &width_}}) {
        // Read into a copy so that a rejected value leaves the field as it was.
        float value = *field;
        if (!ReadField(fields, key, value, context)) continue;
        if (value > 0.0f) {
            *field = value;
        } else {
            WarnField(context, key, "above 0");
        }
    }
}

void DrawYawMarkers(DrawList& list, const Camera& camera) {
    for (const YawMarker* marker : YawMarker::All()) {
        if (marker->IsActiveAndEnabled()) marker->AppendQuads(list, camera);
    }
}

}  // namespace engine

/*
 * Measures signed ground distance to a disc or turned rectangle, and builds an obstacle's
 * footprint from its object's transform. A footprint is worked out anew on each call, so a moved
 * or rescaled object needs no notification. Enabling and disabling join and leave the
 * NavigationSystem's list, whose pass asks each active obstacle for its footprint before any agent
 * steps.
 */
#include "engine/nav/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/NavigationSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/Transform.h"

namespace engine {

// Positive outside, negative inside; `normal` is the unit direction out. For an unturned box at
// the origin with half {2, 1}, the point (5, 5) clamps to (2, 1), leaving (3, 4): distance 5,
// normal (0.6, 0.8).
float NavFootprint::Distance(Point p, Point& normal) const {
    const float dx = p.x - centre.x;
    const float dz = p.z - centre.z;
    if (!box) {
        const float length = std::sqrt(dx * dx + dz * dz);
        // From the very centre any way out is as short; +x keeps it deterministic.
        normal = length > 1e-6f ? Point{dx / length, dz / length} : Point{1.0f, 0.0f};
        return length - radius;
    }
    // In the box's own axes.
    const float u = dx * axisX.x + dz * axisX.z;
    const float v = dx * axisZ.x + dz * axisZ.z;
    const float cu = std::clamp(u, -half.x, half.x);
    const float cv = std::clamp(v, -half.z, half.z);
    float nu = u - cu;
    float nv = v - cv;
    float distance = std::sqrt(nu * nu + nv * nv);
    if (distance > 1e-6f) {
        nu /= distance;
        nv /= distance;
    } else {
        // Inside: out through the nearest side.
        const float outU = half.x - std::abs(u);
        const float outV = half.z - std::abs(v);
        // Here the clamped point is the point itself and gives no direction. With half {2, 1} and
        // (u, v) = (1.5, 0.2), the ways out are 0.5 and 0.8, so it leaves along +u at distance
        // -0.5.
        if (outU <= outV) {
            nu = u >= 0.0f ? 1.0f : -1.0f;
            nv = 0.0f;
            distance = -outU;
        } else {
            nu = 0.0f;
            nv = v >= 0.0f ? 1.0f : -1.0f;
            distance = -outV;
        }
    }
    normal = {nu * axisX.x + nv * axisZ.x, nu * axisX.z + nv * axisZ.z};
    return distance;
}

// The list index is not copied: a copy is not in the list until it is enabled itself.
NavMeshObstacle::NavMeshObstacle(const NavMeshObstacle& other)
    : Script(other),
      shape_(other.shape_),
      radius_(other.radius_),
      size_(other.size_),
      center_(other.center_) {}

NavMeshObstacle::~NavMeshObstacle() {
    if (systemIndex_ >= 0) NavigationSystem::Instance().Remove(this);
}

void NavMeshObstacle::SetRadius(float radius) {
    radius_ = std::max(radius, 0.0f);
}

void NavMeshObstacle::SetSize(const Vector3& size) {
    size_ = {std::max(size.x, 0.0f), std::max(size.y, 0.0f), std::max(size.z, 0.0f)};
}

NavFootprint NavMeshObstacle::Footprint() const {
    const Transform* transform = GetTransform();
    const Vector3 centre = transform->TransformPoint(center_);
    const Vector3 scale = transform->LossyScale();
    NavFootprint footprint;
    footprint.owner = GetGameObject()->GetInstanceID();
    footprint.centre = {centre.x, centre.z};
    if (shape_ == Shape::Capsule) {
        // A disc cannot stretch, so the larger ground scale counts: radius 0.5 under scale {2, 1,
        // 3} gives 1.5. Absolute values keep a mirrored object's size positive.
        footprint.radius = radius_ * std::max(std::abs(scale.x), std::abs(scale.z));
        return footprint;
    }
    footprint.box = true;
    // The object's own x and z axes laid flat on the ground.
    const auto flat = [](const Vector3& axis, NavFootprint::Point fallback) {
        const float length = std::sqrt(axis.x * axis.x + axis.z * axis.z);
        return length > 1e-6f ? NavFootprint::Point{axis.x / length, axis.z / length} : fallback;
    };
    // An x axis pointing straight up has no ground direction, hence the fallback. The second axis
    // is a quarter turn of the first, so the two stay perpendicular however the object tilts.
    footprint.axisX = flat(transform->Right(), {1.0f, 0.0f});
    footprint.axisZ = {-footprint.axisX.z, footprint.axisX.x};
    footprint.half = {0.5f * size_.x * std::abs(scale.x), 0.5f * size_.z * std::abs(scale.z)};
    return footprint;
}

void NavMeshObstacle::OnEnable() {
    NavigationSystem::Instance().Add(this);
}

void NavMeshObstacle::OnDisable() {
    NavigationSystem::Instance().Remove(this);
}

void NavMeshObstacle::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    std::string shape;
    if (ReadField(fields, "shape", shape, context)) {
        if (shape == "Capsule") {
            shape_ = Shape::Capsule;
        } else if (shape == "Box") {
            shape_ = Shape::Box;
        } else {
            // An unknown name keeps the shape it had.
            WarnField(context, "shape", "\"Capsule\" or \"Box\"");
        }
    }
    float radius = 0.0f;
    if (ReadField(fields, "radius", radius, context)) SetRadius(radius);
    Vector3 size;
    if (ReadField(fields, "size", size, context)) SetSize(size);
    ReadField(fields, "center", center_, context);
    bool enabled = Enabled();
    if (ReadField(fields, "enabled", enabled, context)) SetEnabled(enabled);
}

}  // namespace engine

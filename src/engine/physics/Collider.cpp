/*
 * Turns each collider's local settings into a world shape and finds the body that carries it.
 * Place reads centre, axes and scale off the object's matrix, and each ToWorld applies them to its
 * own sizes at every call, so no shape is stored. The body lookup is cached against a counter that
 * Rigidbody's constructors and destructor raise. Enabling forgets the remembered centre and body
 * and joins the PhysicsSystem's list.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/Transform.h"

namespace engine {

// The list index, last centre and cached body stay at their defaults, so a copy looks up its own
// body.
Collider::Collider(const Collider& other)
    : Script(other), center_(other.center_), isTrigger_(other.isTrigger_) {}

Collider::~Collider() {
    if (systemIndex_ >= 0) PhysicsSystem::Instance().Remove(this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    const GameObject* owner = GetGameObject();
    if (owner == nullptr) return nullptr;
    const Transform* parent = GetTransform()->Parent();
    // A null result is cached too, so a collider without a body does not search its ancestors on
    // every call.
    if (bodyGeneration_ != Rigidbody::Generation() || bodyParent_ != parent) {
        body_ = owner->GetComponentInParent<Rigidbody>();
        bodyParent_ = parent;
        bodyGeneration_ = Rigidbody::Generation();
    }
    return body_.Get();
}

float Collider::Placement::LargestScale() const {
    return std::max({scale.x, scale.y, scale.z});
}

Collider::Placement Collider::Place() const {
    const Matrix4x4 toWorld = GetTransform()->LocalToWorldMatrix();
    Placement placement;
    placement.centre = toWorld.MultiplyPoint3x4(center_);
    const Vector3 units[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    for (int i = 0; i < 3; ++i) {
        // The image of a unit axis carries both turn and scale. A scale of -2 gives length 2 and a
        // flipped axis, so the scale is never negative.
        const Vector3 column = toWorld.MultiplyVector(units[i]);
        const float length = column.Magnitude();
        placement.scale[i] = length;
        // An axis scaled to nothing cannot be normalised; the plain unit axis stands in while its
        // scale stays near 0.
        placement.axes[i] = length > 1e-12f ? column / length : units[i];
    }
    return placement;
}

void Collider::OnEnable() {
    hasLastCentre_ = false;
    // The generation starts at 1 and only grows, so 0 forces a new lookup.
    bodyGeneration_ = 0;
    PhysicsSystem::Instance().Add(this);
}

void Collider::OnDisable() {
    PhysicsSystem::Instance().Remove(this);
}

void Collider::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    ReadField(fields, "isTrigger", isTrigger_, context);
    ReadField(fields, "center", center_, context);
    bool enabled = Enabled();
    // This may enable the collider before a derived class has read its sizes.
    if (ReadField(fields, "enabled", enabled, context)) SetEnabled(enabled);
}

void SphereCollider::SetRadius(float radius) {
    radius_ = std::max(radius, 0.0f);
}

WorldShape SphereCollider::ToWorld() const {
    const Placement placement = Place();
    return WorldShape::Sphere(placement.centre, radius_ * placement.LargestScale());
}

void SphereCollider::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    Collider::LoadFields(fields, context);
    float radius = radius_;
    if (ReadField(fields, "radius", radius, context)) SetRadius(radius);
}

void BoxCollider::SetSize(const Vector3& size) {
    size_ = {std::max(size.x, 0.0f), std::max(size.y, 0.0f), std::max(size.z, 0.0f)};
}

WorldShape BoxCollider::ToWorld() const {
    const Placement placement = Place();
    return WorldShape::Box(placement.centre, placement.axes, Vector3::Scale(size_, placement.scale) * 0.5f);
}

void BoxCollider::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    Collider::LoadFields(fields, context);
    Vector3 size = size_;
    if (ReadField(fields, "size", size, context)) SetSize(size);
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = std::max(radius, 0.0f);
}

void CapsuleCollider::SetHeight(float height) {
    height_ = std::max(height, 0.0f);
}

WorldShape CapsuleCollider::ToWorld() const {
    const Placement placement = Place();
    const auto axis = static_cast<int>(direction_);
    const float radius = radius_ * placement.LargestScale();
    // Half the height less one cap leaves the core segment. Height 2 and radius 0.5 at scale 1
    // give 0.5; with x scaled by 2 and the capsule along y, the radius becomes 1 and the core 0, a
    // sphere.
    const float halfCore = std::max(0.5f * height_ * placement.scale[axis] - radius, 0.0f);
    return WorldShape::Capsule(placement.centre, placement.axes[axis] * halfCore, radius);
}

void CapsuleCollider::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    Collider::LoadFields(fields, context);
    float radius = radius_;
    if (ReadField(fields, "radius", radius, context)) SetRadius(radius);
    float height = height_;
    if (ReadField(fields, "height", height, context)) SetHeight(height);
    int32_t direction = static_cast<int32_t>(direction_);
    if (ReadField(fields, "direction", direction, context)) {
        // The value indexes the three axes and scales in ToWorld, so anything else is refused and
        // the old direction kept.
        if (direction >= 0 && direction <= 2) {
            direction_ = static_cast<Direction>(direction);
        } else {
            WarnField(context, "direction", "0 (x), 1 (y) or 2 (z)");
        }
    }
}

Rigidbody::Rigidbody() {
    // A new body may be nearer to a collider than the one it has cached, so every cached lookup is
    // made stale.
    ++generation_;
}

Rigidbody::Rigidbody(const Rigidbody& other) : Component(other), isKinematic_(other.isKinematic_) {
    ++generation_;
}

Rigidbody::~Rigidbody() {
    ++generation_;
}

void Rigidbody::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    ReadField(fields, "isKinematic", isKinematic_, context);
}

}  // namespace engine

#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

float LargestAxis(const Vector3& scale) {
    return std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
}

}  // namespace

Collider::Collider(const Collider& other)
    : Script(other), center_(other.center_), isTrigger_(other.isTrigger_) {}

Collider::~Collider() {
    if (systemIndex_ >= 0) PhysicsSystem::Instance().Remove(this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    const GameObject* owner = GetGameObject();
    return owner != nullptr ? owner->GetComponentInParent<Rigidbody>() : nullptr;
}

void Collider::OnEnable() {
    hasLastCentre_ = false;
    PhysicsSystem::Instance().Add(this);
}

void Collider::OnDisable() {
    PhysicsSystem::Instance().Remove(this);
}

void Collider::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    ReadField(fields, "isTrigger", isTrigger_, context);
    ReadField(fields, "center", center_, context);
    bool enabled = Enabled();
    if (ReadField(fields, "enabled", enabled, context)) SetEnabled(enabled);
}

void SphereCollider::SetRadius(float radius) {
    radius_ = std::max(radius, 0.0f);
}

WorldShape SphereCollider::ToWorld() const {
    const Transform* transform = GetTransform();
    return WorldShape::Sphere(transform->TransformPoint(Center()),
                              radius_ * LargestAxis(transform->LossyScale()));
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
    const Transform* transform = GetTransform();
    const Quaternion rotation = transform->Rotation();
    const Vector3 scale = transform->LossyScale();
    const Vector3 axes[3] = {rotation * Vector3::Right(), rotation * Vector3::Up(),
                             rotation * Vector3::Forward()};
    const Vector3 half{0.5f * size_.x * std::abs(scale.x), 0.5f * size_.y * std::abs(scale.y),
                       0.5f * size_.z * std::abs(scale.z)};
    return WorldShape::Box(transform->TransformPoint(Center()), axes, half);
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
    const Transform* transform = GetTransform();
    const Vector3 scale = transform->LossyScale();
    const auto axis = static_cast<int>(direction_);
    Vector3 local;
    local[axis] = 1.0f;
    const float radius = radius_ * LargestAxis(scale);
    const float halfCore = std::max(0.5f * height_ * std::abs(scale[axis]) - radius, 0.0f);
    return WorldShape::Capsule(transform->TransformPoint(Center()),
                               transform->TransformDirection(local) * halfCore, radius);
}

void CapsuleCollider::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    Collider::LoadFields(fields, context);
    float radius = radius_;
    if (ReadField(fields, "radius", radius, context)) SetRadius(radius);
    float height = height_;
    if (ReadField(fields, "height", height, context)) SetHeight(height);
    int32_t direction = static_cast<int32_t>(direction_);
    if (ReadField(fields, "direction", direction, context)) {
        if (direction >= 0 && direction <= 2) {
            direction_ = static_cast<Direction>(direction);
        } else {
            WarnField(context, "direction", "0 (x), 1 (y) or 2 (z)");
        }
    }
}

void Rigidbody::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    ReadField(fields, "isKinematic", isKinematic_, context);
}

}  // namespace engine

#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/NavigationSystem.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

float GroundDistance(const Vector3& a, const Vector3& b) {
    const float dx = b.x - a.x;
    const float dz = b.z - a.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Script(other),
      speed_(other.speed_),
      acceleration_(other.acceleration_),
      radius_(other.radius_),
      stoppingDistance_(other.stoppingDistance_),
      updateRotation_(other.updateRotation_),
      isStopped_(other.isStopped_) {}

NavMeshAgent::~NavMeshAgent() {
    if (systemIndex_ >= 0) NavigationSystem::Instance().Remove(this);
}

void NavMeshAgent::SetSpeed(float speed) {
    speed_ = std::max(speed, 0.0f);
    currentSpeed_ = std::min(currentSpeed_, speed_);
}

void NavMeshAgent::SetAcceleration(float acceleration) {
    acceleration_ = std::max(acceleration, 0.0f);
}

void NavMeshAgent::SetRadius(float radius) {
    radius_ = std::max(radius, 0.0f);
}

void NavMeshAgent::SetStoppingDistance(float distance) {
    stoppingDistance_ = std::max(distance, 0.0f);
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    if (!IsOnNavMesh()) return;
    isStopped_ = stopped;
    if (stopped) {
        velocity_ = Vector3::Zero();
        currentSpeed_ = 0.0f;
    }
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!IsOnNavMesh()) return false;
    destination_ = target;
    hasPath_ = true;
    return true;
}

Vector3 NavMeshAgent::Destination() const {
    return hasPath_ ? destination_ : GetTransform()->Position();
}

float NavMeshAgent::RemainingDistance() const {
    return hasPath_ ? GroundDistance(GetTransform()->Position(), destination_) : 0.0f;
}

bool NavMeshAgent::HasArrived() const {
    return !hasPath_ || RemainingDistance() <= stoppingDistance_ + 1e-4f;
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!IsOnNavMesh()) return false;
    GetTransform()->SetPosition(position);
    ResetPath();
    return true;
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    velocity_ = Vector3::Zero();
    currentSpeed_ = 0.0f;
}

void NavMeshAgent::Step(float deltaTime) {
    if (!IsOnNavMesh()) return;
    velocity_ = Vector3::Zero();
    if (!hasPath_ || isStopped_ || deltaTime <= 0.0f) return;
    Transform* transform = GetTransform();
    const Vector3 position = transform->Position();
    const float distance = GroundDistance(position, destination_);
    const float reach = distance - stoppingDistance_;
    if (reach <= 0.0f) {
        currentSpeed_ = 0.0f;
        return;
    }
    currentSpeed_ =
        acceleration_ > 0.0f ? std::min(speed_, currentSpeed_ + acceleration_ * deltaTime) : speed_;
    const float step = std::min(currentSpeed_ * deltaTime, reach);
    if (step <= 0.0f) return;
    const Vector3 direction{(destination_.x - position.x) / distance, 0.0f,
                            (destination_.z - position.z) / distance};
    // Landing on the destination itself rather than on position + direction * distance keeps arrival exact.
    const Vector3 next = step >= distance ? Vector3{destination_.x, position.y, destination_.z}
                                          : Vector3{position.x + direction.x * step, position.y,
                                                    position.z + direction.z * step};
    transform->SetPosition(next);
    velocity_ = direction * (step / deltaTime);
    if (updateRotation_) transform->SetRotation(Quaternion::LookRotation(direction));
    if (step >= reach) currentSpeed_ = 0.0f;
}

void NavMeshAgent::OnEnable() {
    NavigationSystem::Instance().Add(this);
}

void NavMeshAgent::OnDisable() {
    NavigationSystem::Instance().Remove(this);
    ResetPath();
}

void NavMeshAgent::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    float value = 0.0f;
    if (ReadField(fields, "speed", value, context)) SetSpeed(value);
    if (ReadField(fields, "acceleration", value, context)) SetAcceleration(value);
    if (ReadField(fields, "radius", value, context)) SetRadius(value);
    if (ReadField(fields, "stoppingDistance", value, context)) SetStoppingDistance(value);
    ReadField(fields, "updateRotation", updateRotation_, context);
    bool enabled = Enabled();
    if (ReadField(fields, "enabled", enabled, context)) SetEnabled(enabled);
}

}  // namespace engine

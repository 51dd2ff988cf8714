#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/NavigationSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

using Point = NavFootprint::Point;

// Rounds of pushing a step's end out of what it overlaps (several blockers may push it back and forth).
constexpr int32_t kSeparationRounds = 4;

float GroundDistance(const Vector3& a, const Vector3& b) {
    const float dx = b.x - a.x;
    const float dz = b.z - a.z;
    return std::sqrt(dx * dx + dz * dz);
}

float Dot(Point a, Point b) {
    return a.x * b.x + a.z * b.z;
}

// The direction a quarter turn clockwise seen from above: the right of someone facing `d`.
Point RightOf(Point d) {
    return {d.z, -d.x};
}

// False only when a disc of `radius` at `p` stays clear of the blocker by a wide margin (far more than
// rounding), so that the exact distance, and its direction, is worked out only for what is near. A box
// reaches no farther than its half diagonal.
bool MayOverlap(const NavFootprint& blocker, Point p, float radius) {
    const float dx = p.x - blocker.centre.x;
    const float dz = p.z - blocker.centre.z;
    const float own = blocker.box
                          ? std::sqrt(blocker.half.x * blocker.half.x + blocker.half.z * blocker.half.z)
                          : blocker.radius;
    const float reach = own + radius;
    return !(dx * dx + dz * dz >= reach * reach * 1.001f + 1e-6f);
}

// Pushes a disc of `radius` at `p` out of every blocker it overlaps, a few rounds since several blockers
// may push it back and forth.
Point PushedOut(Point p, float radius, const std::vector<NavFootprint>& blockers) {
    for (int32_t round = 0; round < kSeparationRounds; ++round) {
        bool pushed = false;
        for (const NavFootprint& blocker : blockers) {
            if (!MayOverlap(blocker, p, radius)) continue;
            Point normal;
            const float gap = blocker.Distance(p, normal) - radius;
            if (gap >= -1e-5f) continue;
            p = {p.x - normal.x * gap, p.z - normal.z * gap};
            pushed = true;
        }
        if (!pushed) break;
    }
    return p;
}

}  // namespace

NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Script(other),
      speed_(other.speed_),
      acceleration_(other.acceleration_),
      radius_(other.radius_),
      stoppingDistance_(other.stoppingDistance_),
      updateRotation_(other.updateRotation_),
      isStopped_(other.isStopped_),
      obstacleAvoidance_(other.obstacleAvoidance_) {}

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
    requested_ = target;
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
    StepAmong(deltaTime, {}, 0, {});
}

NavFootprint NavMeshAgent::Footprint() const {
    const Vector3 position = GetTransform()->Position();
    NavFootprint footprint;
    footprint.owner = GetGameObject()->GetInstanceID();
    footprint.centre = {position.x, position.z};
    footprint.radius = radius_;
    return footprint;
}

void NavMeshAgent::StepAmong(float deltaTime, const std::vector<NavFootprint>& agents, size_t self,
                             const std::vector<NavFootprint>& obstacles) {
    if (!IsOnNavMesh()) return;
    velocity_ = Vector3::Zero();
    if (!hasPath_ || isStopped_ || deltaTime <= 0.0f) return;
    // A destination inside a fixed obstacle is unreachable: the agent heads for the nearest point clear
    // of it instead, and that point is its destination (and where it arrives) while the obstacle stands.
    if (obstacleAvoidance_) {
        const Point clear = PushedOut({requested_.x, requested_.z}, radius_, obstacles);
        destination_ = {clear.x, requested_.y, clear.z};
    }
    Transform* transform = GetTransform();
    const Vector3 position = transform->Position();
    const float distance = GroundDistance(position, destination_);
    const float reach = distance - stoppingDistance_;
    if (reach <= 0.0f) {
        currentSpeed_ = 0.0f;
        avoiding_ = 0;
        return;
    }
    currentSpeed_ =
        acceleration_ > 0.0f ? std::min(speed_, currentSpeed_ + acceleration_ * deltaTime) : speed_;
    const float step = std::min(currentSpeed_ * deltaTime, reach);
    if (step <= 0.0f) return;

    // What stands on the ground now: the obstacles, then every other agent.
    const auto forEachBlocker = [&](auto&& visit) {
        if (!obstacleAvoidance_) return;
        for (const NavFootprint& blocker : obstacles)
            visit(blocker);
        for (size_t i = 0; i < agents.size(); ++i) {
            if (i != self) visit(agents[i]);
        }
    };

    const Point from{position.x, position.z};
    const Point goal{destination_.x, destination_.z};
    const Point direction{(goal.x - from.x) / distance, (goal.z - from.z) / distance};
    // Straight on, where the step would end. What that end would overlap is in the way, and the one it
    // overlaps most decides the way round.
    const Point straight =
        step >= distance ? goal : Point{from.x + direction.x * step, from.z + direction.z * step};
    const NavFootprint* ahead = nullptr;
    Point aheadNormal;
    float aheadGap = -1e-5f;
    // Only what overlaps counts (a gap below -1e-5), so what is clearly out of reach is passed over.
    forEachBlocker([&](const NavFootprint& blocker) {
        if (!MayOverlap(blocker, straight, radius_)) return;
        Point normal;
        const float gap = blocker.Distance(straight, normal) - radius_;
        if (gap < aheadGap) {
            ahead = &blocker;
            aheadGap = gap;
        }
    });
    if (ahead != nullptr) ahead->Distance(from, aheadNormal);
    Point next;
    if (ahead == nullptr) {
        avoiding_ = 0;
        // Landing on the destination itself rather than on position + direction * distance keeps
        // arrival exact.
        next = straight;
    } else {
        Point unused;
        if (ahead->Distance(goal, unused) < radius_ - 1e-5f) {
            // The destination is covered: wait against what covers it.
            currentSpeed_ = 0.0f;
            return;
        }
        const Point edge = RightOf(aheadNormal);
        // The side is chosen when something first gets in the way and kept while one blocker hands the
        // agent on to the next: along a row of them (a fence) it keeps walking one way to the row's
        // end, where choosing afresh at each would turn it back and forth in front of a gap.
        if (avoiding_ == 0) {
            const float toward = Dot(direction, edge);
            avoidSide_ = std::abs(toward) > 1e-3f ? (toward > 0.0f ? 1.0f : -1.0f)
                                                  : (Dot(RightOf(direction), edge) > 0.0f ? 1.0f : -1.0f);
        }
        avoiding_ = ahead->owner;
        next = {from.x + edge.x * avoidSide_ * step, from.z + edge.z * avoidSide_ * step};
    }
    // A step never ends inside anything.
    for (int32_t round = 0; round < kSeparationRounds; ++round) {
        bool pushed = false;
        forEachBlocker([&](const NavFootprint& blocker) {
            if (!MayOverlap(blocker, next, radius_)) return;
            Point normal;
            const float gap = blocker.Distance(next, normal) - radius_;
            if (gap >= -1e-5f) return;
            next = {next.x - normal.x * gap, next.z - normal.z * gap};
            pushed = true;
        });
        if (!pushed) break;
    }

    transform->SetPosition({next.x, position.y, next.z});
    const Vector3 motion{next.x - from.x, 0.0f, next.z - from.z};
    const float moved = motion.Magnitude();
    velocity_ = motion * (1.0f / deltaTime);
    if (updateRotation_ && moved > 1e-6f)
        transform->SetRotation(Quaternion::LookRotation(motion * (1.0f / moved)));
    if (ahead == nullptr && step >= reach) currentSpeed_ = 0.0f;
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
    ReadField(fields, "obstacleAvoidance", obstacleAvoidance_, context);
    bool enabled = Enabled();
    if (ReadField(fields, "enabled", enabled, context)) SetEnabled(enabled);
}

}  // namespace engine

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/nav/NavFootprint.h"
#include "engine/scene/Script.h"

namespace engine {

// Walks its object toward a destination on the walkable ground, a flat plane: the agent moves in x and
// z at its speed and keeps the height it has. The NavigationSystem moves every enabled agent on an
// active object once a frame by the scaled frame time; a step never passes the destination, so a long
// frame lands the agent on it. The agent starts each step from where its transform is, so a position a
// script sets is adopted (no snap-back).
//
// While disabled (or on an inactive object) the agent is off the ground: it does not move, and
// SetDestination, Warp and changes of its path are ignored. Disabling drops the path; turning the
// agent back on leaves it standing until it is sent somewhere.
//
// Agents keep their radii apart and clear of enabled NavMeshObstacles: a walking agent that meets one
// (its next step would end inside it) walks round it along its edge, keeping the side it
// chose first (the side its destination lies on, or its own right when dead ahead) until the way is
// clear, also where one blocker hands it on to the next (so it follows a row of them to its end), and
// a step never ends inside another agent or an obstacle. An agent whose destination is
// covered by what it meets waits against it. Where nothing is in the way it walks straight and lands
// exactly on its destination. Only walking agents move: one standing still is walked round, not pushed.
class NavMeshAgent final : public Script {
    LANEKEEP_COMPONENT(NavMeshAgent)

public:
    NavMeshAgent() = default;
    // A copy (Instantiate) takes the settings, not the path.
    NavMeshAgent(const NavMeshAgent& other);
    ~NavMeshAgent() override;

    // Units per second at full speed; negative values are taken as 0.
    float Speed() const { return speed_; }
    void SetSpeed(float speed);
    // Units per second squared by which the agent gathers speed from standing; 0 reaches full speed at
    // once. It stops dead on arrival (no braking curve), which keeps arrival exact.
    float Acceleration() const { return acceleration_; }
    void SetAcceleration(float acceleration);
    // Half the width the agent takes up: other agents and obstacles are kept this far away.
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    // The agent stops once it is this close to its destination; 0 settles exactly on it.
    float StoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float distance);
    // Turns the object to face where it walks.
    bool UpdateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool update) { updateRotation_ = update; }
    // Steers round other agents and obstacles (on by default); off, it walks straight through them,
    // while the others still keep clear of it.
    bool ObstacleAvoidance() const { return obstacleAvoidance_; }
    void SetObstacleAvoidance(bool avoid) { obstacleAvoidance_ = avoid; }
    // Holds the agent where it is without dropping its path.
    bool IsStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped);

    // On the ground: enabled on an active object.
    bool IsOnNavMesh() const { return IsActiveAndEnabled(); }
    // Sends the agent toward `target` (at the agent's height). False, and ignored, off the ground.
    bool SetDestination(const Vector3& target);
    // The last destination given, or the nearest point clear of a fixed obstacle that covers it (where
    // the agent stands when it has none).
    Vector3 Destination() const;
    bool HasPath() const { return hasPath_; }
    // Ground distance to the destination; 0 without a path.
    float RemainingDistance() const;
    // Within the stopping distance of the destination (or without a path).
    bool HasArrived() const;
    // The motion of the last step, in units per second.
    Vector3 Velocity() const { return velocity_; }
    // Puts the agent at `position` at once and drops its path. False, and ignored, off the ground.
    bool Warp(const Vector3& position);
    void ResetPath();

    // One step of `deltaTime` seconds as if alone on the ground. Does nothing off the ground.
    void Step(float deltaTime);
    // One step among `agents` (where every agent on the ground stands; the entry at `self`, this agent's
    // own, is skipped) and `obstacles`; the NavigationSystem calls it for each agent in turn.
    void StepAmong(float deltaTime, const std::vector<NavFootprint>& agents, size_t self,
                   const std::vector<NavFootprint>& obstacles);
    // Where it stands on the ground now: a disc of its radius.
    NavFootprint Footprint() const;

    void OnEnable() override;
    void OnDisable() override;
    // "speed", "acceleration", "radius", "stoppingDistance", "updateRotation", "obstacleAvoidance",
    // "enabled".
    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

private:
    friend class NavigationSystem;

    float speed_ = 3.5f;
    float acceleration_ = 0.0f;
    float radius_ = 0.5f;
    float stoppingDistance_ = 0.0f;
    bool updateRotation_ = true;
    bool isStopped_ = false;
    bool obstacleAvoidance_ = true;

    bool hasPath_ = false;
    // Where it was sent, and where it goes: the same, or the nearest point clear of the fixed obstacle
    // that covers the first.
    Vector3 requested_;
    Vector3 destination_;
    Vector3 velocity_;
    float currentSpeed_ = 0.0f;
    int32_t avoiding_ = 0;      // instance id of what it walks round now (0: nothing)
    float avoidSide_ = 1.0f;    // +1 round by the blocker's right, -1 by its left
    int32_t systemIndex_ = -1;  // place in the NavigationSystem's list while enabled
};

}  // namespace engine

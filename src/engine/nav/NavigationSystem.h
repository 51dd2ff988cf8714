#pragma once

#include <cstddef>

#include <vector>

#include "engine/core/EnabledList.h"
#include "engine/nav/NavFootprint.h"
#include "engine/scene/World.h"

namespace engine {

class NavMeshAgent;
class NavMeshObstacle;
class Transform;

// Moves every enabled navigation agent on an active object once a frame, by the frame's scaled time,
// after the trigger step and before the scripts' Update, so scripts see this frame's positions.
// Agents join when enabled and leave when disabled; one enabled during the pass moves from next frame.
// Agents step one after another in enable order, each among the others where they stand by then and
// the obstacles enabled when the pass began, so the same frames always give the same walk.
class NavigationSystem final : public FrameSystem {
public:
    static NavigationSystem& Instance();

    void Advance() override;
    // Agents that are enabled now.
    size_t AgentCount() const { return agents_.Count(); }
    // Obstacles that are enabled now.
    size_t ObstacleCount() const { return obstacles_.Count(); }

private:
    friend class NavMeshAgent;
    friend class NavMeshObstacle;
    NavigationSystem();
    void Add(NavMeshAgent* agent);
    void Remove(NavMeshAgent* agent);
    void Add(NavMeshObstacle* obstacle);
    void Remove(NavMeshObstacle* obstacle);
    // True when some walking agent's object lies below another walking agent's.
    bool AnyWalkerCarried();

    EnabledList<NavMeshAgent> agents_;  // compacted before each pass
    EnabledList<NavMeshObstacle> obstacles_;
    // Reused by every pass.
    std::vector<NavMeshAgent*> walkers_;
    std::vector<NavFootprint> footprints_;         // the obstacles'
    std::vector<NavFootprint> walkerFootprints_;   // the walkers', in step order
    std::vector<const Transform*> walkerObjects_;  // sorted
};

}  // namespace engine

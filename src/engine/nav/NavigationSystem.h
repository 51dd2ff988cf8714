#pragma once

#include <cstddef>

#include "engine/core/EnabledList.h"
#include "engine/scene/World.h"

namespace engine {

class NavMeshAgent;

// Moves every enabled navigation agent on an active object once a frame, by the frame's scaled time,
// after the trigger step and before the scripts' Update, so scripts see this frame's positions.
// Agents join when enabled and leave when disabled; one enabled during the pass moves from next frame.
class NavigationSystem final : public FrameSystem {
public:
    static NavigationSystem& Instance();

    void Advance() override;
    // Agents that are enabled now.
    size_t AgentCount() const { return agents_.Count(); }

private:
    friend class NavMeshAgent;
    NavigationSystem();
    void Add(NavMeshAgent* agent);
    void Remove(NavMeshAgent* agent);

    EnabledList<NavMeshAgent> agents_;  // compacted before each pass
};

}  // namespace engine

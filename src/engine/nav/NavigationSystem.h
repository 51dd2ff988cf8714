#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"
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
    size_t AgentCount() const { return agents_.size() - holes_; }

private:
    friend class NavMeshAgent;
    void Add(NavMeshAgent* agent);
    void Remove(NavMeshAgent* agent);
    void Compact();

    std::vector<Ref<NavMeshAgent>> agents_;  // in enable order; a disabled one leaves a hole until compaction
    size_t holes_ = 0;
    std::vector<Ref<NavMeshAgent>> batch_;  // the pass's snapshot, kept to reuse its memory
};

}  // namespace engine

#include "engine/nav/NavigationSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/scene/Transform.h"

namespace engine {

NavigationSystem& NavigationSystem::Instance() {
    // Never destroyed, like the world: agents still alive at exit must find it.
    static NavigationSystem* system = new NavigationSystem();
    return *system;
}

NavigationSystem::NavigationSystem()
    : agents_(&NavMeshAgent::systemIndex_), obstacles_(&NavMeshObstacle::systemIndex_) {}

void NavigationSystem::Add(NavMeshAgent* agent) {
    agents_.Add(*agent);
}

void NavigationSystem::Remove(NavMeshAgent* agent) {
    agents_.Remove(*agent);
}

void NavigationSystem::Add(NavMeshObstacle* obstacle) {
    obstacles_.Add(*obstacle);
}

void NavigationSystem::Remove(NavMeshObstacle* obstacle) {
    obstacles_.Remove(*obstacle);
}

void NavigationSystem::Advance() {
    agents_.Compact();
    obstacles_.Compact();
    const float deltaTime = Time::DeltaTime();
    // A step calls no script, so nothing joins, leaves or dies during the pass.
    footprints_.clear();
    obstacles_.ForEach([this](NavMeshObstacle& obstacle) {
        if (obstacle.IsActiveAndEnabled()) footprints_.push_back(obstacle.Footprint());
    });
    walkers_.clear();
    agents_.ForEach([this](NavMeshAgent& agent) {
        if (agent.IsActiveAndEnabled()) walkers_.push_back(&agent);
    });
    // Where each agent stands. A step moves its own agent only, so its entry alone is brought up to date
    // after it; an agent below another one's object moves with it, and then every entry is.
    walkerFootprints_.clear();
    for (const NavMeshAgent* agent : walkers_)
        walkerFootprints_.push_back(agent->Footprint());
    const bool nested = AnyWalkerCarried();
    for (size_t i = 0; i < walkers_.size(); ++i) {
        walkers_[i]->StepAmong(deltaTime, walkerFootprints_, i, footprints_);
        if (!nested) {
            walkerFootprints_[i] = walkers_[i]->Footprint();
        } else {
            for (size_t j = 0; j < walkers_.size(); ++j)
                walkerFootprints_[j] = walkers_[j]->Footprint();
        }
    }
}

bool NavigationSystem::AnyWalkerCarried() {
    walkerObjects_.clear();
    for (const NavMeshAgent* agent : walkers_)
        walkerObjects_.push_back(agent->GetTransform());
    std::sort(walkerObjects_.begin(), walkerObjects_.end());
    for (const NavMeshAgent* agent : walkers_) {
        for (const Transform* up = agent->GetTransform()->Parent(); up != nullptr; up = up->Parent()) {
            if (std::binary_search(walkerObjects_.begin(), walkerObjects_.end(), up)) return true;
        }
    }
    return false;
}

}  // namespace engine

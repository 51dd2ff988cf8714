#include "engine/nav/NavigationSystem.h"

#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"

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
    for (NavMeshAgent* agent : walkers_)
        agent->StepAmong(deltaTime, walkers_, footprints_);
}

}  // namespace engine

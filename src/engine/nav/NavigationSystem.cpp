#include "engine/nav/NavigationSystem.h"

#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"

namespace engine {

NavigationSystem& NavigationSystem::Instance() {
    // Never destroyed, like the world: agents still alive at exit must find it.
    static NavigationSystem* system = new NavigationSystem();
    return *system;
}

NavigationSystem::NavigationSystem() : agents_(&NavMeshAgent::systemIndex_) {}

void NavigationSystem::Add(NavMeshAgent* agent) {
    agents_.Add(*agent);
}

void NavigationSystem::Remove(NavMeshAgent* agent) {
    agents_.Remove(*agent);
}

void NavigationSystem::Advance() {
    agents_.Compact();
    const float deltaTime = Time::DeltaTime();
    agents_.ForEach([deltaTime](NavMeshAgent& agent) {
        if (agent.IsActiveAndEnabled()) agent.Step(deltaTime);
    });
}

}  // namespace engine

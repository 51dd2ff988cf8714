#include "engine/nav/NavigationSystem.h"

#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"

namespace engine {

NavigationSystem& NavigationSystem::Instance() {
    // Never destroyed, like the world: agents still alive at exit must find it.
    static NavigationSystem* system = new NavigationSystem();
    return *system;
}

void NavigationSystem::Add(NavMeshAgent* agent) {
    if (agent->systemIndex_ >= 0) return;
    agent->systemIndex_ = static_cast<int32_t>(agents_.size());
    agents_.emplace_back(agent);
}

void NavigationSystem::Remove(NavMeshAgent* agent) {
    const int32_t index = agent->systemIndex_;
    agent->systemIndex_ = -1;
    if (index < 0 || static_cast<size_t>(index) >= agents_.size()) return;
    Ref<NavMeshAgent>& slot = agents_[static_cast<size_t>(index)];
    if (slot.GetHandle() != agent->GetHandle()) return;
    slot.Reset();
    ++holes_;
}

void NavigationSystem::Compact() {
    size_t out = 0;
    for (const Ref<NavMeshAgent>& ref : agents_) {
        NavMeshAgent* agent = ref.Get();
        if (agent == nullptr || agent->systemIndex_ < 0) continue;
        agent->systemIndex_ = static_cast<int32_t>(out);
        agents_[out++] = ref;
    }
    agents_.resize(out);
    holes_ = 0;
}

void NavigationSystem::Advance() {
    if (holes_ > 0) Compact();
    batch_ = agents_;
    const float deltaTime = Time::DeltaTime();
    for (const Ref<NavMeshAgent>& ref : batch_) {
        NavMeshAgent* agent = ref.Get();
        if (agent == nullptr || !agent->IsActiveAndEnabled()) continue;
        agent->Step(deltaTime);
    }
}

}  // namespace engine

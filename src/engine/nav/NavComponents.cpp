#include "engine/nav/NavComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"

namespace engine {

void RegisterNavComponents() {
    ComponentRegistry::Register<NavMeshAgent>("NavMeshAgent");
}

void InstallNavigation() {
    World::Current().Attach(FrameStage::Navigation, &NavigationSystem::Instance());
}

}  // namespace engine

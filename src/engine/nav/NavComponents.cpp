/*
 * Ties navigation into the engine: its component types become creatable by name, and the one
 * shared NavigationSystem joins the current world's frame stages.
 */
#include "engine/nav/NavComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavigationSystem.h"

namespace engine {

void RegisterNavComponents() {
    ComponentRegistry::Register<NavMeshAgent>("NavMeshAgent");
    ComponentRegistry::Register<NavMeshObstacle>("NavMeshObstacle");
}

void InstallNavigation() {
    World::Current().Attach(FrameStage::Navigation, &NavigationSystem::Instance());
}

}  // namespace engine

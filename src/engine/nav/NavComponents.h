#pragma once

namespace engine {

// The nav module's component types for scene and prefab files: NavMeshAgent and NavMeshObstacle.
void RegisterNavComponents();

// Attaches the navigation system to the world's Navigation stage (after the trigger callbacks, before
// the scripts' Update). Calling it again changes nothing.
void InstallNavigation();

}  // namespace engine

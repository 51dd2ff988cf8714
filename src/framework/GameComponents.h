#pragma once

// Registers every component type of the game under the name scene and prefab files use.
// Called once before the first scene is read.
void RegisterGameComponents();

#pragma once

// The game's composition root: installs the engine's modules, then the game on top of them: the hooks
// through which its prefabs name sprites and animator controllers in other bundles ("key:asset"), and
// every component and panel type of the game under the name scene and prefab files use. Called once
// before the first scene is read.
void InstallGame();

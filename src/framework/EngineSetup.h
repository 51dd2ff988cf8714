#pragma once

// Wires the engine's modules for the game: component types for scene and prefab files, asset loaders
// for bundles, the frame systems (event system, animators, frame renderer, world sprites), and the
// hooks through which prefabs name sprites and animator controllers in bundles ("key:asset").
void InstallEngineModules();

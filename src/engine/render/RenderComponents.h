#pragma once

#include "engine/render/DrawList.h"

namespace engine {

// Makes the render module's components (Camera, SpriteRenderer, BackdropQuad) known to scene and prefab
// files.
void RegisterRenderComponents();

// Adds the world to every frame the frame renderer draws: the main camera's clear colour over the whole
// screen, then the world sprites (DrawWorldSprites). Once per process; later calls do nothing.
void InstallWorldRendering();

// The main camera's clear colour as one opaque quad over its pixel rect; nothing without a main camera.
void DrawCameraBackground(DrawList& list);

}  // namespace engine

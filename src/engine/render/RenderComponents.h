#pragma once

#include "engine/render/DrawList.h"

namespace engine {

class Camera;

// Makes the render module's components (Camera, SpriteRenderer, BackdropQuad, Light, YawMarker) known
// to scene and prefab files.
void RegisterRenderComponents();

// Adds the world to every frame the frame renderer draws: for each camera, the yaw markers and then the
// world sprites it sees (camera passes, after its clear colour). Once per process; later calls do nothing.
void InstallWorldRendering();

// The camera's clear colour as one opaque quad over its pixel rect.
void DrawCameraBackground(DrawList& list, const Camera& camera);
// The same for the main camera; nothing without one.
void DrawCameraBackground(DrawList& list);

}  // namespace engine

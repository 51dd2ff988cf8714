#pragma once

#include "engine/render/DrawList.h"

namespace engine {

class Camera;

// The physics module's component types for scene and prefab files: SphereCollider, BoxCollider,
// CapsuleCollider, Rigidbody and ParticleSystem.
void RegisterPhysicsComponents();

// Attaches the physics system to the world's Triggers stage (after the new scripts' Start, before
// navigation and Update) and adds the particles to the frame's world drawing, after the world sprites.
// Calling it again changes nothing.
void InstallPhysics();

// Every particle of the enabled particle systems that draw and whose layer the camera sees, as a square
// of its size and its system's colour facing the camera.
void DrawParticles(DrawList& list, const Camera& camera);
// The same through the main camera; nothing without one.
void DrawParticles(DrawList& list);

}  // namespace engine

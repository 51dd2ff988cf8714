/*
 * Connects the physics module to the rest of the engine: it registers the component types,
 * attaches the shared PhysicsSystem to the current world and adds a camera pass that draws
 * particles. Drawing walks the particle systems through PhysicsSystem, reads the positions they
 * hold at that moment and puts one screen-space square per visible particle into the draw list.
 */
#include "engine/physics/PhysicsComponents.h"

#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ParticleSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameRenderer.h"
#include "engine/scene/GameObject.h"

namespace engine {

void RegisterPhysicsComponents() {
    ComponentRegistry::Register<SphereCollider>("SphereCollider");
    ComponentRegistry::Register<BoxCollider>("BoxCollider");
    ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
    ComponentRegistry::Register<Rigidbody>("Rigidbody");
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
}

void InstallPhysics() {
    World::Current().Attach(FrameStage::Triggers, &PhysicsSystem::Instance());
    // Guards only the camera pass, which would otherwise be added again by a second call. The
    // attach above runs on every call, for whichever world is current then.
    static bool drawing = false;
    if (drawing) return;
    drawing = true;
    FrameRenderer::AddCameraPass([](DrawList& list, const Camera& camera) { DrawParticles(list, camera); });
}

void DrawParticles(DrawList& list) {
    if (const Camera* camera = Camera::Main()) DrawParticles(list, *camera);
}

void DrawParticles(DrawList& list, const Camera& cameraRef) {
    const Camera* camera = &cameraRef;
    const Vector3 right = camera->GetTransform()->Right();
    PhysicsSystem::Instance().ForEachParticleSystem([&](const ParticleSystem& system) {
        if (!system.render || system.ParticleCount() == 0) return;
        if (!camera->SeesLayer(system.GetGameObject()->Layer())) return;
        for (const ParticleSystem::Particle& particle : system.Particles()) {
            const Vector3 centre = system.WorldPosition(particle);
            const Vector3 screen = camera->WorldToScreenPoint(centre);
            // Depth is judged at the centre alone, so a large particle crossing the near plane
            // disappears whole.
            if (screen.z < camera->NearClipPlane() || screen.z > camera->FarClipPlane()) continue;
            // Projects a point half a size to the camera's right to measure the square on screen.
            // With size 2 the point lies 1 unit away; if it lands 12 pixels from the centre, the
            // square is 24 pixels wide.
            const Vector3 edge = camera->WorldToScreenPoint(centre + right * (0.5f * particle.size));
            const float half = std::hypot(edge.x - screen.x, edge.y - screen.y);
            DrawQuad quad;
            quad.corners[0] = {screen.x - half, screen.y - half};
            quad.corners[1] = {screen.x - half, screen.y + half};
            quad.corners[2] = {screen.x + half, screen.y + half};
            quad.corners[3] = {screen.x + half, screen.y - half};
            quad.tint = system.startColor;
            list.Add(quad);
        }
    });
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Script.h"

namespace engine {

// Emits simple particles from its object: a burst at the start of each cycle and a steady rate, each
// particle leaving in a random direction within `coneAngle` degrees of the object's forward axis at
// `startSpeed`, pulled down by `gravityModifier` times 9.81, living `startLifetime` seconds of game time.
// With `playOnAwake` it starts over each time it becomes enabled (an effect taken from a pool plays
// again); disabled, it stops and forgets its particles. The physics step advances every enabled system
// once a frame, before it delivers contacts.
// With `collision` on, a particle is a ball of half its size that ends where it touches a collider of a
// layer in `collidesWith` (triggers included; not the system's own object), swept along its move so a
// fast one does not pass through. Each frame, every object touched reports OnParticleCollision once to
// the scripts of the system's object (with the object touched) and to the scripts of the object touched
// (with the system's object).
// Drawn as small squares of `startColor` facing the camera (when `render` is on).
class ParticleSystem final : public Script {
    LANEKEEP_COMPONENT(ParticleSystem)

public:
    enum class SimulationSpace { Local, World };

    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;  // in the simulation space, per second
        float age = 0.0f;
        float lifetime = 0.0f;
        float size = 0.0f;
    };

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);
    ~ParticleSystem() override;

    // Starts emitting from the start of a cycle; a system that is playing carries on.
    void Play();
    // Stops emitting; the particles in flight live on.
    void Stop();
    // Removes every particle.
    void Clear();
    // Emits `count` particles now, playing or not.
    void Emit(int32_t count);
    bool IsPlaying() const { return playing_; }
    // Playing, or particles still in flight.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    size_t ParticleCount() const { return particles_.size(); }
    const std::vector<Particle>& Particles() const { return particles_; }
    // Where a particle is in the world now.
    Vector3 WorldPosition(const Particle& particle) const;

    // Settings; see the class comment.
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::White();
    float gravityModifier = 0.0f;
    float rateOverTime = 10.0f;
    int32_t burstCount = 0;
    int32_t maxParticles = 1000;
    float coneAngle = 25.0f;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    bool collision = false;
    uint32_t collidesWith = 0xFFFFFFFFu;
    bool render = true;
    // Seeds the system's own random directions, so effects never shift the game's random sequence; 0
    // takes one from the system's instance id.
    uint32_t randomSeed = 0;

    void OnEnable() override;
    void OnDisable() override;
    // The settings above by their names; "simulationSpace" is "Local" or "World", "collidesWith" a layer
    // mask, "startColor" a colour.
    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

private:
    friend class PhysicsSystem;

    // What the physics step tests a moving particle against: true when the ball of `radius` touches a
    // collider on its way from `from` to `to` (world space); the particle then ends.
    class Toucher {
    public:
        virtual ~Toucher() = default;
        virtual bool Touches(const Vector3& from, const Vector3& to, float radius) = 0;
    };

    // Advances by `dt` seconds: ages and moves the particles (testing each move with `toucher` when
    // collision is on and a toucher is given), then emits.
    void Simulate(float dt, Toucher* toucher);
    void EmitOne();
    Vector3 ToWorld(const Vector3& position) const;
    float NextRandom();

    std::vector<Particle> particles_;
    float time_ = 0.0f;  // within the current cycle
    float emitCarry_ = 0.0f;
    bool playing_ = false;
    bool burstDone_ = false;
    uint32_t randomState_ = 0;
    int32_t systemIndex_ = -1;  // place in the PhysicsSystem's list while enabled
};

}  // namespace engine

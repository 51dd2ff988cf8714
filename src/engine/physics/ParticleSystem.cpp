/*
 * Emits particles in a cone and moves them until they age out or touch something. Each Simulate
 * first steps the living particles, then emits new ones, which therefore first move in the next
 * step. Play restarts the clock and arms the burst; Stop only ends emission, and the living
 * particles run on, while disabling also drops them. Positions and velocities are held in the
 * space simulationSpace names, and ToWorld converts positions for contact tests and callers.
 */
#include "engine/physics/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;

}  // namespace

// Copies settings only: particles, clock, random state and list index are left out.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Script(other),
      duration(other.duration),
      looping(other.looping),
      playOnAwake(other.playOnAwake),
      startLifetime(other.startLifetime),
      startSpeed(other.startSpeed),
      startSize(other.startSize),
      startColor(other.startColor),
      gravityModifier(other.gravityModifier),
      rateOverTime(other.rateOverTime),
      burstCount(other.burstCount),
      maxParticles(other.maxParticles),
      coneAngle(other.coneAngle),
      simulationSpace(other.simulationSpace),
      collision(other.collision),
      collidesWith(other.collidesWith),
      render(other.render),
      randomSeed(other.randomSeed) {}

ParticleSystem::~ParticleSystem() {
    if (systemIndex_ >= 0) PhysicsSystem::Instance().Remove(this);
}

void ParticleSystem::Play() {
    // A second Play does not restart the cycle; Stop must come first.
    if (playing_) return;
    playing_ = true;
    time_ = 0.0f;
    emitCarry_ = 0.0f;
    burstDone_ = false;
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        EmitOne();
}

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const {
    return ToWorld(particle.position);
}

Vector3 ParticleSystem::ToWorld(const Vector3& position) const {
    return simulationSpace == SimulationSpace::Local ? GetTransform()->TransformPoint(position) : position;
}

void ParticleSystem::OnEnable() {
    PhysicsSystem::Instance().Add(this);
    if (playOnAwake) {
        Clear();
        // Play returns early while playing, so the flag is cleared to force a fresh start.
        playing_ = false;
        Play();
    }
}

void ParticleSystem::OnDisable() {
    PhysicsSystem::Instance().Remove(this);
    Stop();
    Clear();
}

// A xorshift generator, seeded on first use. The top 24 bits fit a float exactly, so the result
// runs from 0 up to but never reaching 1.
float ParticleSystem::NextRandom() {
    if (randomState_ == 0) {
        // A zero state would stay zero; the id is mixed so neighbouring systems differ.
        const uint32_t seed =
            randomSeed != 0 ? randomSeed : static_cast<uint32_t>(GetInstanceID()) * 2654435761u;
        randomState_ = seed != 0 ? seed : 1u;
    }
    randomState_ ^= randomState_ << 13;
    randomState_ ^= randomState_ >> 17;
    randomState_ ^= randomState_ << 5;
    return static_cast<float>(randomState_ >> 8) / 16777216.0f;
}

void ParticleSystem::EmitOne() {
    // At the limit a particle is dropped, not postponed: Simulate has already taken it off the
    // carry.
    if (static_cast<int64_t>(particles_.size()) >= maxParticles) return;
    // Uniform over the cap of the cone around +z.
    const float cosLimit = std::cos(std::clamp(coneAngle, 0.0f, 180.0f) * Mathf::kDeg2Rad);
    // Drawing the cosine evenly spreads directions evenly over the cap; drawing the angle would
    // crowd them at the axis. At 60 degrees the limit is 0.5, and a draw of 0.5 gives 0.75, about
    // 41 degrees off the axis.
    const float cosTheta = 1.0f - NextRandom() * (1.0f - cosLimit);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = NextRandom() * 2.0f * Mathf::kPI;
    const Vector3 direction{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
    Particle particle;
    particle.lifetime = startLifetime;
    particle.size = startSize;
    if (simulationSpace == SimulationSpace::Local) {
        particle.velocity = direction * startSpeed;
    } else {
        const Transform* transform = GetTransform();
        // World particles take the emitter's place and turn now and ignore its later moves; local
        // ones keep following it.
        particle.position = transform->Position();
        particle.velocity = transform->TransformDirection(direction) * startSpeed;
    }
    particles_.push_back(particle);
}

void ParticleSystem::Simulate(float dt, Toucher* toucher) {
    // Gravity points down in the world, so for local particles it is turned into the emitter's
    // axes; a tilted emitter's particles still fall straight down.
    Vector3 gravity{0.0f, -kGravity * gravityModifier, 0.0f};
    if (simulationSpace == SimulationSpace::Local)
        gravity = GetTransform()->InverseTransformDirection(gravity);
    for (size_t i = 0; i < particles_.size();) {
        Particle& particle = particles_[i];
        particle.age += dt;
        // A particle that reaches its lifetime ends without a last move or contact test.
        bool ends = particle.age >= particle.lifetime;
        if (!ends) {
            const Vector3 before = particle.position;
            // Velocity changes before position: from rest, with modifier 1 and dt 0.1, it becomes
            // -0.981 and the particle drops 0.0981 in that same step.
            particle.velocity += gravity * dt;
            particle.position += particle.velocity * dt;
            ends = toucher != nullptr &&
                   toucher->Touches(ToWorld(before), ToWorld(particle.position), 0.5f * particle.size);
        }
        if (ends) {
            // The last particle fills the gap, so order is not kept. The index stays put because
            // the one moved in has not been stepped yet.
            particles_[i] = particles_.back();
            particles_.pop_back();
        } else {
            ++i;
        }
    }
    if (!playing_) return;
    if (!burstDone_) {
        burstDone_ = true;
        Emit(burstCount);
    }
    // The lower bound keeps fmod below from dividing by zero.
    const float cycle = std::max(duration, 1e-3f);
    // A single run emits only for the part of the step before its end. With duration 1, time 0.9,
    // dt 0.3 and rate 10, that is 0.1 seconds and one particle, not three.
    const float emitting = std::min(dt, std::max(cycle - time_, 0.0f));
    emitCarry_ += std::max(rateOverTime, 0.0f) * (looping ? dt : emitting);
    // The fraction carries over, or low rates would never emit: at rate 10 and dt 0.06 the carry
    // is 0.6, then 1.2, which emits one and keeps 0.2.
    const auto due = static_cast<int32_t>(emitCarry_);
    emitCarry_ -= static_cast<float>(due);
    Emit(due);
    time_ += dt;
    if (time_ >= cycle) {
        if (looping) {
            // The overshoot is kept so cycles do not drift. The burst is armed once for the next
            // Simulate, even if this step spanned several cycles.
            time_ = std::fmod(time_, cycle);
            burstDone_ = false;
        } else {
            playing_ = false;
        }
    }
}

void ParticleSystem::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    ReadField(fields, "duration", duration, context);
    ReadField(fields, "looping", looping, context);
    ReadField(fields, "playOnAwake", playOnAwake, context);
    ReadField(fields, "startLifetime", startLifetime, context);
    ReadField(fields, "startSpeed", startSpeed, context);
    ReadField(fields, "startSize", startSize, context);
    ReadField(fields, "startColor", startColor, context);
    ReadField(fields, "gravityModifier", gravityModifier, context);
    ReadField(fields, "rateOverTime", rateOverTime, context);
    ReadField(fields, "burstCount", burstCount, context);
    ReadField(fields, "maxParticles", maxParticles, context);
    ReadField(fields, "coneAngle", coneAngle, context);
    std::string space;
    if (ReadField(fields, "simulationSpace", space, context)) {
        if (space == "Local") {
            simulationSpace = SimulationSpace::Local;
        } else if (space == "World") {
            simulationSpace = SimulationSpace::World;
        } else {
            WarnField(context, "simulationSpace", "\"Local\" or \"World\"");
        }
    }
    ReadField(fields, "collision", collision, context);
    // Read as 64 bits so that masks with the top bit set fit before narrowing.
    int64_t mask = collidesWith;
    if (ReadField(fields, "collidesWith", mask, context)) collidesWith = static_cast<uint32_t>(mask);
    ReadField(fields, "render", render, context);
    int64_t seed = randomSeed;
    // The seed is used only while the random state is 0; a sequence already begun goes on
    // unchanged.
    if (ReadField(fields, "randomSeed", seed, context)) randomSeed = static_cast<uint32_t>(seed);
    bool enabled = Enabled();
    // Applied last because OnEnable reads playOnAwake.
    if (ReadField(fields, "enabled", enabled, context)) SetEnabled(enabled);
}

}  // namespace engine

/*
 * Runs particle systems at 60 frames a second and checks how many particles live, where they are,
 * whom they touch and what they draw. Spray builds a deterministic emitter: no spread, no
 * continuous rate, one burst at a fixed speed, so positions follow from counting frames. Particles
 * appear at the end of the frame that emits them and move from the next one on, which is why a
 * count of n frames means n - 1 moves. Collisions are observed through ParticleRecorder, which
 * writes to a trace that the fixture owns.
 */
#include "engine/physics/ParticleSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/EngineWorld.h"

using namespace engine;

namespace {

using Trace = std::vector<std::string>;

// Writes "<own object> hit by <other object>" for every particle collision it hears of.
class ParticleRecorder : public Script {
    LANEKEEP_COMPONENT(ParticleRecorder)

public:
    // Static because AddComponent creates the script and offers no place to hand the trace over.
    // It is null outside a test, and then nothing is written.
    static inline Trace* trace = nullptr;
    void OnParticleCollision(GameObject* other) override {
        if (trace != nullptr) trace->push_back(GetGameObject()->Name() + " touches " + other->Name());
    }
};

class ParticleSystemTest : public EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        ParticleRecorder::trace = &trace;
    }
    // The pointer is static and outlives the fixture's trace, so it must be cleared before that
    // member goes.
    void TearDown() override { ParticleRecorder::trace = nullptr; }

    // A system at `position` that sends `burst` particles straight along +z at `speed` once, colliding.
    ParticleSystem* Spray(const std::string& name, Vector3 position, int32_t burst, float speed) {
        // Tests change the public fields after this returns and before the first frame, when the
        // burst has not been emitted yet. The recorder sits on the same object, so the emitter's
        // side of a collision is traced too.
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(position);
        go->AddComponent<ParticleRecorder>();
        auto* system = go->AddComponent<ParticleSystem>();
        system->looping = false;
        system->duration = 1.0f;
        system->rateOverTime = 0.0f;
        system->burstCount = burst;
        system->coneAngle = 0.0f;
        system->startSpeed = speed;
        system->startSize = 0.1f;
        system->startLifetime = 2.0f;
        system->collision = true;
        system->simulationSpace = ParticleSystem::SimulationSpace::World;
        return system;
    }

    GameObject* Target(const std::string& name, Vector3 position, Vector3 size) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(position);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        // A trigger is enough: particles report touching it and end there, as they would at a
        // solid collider.
        box->SetTrigger(true);
        go->AddComponent<ParticleRecorder>();
        return go;
    }

    Trace trace;
};

}  // namespace

TEST_F(ParticleSystemTest, EmitsItsBurstAndRateAndEachParticleEndsAfterItsLifetime) {
    ParticleSystem* system = Spray("Spray", {0, 0, 0}, 5, 1.0f);
    system->collision = false;
    // A lifetime of 0.5 s is 30 frames, so the rate alone levels off at 30 particles. The frames
    // counted up to Stop() stay below the duration of 1 s, so the looping system does not begin a
    // second cycle within them.
    system->rateOverTime = 60.0f;  // one a frame
    system->looping = true;
    system->startLifetime = 0.5f;
    RunFrames(1);
    EXPECT_EQ(system->ParticleCount(), 6u) << "the burst and one of the rate";
    RunFrames(9);
    EXPECT_EQ(system->ParticleCount(), 15u);
    // From the 30th frame on, as many end each frame as start.
    RunFrames(30);
    EXPECT_EQ(system->ParticleCount(), 30u);
    for (const ParticleSystem::Particle& p : system->Particles())
        EXPECT_LT(p.age, 0.5f);

    system->Stop();
    EXPECT_TRUE(system->IsAlive()) << "the particles in flight live on";
    // The youngest particle has at most 30 frames to live; one more leaves room for rounding.
    RunFrames(31);
    EXPECT_EQ(system->ParticleCount(), 0u);
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleSystemTest, MovesInScaledTimeWithItsGravity) {
    ParticleSystem* system = Spray("Spray", {0, 10, 0}, 1, 6.0f);
    system->collision = false;
    system->gravityModifier = 1.0f;
    // Emits the particle, which stays at age 0 and at the emitter until time passes. Freezing only
    // now tests a particle that already exists.
    RunFrames(1);
    ASSERT_EQ(system->ParticleCount(), 1u);
    Time::SetTimeScale(0.0f);
    RunFrames(30);
    EXPECT_EQ(system->Particles()[0].age, 0.0f) << "a frozen game freezes its effects";
    EXPECT_EQ(system->WorldPosition(system->Particles()[0]), (Vector3{0, 10, 0}));
    Time::SetTimeScale(1.0f);
    RunFrames(30);
    const Vector3 p = system->WorldPosition(system->Particles()[0]);
    // Half a second at 6 a second, counted from the release of the time scale; the 30 frozen
    // frames add nothing.
    EXPECT_NEAR(p.z, 3.0f, 1e-3f);
    // Free fall over 0.5 s is about 1.23. A tenth less is accepted, so the check does not depend
    // on how the fall is integrated.
    EXPECT_LT(p.y, 10.0f - 0.5f * 9.81f * 0.25f * 0.9f) << "it falls";
}

TEST_F(ParticleSystemTest, ALocalSystemCarriesItsParticlesWithItsObject) {
    ParticleSystem* system = Spray("Spray", {0, 0, 0}, 1, 6.0f);
    system->collision = false;
    system->simulationSpace = ParticleSystem::SimulationSpace::Local;
    // One frame to emit and ten moves of 0.1 put the particle at z = 1.
    RunFrames(11);
    // No frame runs between the move and the reading, so the offset of 5 comes from converting the
    // local position with the object's current transform.
    system->GetTransform()->SetPosition({5, 0, 0});
    const Vector3 p = system->WorldPosition(system->Particles()[0]);
    EXPECT_NEAR(p.x, 5.0f, 1e-4f);
    EXPECT_NEAR(p.z, 1.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, RestartsEachTimeItsObjectIsSwitchedOnAgain) {
    ParticleSystem* system = Spray("Spray", {0, 0, 0}, 4, 1.0f);
    system->collision = false;
    system->startLifetime = 0.25f;
    // 1.5 s covers the duration of 1 s and the particles' 0.25 s, so neither emission nor
    // particles are left.
    RunFrames(90);
    ASSERT_FALSE(system->IsAlive()) << "a one-shot effect that has played out";

    system->GetGameObject()->SetActive(false);
    // The particles are gone at once, without a frame in between. Switching on works in two
    // stages: the system is playing immediately, but its burst comes with the next frame.
    EXPECT_EQ(system->ParticleCount(), 0u);
    system->GetGameObject()->SetActive(true);
    EXPECT_TRUE(system->IsPlaying());
    RunFrames(1);
    EXPECT_EQ(system->ParticleCount(), 4u);

    // Switched off half way: it forgets its particles and starts over when back.
    system->GetGameObject()->SetActive(false);
    system->GetGameObject()->SetActive(true);
    EXPECT_EQ(system->ParticleCount(), 0u);
    RunFrames(1);
    EXPECT_EQ(system->ParticleCount(), 4u);

    // Without play-on-awake it waits to be told.
    system->playOnAwake = false;
    system->GetGameObject()->SetActive(false);
    system->GetGameObject()->SetActive(true);
    RunFrames(1);
    EXPECT_FALSE(system->IsAlive());
    system->Play();
    RunFrames(1);
    EXPECT_EQ(system->ParticleCount(), 4u);
    system->Clear();
    EXPECT_EQ(system->ParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, ReportsEachTouchedObjectToBothSidesOncePerFrame) {
    Target("Wall", {0, 0, 1}, {4, 4, 0.2f});
    ParticleSystem* system = Spray("Spray", {0, 0, 0}, 3, 6.0f);
    // Emitted at the end of the first frame, 0.1 a frame from then on: the three reach the wall's face
    // (0.9, less their radius of 0.05) together in the 10th frame and end there.
    RunFrames(9);
    EXPECT_EQ(trace, Trace{});
    RunFrames(1);
    // Three particles touch in the same frame but yield a single pair of entries, the emitter's
    // side first.
    EXPECT_EQ(trace, (Trace{"Spray touches Wall", "Wall touches Spray"}));
    EXPECT_EQ(system->ParticleCount(), 0u) << "a particle ends where it touches";
    // Further frames add nothing, as the particles that touched are gone.
    RunFrames(5);
    EXPECT_EQ(trace.size(), 2u);
}

TEST_F(ParticleSystemTest, FastParticlesSweepThroughThinCollidersAndSkipMaskedLayersAndTheirOwnObject) {
    Target("Near", {0, 0, 2}, {4, 4, 0.05f})->SetLayer(5);
    Target("Far", {0, 0, 7}, {4, 4, 0.05f});
    // The emitter stands inside its own box, which never counts.
    ParticleSystem* system = Spray("Spray", {0, 0, 0}, 1, 300.0f);  // 5 a frame
    system->GetGameObject()->AddComponent<BoxCollider>()->SetTrigger(true);
    // One bit per layer: this clears bit 5 and leaves the others set, so the box at 2 is passed
    // and the one at 7 still counts.
    system->collidesWith = ~(1u << 5);
    RunFrames(3);
    EXPECT_EQ(trace, (Trace{"Spray touches Far", "Far touches Spray"}));
}

TEST_F(ParticleSystemTest, WithoutItsCollisionModuleParticlesPassThrough) {
    Target("Wall", {0, 0, 1}, {4, 4, 0.2f});
    ParticleSystem* system = Spray("Spray", {0, 0, 0}, 3, 6.0f);
    system->collision = false;
    // 19 moves of 0.1 end at z = 1.9, well behind the wall's back at 1.1, and the lifetime of 2 s
    // is not over.
    RunFrames(20);
    EXPECT_EQ(trace, Trace{});
    EXPECT_EQ(system->ParticleCount(), 3u);
}

TEST_F(ParticleSystemTest, AnEmitterDestroyedByItsOwnCallbackIsNotReportedToTheTouchedSide) {
    class DestroySelf : public Script {
        LANEKEEP_COMPONENT(DestroySelf)

    public:
        void OnParticleCollision(GameObject*) override { Object::DestroyImmediate(GetGameObject()); }
    };
    Target("Wall", {0, 0, 1}, {4, 4, 0.2f});
    // A Ref tests false once its object is destroyed, so the check below does not touch freed
    // memory as a plain pointer would.
    const Ref<GameObject> spray(Spray("Spray", {0, 0, 0}, 1, 6.0f)->GetGameObject());
    // Added after the recorder that Spray put there. The trace shows the recorder's entry, so it
    // was called before the object went.
    spray->AddComponent<DestroySelf>();
    RunFrames(10);
    EXPECT_EQ(trace, Trace{"Spray touches Wall"});
    EXPECT_FALSE(spray);
    // One more frame shows that the particle step copes with a system that vanished in the middle
    // of its report.
    RunFrames(1);
}

TEST_F(ParticleSystemTest, DrawsEachParticleAsASquareOfItsColourThroughTheMainCamera) {
    Screen::SetSize(1080, 1920);
    GameObject* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<Camera>();
    camera->SetOrthographic(true);
    // The size is half the visible height: 1920 pixels over 10 units.
    camera->SetOrthographicSize(5.0f);  // 192 pixels a unit

    // At speed 0 both particles stay on the camera's axis and are drawn at the screen's centre,
    // (540, 960). A size of 0.5 is 96 pixels, so the edges lie 48 from there.
    ParticleSystem* system = Spray("Spray", {0, 0, 0}, 2, 0.0f);
    system->startSize = 0.5f;
    system->startColor = Color{1, 0, 0, 1};
    RunFrames(1);
    DrawList list;
    DrawParticles(list);
    ASSERT_EQ(list.Size(), 2u);
    const DrawQuad& quad = list.Quads()[0];
    EXPECT_NEAR(quad.corners[0].x, 540.0f - 48.0f, 0.1f);
    EXPECT_NEAR(quad.corners[2].y, 960.0f + 48.0f, 0.1f);
    EXPECT_EQ(quad.tint, (Color{1, 0, 0, 1}));

    // Only drawing is switched off; the particles themselves remain. The list is emptied first so
    // that the count comes from the second call alone.
    system->render = false;
    list.Clear();
    DrawParticles(list);
    EXPECT_EQ(list.Size(), 0u);
}

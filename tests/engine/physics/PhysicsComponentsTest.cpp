/*
 * Reads colliders, a body and a particle system from JSON object trees, checks the fields that
 * arrive, and then checks how live colliders turn their transform into world shapes.
 * ExpectShotFields runs first on the tree read from kShotPrefab and then on the copy Instantiate
 * makes of it, so a field lost in reading or in copying fails at the same expectation. The tree
 * itself stays out of PhysicsSystem's counts and the copy enters them, so the first count has to
 * be taken before the copy is made.
 */
#include "engine/physics/PhysicsComponents.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/ObjectTreeReader.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ParticleSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/GameObject.h"
#include "support/EngineWorld.h"

using namespace engine;

namespace {

class PhysicsComponents : public EngineWorld {};

// A shot template as a prefab file gives it: a trigger capsule, a body and a particle trail.
const char* const kShotPrefab = R"({
    "name": "Shot", "tag": "playBow", "layer": 9,
    "components": [
        {"type": "CapsuleCollider", "isTrigger": true, "center": [0, 0, 0.25], "radius": 0.1, "height": 0.8,
         "direction": 2},
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
        {"type": "ParticleSystem", "duration": 1.5, "looping": false, "startLifetime": 0.4, "startSpeed": 3,
         "startSize": 0.2, "startColor": "#FF8800", "gravityModifier": 0.5, "rateOverTime": 0, "burstCount": 12,
         "maxParticles": 50, "coneAngle": 30, "simulationSpace": "World", "collision": true,
         "collidesWith": 512, "render": false, "randomSeed": 7}
    ],
    "children": [
        {"name": "Box", "components": [{"type": "BoxCollider", "size": [1, 2, 3], "enabled": false}]},
        {"name": "Ball", "components": [{"type": "SphereCollider", "radius": 0.3}]}
    ]
})";

// An ASSERT that fails here leaves this function only, and the calling test goes on. Several
// expected values differ from the defaults seen in the bad-field test (capsule radius 0.5,
// direction Y, Local space, burst count 0), so a field that was skipped cannot pass as read.
void ExpectShotFields(const GameObject& shot) {
    const auto* capsule = shot.GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_TRUE(capsule->IsTrigger());
    EXPECT_EQ(capsule->Center(), (Vector3{0, 0, 0.25f}));
    EXPECT_FLOAT_EQ(capsule->Radius(), 0.1f);
    EXPECT_FLOAT_EQ(capsule->Height(), 0.8f);
    // The prefab gives the axis as a number: 2 is Z, while 3 is refused in the bad-field test.
    EXPECT_EQ(capsule->GetDirection(), CapsuleCollider::Direction::Z);
    ASSERT_NE(shot.GetComponent<Rigidbody>(), nullptr);
    EXPECT_TRUE(shot.GetComponent<Rigidbody>()->IsKinematic());

    const auto* trail = shot.GetComponent<ParticleSystem>();
    ASSERT_NE(trail, nullptr);
    EXPECT_FLOAT_EQ(trail->duration, 1.5f);
    EXPECT_FALSE(trail->looping);
    EXPECT_FLOAT_EQ(trail->startLifetime, 0.4f);
    EXPECT_FLOAT_EQ(trail->startSpeed, 3.0f);
    EXPECT_FLOAT_EQ(trail->startSize, 0.2f);
    // "#FF8800" split by channel: FF is 255/255 = 1, 88 is 136/255, 00 is 0, and with no alpha
    // digits alpha is 1.
    EXPECT_EQ(trail->startColor, (Color{1.0f, 136.0f / 255.0f, 0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(trail->gravityModifier, 0.5f);
    EXPECT_EQ(trail->burstCount, 12);
    EXPECT_EQ(trail->maxParticles, 50);
    EXPECT_FLOAT_EQ(trail->coneAngle, 30.0f);
    EXPECT_EQ(trail->simulationSpace, ParticleSystem::SimulationSpace::World);
    EXPECT_TRUE(trail->collision);
    EXPECT_EQ(trail->collidesWith, 512u);
    EXPECT_FALSE(trail->render);
    EXPECT_EQ(trail->randomSeed, 7u);

    // Children are looked up by name, so on the copy this also shows that the whole tree was
    // cloned and not just its root.
    const auto* box = shot.GetTransform()->Find("Box")->GetGameObject()->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Size(), (Vector3{1, 2, 3}));
    EXPECT_FALSE(box->Enabled());
    const auto* ball = shot.GetTransform()->Find("Ball")->GetGameObject()->GetComponent<SphereCollider>();
    ASSERT_NE(ball, nullptr);
    EXPECT_FLOAT_EQ(ball->Radius(), 0.3f);
}

}  // namespace

TEST_F(PhysicsComponents, AreReadFromPrefabFilesAndCopiedWhole) {
    std::unique_ptr<GameObject> prefab = ReadObjectTree(nlohmann::json::parse(kShotPrefab), "shot.json");
    ASSERT_NE(prefab, nullptr);
    EXPECT_FALSE(Log().Has(LogLevel::Warning, "shot.json"));
    ExpectShotFields(*prefab);
    EXPECT_EQ(PhysicsSystem::Instance().ColliderCount(), 0u) << "a template takes no part";

    GameObject* copy = Instantiate(prefab.get());
    ExpectShotFields(*copy);
    EXPECT_EQ(PhysicsSystem::Instance().ColliderCount(), 2u) << "the capsule and the ball; the box is off";
    EXPECT_EQ(PhysicsSystem::Instance().ParticleSystemCount(), 1u);
    // No play call is made: the copy is playing as soon as Instantiate returns, before a frame has
    // run.
    EXPECT_TRUE(copy->GetComponent<ParticleSystem>()->IsPlaying());
}

// Two kinds of bad value are kept apart. One that cannot be used (text for a number, direction 3,
// an unknown space name) is logged and the default stays; a negative size is readable and is
// raised to 0.
TEST_F(PhysicsComponents, BadFieldsAreLoggedAndKeepTheirDefaults) {
    const auto tree = ReadObjectTree(nlohmann::json::parse(R"({
        "name": "Bad",
        "components": [
            {"type": "CapsuleCollider", "direction": 3, "radius": "wide", "height": -2},
            {"type": "SphereCollider", "radius": -1},
            {"type": "ParticleSystem", "simulationSpace": "Screen", "burstCount": "many"}
        ]
    })"),
                                     "bad.json");
    // A bad field costs neither its component nor the tree: the rest is still built.
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(Log().Has(LogLevel::Warning, "direction"));
    EXPECT_TRUE(Log().Has(LogLevel::Warning, "radius"));
    EXPECT_TRUE(Log().Has(LogLevel::Warning, "simulationSpace"));
    EXPECT_TRUE(Log().Has(LogLevel::Warning, "burstCount"));
    const auto* capsule = tree->GetComponent<CapsuleCollider>();
    EXPECT_EQ(capsule->GetDirection(), CapsuleCollider::Direction::Y);
    EXPECT_FLOAT_EQ(capsule->Radius(), 0.5f);
    EXPECT_FLOAT_EQ(capsule->Height(), 0.0f) << "a negative height is taken as 0";
    EXPECT_FLOAT_EQ(tree->GetComponent<SphereCollider>()->Radius(), 0.0f);
    EXPECT_EQ(tree->GetComponent<ParticleSystem>()->simulationSpace, ParticleSystem::SimulationSpace::Local);
    EXPECT_EQ(tree->GetComponent<ParticleSystem>()->burstCount, 0);
}

// The stage already holds the physics system when the test begins, so the call below is a repeat
// and must leave the same instance in place.
TEST_F(PhysicsComponents, InstallTakesTheTriggerStage) {
    EXPECT_EQ(World::Current().SystemAt(FrameStage::Triggers), &PhysicsSystem::Instance());
    InstallPhysics();
    EXPECT_EQ(World::Current().SystemAt(FrameStage::Triggers), &PhysicsSystem::Instance());
}

TEST_F(PhysicsComponents, ShapesFollowTheTransformWithRadiiScaledByTheLargestAxis) {
    GameObject* go = GameObject::Create("Scaled");
    go->GetTransform()->SetPosition({1, 2, 3});
    // A quarter turn about y takes local +z to world +x and local +x to world -z; the expectations
    // below rest on this.
    go->GetTransform()->SetEulerAngles({0, 90, 0});
    go->GetTransform()->SetLocalScale({2, 3, 1});
    auto* sphere = go->AddComponent<SphereCollider>();
    sphere->SetCenter({0, 0, 1});
    const WorldShape ball = sphere->ToWorld();
    // Local centre (0, 0, 1) keeps its length under the z scale of 1, turns to (1, 0, 0) and is
    // added to the position: (2, 2, 3).
    EXPECT_NEAR(ball.centre.x, 2.0f, 1e-5f) << "the centre turns with the object";
    EXPECT_NEAR(ball.centre.z, 3.0f, 1e-5f);
    // The radius was not set, so this is the default 0.5 times the largest scale, 3.
    EXPECT_FLOAT_EQ(ball.radius, 1.5f);

    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->SetDirection(CapsuleCollider::Direction::X);
    capsule->SetRadius(0.25f);
    capsule->SetHeight(2.0f);
    const WorldShape pill = capsule->ToWorld();
    // 0.25 times 3. The two caps then take 1.5 of the length of 4, leaving a core of 2.5, half of
    // which is 1.25.
    EXPECT_FLOAT_EQ(pill.radius, 0.75f);
    // Height 2 along x scaled by 2 is 4 end to end; the core is that less both caps, along world -z.
    EXPECT_NEAR(pill.halfSegment.z, -1.25f, 1e-5f);
    EXPECT_NEAR(pill.halfSegment.x, 0.0f, 1e-5f);

    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize({1, 1, 1});
    const WorldShape crate = box->ToWorld();
    // A box scales on each axis by itself, unlike a radius: half of 1 times (2, 3, 1).
    EXPECT_EQ(crate.half, (Vector3{1.0f, 1.5f, 0.5f}));
    EXPECT_NEAR(crate.axes[0].z, -1.0f, 1e-5f);
}

// The physics step of a busy battle: 100 unit and monster hit boxes (trigger boxes), 20 damage zones
// (trigger balls) and 200 shots in flight (balls on kinematic bodies, swept every frame), beside the
// same field without shots, and with a tenth of the shots spraying colliding particles instead.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ParticleSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Script.h"
#include "engine/scene/Transform.h"

namespace {

using namespace engine;

// Counts the contacts it hears of, as a hit box's router would look at each.
class HitCounter : public Script {
    LANEKEEP_COMPONENT(HitCounter)

public:
    int64_t hits = 0;
    void OnTriggerEnter(Collider*) override { ++hits; }
    void OnTriggerStay(Collider*) override { ++hits; }
    void OnParticleCollision(GameObject*) override { ++hits; }
};

// A fixed sequence in [0, 1), so every run lays out the same field.
struct Lcg {
    uint32_t state = 12345u;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
};

struct Shot {
    GameObject* object;
    float z;
    float speed;  // units a frame, turning at the lane's ends
};

// The lane runs 40 along z and 6 across; players stand in its first half, monsters in its second.
class Field {
public:
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;
    ~Field() {
        for (GameObject* object : objects_)
            Object::DestroyImmediate(object);
    }

    Field(int32_t shots, int32_t particleShots) {
        Lcg random;
        for (int32_t i = 0; i < 100; ++i) {
            GameObject* unit = Make(i < 50 ? "Player" : "Monster");
            const float z = (i < 50 ? 5.0f : 20.0f) + 15.0f * random.Next();
            unit->GetTransform()->SetPosition({-3.0f + 6.0f * random.Next(), 0.8f, z});
            auto* box = unit->AddComponent<BoxCollider>();
            box->SetTrigger(true);
            box->SetSize({0.6f, 1.6f, 0.6f});
            unit->AddComponent<HitCounter>();
        }
        for (int32_t i = 0; i < 20; ++i) {
            GameObject* zone = Make("Zone");
            zone->GetTransform()->SetPosition(
                {-3.0f + 6.0f * random.Next(), 0.0f, 5.0f + 30.0f * random.Next()});
            auto* ball = zone->AddComponent<SphereCollider>();
            ball->SetTrigger(true);
            ball->SetRadius(1.3f);
            zone->AddComponent<HitCounter>();
        }
        for (int32_t i = 0; i < shots; ++i) {
            GameObject* shot = Make("Shot");
            const float z = 40.0f * random.Next();
            shot->GetTransform()->SetPosition({-3.0f + 6.0f * random.Next(), 0.5f + random.Next(), z});
            shot->AddComponent<SphereCollider>()->SetRadius(0.1f);
            shot->AddComponent<Rigidbody>();
            // 11 to 20 units a second at 60 frames a second, either way along the lane.
            const float speed = (11.0f + 9.0f * random.Next()) / 60.0f;
            shots_.push_back(Shot{shot, z, i % 2 == 0 ? speed : -speed});
            if (i < particleShots) {
                auto* spray = shot->AddComponent<ParticleSystem>();
                spray->simulationSpace = ParticleSystem::SimulationSpace::World;
                spray->collision = true;
                spray->startSpeed = 4.0f;
                spray->startSize = 0.1f;
                spray->startLifetime = 0.5f;
                spray->rateOverTime = 40.0f;  // about 20 in flight
                spray->coneAngle = 30.0f;
            }
        }
    }

    void MoveShots() {
        for (Shot& shot : shots_) {
            shot.z += shot.speed;
            if (shot.z < 0.0f || shot.z > 40.0f) shot.speed = -shot.speed;
            Transform* transform = shot.object->GetTransform();
            Vector3 p = transform->Position();
            p.z = shot.z;
            transform->SetPosition(p);
        }
    }

private:
    GameObject* Make(const char* name) {
        objects_.push_back(GameObject::Create(name));
        return objects_.back();
    }

    std::vector<GameObject*> objects_;
    std::vector<Shot> shots_;
};

// One frame: the shots move (as their scripts would in Update), then the step runs on the new positions.
void Frame(Field& field) {
    Time::BeginFrame(1.0 / 60.0, 1.0 / 60.0);
    field.MoveShots();
    PhysicsSystem::Instance().Advance();
}

void RunStep(benchmark::State& state, int32_t shots, int32_t particleShots) {
    Field field(shots, particleShots);
    for (int32_t i = 0; i < 60; ++i)  // settle: particles in flight, contacts open
        Frame(field);
    for (auto _ : state)
        Frame(field);
    const PhysicsSystem& physics = PhysicsSystem::Instance();
    state.counters["contacts"] = static_cast<double>(physics.ContactCount());
    state.counters["colliders"] = static_cast<double>(physics.ColliderCount());
}

void BM_PhysicsStepWithShots(benchmark::State& state) {
    RunStep(state, 200, 0);
}
BENCHMARK(BM_PhysicsStepWithShots)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepWithoutShots(benchmark::State& state) {
    RunStep(state, 0, 0);
}
BENCHMARK(BM_PhysicsStepWithoutShots)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepWithParticleShots(benchmark::State& state) {
    RunStep(state, 200, 20);
}
BENCHMARK(BM_PhysicsStepWithParticleShots)->Unit(benchmark::kMicrosecond);

}  // namespace

// World placement reads as the battle makes them: 100 units, each a root with a model below it and an
// effect below the model, read every frame while a tenth of them walks. Beside it the same reads worked
// out afresh every time from the local values (composing every level's matrix, as the transform did
// before it kept its world values), and a read right after each unit moved (nothing kept helps).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

constexpr int kUnits = 100;

struct Army {
    Army() {
        for (int i = 0; i < kUnits; ++i) {
            GameObject* unit = GameObject::Create("Unit");
            GameObject* model = GameObject::Create("Model", unit->GetTransform());
            GameObject* effect = GameObject::Create("Effect", model->GetTransform());
            unit->GetTransform()->SetLocalPosition(
                {static_cast<float>(i % 10), 0, static_cast<float>(i / 10)});
            unit->GetTransform()->SetLocalEulerAngles({0, static_cast<float>(i * 7), 0});
            model->GetTransform()->SetLocalPosition({0, 0.8f, 0});
            model->GetTransform()->SetLocalScale({1.04f, 1.04f, 1.04f});
            effect->GetTransform()->SetLocalPosition({0, 0.5f, 0.3f});
            units.push_back(unit->GetTransform());
            effects.push_back(effect->GetTransform());
        }
    }
    ~Army() {
        for (Transform* unit : units)
            GameObject::DestroyImmediate(unit->GetGameObject());
    }
    // A tenth of the units take a step (the walkers of this frame).
    void Walk(int frame) {
        for (int i = frame % 10; i < kUnits; i += 10)
            units[static_cast<size_t>(i)]->Translate({0, 0, 0.01f}, Space::World);
    }
    std::vector<Transform*> units;
    std::vector<Transform*> effects;
};

Vector3 FreshPosition(const Transform* t) {
    const Transform* parent = t->Parent();
    if (parent == nullptr) return t->LocalPosition();
    Matrix4x4 m = Matrix4x4::TRS(parent->LocalPosition(), parent->LocalRotation(), parent->LocalScale());
    for (const Transform* p = parent->Parent(); p != nullptr; p = p->Parent())
        m = Matrix4x4::TRS(p->LocalPosition(), p->LocalRotation(), p->LocalScale()) * m;
    return m.MultiplyPoint3x4(t->LocalPosition());
}

// Ten reads of every effect's world position a frame (targets, ranges, footprints).
void BM_KeptWorldPositions(benchmark::State& state) {
    Army army;
    int frame = 0;
    for (auto _ : state) {
        army.Walk(frame++);
        for (int read = 0; read < 10; ++read) {
            for (const Transform* effect : army.effects)
                benchmark::DoNotOptimize(effect->Position());
        }
    }
    state.SetItemsProcessed(state.iterations() * kUnits * 10);
}
BENCHMARK(BM_KeptWorldPositions);

void BM_FreshWorldPositions(benchmark::State& state) {
    Army army;
    int frame = 0;
    for (auto _ : state) {
        army.Walk(frame++);
        for (int read = 0; read < 10; ++read) {
            for (const Transform* effect : army.effects)
                benchmark::DoNotOptimize(FreshPosition(effect));
        }
    }
    state.SetItemsProcessed(state.iterations() * kUnits * 10);
}
BENCHMARK(BM_FreshWorldPositions);

// Every unit moves and its effect is read once: the kept values are always stale.
void BM_WorldPositionAfterEachMove(benchmark::State& state) {
    Army army;
    for (auto _ : state) {
        for (size_t i = 0; i < army.units.size(); ++i) {
            army.units[i]->Translate({0, 0, 0.01f}, Space::World);
            benchmark::DoNotOptimize(army.effects[i]->Position());
        }
    }
    state.SetItemsProcessed(state.iterations() * kUnits);
}
BENCHMARK(BM_WorldPositionAfterEachMove);

}  // namespace

// The Animators stage with 5,000 running animators (each a looping state with a scale and a position
// track and one event), in a whole world step and on its own, beside the bare curve evaluations the
// same poses take (the floor the stage cannot go below).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

constexpr int64_t kAnimators = 5000;

constexpr const char* kController = R"({"states": [{
    "name": "Pulse", "length": 1, "loop": true,
    "tracks": [
        {"path": "", "property": "scale", "keys": [[0, [1, 1, 1]], [0.5, [1.2, 1.2, 1]], [1, [1, 1, 1]]]},
        {"path": "", "property": "position", "keys": [[0, [0, 0, 0]], [0.5, [0, 10, 0]], [1, [0, 0, 0]]]}
    ],
    "events": [{"time": 0.5, "function": "OnPulse"}]
}]})";

std::shared_ptr<engine::AnimatorController> MakeController() {
    return engine::AnimatorController::FromJson("pulse", nlohmann::json::parse(kController), "bench");
}

struct AnimatedWorld {
    AnimatedWorld() {
        engine::InstallAnimation();
        controller = MakeController();
        for (int64_t i = 0; i < kAnimators; ++i) {
            auto* animator = engine::GameObject::Create("Pulsing")->AddComponent<engine::Animator>();
            animator->SetController(controller);
            // Spread over the loop, so that events fire on every frame rather than all at once.
            animator->Play("Pulse", 0, static_cast<float>(i) / kAnimators);
        }
        engine::World::Current().Step();
    }
    std::shared_ptr<engine::AnimatorController> controller;
};

AnimatedWorld& World() {
    static AnimatedWorld world;
    return world;
}

void BM_WorldStepWithRunningAnimators(benchmark::State& state) {
    World();
    for (auto _ : state)
        engine::World::Current().Step();
    state.SetItemsProcessed(state.iterations() * kAnimators);
}
BENCHMARK(BM_WorldStepWithRunningAnimators)->Unit(benchmark::kMicrosecond);

void BM_AnimatorsStage(benchmark::State& state) {
    World();
    for (auto _ : state)
        engine::AnimatorSystem::Instance().Advance();
    state.SetItemsProcessed(state.iterations() * kAnimators);
}
BENCHMARK(BM_AnimatorsStage)->Unit(benchmark::kMicrosecond);

// The six component curves of each animator evaluated at its own time, and nothing else.
void BM_BareCurveEvaluations(benchmark::State& state) {
    const auto controller = MakeController();
    const engine::AnimatorState& pulse = controller->Layers()[0].states[0];
    std::vector<float> times(kAnimators);
    for (int64_t i = 0; i < kAnimators; ++i)
        times[static_cast<size_t>(i)] = static_cast<float>(i) / kAnimators;
    float step = 0.0f;
    for (auto _ : state) {
        float sum = 0.0f;
        step += 1.0f / 60.0f;
        for (float t : times) {
            const float at = t + step - static_cast<float>(static_cast<int>(t + step));
            for (const engine::AnimatorTrack& track : pulse.tracks) {
                for (size_t c = 0; c < track.curves.size(); ++c) {
                    if ((track.mask & (1u << c)) != 0) sum += track.curves[c].Evaluate(at);
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kAnimators);
}
BENCHMARK(BM_BareCurveEvaluations)->Unit(benchmark::kMicrosecond);

}  // namespace

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

constexpr int kTweens = 5000;

// 5,000 endless tweens on plain floats, all eases in turn: one frame of the tween system.
void BM_AdvanceRunningTweens(benchmark::State& state) {
    std::vector<float> values(kTweens, 0.0f);
    for (int i = 0; i < kTweens; ++i) {
        float* value = &values[static_cast<size_t>(i)];
        Tween::To<float>([value] { return *value; }, [value](const float& v) { *value = v; }, 1.0f,
                         1.0f + i * 1e-4f)
            .SetEase(static_cast<Ease>(i % 31))
            .SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) {
        TweenSystem::Instance().Step(1.0 / 60.0, 1.0 / 60.0);
        benchmark::DoNotOptimize(values.data());
    }
    TweenSystem::Instance().KillAll();
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_AdvanceRunningTweens);

// Short tweens started and finished all the time, as floating texts and button bounces do: 50 new
// 0.5 s tweens a frame on top of the ~1,500 in flight, each with a completion callback.
void BM_ShortTweenChurn(benchmark::State& state) {
    std::vector<float> values(kTweens, 0.0f);
    int64_t completed = 0;
    size_t next = 0;
    for (auto _ : state) {
        for (int i = 0; i < 50; ++i) {
            float* value = &values[next];
            next = (next + 1) % values.size();
            Tween::To<float>([value] { return *value; }, [value](const float& v) { *value = v; }, 1.0f, 0.5f)
                .SetEase(Ease::OutQuad)
                .OnComplete([&completed] { ++completed; });
        }
        TweenSystem::Instance().Step(1.0 / 60.0, 1.0 / 60.0);
        benchmark::DoNotOptimize(values.data());
    }
    TweenSystem::Instance().KillAll();
    benchmark::DoNotOptimize(completed);
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_ShortTweenChurn);

// The same count of bare ease evaluations: the floor under the tween system's cost.
void BM_BareEaseEvaluations(benchmark::State& state) {
    float t = 0.1f;
    for (auto _ : state) {
        float sum = 0.0f;
        for (int i = 0; i < kTweens; ++i)
            sum += EaseValue(static_cast<Ease>(i % 31), t + i * 1e-5f);
        benchmark::DoNotOptimize(sum);
        t = t > 0.9f ? 0.1f : t + 0.01f;
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_BareEaseEvaluations);

}  // namespace

// The per-frame cost of the engine with many active scripts, beside the bare cost of the same number
// of virtual Update calls (the floor no frame can go below).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Script.h"
#include "engine/scene/World.h"

namespace {

class Ticker : public engine::Script {
    LANEKEEP_COMPONENT(Ticker)

public:
    int64_t ticks = 0;
    void Update() override { ++ticks; }
};

struct World10k {
    explicit World10k(int64_t count) {
        for (int64_t i = 0; i < count; ++i)
            engine::GameObject::Create("Ticker")->AddComponent<Ticker>();
        engine::World::Current().Step();  // everyone starts
    }
};

void BM_FrameWithActiveScripts(benchmark::State& state) {
    static World10k world(state.range(0));
    for (auto _ : state)
        engine::World::Current().Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithActiveScripts)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_BareVirtualUpdates(benchmark::State& state) {
    std::vector<std::unique_ptr<engine::Script>> scripts;
    for (int64_t i = 0; i < state.range(0); ++i)
        scripts.push_back(std::make_unique<Ticker>());
    for (auto _ : state) {
        for (auto& s : scripts)
            s->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareVirtualUpdates)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

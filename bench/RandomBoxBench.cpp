// The blind box's drawing of three cards beside as many raw draws of the random source.
#include <benchmark/benchmark.h>

#include <vector>

#include "data/PlayerDate.h"
#include "engine/core/Random.h"
#include "meta/RandomBox.h"
#include "meta/SkinManager.h"

namespace {

// Every run starts from the same seed and fresh save data; the static extenSaveData is overwritten
// here and not restored afterwards.
void BM_RandomBoxDraw(benchmark::State& state) {
    engine::Random::InitState(1);
    PlayerDate::extenSaveData = ExtenSaveData{};
    PlayerDate::extenSaveData.PrizeUnitID = 1;
    PlayerDate::extenSaveData.PrizeItemID = 6;
    // Called ahead of the loop so that any first-use setup stays out of the timing.
    SkinManager::m_Instance();
    RandomBox box;
    box.saveRecords = false;
    std::vector<BoxItem> items;
    for (auto _ : state) {
        box.Draw(items);
        benchmark::DoNotOptimize(items.data());
    }
}
// The fixed count, with the fixed seed, keeps the number of draws equal between runs.
BENCHMARK(BM_RandomBoxDraw)->Iterations(100'000);

void BM_RawRandomDraw(benchmark::State& state) {
    engine::Random::InitState(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::Random::NextRaw());
}
BENCHMARK(BM_RawRandomDraw)->Iterations(100'000);

}  // namespace

// The fly overlay's burst engine under a steady stream of rewards: every frame starts one or four coin
// bursts of 50 icons (the icon count of a reward of six digits or more) and advances every running burst
// by one frame of 1/60 s, for 20 s of game time. Reports the time per frame, the icons in flight, the
// bursts the pool made, and the heap allocations per frame after 3 s of warm-up (counted by the operator
// new below): once the pool has grown, a burst reuses a freed one with its icons.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "battle/interface/TutorialManager.h"
#include "data/PlayerDate.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/SceneFiles.h"
#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceServices.h"
#include "engine/platform/Http.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/GameInstall.h"
#include "home/UI_Animation_FlyCoins.h"
#include "meta/KUI_Coins.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<int64_t> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// The compiler sees the benchmark's own registrations pair this new with the frees below and takes
// them for a mismatch; both sides are malloc and free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using namespace engine;

constexpr int32_t kFramesPerSecond = 60;
constexpr int32_t kSeconds = 20;
constexpr int32_t kWarmUpFrames = 3 * kFramesPerSecond;
constexpr int32_t kIcons = 50;

// The game started headless past the tutorial, on the home screen, with the fly overlay open.
struct Game {
    Game() {
        char pattern[] = "/tmp/lanekeep-bench-XXXXXX";
        const char* dir = mkdtemp(pattern);
        const std::string dataDir = dir != nullptr ? dir : "/tmp";
        ContentRoot::Locate();
        auto device = std::make_unique<ScriptedDeviceServices>();
        device->SetPersistentDataPath(dataDir);
        Application::Use(std::move(device));
        Clocks::UseScripted(DateTime(2026, 3, 14, 9, 30, 0, DateTimeKind::Utc), TimeSpan::FromHours(8));
        Http::Use(std::make_unique<ScriptedHttpClient>());
        PlayerPrefs::Use(PrefsStore::OpenInMemory());
        Settings::Load(ContentRoot::Path(), dataDir);
        Random::InitState(12345);
        Time::Reset();
        Input::Reset();
        InstallGame();
        World& world = World::Current();
        SceneFiles::Install(world.Scenes());
        world.Scenes().LoadScene(0);
        bool started = false;
        for (int frame = 0; frame < 600 && !started; ++frame) {
            world.Step();
            const Scene* active = world.Scenes().ActiveScene();
            started = active != nullptr && active->Name() == "Main";
        }
        TutorialManager::m_Instance()->isTutorial = false;
        world.RunFrames(60);
        flies = KUI_Coins::Current()->mFlyCoins.Get();
    }
    UI_Animation_FlyCoins* flies = nullptr;
};

void BM_CoinBurstStream(benchmark::State& state) {
    static Game game;
    UI_Animation_FlyCoins* flies = game.flies;
    if (flies == nullptr) {
        state.SkipWithError("the fly overlay has no burst engine");
        return;
    }
    const int32_t perFrame = static_cast<int32_t>(state.range(0));
    const float step = 1.0f / kFramesPerSecond;
    const Vector3 to{900.0f, 1800.0f, 0.0f};
    int64_t frames = 0;
    int64_t measured = 0;
    double seconds = 0.0;
    double inFlight = 0.0;
    for (auto _ : state) {
        allocations = 0;
        measured = 0;
        for (int32_t frame = 0; frame < kFramesPerSecond * kSeconds; ++frame) {
            const bool warm = frame >= kWarmUpFrames;
            counting = warm;
            const auto begin = std::chrono::steady_clock::now();
            for (int32_t i = 0; i < perFrame; ++i) {
                const Vector3 from{200.0f + 150.0f * static_cast<float>(i), 900.0f, 0.0f};
                flies->StartFlyCoins(kIcons, from, to, 0.15f, 0.55f, 10.0f, 0.25f, 0.25f, 0.25f, 0.8f, {},
                                     {});
            }
            flies->Advance(step);
            const auto end = std::chrono::steady_clock::now();
            counting = false;
            ++frames;
            if (warm) {
                ++measured;
                seconds += std::chrono::duration<double>(end - begin).count();
                inFlight += static_cast<double>(flies->Running(FlyType::eCoin)) * kIcons;
            }
        }
        // Let the stream land before the next repetition.
        for (int32_t frame = 0; frame < 2 * kFramesPerSecond; ++frame)
            flies->Advance(step);
    }
    const double samples = static_cast<double>(std::max<int64_t>(measured * state.iterations(), 1));
    state.counters["us_per_frame"] = seconds / samples * 1e6;
    state.counters["icons_in_flight"] = inFlight / samples;
    state.counters["bursts_made"] = static_cast<double>(flies->BurstsMade());
    state.counters["allocs_per_frame"] =
        measured > 0 ? static_cast<double>(allocations.load()) / static_cast<double>(measured) : 0.0;
    state.SetItemsProcessed(frames);
}
BENCHMARK(BM_CoinBurstStream)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace

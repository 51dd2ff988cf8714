// The battle HUD's floating texts under churn: 1,000 numbers a second (damage mostly, crystals and
// critical-hit words among them) for a minute of game time at 60 frames a second, their flights advanced
// by the tween system as a frame does. Reports the texts the two pools made (at most 15 + 15) and the
// heap allocations per number after the first second of warm-up, counted by the operator new below.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "battle/ModeLogicManager.h"
#include "battle/interface/KUI_GamePanel.h"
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
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "game/GameInstall.h"
#include "home/KUI_CompoundPanel.h"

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
constexpr int32_t kSeconds = 60;
constexpr int32_t kNumbersPerSecond = 1000;

// The game started headless past the tutorial, in a battle of level 5 entered from the home screen.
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
        PlayerDate::mPlayLevel = 5;
        world.RunFrames(60);
        // The start button, then the preparation's start once it has come in, then the black fade.
        if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) {
            home->OnClickStartBtn();
            world.RunFrames(20);
            home->OnClickStartBtnStartGame();
        }
        world.RunFrames(40);
        hud = KUI_GamePanel::Current();
    }
    KUI_GamePanel* hud = nullptr;
};

void BM_FloatingTextChurn(benchmark::State& state) {
    static Game game;
    KUI_GamePanel* hud = game.hud;
    if (hud == nullptr) {
        state.SkipWithError("the battle did not start");
        return;
    }
    // Crystals rise while the camera looks from behind the player's side.
    if (Camera* camera = Camera::Main()) {
        const Vector3 at = camera->GetTransform()->Position();
        camera->GetTransform()->SetPosition(Vector3{at.x, at.y, -20.0f});
    }
    const std::string crit = "CRIT";
    const Color gold{1.0f, 0.85f, 0.2f, 1.0f};
    const double step = 1.0 / kFramesPerSecond;
    int64_t numbers = 0;
    int64_t afterWarmUp = 0;
    for (auto _ : state) {
        allocations = 0;
        afterWarmUp = 0;
        int32_t due = 0;
        for (int32_t frame = 0; frame < kFramesPerSecond * kSeconds; ++frame) {
            const bool warm = frame >= kFramesPerSecond;
            counting = warm;
            // 1,000 a second over 60 frames: 16 or 17 a frame.
            const int32_t count = (frame + 1) * kNumbersPerSecond / kFramesPerSecond - due;
            due += count;
            for (int32_t i = 0; i < count; ++i) {
                const Vector3 at{static_cast<float>(i % 5) - 2.0f, 1.0f, static_cast<float>(frame % 30)};
                if (i % 8 == 7)
                    hud->StartFlyTxt1(at, crit, FlyTxtType::eMinusHp, gold);
                else
                    hud->StartFlyTxt(at, 37 + i * 11,
                                     i % 4 == 3 ? FlyTxtType::eAddGold : FlyTxtType::eMinusHp);
            }
            TweenSystem::Instance().Step(step, step);
            counting = false;
            numbers += count;
            if (warm) afterWarmUp += count;
        }
    }
    state.counters["numbers"] = static_cast<double>(numbers);
    state.counters["texts_made"] = static_cast<double>(hud->mNumbers.mCurHpCount + hud->mWords.mCurHpCount);
    state.counters["allocs_per_number"] =
        afterWarmUp > 0 ? static_cast<double>(allocations.load()) / static_cast<double>(afterWarmUp) : 0.0;
    state.SetItemsProcessed(numbers);
}
BENCHMARK(BM_FloatingTextChurn)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace

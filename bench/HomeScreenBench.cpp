// The game's home screen, started headless as the tests start it: one whole game-thread frame (input with
// a pointer move, scripts, tweens, the layout step) and the draw list the window would present, beside
// the layout step and the draw list alone.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <memory>
#include <string>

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
#include "engine/render/FrameRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "game/GameInstall.h"

namespace {

using namespace engine;

// The game on its home screen, with the scripted services of the headless tests and a data folder of
// its own.
struct HomeScreen {
    HomeScreen() {
        char pattern[] = "/tmp/lanekeep-bench-XXXXXX";
        const char* dir = mkdtemp(pattern);
        dataDir = dir != nullptr ? dir : "/tmp";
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
        for (int frame = 0; frame < 600 && !started; ++frame) {
            world.Step();
            const Scene* active = world.Scenes().ActiveScene();
            started = active != nullptr && active->Name() == "Main";
        }
        world.RunFrames(60);  // the panels open and settle
    }

    std::string dataDir;
    bool started = false;
};

HomeScreen& Home() {
    static HomeScreen home;
    return home;
}

void BM_HomeScreenFrame(benchmark::State& state) {
    if (!Home().started) {
        state.SkipWithError("the main scene did not take over");
        return;
    }
    int64_t frame = 0;
    size_t quads = 0;
    for (auto _ : state) {
        const float x = 300.0f + static_cast<float>(frame++ % 200);
        Input::Queue(InputEvent{InputEvent::Kind::PointerMove, KeyCode::None, {x, 900.0f}});
        World::Current().Step();
        quads = FrameRenderer::FrameDrawList().Size();
    }
    state.counters["quads"] = static_cast<double>(quads);
}
BENCHMARK(BM_HomeScreenFrame)->Unit(benchmark::kMicrosecond);

void BM_HomeScreenLayoutAndDrawList(benchmark::State& state) {
    if (!Home().started) {
        state.SkipWithError("the main scene did not take over");
        return;
    }
    size_t quads = 0;
    for (auto _ : state) {
        Canvas::UpdateCanvases();
        quads = FrameRenderer::FrameDrawList().Size();
    }
    state.counters["quads"] = static_cast<double>(quads);
}
BENCHMARK(BM_HomeScreenLayoutAndDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

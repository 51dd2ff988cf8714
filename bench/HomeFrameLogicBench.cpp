// The game logic of one headless frame on the open home at stage 9 (the bars, the home panel's Run, the
// fight show's fighters, the panel manager and everything else a frame steps; the headless back end draws
// nothing) beside the same frame with the home closed (its bars hidden, the fight show stopped), as a
// battle leaves it. The goal is at most 1 ms of game logic for the open home.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "battle/ModeLogicManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/UIManager.h"
#include "game/GameBootstrap.h"
#include "home/KUI_CompoundPanel.h"

namespace {

using namespace engine;

struct HomeAtStageNine {
    HomeAtStageNine() {
        Log::SetMinimumLevel(LogLevel::Warning);
        dataDir =
            std::filesystem::temp_directory_path() / ("lanekeep-home-bench-" + std::to_string(getpid()));
        GameStartOptions options;
        options.dataDir = dataDir.string();
        options.seed = 1;
        options.scripted = true;
        options.language = "en";
        options.saveFile = std::string(LANEKEEP_SOURCE_DIR) + "/content/sessions/saves/level-9.json";
        GameBootstrap::Start(options);
        World& world = World::Current();
        for (int frame = 0; frame < 600; ++frame) {
            world.Step();
            const Scene* active = world.Scenes().ActiveScene();
            if (active != nullptr && active->Name() == "Main") break;
        }
        // The fight show's pair is on stage after 1 s.
        for (int frame = 0; frame < 150; ++frame)
            world.Step();
    }
    ~HomeAtStageNine() {
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    std::filesystem::path dataDir;
};

HomeAtStageNine& Game() {
    static HomeAtStageNine game;
    return game;
}

void BM_HomeFrameOpen(benchmark::State& state) {
    Game();
    World& world = World::Current();
    for (auto _ : state)
        world.Step();
    state.SetLabel(ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_CompoundPanel") ? "home open" : "?");
    state.counters["fighters"] =
        static_cast<double>(ModeLogicManager::m_Instance()->AttackAnimBaseList.size());
}
BENCHMARK(BM_HomeFrameOpen)->Unit(benchmark::kMicrosecond);

void BM_HomeFrameClosed(benchmark::State& state) {
    Game();
    World& world = World::Current();
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    panels->CloseUI("KUI_CompoundPanel", true, false, nullptr, 1.0f, {});
    UIManager::m_Instance()->IsShowMainInterfaceBtn(false);
    for (int frame = 0; frame < 60; ++frame)
        world.Step();
    for (auto _ : state)
        world.Step();
    state.SetLabel(panels->CheckIsActive("KUI_CompoundPanel") ? "?" : "home closed");
    // Back to the open home for whatever runs next.
    panels->OpenUI("KUI_CompoundPanel", true, nullptr, 1.0f, true, {});
    UIManager::m_Instance()->IsShowMainInterfaceBtn(true);
    for (int frame = 0; frame < 150; ++frame)
        world.Step();
}
BENCHMARK(BM_HomeFrameClosed)->Unit(benchmark::kMicrosecond);

// The home's own share: the panel's Run and the bar's Run for one frame's seconds.
void BM_HomePanelRun(benchmark::State& state) {
    Game();
    KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
    for (auto _ : state)
        home->Run(1.0f / 60.0f);
}
BENCHMARK(BM_HomePanelRun)->Unit(benchmark::kMicrosecond);

}  // namespace

// The battle HUD "kui_gamepanel" on the game thread at 1080 x 1920, in a boss battle of level 10 with
// 100 world HP bars shown (GameModeHpShow, as bases and barricades carry them): the HUD's per-frame work
// with its counters, the boss bar draining and every world bar changing, then layout, the composed draw
// list and its submission to SDL's renderer, whose drawing happens at present, off this thread on a
// GPU. Beside it the same frame without the world bars, and the headless software picture of the frame
// (the screenshot path), reported apart.
//
// The label names the renderer (HeadlessHome.h).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "HeadlessHome.h"
#include "battle/ModeLogicManager.h"
#include "battle/interface/GameModeHpShow.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/interface/MultiHpBar.h"
#include "battle/interface/TutorialManager.h"
#include "data/PlayerDate.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "framework/ABUIManagerDepend.h"
#include "home/KUI_CompoundPanel.h"

namespace {

using namespace engine;

using bench::kHeight;
using bench::kWidth;
using bench::SubmitFrame;
using bench::Target;
using bench::TheTarget;

constexpr int32_t kBars = 100;
constexpr float kFrame = 1.0f / 60.0f;

// The game started headless, a boss battle of level 10 entered from the home screen and run until its
// HUD is in the fight, and 100 world HP bars copied from a barricade's.
// The first world HP bar below `at` (a base's or a barricade's "HpShow" with its fill).
GameObject* FindBar(Transform* at) {
    if (at->GetGameObject()->Name() == "HpShow" && at->Find("hpProgress") != nullptr)
        return at->GetGameObject();
    for (int32_t i = 0; i < at->ChildCount(); ++i) {
        if (GameObject* found = FindBar(at->GetChild(i))) return found;
    }
    return nullptr;
}

struct Battle {
    Battle() : home(LogLevel::Error) {
        World& world = World::Current();
        TutorialManager::m_Instance()->isTutorial = false;
        PlayerDate::mPlayLevel = 10;
        // The home's start button, the preparation's start once it has come in, then the black fade and
        // the switch to the battlefield, as a player enters a battle.
        if (auto* compound = ABUIManagerDepend::m_Instance()->GetUI<KUI_CompoundPanel>("KUI_CompoundPanel")) {
            compound->OnClickStartBtn();
            world.RunFrames(80);
            compound->OnClickStartBtnStartGame();
        }
        for (int frame = 0; frame < 300; ++frame)
            world.Step();
        hud = KUI_GamePanel::Current();
        GameObject* sample = nullptr;
        for (GameObject* root : world.Scenes().ActiveScene()->GetRootGameObjects()) {
            sample = FindBar(root->GetTransform());
            if (sample != nullptr) break;
        }
        for (int32_t i = 0; sample != nullptr && i < kBars; ++i) {
            GameObject* copy = Instantiate(sample);
            copy->GetTransform()->SetPosition(
                {-6.0f + 1.3f * static_cast<float>(i % 10), 1.0f, 10.0f + 4.0f * static_cast<float>(i / 10)});
            GameObject* fill = copy->GetTransform()->Find("hpProgress")->GetGameObject();
            bars.push_back(std::make_unique<GameModeHpShow>(copy, fill));
            bars.back()->ChangeHpColor(i % 2 == 0);
        }
        if (hud != nullptr) hud->InitBossHp(5, 120000);
    }
    // The game thread's HUD work of one frame: the HUD's own, a hit on the boss, the boss bar's drain
    // and, with `worldBars`, every world bar changing and counting down.
    void Tick(bool worldBars) {
        ++ticks;
        if (hud != nullptr) {
            hud->Run(kFrame);
            if (ticks % 10 == 0) hud->UpdateBossHpShow(40.0f);
            if (MultiHpBar* boss = hud->BossBar()) boss->HpUpdate(kFrame * boss->mSpeedRate);
        }
        if (!worldBars) return;
        for (size_t i = 0; i < bars.size(); ++i) {
            const auto hp = static_cast<float>((ticks + static_cast<int64_t>(i) * 7) % 100);
            bars[i]->ChangeHp(hp, 100.0f);
            bars[i]->Run(kFrame);
        }
    }
    void ShowBars(bool show) {
        for (const auto& bar : bars)
            bar->ShowHp(show);
    }

    bench::HeadlessHome home;
    KUI_GamePanel* hud = nullptr;
    std::vector<std::unique_ptr<GameModeHpShow>> bars;
    int64_t ticks = 0;
};

Battle& TheBattle() {
    static Battle battle;
    return battle;
}

// Arg: 1 with the 100 world bars shown and changing every frame, 0 without them.
void BM_BattleHudFrameSubmittedToSdl(benchmark::State& state) {
    Battle& battle = TheBattle();
    if (battle.hud == nullptr || !ModeLogicManager::m_Instance()->isGaming) {
        state.SkipWithError("the battle did not start");
        return;
    }
    const bool worldBars = state.range(0) != 0;
    battle.ShowBars(worldBars);
    Target& target = TheTarget();
    DrawList list;
    battle.Tick(worldBars);
    SubmitFrame(target, list);
    SDL_RenderPresent(target.renderer);
    for (auto _ : state) {
        battle.Tick(worldBars);
        SubmitFrame(target, list);
        state.PauseTiming();
        SDL_RenderPresent(target.renderer);
        state.ResumeTiming();
    }
    state.counters["world_bars"] = worldBars ? static_cast<double>(battle.bars.size()) : 0.0;
    state.counters["quads"] = static_cast<double>(target.gpu->LastStats().quads);
    state.counters["batches"] = static_cast<double>(target.gpu->LastStats().batches);
    state.SetLabel(target.name);
}
BENCHMARK(BM_BattleHudFrameSubmittedToSdl)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The headless picture of the same frame, rasterized in software at the window's size.
void BM_BattleHudFrameRasterizedInSoftware(benchmark::State& state) {
    Battle& battle = TheBattle();
    battle.ShowBars(true);
    Texture2D frame("frame", kWidth, kHeight);
    const float scale = static_cast<float>(kWidth) / static_cast<float>(Screen::Width());
    for (auto _ : state) {
        battle.Tick(true);
        FrameRenderer::RenderFrame(frame, scale);
        benchmark::DoNotOptimize(frame.Pixels().data());
    }
}
BENCHMARK(BM_BattleHudFrameRasterizedInSoftware)->Unit(benchmark::kMillisecond);

}  // namespace

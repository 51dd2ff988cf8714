// The battle's cost. The busiest tick: a battle of a mid level entered from the home screen as a player
// does, 50 player units of every kind against 50 monsters of every kind on the field, timing the battle
// controller's tick (ModeLogicManager::Update) alone, without the frame's scripts, layout or drawing.
// Beside it the same field on the tick where every unit re-targets at once: the behaviours' 0.2 s
// monster search, which the units otherwise run on ticks of their own, all falls due together.
// And a headless battle of that level on the fixed step: 60 s of battle (3600 frames of the whole
// headless frame, recruits bought as gold allows), reported as a multiple of real time.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "battle/ModeLogicBase.h"
#include "battle/ModeLogicManager.h"
#include "battle/interface/KUI_EndPanel.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/interface/TutorialManager.h"
#include "battle/units/PlayBase.h"
#include "battle/units/PlayType.h"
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
#include "engine/scene/World.h"
#include "framework/ABUIManagerDepend.h"
#include "game/GameInstall.h"
#include "home/KUI_CompoundPanel.h"

namespace {

using namespace engine;

constexpr int32_t kMidLevel = 15;
constexpr int32_t kUnits = 50;
constexpr int32_t kFramesPerSecond = 60;
constexpr int32_t kBattleSeconds = 60;

// The game started headless past the tutorial on a mid level, on its home screen.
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
        for (int frame = 0; frame < 600 && !started; ++frame) {
            world.Step();
            const Scene* active = world.Scenes().ActiveScene();
            started = active != nullptr && active->Name() == "Main";
        }
        TutorialManager::m_Instance()->isTutorial = false;
        PlayerDate::mPlayLevel = kMidLevel;
        world.RunFrames(60);  // the panels open and settle
    }

    // A battle of the level, entered by the home's start button; false when it did not start.
    bool EnterBattle() {
        KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
        if (home == nullptr) return false;
        // The start button, then the preparation's start once it has come in, then the black fade.
        home->OnClickStartBtn();
        World::Current().RunFrames(20);
        home->OnClickStartBtnStartGame();
        World::Current().RunFrames(40);
        const ModeLogicManager* battle = ModeLogicManager::m_Instance();
        return battle->mCurMode != nullptr && battle->isGaming && battle->IsEnd;
    }

    bool started = false;
};

Game& TheGame() {
    static Game game;
    return game;
}

// Enters a battle and fields 50 units and 50 monsters of every kind under the attack order, 3 s into
// their meeting; null when the battle did not start.
ModeLogicManager* BusiestBattle(benchmark::State& state) {
    Game& game = TheGame();
    if (!game.started || !game.EnterBattle()) {
        state.SkipWithError("the battle did not start");
        return nullptr;
    }
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    for (int32_t i = 0; i < kUnits; ++i) {
        battle->CreateArmy(i % 4);
        battle->MonterCreatArmy(static_cast<MonterArmyType>(i % 4));
    }
    // They take their places, the behaviours bind and the armies meet.
    battle->ChangeArmyState(ArmyStateType::eAttack);
    battle->armyStateType = ArmyStateType::eAttack;
    World::Current().RunFrames(kFramesPerSecond * 3);
    return battle;
}

// Home from the battle: through the results panel's button once the battle has ended (the panel has
// replaced the HUD, which refuses to leave then), else through the HUD's.
void GoHome(KUI_GamePanel* hud) {
    KUI_EndPanel* results = KUI_EndPanel::Current();
    if (results != nullptr && ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_EndPanel"))
        results->EndBack(false);
    else if (hud != nullptr)
        hud->BackHome();
}

void LeaveBattle(benchmark::State& state, const ModeLogicManager& battle) {
    state.counters["units"] = static_cast<double>(battle.mCurMode->playBaseList.size());
    state.counters["monsters"] = static_cast<double>(battle.mCurMode->monterBaseList.size());
    GoHome(KUI_GamePanel::Current());
    World::Current().RunFrames(2);
}

constexpr float kStep = 1.0f / static_cast<float>(kFramesPerSecond);

void BM_BusiestBattleTick(benchmark::State& state) {
    ModeLogicManager* battle = BusiestBattle(state);
    if (battle == nullptr) return;
    for (auto _ : state)
        battle->Update(kStep, kStep);
    LeaveBattle(state, *battle);
}
BENCHMARK(BM_BusiestBattleTick)->Unit(benchmark::kMicrosecond);

// The same tick with every unit's search clock run out, so each one looks for its monster in it (the
// clocks are wound in the timed loop: a store per unit, next to nothing beside the searches).
void BM_BusiestBattleTickEveryUnitRetargets(benchmark::State& state) {
    ModeLogicManager* battle = BusiestBattle(state);
    if (battle == nullptr) return;
    for (auto _ : state) {
        for (const std::shared_ptr<PlayBase>& unit : battle->mCurMode->playBaseList) {
            if (PlayType* behaviour = unit->GetPlayType()) behaviour->time = behaviour->maxTime;
        }
        battle->Update(kStep, kStep);
    }
    LeaveBattle(state, *battle);
}
BENCHMARK(BM_BusiestBattleTickEveryUnitRetargets)->Unit(benchmark::kMicrosecond);

void BM_MidLevelBattleOnTheFixedStep(benchmark::State& state) {
    Game& game = TheGame();
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    size_t units = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool entered = game.started && game.EnterBattle();
        state.ResumeTiming();
        if (!entered) {
            state.SkipWithError("the battle did not start");
            return;
        }
        const auto from = std::chrono::steady_clock::now();
        World& world = World::Current();
        KUI_GamePanel* hud = KUI_GamePanel::Current();
        for (int32_t frame = 0; frame < kFramesPerSecond * kBattleSeconds; ++frame) {
            // A press on the next recruit card every second, as gold and the cap allow.
            if (hud != nullptr && frame % kFramesPerSecond == 0)
                hud->CreateArmy(frame / kFramesPerSecond % 4);
            world.Step();
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
        gameSeconds += kBattleSeconds;
        const ModeLogicManager* battle = ModeLogicManager::m_Instance();
        units = battle->mCurMode->playBaseList.size() + battle->mCurMode->monterBaseList.size();
        state.PauseTiming();
        GoHome(hud);
        world.RunFrames(2);
        state.ResumeTiming();
    }
    state.counters["x_realtime"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
    state.counters["units_at_end"] = static_cast<double>(units);
}
BENCHMARK(BM_MidLevelBattleOnTheFixedStep)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

#include "battle/enemies/MonterBase.h"
#include "battle/enemies/MonterType.h"
#include "battle/enemies/MonterTypeBoss2.h"
#include "battle/enemies/MonterTypeBoss3.h"
#include "engine/scene/Transform.h"

namespace {

// 50 sword monsters against 50 player units of every kind, engaged: the battle controller's tick (range 0)
// and the tick in which every monster's unit and barricade searches fall due at once (range 1), beside the
// tick of the same battle with nobody recruited by the benchmark (range 2: the opening miners and what
// the level spawns by itself).
void BM_SwordMonstersTick(benchmark::State& state) {
    Game& game = TheGame();
    if (!game.started || !game.EnterBattle()) {
        state.SkipWithError("the battle did not start");
        return;
    }
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    for (int32_t i = 0; i < kUnits && state.range(0) != 2; ++i) {
        battle->CreateArmy(i % 4);
        battle->MonterCreatArmy(MonterArmyType::eArmySword_1);
    }
    battle->ChangeArmyState(ArmyStateType::eAttack);
    battle->armyStateType = ArmyStateType::eAttack;
    battle->monterStateType = MonterStateType::eAttack;
    World::Current().RunFrames(kFramesPerSecond * 3);
    const bool retarget = state.range(0) == 1;
    const float step = 1.0f / static_cast<float>(kFramesPerSecond);
    for (auto _ : state) {
        if (retarget) {
            for (const std::shared_ptr<MonterBase>& monster : battle->mCurMode->monterBaseList) {
                if (MonterType* behaviour = monster->GetMonterType()) {
                    behaviour->time = behaviour->maxTime;
                    behaviour->newtime = behaviour->newmaxTime;
                }
            }
        }
        battle->Update(step, step);
    }
    state.counters["units"] = static_cast<double>(battle->mCurMode->playBaseList.size());
    state.counters["monsters"] = static_cast<double>(battle->mCurMode->monterBaseList.size());
    if (KUI_GamePanel* hud = KUI_GamePanel::Current()) hud->BackHome();
    World::Current().RunFrames(2);
}
BENCHMARK(BM_SwordMonstersTick)->Arg(2)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The busiest boss tick: the swordsman's long held sweep (range 0) or the fire-breather's burn (range 1)
// ticking over 50 player units in its area on every tick, beside 50 sword monsters, under the attack
// order. The units are put back into the area and the area's clock is brought due before each tick.
void BM_BossHeldAreaTick(benchmark::State& state) {
    Game& game = TheGame();
    if (!game.started || !game.EnterBattle()) {
        state.SkipWithError("the battle did not start");
        return;
    }
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    ModeLogicBase* mode = battle->mCurMode.get();
    const bool burn = state.range(0) == 1;
    const Vector3 post{0.0f, 0.0f, 55.0f};
    mode->InstansBoss(burn ? BossType::boss_penhuoguai : BossType::boss_jianshi, post);
    const std::shared_ptr<MonterBase> boss =
        mode->monterBaseList.empty() ? nullptr : mode->monterBaseList.back();
    for (int32_t i = 0; i < kUnits; ++i) {
        battle->CreateArmy(i % 4);
        battle->MonterCreatArmy(MonterArmyType::eArmySword_1);
    }
    battle->ChangeArmyState(ArmyStateType::eAttack);
    battle->armyStateType = ArmyStateType::eAttack;
    World::Current().RunFrames(kFramesPerSecond * 3);
    auto* sword = boss ? dynamic_cast<MonterTypeBoss2*>(boss->GetMonterType()) : nullptr;
    auto* fire = boss ? dynamic_cast<MonterTypeBoss3*>(boss->GetMonterType()) : nullptr;
    if (!boss || (burn ? fire == nullptr : sword == nullptr)) {
        state.SkipWithError("no boss");
        return;
    }
    boss->Hp = boss->mMaxHp = 1.0e12f;
    for (const std::shared_ptr<PlayBase>& unit : mode->playBaseList)
        unit->mHP = unit->mMaxHP = 1.0e12f;
    const float step = 1.0f / static_cast<float>(kFramesPerSecond);
    for (auto _ : state) {
        // In a row down the lane in front of the boss (facing -z), inside the sweep and the burn.
        boss->GetTrs()->SetPosition(post);
        boss->GetTrs()->SetEulerAngles({0.0f, 180.0f, 0.0f});
        int32_t k = 0;
        for (const std::shared_ptr<PlayBase>& unit : mode->playBaseList) {
            const float along =
                burn ? 0.04f * static_cast<float>(k % 50) : 0.25f * static_cast<float>(k % 50);
            unit->GetTrs()->SetPosition(burn ? Vector3{along - 1.0f, 0.0f, post.z - 6.0f}
                                             : Vector3{0.0f, 0.0f, post.z - 1.0f - along});
            ++k;
        }
        if (burn) {
            fire->Is_bossAttack1 = true;
            fire->bossAttack1pos = {0.0f, 0.0f, post.z - 6.0f};
            fire->addTime = MonterTypeBoss3::kBurnTick;
        } else {
            sword->Is_bossAttack1 = true;
            sword->AddTime = MonterTypeBoss2::kTickSeconds;
        }
        battle->Update(step, step);
    }
    state.counters["units"] = static_cast<double>(mode->playBaseList.size());
    state.counters["monsters"] = static_cast<double>(mode->monterBaseList.size());
    if (KUI_GamePanel* hud = KUI_GamePanel::Current()) hud->BackHome();
    World::Current().RunFrames(2);
}
BENCHMARK(BM_BossHeldAreaTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

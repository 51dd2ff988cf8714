// A battle in the started game with the shipped content: while the army charges its footsteps play
// about every 0.3 s (0.15 s while both sides run); while the battle is paused none play; and once the
// army halts after the guard order its footsteps stop, the miners' walk alone going on (the session
// battle-sounds.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/ModeLogicManager.h"
#include "battle/ModeLogic_1.h"
#include "battle/enemies/MonterBase.h"
#include "battle/units/PlayBase.h"
#include "data/PlayerDate.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "support/AttackLevel.h"
#include "support/HeadlessWorld.h"
#include "support/SessionPlay.h"

using namespace engine;

namespace {

class BattleSoundsScenario : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        StartGame();
        Random::InitState(11);
        PrepareAttackLevel();
        PlayerDate::mIsMute = false;
        battle_ = ModeLogicManager::m_Instance();
        audio_ = &RecordingAudioDevice::Install();
    }

    bool AnyoneCharges() const {
        const auto& units = battle_->mCurMode->playBaseList;
        const auto& monsters = battle_->mCurMode->monterBaseList;
        return std::any_of(units.begin(), units.end(),
                           [](const auto& p) { return p->stateType == PlayStateType::charge; }) ||
               std::any_of(monsters.begin(), monsters.end(),
                           [](const auto& m) { return m->stateType == PlayStateType::charge; });
    }
    // Game times of the footsteps started during `seconds` of frames, and whether anyone charged.
    std::vector<float> Footsteps(double seconds, bool* charged) {
        std::vector<float> times;
        size_t seen = audio_->Calls().size();
        const float until = Time::Elapsed() + static_cast<float>(seconds);
        while (Time::Elapsed() < until) {
            RunFrames(1);
            if (charged != nullptr && AnyoneCharges()) *charged = true;
            const auto& calls = audio_->Calls();
            for (; seen < calls.size(); ++seen) {
                const RecordingAudioDevice::Call& call = calls[seen];
                if (call.kind != RecordingAudioDevice::CallKind::Start) continue;
                if (call.clip.rfind("soure_xiangqianpaobu", 0) == 0 ||
                    call.clip.rfind("soure_fanhuipaobu", 0) == 0)
                    times.push_back(Time::Elapsed());
            }
        }
        return times;
    }

    ModeLogicManager* battle_ = nullptr;
    RecordingAudioDevice* audio_ = nullptr;
};

TEST_F(BattleSoundsScenario, FootstepsFollowTheChargingArmyAndStopWhileTheBattleIsPaused) {
    battle_->StartGame(ModeType::nomalType);
    ASSERT_NE(battle_->mCurMode, nullptr);
    for (int32_t i = 0; i < 4; ++i)
        battle_->CreateArmy(static_cast<int32_t>(ArmyType::eArmySword_1));
    RunFrames(2);
    battle_->ChangeArmyState(ArmyStateType::eAttack);

    // The army charges down the lane: footsteps come about every 0.3 s (0.15 s when both sides run).
    bool charged = false;
    const std::vector<float> charging = Footsteps(2.0, &charged);
    ASSERT_TRUE(charged);
    ASSERT_GE(charging.size(), 5u);
    for (size_t i = 1; i < charging.size(); ++i) {
        const float gap = charging[i] - charging[i - 1];
        EXPECT_GT(gap, 0.12f) << i;
        EXPECT_LT(gap, 0.45f) << i;
    }

    // Paused, the battle's sounds stop with its tick, though its units are still set to charge.
    battle_->PauseGame();
    EXPECT_TRUE(AnyoneCharges());
    EXPECT_TRUE(Footsteps(1.5, nullptr).empty());
    battle_->ResumeGame();
    EXPECT_FALSE(Footsteps(1.0, nullptr).empty());
}

// The session content/sessions/battle-sounds.txt played the way the executable plays it (its seed, save,
// fixed step and input), with what each frame heard and how the armies moved in it.
class BattleSoundsSession : public HeadlessWorld {
protected:
    static constexpr uint64_t kSeed = 1;
    // At or below this speed a unit stands.
    static constexpr float kStanding = 0.01f;

    struct Frame {
        float time = 0.0f;
        ArmyStateType order = ArmyStateType::eGuard;
        bool swordsRun = false;    // a player swordsman walks
        bool swordsStand = false;  // every player swordsman stands
        bool othersRun = false;    // another player unit (a miner) walks in the charge state
        bool playerHeard = false;  // the scans' flags after the frame
        bool monsterHeard = false;
        int32_t footsteps = 0;  // started in this frame
    };

    template <typename Unit>
    static float Speed(const Unit& unit) {
        const NavMeshAgent* agent = unit.GetNavMeshAgent();
        return agent != nullptr ? agent->Velocity().Magnitude() : 0.0f;
    }

    void Play() {
        RecordingAudioDevice* audio = nullptr;
        const ModeLogicManager* battle = ModeLogicManager::m_Instance();
        size_t seen = 0;
        SessionRun run;
        run.seed = kSeed;
        run.beforeStart = [&audio] { audio = &RecordingAudioDevice::Install(); };
        run.atShot = [this](const std::string& shot) { shots_.emplace_back(shot, frames_.size()); };
        run.afterStep = [&] {
            Frame f;
            f.time = Time::Elapsed();
            f.order = battle->armyStateType;
            f.playerHeard = battle->Is_playaAudioRun;
            f.monsterHeard = battle->Is_monterAudioRun;
            if (battle->mCurMode) {
                bool anySword = false;
                bool allStand = true;
                for (const auto& unit : battle->mCurMode->playBaseList) {
                    if (unit->type != ArmyType::eArmySword_1) {
                        f.othersRun = f.othersRun ||
                                      (unit->stateType == PlayStateType::charge && Speed(*unit) > kStanding);
                        continue;
                    }
                    anySword = true;
                    const bool runs = unit->stateType == PlayStateType::charge && Speed(*unit) > kStanding;
                    f.swordsRun = f.swordsRun || runs;
                    allStand = allStand && Speed(*unit) <= kStanding;
                }
                f.swordsStand = anySword && allStand;
            }
            for (const auto& calls = audio->Calls(); seen < calls.size(); ++seen) {
                const RecordingAudioDevice::Call& call = calls[seen];
                if (call.kind == RecordingAudioDevice::CallKind::Start &&
                    (call.clip.rfind("soure_xiangqianpaobu", 0) == 0 ||
                     call.clip.rfind("soure_fanhuipaobu", 0) == 0))
                    ++f.footsteps;
            }
            frames_.push_back(f);
        };
        PlaySession("battle-sounds.txt", run);
    }

    // The frame before which `shot` was taken.
    size_t ShotAt(const std::string& shot) const {
        for (const auto& [name, at] : shots_) {
            if (name == shot) return at;
        }
        ADD_FAILURE() << "the session takes no " << shot;
        return frames_.size();
    }

    std::vector<Frame> frames_;
    std::vector<std::pair<std::string, size_t>> shots_;
};

TEST_F(BattleSoundsSession, FootstepsComeWhileTheArmyChargesAndStopOnceItHalts) {
    Play();
    ASSERT_FALSE(frames_.empty());
    const size_t charging = ShotAt("battle-charging.png");
    const size_t halted = ShotAt("battle-halted.png");
    ASSERT_LT(charging, halted);
    ASSERT_LE(halted, frames_.size());

    // The attack order and the guard order that follows it.
    size_t attack = 0;
    while (attack < charging && frames_[attack].order != ArmyStateType::eAttack)
        ++attack;
    ASSERT_LT(attack, charging) << "the attack order is given before the charging shot";
    size_t guard = charging;
    while (guard < halted && frames_[guard].order != ArmyStateType::eGuard)
        ++guard;
    ASSERT_LT(guard, halted) << "the guard order is given before the halted shot";

    // The charge: the swordsmen run down the lane, and footsteps come about every 0.3 s (every 0.15 s
    // while the monsters run as well).
    EXPECT_TRUE(frames_[charging].swordsRun);
    std::vector<float> steps;
    for (size_t i = attack + 6; i < guard; ++i) {
        EXPECT_TRUE(frames_[i].swordsRun && frames_[i].playerHeard) << "frame " << i;
        for (int32_t n = 0; n < frames_[i].footsteps; ++n)
            steps.push_back(frames_[i].time);
    }
    const float charge = frames_[guard].time - frames_[attack + 6].time;
    ASSERT_GE(charge, 2.0f);
    EXPECT_GE(steps.size(), static_cast<size_t>(charge / 0.3f) - 1);
    for (size_t i = 1; i < steps.size(); ++i) {
        const float gap = steps[i] - steps[i - 1];
        EXPECT_GT(gap, 0.12f) << i;
        EXPECT_LT(gap, 0.34f) << i;
    }

    // The halt: from some frame after the guard order on, every swordsman stands (back at the barricade
    // row in front of the headquarters) up to the picture.
    size_t halt = halted;
    while (halt > guard && frames_[halt - 1].swordsStand)
        --halt;
    ASSERT_LT(halt, halted) << "the army halts before the halted shot";
    EXPECT_GE(halted - halt, 60u) << "and stands a second or more";
    bool ranBack = false;
    for (size_t i = guard; i < halt; ++i)
        ranBack = ranBack || frames_[i].swordsRun;
    EXPECT_TRUE(ranBack) << "the army runs back to its slots first";

    // Once it stands the army's footsteps stop: the player's side is heard only while a miner walks
    // between its field and the headquarters. The enemy's new recruits keep walking up to their line far
    // off. Footsteps never come in a frame in which nobody walks, and come every 0.3 s while one side
    // alone is heard (every 0.15 s only while a miner and the monsters both walk).
    struct Step {
        float time;
        bool bothHeard;
    };
    std::vector<Step> after;
    for (size_t i = halt; i < halted; ++i) {
        const Frame& f = frames_[i];
        if (!f.othersRun) {
            EXPECT_FALSE(f.playerHeard) << "frame " << i;
        }
        if (!f.monsterHeard && !f.playerHeard) {
            EXPECT_EQ(f.footsteps, 0) << "frame " << i;
        }
        for (int32_t n = 0; n < f.footsteps; ++n)
            after.push_back({f.time, f.playerHeard && f.monsterHeard});
    }
    for (size_t i = 1; i < after.size(); ++i) {
        const bool both = after[i].bothHeard || after[i - 1].bothHeard;
        EXPECT_GT(after[i].time - after[i - 1].time, both ? 0.12f : 0.28f) << i;
    }
}

}  // namespace

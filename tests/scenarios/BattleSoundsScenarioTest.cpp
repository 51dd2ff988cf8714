// A battle in the started game with the shipped content: while the army charges its footsteps play
// about every 0.3 s (0.15 s while both sides run); while the battle is paused none play.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/ModeLogicManager.h"
#include "battle/ModeLogic_1.h"
#include "battle/enemies/MonterBase.h"
#include "battle/units/PlayBase.h"
#include "data/PlayerDate.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "support/AttackLevel.h"
#include "support/HeadlessWorld.h"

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

}  // namespace

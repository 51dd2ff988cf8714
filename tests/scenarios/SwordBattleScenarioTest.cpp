// A sword-only attack battle in the started game with the shipped content, from its first spawn to the
// enemy base's fall: every monster is bound 0.1 s after it is made, kills count only beyond z 9, the
// explosion fells every monster still standing, the base has blown up 2.3 s later and the HUD hears of
// the win 1.05 s of game time after that, in slow motion. The course is written to a trace whose hash is
// pinned: the same seed plays the same battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "battle/ModeLogicManager.h"
#include "battle/ModeLogic_1.h"
#include "battle/enemies/MonterBase.h"
#include "battle/enemies/MonterGuardTower.h"
#include "battle/enemies/MonterType.h"
#include "battle/interface/KUI_GamePanel.h"
#include "data/LevelMessage.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "framework/ABUIManagerDepend.h"
#include "support/AttackLevel.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// The hash of the trace of seed 1 (renewed when the home's passive income began to pay during battles).
constexpr uint64_t kGolden = 13945398148459985226ull;

uint64_t Fnv1a(const std::string& text) {
    uint64_t hash = 1469598103934665603ull;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

class SwordBattleScenario : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        Random::InitState(1);
        StartGame();
        PrepareAttackLevel();
        battle_ = ModeLogicManager::m_Instance();
    }

    // The monsters' course of one frame into the trace.
    void Watch() {
        const ModeLogicBase& mode = *battle_->mCurMode;
        const double now = Time::ElapsedPrecise();
        std::map<const MonterBase*, bool> listed;
        for (const std::shared_ptr<MonterBase>& monster : mode.monterBaseList) {
            listed[monster.get()] = true;
            Seen& seen = seen_[monster.get()];
            seen.z = monster->GetPos().z;
            if (!seen.known) {
                seen = {true, false, now, seen.z};
                trace_ << "spawn " << Stamp(now) << " type " << static_cast<int32_t>(monster->type) << "\n";
            }
            if (!seen.bound && monster->GetMonterType() != nullptr &&
                monster->GetMonterType()->GetMonterBase() == monster.get()) {
                seen.bound = true;
                bindDelays_.push_back(now - seen.at);
            }
        }
        // The kills of this frame are the removals beyond z 9 while the rewards count.
        int32_t beyondNine = 0;
        for (auto it = seen_.begin(); it != seen_.end();) {
            if (listed.count(it->first) != 0) {
                ++it;
                continue;
            }
            const float z = it->second.z;
            beyondNine += z > 9.0f ? 1 : 0;
            trace_ << "removed " << Stamp(now) << " z " << Stamp(z) << "\n";
            it = seen_.erase(it);
        }
        EXPECT_EQ(mode.monterDeadNum - kills_, battle_->Is_rewardEnd ? 0 : beyondNine)
            << "kills count only beyond z 9";
        kills_ = mode.monterDeadNum;
    }
    static std::string Stamp(double value) {
        std::ostringstream text;
        text.setf(std::ios::fixed);
        text.precision(2);
        text << value;
        return text.str();
    }

    struct Seen {
        bool known = false;
        bool bound = false;
        double at = 0.0;
        float z = 0.0f;
    };
    ModeLogicManager* battle_ = nullptr;
    std::map<const MonterBase*, Seen> seen_;
    std::vector<double> bindDelays_;
    int32_t kills_ = 0;
    std::ostringstream trace_;
};

TEST_F(SwordBattleScenario, ASwordOnlyAttackLevelPlaysFromTheFirstSpawnToTheBasesFall) {
    ABUIManagerDepend::m_Instance()->OpenUI("KUI_GamePanel", true, nullptr, 1.0f, true, {});
    battle_->StartGame(ModeType::nomalType);
    ASSERT_NE(battle_->mCurMode, nullptr);
    KUI_GamePanel* hud = KUI_GamePanel::Current();
    ASSERT_NE(hud, nullptr);
    auto& kinds = LevelMessage::m_Instance()->mAttackTypeList;
    kinds.clear();
    kinds.push_back(std::make_shared<MonsterLV>());
    kinds.back()->monsterType = MonsterType::TypeZero;
    battle_->monterStateType = MonterStateType::eAttack;
    ModeLogic_1& mode = static_cast<ModeLogic_1&>(*battle_->mCurMode);
    const std::shared_ptr<MonterGuardTower> base = mode.monsterTower;
    ASSERT_TRUE(base);

    // The swords come and fight the player's side for a minute.
    for (int32_t frame = 0; frame < 60 * 60; ++frame) {
        RunFrames(1);
        Watch();
    }
    EXPECT_FALSE(bindDelays_.empty()) << "monsters came";
    for (const double delay : bindDelays_) {
        EXPECT_GE(delay, 0.1 - 1e-6);
        EXPECT_LE(delay, 0.1 + 1.0 / 60.0 + 1e-6);
    }

    // The base falls to a last blow of its whole HP.
    trace_ << "fall " << Stamp(Time::ElapsedPrecise()) << " monsters " << mode.monterBaseList.size() << "\n";
    base->Blool(base->Hp);
    EXPECT_FALSE(battle_->IsEnd);
    double explodedAt = -1.0, emptiedAt = -1.0, blownAt = -1.0, endAt = -1.0;
    for (int32_t frame = 0; frame < 60 * 12 && endAt < 0.0; ++frame) {
        RunFrames(1);
        const double now = Time::ElapsedPrecise();
        if (explodedAt < 0.0 && !mode.monterBaseList.empty() &&
            std::all_of(mode.monterBaseList.begin(), mode.monterBaseList.end(), [](const auto& m) {
                return m->Hp <= 0.0f && m->stateType == PlayStateType::death;
            })) {
            explodedAt = now;
            trace_ << "explosion " << Stamp(now) << ": " << mode.monterBaseList.size() << " fall\n";
        }
        if (blownAt < 0.0 && base->IsJiDiBaoZha) {
            blownAt = now;
            EXPECT_FLOAT_EQ(Time::TimeScale(), 0.55f);
            trace_ << "blown up, scale 0.55\n";
        }
        if (std::find(hud->calls.begin(), hud->calls.end(), "EndGame(true, true)") != hud->calls.end()) {
            endAt = now;
            trace_ << "EndGame(true, true)\n";
        }
        if (explodedAt > 0.0 && emptiedAt < 0.0 && mode.monterBaseList.empty()) emptiedAt = now;
        Watch();
    }
    ASSERT_GT(explodedAt, 0.0);
    ASSERT_GT(blownAt, 0.0);
    ASSERT_GT(emptiedAt, 0.0);
    EXPECT_LT(emptiedAt - explodedAt, 1.0) << "the fallen monsters' death clips removed them";
    ASSERT_GT(endAt, 0.0);
    EXPECT_NEAR(blownAt - explodedAt, 2.3, 1.5 / 60.0);
    EXPECT_NEAR(endAt - blownAt, 1.05, 1.5 / 60.0) << "game time";
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);

    const std::string trace = trace_.str();
    RecordProperty("trace", trace);
    EXPECT_EQ(Fnv1a(trace), kGolden) << trace;
}

}  // namespace

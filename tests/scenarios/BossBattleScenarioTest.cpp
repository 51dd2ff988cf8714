// The boss levels in the started game with the shipped content: levels 10, 20 and 30 bring the ape, the
// swordsman and the fire-breathing boss. Each boss sets up the HUD's bar, walks to its post, enrages
// once at 30 % HP (the shield for 3 s with the warning, half damage after), and the level is won when it
// falls or lost when the player's headquarters does.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/ModeLogicBase.h"
#include "battle/ModeLogicManager.h"
#include "battle/enemies/MonterBase.h"
#include "battle/enemies/MonterTypeBoss1.h"
#include "battle/enemies/MonterTypeBoss2.h"
#include "battle/enemies/MonterTypeBoss3.h"
#include "battle/interface/KUI_EndPanel.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/interface/TutorialManager.h"
#include "battle/units/PlayBase.h"
#include "battle/units/PlayGuardTower.h"
#include "data/LevelMessage.h"
#include "data/PlayerDate.h"
#include "engine/core/Random.h"
#include "framework/ABUIManagerDepend.h"
#include "support/FourthBoss.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

struct BossLevel {
    const char* name;
    int32_t level;
    bool win;
};

class BossWorld : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        Random::InitState(1);
        StartGame();
        TutorialManager::m_Instance()->isTutorial = false;
        battle_ = ModeLogicManager::m_Instance();
        RunSeconds(0.5);
    }

    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int32_t frame = 0; frame < static_cast<int32_t>(seconds * 60.0); ++frame) {
            if (done()) return true;
            RunFrames(1);
        }
        return done();
    }
    ModeLogicBase& Mode() { return *battle_->mCurMode; }
    int32_t Calls(const std::string& call) {
        const std::vector<std::string>& calls = KUI_GamePanel::Current()->calls;
        return static_cast<int32_t>(std::count(calls.begin(), calls.end(), call));
    }
    std::shared_ptr<MonterBase> TheBoss() {
        for (const std::shared_ptr<MonterBase>& m : Mode().monterBaseList)
            if (m->type >= MonterArmyType::eArmyBoss_xingxing_6 &&
                m->type <= MonterArmyType::eArmyBoss_penghuo_8)
                return m;
        return nullptr;
    }
    static bool RightBehaviour(const MonterBase& boss, int32_t level) {
        const MonterType* b = boss.GetMonterType();
        switch (level / 10 % 3) {
            case 1:
                return dynamic_cast<const MonterTypeBoss1*>(b) != nullptr;
            case 2:
                return dynamic_cast<const MonterTypeBoss2*>(b) != nullptr;
            default:
                return dynamic_cast<const MonterTypeBoss3*>(b) != nullptr;
        }
    }

    // The home's start button on `level`, a level of `type` without waiting time; runs until the fight
    // is on.
    void StartLevel(int32_t level, LevelAttackType type) {
        PlayerDate::mPlayLevel = level;
        for (const auto& row : LevelMessage::m_Instance()->mLevelCountList)
            if (row->LevelID == PlayerDate::GetCurLevel()) {
                row->type = type;
                row->attackWaiteTime = 0.0f;
            }
        StartBattleFromHome();
        ASSERT_TRUE(RunUntil([this] { return battle_->isGaming && battle_->IsEnd; }, 10.0));
    }

    ModeLogicManager* battle_ = nullptr;
};

class BossBattleScenario : public BossWorld, public ::testing::WithParamInterface<BossLevel> {};

TEST_P(BossBattleScenario, TheBossOfTheLevelSetsUpItsBarEnragesOnceAndDecidesTheLevel) {
    const BossLevel& c = GetParam();
    StartLevel(c.level, LevelAttackType::LevelBoss);
    std::shared_ptr<MonterBase> boss;
    ASSERT_TRUE(RunUntil(
        [&] {
            boss = TheBoss();
            return boss && boss->GetMonterType()->GetMonterBase() == boss.get();
        },
        5.0))
        << "the boss is made and bound";
    EXPECT_EQ(static_cast<int32_t>(boss->type) - static_cast<int32_t>(MonterArmyType::eArmyBoss_xingxing_6),
              static_cast<int32_t>(battle_->bosstype));
    EXPECT_TRUE(RightBehaviour(*boss, c.level));
    EXPECT_EQ(Calls("InitBossHp(" + std::to_string(boss->CreatHaveCount) + "," +
                    std::to_string(static_cast<int32_t>(boss->mMaxHp)) + ")"),
              1);
    // It reaches its post and rests there facing the player's side.
    ASSERT_TRUE(
        RunUntil([&] { return boss->stateType == PlayStateType::sit || !boss->mPlayBase.expired(); }, 30.0));
    // Blast damage counts in full: down to 30 %.
    boss->ZhaDanBlood(boss->Hp - 0.3f * boss->mMaxHp);
    const std::string warning =
        "ShowHint(" + std::to_string(static_cast<int32_t>(GameHint::eBossBaoZou)) + ")";
    ASSERT_TRUE(RunUntil([&] { return boss->Is_wudi; }, 1.0));
    EXPECT_EQ(Calls(warning), 1);
    const float shielded = boss->Hp;
    boss->Blood(100.0f, nullptr);
    EXPECT_FLOAT_EQ(boss->Hp, shielded) << "the shield takes the hit";
    RunSeconds(3.4);
    EXPECT_FALSE(boss->Is_wudi);
    EXPECT_TRUE(boss->Is_jianshang);
    // The army may have reached the boss meanwhile: the half is measured on this hit alone.
    const float enraged = boss->Hp;
    EXPECT_LE(enraged, shielded);
    boss->Blood(100.0f, nullptr);
    EXPECT_FLOAT_EQ(boss->Hp, enraged - 50.0f) << "half damage";
    EXPECT_EQ(Calls(warning), 1) << "the enrage comes once";

    if (c.win) {
        const std::vector<std::shared_ptr<MonterBase>> monsters = Mode().monterBaseList;
        for (const std::shared_ptr<MonterBase>& m : monsters)
            if (m->type != MonterArmyType::eArmyMill_4 && m->Hp > 0.0f) m->ZhaDanBlood(m->Hp + 1.0e6f);
    } else {
        ASSERT_TRUE(Mode().playTower);
        Mode().playTower->Blool(1.0e9f);
    }
    ASSERT_TRUE(
        RunUntil([] { return ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_EndPanel"); }, 20.0));
    EXPECT_EQ(KUI_EndPanel::Current()->isSucceed, c.win);
    EXPECT_EQ(battle_->gameResult,
              c.win ? ModeLogicManager::GameResult::Success : ModeLogicManager::GameResult::Failed);
}

INSTANTIATE_TEST_SUITE_P(
    BossLevels, BossBattleScenario,
    ::testing::Values(BossLevel{"ApeWon", 10, true}, BossLevel{"ApeLost", 10, false},
                      BossLevel{"SwordsmanWon", 20, true}, BossLevel{"SwordsmanLost", 20, false},
                      BossLevel{"FireBreatherWon", 30, true}, BossLevel{"FireBreatherLost", 30, false}),
    [](const ::testing::TestParamInfo<BossLevel>& level) { return std::string(level.param.name); });

// The fourth boss, which only the test helper makes: in an attack battle under the attack stance it
// crashes into a unit for the unit's whole HP, and its blows knock units back.
TEST_F(BossWorld, TheFourthBossCrashesAndKnocksBack) {
    // Level 10 as an attack level: the ape's row has a real attack there.
    StartLevel(10, LevelAttackType::LevelAttack);
    const std::shared_ptr<Monter> boss = SpawnFourthBoss({0.0f, 0.0f, 60.0f});
    ASSERT_TRUE(boss);
    ASSERT_TRUE(RunUntil([&] { return boss->GetMonterType()->GetMonterBase() == boss.get(); }, 1.0));
    EXPECT_EQ(Calls("InitBossHp(" + std::to_string(boss->CreatHaveCount) + "," +
                    std::to_string(static_cast<int32_t>(boss->mMaxHp)) + ")"),
              1);
    battle_->monterStateType = MonterStateType::eAttack;
    battle_->CreateArmy(static_cast<int32_t>(ArmyType::eArmySword_1));
    ASSERT_FALSE(Mode().playBaseList.empty());
    const std::shared_ptr<PlayBase> victim = Mode().playBaseList.back();
    victim->GetTrs()->SetPosition(boss->GetPos() - Vector3{0.0f, 0.0f, 4.0f});
    victim->mHP = victim->mMaxHP;
    boss->mPlayBase = victim;
    boss->stateType = PlayStateType::crash;
    ASSERT_TRUE(
        RunUntil([&] { return victim->mHP <= 0.0f || victim->stateType == PlayStateType::blowUp; }, 5.0));
    EXPECT_LE(victim->mHP, 0.0f) << "the crash takes the whole HP";
    // A blow at a sturdy unit in reach knocks it back sooner or later (7 draws of 10 do).
    battle_->CreateArmy(static_cast<int32_t>(ArmyType::eArmySword_1));
    const std::shared_ptr<PlayBase> sturdy = Mode().playBaseList.back();
    ASSERT_NE(sturdy, victim);
    sturdy->mHP = sturdy->mMaxHP = 1.0e7f;
    bool knocked = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            sturdy->GetTrs()->SetPosition(boss->GetPos() - Vector3{0.0f, 0.0f, 0.5f});
            boss->mPlayBase = sturdy;
            knocked = knocked || sturdy->stateType == PlayStateType::beatBack;
            return knocked;
        },
        20.0));
    EXPECT_LT(sturdy->mHP, sturdy->mMaxHP);
}

}  // namespace

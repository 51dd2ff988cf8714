/*
 * Pins the numbers that BattleConfig returns for a unit's attack and hp and for the monster level
 * of a battle. The fixture builds a new component for each test, so changes to its fields end with
 * that test. The play level, army levels and LevelPercent live in statics and singletons outside
 * it, so a test sets the ones its expected values rest on. GetLevel combines these inputs,
 * OnEnterGame stores its result, and the monster side of GetCurAttack and GetCurHp then multiplies
 * by that stored level.
 */
#include "data/BattleConfig.h"

#include <gtest/gtest.h>

#include <array>

#include "board/NewCompositeManager.h"
#include "data/LevelIncreNumManager.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

using engine::GameObject;

namespace {

class BattleConstants : public ::testing::Test {
protected:
    void SetUp() override {
        config_ = GameObject::Create("BattleConfig")->AddComponent<BattleConfig>();
        // The singleton outlives a test, and other tests here leave it at 0.7 or 1.1, which would
        // scale later levels.
        LevelIncreNumManager::m_Instance()->LevelPercent = 1.0f;
    }
    static void ArmyLevels(std::array<int32_t, 4> levels) {
        NewCompositeManager::m_Instance()->itemMaxLevelAry = levels;
    }

    BattleConfig* config_ = nullptr;
};

TEST_F(BattleConstants, RegisterTheirSceneObject) {
    EXPECT_EQ(BattleConfig::Instance(), config_);
}

TEST_F(BattleConstants, FirstLevelsBoostThePlayersAttackAndTheFirstLevelItsHp) {
    struct BoostCase {
        int32_t playLevel;
        float attackFactor;
        float hpFactor;
    };
    // Level 1 gives kind 0 an attack of 20 * 3 * 5 = 300 and 320 * 3 * 5 = 4800 hp. At level 2 the
    // attack is 240 while the hp is back to the plain 960.
    const BoostCase cases[] = {
        {1, 5.0f, 5.0f}, {2, 4.0f, 1.0f}, {3, 3.0f, 1.0f}, {4, 1.0f, 1.0f}, {90, 1.0f, 1.0f}};
    for (const BoostCase& c : cases) {
        SCOPED_TRACE(c.playLevel);
        PlayerDate::mPlayLevel = c.playLevel;
        EXPECT_FLOAT_EQ(config_->GetCurAttack(0, 3.0f, false), 20.0f * 3.0f * c.attackFactor);
        EXPECT_FLOAT_EQ(config_->GetCurAttack(1, 3.0f, false), 80.0f * 3.0f * c.attackFactor);
        EXPECT_FLOAT_EQ(config_->GetCurAttack(2, 3.0f, false), 60.0f * 3.0f * c.attackFactor);
        EXPECT_FLOAT_EQ(config_->GetCurHp(0, 3.0f, false), 320.0f * 3.0f * c.hpFactor);
        EXPECT_FLOAT_EQ(config_->GetCurHp(1, 3.0f, false), 160.0f * 3.0f * c.hpFactor);
        EXPECT_FLOAT_EQ(config_->GetCurHp(2, 3.0f, false), 80.0f * 3.0f * c.hpFactor);
    }
}

TEST_F(BattleConstants, UnknownKindsUseTheSwordConstants) {
    // Level 8 lies past the boosted levels, so kind 7 gets the plain 20 * 2 = 40.
    PlayerDate::mPlayLevel = 8;
    EXPECT_FLOAT_EQ(config_->GetCurAttack(7, 2.0f, false), 40.0f);
    EXPECT_FLOAT_EQ(config_->GetCurHp(-1, 2.0f, true), config_->mMonsterLevel * 340.0f);
}

TEST_F(BattleConstants, TheMinerRoundsItsAttackHalfToEvenAndGrowsItsHpQuadratically) {
    for (bool monster : {false, true}) {
        // The monster side reads this field and the player side reads the argument. Giving both
        // the same number lets one expected value serve both passes.
        config_->mMonsterLevel = 12.5f;
        // Rounding to even takes 12.5 down to 12 and 13.5 up to 14, hence 52 and 54. Rounding
        // halves upwards would give 53 here.
        EXPECT_EQ(config_->GetCurAttack(3, 12.5f, monster), 52.0f);
        config_->mMonsterLevel = 13.5f;
        EXPECT_EQ(config_->GetCurAttack(3, 13.5f, monster), 54.0f);
        config_->mMonsterLevel = 10.0f;
        EXPECT_EQ(config_->GetCurHp(3, 10.0f, monster), 1600.0f);
    }
}

TEST_F(BattleConstants, MonstersUseTheBattlesMonsterLevel) {
    config_->mMonsterLevel = 6.0f;
    // Two far apart arguments must give the same result, here 6 * 50 * 1.1 = 330 for kind 0.
    for (float ignored : {1.0f, 99.0f}) {
        EXPECT_FLOAT_EQ(config_->GetCurAttack(0, ignored, true), 6.0f * 50.0f * 1.1f);
        EXPECT_FLOAT_EQ(config_->GetCurAttack(1, ignored, true), 6.0f * 140.0f * 1.1f);
        EXPECT_FLOAT_EQ(config_->GetCurAttack(2, ignored, true), 6.0f * 110.0f * 1.1f);
        EXPECT_FLOAT_EQ(config_->GetCurHp(1, ignored, true), 6.0f * 180.0f);
        EXPECT_FLOAT_EQ(config_->GetCurHp(2, ignored, true), 6.0f * 100.0f);
    }
}

TEST_F(BattleConstants, TheMonsterLevelIsHeldWithinTheBandAroundTheAverageArmyLevel) {
    struct LevelCase {
        int32_t playLevel;
        std::array<int32_t, 4> armyLevels;
        float percent;
        float expected;
    };
    // At play level 10 the unbounded level is 7.8. An average of 1 caps it at 6 and an average of
    // 20 lifts it to 15, five away on either side. Levels 1, 2, 2, 2 still give 6, so the average
    // drops its fraction. The percentage comes after the band: 6 * 1.3 = 7.8.
    const LevelCase cases[] = {
        {10, {1, 1, 1, 1}, 1.0f, 6.0f},       {10, {20, 20, 20, 20}, 1.0f, 15.0f},
        {10, {8, 8, 8, 8}, 1.0f, 7.8f},       {10, {1, 1, 1, 1}, 1.3f, 7.8f},
        {10, {1, 2, 2, 2}, 1.0f, 6.0f},       {1, {1, 1, 1, 1}, 1.0f, 3.3f},
        {60, {30, 30, 30, 30}, 0.7f, 22.96f},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.playLevel);
        PlayerDate::mPlayLevel = c.playLevel;
        ArmyLevels(c.armyLevels);
        LevelIncreNumManager::m_Instance()->LevelPercent = c.percent;
        EXPECT_FLOAT_EQ(config_->GetLevel(), c.expected);
    }
}

TEST_F(BattleConstants, EnteringABattleFixesItsMonsterLevelAndGrade) {
    PlayerDate::mPlayLevel = 10;
    ArmyLevels({8, 8, 8, 8});
    LevelIncreNumManager::m_Instance()->LevelPercent = 1.1f;
    config_->OnEnterGame();
    // The value is GetLevel's 7.8 times 1.1, and MonsterGrade must receive the same number.
    EXPECT_FLOAT_EQ(config_->mMonsterLevel, 7.8f * 1.1f);
    EXPECT_FLOAT_EQ(LevelIncreNumManager::m_Instance()->MonsterGrade, 7.8f * 1.1f);
}

TEST_F(BattleConstants, StoredSceneValuesReplaceTheDefaults) {
    engine::LogCapture log;
    config_->LoadFields(
        nlohmann::json::parse(R"({"mRateMonsterLevel": 3, "mHarmRate_BossPenHuo_8ToArmy2": 0.5,
                                                  "mBaseHp_Army1": "lots"})"),
        {"Main.json", "BattleConfig"});
    EXPECT_FLOAT_EQ(config_->mRateMonsterLevel, 3.0f);
    EXPECT_FLOAT_EQ(config_->mHarmRate_BossPenHuo_8ToArmy2, 0.5f);
    // A text where a number belongs leaves the default in place and is logged under the field's
    // name.
    EXPECT_FLOAT_EQ(config_->mBaseHp_Army1, 320.0f);
    EXPECT_TRUE(log.Has("mBaseHp_Army1"));
}

}  // namespace

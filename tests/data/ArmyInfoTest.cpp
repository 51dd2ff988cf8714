/*
 * Pins down the unit stat formulas, the endless mode values and the reading of the unit table.
 * Most tests build a row that has just its ID set and then change the shared inputs the row reads
 * when asked: the play level, the BattleConfig object, the army levels in NewCompositeManager and
 * the saved preferences. Those inputs are global, so a test sets the ones its result depends on
 * before calling the row. The last two tests feed JSON to ArmyInfoConfig and check that bad data
 * gives defaults and logged errors.
 */
#include "data/ArmyInfo.h"

#include <gtest/gtest.h>

#include <cmath>

#include "board/NewCompositeManager.h"
#include "data/BattleConfig.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"

using engine::GameObject;
using engine::PlayerPrefs;

namespace {

// Starts on play level 5, away from the first level, where fighters have a fixed attack speed. The
// BattleConfig object has to exist, because without it the stats come out as zero.
class ArmyRows : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::Use(nullptr);
        PlayerDate::mPlayLevel = 5;
        config_ = GameObject::Create("BattleConfig")->AddComponent<BattleConfig>();
    }

    static ArmyInfo Row(int32_t id) {
        ArmyInfo row;
        row.ID = id;
        return row;
    }

    BattleConfig* config_ = nullptr;
};

// Cuts the result to four decimals. EXPECT_FLOAT_EQ allows a difference of just a few float steps,
// far less than what is lost by writing an expected value as 2.0363.
float Rounded(float value) {
    return std::round(value * 10000.0f) / 10000.0f;
}

TEST_F(ArmyRows, AttackSpeedCurvesAtLevelThirty) {
    EXPECT_FLOAT_EQ(Rounded(Row(0).mCurAttackSpeed(30.0f)), 2.15f);
    EXPECT_FLOAT_EQ(Rounded(Row(1).mCurAttackSpeed(30.0f)), 2.0363f);
    EXPECT_FLOAT_EQ(Rounded(Row(2).mCurAttackSpeed(30.0f)), 2.843f);
    EXPECT_FLOAT_EQ(Rounded(Row(3).mCurAttackSpeed(30.0f)), 1.8f);
}

// Names, for each kind, the last level before the bound and the first one on it. Kind 0 is still
// below 2.5 at level 63 and exactly 2.5 at 64. Level 150 shows that the value then stays there.
TEST_F(ArmyRows, AttackSpeedCurvesReachTheirBoundsAtTheirLevels) {
    struct BoundCase {
        int32_t id;
        float lastFree;  // the last level still inside the bound
        float firstAtBound;
        float bound;
    };
    const BoundCase cases[] = {
        {0, 63.0f, 64.0f, 2.5f},
        {1, 37.0f, 38.0f, 2.1f},
        {2, 44.0f, 45.0f, 2.4f},
        {3, 47.0f, 48.0f, 2.3f},
    };
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(c.id);
        const float free = ArmyInfo::AttackSpeedCurve(c.id, c.lastFree);
        EXPECT_NE(free, c.bound);
        // Kind 2 is the one whose value falls with the level, from 4.0 down to 2.4, so its bound
        // is a floor and the comparison turns round.
        if (c.id == 2) {
            EXPECT_GT(free, c.bound);
        } else {
            EXPECT_LT(free, c.bound);
        }
        EXPECT_EQ(ArmyInfo::AttackSpeedCurve(c.id, c.firstAtBound), c.bound);
        EXPECT_EQ(ArmyInfo::AttackSpeedCurve(c.id, 150.0f), c.bound);
    }
}

// Levels 1, 30 and 150 all give 2.0 for kinds 0 to 2, for the player and the monster side alike.
// Kind 3 is exempt and gives the same 1.8 at level 30 as on play level 5.
TEST_F(ArmyRows, OnTheFirstLevelFightersAttackAtTwoWhateverTheirLevelButMinersFollowTheirCurve) {
    PlayerDate::mPlayLevel = 1;
    for (int32_t id : {0, 1, 2}) {
        for (float level : {1.0f, 30.0f, 150.0f}) {
            EXPECT_EQ(Row(id).mCurAttackSpeed(level), 2.0f) << id << " at " << level;
            EXPECT_EQ(Row(id).mCurMonsterAttackSpeed(level), 2.0f) << id << " at " << level;
        }
    }
    EXPECT_FLOAT_EQ(Rounded(Row(3).mCurAttackSpeed(30.0f)), 1.8f);
}

TEST_F(ArmyRows, KindsOutsideTheFourHaveNoAttackSpeed) {
    for (int32_t id : {-1, 4, 99})
        EXPECT_EQ(ArmyInfo::AttackSpeedCurve(id, 30.0f), 0.0f) << id;
}

// A negative level is treated as the start of the curve, 1.15 for kind 0 and 4.0 for kind 2. A NaN
// would fail here, as it equals nothing.
TEST_F(ArmyRows, ANegativeLevelGivesTheCurveStartNotANumberThatIsNone) {
    EXPECT_FLOAT_EQ(ArmyInfo::AttackSpeedCurve(0, -5.0f), 1.15f);
    EXPECT_FLOAT_EQ(ArmyInfo::AttackSpeedCurve(2, -5.0f), 4.0f);
}

// The same unit level gives different stats by play level. At unit level 3, attack is 300 on the
// first level, or 100 per unit level, and 240 on the second, or 80. HP drops from 1600 to 320 per
// unit level.
TEST_F(ArmyRows, PlayerStatsComeFromTheBattleConstantsAtTheUnitLevel) {
    PlayerDate::mPlayLevel = 1;
    EXPECT_FLOAT_EQ(Row(0).mCurAttack(3.0f), 300.0f);
    EXPECT_FLOAT_EQ(Row(0).mCurHp(3.0f), 4800.0f);
    PlayerDate::mPlayLevel = 2;
    EXPECT_FLOAT_EQ(Row(0).mCurAttack(3.0f), 240.0f);
    EXPECT_FLOAT_EQ(Row(0).mCurHp(3.0f), 960.0f);
    PlayerDate::mPlayLevel = 6;
    EXPECT_FLOAT_EQ(Row(1).mCurAttack(10.0f), 800.0f);
    EXPECT_FLOAT_EQ(Row(2).mCurHp(10.0f), 800.0f);
}

// The fallback takes the play level and not the unit level: 20 x 7 = 140 although the unit is at
// 10. For monsters it takes the battle's monster level, 4 x 50 x 1.1 = 220. The config fields are
// numbered from one, so Army2 belongs to ID 1 and Monster3 to ID 2.
TEST_F(ArmyRows, AnAttackThatTruncatesToZeroFallsBackToTheSwordAtTheLevelNumber) {
    config_->mBaseAttack_Army2 = 0.0f;
    PlayerDate::mPlayLevel = 7;
    EXPECT_FLOAT_EQ(Row(1).mCurAttack(10.0f), 20.0f * 7.0f);
    config_->mBaseAttack_Monster3 = 0.0f;
    config_->mMonsterLevel = 4.0f;
    EXPECT_FLOAT_EQ(Row(2).mCurMonsterAttack(10.0f), 4.0f * 50.0f * 1.1f);
}

// Levels 1 and 50 must give the same result, 7 x 50 x 1.1 = 385 attack and 7 x 180 = 1260 HP, so a
// caller cannot change a monster's strength through the argument.
TEST_F(ArmyRows, MonsterStatsUseTheBattlesMonsterLevelNotTheArgument) {
    config_->mMonsterLevel = 7.0f;
    for (float level : {1.0f, 50.0f}) {
        EXPECT_FLOAT_EQ(Row(0).mCurMonsterAttack(level), 7.0f * 50.0f * 1.1f);
        EXPECT_FLOAT_EQ(Row(1).mCurMonsterHp(level), 7.0f * 180.0f);
    }
}

// Reads itemMaxLevelAryToGame and not the home panel's itemMaxLevelAry. An ID past the four kinds
// gives 0 rather than reading outside the array.
TEST_F(ArmyRows, TheLevelIsTheBattleOrderArmyLevelOfTheRowsKind) {
    NewCompositeManager::m_Instance()->itemMaxLevelAryToGame = {12, 7, 9, 3};
    EXPECT_EQ(Row(0).Level(), 12.0f);
    EXPECT_EQ(Row(3).Level(), 3.0f);
    EXPECT_EQ(Row(4).Level(), 0.0f);
}

// Uses no fixture, as ArmyRows would create the very object that has to be absent. Two stat calls
// leave one error, so a battle that asks for stats all the time does not flood the log.
TEST(ArmyRowsWithoutConfig, GiveZeroStatsAndLogTheMissingObjectOnce) {
    engine::LogCapture log;
    ArmyInfo row;
    EXPECT_EQ(row.mCurAttack(5.0f), 0.0f);
    EXPECT_EQ(row.mCurHp(5.0f), 0.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(ArmyRows, EndlessBaseValuesByKind) {
    struct EndlessCase {
        int32_t id;
        float level;
        float attack;
        float hp;
    };
    // For kind 3 the attack gains 1 per level from 25 and is rounded with halves going to the even
    // number: level 1.5 gives 25.5 and level 2.5 gives 26.5, and both become 26. HP is not
    // rounded: 1000 + 24.5 x 0.5 = 1012.25. Kind 5 does not exist and gets zeros.
    const EndlessCase cases[] = {
        {0, 1.0f, 150.0f, 1000.0f},  {1, 1.0f, 250.0f, 1200.0f},  {2, 1.0f, 100.0f, 1200.0f},
        {3, 1.0f, 25.0f, 1000.0f},   {0, 11.0f, 350.0f, 1265.0f}, {1, 11.0f, 475.0f, 1445.0f},
        {2, 11.0f, 300.0f, 1450.0f}, {3, 11.0f, 35.0f, 1245.0f},  {3, 1.5f, 26.0f, 1012.25f},
        {3, 2.5f, 26.0f, 1036.75f},  {5, 11.0f, 0.0f, 0.0f},
    };
    for (const EndlessCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " at " + std::to_string(c.level));
        EXPECT_FLOAT_EQ(Row(c.id).hGetArmyAttack(c.level), c.attack);
        EXPECT_FLOAT_EQ(Row(c.id).hGetArmyHP(c.level), c.hp);
    }
}

TEST_F(ArmyRows, EndlessMultiplierByEndlessLevelArmyLevelAndDefeats) {
    struct PercentCase {
        int32_t endlessLevel;
        int32_t armyLevel;
        int32_t defeats;
        float expected;
    };
    // The expected factor depends on all three numbers. At endless level 20 with army level 11,
    // one defeat lowers it from 1.0 to 0.85. With army level 15 and two defeats, going from
    // endless level 27 to 28 raises it from 1.0 to 1.15.
    const PercentCase cases[] = {
        {1, 1, 0, 0.7f},    {2, 1, 1, 0.9f},    {3, 1, 2, 0.95f},   {6, 1, 0, 1.1f},
        {10, 1, 0, 1.25f},  {20, 11, 0, 1.0f},  {20, 11, 1, 0.85f}, {27, 15, 2, 1.0f},
        {28, 15, 2, 1.15f}, {21, 15, 0, 0.9f},  {35, 40, 1, 1.25f}, {37, 40, 2, 1.2f},
        {35, 20, 0, 1.4f},  {60, 100, 2, 0.8f}, {18, 5, 0, 1.25f},  {46, 35, 1, 1.3f},
    };
    for (const PercentCase& c : cases) {
        SCOPED_TRACE("endless " + std::to_string(c.endlessLevel) + ", army " + std::to_string(c.armyLevel));
        PlayerDate::mEndLessPlayLevel = c.endlessLevel;
        NewCompositeManager::m_Instance()->itemMaxLevelAryToGame = {c.armyLevel, 1, 1, 1};
        PlayerPrefs::SetInt("EndlessDefeat", c.defeats);
        // A fresh row for each case, since CountPercent also stores its result in minPercent and
        // an old value must not carry over.
        ArmyInfo row = Row(0);
        EXPECT_FLOAT_EQ(row.CountPercent(0.0f), c.expected);
        EXPECT_FLOAT_EQ(row.minPercent, c.expected);
    }
}

// The factor here is 1.1 less the stored 0.15, so 0.95. A negative count neither replaces the
// stored allowance nor drops it from the sum. The preference key has to keep its odd spelling,
// because saved values are found by it.
TEST_F(ArmyRows, ANegativeDefeatCountKeepsTheStoredAllowance) {
    PlayerPrefs::SetFloat("EndlessBasePrcent", 0.15f);
    PlayerPrefs::SetInt("EndlessDefeat", -1);
    PlayerDate::mEndLessPlayLevel = 22;
    NewCompositeManager::m_Instance()->itemMaxLevelAryToGame = {20, 1, 1, 1};
    ArmyInfo row = Row(0);
    EXPECT_FLOAT_EQ(row.CountPercent(0.0f), 1.1f - 0.15f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("EndlessBasePrcent"), 0.15f);
}

// One bad member does not cost the row: "cheap" leaves Price at 0 and is logged with the row's
// place, while MaxHp after it is still read. A member that is absent, such as minPercent, keeps
// its default of 0.9.
TEST(ArmyInfoConfig, ReadsRowsInOrderAndKeepsDefaultsOfBadMembers) {
    engine::LogCapture log;
    const auto data = nlohmann::json::parse(R"({"armyList": [
        {"ID": 0, "Name": "a", "Price": 50, "MaskTime": 1.5},
        {"ID": 1, "Price": "cheap", "MaxHp": 160}
    ]})");
    auto config = ArmyInfoConfig::FromJson(data, "Units");
    ASSERT_EQ(config->armyList.size(), 2u);
    EXPECT_EQ(config->armyList[0]->Price, 50);
    EXPECT_FLOAT_EQ(config->armyList[0]->MaskTime, 1.5f);
    EXPECT_EQ(config->armyList[1]->Price, 0);
    EXPECT_FLOAT_EQ(config->armyList[1]->MaxHp, 160.0f);
    EXPECT_FLOAT_EQ(config->armyList[1]->minPercent, 0.9f);
    EXPECT_TRUE(log.Has("Units.armyList[1]"));
}

// Covers an object without the list, a top level that is an array, and a list that is a number.
// Each gives a usable empty table and one logged error, three in all, so callers get no null
// config for these.
TEST(ArmyInfoConfig, AnAssetWithoutARowListGivesAnEmptyTable) {
    engine::LogCapture log;
    for (const char* text : {R"({"rows": []})", R"([1, 2])", R"({"armyList": 3})"}) {
        auto config = ArmyInfoConfig::FromJson(nlohmann::json::parse(text), "Units");
        EXPECT_TRUE(config->armyList.empty()) << text;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
}

}  // namespace

// Army power and level queries of the board model.

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "battle/GameManager.h"
#include "board/BoardFixture.h"
#include "board/CoinUnit.h"
#include "board/NewCompositeManager.h"
#include "data/ArmyManager.h"
#include "data/BattleConfig.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace {

using Levels = std::array<int32_t, 4>;

// Fixture for queries that read levels and tables and need no time to pass. With
// mEventValueMaxLevel at 0 the Guner and Sorcerer types count as locked; tests that need them set
// it to 10.
class ArmyQueries : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        PlayerDate::mEventValueMaxLevel = 0;
        PlayerDate::mPlayLevel = 5;
    }

    // The unit tables and the battle constants that the stats are computed from.
    void LoadUnitTables() {
        // A failed ASSERT returns from this helper only, so the calling test would carry on, here
        // without a BattleConfig object.
        ASSERT_TRUE(ArmyManager::m_Instance()->Init({}));
        engine::GameObject::Create("BattleConfig")->AddComponent<BattleConfig>();
    }
};

TEST_F(ArmyQueries, TheTypeToPromoteIsTheWeakestNonMinerLowestNumberOnATie) {
    struct Case {
        Levels levels;
        int32_t promote;
        int32_t lowest;
        int32_t highest;
    };
    // The Miner counts for lowest and highest but not for promotion: {5, 9, 7, 8} gives type 2 at
    // level 7 although the lowest is 5. {1, 6, 6, 6} gives type 1, the first of three equal ones.
    const Case cases[] = {
        {{5, 9, 7, 8}, 2, 5, 9},
        {{1, 6, 6, 6}, 1, 1, 6},
        {{3, 9, 4, 2}, 3, 2, 9},
        {{20, 4, 4, 3}, 3, 3, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.levels));
        Model().itemMaxLevelAry = c.levels;
        // No type has the number -1, so finding the expected type here afterwards shows that
        // GetMinLevelId stores its result as well as returning it.
        GameManager::m_Instance()->PromoteId = -1;
        EXPECT_EQ(Model().GetMinLevelId(), c.promote);
        EXPECT_EQ(GameManager::m_Instance()->PromoteId, c.promote);
        EXPECT_EQ(Model().GetMinLevel(), c.lowest);
        EXPECT_EQ(Model().GetMaxLevel(), c.highest);
    }
}

TEST_F(ArmyQueries, BoardCardsAddAnAttackBonusBelowLevelFiftyAndNoHp) {
    Model().itemMaxLevelAry = {60, 60, 60, 60};
    Put(0, NewCompositeType::Miner, 12);
    Put(3, NewCompositeType::Miner, 52);
    Put(7, NewCompositeType::Civilian, 49);

    // A card below fifty gives 5 plus level / 5 in whole numbers: 12 gives 7 and 49 gives 14. The
    // level 52 card adds nothing, so the Miner sum stays at 7.
    EXPECT_EQ(Model().GetAttackOrHpByType(NewCompositeType::Miner, true), 7);
    EXPECT_EQ(Model().GetAttackOrHpByType(NewCompositeType::Civilian, true), 14);
    EXPECT_EQ(Model().GetAttackOrHpByType(NewCompositeType::Guner, true), 0);
    EXPECT_EQ(Model().GetAttackOrHpByType(NewCompositeType::Miner, false), 0);
}

TEST_F(ArmyQueries, TheAttackBonusRisesEveryFiveLevelsAndStopsAtFifty) {
    // The function takes level / 5, not the level, and integer division makes the steps: 49 / 5 is
    // 9 and gives 14, while 50 / 5 is 10 and gives 0.
    const std::pair<int32_t, int32_t> cases[] = {{0, 5},   {4, 5},  {5, 6},  {45, 14},
                                                 {49, 14}, {50, 0}, {150, 0}};
    for (const auto& [level, bonus] : cases) {
        EXPECT_EQ(NewCompositeManager::GetConvertAttack(level / 5), bonus) << level;
    }
}

TEST_F(ArmyQueries, IncomeBasesFollowTheBoardBasis) {
    EXPECT_EQ(Model().GetBaseCoinsCount(NewCompositeType::Miner), 3);
    EXPECT_EQ(Model().GetBaseCoinsCount(NewCompositeType::Civilian), 3);
    EXPECT_EQ(Model().GetBaseCoinsCount(NewCompositeType::Guner), 4);
    EXPECT_EQ(Model().GetBaseCoinsCount(NewCompositeType::Sorcerer), 4);
    // Miner and Sorcerer are one apart at the usual basis but both give 1 here, so the base is
    // held at no less than 1.
    TheUtils()->compositeUpCoinsBasis = -2;
    EXPECT_EQ(Model().GetBaseCoinsCount(NewCompositeType::Miner), 1);
    EXPECT_EQ(Model().GetBaseCoinsCount(NewCompositeType::Sorcerer), 1);
}

TEST_F(ArmyQueries, TheBattleValueSumsOnlyUnlockedTypesWithTheirWeights) {
    LoadUnitTables();
    Model().itemMaxLevelAry = {12, 9, 5, 20};
    // Each type is weighted and cut to a whole number before the sum, so cutting only the total
    // could give a different result.
    auto weighted = [](NewCompositeType type, float scale) {
        const int32_t level = Model().itemMaxLevelAry[static_cast<size_t>(type)];
        return static_cast<int32_t>(static_cast<float>(Model().GetItemPowerByType(type, level)) * scale);
    };
    const int32_t minerAndCivilian =
        weighted(NewCompositeType::Miner, 1.0f) + weighted(NewCompositeType::Civilian, 0.7f);
    // Without unit tables the stats are zero, and the comparison below would then pass as 0
    // against 0.
    ASSERT_GT(minerAndCivilian, 0);

    EXPECT_EQ(Model().GetAllItemPower(), minerAndCivilian);

    PlayerDate::mEventValueMaxLevel = 10;
    EXPECT_EQ(Model().GetAllItemPower(), minerAndCivilian + weighted(NewCompositeType::Guner, 0.9f) +
                                             weighted(NewCompositeType::Sorcerer, 1.0f));
}

TEST_F(ArmyQueries, TheArmyInfoCardShowsWholeStatsAndATwoDecimalSpeed) {
    LoadUnitTables();
    const RoleInfoTexts texts = Model().GetRoleInfoByType(NewCompositeType::Guner, 30);
    int32_t attack = 0;
    int32_t hp = 0;
    Model().GetRoleInfoByType(NewCompositeType::Guner, 30, attack, hp);

    EXPECT_EQ(texts._attack, std::to_string(attack));
    EXPECT_EQ(texts._MaxHp, std::to_string(hp));
    EXPECT_TRUE(std::regex_match(texts._attackSpeed, std::regex("[0-9]+\\.[0-9]{2}"))) << texts._attackSpeed;
    EXPECT_GT(attack, 0);
    EXPECT_GT(hp, 0);
    // Power is attack plus hp; the attack speed takes no part in it.
    EXPECT_EQ(Model().GetItemPowerByType(NewCompositeType::Guner, 30), attack + hp);
}

TEST_F(ArmyQueries, WithoutUnitTablesTheStatsAreZero) {
    const RoleInfoTexts texts = Model().GetRoleInfoByType(NewCompositeType::None, 3);
    EXPECT_EQ(texts._attack, "0");
    EXPECT_EQ(texts._attackSpeed, "0.00");
    EXPECT_EQ(texts._MaxHp, "0");
    EXPECT_EQ(Model().GetItemPowerByType(NewCompositeType::Miner, 3), 0);
}

TEST_F(ArmyQueries, PowerTextsAreUnitTextsOfTheWholeNumber) {
    // 12345678 is below 2^24 (16777216), so a float holds it exactly and the text can be compared
    // to the last digit.
    EXPECT_EQ(NewCompositeManager::GetPowerTxtShow(12345678.0f), CoinUnit::UnitConversion("12345678", false));
    EXPECT_EQ(NewCompositeManager::GetPowerTxtShow(238.0f), CoinUnit::UnitConversion("238", false));
}

TEST_F(ArmyQueries, CardNamesChangeEveryFifteenLevels) {
    Model().ReadCoinsData();
    struct Case {
        int32_t level;
        NewCompositeType type;
        const char* name;
    };
    // The name changes with (level - 1) / 15: level 15 gives 0, 16 gives 1, 31 gives 2 and 150
    // gives 9.
    const Case cases[] = {
        {1, NewCompositeType::Miner, "学徒矿工"},     {15, NewCompositeType::Miner, "学徒矿工"},
        {16, NewCompositeType::Miner, "矿工"},        {150, NewCompositeType::Sorcerer, "法神"},
        {31, NewCompositeType::Civilian, "精锐剑士"}, {1, NewCompositeType::None, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NewCompositeManager::ChangeNameByLevelType(c.level, c.type), c.name) << c.level;
    }
    // The capture starts after the table, so it counts just the two levels outside 1 to 150, with
    // one warning each.
    engine::LogCapture log;
    EXPECT_EQ(NewCompositeManager::ChangeNameByLevelType(0, NewCompositeType::Guner), "");
    EXPECT_EQ(NewCompositeManager::ChangeNameByLevelType(151, NewCompositeType::Guner), "");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
}

TEST_F(ArmyQueries, TypesMarkedAboveLevelOneAreClearedOnEntry) {
    Model().ResetIsCompositeAry();
    Model().itemMaxLevelAry = {1, 4, 1, 2};
    for (int32_t t = 0; t < 4; ++t)
        Model().SetIsCompositeAry(static_cast<NewCompositeType>(t));
    // A type is marked only when its army is above level 1, so asking for all four marks the ones
    // at 4 and 2.
    EXPECT_EQ(Model().isCompositeAry, (std::vector<int32_t>{0, 1, 0, 1}));

    Model().ResetIsCompositeAry();
    EXPECT_EQ(Model().isCompositeAry, (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST_F(ArmyQueries, TypesAtTheSpawnLevelAreListedInBoardOrderOnce) {
    Model().itemMaxLevelAry = {9, 9, 9, 9};
    Model().spawnBtnLevel = 3;
    Model().getRandomTypeList = {NewCompositeType::Sorcerer};
    Put(1, NewCompositeType::Guner, 3);
    Put(2, NewCompositeType::Miner, 3);
    Put(5, NewCompositeType::Guner, 3);
    Put(6, NewCompositeType::Civilian, 4);

    // The old Sorcerer entry must go. Cells 1, 2 and 5 match level 3, the second Guner is not
    // listed again, and cell 6 at level 4 is passed over.
    Model().GetSameTypeItemAry();

    EXPECT_EQ(Model().getRandomTypeList,
              (std::vector<NewCompositeType>{NewCompositeType::Guner, NewCompositeType::Miner}));
}

TEST_F(ArmyQueries, TheAverageOfUnlockedLevelsIsLoweredByThreeAndAtLeastOne) {
    PlayerDate::mEventValueMaxLevel = 10;
    Model().itemMaxLevelAry = {10, 10, 10, 10};
    EXPECT_FLOAT_EQ(Model().GetMaxLevelAveraLV(), 7.0f);
    Model().itemMaxLevelAry = {2, 2, 2, 2};
    // 8 / 4 - 3 is -1, which is raised to 1.
    EXPECT_FLOAT_EQ(Model().GetMaxLevelAveraLV(), 1.0f);
    PlayerDate::mEventValueMaxLevel = 0;
    Model().itemMaxLevelAry = {10, 10, 99, 99};
    // The locked 99s add nothing, but the sum is still divided by four: (10 + 10) / 4 - 3 = 2.
    EXPECT_FLOAT_EQ(Model().GetMaxLevelAveraLV(), 2.0f);
}

TEST_F(ArmyQueries, AttackSpeedFormulasPerUnitKind) {
    struct Case {
        float level;
        int32_t id;
        double expected;
    };
    const Case cases[] = {
        {38.0f, 0, 1.89}, {50.0f, 1, 2.05}, {10.0f, 2, 4.28}, {17.0f, 3, 1.22}, {11.0f, 7, 1.1},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(NewCompositeManager::mCurAttackSpeed(c.level, c.id), c.expected, 1e-5) << c.id;
    }
}

TEST_F(ArmyQueries, EndCoinsGrowWithTheStageAndShrinkWithTheBattleTime) {
    struct Case {
        int32_t stage;
        float gameTime;
        int32_t coins;
    };
    // The base is (stage - 1)^1.1 times 200 plus the same power times 50, so stage 1 gives 0 and
    // stage 2 gives 250. At 100 seconds 250 * 0.95 is 237.5, cut to 237. At stage 11 the two parts
    // are cut separately, 2517 + 629 = 3146, where one cut at the end would give 3147.
    const Case cases[] = {
        {1, 60.0f, 0},
        {2, 60.0f, 250},
        {2, 100.0f, 237},
        {2, 181.0f, 125},
        {11, 60.0f,
         static_cast<int32_t>(std::pow(10.0, 1.1) * 200) + static_cast<int32_t>(std::pow(10.0, 1.1) * 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        PlayerDate::mPlayLevel = c.stage;
        Model().mGameTime = c.gameTime;
        EXPECT_EQ(Model().mEndBaseCoinCount(), c.coins);
    }
}

TEST_F(ArmyQueries, TheLevelAndTimeParametersStepAtTheirBounds) {
    // A limit belongs to the step before it: stage 110 still has 1.1 and 111 drops to 0.98. In the
    // same way 180 seconds still has 0.85, and 180.5 has 0.5.
    const std::pair<int32_t, float> stages[] = {{110, 1.1f}, {111, 0.98f}, {220, 0.98f}, {221, 0.95f}};
    for (const auto& [stage, parameter] : stages) {
        PlayerDate::mPlayLevel = stage;
        EXPECT_FLOAT_EQ(Model().GetLevelParameter(), parameter) << stage;
    }
    const std::pair<float, float> times[] = {
        {60.0f, 1.0f}, {100.0f, 0.95f}, {140.0f, 0.9f}, {180.0f, 0.85f}, {180.5f, 0.5f}};
    for (const auto& [time, parameter] : times) {
        Model().mGameTime = time;
        EXPECT_FLOAT_EQ(Model().GetTimeParameter(), parameter) << time;
    }
    // For these values the result is how many of the bounds 12, 20 and 40 num has reached.
    const std::pair<int32_t, int32_t> counts[] = {{11, 0}, {12, 1}, {19, 1}, {20, 2}, {39, 2}, {40, 3}};
    for (const auto& [num, result] : counts)
        EXPECT_EQ(NewCompositeManager::GteCountTest(num), result) << num;
}

}  // namespace

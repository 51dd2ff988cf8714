/*
 * Checks the tower strength formulas and the mission tier tables of the manager singleton. The two
 * mission getters keep state: a known id returns its table and is remembered, an unknown id
 * repeats the last table of that same getter, or gives nullopt if there is none. The order of the
 * calls is therefore part of what is tested.
 */
#include "battle/GameManager.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using TierTable = GameManager::TierTable;

struct TowerCase {
    float level;
    float attack;
    float hp;
};

// Attack fits 80 + 25 * (level - 1) up to 24 and 80 + 25 * (level - 2) from 25, so both give 655
// there. HP jumps from 2000 to above 3000 just past level 1: level 1.5 gives 2800 + 200 * 1.5 =
// 3100.
TEST(GameManagerTowers, StepOncePastLevelOneAndStandStillFrom24To25) {
    const TowerCase cases[] = {
        {0.0f, 80.0f, 2000.0f},   {1.0f, 80.0f, 2000.0f},      {2.0f, 105.0f, 3200.0f},
        {3.0f, 130.0f, 3400.0f},  {24.0f, 655.0f, 7600.0f},    {25.0f, 655.0f, 7600.0f},
        {26.0f, 680.0f, 7800.0f}, {150.0f, 3780.0f, 32600.0f}, {1.5f, 92.5f, 3100.0f},
    };
    const GameManager* towers = GameManager::m_Instance();
    for (const TowerCase& c : cases) {
        EXPECT_FLOAT_EQ(towers->JianTaAttack(c.level), c.attack) << "level " << c.level;
        EXPECT_FLOAT_EQ(towers->JianTaHP(c.level), c.hp) << "level " << c.level;
    }
}

struct MissionCase {
    int32_t id;
    TierTable durations;
    TierTable rewards;
};

TEST(GameManagerMissions, GiveTheTierTablesOfEachMission) {
    const MissionCase cases[] = {
        {1, {10, 60, 300}, {300, 500, 700}},
        {2, {300, 1800, 3600}, {700, 3000, 5000}},
        {3, {3600, 14400, 25200}, {1, 1, 2}},
        {4, {10800, 25200, 50400}, {1, 1, 2}},
    };
    GameManager* missions = GameManager::m_Instance();
    for (const MissionCase& c : cases) {
        EXPECT_EQ(missions->GetLevelTimeLegth(c.id), c.durations) << "mission " << c.id;
        EXPECT_EQ(missions->GetjiangliNumCount(c.id), c.rewards) << "mission " << c.id;
    }
}

TEST(GameManagerMissions, AnUnknownIdGivesNothingBeforeTheFirstKnownOne) {
    // Needs a manager that has not yet been asked for a known id, otherwise the remembered table
    // would come back.
    GameManager* missions = GameManager::m_Instance();
    EXPECT_EQ(missions->GetLevelTimeLegth(0), std::nullopt);
    EXPECT_EQ(missions->GetjiangliNumCount(5), std::nullopt);
}

TEST(GameManagerMissions, AnUnknownIdRepeatsTheTableOfTheLastKnownOne) {
    GameManager* missions = GameManager::m_Instance();
    missions->GetLevelTimeLegth(2);
    missions->GetjiangliNumCount(1);
    EXPECT_EQ(missions->GetLevelTimeLegth(7), (TierTable{300, 1800, 3600}));
    EXPECT_EQ(missions->GetLevelTimeLegth(-1), (TierTable{300, 1800, 3600}));
    EXPECT_EQ(missions->GetjiangliNumCount(0), (TierTable{300, 500, 700}));
}

TEST(GameManagerMissions, EachTableRemembersOnlyItsOwnCalls) {
    GameManager* missions = GameManager::m_Instance();
    missions->GetLevelTimeLegth(4);
    // The duration getter has just answered id 4, yet the reward getter still has nothing to
    // repeat, so the memories are separate.
    EXPECT_EQ(missions->GetjiangliNumCount(9), std::nullopt);
    missions->GetjiangliNumCount(2);
    missions->GetLevelTimeLegth(3);
    EXPECT_EQ(missions->GetjiangliNumCount(9), (TierTable{700, 3000, 5000}));
    EXPECT_EQ(missions->GetLevelTimeLegth(9), (TierTable{3600, 14400, 25200}));
}

}  // namespace

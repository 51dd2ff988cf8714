/*
 * Checks the boss numbers that BossInfo computes from a BossID and a level, and the lists that
 * BossInfoConfig reads from JSON. Attack and hp move in steps of ten levels, while attack speed
 * follows the level itself. Computing an attack also touches the shared EnemyAttacked object when
 * the play level is a multiple of ten, so the order of calls matters there.
 */
#include "data/BossInfo.h"

#include <gtest/gtest.h>

#include "battle/EnemyAttacked.h"
#include "data/PlayerDate.h"

namespace {

// Only the id is set; the other fields keep their defaults, so the expected numbers rest on id and
// level.
BossInfo Boss(int32_t id) {
    BossInfo boss;
    boss.BossID = id;
    return boss;
}

struct BossCase {
    int32_t bossId;
    int32_t level;
    float attack;
    float attackSpeed;
    float hp;
    int32_t count;
};

TEST(BossFormulas, FollowTheTenLevelTier) {
    // Levels 0 and 9 share tier 0 and so have the same attack, hp and count, but their speeds
    // differ: 1 + 9 / 100 = 1.09.
    const BossCase cases[] = {
        {0, 10, 2200.0f, 1.1f, 120000.0f, 5},    {1, 0, 0.0f, 1.0f, 20000.0f, 4},
        {2, 9, 0.0f, 1.09f, 20000.0f, 4},        {3, 20, 4875.0f, 1.2f, 302842.0f, 5},
        {0, 59, 14037.0f, 1.59f, 1138033.0f, 7}, {0, 150, 50250.0f, 2.5f, 5829475.0f, 11},
    };
    for (const BossCase& c : cases) {
        SCOPED_TRACE("boss " + std::to_string(c.bossId) + " at level " + std::to_string(c.level));
        const BossInfo boss = Boss(c.bossId);
        // Attack and hp are whole numbers that a float holds exactly, so they are compared
        // exactly. A speed such as 1.1 has no exact binary form and needs the tolerant check.
        EXPECT_EQ(boss.mCurAttack(c.level), c.attack);
        EXPECT_FLOAT_EQ(boss.mCurAttackSpeed(c.level), c.attackSpeed);
        EXPECT_EQ(boss.mCurHp(c.level), c.hp);
        EXPECT_EQ(boss.mCurEveryCount(c.level), c.count);
        EXPECT_EQ(boss.mGetBossSpeed(c.level), boss.mCurAttackSpeed(c.level));
    }
}

TEST(BossFormulas, AnUnknownBossKindGetsTheFallbacks) {
    // The ids -1 and 4 sit just outside the known range 0 to 3.
    for (int32_t id : {-1, 4, 9}) {
        const BossInfo boss = Boss(id);
        EXPECT_EQ(boss.mCurAttack(30), 130.0f) << id;
        EXPECT_EQ(boss.mCurAttackSpeed(30), 0.0f) << id;
        EXPECT_EQ(boss.mCurHp(30), 0.0f) << id;
        EXPECT_EQ(boss.mCurEveryCount(30), 6) << id;
        EXPECT_EQ(boss.hGetBossAttack(30), 130.0f) << id;
        EXPECT_EQ(boss.hGetBossHP(30), 0.0f) << id;
    }
}

TEST(BossFormulas, ANegativeLevelGivesNoNumberThatIsNone) {
    const BossInfo boss = Boss(0);
    // A NaN equals nothing, not even itself, so comparing with zero also rules it out.
    EXPECT_EQ(boss.mCurAttack(-25), 0.0f);
    EXPECT_EQ(boss.mCurHp(-25), 0.0f);
    EXPECT_EQ(boss.mCurEveryCount(-25), 0);
}

TEST(BossFormulas, TheOfferedVariantsScaleLinearlyWithTheTier) {
    const BossInfo boss = Boss(1);
    EXPECT_EQ(boss.hGetBossAttack(10), 850.0f);
    EXPECT_EQ(boss.hGetBossHP(10), 53370.0f);
    // Level 5 is still in tier 0, where the attack keeps a base of 500 but the hp is zero. Tier 1
    // adds 350 to the attack.
    EXPECT_EQ(boss.hGetBossAttack(5), 500.0f);
    EXPECT_EQ(boss.hGetBossHP(5), 0.0f);
}

TEST(BossFormulas, PlacingABossOnATenthLevelSetsTheEasedDigits) {
    EnemyAttacked* director = EnemyAttacked::m_Instance();
    PlayerDate::mPlayLevel = 23;
    // The call is made for its side effect on the director. Level 23 is no multiple of ten, so the
    // digit must still be 0 before level 30 changes it.
    Boss(0).mCurAttack(23);
    EXPECT_EQ(director->rangNumOne, 0);
    PlayerDate::mPlayLevel = 30;
    Boss(0).mCurAttack(30);
    EXPECT_EQ(director->rangNumOne, 1);
    EXPECT_EQ(director->rangNumTwo, 2);
}

TEST(BossInfoConfig, KeepsTheEventAndMissionListsAsTheyAre) {
    const auto data = nlohmann::json::parse(R"({
        "BossCountList": [{"BossID": 0, "BossMoveSpeed": 2.5}, {"BossID": 1}],
        "EventDateList": [{"EventId": 1}],
        "levelDateList": [{"LevelId": 1}, {"LevelId": 2}]
    })");
    auto config = BossInfoConfig::FromJson(data, "Bosses");
    // A fatal check, because the next line indexes the list. The second boss has no speed and must
    // still be read.
    ASSERT_EQ(config->BossCountList.size(), 2u);
    EXPECT_FLOAT_EQ(config->BossCountList[0]->BossMoveSpeed, 2.5f);
    EXPECT_EQ(config->EventDateList.size(), 1u);
    EXPECT_EQ(config->levelDateList.size(), 2u);
}

}  // namespace

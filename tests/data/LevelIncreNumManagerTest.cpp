/*
 * Checks how the difficulty factor follows wins and losses, and how boss marks, army averages and
 * monster grades are worked out. Win and Lose only move the stored counters; the factor changes
 * when Start calls SetLevelPercent, which reads those counters, steps the factor, keeps it within
 * its floor and saves it. Tests therefore alternate a battle result with a Start. The manager, the
 * play level and PlayerPrefs are shared between tests, so the fixture resets the store and the
 * level first.
 */
#include "data/LevelIncreNumManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "board/NewCompositeManager.h"
#include "data/BattleConfig.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"

using engine::PlayerPrefs;

namespace {

class Difficulty : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::Use(nullptr);
        // Any level above 3 will do, since the factor is not stepped on levels 1 to 3.
        PlayerDate::mPlayLevel = 12;
    }

    // The end of a counted battle, as the battle HUD records it.
    void Win() {
        manager_->CurrentVictoryNum(manager_->CurrentVictoryNum() + 1);
        if (manager_->CurrentFailedNum() != 0) manager_->CurrentFailedNum(0);
        manager_->ClearFailedNum();
        if (manager_->CurrentFailedLessNum() != 0) manager_->CurrentFailedLessNum(0);
        manager_->FailedStartGame = false;
    }
    // Every loss counts in CurrentFailedNum, but only a fought one also counts in
    // CurrentFailedLessNum. The gap between the two is what tells SetLevelPercent that a battle
    // was given up.
    void Lose(bool fought) {
        manager_->FailedStartGame = !fought;
        manager_->CurrentFailedNum(manager_->CurrentFailedNum() + 1);
        if (manager_->FailedStartGame) {
            manager_->FailedStartGame = false;
        } else {
            manager_->CurrentFailedLessNum(manager_->CurrentFailedLessNum() + 1);
        }
        // A loss ends the win streak, just as Win clears both loss counters, so the two kinds of
        // streak do not overlap.
        if (manager_->CurrentVictoryNum() != 0) manager_->CurrentVictoryNum(0);
        manager_->ClearVictoryNum();
    }
    // The next battle start.
    float Start() {
        manager_->SetLevelPercent();
        return manager_->LevelPercent;
    }

    LevelIncreNumManager* manager_ = LevelIncreNumManager::m_Instance();
};

TEST_F(Difficulty, AFirstRunStartsAtOneWithEveryCounterAtZero) {
    EXPECT_FLOAT_EQ(Start(), 1.0f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("LevelPercent"), 1.0f);
    for (const char* key :
         {"LastGameTime", "CurrentFailedTwoAdd", "CurrentFailedFiveAdd", "CurrentFailedSevenAdd",
          "CurrentVictoryTwoAdd", "CurrentVictoryFiveAdd", "CurrentVictorySevenAdd", "CurrentFailedNum",
          "CurrentFailedLessNum", "CurrentVictoryNum", "SetPassFps"}) {
        EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
        // The default of -1 tells a stored zero from a missing key.
        EXPECT_EQ(PlayerPrefs::GetInt(key, -1), 0) << key;
    }
    EXPECT_EQ(PlayerPrefs::GetInt("NanDuTiaoZheng", -1), 0);
}

TEST_F(Difficulty, AWinStreakRaisesTheFactorOnceAtTwoFourAndSixWins) {
    Start();
    // The values after 1 to 7 wins: 0.1 is added at the second, fourth and sixth. The odd wins
    // show that a step is not repeated at the next start.
    const float expected[] = {1.0f, 1.1f, 1.1f, 1.2f, 1.2f, 1.3f, 1.3f};
    for (float factor : expected) {
        Win();
        EXPECT_NEAR(Start(), factor, 1e-5f);
    }
    EXPECT_EQ(PlayerPrefs::GetInt("NanDuTiaoZheng"), 1);
    EXPECT_NEAR(PlayerPrefs::GetFloat("LevelPercent"), 1.3f, 1e-5f);
}

TEST_F(Difficulty, FoughtLossesLowerTheFactorOnceAtOneTwoAndThreeLosses) {
    Start();
    // Seven wins bring the factor to 1.3, so the losses below have room to lower it.
    for (int i = 0; i < 7; ++i) {
        Win();
        Start();
    }
    // The first three losses take off 0.2 each, from 1.3 down to 0.7, and further losses in the
    // same streak change nothing.
    const float expected[] = {1.1f, 0.9f, 0.7f, 0.7f, 0.7f};
    for (float factor : expected) {
        Lose(true);
        EXPECT_NEAR(Start(), factor, 1e-5f);
        EXPECT_EQ(PlayerPrefs::GetInt("NanDuTiaoZheng"), 2);
    }
}

TEST_F(Difficulty, LossesWithoutAFightResetTheFactorAndTheLossCounters) {
    // The first loss is a loss of the streak either way; the second, unfought, shows that fewer than
    // two of the streak's losses were fought.
    for (bool firstFought : {false, true}) {
        SCOPED_TRACE(firstFought);
        // An empty store for each pass, so the second does not inherit the first one's counters.
        PlayerPrefs::Use(nullptr);
        Start();
        Lose(firstFought);
        // One loss lowers 1.0 to 0.8 whether or not it was fought.
        EXPECT_NEAR(Start(), 0.8f, 1e-5f);
        Lose(false);
        EXPECT_FLOAT_EQ(Start(), 1.0f);
        EXPECT_EQ(manager_->CurrentFailedNum(), 0);
        EXPECT_EQ(manager_->CurrentFailedLessNum(), 0);
        EXPECT_EQ(PlayerPrefs::GetInt("CurrentFailedTwoAdd", -1), 0);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("LevelPercent"), 1.0f);
    }
}

TEST_F(Difficulty, TheFirstThreeLevelsLoadTheFactorWithoutSteppingIt) {
    PlayerPrefs::SetFloat("LevelPercent", 1.2f);
    // Four wins are waiting for their step. Levels 1 to 3 leave 1.2 alone, and level 4 then takes
    // the step to 1.3; only the step for four wins is added, not the one for two as well.
    PlayerPrefs::SetInt("CurrentVictoryNum", 4);
    for (int32_t level : {1, 2, 3}) {
        PlayerDate::mPlayLevel = level;
        EXPECT_FLOAT_EQ(Start(), 1.2f) << level;
    }
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentVictoryFiveAdd"), 0);
    PlayerDate::mPlayLevel = 4;
    EXPECT_NEAR(Start(), 1.3f, 1e-5f);
}

TEST_F(Difficulty, ALongLosingRunNeverTakesTheFactorBelowItsFloor) {
    Start();
    for (int streak = 0; streak < 6; ++streak) {
        for (int loss = 0; loss < 3; ++loss) {
            Lose(true);
            Start();
            EXPECT_GE(manager_->LevelPercent, LevelIncreNumManager::kMinLevelPercent);
        }
        // A single win is too short a streak to raise the factor, but it clears the loss counters,
        // so the next three losses can lower it again. Without a floor, 18 steps of 0.2 would take
        // it from 1.0 to well below zero.
        Win();
        Start();
    }
    EXPECT_FLOAT_EQ(manager_->LevelPercent, LevelIncreNumManager::kMinLevelPercent);
    auto* config = engine::GameObject::Create("BattleConfig")->AddComponent<BattleConfig>();
    NewCompositeManager::m_Instance()->itemMaxLevelAry = {1, 1, 1, 1};
    // Even with the lowest factor and the lowest army levels the monster level has to stay
    // positive.
    EXPECT_GT(config->GetLevel(), 0.0f);
}

TEST_F(Difficulty, AStoredFactorThatIsNoNumberOrBelowTheFloorIsReplacedAndLogged) {
    struct StoredCase {
        float stored;
        float expected;
    };
    // Finite values below the floor are lifted to it, while NaN and infinity carry no usable size
    // and fall back to 1.
    const StoredCase cases[] = {{0.0f, LevelIncreNumManager::kMinLevelPercent},
                                {-3.0f, LevelIncreNumManager::kMinLevelPercent},
                                {std::numeric_limits<float>::quiet_NaN(), 1.0f},
                                {std::numeric_limits<float>::infinity(), 1.0f}};
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.stored);
        PlayerPrefs::Use(nullptr);
        PlayerPrefs::SetFloat("LevelPercent", c.stored);
        // On level 2 the factor is loaded but not stepped, so the result shows the repair alone.
        PlayerDate::mPlayLevel = 2;
        engine::LogCapture log;
        EXPECT_FLOAT_EQ(Start(), c.expected);
        EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "LevelPercent"));
    }
}

TEST_F(Difficulty, BossMarksAreTheTenthLevelsAboveTheHighestBeatenBoss) {
    struct BossCase {
        int32_t level;
        int32_t beaten;
        std::vector<int32_t> marks;
    };
    // The first mark stands for the current level and the second for the next one. At 19 with boss
    // 10 beaten the next level is 20, so the marks are 0 and 1; at 20 they are 1 and 0, and once
    // 20 is beaten both are 0.
    const BossCase cases[] = {
        {19, 10, {0, 1}}, {20, 10, {1, 0}}, {20, 20, {0, 0}}, {9, 0, {0, 1}}, {33, 0, {0, 0}}};
    for (const BossCase& c : cases) {
        SCOPED_TRACE(c.level);
        PlayerDate::mPlayLevel = c.level;
        PlayerPrefs::SetInt("MonterBossVictory", c.beaten);
        EXPECT_EQ(manager_->GetIsBossLevel(), c.marks);
        EXPECT_EQ(manager_->bossList, c.marks);
        EXPECT_EQ(manager_->MonsterBossVictroy, c.beaten);
    }
    manager_->LevelNum = 0;
    EXPECT_EQ(manager_->GetIsBossLevel(), (std::vector<int32_t>{0, 0}));
}

TEST_F(Difficulty, AWonBossLevelOnlyRaisesTheBeatenBossLevel) {
    PlayerDate::mPlayLevel = 20;
    manager_->SetMonterVictory();
    EXPECT_EQ(PlayerPrefs::GetInt("MonterBossVictory"), 20);
    // Winning an older boss level again must not lower the record, or beaten bosses would be
    // marked anew.
    PlayerDate::mPlayLevel = 10;
    manager_->SetMonterVictory();
    EXPECT_EQ(PlayerPrefs::GetInt("MonterBossVictory"), 20);
}

TEST_F(Difficulty, TheAverageArmyLevelTruncatesAndTheRunningTotalAddsUp) {
    NewCompositeManager::m_Instance()->itemMaxLevelAry = {1, 2, 2, 2};
    // The levels add up to 7, and 7 / 4 = 1.75 is cut to 1. mAverageLevel holds the sum, not the
    // average.
    EXPECT_EQ(manager_->GetCardAverageLevel(), 1);
    EXPECT_EQ(manager_->mAverageLevel, 7);
    EXPECT_FLOAT_EQ(manager_->GetMaxLevel(), 7.0f);
    // GetMaxLevel adds the sum to a running total on each call, so calling it twice gives 14
    // rather than 7 again.
    EXPECT_FLOAT_EQ(manager_->GetMaxLevel(), 14.0f);
}

TEST_F(Difficulty, TheBattleStartTruncatesTheMonsterGrade) {
    auto* config = engine::GameObject::Create("BattleConfig")->AddComponent<BattleConfig>();
    config->mMonsterLevel = 7.8f;
    PlayerDate::mPlayLevel = 14;
    manager_->IntiMonsterInfo();
    EXPECT_EQ(manager_->CurrentLevel, 14);
    // The stored grade loses its fraction, while GetMonsterGrader still returns the full 7.8.
    EXPECT_EQ(manager_->MonsterGrade, 7.0f);
    EXPECT_EQ(manager_->GetMonsterGrader(1), 7.8f);
    EXPECT_TRUE(PlayerPrefs::HasKey("MonterBossVictory"));
}

TEST_F(Difficulty, TheSwordLevelCurvePicksItsExponentByTheSwordArmyLevel) {
    struct CurveCase {
        int32_t swordLevel;
        float expected;
    };
    // The sword army is slot 1 of the level array. For an input of 10, army level 4 gives 10^1.1,
    // about 12.59, and level 9 gives 10^1.2, about 15.85, while the low army levels keep the
    // result far below the input.
    const CurveCase cases[] = {{1, 2.0f}, {3, 3.0f}, {4, std::pow(10.0f, 1.1f)}, {9, std::pow(10.0f, 1.2f)}};
    for (const CurveCase& c : cases) {
        NewCompositeManager::m_Instance()->itemMaxLevelAry = {1, c.swordLevel, 1, 1};
        EXPECT_NEAR(manager_->FourSetLevelValue(10.0f), c.expected, 1e-3f) << c.swordLevel;
    }
}

}  // namespace

/*
 * Builds daily tasks from a type, a goal text, a name and a description, feeds them progress
 * through UpdateInfo and checks reward, count and state. A task reads its saved "state|count" text
 * from the slot of PlayerDate::mTaskState that matches its type, so that slot has to be set before
 * the task is built. State 1 means still open, 2 means the reward is ready and 0 that it was
 * taken. These slots, the task day, the channel and the clock are shared, which is why the fixture
 * resets them.
 */
#include "data/TaskInfo.h"

#include <gtest/gtest.h>

#include "data/PlayerDate.h"
#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/GameMain.h"
#include "meta/TaskManager.h"

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

namespace {

class DailyTasks : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::Use(nullptr);
        // Every slot starts open with a count of zero, so progress saved by one test does not
        // reach the next.
        PlayerDate::mTaskState.fill("1|0");
        TaskManager::m_Instance()->mTaskDay = 1;
    }
    void TearDown() override {
        // Puts back the shared settings that individual tests change: the flag, the scripted clock
        // and the channel.
        PlayerDate::mIsShowInfo = false;
        engine::Clocks::Use(nullptr);
        GameMain::_android = Android_TYPE::mailiang;
    }
};

TEST_F(DailyTasks, TheRewardFollowsTheTaskDayTheTypeAndTheChannel) {
    struct RewardCase {
        int32_t type;
        Android_TYPE channel;
        int32_t day;
        int32_t coin;
    };
    const RewardCase cases[] = {
        {0, Android_TYPE::taptap, 1, 1600},   {0, Android_TYPE::mailiang, 1, 400},
        {8, Android_TYPE::taptap, 3, 13100},  {8, Android_TYPE::mailiang, 4, 3700},
        {2, Android_TYPE::mailiang, 2, 1409}, {10, Android_TYPE::taptap, 1, 2900},
        {12, Android_TYPE::mailiang, 1, 500}, {7, Android_TYPE::mailiang, 1, 500},
    };
    for (const RewardCase& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " day " + std::to_string(c.day));
        GameMain::_android = c.channel;
        // Channel and day have to be set before the task is built, because its coins are checked
        // without a call to UpdateCoin.
        TaskManager::m_Instance()->mTaskDay = c.day;
        TaskInfo task(c.type, c.type == 3 || c.type == 4 ? "11;14" : "5", "name", "des");
        EXPECT_EQ(task.Coin, c.coin);
    }
}

TEST_F(DailyTasks, ATypeWithoutARewardRuleKeepsItsCoin) {
    TaskInfo task(15, "3", "name", "des");
    EXPECT_EQ(task.Coin, 0);
    // The marker 77 tells "left alone" apart from "reset to 0", which the first check could not
    // do.
    task.Coin = 77;
    task.UpdateCoin();
    EXPECT_EQ(task.Coin, 77);
}

TEST_F(DailyTasks, TheSavedStateAndProgressAreRead) {
    PlayerDate::mTaskState[12] = "2|40";
    TaskInfo task(12, "100", "Hunter", "Defeat 100 monsters");
    EXPECT_EQ(task.Type, TaskType::ekillMonster);
    EXPECT_EQ(task.MaxCount, 100);
    EXPECT_EQ(task.BtnState, 2);
    EXPECT_EQ(task.CurCount, 40);
}

TEST_F(DailyTasks, ACountThatIsNoNumberLeavesTheGoalAtZero) {
    engine::LogCapture log;
    TaskInfo goal(1, "many", "name", "des");
    // The two hours are separated by a semicolon. With a dash the text does not split into
    // numbers, so both ends stay 0, and each of the two tasks logs one warning.
    TaskInfo window(3, "11-14", "name", "des");
    EXPECT_EQ(goal.MaxCount, 0);
    EXPECT_EQ(window.MinCount, 0);
    EXPECT_EQ(window.MaxCount, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
}

TEST_F(DailyTasks, ALoginWindowTaskCompletesOnlyInsideItsHours) {
    struct HourCase {
        int32_t hour;
        int32_t minute;
        bool completes;
    };
    // The window includes its first hour and excludes its last: 11:00 and 13:59 count, 14:00 does
    // not.
    const HourCase cases[] = {{11, 0, true}, {13, 59, true}, {14, 0, false}, {10, 59, false}};
    PlayerDate::mIsShowInfo = true;
    for (const HourCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        // A completed round leaves "2|14" in the slot, and a task loaded in state 2 would ignore
        // the next update.
        PlayerDate::mTaskState[3] = "1|0";
        engine::Clocks::UseScripted(DateTime(2026, 3, 14, c.hour, c.minute, 0, DateTimeKind::Utc),
                                    TimeSpan::Zero());
        TaskInfo task(3, "11;14", "Noon", "Log in at noon");
        EXPECT_EQ(task.MinCount, 11);
        EXPECT_EQ(task.MaxCount, 14);
        task.UpdateInfo(1);
        EXPECT_EQ(task.BtnState, c.completes ? 2 : 1);
        // Completion stores the end hour, 14, as the count. Outside the window the slot keeps its
        // text.
        EXPECT_EQ(PlayerDate::mTaskState[3], c.completes ? "2|14" : "1|0");
    }
}

TEST_F(DailyTasks, AWinStreakTaskStartsOverAfterALoss) {
    TaskInfo task(9, "3", "Streak", "Win 3 in a row");
    // The count runs 1, 2, back to 0 at the loss, then 1. Two more wins bring it to the goal of 3.
    for (int32_t result : {1, 1, -1, 1})
        task.UpdateInfo(result);
    EXPECT_EQ(task.CurCount, 1);
    EXPECT_EQ(task.BtnState, 1);
    task.UpdateInfo(1);
    task.UpdateInfo(1);
    EXPECT_EQ(task.CurCount, 3);
    EXPECT_EQ(task.BtnState, 2);
}

TEST_F(DailyTasks, AQuickVictoryMustBeShorterThanTheGoal) {
    TaskInfo slow(7, "60", "Quick", "Win in under a minute");
    // Exactly 60 seconds is not shorter than 60, so the task stays open.
    slow.UpdateInfo(60);
    EXPECT_EQ(slow.BtnState, 1);
    slow.UpdateInfo(45);
    EXPECT_EQ(slow.BtnState, 2);
    // On completion the count becomes the goal, not the 45 seconds that were reported.
    EXPECT_EQ(slow.CurCount, 60);
}

TEST_F(DailyTasks, ARecruitTaskCountsOneBattleNotTheSum) {
    TaskInfo task(11, "20", "Recruiter", "Recruit 20");
    task.UpdateInfo(15);
    EXPECT_EQ(task.CurCount, 15);
    // A sum would give 15 + 12 = 27 and complete the task. Instead the newer battle replaces the
    // count, even with a lower number.
    task.UpdateInfo(12);
    EXPECT_EQ(task.CurCount, 12);
    task.UpdateInfo(25);
    // A single battle of 25 reaches the goal, and the count is capped at 20.
    EXPECT_EQ(task.CurCount, 20);
    EXPECT_EQ(task.BtnState, 2);
}

TEST_F(DailyTasks, OtherTasksAddUpToTheirGoal) {
    TaskInfo task(13, "50000", "Damage", "Deal damage");
    task.UpdateInfo(30000);
    EXPECT_EQ(task.BtnState, 1);
    // 30000 + 30000 passes the goal, so the count stops at 50000.
    task.UpdateInfo(30000);
    EXPECT_EQ(task.CurCount, 50000);
    EXPECT_EQ(task.BtnState, 2);
    TaskInfo online(2, "1", "Online", "Stay online");
    online.UpdateInfo(1);
    EXPECT_EQ(online.BtnState, 2);
}

TEST_F(DailyTasks, ATaskWhoseRewardIsReadyOrTakenDoesNotChange) {
    for (const char* saved : {"2|5", "0|5"}) {
        PlayerDate::mTaskState[12] = saved;
        // The marker reveals whether UpdateInfo touched the stored date, even where the count
        // looks the same.
        PlayerDate::mTaskStateDate = "untouched";
        TaskInfo task(12, "100", "Hunter", "Defeat 100");
        task.UpdateInfo(50);
        EXPECT_EQ(task.CurCount, 5) << saved;
        EXPECT_EQ(PlayerDate::mTaskStateDate, "untouched") << saved;
    }
}

}  // namespace

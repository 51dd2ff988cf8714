/*
 * Tests chest countdowns, chest rewards, tasks, sign-ins, skins and shop state by calling a save
 * operation, then reading the stored record or restarting from it. Two clocks are kept apart: the
 * game clock in SDKManager::Synchronised_time, which decides how much of a countdown has passed,
 * and the device clock behind Clock(). The countdown tests save a time, move the game clock,
 * restart and compare what was loaded with the time left.
 */
#include <gtest/gtest.h>

#include "battle/interface/SkinBuffManager.h"
#include "battle/interface/TutorialManager.h"
#include "data/PlayerDate.h"
#include "data/PlayerDateFixture.h"
#include "engine/core/Random.h"
#include "meta/SkinManager.h"
#include "meta/TaskManager.h"
#include "support/PlatformRecorder.h"

using namespace engine;

namespace {

class PlayerDateChests : public PlayerDateFixture {
protected:
    // Saves chest 0 with `seconds` left at the game clock's current time.
    void SaveChest(float seconds) {
        PlayerDate::mBoxProp0Count = 1;
        PlayerDate::mBoxProp0CurTime = seconds;
        PlayerDate::SaveBoxProp0TimeDate();
    }
    // Moves network time alone; the device clock stays where it is, so a test can drive the two
    // apart.
    static void AdvanceGameClock(int64_t milliseconds) { SDKManager::Synchronised_time += milliseconds; }
};

}  // namespace

TEST_F(PlayerDateChests, ACountdownCatchesUpWithTheTimeAwayOnTheGameClock) {
    struct Case {
        int64_t awayMs;
        float loaded;
    };
    // The remaining time loads as whole seconds, rounded down: 3600 - 600.5 gives 2999. It never
    // falls below 1, so two hours away leaves 1 and not a negative time.
    const Case cases[] = {{600'500, 2999.0f}, {2 * 3600'000, 1.0f}, {0, 3600.0f}, {3599'000, 1.0f}};
    for (const Case& c : cases) {
        // The previous round moved the game clock, so it is set again from the device clock, which
        // line for line returns to its starting point at the end of the loop.
        SyncGameClock();
        SaveChest(3600.0f);
        AdvanceGameClock(c.awayMs);
        // The device clock says something else entirely: only the game clock counts.
        Clock().Advance(TimeSpan::FromDays(-3));
        // Cleared so that the value compared below can come only from the record.
        PlayerDate::mBoxProp0CurTime = 0.0f;
        Restart();
        EXPECT_EQ(PlayerDate::mBoxProp0CurTime, c.loaded) << c.awayMs << " ms away";
        Clock().Advance(TimeSpan::FromDays(3));
    }
}

TEST_F(PlayerDateChests, ASaveDateAheadOfTheGameClockCountsAsNoTimeAway) {
    SaveChest(1800.0f);
    // The save date now lies an hour ahead. A plain subtraction would lengthen the countdown to
    // 5400; the load must leave it at 1800.
    AdvanceGameClock(-3600'000);
    Restart();
    EXPECT_EQ(PlayerDate::mBoxProp0CurTime, 1800.0f);
}

TEST_F(PlayerDateChests, ALoadBeforeNetworkTimeCatchesUpWhenTheFirstReplyArrives) {
    SaveChest(3600.0f);
    const int64_t savedAt = SDKManager::Synchronised_time;
    // With no network time there is nothing to measure the absence against, so the load below
    // returns the full 3600.
    UnsyncGameClock();
    Restart();
    EXPECT_EQ(PlayerDate::mBoxProp0CurTime, 3600.0f);

    // Saved again while the clock is unknown: the record keeps what it had, so a restart still catches up.
    PlayerDate::mBoxProp0CurTime = 3590.0f;
    PlayerDate::SaveBoxProp0TimeDate();
    PlayerDate::mBoxProp0CurTime = 0.0f;
    // 3600 - 100 is 3500. Had the save above replaced the stored time, the result would start from
    // 3590 instead.
    SDKManager::Synchronised_time = savedAt + 100'000;
    Restart();
    EXPECT_EQ(PlayerDate::mBoxProp0CurTime, 3500.0f);

    UnsyncGameClock();
    PlayerDate::mBoxProp0CurTime = 0.0f;
    Restart();
    PlayerDate::mBoxProp0CurTime -= 5.0f;  // five seconds counted down before the reply
    // The reply measures from the saved record, 3600 - 600 = 3000. The five seconds already
    // counted down must not come off again, which would give 2995.
    SDKManager::Synchronised_time = savedAt + 600'000;
    PlayerDate::OnNetworkTime();
    EXPECT_EQ(PlayerDate::mBoxProp0CurTime, 3000.0f);
    EXPECT_EQ(Parsed("SaveBoxProp0CurTimeDate")["mBoxProp0CurTime"], 3000) << "rewritten on the game clock";
    PlayerDate::mBoxProp0CurTime = 0.0f;
    // The catch-up was written back with the new date, so a second load at the same game time
    // takes nothing more off; with the old date it would subtract the absence twice.
    Restart();
    EXPECT_EQ(PlayerDate::mBoxProp0CurTime, 3000.0f);
}

TEST_F(PlayerDateChests, ANewChestBeforeNetworkTimeIsNotCutByAnOldCatchUp) {
    SaveChest(100.0f);
    const int64_t savedAt = SDKManager::Synchronised_time;
    UnsyncGameClock();
    Restart();
    PlayerDate::ChangeBoxProp0Count(1);
    PlayerDate::mBoxProp0CurTime = 3600.0f;
    PlayerDate::SaveBoxProp0TimeDate();
    // The old date belonged to the 100 second countdown. Leaving it out of the new record keeps
    // the reply a minute later from cutting the new chest to 3540.
    EXPECT_FALSE(Parsed("SaveBoxProp0CurTimeDate").contains("mBoxProp0CurDateTime"));
    SDKManager::Synchronised_time = savedAt + 60'000;
    PlayerDate::OnNetworkTime();
    EXPECT_EQ(PlayerDate::mBoxProp0CurTime, 3600.0f);
}

TEST_F(PlayerDateChests, TheChestRecordsHoldTheirKeysInOrder) {
    // Save dates are written eight hours ahead of UTC, so 09:30 UTC appears as 17:30 in the
    // record.
    Clock().SetUtcNow(DateTime(2026, 3, 14, 9, 30, 0, DateTimeKind::Utc));
    SyncGameClock();
    PlayerDate::mBoxProp1CurTime = 12.5f;
    PlayerDate::SaveBoxProp1TimeDate();
    EXPECT_EQ(Record("SaveBoxProp1CurTimeDate"),
              R"({"mBoxProp1CurTime": 12.5,"mBoxProp1CurDateTime": "2026/03/14 17:30:00"})");
    // Each list item is followed by a bar, the last one included, so two levels give "3|17|".
    PlayerDate::mBoxProp0Level = {3, 17};
    PlayerDate::SavemBoxProp0LevelDate();
    EXPECT_EQ(Record("SavemBoxProp0LevelDate"), R"({"mBoxProp0Level": "3|17|"})");
    PlayerDate::mBoxProp1Level.clear();
    PlayerDate::SavemBoxProp1LevelDate();
    EXPECT_EQ(Record("SavemBoxProp1LevelDate"), R"({"mBoxProp1Level": ""})");
    PlayerDate::ChangeBoxProp1Count(1);
    PlayerDate::ChangeBoxProp1Count(-1);
    EXPECT_EQ(Record("SaveBoxProp1CountDate"), R"({"mBoxProp1Count": 0})");
}

TEST_F(PlayerDateChests, AChestFinishedDuringTheTutorialBeforeStepEightPaysCoins) {
    TutorialManager* tutorial = TutorialManager::m_Instance();
    tutorial->isTutorial = true;
    tutorial->mCurtTutorialStep = 5;
    // Repeated because the result is otherwise drawn at random: with even odds, twenty coin
    // results in a row would come up about once in a million runs.
    for (int i = 0; i < 20; ++i) {
        PlayerDate::SaveBoxProp0CoinStateDate();
        ASSERT_TRUE(PlayerDate::mBoxProp0CoinState);
    }
    EXPECT_EQ(Record("SavemBoxProp0CoinStateDate"), R"({"mBoxProp0CoinState": 1})");

    tutorial->mCurtTutorialStep = 8;
    // The tutorial flag is still set, but at step 8 the result varies. With even odds 200 draws
    // average 100 with a deviation near 7, so these wide bounds do not fail by chance.
    int coins = 0;
    for (int i = 0; i < 200; ++i) {
        PlayerDate::SaveBoxProp1CoinStateDate();
        coins += PlayerDate::mBoxProp1CoinState ? 1 : 0;
    }
    EXPECT_GT(coins, 50);
    EXPECT_LT(coins, 150);
}

TEST_F(PlayerDateChests, ATaskSaveRewritesAllThirtyEntriesAndOnlyTaskZeroTheTaskDay) {
    PlayerDate::SaveTaskInfo(3, 2, 5);
    EXPECT_EQ(PlayerDate::mTaskState[3], "2|5");
    std::string expected;
    // An entry is the second argument, a bar and the third argument, closed by a semicolon.
    // Untouched tasks are written with their default "1|0".
    for (int i = 0; i < 30; ++i)
        expected += i == 3 ? "2|5;" : "1|0;";
    EXPECT_EQ(Parsed("mTaskStateDate")["TaskState"], expected);
    EXPECT_FALSE(PlayerPrefs::HasKey("mTaskDateTimeDate"));

    TaskManager::m_Instance()->mTaskDay = 6;
    PlayerDate::SaveTaskInfo(0, 0, 1);
    EXPECT_EQ(Parsed("mTaskDateTimeDate")["TaskDay"], 6);
}

TEST_F(PlayerDateChests, TheFirstSignInSendsTheFirstTokenAndLaterOnesTheOther) {
    PlatformRecorder platform;
    PlayerDate::SaveSignInHave(0);
    EXPECT_EQ(platform.tokens, std::vector<std::string>{"t7hf4v"});
    EXPECT_EQ(PlayerPrefs::GetInt("SignCount"), 1);
    // Empties the recorder so that the next comparison sees the second sign-in's token alone.
    platform.Clear();
    PlayerDate::SaveSignInHave(1);
    EXPECT_EQ(platform.tokens, std::vector<std::string>{"r2kw8e"});
    EXPECT_EQ(PlayerPrefs::GetInt("SignCount"), 2);
    EXPECT_EQ(Parsed("SignInHaveDate")["SignInHave"], "1|1|0|0|0|0|0|");
    Log::SetMinimumLevel(LogLevel::Info);
}

TEST_F(PlayerDateChests, ASkinStateChangeRecomputesOnlyItsOwnBuffPage) {
    // The other pages' totals are set to values their states do not give: a recomputation would change them.
    SkinBuffManager* buffs = SkinBuffManager::m_Instance();
    buffs->mSkinArmy0Crit = 11.0f;
    buffs->mSkinArmy1Miss = 12.0f;
    buffs->mSkinArmy3Hp = 13.0f;
    SkinManager::m_Instance()->mSkinItem2State = {1, 0, 1, 0, 0, 0, 0, 0, 0};
    PlayerDate::ChangeSkinItem2StateInfo(SkinManager::m_Instance()->mSkinItem2State);
    EXPECT_EQ(Record("SaveSkinItem2StateInfoDate"), R"({"mSkinItem2StateCount": "1|0|1|0|0|0|0|0|0|"})");
    EXPECT_FLOAT_EQ(buffs->mSkinArmy2Attack, 2.5f);
    EXPECT_FLOAT_EQ(buffs->mSkinArmy2Hp, 5.0f);
    EXPECT_FLOAT_EQ(buffs->mSkinArmy0Crit, 11.0f);
    EXPECT_FLOAT_EQ(buffs->mSkinArmy1Miss, 12.0f);
    EXPECT_FLOAT_EQ(buffs->mSkinArmy3Hp, 13.0f);
}

TEST_F(PlayerDateChests, TrialKeysAreCreatedOnlyWhereMissing) {
    // An existing trial time must survive the call, which may fill in just the three absent keys.
    PlayerPrefs::SetFloat("mTrialSkinItem2Time", 42.5f);
    PlayerDate::TryOnInfo();
    EXPECT_EQ(PlayerPrefs::GetFloat("mTrialSkinItem2Time"), 42.5f);
    for (const char* key : {"mTrialSkinItem0Time", "mTrialSkinItem1Time", "mTrialSkinItem3Time"}) {
        EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
        // The fallback of -1 tells a stored 0 from a key that cannot be read as an integer.
        EXPECT_EQ(PlayerPrefs::GetInt(key, -1), 0) << key;
    }
}

TEST_F(PlayerDateChests, TheShopFreeItemStateIsOneListOfFour) {
    PlayerDate::mShopFreeItem0Type = 2;
    PlayerDate::mShopFreeItem2State = true;
    PlayerDate::ChangeShopFreeItemVideoState(false);
    EXPECT_EQ(Record("ShopFreeItemVideoStateDate"), R"({"mShopFreeItemVideoState": "2|0|-1|1|"})");
    // Passing true puts the list back to its defaults: the 2 in the first slot becomes -1 and the
    // 1 in the last becomes 0.
    PlayerDate::ChangeShopFreeItemVideoState(true);
    EXPECT_EQ(PlayerDate::mShopFreeItemVideoState, "-1|0|-1|0|");
}

TEST_F(PlayerDateChests, TheBlindBoxTimeIsStoredWhenItChanges) {
    PlayerDate::Init();
    PlayerDate::SaveBlindTime(321.5);
    EXPECT_EQ(Parsed("mExtenSaveData")["mExtenSaveData"]["TotalSeconds"], 321.5);
    EXPECT_EQ(Record("mExtenSaveData"),
              R"({"mExtenSaveData": {"TotalSeconds": 321.5,"TotalShopCount": 0,"repeatCount": 0,)"
              R"("TotalSkinFragment": {"Number": 0},"PrizeUnitID": 0,"PrizeItemID": 0,"LastPrizeTime": 0,)"
              R"("AwardReceived": false}})");
    // Without this the restart could pass on the value still held in memory.
    PlayerDate::extenSaveData.TotalSeconds = 0.0;
    Restart();
    EXPECT_EQ(PlayerDate::extenSaveData.TotalSeconds, 321.5);
}

/*
 * Tests the statistics events: when a daily counter restarts, when a goal counts as reached and
 * when a repeated call must stay silent. A test calls the PlayerDate operations, moves the device
 * clock by whole days where needed, then counts the matching analytics lines in the captured log
 * or reads the stored record. The date comes from the device clock, which starts on 14 March, so
 * the day after is stored as 15.
 */
#include <gtest/gtest.h>

#include "data/PlayerDate.h"
#include "data/PlayerDateFixture.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

// The service hub exists, so that the statistics events reach the analytics log lines.
class PlayerDateEvents : public PlayerDateFixture {
protected:
    void SetUp() override {
        PlayerDateFixture::SetUp();
        GameObject::Create("SDKManager")->AddComponent<SDKManager>();
        // Drops what setup logged, so that Sent counts the lines of the test itself.
        Log().Clear();
    }
    void NextDay() { Clock().Advance(TimeSpan::FromDays(1)); }
    // Matches the start of the event text, so a name without a label counts that event under any
    // label. A name that begins another event's name would count both.
    int Sent(const std::string& event) {
        int count = 0;
        for (const LogRecord& line : Log().Records()) {
            if (line.text.find("analytics: event " + event) != std::string::npos) ++count;
        }
        return count;
    }
};

}  // namespace

TEST_F(PlayerDateEvents, CountsTheBattlesOfEachDayFromOneThousandAndOne) {
    PlayerDate::EventValue_EndGame(20);
    PlayerDate::EventValue_EndGame(20);
    PlayerDate::EventValue_EndGame(20);
    // The day's count begins at 1000, so the third battle carries 1003 and the first battle after
    // midnight 1001 again.
    EXPECT_TRUE(Log().Has("Process_1_DayGameTime label 1003"));
    NextDay();
    PlayerDate::EventValue_EndGame(20);
    EXPECT_TRUE(Log().Has("Process_1_DayGameTime label 1001"));
    EXPECT_EQ(Parsed("mEventValueEndGameCountData")["mEventValueEndGameCount"], 1001);
    EXPECT_EQ(Parsed("mEventValueEndGameCountData")["mEventValueEndGameDay"], 15);
    EXPECT_EQ(Sent("Process_1_EveryGameTime label 10001_10030"), 4);
}

TEST_F(PlayerDateEvents, PutsBattleLengthsIntoThirtySecondBuckets) {
    // Labels are 10000 plus the seconds, and the upper bound belongs to its bucket: 30 stays in
    // the first, 31 opens the second. Zero joins the first bucket although its label begins at 1.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "10001_10030"},  {30, "10001_10030"}, {31, "10031_10060"},
        {60, "10031_10060"}, {61, "10061_10090"}, {95, "10091_10120"},
    };
    for (const auto& [seconds, bucket] : cases)
        EXPECT_EQ(PlayerDate::GetEventValueEndGameTime(seconds), bucket);
}

TEST_F(PlayerDateEvents, TheSecondStartOfTheFirstDayIsReportedOnce) {
    // Init stores the date of the first start, against which the calls below decide whether it is
    // still the first day.
    PlayerDate::Init();
    PlayerDate::EventValueFirstDayOpenTwoGame();
    EXPECT_EQ(Sent("Firstday_Twice"), 0);
    PlayerDate::EventValueFirstDayOpenTwoGame();
    EXPECT_EQ(Sent("Firstday_Twice"), 1);
    PlayerDate::EventValueFirstDayOpenTwoGame();
    EXPECT_EQ(Sent("Firstday_Twice"), 1);
    EXPECT_EQ(Parsed("SaveEventValueFirstDayOpenTwoGameData")["mEventValueFirstDayOpenTwoGame"], 2);
}

TEST_F(PlayerDateEvents, StartsOnALaterDayCountForNoFirstDayGoal) {
    PlayerDate::Init();
    NextDay();
    PlayerDate::EventValueFirstDayOpenTwoGame();
    PlayerDate::EventValueFirstDayOpenTwoGame();
    // Ten plays would reach the goal on the first day; a day later they must neither send the
    // event nor add to it.
    for (int i = 0; i < 10; ++i)
        PlayerDate::EventValueFirstDayPlayTenGame();
    EXPECT_EQ(Sent("Firstday_Twice"), 0);
    EXPECT_EQ(Sent("Firstday_10"), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("SaveEventValueFirstDayOpenTwoGameData"));
}

TEST_F(PlayerDateEvents, TheSecondDayGoalCountsThreeVideosOnTheDayAfterTheFirstStart) {
    PlayerDate::Init();
    PlayerDate::EventValue2thdayPlayVideo();
    EXPECT_EQ(PlayerDate::mEventValue2thdayPlayVideo, 0) << "not on the first day";
    NextDay();
    // The third call sends the event. The fourth changes nothing, so the counter rests at 3.
    for (int i = 0; i < 4; ++i)
        PlayerDate::EventValue2thdayPlayVideo();
    EXPECT_EQ(Sent("2thday_3rv_completed"), 1);
    EXPECT_EQ(PlayerDate::mEventValue2thdayPlayVideo, 3);
}

TEST_F(PlayerDateEvents, TheSameDayOfTheNextMonthIsANewDay) {
    PlayerDate::EventValueKVLStart();
    PlayerDate::EventValueKVLStart();
    EXPECT_EQ(Sent("KVL_Start"), 1);
    // 14 March plus 31 days is 14 April. The day number is the same, so the month has to be
    // compared as well; the assertion below guards that premise.
    Clock().Advance(TimeSpan::FromDays(31));
    ASSERT_EQ(DateTime::Now().Day(), 14);
    PlayerDate::EventValueKVLStart();
    EXPECT_EQ(Sent("KVL_Start"), 2);
    EXPECT_EQ(Record("mEventValueKVLStartData"),
              R"({"mEventValueKVLStart": 1,"mEventValueKVLStartDay": 14,"mEventValueKVLStartMonth": 4})");
}

TEST_F(PlayerDateEvents, OnlyANewHighestLevelSendsTheLevelEvents) {
    PlayerPrefs::SetInt("MaxEndlessLevel", 6);
    PlayerDate::mPlayLevel = 4;
    PlayerDate::EventValue_MaxLevel();
    EXPECT_TRUE(Log().Has("Process_1_Level label 4"));
    // The total adds the stored endless maximum to the level: 6 + 4 = 10.
    EXPECT_TRUE(Log().Has("MaxTotalLevel label 10"));
    Log().Clear();
    // First a lower level, then one equal to the maximum; the level has to be strictly higher to
    // send anything.
    PlayerDate::mPlayLevel = 3;
    PlayerDate::EventValue_MaxLevel();
    PlayerDate::mPlayLevel = 4;
    PlayerDate::EventValue_MaxLevel();
    EXPECT_EQ(Sent("Process_1_Level"), 0);
    EXPECT_EQ(Sent("MaxTotalLevel"), 0);
}

TEST_F(PlayerDateEvents, SpentCoinsAreReportedOnceUntilTheyChangeAgain) {
    PlayerDate::mCoinCount = "500";
    PlayerDate::ChangeCoinCount("120", false, false, false);
    PlayerDate::SendEveryDayEventCoin();
    EXPECT_EQ(Sent("Gold_Consume label 120"), 1);
    PlayerDate::SendEveryDayEventCoin();
    EXPECT_EQ(Sent("Gold_Consume"), 1);
    EXPECT_EQ(Sent("Gold_Acquisition"), 0);
    PlayerDate::ChangeCoinCount("1", false, false, false);
    PlayerDate::SendEveryDayEventCoin();
    // The label is the whole day's spending, 120 + 1, and not the change since the last report.
    EXPECT_EQ(Sent("Gold_Consume label 121"), 1);
}

TEST_F(PlayerDateEvents, TheCoinTalliesStartAgainOnANewDay) {
    PlayerDate::mCoinCount = "500";
    PlayerDate::ChangeCoinCount("120", false, false, false);
    PlayerDate::ChangeCoinCount("30", true, false, false);
    NextDay();
    // The first change on the new day clears both tallies before it is added, so 30 does not
    // become 37 and the 120 spent is gone.
    PlayerDate::ChangeCoinCount("7", true, false, false);
    EXPECT_EQ(PlayerDate::mEveryDayEventCoinAcquisition, "7");
    EXPECT_EQ(PlayerDate::mEveryDayEventCoinConsume, "0");
    EXPECT_EQ(Parsed("EveryDayEventCoinTimeData")["mEveryDayEventCoinTimeDay"], 15);
}

TEST_F(PlayerDateEvents, ADayAfterTheFirstStartIsReportedAsALogin) {
    PlayerDate::Init();
    EXPECT_EQ(Sent("login"), 0);
    NextDay();
    NextDay();
    // Two days have passed but there is one restart, so the login is sent once.
    Restart();
    EXPECT_EQ(PlayerDate::mEventValueOpenGame, 2);
    EXPECT_TRUE(PlayerDate::mEventValueOpenEveryDay);
    EXPECT_EQ(Sent("login"), 1);
    EXPECT_EQ(Record("mEventValueOpenGameData"), R"({"mEventValueOpenGame": 2})");
}

TEST_F(PlayerDateEvents, TheFirstEndlessDayIsFixedByTheFirstEndlessRun) {
    // Init is not called, so the date can come only from the first run. The 30th run sends the
    // event and the 31st leaves the counter at 30.
    for (int i = 0; i < 31; ++i)
        PlayerDate::EndLessFirstDayPlayLevel30Game();
    EXPECT_EQ(Sent("PatternFirstday_30"), 1);
    EXPECT_EQ(Record("mEndLessFirstDayPlay30GameTimeData"),
              R"({"mEndLessFirstDayPlay30GameDay": 14,"mEndLessFirstDayPlay30GameMonth": 3})");
    EXPECT_EQ(PlayerDate::mEndLessFirstDayPlay30Game, 30);
}

TEST_F(PlayerDateEvents, TheFirstTouchIsReportedAndRemembered) {
    PlayerDate::isEventValueFirstTouch = true;
    PlayerDate::SaveEventValueFirstTouch();
    EXPECT_FALSE(PlayerDate::isEventValueFirstTouch);
    EXPECT_EQ(Sent("FirstTouch"), 1);
    // The record has no members, so its presence alone can tell a later start that the touch was
    // reported.
    EXPECT_EQ(Record("SaveEventValueFirstTouchData"), "{}");
}

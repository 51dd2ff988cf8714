/*
 * Exercises the daily-task manager from parsing its table to the change of day. The fixture puts a
 * small table into the TaskManager singleton and opens the gates that would otherwise drop
 * reports. It also pins the device clock and the network time to one local noon. Tests then either
 * report progress through UpdateTask or move the clock and run Tick. Progress lives twice, in the
 * rows and as "state|count" text in PlayerDate::mTaskState, so tests that reload rows write the
 * text first. Singletons and statics outlive a loop pass, which is why the cases reset them.
 */
#include "meta/TaskManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/PlayerDate.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/DateTime.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/GameMain.h"
#include "framework/Global.h"
#include "meta/SignInManager.h"
#include "meta/SkinManager.h"
#include "services/SDKManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// A task table of the shipped form: every goal small enough to reach in a test.
constexpr const char* kTable =
    "id|count|name|description\r\n"
    "0|1|Login|Log in\r\n1|2|Drop|Open 2 drops\r\n2|1|Online|Stay 10 minutes\r\n3|11;14|Noon|Noon\r\n"
    "4|18;21|Night|Night\r\n5|1|Box|Open a box\r\n6|1|Relive|Revive\r\n7|60|Quick|Win in 60 s\r\n"
    "8|3|Video|Watch 3\r\n9|3|Streak|Win 3 in a row\r\n10|2|Chest|Open 2 chests\r\n"
    "11|20|Army|Recruit 20\r\n12|100|Kill|Kill 100\r\n13|500|Harm|Deal 500\r\n14|1|Coins|Buy coins\r\n";

// Local noon of 2025-03-03 at +08:00, as the game clock reads it from the network time.
DateTime LocalTime(int32_t year, int32_t month, int32_t day, int32_t hour) {
    // The Local kind matters because SetGameClock converts with ToUniversalTime: 12:00 on
    // 2025-03-03 at +08:00 becomes 04:00 UTC.
    return DateTime(year, month, day, hour, 0, 0, DateTimeKind::Local);
}

// Starts each test with the gates open: tasks started, play level 9, network time present. A test
// that wants a gate closed has to close it itself.
class TaskManagerTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        tasks = TaskManager::m_Instance();
        // Replaces the rows with those of kTable, so goals such as 3 videos or 500 damage in the
        // tests below come from that text, not from the shipped file.
        tasks->mTaskInfoList = TaskManager::ParseTable(kTable, "TaskConfig");
        tasks->isStartTask = true;
        PlayerDate::mPlayLevel = 9;
        SetGameClock(LocalTime(2025, 3, 3, 12));
        // Taken after the clock is set, so the task day and the game clock share a date and the
        // first tick sees no day change.
        tasks->mTaskDateTime = Global::GetCurDateTime();
    }
    // Moves the device clock and the network time together. Network time is kept as Unix
    // milliseconds in UTC, so local noon of 2025-03-03 is stored as 1740974400000.
    void SetGameClock(DateTime local) {
        Clock().SetUtcNow(local);
        SDKManager::Synchronised_time =
            DateTime::SpecifyKind(local.ToUniversalTime(), DateTimeKind::Utc).ToUnixMilliseconds();
    }
    // Chooses the day's set that holds `type` and every other task of the rules' table.
    void UseSet(int32_t set) {
        // The index has to be written first, because the update call is not told which set to
        // build.
        tasks->mCurTaskListIndex = set;
        tasks->UpdateEveryDayTaskInfo(false);
    }
    // Frames of Global.Update's task tick (the test world runs no root object).
    void Tick(int32_t frames) {
        // The frame length is a fixed 1/60 s, but the day and online rules follow the game clock.
        // A test that needs time to pass must call SetGameClock before ticking.
        for (int32_t i = 0; i < frames; ++i)
            tasks->Update(1.0f / 60.0f, 1.0f / 60.0f);
    }
    // Uses the task type as the row index, which holds because ids run from 0 in table order. A
    // row missing from the table makes at() throw instead of reading past the end.
    TaskInfo& Row(TaskType type) { return *tasks->mTaskInfoList.at(static_cast<size_t>(type)); }

    TaskManager* tasks = nullptr;
};

}  // namespace

TEST(TaskTable, ShippedTablesHoldFifteenRowsInIdOrderWithHoursForTheLoginWindows) {
    for (const char* name : {"TaskConfig", "EnTaskConfig"}) {
        // Binary mode hands the parser the line ends exactly as they are in the file on every
        // platform.
        std::ifstream in(ContentRoot::Path() + "/assets/multi/config/" + std::string(name) + ".txt",
                         std::ios::binary);
        ASSERT_TRUE(in) << name;
        std::stringstream text;
        text << in.rdbuf();
        // Must exist before the parse, since it is what catches the warnings of skipped lines. A
        // new one per table keeps the counts apart.
        LogCapture log;
        const auto rows = TaskManager::ParseTable(text.str(), name);
        EXPECT_EQ(log.Count(LogLevel::Warning), 0) << name;
        // Fatal on a wrong size, because the checks below index rows 3 and 4 directly.
        ASSERT_EQ(rows.size(), 15u) << name;
        for (size_t i = 0; i < rows.size(); ++i) {
            // Row lookups cast a task type to an index, so a row out of order would credit
            // progress to the wrong task.
            EXPECT_EQ(rows[i]->Id, static_cast<int32_t>(i)) << name;
            EXPECT_FALSE(rows[i]->Name.empty()) << name << " " << i;
            EXPECT_GT(rows[i]->MaxCount, 0) << name << " " << i;
        }
        // Rows 3 and 4 hold a start and an end hour in MinCount and MaxCount, such as 11 and 14.
        // The start must lie before the end, so a window cannot be empty or run across midnight.
        for (size_t window : {3u, 4u}) {
            EXPECT_GE(rows[window]->MinCount, 0) << name;
            EXPECT_LT(rows[window]->MinCount, rows[window]->MaxCount) << name;
            EXPECT_LE(rows[window]->MaxCount, 24) << name;
        }
    }
}

// One bad line must not cost the rest of the table: the good row before it survives, and the
// warning names the table, the line and the reason.
TEST(TaskTable, AMalformedLineIsSkippedAndLoggedWithTheTableAndItsLine) {
    struct Case {
        const char* line;
        const char* why;
    };
    // Id 15 counts as no row id because the ids end at 14. Rows 3 and 4 need two whole hours, so a
    // lone "11" and "18;x" both fail.
    const Case cases[] = {
        {"0|1|Login", "fewer than 4 fields"},     {"x|1|Login|Log in", "no row id"},
        {"15|1|Extra|Extra", "no row id"},        {"2|ten|Online|Online", "not a whole number"},
        {"3|11|Noon|Noon", "start and end hour"}, {"4|18;x|Night|Night", "start and end hour"}};
    for (const Case& c : cases) {
        LogCapture log;
        const std::string text =
            std::string("id|count|name|description\r\n5|1|Box|Box\r\n") + c.line + "\r\n";
        const auto rows = TaskManager::ParseTable(text, "EnTaskConfig");
        ASSERT_EQ(rows.size(), 1u) << c.line;
        EXPECT_EQ(rows[0]->Id, 5);
        EXPECT_TRUE(log.Has(LogLevel::Warning, "EnTaskConfig: line 3 ")) << c.line;
        EXPECT_TRUE(log.Has(LogLevel::Warning, c.why)) << c.line;
        // Exactly one warning shows that the bad line is reported once and that neither the header
        // nor the good row is taken for an error.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << c.line;
    }
}

TEST_F(TaskManagerTest, EachTaskKindFollowsItsRule) {
    struct Report {
        TaskType type;
        int32_t count;
    };
    // The reports are sent in order with `set` as the day's set. `row` is the task read
    // afterwards, with the count and button state it should have.
    struct Case {
        const char* what;
        int32_t set;
        std::vector<Report> reports;
        TaskType row;
        int32_t curCount;
        int32_t btnState;
    };
    // Reports are combined differently by kind. Videos add up and cap, so 2 + 5 ends at 3.
    // Recruits keep the latest battle, so 15 then 12 gives 12. A win in 45 s is under 60 and fills
    // the goal, while exactly 60 s leaves 0. A login inside 11 to 14 sets the count to the end
    // hour, 14.
    const Case cases[] = {
        {"counts add up to the goal",
         0,
         {{TaskType::eVideo, 1}, {TaskType::eVideo, 1}},
         TaskType::eVideo,
         2,
         1},
        {"the goal completes and caps",
         0,
         {{TaskType::eVideo, 2}, {TaskType::eVideo, 5}},
         TaskType::eVideo,
         3,
         2},
        {"a loss ends the streak",
         0,
         {{TaskType::eContinueWinGame, 1}, {TaskType::eContinueWinGame, 1}, {TaskType::eContinueWinGame, -1}},
         TaskType::eContinueWinGame,
         0,
         1},
        {"three wins in a row",
         0,
         {{TaskType::eContinueWinGame, 1}, {TaskType::eContinueWinGame, 1}, {TaskType::eContinueWinGame, 1}},
         TaskType::eContinueWinGame,
         3,
         2},
        {"one battle's recruits, not a sum",
         2,
         {{TaskType::eOnceGameCreateArmy, 15}, {TaskType::eOnceGameCreateArmy, 12}},
         TaskType::eOnceGameCreateArmy,
         12,
         1},
        {"a battle with enough recruits",
         2,
         {{TaskType::eOnceGameCreateArmy, 20}},
         TaskType::eOnceGameCreateArmy,
         20,
         2},
        {"a quick win", 4, {{TaskType::eGameTimeLessOneMinute, 45}}, TaskType::eGameTimeLessOneMinute, 60, 2},
        {"a slow win", 4, {{TaskType::eGameTimeLessOneMinute, 60}}, TaskType::eGameTimeLessOneMinute, 0, 1},
        {"online time completes at the first report",
         0,
         {{TaskType::eOnlineTime, 1}},
         TaskType::eOnlineTime,
         1,
         2},
        {"noon at 12", 0, {{TaskType::eLoginNoon, 1}}, TaskType::eLoginNoon, 14, 2},
        {"night not at 12", 0, {{TaskType::eLoginNight, 1}}, TaskType::eLoginNight, 0, 1},
    };
    for (const Case& c : cases) {
        // "1|0" means unfinished with no progress. The text is reset before UpdateLocalInfo reads
        // it back into the rows; in the other order, counts of the previous case would stay in the
        // rows.
        for (std::string& state : PlayerDate::mTaskState)
            state = "1|0";
        for (auto& row : tasks->mTaskInfoList)
            row->UpdateLocalInfo();
        // Selected before reporting, since a report for a task outside the day's set is dropped.
        UseSet(c.set);
        for (const Report& report : c.reports)
            tasks->UpdateTask(report.type, report.count);
        EXPECT_EQ(Row(c.row).CurCount, c.curCount) << c.what;
        EXPECT_EQ(Row(c.row).BtnState, c.btnState) << c.what;
        // The saved text must follow the row, or progress would be lost at the next start. The
        // capped video case, for example, is saved as "2|3".
        EXPECT_EQ(PlayerDate::mTaskState[static_cast<size_t>(c.row)],
                  std::to_string(c.btnState) + "|" + std::to_string(c.curCount))
            << c.what;
    }
}

TEST_F(TaskManagerTest, ReportsPassOnlyWithNetworkTimeTheTaskStageTheOpenedTasksAndTheDaysSet) {
    struct Case {
        const char* what;
        bool networkTime;
        int32_t level;
        bool started;
        TaskType type;
        bool counted;
    };
    // The first case passes every gate, and each later one closes a single gate, so a failure
    // points at one condition. Level 5 is too low where 9 is enough.
    const Case cases[] = {{"all open", true, 9, true, TaskType::eVideo, true},
                          {"no network time", false, 9, true, TaskType::eVideo, false},
                          {"below the task stage", true, 5, true, TaskType::eVideo, false},
                          {"the home has not opened the tasks", true, 9, false, TaskType::eVideo, false},
                          {"not in the day's set", true, 9, true, TaskType::eBuyCoin, false}};
    UseSet(0);
    for (const Case& c : cases) {
        // Clears the rows directly, so a count left by the passing case cannot look like a report
        // that got through.
        for (auto& row : tasks->mTaskInfoList) {
            row->CurCount = 0;
            row->BtnState = 1;
        }
        // The non-zero value is local noon of 2025-03-03 in Unix milliseconds, and 0 stands for no
        // network time.
        SDKManager::Synchronised_time = c.networkTime ? 1740974400000 : 0;
        PlayerDate::mPlayLevel = c.level;
        tasks->isStartTask = c.started;
        tasks->UpdateTask(c.type, 1);
        EXPECT_EQ(Row(c.type).CurCount, c.counted ? 1 : 0) << c.what;
    }
}

TEST_F(TaskManagerTest, TheRewardGrowsWithTheTaskDayByKindAndChannel) {
    struct Case {
        TaskType type;
        int32_t day;
        Android_TYPE channel;
        int32_t coin;
    };
    const Case cases[] = {{TaskType::eLogin, 1, Android_TYPE::taptap, 1600},
                          {TaskType::eVideo, 4, Android_TYPE::mailiang, 3700},
                          {TaskType::eVideo, 1, Android_TYPE::taptap, 5900},
                          {TaskType::eExress, 2, Android_TYPE::mailiang, 792},
                          {TaskType::eOnlineTime, 3, Android_TYPE::taptap, 6639},
                          {TaskType::eBuyCoin, 5, Android_TYPE::mailiang, 4756}};
    for (const Case& c : cases) {
        // UpdateCoin takes no arguments and depends on the channel and the task day, so both are
        // set before the call. The expected coins are literal results and must be worked out again
        // if the reward rule changes.
        GameMain::_android = c.channel;
        tasks->mTaskDay = c.day;
        Row(c.type).UpdateCoin();
        EXPECT_EQ(Row(c.type).Coin, c.coin) << static_cast<int32_t>(c.type) << " day " << c.day;
    }
}

TEST_F(TaskManagerTest, TheFirstFrameWithNetworkTimeDrawsASetOnlyWhenNoneWasEverChosen) {
    // -1 marks that no set was ever chosen, the one state in which a tick on the same day draws
    // one.
    tasks->mCurTaskListIndex = -1;
    SDKManager::Synchronised_time = 0;
    Tick(3);
    EXPECT_EQ(tasks->mCurTaskListIndex, -1) << "nothing moves without network time";
    SetGameClock(LocalTime(2025, 3, 3, 12));
    Tick(1);
    // The draw is random and not seeded here, so the test checks the range 0 to 8 rather than one
    // index.
    ASSERT_GE(tasks->mCurTaskListIndex, 0);
    EXPECT_LE(tasks->mCurTaskListIndex, 8);
    EXPECT_EQ(tasks->mCurTaskInfos.size(), 8u);
    // No report is sent for the login. The tick itself completes it, and CheckTaskFinish below
    // relies on that finished row.
    EXPECT_EQ(Row(TaskType::eLogin).BtnState, 2) << "the login task completes with the first tick";
    EXPECT_TRUE(tasks->CheckTaskFinish());
}

TEST_F(TaskManagerTest, ASecondStartTheSameDayKeepsTheSetAndTheStates) {
    UseSet(3);
    // Clearing this flag makes the next tick behave like the first one of a new run.
    tasks->mInitStartOnlineTime = false;
    // Index 8 is the video task: state 1 with 2 of 3 watched. UpdateLocalInfo then loads it into
    // the row, as a restart would.
    PlayerDate::mTaskState[8] = "1|2";
    for (auto& row : tasks->mTaskInfoList)
        row->UpdateLocalInfo();
    // Eight hours later but on the same date, so the set, the progress and the task day must all
    // stay.
    SetGameClock(LocalTime(2025, 3, 3, 20));
    Tick(2);
    EXPECT_EQ(tasks->mCurTaskListIndex, 3);
    EXPECT_EQ(Row(TaskType::eVideo).CurCount, 2);
    EXPECT_EQ(tasks->mTaskDay, 1);
}

TEST_F(TaskManagerTest, ANewCalendarDateResetsTheRowsDrawsASetAdvancesTheSignInAndClearsTheDayCounters) {
    struct Case {
        const char* what;
        DateTime returnAt;
        int32_t dayAfter;
    };
    // Days are counted by calendar date, not by 24 hours: noon to 08:00 next day is 20 hours yet
    // gives day 2. April 3 lies 31 days after March 3, so day 1 becomes 32 although the day of the
    // month is equal.
    const Case cases[] = {{"the next day", LocalTime(2025, 3, 4, 8), 2},
                          {"three days later", LocalTime(2025, 3, 6, 8), 4},
                          {"the same day of the next month", LocalTime(2025, 4, 3, 12), 32}};
    for (const Case& c : cases) {
        SetGameClock(LocalTime(2025, 3, 3, 12));
        tasks->mTaskDateTime = Global::GetCurDateTime();
        tasks->mTaskDay = 1;
        // Marks the run as already started, so the tick meets the new date in the middle of a run.
        tasks->mInitStartOnlineTime = true;
        UseSet(0);
        Row(TaskType::eVideo).CurCount = 2;
        PlayerDate::mTaskState[8] = "1|2";
        PlayerDate::mTaskState[9] = "0|3";
        PlayerPrefs::SetInt("guanggaoShuangbei", 4);
        SignInManager::m_Instance()->mSignInCount = 2;
        // The sign-in row started two days before the task day.
        SignInManager::m_Instance()->mSignInFirstDateTime = LocalTime(2025, 3, 1, 12);
        SkinManager::m_Instance()->List_mTrialYellowSkin = {"1_8"};
        // A fixed seed makes the set drawn at the day change the same on each run of the test.
        Random::InitState(7);

        SetGameClock(c.returnAt);
        Tick(1);
        EXPECT_EQ(tasks->mTaskDay, c.dayAfter) << c.what;
        EXPECT_EQ(tasks->mTaskDateTime.Date(), c.returnAt.Date()) << c.what;
        EXPECT_EQ(PlayerDate::mTaskState[9], "1|0") << c.what;
        EXPECT_EQ(Row(TaskType::eVideo).CurCount, 0) << c.what;
        EXPECT_EQ(tasks->mCurTaskInfos.size(), 8u) << c.what;
        // The sign-in count moves by one from 2 to 3 in all three cases, however many days were
        // missed.
        EXPECT_EQ(SignInManager::m_Instance()->mSignInCount, 3) << c.what;
        EXPECT_TRUE(SkinManager::m_Instance()->List_mTrialYellowSkin.empty()) << c.what;
        EXPECT_EQ(PlayerPrefs::GetInt("guanggaoShuangbei"), 0) << c.what;
        // State 2 after the same tick shows the order inside it: rows are reset first and the
        // login is credited afterwards. The reverse order would leave this at 1.
        EXPECT_EQ(Row(TaskType::eLogin).BtnState, 2) << c.what << ": the login of the new day counts";
    }
}

TEST_F(TaskManagerTest, OnlineSecondsOfTheLastRunCountTowardsTheOnlineTask) {
    UseSet(0);
    // The goal is 600 s. With 400 s saved, 199 s of this run make 599 and stay short, while 201 s
    // make 601 and complete it.
    tasks->mSaveOnlineTime = 400;
    tasks->mInitStartOnlineTime = false;
    // This tick fixes the start of the online period at 12:00. Without it, the later clock
    // readings would have nothing to be measured from.
    Tick(1);
    SetGameClock(LocalTime(2025, 3, 3, 12).AddSeconds(199));
    Tick(1);
    EXPECT_EQ(Row(TaskType::eOnlineTime).BtnState, 1);
    SetGameClock(LocalTime(2025, 3, 3, 12).AddSeconds(201));
    Tick(1);
    EXPECT_EQ(Row(TaskType::eOnlineTime).BtnState, 2);
}

/*
 * Checks the conversions between time stamps, local dates and countdown texts, along with the
 * choice between network time and device time. A scripted clock, scripted device services and
 * cleared preferences replace the real ones, so the expected values are exact. Network time is a
 * static millisecond stamp that stays put until it is written again, with 0 meaning that no reply
 * has come. The texts and conversions are mostly checked through tables of inputs and results. Two
 * counters and the clipboard are covered as well.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "data/PlayerDate.h"
#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/TimeSpan.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceServices.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/Global.h"
#include "framework/Utils.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

// 2020-09-13 12:26:40 UTC, the instant of the stamp 1600000000000.
const DateTime kDeviceUtcNow(2020, 9, 13, 12, 26, 40, DateTimeKind::Utc);

// A device in a zone eight hours ahead of UTC, so that the local epoch is 1970-01-01 08:00 and any mix-up
// of local and UTC time shows.
class GameClock : public ::testing::Test {
protected:
    void SetUp() override {
        clock_ = &Clocks::UseScripted(kDeviceUtcNow, TimeSpan(8, 0, 0));
        auto services = std::make_unique<ScriptedDeviceServices>();
        // Keeps a plain pointer before ownership moves to Application. It must not be used once
        // TearDown has replaced the services.
        services_ = services.get();
        Application::Use(std::move(services));
        PlayerPrefs::Use(nullptr);
        Settings::Reset();
        SDKManager::Synchronised_time = 0;
        PlayerDate::mIsShowInfo = false;
    }
    // Puts the static values back, because other tests in the same process read them too.
    void TearDown() override {
        SDKManager::Synchronised_time = 0;
        PlayerDate::mIsShowInfo = false;
        Settings::Reset();
        Application::Use(nullptr);
        Clocks::Use(nullptr);
    }

    static DateTime Local(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                          int32_t second) {
        return DateTime(year, month, day, hour, minute, second, DateTimeKind::Local);
    }

    ScriptedClock* clock_ = nullptr;
    ScriptedDeviceServices* services_ = nullptr;
};

}  // namespace

TEST_F(GameClock, LocalEpochIsMidnightOfNineteenSeventyUtcInTheDevicesZone) {
    EXPECT_EQ(Global::LocalEpoch(), Local(1970, 1, 1, 8, 0, 0));
    EXPECT_EQ(Global::LocalEpoch().Kind(), DateTimeKind::Local);
    // At five hours behind UTC the same instant falls on the evening before. Changing the offset
    // within the test also shows that the epoch is worked out anew and not remembered.
    clock_->SetOffset(TimeSpan(-5, 0, 0));
    EXPECT_EQ(Global::LocalEpoch(), Local(1969, 12, 31, 19, 0, 0));
}

TEST_F(GameClock, BeforeTheFirstNetworkReplyIsTheLocalEpochAndUntrusted) {
    EXPECT_EQ(Global::GetCurDateTime(), Global::LocalEpoch());
    // True means that the time can not be trusted, the reverse of what the name suggests.
    EXPECT_TRUE(Global::CheckServerTime());
}

TEST_F(GameClock, FollowsTheLastNetworkReplyAndNotTheDevice) {
    // Sets the reply one hour, 3,600,000 ms, behind the device. The expected 19:26:40 is 11:26:40
    // UTC plus eight hours; the device clock would have given 20:26:40.
    SDKManager::Synchronised_time = 1'600'000'000'000 - 3'600'000;
    clock_->SetUtcNow(kDeviceUtcNow);
    EXPECT_EQ(Global::GetCurDateTime(), Local(2020, 9, 13, 19, 26, 40));
    EXPECT_FALSE(Global::CheckServerTime());

    // Moves the device clock alone, so a result that followed it would now read 19:36:40.
    clock_->Advance(TimeSpan(0, 10, 0));
    EXPECT_EQ(Global::GetCurDateTime(), Local(2020, 9, 13, 19, 26, 40))
        << "network time does not run between replies";
}

TEST_F(GameClock, OfflineIsUntrustedButKeepsTheLastReceivedTime) {
    SDKManager::Synchronised_time = 1'600'000'000'000;
    // Losing the network changes the trust answer but does not erase the stamp.
    services_->SetReachability(NetworkReachability::NotReachable);
    EXPECT_TRUE(Global::CheckServerTime());
    EXPECT_EQ(Global::GetCurDateTime(), Local(2020, 9, 13, 20, 26, 40));
}

TEST_F(GameClock, TheTestFlagReadsTheDeviceClockButLeavesTheTrustTestAlone) {
    // With the stamp still 0, the date can only come from the device clock.
    PlayerDate::mIsShowInfo = true;
    EXPECT_EQ(Global::GetCurDateTime(), Local(2020, 9, 13, 20, 26, 40));
    EXPECT_EQ(Global::GetCurDateTime().Kind(), DateTimeKind::Local);
    EXPECT_TRUE(Global::CheckServerTime()) << "no network time yet, whatever the flag";
}

TEST_F(GameClock, StampTextsSurviveTheTripThroughADateTime) {
    // Covers zero, parts of a second, a day on both sides of the epoch and a date in the year
    // 3000. Comparing texts also rules out a lost sign or added digits.
    for (const std::string stamp :
         {"1600000000000", "0", "1", "999", "86400000", "-86400000", "32503680000000"}) {
        EXPECT_EQ(Global::DateTimeToStamp(Global::StampToDateTime(stamp)), stamp);
    }
    EXPECT_EQ(Global::StampToDateTime("1600000000000"), Local(2020, 9, 13, 20, 26, 40));
}

TEST_F(GameClock, DateTimeToStampTruncatesTowardZero) {
    const DateTime epoch = Global::LocalEpoch();
    // A tick is 100 ns, so 10,000 make a millisecond. 19,999 ticks are 1.9999 ms and give 1,
    // -5,000 are -0.5 ms and give 0 without a sign, and -15,000 are -1.5 ms and give -1, where
    // rounding down would give -2.
    EXPECT_EQ(Global::DateTimeToStamp(epoch.AddTicks(19'999)), "1");
    EXPECT_EQ(Global::DateTimeToStamp(epoch.AddTicks(-5'000)), "0");
    EXPECT_EQ(Global::DateTimeToStamp(epoch.AddTicks(-15'000)), "-1");
}

TEST_F(GameClock, StampToDateTime1ReadsSeconds) {
    // Takes the same instant as the millisecond stamp 1600000000000, but written in seconds.
    EXPECT_EQ(Global::StampToDateTime1("1600000000"), Local(2020, 9, 13, 20, 26, 40));
    EXPECT_EQ(Global::StampToDateTime1("0"), Global::LocalEpoch());
}

TEST_F(GameClock, ABadStampTextReadsAsZeroWithOneWarningPerText) {
    // Warnings are remembered per text for the whole process, so each run of this test uses new texts.
    static int run = 0;
    const std::string n = std::to_string(++run);
    // Most of these break the number format: letters, a leading space, a plus sign, a decimal
    // point or a minus without digits. The last is a proper number but too large: about 1e16 ms at
    // 10,000 ticks each is 1e20 ticks, more than a signed 64-bit value holds.
    const std::vector<std::string> bad{
        "abc" + n, "12a" + n, " 12" + n, "+5" + n, "1.5" + n, "-x" + n, "1000000000000000" + n};
    LogCapture log;
    for (const std::string& stamp : bad) {
        EXPECT_EQ(Global::StampToDateTime(stamp), Global::LocalEpoch()) << "'" << stamp << "'";
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), static_cast<int>(bad.size()));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "'12a" + n + "'"));

    // The count must stay the same here, although the text is just as bad as before.
    Global::StampToDateTime(bad.front());
    EXPECT_EQ(log.Count(LogLevel::Warning), static_cast<int>(bad.size()))
        << "a repeated bad text is logged once";
    // These texts are the same on every run, so their warnings are not counted; just the fallback
    // value is checked.
    for (const std::string stamp : {"", "-"})
        EXPECT_EQ(Global::StampToDateTime(stamp), Global::LocalEpoch());
    // Nearly 1e14 seconds at 10,000,000 ticks each is about 1e21 ticks, so the range has to be
    // checked before multiplying.
    EXPECT_EQ(Global::StampToDateTime1("99999999999999"), Global::LocalEpoch())
        << "seconds out of tick range";
}

TEST_F(GameClock, DateDiffCountsCalendarDaysNotHours) {
    struct Case {
        DateTime cur;
        DateTime start;
        int32_t days;
    };
    // The first row is two minutes apart but crosses midnight, so it counts 1; the second spans
    // almost 24 hours within one day and counts 0. An earlier current date gives a negative count.
    // 28 February to 1 March 2020 is 2 because of the leap day, and the last row is 9 days and 6
    // hours long yet counts 10.
    const std::vector<Case> cases{
        {Local(2021, 3, 2, 0, 1, 0), Local(2021, 3, 1, 23, 59, 0), 1},
        {Local(2021, 3, 1, 23, 59, 0), Local(2021, 3, 1, 0, 1, 0), 0},
        {Local(2021, 3, 1, 23, 59, 0), Local(2021, 3, 2, 0, 1, 0), -1},
        {Local(2021, 1, 1, 0, 0, 0), Local(2020, 12, 31, 12, 0, 0), 1},
        {Local(2020, 3, 1, 0, 0, 0), Local(2020, 2, 28, 0, 0, 0), 2},
        {Local(2021, 3, 11, 0, 0, 0), Local(2021, 3, 1, 18, 0, 0), 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Global::DateDiff(c.cur, c.start), c.days)
            << c.cur.ToString() << " - " << c.start.ToString();
    }
}

namespace {

struct TextCase {
    int32_t seconds;
    std::string text;
};

// Takes the formatter as a function pointer, so the tables can share one loop and a failure names
// the seconds that caused it.
void ExpectTexts(std::string (*format)(int32_t), const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases)
        EXPECT_EQ(format(c.seconds), c.text) << c.seconds << " s";
}

}  // namespace

TEST(CountdownText, DateShowsMinutesAndSecondsBelowADay) {
    // Below a day whole hours are dropped, so 3600 reads the same as 0 and 3661 shows just its
    // last 61 seconds. From 86400 on, days and hours appear in front: 90061 is one day, one hour,
    // one minute and one second.
    ExpectTexts(&Global::FormatIntToStringDate, {{0, "00:00"},
                                                 {59, "00:59"},
                                                 {600, "10:00"},
                                                 {3599, "59:59"},
                                                 {3600, "00:00"},
                                                 {3661, "01:01"},
                                                 {86400, "01:00:00:00"},
                                                 {90061, "01:01:01:01"}});
}

TEST(CountdownText, BoxValueDropsLeadingZeroUnits) {
    // A unit appears once the value reaches it, so 60 brings in the minutes and 3600 the hours,
    // and the seconds remain even at zero. The 90061 row has three pairs of digits and no colons.
    ExpectTexts(&Global::FormatIntToStringDateBoxValue, {{0, "00"},
                                                         {5, "05"},
                                                         {60, "01:00"},
                                                         {61, "01:01"},
                                                         {3600, "01:00:00"},
                                                         {3661, "01:01:01"},
                                                         {14400, "04:00:00"},
                                                         {90061, "010101"}});
}

TEST(CountdownText, ValueUsesChineseUnitWords) {
    // Numbers are padded to two digits, with colons between units below a day. From a day on the
    // colons and the seconds disappear: 90061 ends after its single minute.
    ExpectTexts(&Global::FormatIntToStringDateValue,
                {{5, "05秒"}, {61, "01分:01秒"}, {3661, "01时:01分:01秒"}, {90061, "01天01时01分"}});
}

TEST(CountdownText, ValueTaskLeavesOutZeroUnits) {
    // Zero units at the end are left out, as 3600 shows, but a zero in the middle stays, so 3605
    // keeps its 0 minutes. From a day on, hours and minutes are shown even at zero and seconds are
    // not. The value 0 still yields a text.
    ExpectTexts(&Global::FormatIntToStringDateValueTask, {{0, "0秒"},
                                                          {5, "5秒"},
                                                          {60, "1分"},
                                                          {61, "1分1秒"},
                                                          {3600, "1时"},
                                                          {3605, "1时0分5秒"},
                                                          {3660, "1时1分"},
                                                          {3661, "1时1分1秒"},
                                                          {86400, "1天0时0分"},
                                                          {90061, "1天1时1分"}});
}

TEST_F(GameClock, AdDoublingCounterStartsAtZeroAndAssignmentAdds) {
    // Must come before the first read, because that read creates the key.
    EXPECT_FALSE(PlayerPrefs::HasKey("guanggaoShuangbei"));
    EXPECT_EQ(Global::guanggaoShuangbei(), 0);
    EXPECT_TRUE(PlayerPrefs::HasKey("guanggaoShuangbei")) << "reading creates the counter";

    // Passing a number adds it to the counter and does not replace it, so 1, 1 and 3 end at 5.
    Global::guanggaoShuangbei(1);
    Global::guanggaoShuangbei(1);
    EXPECT_EQ(PlayerPrefs::GetInt("guanggaoShuangbei"), 2);
    Global::guanggaoShuangbei(3);
    EXPECT_EQ(Global::guanggaoShuangbei(), 5);
}

TEST_F(GameClock, AllNumCreatesAMissingKeyAndKeepsAnExistingOne) {
    Global::AllNum("fresh");
    EXPECT_TRUE(PlayerPrefs::HasKey("fresh"));
    // The default of -1 would show through if the key were missing, so 0 proves a stored value.
    EXPECT_EQ(PlayerPrefs::GetInt("fresh", -1), 0);

    Global::SetAllNum("kept", 7);
    Global::AllNum("kept");
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 7);
}

TEST_F(GameClock, CopiesTheContactNumberToTheClipboard) {
    Settings::Set("contact.phone", "400-800-1234");
    Global::CopyClipboardContent();
    EXPECT_EQ(Application::Clipboard(), "400-800-1234");
}

TEST_F(GameClock, AMissingContactNumberIsLoggedAndCopiesNothing) {
    // Puts a text there first, so the empty result at the end shows that the old content does not
    // survive the call.
    services_->SetClipboard("before");
    LogCapture log;
    Global::CopyClipboardContent();
    EXPECT_TRUE(log.Has(LogLevel::Warning, "contact.phone"));
    EXPECT_EQ(Application::Clipboard(), "");
}

namespace {

class DeviceStamp : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock starts at the Unix epoch in a zone eight hours ahead. If local time slipped
        // into a stamp, it would be off by 28,800 seconds.
        clock_ =
            &Clocks::UseScripted(DateTime(DateTime::kUnixEpochTicks, DateTimeKind::Utc), TimeSpan(8, 0, 0));
    }
    void TearDown() override { Clocks::Use(nullptr); }

    // Takes ticks of 100 ns counted from the Unix epoch; negative values lie before it.
    void SetSinceEpoch(int64_t ticks) { clock_->SetUtcNow(DateTime::kUnixEpochTicks + ticks); }

    ScriptedClock* clock_ = nullptr;
};

}  // namespace

TEST_F(DeviceStamp, SecondsRoundHalfToEven) {
    struct Case {
        int64_t ticks;
        int64_t seconds;
    };
    // One second is 10,000,000 ticks. Exact halves go to the even neighbour, so 0.5 gives 0, while
    // 1.5 and 2.5 both give 2. A single tick past the half, as in 5,000,001 or 25,000,001, rounds
    // up. The last row repeats the tie at a present-day magnitude.
    const std::vector<Case> cases{
        {0, 0},          {4'999'999, 0},
        {5'000'000, 0},  {5'000'001, 1},
        {15'000'000, 2}, {25'000'000, 2},
        {25'000'001, 3}, {16'000'000'000'000'000 + 5'000'000, 1'600'000'000},
    };
    for (const Case& c : cases) {
        SetSinceEpoch(c.ticks);
        EXPECT_EQ(Utils::GetNowTimeStampSeconds(), c.seconds) << c.ticks << " ticks";
    }
}

TEST_F(DeviceStamp, MillisecondsRoundHalfToEvenAndIgnoreTheTimeZone) {
    struct Case {
        int64_t ticks;
        int64_t milliseconds;
    };
    // One millisecond is 10,000 ticks, and the tie rule is the same below zero: -1.5 gives -2. At
    // -5,001 ticks the value is just past -0.5, so it gives -1.
    const std::vector<Case> cases{{5'000, 0},  {15'000, 2},   {25'000, 2},
                                  {25'001, 3}, {-15'000, -2}, {-5'001, -1}};
    for (const Case& c : cases) {
        SetSinceEpoch(c.ticks);
        EXPECT_EQ(Utils::GetNowTimeStampMilliseconds(), c.milliseconds) << c.ticks << " ticks";
    }
    SetSinceEpoch(16'000'000'000'000'000);
    // The eight-hour zone would add 28,800,000 ms if it were counted.
    EXPECT_EQ(Utils::GetNowTimeStampMilliseconds(), 1'600'000'000'000);
}

TEST(UtilsTimeText, GetTimeStrShowsUnpaddedHoursMinutesAndSeconds) {
    struct Case {
        int64_t count;
        std::string text;
    };
    // 3725 is 1 * 3600 + 2 * 60 + 5. Hours do not roll over into days, so 90000 shows 25. The last
    // row adds 65 to 2^32 and reads as 65 seconds, which means that just the low 32 bits of the
    // count are used.
    const std::vector<Case> cases{
        {0, "0:0:0"},        {5, "0:0:5"},      {3725, "1:2:5"},
        {86399, "23:59:59"}, {90000, "25:0:0"}, {(int64_t{1} << 32) + 65, "0:1:5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utils::GetTimeStr(c.count), c.text) << c.count;
}

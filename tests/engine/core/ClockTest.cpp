/*
 * Checks the two clocks that DateTime can read its time and zone from. The system clock is tested
 * by changing the TZ variable of the process, which the ClockZone fixture puts back after each
 * test. The scripted clock is tested both on its own and installed through Clocks, where
 * DateTime::UtcNow follows it until another clock is put in its place. The last test covers
 * reading an instant and its offset from text.
 */
#include "engine/core/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <thread>

namespace engine {
namespace {

// Sets TZ for one test and restores the previous zone afterwards.
class ClockZone : public ::testing::Test {
protected:
    void SetZone(const char* zone) {
        setenv("TZ", zone, 1);
        // The C library keeps the zone it has parsed; tzset makes it read the changed variable.
        tzset();
    }
    void TearDown() override {
        if (previous_) {
            setenv("TZ", previous_->c_str(), 1);
        } else {
            // A variable that was not set has to be removed again, because an empty TZ is not the
            // same as none.
            unsetenv("TZ");
        }
        tzset();
    }

private:
    // Runs while the fixture is constructed, before a test can call SetZone, so it sees the outer
    // zone. The text is copied into a string because a later setenv may invalidate the pointer
    // from getenv.
    std::optional<std::string> previous_ =
        std::getenv("TZ") != nullptr ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
};

int64_t UtcTicks(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second) {
    return DateTime(year, month, day, hour, minute, second, DateTimeKind::Utc).Ticks();
}

TEST_F(ClockZone, SystemClockTakesItsOffsetFromTheEnvironmentZone) {
    SystemClock clock;
    SetZone("UTC-8");  // POSIX writes the sign the other way: eight hours east
    EXPECT_EQ(clock.UtcOffsetTicks(UtcTicks(2020, 9, 13, 12, 26, 40)), 8 * TimeSpan::kTicksPerHour);
    SetZone("UTC0");
    EXPECT_EQ(clock.UtcOffsetTicks(UtcTicks(2020, 9, 13, 12, 26, 40)), 0);
    // Three and a half hours west, so the expected offset is -210 minutes; it shows that the
    // minutes carry the sign as well.
    SetZone("NST3:30");
    EXPECT_EQ(clock.UtcOffsetTicks(UtcTicks(2020, 9, 13, 12, 26, 40)),
              -(3 * 60 + 30) * TimeSpan::kTicksPerMinute);
}

TEST_F(ClockZone, SystemClockFollowsDaylightSavingChanges) {
    SystemClock clock;
    // Five hours west, with summer time from the second Sunday in March to the first Sunday in
    // November.
    SetZone("EST5EDT,M3.2.0,M11.1.0");
    EXPECT_EQ(clock.UtcOffsetTicks(UtcTicks(2021, 1, 15, 12, 0, 0)), -5 * TimeSpan::kTicksPerHour);
    EXPECT_EQ(clock.UtcOffsetTicks(UtcTicks(2021, 7, 15, 12, 0, 0)), -4 * TimeSpan::kTicksPerHour);
    // Summer time began at 02:00 local standard time on 14 March 2021, 07:00 UTC.
    EXPECT_EQ(clock.UtcOffsetTicks(UtcTicks(2021, 3, 14, 6, 59, 59)), -5 * TimeSpan::kTicksPerHour);
    // One second after the line above the offset jumps by an hour, so the rule is applied to the
    // exact instant and not to the day.
    EXPECT_EQ(clock.UtcOffsetTicks(UtcTicks(2021, 3, 14, 7, 0, 0)), -4 * TimeSpan::kTicksPerHour);
    // Offsets for instants far from today do not fail.
    EXPECT_EQ(clock.UtcOffsetTicks(0) % TimeSpan::kTicksPerSecond, 0);
    // At both ends of the calendar the test asks for a whole number of seconds and leaves the
    // offset itself open.
    EXPECT_EQ(clock.UtcOffsetTicks(DateTime::kMaxTicks) % TimeSpan::kTicksPerSecond, 0);

    // From here DateTime converts through the installed clock, with the zone set above still in
    // force. In July local noon is 12 + 4 = 16:00 UTC, in December 12 + 5 = 17:00.
    Clocks::Use(std::make_unique<SystemClock>());
    EXPECT_EQ(DateTime(2021, 7, 1, 12, 0, 0, DateTimeKind::Local).ToUniversalTime(),
              DateTime(2021, 7, 1, 16, 0, 0));
    EXPECT_EQ(DateTime(2021, 12, 1, 12, 0, 0, DateTimeKind::Local).ToUniversalTime(),
              DateTime(2021, 12, 1, 17, 0, 0));
    // 07:00 - 4 h = 03:00, while a minute earlier 06:59 - 5 h = 01:59: the local hour from 02:00
    // to 03:00 does not exist on that day.
    EXPECT_EQ(DateTime(2021, 3, 14, 7, 0, 0, DateTimeKind::Utc).ToLocalTime(),
              DateTime(2021, 3, 14, 3, 0, 0));
    EXPECT_EQ(DateTime(2021, 3, 14, 6, 59, 0, DateTimeKind::Utc).ToLocalTime(),
              DateTime(2021, 3, 14, 1, 59, 0));
}

TEST(Clock, SystemClockIsTheDefaultAndReadsTheRealTime) {
    Clocks::Use(nullptr);
    // Real time is read before and after the call, and the result must lie between the two, so no
    // tolerance is needed.
    const auto before = std::chrono::system_clock::now();
    const int64_t seconds = DateTime::UtcNow().ToUnixSeconds();
    const auto after = std::chrono::system_clock::now();
    EXPECT_GE(seconds, std::chrono::duration_cast<std::chrono::seconds>(before.time_since_epoch()).count());
    EXPECT_LE(seconds, std::chrono::duration_cast<std::chrono::seconds>(after.time_since_epoch()).count());
}

TEST(Clock, ScriptedClockMovesOnlyWhenTold) {
    ScriptedClock& clock =
        Clocks::UseScripted(DateTime(2020, 1, 1, 0, 0, 0, DateTimeKind::Utc), TimeSpan::Zero());
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2020, 1, 1));
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2020, 1, 1));
    // The arguments are days, hours, minutes and seconds: one day and one second.
    clock.Advance(TimeSpan(1, 0, 0, 1));
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2020, 1, 2, 0, 0, 1));
    clock.SetUtcNow(DateTime::kUnixEpochTicks);
    EXPECT_EQ(DateTime::UtcNow().ToUnixSeconds(), 0);
    // Puts the real clock back, so that later tests do not run on the scripted one.
    Clocks::Use(nullptr);
}

TEST(Clock, ScriptedClockReadsALocalStartWithItsOwnOffset) {
    ScriptedClock clock(DateTime::kUnixEpochTicks, TimeSpan::FromHours(8));
    // A start given as plain ticks is already UTC; the offset does not shift it.
    EXPECT_EQ(clock.UtcNowTicks(), DateTime::kUnixEpochTicks);
    EXPECT_EQ(clock.Offset(), TimeSpan::FromHours(8));
    // 08:00 local at +08:00 is midnight UTC, so the offset given to the constructor is subtracted.
    clock.SetUtcNow(DateTime(2020, 1, 1, 8, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(clock.UtcNowTicks(), DateTime(2020, 1, 1).Ticks());
    clock.SetUtcNow(DateTime(2020, 1, 1, 8, 0, 0));  // unspecified reads as UTC
    EXPECT_EQ(clock.UtcNowTicks(), DateTime(2020, 1, 1, 8, 0, 0).Ticks());
    clock.SetOffset(-TimeSpan::FromHours(5));
    EXPECT_EQ(clock.UtcOffsetTicks(0), -5 * TimeSpan::kTicksPerHour);
}

TEST(Clock, ScriptedClockCanBeAdvancedWhileAnotherThreadReadsIt) {
    ScriptedClock clock(0);
    std::thread mover([&clock] {
        for (int i = 0; i < 1000; ++i)
            clock.Advance(TimeSpan::FromTicks(1));
    });
    int64_t last = 0;
    for (int i = 0; i < 1000; ++i) {
        const int64_t now = clock.UtcNowTicks();
        // EXPECT and not ASSERT: an early return would destroy a thread that is still joinable,
        // which ends the process.
        EXPECT_GE(now, last);
        last = now;
    }
    // The join comes before the final read, so all 1000 steps of one tick have been made by then.
    mover.join();
    EXPECT_EQ(clock.UtcNowTicks(), 1000);
}

TEST(ClockInstant, ReadsAnInstantWithItsZone) {
    struct Case {
        const char* text;
        bool reads;
        // 09:00 at +08:00 is 01:00 UTC, so 60; 09:00 at -05:30 is 14:30 UTC, so 870.
        int64_t utcMinutes;  // minutes since 2025-03-03 00:00 UTC
        int64_t offsetMinutes;
    };
    const Case cases[] = {
        {"2025-03-03T09:00:00+08:00", true, 60, 480},   {"2025-03-03T09:00:00Z", true, 540, 0},
        {"2025-03-03T09:00:00-05:30", true, 870, -330}, {"2025-03-03 09:00:00+08:00", false, 0, 0},
        {"2025-02-30T09:00:00+08:00", false, 0, 0},     {"2025-03-03T24:00:00+08:00", false, 0, 0},
        {"2025-03-03T09:00:00+8", false, 0, 0},         {"tomorrow", false, 0, 0}};
    const DateTime midnight(2025, 3, 3, 0, 0, 0, DateTimeKind::Utc);
    for (const Case& c : cases) {
        const auto instant = ScriptedClock::ParseInstant(c.text);
        ASSERT_EQ(instant.has_value(), c.reads) << c.text;
        // Rejected texts have no value to compare; their zeros in the table are fillers.
        if (!instant) continue;
        EXPECT_EQ(instant->utc.Ticks(), midnight.AddMinutes(static_cast<double>(c.utcMinutes)).Ticks())
            << c.text;
        EXPECT_EQ(instant->offset.Ticks(),
                  TimeSpan::FromMinutes(static_cast<double>(c.offsetMinutes)).Ticks())
            << c.text;
    }
}

}  // namespace
}  // namespace engine

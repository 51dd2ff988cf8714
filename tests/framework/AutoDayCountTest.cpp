/*
 * Drives a daily timer with a mark (the last time it looked at), an aim time of day and a
 * callback. CheckTime compares the given moment with the next aim time after the mark, and on
 * reaching it runs the callback and moves the mark forward. The last test goes through the
 * scripted device clock and the saved text instead of passing moments in.
 */
#include "framework/AutoDayCount.h"

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"

namespace {

engine::DateTime At(int day, int hour, int minute = 0) {
    return engine::DateTime(2026, 3, day, hour, minute, 0);
}

TEST(AutoDayCount, AMarkBeforeTheAimTimeTriggersAtTheAimTimeTheSameDay) {
    int calls = 0;
    AutoDayCount timer(At(10, 4), 5, 0, [&] { ++calls; });
    EXPECT_FALSE(timer.CheckTime(At(10, 4, 30)));
    EXPECT_EQ(timer.GetResideTime(), 30 * 60);
    EXPECT_EQ(timer.GetResideTimeInStr(), "00:30:00");
    EXPECT_TRUE(timer.CheckTime(At(10, 5)));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(timer.GetResideTime(), 0);
    EXPECT_EQ(timer.time, At(10, 5));
}

TEST(AutoDayCount, AMarkAfterTheAimTimeTriggersAtTheAimTimeTheNextDay) {
    int calls = 0;
    AutoDayCount timer(At(10, 6), 5, 0, [&] { ++calls; });
    EXPECT_FALSE(timer.CheckTime(At(10, 7)));
    // From 7:00 on the 10th to 5:00 on the 11th is 22 hours.
    EXPECT_EQ(timer.GetResideTime(), 22 * 3600);
    EXPECT_FALSE(timer.CheckTime(At(11, 4, 59)));
    EXPECT_TRUE(timer.CheckTime(At(11, 5)));
    EXPECT_EQ(calls, 1);
}

TEST(AutoDayCount, AMarkExactlyAtTheAimTimeWaitsForTheNextDay) {
    int calls = 0;
    AutoDayCount timer(At(10, 5), 5, 0, [&] { ++calls; });
    // The mark equals the aim time, so that day's trigger counts as used up.
    EXPECT_FALSE(timer.CheckTime(At(10, 5, 1)));
    EXPECT_TRUE(timer.CheckTime(At(11, 5)));
    EXPECT_EQ(calls, 1);
}

TEST(AutoDayCount, AClockSetBackMovesTheMarkWithoutTriggering) {
    int calls = 0;
    AutoDayCount timer(At(10, 4), 5, 0, [&] { ++calls; });
    EXPECT_FALSE(timer.CheckTime(At(9, 23)));
    EXPECT_EQ(timer.time, At(9, 23));
    // The aim date is recomputed too: it falls on the new mark's own day, although 5:00 there has
    // already passed.
    EXPECT_EQ(timer.aimDate, At(9, 5));
    EXPECT_EQ(calls, 0);
}

TEST(AutoDayCount, ReadsItsMarkBackAndChecksAgainstTheDeviceClock) {
    engine::ScriptedClock& clock =
        engine::Clocks::UseScripted(engine::DateTime(2026, 3, 10, 4, 0, 0, engine::DateTimeKind::Utc));
    AutoDayCount stored(engine::DateTime::Now(), 5, 0, nullptr);
    clock.Advance(engine::TimeSpan::FromHours(2));
    int calls = 0;
    AutoDayCount restored(engine::DateTime::Now(), 5, 0, [&] { ++calls; });
    // On its own, the restored timer was marked at 6:00 and would wait until the next day. The
    // stored 4:00 mark puts 5:00 behind the clock, so reading it back triggers at once.
    restored.Deserialize(stored.Serialization());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(restored.GetDateStr(), "2026/3/10 6:00:00");
}

}  // namespace

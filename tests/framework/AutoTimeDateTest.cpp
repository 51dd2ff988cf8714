/*
 * Exercises a timer that measures its duration against the device clock instead of summing frame
 * times, so it also runs on while it exists only as text. The fixture scripts that clock and
 * Advance moves it. Update, or Deserialize on a stored text, notices that the time is up and runs
 * the callback; until then the rest is computed from the start time in CurTime.
 */
#include "framework/AutoTimeDate.h"

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"

namespace {

class AutoTimeDateTest : public ::testing::Test {
protected:
    engine::ScriptedClock& clock = engine::Clocks::UseScripted(
        engine::DateTime(2026, 3, 10, 12, 0, 0, engine::DateTimeKind::Utc), engine::TimeSpan::FromHours(8));

    void Advance(double seconds) { clock.Advance(engine::TimeSpan::FromSeconds(seconds)); }
};

TEST_F(AutoTimeDateTest, FinishesWhenItsDurationHasPassedOnTheDeviceClock) {
    int calls = 0;
    AutoTimeDate timer(60.0f, [&] { ++calls; });
    Advance(59);
    // The argument is 0 throughout, as elapsed time comes from the clock.
    EXPECT_FALSE(timer.Update(0.0f));
    EXPECT_FLOAT_EQ(timer.GetResidueTime(), 1.0f);
    Advance(1);
    EXPECT_TRUE(timer.Update(0.0f));
    EXPECT_TRUE(timer.Update(0.0f));
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(timer.GetResidueTime(), 0.0f);
}

TEST_F(AutoTimeDateTest, ReadBackNinetySecondsLaterItFinishesAtOnce) {
    AutoTimeDate stored(60.0f, nullptr);
    const std::string text = stored.Serialization();
    // An unfinished timer is written as "0-" and its date. The date may hold no further dash,
    // which the search from position 2 checks. A finished one is just "1".
    EXPECT_EQ(text.rfind("0-", 0), 0u);
    EXPECT_EQ(text.find('-', 2), std::string::npos);

    Advance(90);
    int calls = 0;
    AutoTimeDate restored(60.0f, [&] { ++calls; });
    restored.Deserialize(text);
    EXPECT_TRUE(restored.CheckIsFinished());
    // The callback runs inside Deserialize, so it must be ready before the text is read.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(restored.Serialization(), "1");
}

TEST_F(AutoTimeDateTest, ReadBackBeforeItsTimeItKeepsTheStoredStart) {
    AutoTimeDate stored(60.0f, nullptr);
    const std::string text = stored.Serialization();
    Advance(20);
    AutoTimeDate restored(60.0f, nullptr);
    restored.Deserialize(text);
    EXPECT_FALSE(restored.CheckIsFinished());
    // The 20 seconds spent as text count: 60 - 20 = 40.
    EXPECT_FLOAT_EQ(restored.GetResidueTime(), 40.0f);
    EXPECT_EQ(restored.GetReduceTimeInMinute(), "00:40");
}

TEST_F(AutoTimeDateTest, RestartsWhenTheClockWasSetBack) {
    AutoTimeDate timer(60.0f, nullptr);
    Advance(-3600);
    EXPECT_FALSE(timer.Update(0.0f));
    // A start in the future would stretch the wait to 3660 seconds, so the timer starts over from
    // now with its full 60.
    EXPECT_EQ(timer.CurTime, engine::DateTime::Now());
    EXPECT_FLOAT_EQ(timer.GetResidueTime(), 60.0f);
}

TEST_F(AutoTimeDateTest, GivesANegativeResidueOnceOverdueAndNotUpdated) {
    AutoTimeDate timer(60.0f, nullptr);
    Advance(75);
    // No Update has run to finish the timer, so the raw difference 60 - 75 shows through.
    EXPECT_FLOAT_EQ(timer.GetResidueTime(), -15.0f);
}

TEST_F(AutoTimeDateTest, AFinishedTextNeedsNoDate) {
    AutoTimeDate timer(60.0f, nullptr);
    timer.Deserialize("1");
    EXPECT_TRUE(timer.CheckIsFinished());
}

TEST_F(AutoTimeDateTest, AMalformedTextIsLoggedAndLeavesTheTimerAsItWas) {
    engine::LogCapture log;
    AutoTimeDate timer(60.0f, nullptr);
    timer.Deserialize("garbage");
    EXPECT_FALSE(timer.CheckIsFinished());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

}  // namespace

/*
 * Exercises a countdown that is fed elapsed seconds through Update and runs its callback when the
 * rest is used up. OriginalTime is the full duration, which the resets change or return to and
 * which caps the time left. Serialization and Deserialize carry the rest across as text.
 */
#include "framework/AutoTimeCount.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

namespace {

TEST(AutoTimeCount, FinishesOnTheUpdateThatRunsItOutAndCallsBackOnce) {
    int calls = 0;
    AutoTimeCount timer(10.0f, [&] { ++calls; });
    EXPECT_FALSE(timer.Update(4.0f));
    EXPECT_FALSE(timer.Update(4.0f));
    // The rest goes 10, 6, 2 and then past zero; the timer reports 0 and not -2.
    EXPECT_TRUE(timer.Update(4.0f));
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(timer.GetResidueTime(), 0.0f);
    EXPECT_TRUE(timer.Update(4.0f));
    EXPECT_TRUE(timer.Update(0.0f));
    EXPECT_EQ(calls, 1);
}

TEST(AutoTimeCount, IgnoresANegativeReduction) {
    AutoTimeCount timer(10.0f, nullptr);
    timer.ReduceTime(-5.0f);
    EXPECT_FLOAT_EQ(timer.GetResidueTime(), 10.0f);
    timer.ReduceTime(3.0f);
    EXPECT_FLOAT_EQ(timer.GetResidueTime(), 7.0f);
}

TEST(AutoTimeCount, DeserializesIntoTheRangeOfItsDuration) {
    struct Case {
        std::string text;
        bool finished;
        float residue;
    };
    // Text of zero or less finishes the timer and keeps its value, while 500 is cut to the
    // duration of 60.
    const Case cases[] = {{"0", true, 0.0f}, {"-3", true, -3.0f}, {"7", false, 7.0f}, {"500", false, 60.0f}};
    for (const auto& c : cases) {
        AutoTimeCount timer(60.0f, nullptr);
        // Finishing first shows that a positive text such as "7" also sets the timer running
        // again.
        timer.SetFinish();
        timer.Deserialize(c.text);
        EXPECT_EQ(timer.CheckIsFinished(), c.finished) << c.text;
        EXPECT_FLOAT_EQ(timer.GetResidueTime(), c.residue) << c.text;
    }
}

TEST(AutoTimeCount, WritesTheWholeSecondsLeftAndReadsThemBack) {
    AutoTimeCount timer(100.0f, nullptr);
    timer.Update(30.6f);
    // 100 - 30.6 leaves 69.4, and the fraction is lost in the text.
    EXPECT_EQ(timer.Serialization(), "69");
    AutoTimeCount restored(100.0f, nullptr);
    restored.Deserialize(timer.Serialization());
    EXPECT_FLOAT_EQ(restored.GetResidueTime(), 69.0f);
    EXPECT_EQ(restored.GetReduceTimeInString(), "00:01:09");
}

TEST(AutoTimeCount, KeepsItsStateWhenTheTextIsNotANumber) {
    engine::LogCapture log;
    AutoTimeCount timer(60.0f, nullptr);
    timer.Update(10.0f);
    timer.Deserialize("soon");
    EXPECT_FLOAT_EQ(timer.GetResidueTime(), 50.0f);
    EXPECT_FALSE(timer.CheckIsFinished());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST(AutoTimeCount, ResetsAsEachResetOperationSays) {
    AutoTimeCount timer(60.0f, nullptr);
    timer.Update(70.0f);
    // On a finished timer TempReset changes the duration but does not restart it; SetResidueTime
    // below does, with 45 capped to the new 30.
    timer.TempReset(30.0f);
    EXPECT_TRUE(timer.CheckIsFinished());
    EXPECT_FLOAT_EQ(timer.OriginalTime, 30.0f);
    timer.SetResidueTime(45.0f);
    EXPECT_FALSE(timer.CheckIsFinished());
    EXPECT_FLOAT_EQ(timer.GetResidueTime(), 30.0f);
    timer.TempReset(20.0f);
    EXPECT_FLOAT_EQ(timer.GetResidueTime(), 20.0f);
    timer.TotalReset(90.0f);
    EXPECT_FLOAT_EQ(timer.GetResidueTime(), 90.0f);
    timer.Update(10.0f);
    // Reset goes back to 90 because TotalReset replaced the duration, not just the rest.
    timer.Reset();
    EXPECT_FLOAT_EQ(timer.GetResidueTime(), 90.0f);
}

}  // namespace

/*
 * Checks a counter that rolls through a number of steps within a set time and ends on a chosen
 * number. The constructor works the first number out backwards from the final one, and a run then
 * turns the elapsed share of the time into steps from there, wrapping at the range. Once the time
 * is up, the final number is returned from then on.
 */
#include "framework/clTimerRandomNum.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"

namespace {

// Half a number's time in first, then one number's time per step, so each step lands mid-number.
std::vector<int32_t> Collect(clTimerRandomNum& timer, int count) {
    // Sampling in the middle of a number's time keeps rounding at its edges from changing the
    // result.
    const float perNumber = timer.mfAllTime / static_cast<float>(timer.miJumpNum);
    std::vector<int32_t> shown{timer.run(perNumber / 2.0f)};
    for (int i = 1; i < count; ++i)
        shown.push_back(timer.run(perNumber));
    return shown;
}

TEST(clTimerRandomNum, CountsUpThroughTheJumpWrappingAndLandsOnTheFinalNumber) {
    // 3 - 12 = -9, raised by 10, starts at 1. The thirteenth sample falls at 12.5 twelfths of the
    // time and so is already the final number.
    clTimerRandomNum timer(1.0f, 3, 12, 10);
    EXPECT_EQ(timer.miBeginNum, 1);
    EXPECT_EQ(Collect(timer, 14), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 3}));
    EXPECT_TRUE(timer.mbIsFinished);
    EXPECT_EQ(timer.run(1.0f), 3);
}

struct BeginCase {
    int32_t finalNum;
    int32_t jump;
    int32_t maxNum;
    int32_t begin;
};

TEST(clTimerRandomNum, StartsJumpNumbersBeforeTheFinalOneRaisedByWholeRanges) {
    // Only a negative start is raised: 15 - 2 = 13 stays above the range of 10. 3 - 1000004 =
    // -1000001 becomes 9.
    const BeginCase cases[] = {{3, 12, 10, 1},       {3, 3, 10, 0},       {3, 13, 10, 0},
                               {15, 2, 10, 13},      {3, 1000003, 10, 0}, {3, 1000004, 10, 9},
                               {0, 2147483647, 7, 6}};
    for (const BeginCase& c : cases) {
        const clTimerRandomNum timer(1.0f, c.finalNum, c.jump, c.maxNum);
        EXPECT_EQ(timer.miBeginNum, c.begin) << c.finalNum << " - " << c.jump;
    }
}

TEST(clTimerRandomNum, ResetRunsTheSameNumbersAgain) {
    clTimerRandomNum timer(1.0f, 3, 12, 10);
    timer.run(2.0f);
    timer.reset();
    EXPECT_FALSE(timer.mbIsFinished);
    EXPECT_FALSE(timer.mbIsStart);
    // Half of 12 steps is 6, and 1 + 6 = 7.
    EXPECT_EQ(timer.run(0.5f), 7);
}

TEST(clTimerRandomNum, WithoutADurationOrARangeItShowsTheFinalNumberAtOnce) {
    clTimerRandomNum noTime(0.0f, 4, 12, 10);
    EXPECT_EQ(noTime.run(0.0f), 4);
    EXPECT_TRUE(noTime.mbIsFinished);

    // The capture has to exist before the timer, because the error is logged by the constructor.
    engine::LogCapture log;
    clTimerRandomNum noRange(1.0f, 4, 12, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(noRange.run(0.1f), 4);
    EXPECT_EQ(noRange.run(0.1f), 4);
}

}  // namespace

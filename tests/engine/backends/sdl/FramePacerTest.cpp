/*
 * Checks the wait that keeps frames one period apart.
 */
#include "engine/backends/sdl/FramePacer.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(FramePacer, StartsFramesOnePeriodApart) {
    FramePacer pacer;
    pacer.Start(100.0);
    // At 50 frames a second the deadlines are 100.020 and 100.040, so the second wait is 0.010 s.
    EXPECT_NEAR(pacer.SecondsToWait(100.004, 50), 0.016, 1e-9) << "a 4 ms frame waits out the rest of 20 ms";
    EXPECT_NEAR(pacer.SecondsToWait(100.030, 50), 0.010, 1e-9) << "the next one keeps the schedule";
}

TEST(FramePacer, RestartsTheScheduleAfterALateFrameRatherThanRushing) {
    FramePacer pacer;
    pacer.Start(0.0);
    // The late frame does not wait, and the next deadline counts from it: 0.5 + 1/60.
    EXPECT_EQ(pacer.SecondsToWait(0.5, 60), 0.0);
    EXPECT_NEAR(pacer.SecondsToWait(0.505, 60), 1.0 / 60 - 0.005, 1e-9);
}

TEST(FramePacer, RunsAtSixtyWhenTheGameSetsNoRate) {
    for (int32_t rate : {0, -1}) {
        FramePacer pacer;
        pacer.Start(0.0);
        EXPECT_NEAR(pacer.SecondsToWait(0.0, rate), 1.0 / 60, 1e-9) << rate;
    }
}

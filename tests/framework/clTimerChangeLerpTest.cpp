/*
 * Exercises clTimerChangeLerp, whose elapsed time advances by the step times a speed that changes
 * on each run. The speed is updated and bounded first and only then used, so its new value already
 * counts for the current step. Looping, reverse and vector runs work on that same elapsed time.
 */
#include "framework/clTimerChangeLerp.h"

#include <gtest/gtest.h>

namespace {

TEST(clTimerChangeLerp, TheClockSpeedsUpBeforeEachAdvance) {
    // Speed 1 rising by 2 per second: 1.5, 2 and 2.5 over three quarter-second steps.
    clTimerChangeLerp timer(1.0f, 0.0f, 10.0f, 1.0f, 2.0f, 3.0f, 0.5f, false);
    // The speed becomes 1 + 2 * 0.25 = 1.5 and the time 1.5 * 0.25 = 0.375, hence 3.75. The next
    // step adds 2 * 0.25 for 0.875, and the third passes 1 and stops there.
    EXPECT_FLOAT_EQ(timer.fRun(0.25f), 3.75f);
    EXPECT_FLOAT_EQ(timer.mfCurSpeed, 1.5f);
    EXPECT_FLOAT_EQ(timer.fRun(0.25f), 8.75f);
    EXPECT_FLOAT_EQ(timer.fRun(0.25f), 10.0f);
    EXPECT_TRUE(timer.isFinished());
    EXPECT_EQ(timer.getRate(), 1.0f);
    EXPECT_FLOAT_EQ(timer.mfCurSpeed, 2.5f);
    EXPECT_FLOAT_EQ(timer.fRun(0.25f), 10.0f);
    // Once the timer has finished, further runs leave the speed alone as well.
    EXPECT_FLOAT_EQ(timer.mfCurSpeed, 2.5f);
}

struct SpeedCase {
    float beginSpeed;
    float addSpeed;
    float minSpeed;
    float maxSpeed;
    float speedAfterStep;
};

TEST(clTimerChangeLerp, TheSpeedStaysWithinItsBoundsWithTheMinimumTestedFirst) {
    // Over a 0.1 s step the speeds before bounding are 11, -8, 1.1 and 1. In the last case 1 is
    // raised to the minimum of 3 and stays there, although that is above the maximum of 2.
    const SpeedCase cases[] = {
        {1.0f, 100.0f, 0.5f, 2.0f, 2.0f},
        {2.0f, -100.0f, 0.5f, 4.0f, 0.5f},
        {1.0f, 1.0f, 0.5f, 4.0f, 1.1f},
        // Bounds the wrong way round: below the minimum wins over above the maximum.
        {1.0f, 0.0f, 3.0f, 2.0f, 3.0f},
    };
    for (const SpeedCase& c : cases) {
        // The constructor takes the maximum speed before the minimum, the other way round from the
        // fields of SpeedCase.
        clTimerChangeLerp timer(10.0f, 0.0f, 10.0f, c.beginSpeed, c.addSpeed, c.maxSpeed, c.minSpeed, false);
        timer.fRun(0.1f);
        EXPECT_FLOAT_EQ(timer.mfCurSpeed, c.speedAfterStep);
        EXPECT_FLOAT_EQ(timer.mfCurTime, c.speedAfterStep * 0.1f);
    }
}

TEST(clTimerChangeLerp, LoopsLikeTheConstantSpeedTimerButReportsAnUnmirroredRate) {
    clTimerChangeLerp timer(1.0f, 0.0f, 10.0f, 1.0f, 0.0f, 1.0f, 1.0f, true);
    EXPECT_FLOAT_EQ(timer.fRun(1.25f), 7.5f);
    EXPECT_FALSE(timer.mbIsForward);
    // A quarter into the backward leg the value is 7.5, but the rate is the plain elapsed share
    // 0.25, where clTimerBetweenValue would report 0.75.
    EXPECT_FLOAT_EQ(timer.getRate(), 0.25f);
    // Another second turns the timer forward again, 0.25 into that leg; read in reverse this gives
    // 10 - 2.5.
    EXPECT_FLOAT_EQ(timer.fRunReverse(1.0f), 7.5f);
    EXPECT_FALSE(timer.isFinished());
}

TEST(clTimerChangeLerp, VectorRunsAndReverseRunsEndOnTheirEnds) {
    const engine::Vector3 begin{0.0f, 0.0f, 0.0f};
    const engine::Vector3 end{4.0f, 0.0f, -4.0f};
    clTimerChangeLerp timer(1.0f, begin, end, 1.0f, 0.0f, 1.0f, 1.0f, false);
    EXPECT_EQ(timer.meType, clTimerChangeLerp::TE_TBV_TYPE::eVector);
    EXPECT_EQ(timer.vRun(0.25f), (engine::Vector3{1.0f, 0.0f, -1.0f}));
    EXPECT_EQ(timer.vRunReverse(0.25f), (engine::Vector3{2.0f, 0.0f, -2.0f}));
    EXPECT_EQ(timer.vRun(1.0f), end);
    EXPECT_EQ(timer.vRunReverse(1.0f), begin);
}

TEST(clTimerChangeLerp, ResetsRestoreTheBeginSpeedButResetTimeDoesNot) {
    clTimerChangeLerp timer(10.0f, 0.0f, 10.0f, 1.0f, 5.0f, 100.0f, 0.0f, false);
    timer.fRun(1.0f);
    // 1 + 5 * 1 = 6, and one second at that speed also puts the elapsed time at 6. resetTime keeps
    // both, while resetFloat and resetVector bring the speed back to 1.
    ASSERT_FLOAT_EQ(timer.mfCurSpeed, 6.0f);
    timer.resetTime(20.0f);
    EXPECT_FLOAT_EQ(timer.mfCurSpeed, 6.0f);
    EXPECT_FLOAT_EQ(timer.mfCurTime, 6.0f);
    timer.resetFloat(5.0f, 6.0f);
    EXPECT_FLOAT_EQ(timer.mfCurSpeed, 1.0f);
    EXPECT_EQ(timer.mfCurTime, 0.0f);
    timer.fRun(1.0f);
    timer.resetVector(engine::Vector3::Zero(), engine::Vector3::One());
    EXPECT_FLOAT_EQ(timer.mfCurSpeed, 1.0f);
    EXPECT_FALSE(timer.isHaveStart());
}

TEST(clTimerChangeLerp, ANonPositiveDurationFinishesAtOnceOnTheEndValue) {
    // Looping is on, and still the first run finishes: a leg without length leaves nothing to turn
    // round on.
    clTimerChangeLerp timer(0.0f, 3.0f, 9.0f, 1.0f, 0.0f, 1.0f, 1.0f, true);
    EXPECT_EQ(timer.fRun(0.1f), 9.0f);
    EXPECT_TRUE(timer.isFinished());
    EXPECT_EQ(timer.fRunReverse(0.1f), 3.0f);
}

}  // namespace

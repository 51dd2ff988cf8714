/*
 * Pins down clTimerBetweenValue, a clock that each run call advances by its step before returning
 * a value between two ends. The float and vector runs, forward or reverse, move the same elapsed
 * time, so mixed calls on one timer continue from each other. A plain run stops at the duration, a
 * looping one turns round there and carries the surplus time on, and a turn-limited one ends after
 * a set number of legs. The steps are mostly binary fractions, which is why many results can be
 * compared exactly.
 */
#include "framework/clTimerBetweenValue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs the timer once per step and collects what each run returns.
template <typename Run>
std::vector<float> Collect(clTimerBetweenValue& timer, Run run, float step, int count) {
    std::vector<float> values;
    for (int i = 0; i < count; ++i)
        values.push_back((timer.*run)(step));
    return values;
}

TEST(clTimerBetweenValue, RunsFromBeginToEndAndStaysOnTheEnd) {
    clTimerBetweenValue timer(2.0f, 0.0f, 1.0f, false);
    // Each 0.5 s step is a quarter of the 2 s run, so the fourth call reaches 1 and the last two
    // show that it holds.
    const std::vector<float> values = Collect(timer, &clTimerBetweenValue::fRun, 0.5f, 6);
    EXPECT_EQ(values, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(timer.isFinished());
    EXPECT_EQ(timer.getRate(), 1.0f);
    EXPECT_EQ(timer.miFinished, 1);
}

TEST(clTimerBetweenValue, FinishesOnTheCallThatReachesTheDuration) {
    clTimerBetweenValue timer(2.0f, 0.0f, 1.0f, false);
    timer.fRun(1.5f);
    EXPECT_FALSE(timer.isFinished());
    EXPECT_EQ(timer.fRun(0.5f), 1.0f);
    EXPECT_TRUE(timer.isFinished());
}

TEST(clTimerBetweenValue, OneLongStepEndsARunThatDoesNotLoop) {
    clTimerBetweenValue timer(2.0f, 0.0f, 1.0f, false);
    EXPECT_EQ(timer.fRun(5.0f), 1.0f);
    EXPECT_TRUE(timer.isFinished());
    // The 3 s beyond the duration are dropped: the elapsed time stops at 2, not 5.
    EXPECT_EQ(timer.mfCurTime, 2.0f);
}

TEST(clTimerBetweenValue, ALoopingTimerTurnsBackAtTheEndWithTheSurplusTime) {
    clTimerBetweenValue timer(1.0f, 0.0f, 10.0f, true);
    // 1 s fills the forward leg and 0.5 s is left for the way back, giving 10 - 5 = 5. The next 1
    // s uses up the other half of that leg and goes 0.5 s forward again, so the value is 5 once
    // more.
    EXPECT_FLOAT_EQ(timer.fRun(1.5f), 5.0f);
    EXPECT_FALSE(timer.mbIsForward);
    EXPECT_FLOAT_EQ(timer.getRate(), 0.5f);
    EXPECT_FLOAT_EQ(timer.fRun(1.0f), 5.0f);
    EXPECT_TRUE(timer.mbIsForward);
    EXPECT_FALSE(timer.isFinished());
}

struct LoopCase {
    float step;
    float value;
};

TEST(clTimerBetweenValue, ALoopingTimerCrossesSeveralLegsInOneStep) {
    // Three legs plus a quarter leaves the timer a quarter into a backward leg; 100 legs forward again.
    const LoopCase cases[] = {{3.25f, 7.5f}, {4.25f, 2.5f}, {100.25f, 2.5f}, {101.25f, 7.5f}};
    for (const LoopCase& c : cases) {
        clTimerBetweenValue timer(1.0f, 0.0f, 10.0f, true);
        EXPECT_NEAR(timer.fRun(c.step), c.value, 1e-4f) << c.step;
    }
}

TEST(clTimerBetweenValue, AHugeStepOnALoopingTimerStillReturns) {
    clTimerBetweenValue timer(0.001f, 0.0f, 10.0f, true);
    // This step covers about 1e12 legs. Taking them off one at a time would never end, as 0.001 is
    // far below the spacing of floats near 1e9 and subtracting it changes nothing. The place
    // within the leg is lost to rounding, so only its bounds are checked.
    const float value = timer.fRun(1e9f);
    EXPECT_GE(value, 0.0f);
    EXPECT_LE(value, 10.0f);
    EXPECT_LT(timer.mfCurTime, timer.mfAllTime);
}

TEST(clTimerBetweenValue, ResetTimeKeepsTheElapsedTime) {
    clTimerBetweenValue timer(2.0f, 0.0f, 1.0f, false);
    timer.fRun(1.0f);
    timer.resetTime(4.0f);
    EXPECT_EQ(timer.mfCurTime, 1.0f);
    // The second already run is kept and measured against the new duration: (1 + 0.5) / 4 = 0.375.
    EXPECT_FLOAT_EQ(timer.fRun(0.5f), 0.375f);
}

TEST(clTimerBetweenValue, ReverseRunGoesFromEndToBeginAndStaysOnTheBegin) {
    clTimerBetweenValue timer(1.0f, 0.0f, 1.0f, false);
    // The elapsed time counts up as in a forward run; only the value is read from the other end, 1
    // - 0.25 = 0.75 after the first step.
    const std::vector<float> values = Collect(timer, &clTimerBetweenValue::fRunReverse, 0.25f, 6);
    EXPECT_EQ(values, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(timer.isFinished());
}

TEST(clTimerBetweenValue, TurnLimitedRunFinishesAfterTheSetNumberOfLegs) {
    clTimerBetweenValue timer(1.0f, 2.0f, 8.0f, true);
    timer.SetCircleTime(3);
    EXPECT_EQ(timer.fRunTimeLimit(1.0f), 8.0f);
    EXPECT_FALSE(timer.isFinished());
    EXPECT_EQ(timer.fRunTimeLimit(1.0f), 2.0f);
    EXPECT_FALSE(timer.isFinished());
    EXPECT_EQ(timer.fRunTimeLimit(1.0f), 8.0f);
    EXPECT_TRUE(timer.isFinished());
    // A run after the last leg neither moves the value nor counts a fourth leg.
    EXPECT_EQ(timer.fRunTimeLimit(1.0f), 8.0f);
    EXPECT_EQ(timer.mCurCircleTime, 3);
}

struct TurnCase {
    int32_t turns;
    float step;
    float value;
};

TEST(clTimerBetweenValue, TurnLimitedRunEndsOnTheEndOfItsLastLeg) {
    // An odd last leg runs forward and ends on the end value, an even one on the begin value; a step long
    // enough for all legs at once ends the same way.
    const TurnCase cases[] = {{1, 1.0f, 8.0f},      {2, 5.0f, 2.0f},      {3, 10.0f, 8.0f},
                              {100, 1000.0f, 2.0f}, {101, 1000.0f, 8.0f}, {0, 1.5f, 8.0f}};
    for (const TurnCase& c : cases) {
        clTimerBetweenValue timer(1.0f, 2.0f, 8.0f, true);
        timer.SetCircleTime(c.turns);
        EXPECT_EQ(timer.fRunTimeLimit(c.step), c.value) << c.turns << " turns";
        EXPECT_TRUE(timer.isFinished()) << c.turns << " turns";
    }
}

TEST(clTimerBetweenValue, TurnLimitedRunCountsLegsAcrossManySteps) {
    clTimerBetweenValue timer(1.0f, 2.0f, 8.0f, true);
    timer.SetCircleTime(1000);
    // 500 whole legs are an even number, so the timer is going forward again, and half a leg from
    // 2 to 8 is 5.
    EXPECT_NEAR(timer.fRunTimeLimit(500.5f), 5.0f, 1e-4f);
    EXPECT_EQ(timer.mCurCircleTime, 500);
    EXPECT_FALSE(timer.isFinished());
    // Only 499.5 s of this step are needed. The count stops at the limit of 1000, and the even
    // last leg ends on the begin value.
    EXPECT_EQ(timer.fRunTimeLimit(1000.0f), 2.0f);
    EXPECT_EQ(timer.mCurCircleTime, 1000);
    EXPECT_TRUE(timer.isFinished());
}

TEST(clTimerBetweenValue, TurnLimitedRunWithoutLoopingFinishesLikeAPlainRun) {
    clTimerBetweenValue timer(1.0f, 2.0f, 8.0f, false);
    timer.SetCircleTime(3);
    // Without looping there is just one leg, so the limit of 3 has no effect.
    EXPECT_EQ(timer.fRunTimeLimit(1.0f), 8.0f);
    EXPECT_TRUE(timer.isFinished());
}

TEST(clTimerBetweenValue, VectorRunsFollowTheSameSteps) {
    clTimerBetweenValue timer(2.0f, engine::Vector3{0.0f, 0.0f, 0.0f}, engine::Vector3{4.0f, -8.0f, 2.0f},
                              false);
    EXPECT_EQ(timer.meType, clTimerBetweenValue::TE_TBV_TYPE::eVector);
    EXPECT_EQ(timer.vRun(0.5f), (engine::Vector3{1.0f, -2.0f, 0.5f}));
    // The reverse run continues from the 0.5 s of the call before: at 1 s of 2 it is halfway, and
    // the middle is the same point from either end.
    EXPECT_EQ(timer.vRunReverse(0.5f), (engine::Vector3{2.0f, -4.0f, 1.0f}));
    EXPECT_EQ(timer.vRun(5.0f), (engine::Vector3{4.0f, -8.0f, 2.0f}));
    EXPECT_EQ(timer.vRunReverse(1.0f), engine::Vector3::Zero());

    clTimerBetweenValue looping(1.0f, engine::Vector3::Zero(), engine::Vector3{10.0f, 0.0f, 0.0f}, true);
    looping.SetCircleTime(2);
    EXPECT_EQ(looping.vRunTimeLimit(1.0f), (engine::Vector3{10.0f, 0.0f, 0.0f}));
    EXPECT_EQ(looping.vRunTimeLimit(1.0f), engine::Vector3::Zero());
    EXPECT_TRUE(looping.isFinished());
}

TEST(clTimerBetweenValue, ValueByRateIsNotClamped) {
    clTimerBetweenValue timer(1.0f, 10.0f, 20.0f, false);
    EXPECT_EQ(timer.fGetValueByRate(0.5f), 15.0f);
    // Beyond 0 to 1 the line simply goes on: 10 + 10 * 1.5 = 25.
    EXPECT_EQ(timer.fGetValueByRate(1.5f), 25.0f);
    EXPECT_EQ(timer.fGetValueByRate(-0.5f), 5.0f);
    timer.resetVector(engine::Vector3::Zero(), engine::Vector3{2.0f, 4.0f, 6.0f});
    EXPECT_EQ(timer.VGetValueByRate(1.5f), (engine::Vector3{3.0f, 6.0f, 9.0f}));
}

TEST(clTimerBetweenValue, ResetsStartTheRunAgain) {
    clTimerBetweenValue timer(1.0f, 0.0f, 1.0f, true);
    timer.SetCircleTime(1);
    timer.fRunTimeLimit(1.0f);
    ASSERT_TRUE(timer.isFinished());
    timer.reset();
    EXPECT_FALSE(timer.isFinished());
    EXPECT_TRUE(timer.mbIsForward);
    EXPECT_EQ(timer.mfCurTime, 0.0f);
    EXPECT_EQ(timer.miFinished, 0);
    EXPECT_EQ(timer.mCurCircleTime, 0);
    // The limit set by SetCircleTime survives a reset; only the count of legs done starts again.
    EXPECT_EQ(timer.mAimCircleTime, 1);

    timer.resetFloat(10.0f, 20.0f);
    EXPECT_FLOAT_EQ(timer.fRun(0.25f), 12.5f);
    timer.resetRate(0.5f);
    // A step of 0 reads the value at the rate just set without moving the clock: 10 + 10 * 0.5 =
    // 15.
    EXPECT_FLOAT_EQ(timer.fRun(0.0f), 15.0f);
    timer.resetReverseRate(0.25f);
    EXPECT_FLOAT_EQ(timer.fRun(0.0f), 12.5f);
    EXPECT_FALSE(timer.isHaveStart());
}

TEST(clTimerBetweenValue, RateIsMirroredOnABackwardLeg) {
    clTimerBetweenValue timer(1.0f, 0.0f, 1.0f, true);
    timer.fRun(0.25f);
    EXPECT_FLOAT_EQ(timer.getRate(), 0.25f);
    // 1.25 s in all is a quarter into the backward leg, so the rate follows the value and reads 1
    // - 0.25.
    timer.fRun(1.0f);
    EXPECT_FLOAT_EQ(timer.getRate(), 0.75f);
}

TEST(clTimerBetweenValue, ANonPositiveDurationFinishesAtOnceOnTheEndValue) {
    // A rate cannot be had by dividing by such a duration, so it reads 1 before the first step.
    // Looping does not keep the timer alive either, since a leg without length can never be used
    // up; each run lands on its own far end, 9 forward and 3 in reverse.
    for (float duration : {0.0f, -1.0f}) {
        clTimerBetweenValue forward(duration, 3.0f, 9.0f, false);
        EXPECT_EQ(forward.getRate(), 1.0f);
        EXPECT_EQ(forward.fRun(0.1f), 9.0f);
        EXPECT_TRUE(forward.isFinished());
        EXPECT_EQ(forward.fRun(0.1f), 9.0f);

        clTimerBetweenValue reverse(duration, 3.0f, 9.0f, false);
        EXPECT_EQ(reverse.fRunReverse(0.1f), 3.0f);

        clTimerBetweenValue looping(duration, 3.0f, 9.0f, true);
        EXPECT_EQ(looping.fRun(0.1f), 9.0f);
        EXPECT_TRUE(looping.isFinished());
        looping.SetCircleTime(4);
        looping.reset();
        EXPECT_EQ(looping.fRunTimeLimit(0.1f), 9.0f);
    }
}

}  // namespace

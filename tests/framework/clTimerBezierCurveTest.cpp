/*
 * Runs clTimerBezierCurve along a cubic curve and compares its points with DeCasteljau, which
 * builds them from nested interpolations. Each step moves the elapsed time, whose share of the
 * duration is the curve parameter. Inner points are compared with a tolerance, the two ends
 * exactly.
 */
#include "framework/clTimerBezierCurve.h"

#include <gtest/gtest.h>

namespace {

const engine::Vector3 kP0{0.0f, 0.0f, 0.0f};
const engine::Vector3 kP1{0.0f, 4.0f, 0.0f};
const engine::Vector3 kP2{4.0f, 4.0f, 2.0f};
const engine::Vector3 kP3{4.0f, 0.0f, 8.0f};

// The curve point by repeated linear interpolation, independent of the polynomial form.
engine::Vector3 DeCasteljau(float t) {
    using engine::Vector3;
    const Vector3 a = Vector3::LerpUnclamped(kP0, kP1, t);
    const Vector3 b = Vector3::LerpUnclamped(kP1, kP2, t);
    const Vector3 c = Vector3::LerpUnclamped(kP2, kP3, t);
    return Vector3::LerpUnclamped(Vector3::LerpUnclamped(a, b, t), Vector3::LerpUnclamped(b, c, t), t);
}

void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(clTimerBezierCurve, FollowsTheCubicCurveThroughItsControlPoints) {
    clTimerBezierCurve timer(2.0f, kP0, kP1, kP2, kP3);
    for (int step = 1; step < 8; ++step) {
        // A step of 0.25 s in a 2 s run moves the parameter by 1/8, so the eighth call, after the
        // loop, is the one that reaches kP3.
        ExpectNear(timer.run(0.25f), DeCasteljau(static_cast<float>(step) / 8.0f));
        EXPECT_FLOAT_EQ(timer.GetRate(), static_cast<float>(step) / 8.0f);
    }
    EXPECT_EQ(timer.run(0.25f), kP3);
    EXPECT_TRUE(timer.isFinished());
    EXPECT_EQ(timer.GetRate(), 1.0f);
    EXPECT_EQ(timer.run(0.25f), kP3);
    EXPECT_FALSE(timer.isStarted());
}

TEST(clTimerBezierCurve, ReverseRunTracesTheCurveBackToTheBeginPoint) {
    clTimerBezierCurve timer(1.0f, kP0, kP1, kP2, kP3);
    ExpectNear(timer.runReverse(0.25f), DeCasteljau(0.75f));
    // 0.75 s of 1 s have passed, and the reverse run reads the curve at 1 - 0.75.
    ExpectNear(timer.runReverse(0.5f), DeCasteljau(0.25f));
    EXPECT_EQ(timer.runReverse(0.25f), kP0);
    EXPECT_EQ(timer.runReverse(0.25f), kP0);
}

TEST(clTimerBezierCurve, ResetStartsTheCurveAgain) {
    clTimerBezierCurve timer(1.0f, kP0, kP1, kP2, kP3);
    timer.run(5.0f);
    timer.reset();
    EXPECT_FALSE(timer.isFinished());
    EXPECT_EQ(timer.GetRate(), 0.0f);
    ExpectNear(timer.run(0.5f), DeCasteljau(0.5f));
}

TEST(clTimerBezierCurve, ANonPositiveDurationFinishesAtOnce) {
    clTimerBezierCurve timer(0.0f, kP0, kP1, kP2, kP3);
    EXPECT_EQ(timer.GetRate(), 1.0f);
    // Even a negative step finishes the timer, because with no duration the step has no influence
    // on the result.
    EXPECT_EQ(timer.run(-0.5f), kP3);
    EXPECT_TRUE(timer.isFinished());
}

}  // namespace

/*
 * Pins down the numeric contract of the scalar math helpers, mostly at the edges where a naive
 * formula would give another answer: ties, signed zero, NaN, infinities, empty ranges and angles
 * across the wrap. Exact comparison is used where a result must be hit precisely, and a tolerance
 * where rounding is expected. The damping tests differ from the rest in that they feed value and
 * velocity from one call into the next.
 */
#include "engine/core/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::Mathf;

namespace {

struct RoundCase {
    float value;
    float rounded;
};

// Ties go to the even integer, so 1.5 and 2.5 both become 2, where rounding away from zero would
// give 3 for the latter.
TEST(Mathf, RoundsHalvesToTheEvenNeighbour) {
    const RoundCase cases[] = {{0.5f, 0.0f},   {1.5f, 2.0f},   {2.5f, 2.0f},    {3.5f, 4.0f}, {-0.5f, 0.0f},
                               {-1.5f, -2.0f}, {-2.5f, -2.0f}, {2.4999f, 2.0f}, {2.6f, 3.0f}, {-2.6f, -3.0f}};
    for (const RoundCase& c : cases) {
        EXPECT_EQ(Mathf::Round(c.value), c.rounded) << c.value;
        EXPECT_EQ(Mathf::RoundToInt(c.value), static_cast<int>(c.rounded)) << c.value;
    }
}

// A plain cast drops the fraction and turns -1.5 into -1, which is right for the ceiling but wrong
// for the floor.
TEST(Mathf, FloorsAndCeilsNegativesAwayFromTruncation) {
    EXPECT_EQ(Mathf::FloorToInt(-1.5f), -2);
    EXPECT_EQ(Mathf::CeilToInt(-1.5f), -1);
    EXPECT_EQ(Mathf::FloorToInt(1.5f), 1);
    EXPECT_EQ(Mathf::CeilToInt(1.0001f), 2);
}

// Converting an out-of-range float to an integer is undefined in C++, so the helpers must settle
// on the nearest limit first; NaN has no nearest limit and becomes 0.
TEST(Mathf, IntConversionsSaturateInsteadOfOverflowing) {
    EXPECT_EQ(Mathf::RoundToInt(1e20f), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Mathf::CeilToInt(Mathf::kInfinity), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(Mathf, SignCountsZeroAsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.001f), -1.0f);
}

// Rounding can push a computed cosine slightly past 1, where the standard functions return NaN;
// the argument is treated as the nearest end of [-1, 1] instead.
TEST(Mathf, AcosAndAsinTolerateArgumentsJustPastOne) {
    EXPECT_EQ(Mathf::Acos(1.0000001f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Acos(-1.5f), Mathf::kPI);
    EXPECT_FLOAT_EQ(Mathf::Asin(2.0f), Mathf::kPI / 2.0f);
}

// The accepted gap of 0.5 at a million is a share of 5e-7, while the rejected gap at one is a
// share of about 1e-5. Near zero a share means nothing, so a tiny absolute floor takes over.
TEST(Mathf, ApproximatelyUsesARelativeToleranceWithAFloorNearZero) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Mathf::Approximately(1000000.0f, 1000000.5f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::kEpsilon));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(Mathf, LerpClampsAndInverseLerpGivesZeroForAnEmptyRange) {
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 0.25f), 12.5f);
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 2.0f), 20.0f);
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, -1.0f), 10.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, 2.0f), 30.0f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 50.0f), 1.0f);
    // A reversed range still works: (12 - 20) / (10 - 20) = 0.8.
    EXPECT_EQ(Mathf::InverseLerp(20.0f, 10.0f, 12.0f), 0.8f);
    EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
}

TEST(Mathf, ClampWorksForFloatsAndInts) {
    EXPECT_EQ(Mathf::Clamp(5.5f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-2, 0, 3), 0);
    EXPECT_EQ(Mathf::Clamp(2, 0, 3), 2);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
}

TEST(Mathf, MoveTowardsStepsAndLandsExactlyOnTheTarget) {
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    // A full step would reach 12.5, so the result stops at the target itself.
    EXPECT_EQ(Mathf::MoveTowards(9.5f, 10.0f, 3.0f), 10.0f);
}

// The wrap tests read these fields as value, length and result; the angle test reads them as start
// angle, target angle and difference in degrees.
struct AngleCase {
    float a;
    float b;
    float expected;
};

// Repeat stays in [0, length), so -1 over 3 wraps up to 2 and 3 itself becomes 0. PingPong has a
// period of twice the length: 4 over 3 is one past the turn and comes back to 2.
TEST(Mathf, RepeatAndPingPongWrapIntoTheirRange) {
    const AngleCase repeat[] = {
        {7.0f, 3.0f, 1.0f}, {-1.0f, 3.0f, 2.0f}, {3.0f, 3.0f, 0.0f}, {0.5f, 3.0f, 0.5f}};
    for (const AngleCase& c : repeat)
        EXPECT_FLOAT_EQ(Mathf::Repeat(c.a, c.b), c.expected) << c.a;
    const AngleCase pingPong[] = {
        {1.0f, 3.0f, 1.0f}, {4.0f, 3.0f, 2.0f}, {6.0f, 3.0f, 0.0f}, {7.5f, 3.0f, 1.5f}};
    for (const AngleCase& c : pingPong)
        EXPECT_FLOAT_EQ(Mathf::PingPong(c.a, c.b), c.expected) << c.a;
}

TEST(Mathf, RepeatOverAZeroLengthGivesZeroInsteadOfNaN) {
    EXPECT_EQ(Mathf::Repeat(5.0f, 0.0f), 0.0f);
    EXPECT_EQ(Mathf::PingPong(5.0f, 0.0f), 0.0f);
}

// Differences fall in (-180, 180]: from 10 to 350 is 340, which becomes -20, and exact opposites
// give +180. LerpAngle adds a share of that difference without wrapping, hence 350 + 10 = 360,
// while MoveTowardsAngle returns the given target once it is within reach.
TEST(Mathf, AngleHelpersTakeTheShortWayRound) {
    const AngleCase delta[] = {{10.0f, 350.0f, -20.0f}, {350.0f, 10.0f, 20.0f}, {0.0f, 180.0f, 180.0f},
                               {0.0f, 540.0f, 180.0f},  {720.0f, 30.0f, 30.0f}, {-90.0f, 90.0f, 180.0f}};
    for (const AngleCase& c : delta)
        EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.a, c.b), c.expected) << c.a << " " << c.b;

    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(10.0f, 350.0f, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f);
}

TEST(Mathf, SmoothStepEasesBetweenTheEnds) {
    EXPECT_EQ(Mathf::SmoothStep(2.0f, 4.0f, 0.0f), 2.0f);
    EXPECT_EQ(Mathf::SmoothStep(2.0f, 4.0f, 1.0f), 4.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(2.0f, 4.0f, 0.5f), 3.0f);
    // With t = 0.25 the curve t * t * (3 - 2t) gives 0.0625 * 2.5 = 0.15625.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 1.0f, 0.25f), 0.15625f);
    EXPECT_EQ(Mathf::SmoothStep(2.0f, 4.0f, 3.0f), 4.0f);
}

TEST(Mathf, SmoothDampApproachesWithoutOvershooting) {
    float value = 0.0f;
    float velocity = 0.0f;
    float previous = value;
    for (int frame = 0; frame < 600; ++frame) {
        // SmoothDamp updates velocity through the reference, so the same variable must survive
        // from frame to frame. The 600 frames cover ten seconds, over thirty smoothing times.
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, Mathf::kInfinity, 1.0f / 60.0f);
        ASSERT_GE(value, previous);
        ASSERT_LE(value, 10.0f);
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
}

TEST(Mathf, SmoothDampKeepsToTheMaximumSpeed) {
    float velocity = 0.0f;
    float value = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        const float next = Mathf::SmoothDamp(value, 1000.0f, velocity, 1.0f, 5.0f, 0.1f);
        // The cap allows 0.5 per step plus a little for rounding; thirty steps cover at most about
        // 15 of the 1000, so the target never comes near enough to slow the motion by itself.
        EXPECT_LE(next - value, 5.0f * 0.1f + 1e-4f);
        value = next;
    }
}

// With no time elapsed the value must stay put, whether it rests on the target or is still moving
// towards it, and velocity must not turn into NaN or infinity.
TEST(Mathf, SmoothDampWithAZeroStepStaysFinite) {
    float velocity = 0.0f;
    EXPECT_EQ(Mathf::SmoothDamp(3.0f, 3.0f, velocity, 0.5f, Mathf::kInfinity, 0.0f), 3.0f);
    EXPECT_EQ(velocity, 0.0f);
    velocity = 2.0f;
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 3.0f, velocity, 0.5f, Mathf::kInfinity, 0.0f), 1.0f);
    EXPECT_TRUE(std::isfinite(velocity));
}

}  // namespace

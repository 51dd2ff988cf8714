/*
 * Checks chance rolls, weighted picks and random directions by feeding chosen raw values to the
 * engine's random source. IntDraw turns a wanted integer into such a value and Script installs the
 * values in the order the code under test draws them. Integer ranges exclude their upper end, so a
 * draw from 1 to 100 is scripted with 101. Seeded loops back this up where a result must hold for
 * whatever is drawn.
 */
#include "framework/RandomExtension.h"

#include <gtest/gtest.h>

#include "support/ScriptedRandom.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Random.h"

namespace {

// The raw value that makes Random::Range(min, maxExclusive) return value.
uint64_t IntDraw(int32_t value, int32_t min, int32_t maxExclusive) {
    // The raw range is split into one band per value and the middle of the band is used: 50 in the
    // range 1 to 101 has offset 49 and lands at 49.5 steps of 100.
    const uint64_t span = static_cast<uint64_t>(maxExclusive - min);
    const uint64_t step = UINT64_MAX / span;
    return static_cast<uint64_t>(value - min) * step + step / 2;
}

// The raw value that makes Random::Value() return exactly 0 or 1.
constexpr uint64_t kValueZero = 0;
// 16777215 is 2^24 - 1, so the shift sets the top 24 bits and leaves the lower 40 clear.
constexpr uint64_t kValueOne = uint64_t{16777215} << 40;

// Each call installs a new source, so values left from an earlier script do not carry over.
void Script(std::vector<uint64_t> raws) {
    engine::Random::SetSource(std::make_unique<StrictScriptedSource>(raws));
}

struct ChanceCase {
    int32_t point;
    int32_t draw;
    bool expected;
};

TEST(RandomExtension, PercentResultIsTrueWhenTheDrawFromOneToHundredIsWithinTheRate) {
    // A roll succeeds when the draw is at most the rate. Rates of 0 and -5 fail even on the lowest
    // draw, 1, and 250 succeeds even on the highest, 100.
    const ChanceCase cases[] = {{1, 1, true},    {1, 2, false},    {50, 50, true},
                                {50, 51, false}, {99, 100, false}, {100, 100, true},
                                {0, 1, false},   {-5, 1, false},   {250, 100, true}};
    for (const ChanceCase& c : cases) {
        Script({IntDraw(c.draw, 1, 101)});
        EXPECT_EQ(RandomExtension::RandomPercentResult(c.point), c.expected)
            << c.point << " drawing " << c.draw;
    }
}

TEST(RandomExtension, PercentResultOfZeroNeverAndOfHundredAlwaysHappens) {
    engine::Random::InitState(7);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_FALSE(RandomExtension::RandomPercentResult(0));
        ASSERT_TRUE(RandomExtension::RandomPercentResult(100));
    }
}

TEST(RandomExtension, SingleIntChanceDrawsFromOneToTheTotal) {
    const ChanceCase cases[] = {{2, 1, true}, {2, 2, true}, {2, 3, false}, {2, 5, false}};
    for (const ChanceCase& c : cases) {
        Script({IntDraw(c.draw, 1, 6)});
        EXPECT_EQ(RandomExtension::RandomResultWithSingleInt(c.point, 5), c.expected) << c.draw;
    }
}

TEST(RandomExtension, DoubleIntChanceDrawsFromOneToTheSumOfBothSides) {
    const ChanceCase cases[] = {{3, 3, true}, {3, 4, false}, {3, 1, true}};
    for (const ChanceCase& c : cases) {
        // The sides 3 and 1 sum to 4, so the exclusive end is 5, and three draws in four succeed.
        Script({IntDraw(c.draw, 1, 5)});
        EXPECT_EQ(RandomExtension::RandomResultWithDoubleInt(c.point, 1), c.expected) << c.draw;
    }
}

TEST(RandomExtension, DoubleIntChanceOfNothingAgainstNothingIsFalse) {
    // The sum is 0, which leaves no range from 1 to the sum; the answer must be false whatever the
    // source gives.
    engine::Random::InitState(3);
    for (int i = 0; i < 100; ++i)
        ASSERT_FALSE(RandomExtension::RandomResultWithDoubleInt(0, 0));
}

struct PickCase {
    int32_t draw;
    // Counted from 1, as the form with separate arguments returns it; the vector form returns an
    // index from 0, hence the c.position - 1 below.
    int32_t position;
};

TEST(RandomExtension, WeightedPickTakesTheFirstWeightWhoseRunningSumReachesTheDraw) {
    // Weights 2, 3, 5: draws 1-2 pick the first, 3-5 the second, 6-10 the third.
    const PickCase cases[] = {{1, 1}, {2, 1}, {3, 2}, {5, 2}, {6, 3}, {10, 3}};
    for (const PickCase& c : cases) {
        Script({IntDraw(c.draw, 1, 11)});
        EXPECT_EQ(RandomExtension::RandomMultiItem(2, 3, 5), c.position) << c.draw;
        // The first pick used up the scripted value, so the second form needs the same draw
        // installed again.
        Script({IntDraw(c.draw, 1, 11)});
        EXPECT_EQ(RandomExtension::RandomMultiItem(std::vector<int32_t>{2, 3, 5}), c.position - 1) << c.draw;
    }
}

TEST(RandomExtension, WeightedPickNeverTakesAZeroWeight) {
    engine::Random::InitState(11);
    for (int i = 0; i < 500; ++i) {
        // The sum is 5 and draws start at 1, so the running sum of 0 after the first weight never
        // reaches the draw, while the second weight always does.
        ASSERT_EQ(RandomExtension::RandomMultiItem(0, 5, 0), 2);
        ASSERT_EQ(RandomExtension::RandomMultiItem(std::vector<int32_t>{0, 5, 0}), 1);
    }
}

TEST(RandomExtension, WeightedPickWithNothingToPickGivesTheNumberOfWeights) {
    // For separate arguments 3 is also the position of the third weight; for the vector form it is
    // one past the last index.
    EXPECT_EQ(RandomExtension::RandomMultiItem(0, 0, 0), 3);
    EXPECT_EQ(RandomExtension::RandomMultiItem(std::vector<int32_t>{0, 0, 0}), 3);
    EXPECT_EQ(RandomExtension::RandomMultiItem(std::vector<int32_t>{}), 0);
}

TEST(RandomExtension, WeightedPickSkipsANegativeWeightThatLowersTheSum) {
    engine::Random::InitState(5);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(RandomExtension::RandomMultiItem(-2, 5), 2);
}

struct DirectionCase {
    int32_t degrees;
    engine::Vector3 expected;
};

TEST(RandomExtension, DirectionIn2DIsUpTurnedCounterClockwiseByWholeDegrees) {
    // Turning up by an angle gives (-sin, cos): 30 degrees yields (-0.5, 0.866), and 359 degrees,
    // the largest draw, lies one degree to the right of up.
    const DirectionCase cases[] = {
        {0, {0.0f, 1.0f, 0.0f}},
        {90, {-1.0f, 0.0f, 0.0f}},
        {180, {0.0f, -1.0f, 0.0f}},
        {270, {1.0f, 0.0f, 0.0f}},
        {30, {-0.5f, std::sqrt(3.0f) / 2.0f, 0.0f}},
        {359, {std::sin(1.0f * engine::Mathf::kDeg2Rad), std::cos(engine::Mathf::kDeg2Rad), 0.0f}}};
    for (const DirectionCase& c : cases) {
        Script({IntDraw(c.degrees, 0, 360)});
        const engine::Vector3 v = RandomExtension::RandomVector3In2D();
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << c.degrees;
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << c.degrees;
        EXPECT_EQ(v.z, 0.0f) << c.degrees;
    }
}

TEST(RandomExtension, PositionInCircleMovesARandomDistanceUpToTheRadius) {
    const engine::Vector3 centre{1.0f, 2.0f, 3.0f};
    // The angle is drawn first and the distance second. At 90 degrees the direction is (-1, 0),
    // and the full radius moves x from 1 to 1 - 4 = -3.
    Script({IntDraw(90, 0, 360), kValueOne});
    const engine::Vector3 rim = RandomExtension::RandomRangePosInCircle(centre, 4.0f);
    EXPECT_NEAR(rim.x, -3.0f, 1e-5f);
    EXPECT_NEAR(rim.y, 2.0f, 1e-5f);
    EXPECT_EQ(rim.z, 3.0f);
    // At distance 0 the angle has no effect, so the centre must come back exactly.
    Script({IntDraw(200, 0, 360), kValueZero});
    EXPECT_EQ(RandomExtension::RandomRangePosInCircle(centre, 4.0f), centre);

    engine::Random::InitState(9);
    for (int i = 0; i < 200; ++i) {
        const engine::Vector3 p = RandomExtension::RandomRangePosInCircle(centre, 4.0f);
        // The small allowance covers rounding for points on the rim.
        ASSERT_LE(engine::Vector3::Distance(p, centre), 4.0f + 1e-4f);
        ASSERT_EQ(p.z, 3.0f);
    }
}

}  // namespace

/*
 * Checks helpers for comparing and clamping numbers, planar geometry, percent text and the
 * difference of two index ranges. The functions are called directly, without a world, and the
 * larger tests run through tables of input and expected result. Some results differ from what a
 * function's name suggests, so read the matching cases before changing one.
 */
#include "framework/MathExtension.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// Readable failure messages; internal to this test file.
static void PrintTo(const MathRange& r, std::ostream* os) {
    // An empty range holds 0 and 0, so without its own text it would read like the one-element
    // range [0, 0].
    if (r.empty) {
        *os << "[empty]";
    } else {
        *os << "[" << r.BeginIndex << ", " << r.EndIndex << "]";
    }
}

namespace {

// The two overload sets disagree at equality: 3 against 3 is false as integers and true as floats,
// so changing an argument's type can change the answer.
TEST(MathExtension, IntegerComparisonsAreStrictButFloatOnesAreNot) {
    EXPECT_FALSE(MathExtension::LessthanEqual(3, 3));
    EXPECT_FALSE(MathExtension::MorethanEqual(3, 3));
    EXPECT_TRUE(MathExtension::LessthanEqual(2, 3));
    EXPECT_TRUE(MathExtension::MorethanEqual(4, 3));
    EXPECT_TRUE(MathExtension::LessthanEqual(3.0f, 3.0f));
    EXPECT_TRUE(MathExtension::MorethanEqual(3.0f, 3.0f));
    EXPECT_FALSE(MathExtension::LessthanEqual(3.5f, 3.0f));
    EXPECT_FALSE(MathExtension::MorethanEqual(2.5f, 3.0f));
}

TEST(MathExtension, MinMaxAndRangeNormalisationPickTheBoundingValue) {
    EXPECT_EQ(MathExtension::MinFloat(1.5f, -2.0f), -2.0f);
    EXPECT_EQ(MathExtension::MaxFloat(1.5f, -2.0f), 1.5f);
    EXPECT_EQ(MathExtension::MinInt(7, 3), 3);
    EXPECT_EQ(MathExtension::MaxInt(7, 3), 7);
    EXPECT_EQ(MathExtension::NormIntInRange(-1, 0, 10), 0);
    EXPECT_EQ(MathExtension::NormIntInRange(11, 0, 10), 10);
    EXPECT_EQ(MathExtension::NormIntInRange(5, 0, 10), 5);
    EXPECT_EQ(MathExtension::NormFloatInRange(0.5f, 1.0f, 2.0f), 1.0f);
    EXPECT_EQ(MathExtension::NormFloatInRange(2.5f, 1.0f, 2.0f), 2.0f);
}

struct AngleCase {
    engine::Vector3 begin;
    engine::Vector3 aim;
    float degrees;
};

TEST(MathExtension, PlanarAngleIsSignedByTheTurnAndIgnoresZ) {
    // A counterclockwise turn is positive, and exactly opposite vectors give 180 rather than -180.
    // Once z is dropped, (0, 0, 1) has no length and no direction, and the angle is then 0.
    const AngleCase cases[] = {
        {{1.0f, 0.0f, 5.0f}, {0.0f, 1.0f, -3.0f}, 90.0f},  {{0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, -90.0f},
        {{1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 9.0f}, 45.0f},   {{1.0f, 0.0f, 0.0f}, {1.0f, -1.0f, 0.0f}, -45.0f},
        {{1.0f, 0.0f, 0.0f}, {-2.0f, 0.0f, 0.0f}, 180.0f}, {{0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}, 0.0f},
        {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.0f},
    };
    for (const AngleCase& c : cases) {
        EXPECT_NEAR(MathExtension::GetAngleFromVec3IgnoreZ(c.begin, c.aim), c.degrees, 1e-3f)
            << c.begin.x << "," << c.begin.y << " -> " << c.aim.x << "," << c.aim.y;
    }
}

TEST(MathExtension, PlanarDistanceIgnoresZ) {
    EXPECT_FLOAT_EQ(MathExtension::GetDisFromVec3IgnoreZ({0.0f, 0.0f, 10.0f}, {3.0f, 4.0f, -10.0f}), 5.0f);
}

// value counts hundredths of a percent, so 1205 stands for 12.05%.
struct PercentCase {
    int32_t value;
    std::string text;
};

TEST(MathExtension, PercentTextShowsHundredthsWithTwoDigitsOrNone) {
    // The fraction disappears when it is zero, so 1200 gives "12%". Negative values keep just the
    // whole part, cut towards zero: -1234 gives "-12%" and -5 gives "0%".
    const PercentCase cases[] = {{1234, "12.34%"}, {1205, "12.05%"}, {1210, "12.10%"}, {1200, "12%"},
                                 {5, "0.05%"},     {10, "0.10%"},    {0, "0%"},        {100, "1%"},
                                 {-1234, "-12%"},  {-5, "0%"},       {-1200, "-12%"}};
    for (const PercentCase& c : cases)
        EXPECT_EQ(MathExtension::ParseIntToPercentString(c.value), c.text) << c.value;
}

// Both ends belong to a range. uncovered lists the parts of A outside B in ascending order; before
// is the single range that RangeCrossWithoutA returns.
struct RangeCase {
    int32_t beginA, endA, beginB, endB;
    std::vector<MathRange> uncovered;
    MathRange before;
};

TEST(MathExtension, RangeDifferenceKeepsThePartsOfANotCoveredByB) {
    // A [2, 8] less B [4, 6] leaves 2 to 3 and 7 to 8, and the second function returns the first
    // of these. With B [0, 4] it returns an empty range although 5 to 8 is left, but when A lies
    // wholly behind B, as [5, 9] does behind [1, 3], it returns A whole.
    const RangeCase cases[] = {
        {2, 8, 4, 6, {{2, 3}, {7, 8}}, {2, 3}},
        {3, 5, 1, 9, {}, {}},
        {3, 5, 3, 5, {}, {}},
        {1, 3, 5, 9, {{1, 3}}, {1, 3}},
        {5, 9, 1, 3, {{5, 9}}, {5, 9}},
        {2, 8, 5, 10, {{2, 4}}, {2, 4}},
        {2, 8, 0, 4, {{5, 8}}, {}},
        {1, 4, 4, 6, {{1, 3}}, {1, 3}},
        {4, 6, 1, 4, {{5, 6}}, {}},
        {2, 8, 2, 5, {{6, 8}}, {}},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "A [" << c.beginA << ", " << c.endA << "] B [" << c.beginB << ", " << c.endB << "]");
        EXPECT_EQ(MathExtension::RangeCrossWithoutA_UE(c.beginA, c.endA, c.beginB, c.endB), c.uncovered);
        EXPECT_EQ(MathExtension::RangeCrossWithoutA(c.beginA, c.endA, c.beginB, c.endB), c.before);
    }
}

TEST(MathExtension, AParameterlessRangeIsEmptyAndAGivenOneIsNot) {
    const MathRange none;
    EXPECT_TRUE(none.empty);
    EXPECT_EQ(none.BeginIndex, 0);
    EXPECT_EQ(none.EndIndex, 0);
    // The flag alone tells this one-element range from the empty one, since both hold 0 and 0.
    const MathRange one(0, 0);
    EXPECT_FALSE(one.empty);
}

TEST(MathExtension, MulMultipliesComponentwise) {
    EXPECT_EQ(MathExtension::Mul({1.0f, 2.0f, 3.0f}, {4.0f, -1.0f, 0.5f}),
              (engine::Vector3{4.0f, -2.0f, 1.5f}));
}

}  // namespace

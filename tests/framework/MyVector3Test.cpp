/*
 * Checks the vector type's arithmetic, angles, text form and product with a matrix. Most
 * expectations are small worked numbers compared through ExpectNear, where a tolerance of 0
 * demands exact components. The remaining cases cover degenerate input: zero vectors, cosines that
 * round out of range, and a matrix that makes w zero, where the result has to stay finite.
 */
#include "framework/MyVector3.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "framework/MyMatrix.h"

namespace {

void ExpectNear(const MyVector3& actual, const MyVector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(MyVector3, ZeroAndOneAreMadeOnceAndShared) {
    // Comparing addresses rather than values shows that both calls refer to one object.
    EXPECT_EQ(&MyVector3::Zero(), &MyVector3::Zero());
    ExpectNear(MyVector3::Zero(), {0.0f, 0.0f, 0.0f}, 0.0f);
    ExpectNear(MyVector3::One(), {1.0f, 1.0f, 1.0f}, 0.0f);
}

TEST(MyVector3, ConvertsToAndFromTheEngineVector) {
    const MyVector3 v(engine::Vector3{1.0f, 2.0f, 3.0f});
    EXPECT_EQ(v.ToVector3(), (engine::Vector3{1.0f, 2.0f, 3.0f}));
}

TEST(MyVector3, NormalizedWorksInPlaceAndNormalizeOnACopy) {
    MyVector3 v(3.0f, 0.0f, 4.0f);
    // The copy is taken before the in-place call, so the next check can show that v kept its
    // length of 5. Dividing by 5 then gives 0.6 and 0.8.
    const MyVector3 copy = v.normalize();
    ExpectNear(v, {3.0f, 0.0f, 4.0f}, 0.0f);
    ExpectNear(copy, {0.6f, 0.0f, 0.8f});
    v.Normalized();
    ExpectNear(v, {0.6f, 0.0f, 0.8f});
    MyVector3 zero;
    // A zero vector has no direction and a length of 0 to divide by; both forms must leave it
    // exactly zero.
    zero.Normalized();
    ExpectNear(zero, MyVector3::Zero(), 0.0f);
    ExpectNear(MyVector3().normalize(), MyVector3::Zero(), 0.0f);
}

TEST(MyVector3, LengthSumsDifferencesAndScaling) {
    EXPECT_FLOAT_EQ(MyVector3(2.0f, 3.0f, 6.0f).Length(), 7.0f);
    ExpectNear(MyVector3(1.0f, 2.0f, 3.0f) + MyVector3(1.0f, 1.0f, 1.0f), {2.0f, 3.0f, 4.0f});
    ExpectNear(MyVector3(1.0f, 2.0f, 3.0f) - MyVector3(1.0f, 1.0f, 1.0f), {0.0f, 1.0f, 2.0f});
    ExpectNear(MyVector3(1.0f, 2.0f, 3.0f).Multiplic(-2.0f), {-2.0f, -4.0f, -6.0f});
}

TEST(MyVector3, DotAndCrossAreTheUsualProducts) {
    EXPECT_FLOAT_EQ(MyVector3::Dot({1.0f, 2.0f, 3.0f}, {4.0f, -5.0f, 6.0f}), 12.0f);
    ExpectNear(MyVector3::Cross({1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}), {0.0f, 0.0f, 1.0f});
    // 2*6 - 3*5 = -3, 3*4 - 1*6 = 6 and 1*5 - 2*4 = -3.
    ExpectNear(MyVector3::Cross({1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}), {-3.0f, 6.0f, -3.0f});
}

TEST(MyVector3, ProjectsOntoAVectorAndLogsForAZeroOne) {
    // The dot product is 15 and the squared length of the target 25, so the result is 0.6 times
    // (0, 5, 0); the target need not be of unit length.
    ExpectNear(MyVector3(2.0f, 3.0f, 4.0f).Project({0.0f, 5.0f, 0.0f}), {0.0f, 3.0f, 0.0f});
    engine::LogCapture log;
    ExpectNear(MyVector3(2.0f, 3.0f, 4.0f).Project(MyVector3::Zero()), MyVector3::Zero(), 0.0f);
    EXPECT_TRUE(log.Has("Vector length equal zero"));
}

TEST(MyVector3, AnglesAreZeroForAZeroVectorAndNeverNaN) {
    EXPECT_FLOAT_EQ(MyVector3::Radians({1.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 0.0f}), engine::Mathf::kPI / 2.0f);
    EXPECT_FLOAT_EQ(MyVector3::Angle({1.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 0.0f}), 90.0f);
    EXPECT_FLOAT_EQ(MyVector3::Angle({1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}), 180.0f);
    EXPECT_EQ(MyVector3::Radians(MyVector3::Zero(), {1.0f, 0.0f, 0.0f}), 0.0f);
    EXPECT_EQ(MyVector3::Angle({1.0f, 2.0f, 3.0f}, MyVector3::Zero()), 0.0f);
    // Parallel vectors whose cosine rounds past 1 or -1.
    for (float k : {0.1f, 0.3f, 3.0f, 7.0f, -0.3f, -7.0f}) {
        const MyVector3 v(0.1f, 0.2f, 0.7f);
        // An arc cosine of a value even slightly beyond 1 or -1 is NaN. Near those ends it is also
        // steep: a cosine off by 1e-7 moves the angle by about 4.5e-4, hence the wide tolerance of
        // 1e-3.
        const float radians = MyVector3::Radians(v, v.Multiplic(k));
        EXPECT_FALSE(std::isnan(radians)) << k;
        EXPECT_NEAR(radians, k > 0.0f ? 0.0f : engine::Mathf::kPI, 1e-3f) << k;
    }
}

TEST(MyVector3, TextNamesEachComponentInShortFloatForm) {
    EXPECT_EQ(MyVector3(1.0f, 2.5f, -3.0f).ToString(), "x : 1 y : 2.5 z : -3");
    // A third is cut to seven significant digits, and whole numbers carry no decimal point.
    EXPECT_EQ(MyVector3(0.1f, 0.0f, 1.0f / 3.0f).ToString(), "x : 0.1 y : 0 z : 0.3333333");
}

TEST(MyVector3, TimesAMatrixIsARowVectorProductWithTheHomogeneousDivide) {
    const MyVector3 v(1.0f, 2.0f, 3.0f);
    ExpectNear(v * MyMatrix::Translate(10.0f, 20.0f, 30.0f), {11.0f, 22.0f, 33.0f});
    ExpectNear(v * MyMatrix::Scale(2.0f, 3.0f, 4.0f), {2.0f, 6.0f, 12.0f});
    MyMatrix halving = MyMatrix::Identity();
    // With no other entry feeding w, w is m44 = 2 and the divide halves each component.
    halving.m44 = 2.0f;
    ExpectNear(v * halving, {0.5f, 1.0f, 1.5f});
    MyMatrix perspective = MyMatrix::Identity();
    // Now w = z * m34 + m44 = 3, so the divide depends on the vector's own depth: (1/3, 2/3, 3/3).
    perspective.m34 = 1.0f;
    perspective.m44 = 0.0f;
    ExpectNear(v * perspective, {1.0f / 3.0f, 2.0f / 3.0f, 1.0f});
}

TEST(MyVector3, TimesAMatrixThatSendsItToWZeroStaysFinite) {
    MyMatrix flat = MyMatrix::Identity();
    flat.m44 = 0.0f;
    // Here w is 0 and so are x, y and z, so a plain divide would be 0/0, which is NaN. Only
    // finiteness is required, not a particular result.
    const MyVector3 r = MyVector3(0.0f, 0.0f, 0.0f) * flat;
    EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z));
    const MyVector3 moved = MyVector3(1.0f, 2.0f, 3.0f) * MyMatrix{};
    EXPECT_TRUE(std::isfinite(moved.x));
}

}  // namespace

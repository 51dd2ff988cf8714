/*
 * Checks the vector maths of Vector3, its conversions to and from Vector2 and Vector4, and the
 * angle functions of Vector2. Many expected values are compared with the vectors' own ==, which
 * allows a small difference, while ExpectNear and single-component checks are used where the
 * tolerance should be explicit or absent. The tests also fix the conventions other code depends
 * on: left-handed axes, angles in degrees, and a zero result instead of NaN for vectors too short
 * to have a direction.
 */
#include "engine/core/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/core/Vector2.h"
#include "engine/core/Vector4.h"

namespace engine {
// Readable failure messages; internal to this test file.
static void PrintTo(const Vector3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
// GoogleTest finds PrintTo through the namespace of its argument, so these overloads have to be in
// engine and not in the unnamed namespace below.
static void PrintTo(const Vector2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
}  // namespace engine

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {

// Checks each component on its own, so a failure shows which one is off. Meant for results of
// square roots or trigonometry, where the last digits vary.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Vector3, BuildsAsAnAggregateAndIndexesItsComponents) {
    constexpr Vector3 v{1.0f, 2.0f, 3.0f};
    // Evaluated by the compiler: indexing and comparison must stay constexpr, or this file no
    // longer builds.
    static_assert(v[0] == 1.0f && v[1] == 2.0f && v[2] == 3.0f);
    static_assert(Vector3{} == Vector3::Zero());
    Vector3 w = v;
    // Writing through the index must change the named field, so the non-const operator has to
    // return a reference.
    w[2] = 7.0f;
    EXPECT_EQ(w.z, 7.0f);
}

TEST(Vector3, CrossFollowsTheLeftHandedAxes) {
    // The three checks are one cycle of the axes. Swapping the operands of a cross product flips
    // its sign, so a right-handed version would give Left, Down and Back here.
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
    EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
    EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
}

TEST(Vector3, ComparesEqualWithinOneHundredThousandth) {
    // A difference of 0.000005 counts as equal and one of 0.00002 does not. Because of this
    // tolerance, EXPECT_EQ on whole vectors does not prove exact equality.
    EXPECT_TRUE((Vector3{1.0f, 2.0f, 3.0f} == Vector3{1.000005f, 2.0f, 3.0f}));
    EXPECT_FALSE((Vector3{1.0f, 2.0f, 3.0f} == Vector3{1.00002f, 2.0f, 3.0f}));
    EXPECT_TRUE((Vector3{1.0f, 2.0f, 3.0f} != Vector3{1.0f, 2.1f, 3.0f}));
}

TEST(Vector3, NormalizesToUnitLengthAndTinyVectorsToZero) {
    ExpectNear(Vector3{3.0f, 0.0f, 4.0f}.Normalized(), {0.6f, 0.0f, 0.8f});
    // Scaling this vector up to length 1 would give Right, so the zero shows that very short
    // vectors are not given a direction.
    EXPECT_EQ((Vector3{1e-6f, 0.0f, 0.0f}.Normalized()), Vector3::Zero());
    EXPECT_EQ(Vector3::Zero().Normalized(), Vector3::Zero());
    Vector3 v{0.0f, -2.0f, 0.0f};
    v.Normalize();
    EXPECT_EQ(v, Vector3::Down());
}

TEST(Vector3, AngleIsZeroForZeroVectorsAndNeverNaN) {
    EXPECT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Up()), 0.0f);
    EXPECT_EQ(Vector3::Angle(Vector3::Up(), Vector3{0.0f, 1e-9f, 0.0f}), 0.0f);
    const Vector3 a{0.1f, 0.2f, 0.3f};
    // The vectors are parallel, and rounding can push their cosine just above 1, where acos
    // returns NaN. The tolerance below is wide because acos is steep there: a cosine off by 6e-8
    // already gives about 0.02 degrees.
    const float same = Vector3::Angle(a, a * 3.0f);
    EXPECT_FALSE(std::isnan(same));
    EXPECT_NEAR(same, 0.0f, 0.05f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::Right(), Vector3::Left()), 180.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::Right(), Vector3{1.0f, 1.0f, 0.0f}), 45.0f);
}

TEST(Vector3, SignedAngleIsPositiveForTheTurnAngleAxisMakes) {
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Left(), Vector3::Up()), -90.0f);
    // The same turn as the line before, seen from the opposite axis, so only the sign changes.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Left(), Vector3::Down()), 90.0f);
}

TEST(Vector3, ProjectsOntoNormalsAndPlanes) {
    const Vector3 v{2.0f, 3.0f, 4.0f};
    // The normal need not have unit length: the dot product 15 divided by the squared length 25 is
    // 0.6, and 0.6 * 5 gives y = 3.
    EXPECT_EQ(Vector3::Project(v, Vector3{0.0f, 5.0f, 0.0f}), (Vector3{0.0f, 3.0f, 0.0f}));
    EXPECT_EQ(Vector3::Project(v, Vector3::Zero()), Vector3::Zero());
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::Up()), (Vector3{2.0f, 0.0f, 4.0f}));
    EXPECT_EQ(Vector3::Reflect(Vector3{1.0f, -1.0f, 0.0f}, Vector3::Up()), (Vector3{1.0f, 1.0f, 0.0f}));
}

TEST(Vector3, MoveTowardsLandsExactlyOnTheTarget) {
    const Vector3 target{10.0f, 0.0f, 0.0f};
    EXPECT_EQ(Vector3::MoveTowards(Vector3::Zero(), target, 4.0f), (Vector3{4.0f, 0.0f, 0.0f}));
    // Only 1 unit is left of a step of 4, so the target is returned and not passed.
    const Vector3 landed = Vector3::MoveTowards(Vector3{9.0f, 0.0f, 0.0f}, target, 4.0f);
    // Compares the float itself, since == on the vectors would accept a near miss.
    EXPECT_EQ(landed.x, 10.0f);
    // The distance is zero here, so dividing by it to get a direction would give NaN.
    EXPECT_EQ(Vector3::MoveTowards(target, target, 1.0f).x, 10.0f);
}

TEST(Vector3, LerpClampsAndLerpUnclampedExtrapolates) {
    const Vector3 a{0.0f, 0.0f, 0.0f};
    const Vector3 b{2.0f, 4.0f, 6.0f};
    EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), (Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(Vector3::Lerp(a, b, 3.0f), b);
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 1.5f), (Vector3{3.0f, 6.0f, 9.0f}));
}

TEST(Vector3, ClampMagnitudeShortensOnlyLongVectors) {
    // The length is 10, so halving the vector brings it to the limit of 5.
    ExpectNear(Vector3::ClampMagnitude(Vector3{0.0f, 6.0f, 8.0f}, 5.0f), {0.0f, 3.0f, 4.0f});
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3{0.0f, 1.0f, 0.0f}, 5.0f), Vector3::Up());
}

TEST(Vector3, SlerpTurnsTheDirectionAndLerpsTheLength) {
    // The lengths are 1 and 3, so halfway the length is 2, while the direction has turned 45 of
    // the 90 degrees.
    const Vector3 half = Vector3::Slerp(Vector3::Right(), Vector3::Forward() * 3.0f, 0.5f);
    EXPECT_NEAR(half.Magnitude(), 2.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(half, Vector3::Right()), 45.0f, 1e-3f);
    EXPECT_NEAR(half.y, 0.0f, 1e-6f);
    EXPECT_EQ(Vector3::Slerp(Vector3::Right(), Vector3::Forward(), 2.0f), Vector3::Forward());
    // Twice the quarter turn from Right to Forward carries on to Left.
    ExpectNear(Vector3::SlerpUnclamped(Vector3::Right(), Vector3::Forward(), 2.0f), Vector3::Left());
}

TEST(Vector3, SlerpBetweenOppositeDirectionsStaysOnTheArc) {
    // Opposite directions do not define a plane to turn in, and a straight blend would pass
    // through zero. The test asks only for unit length and a right angle, and leaves the choice of
    // plane open.
    const Vector3 half = Vector3::Slerp(Vector3::Right(), Vector3::Left(), 0.5f);
    EXPECT_NEAR(half.Magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(half, Vector3::Right()), 90.0f, 1e-3f);
    // Zero has no direction to turn from, so the result points along the other vector at half its
    // length.
    ExpectNear(Vector3::Slerp(Vector3::Zero(), Vector3::Up() * 2.0f, 0.5f), Vector3::Up());
}

TEST(Vector3, ScalesAndTakesComponentwiseExtremes) {
    const Vector3 a{1.0f, -2.0f, 3.0f};
    const Vector3 b{-4.0f, 5.0f, 0.5f};
    EXPECT_EQ(Vector3::Scale(a, b), (Vector3{-4.0f, -10.0f, 1.5f}));
    EXPECT_EQ(Vector3::Min(a, b), (Vector3{-4.0f, -2.0f, 0.5f}));
    EXPECT_EQ(Vector3::Max(a, b), (Vector3{1.0f, 5.0f, 3.0f}));
    EXPECT_FLOAT_EQ(Vector3::Distance(a, a + Vector3{0.0f, 3.0f, 4.0f}), 5.0f);
}

TEST(Vector3, ConvertsToAndFromTheTwoAndFourComponentVectors) {
    // The conversions are implicit. Going down drops the last component, and going up fills it
    // with zero.
    const Vector2 flat = Vector3{1.0f, 2.0f, 3.0f};
    EXPECT_EQ(flat, (Vector2{1.0f, 2.0f}));
    const Vector3 raised = Vector2{4.0f, 5.0f};
    EXPECT_EQ(raised, (Vector3{4.0f, 5.0f, 0.0f}));
    const Vector4 four = Vector3{1.0f, 2.0f, 3.0f};
    EXPECT_EQ(four, (Vector4{1.0f, 2.0f, 3.0f, 0.0f}));
    // The fourth component is dropped without dividing by it.
    const Vector3 three = Vector4{1.0f, 2.0f, 3.0f, 9.0f};
    EXPECT_EQ(three, (Vector3{1.0f, 2.0f, 3.0f}));
}

TEST(Vector2, AnglesAndSignedAnglesUseTheCounterClockwiseSense) {
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::Up(), Vector2::Right()), -90.0f);
    EXPECT_EQ(Vector2::Angle(Vector2::Zero(), Vector2::Up()), 0.0f);
    EXPECT_EQ(Vector2::Perpendicular(Vector2::Right()), Vector2::Up());
    EXPECT_EQ((Vector2{1e-6f, 0.0f}.Normalized()), Vector2::Zero());
}

}  // namespace

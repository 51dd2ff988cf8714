/*
 * Checks rotations mainly by what they do to vectors, so the expectations are plain geometry. One
 * helper compares vectors by component, the other compares rotations by where they send the three
 * axes. EXPECT_EQ on quaternions uses their own tolerant equality, so a test that needs an exact
 * result compares components. A zero axis, direction or quaternion is expected to yield the
 * identity.
 */
#include "engine/core/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace engine {
// Readable failure messages; internal to this test file.
static void PrintTo(const Vector3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
// googletest finds PrintTo through the namespace of its argument type, so both overloads must stay
// in engine.
static void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
}  // namespace engine

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Two rotations are the same when they move every axis to the same place.
void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected, float tolerance = 1e-5f) {
    // Comparing components would be wrong here, as q and -q have opposite components but turn
    // everything alike.
    ExpectNear(actual * Vector3::Right(), expected * Vector3::Right(), tolerance);
    ExpectNear(actual * Vector3::Up(), expected * Vector3::Up(), tolerance);
    ExpectNear(actual * Vector3::Forward(), expected * Vector3::Forward(), tolerance);
}

TEST(Quaternion, DefaultsToTheIdentityRotation) {
    const Quaternion q{};
    EXPECT_EQ(q, Quaternion::Identity());
    EXPECT_EQ((q * Vector3{1.0f, 2.0f, 3.0f}), (Vector3{1.0f, 2.0f, 3.0f}));
}

TEST(Quaternion, RotatesVectorsTheWayAngleAxisSays) {
    ExpectNear(Quaternion::AngleAxis(90.0f, Vector3::Up()) * Vector3::Forward(), Vector3::Right());
    ExpectNear(Quaternion::AngleAxis(90.0f, Vector3::Right()) * Vector3::Forward(), Vector3::Down());
    ExpectNear(Quaternion::AngleAxis(90.0f, Vector3::Forward()) * Vector3::Right(), Vector3::Up());
    // The axis need not have unit length, and a zero axis gives the identity whatever the angle.
    ExpectNear(Quaternion::AngleAxis(180.0f, Vector3{0.0f, 5.0f, 0.0f}) * Vector3::Right(), Vector3::Left());
    EXPECT_EQ(Quaternion::AngleAxis(30.0f, Vector3::Zero()), Quaternion::Identity());
}

TEST(Quaternion, ProductAppliesTheRightHandRotationFirst) {
    const Quaternion yaw = Quaternion::AngleAxis(90.0f, Vector3::Up());
    const Quaternion pitch = Quaternion::AngleAxis(90.0f, Vector3::Right());
    ExpectNear((yaw * pitch) * Vector3::Forward(), yaw * (pitch * Vector3::Forward()));
    // Pitch turns forward to down, which yaw leaves alone. In the swapped product yaw turns
    // forward to right, which is the axis of pitch.
    ExpectNear((yaw * pitch) * Vector3::Forward(), Vector3::Down());
    ExpectNear((pitch * yaw) * Vector3::Forward(), Vector3::Right());
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    // X turns forward to down, where Y has no effect; with Y first the result would be right. The
    // next line needs Z before X.
    ExpectNear(Quaternion::Euler(90.0f, 90.0f, 0.0f) * Vector3::Forward(), Vector3::Down());
    ExpectNear(Quaternion::Euler(90.0f, 0.0f, 90.0f) * Vector3::Right(), Vector3::Forward());
    const float angles[][3] = {{30.0f, 45.0f, 60.0f}, {-20.0f, 170.0f, 5.0f}, {300.0f, 10.0f, 200.0f}};
    for (const auto& a : angles) {
        const Quaternion composed = Quaternion::AngleAxis(a[1], Vector3::Up()) *
                                    Quaternion::AngleAxis(a[0], Vector3::Right()) *
                                    Quaternion::AngleAxis(a[2], Vector3::Forward());
        ExpectSameRotation(Quaternion::Euler(a[0], a[1], a[2]), composed);
        ExpectSameRotation(Quaternion::Euler(Vector3{a[0], a[1], a[2]}), composed);
    }
}

struct EulerCase {
    Vector3 angles;
    // Euler angles that EulerAngles() should give back, or the input itself when it is already in the
    // canonical form (x within [-90, 90], all wrapped to [0, 360)).
    Vector3 expected;
};

TEST(Quaternion, EulerAnglesReproduceTheRotationAndWrapToPositiveDegrees) {
    // At gimbal lock the y and z turns share an axis, so only their combination survives: with x =
    // 90, angles 50 and 20 leave 50 - 20 = 30, and with x = 270 they leave 50 + 20 = 70. Elsewhere
    // -30 comes back as 330 and whole turns vanish.
    const EulerCase cases[] = {
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {{30.0f, 45.0f, 60.0f}, {30.0f, 45.0f, 60.0f}},
        {{10.0f, 200.0f, 300.0f}, {10.0f, 200.0f, 300.0f}},
        {{-30.0f, -45.0f, -60.0f}, {330.0f, 315.0f, 300.0f}},
        {{0.0f, 90.0f, 0.0f}, {0.0f, 90.0f, 0.0f}},
        {{0.0f, 0.0f, 90.0f}, {0.0f, 0.0f, 90.0f}},
        {{0.0f, 180.0f, 0.0f}, {0.0f, 180.0f, 0.0f}},
        {{89.0f, 20.0f, 30.0f}, {89.0f, 20.0f, 30.0f}},
        {{-89.5f, 120.0f, 10.0f}, {270.5f, 120.0f, 10.0f}},
        {{360.0f, 720.0f, -360.0f}, {0.0f, 0.0f, 0.0f}},
        // x beyond 90 goes over the top: the same rotation as x mirrored with y and z turned half round.
        {{120.0f, 0.0f, 0.0f}, {60.0f, 180.0f, 180.0f}},
        // Gimbal lock: with x at +-90 only y - z (or y + z) matters; z comes back as 0.
        {{90.0f, 0.0f, 0.0f}, {90.0f, 0.0f, 0.0f}},
        {{90.0f, 30.0f, 0.0f}, {90.0f, 30.0f, 0.0f}},
        {{90.0f, 50.0f, 20.0f}, {90.0f, 30.0f, 0.0f}},
        {{270.0f, 50.0f, 20.0f}, {270.0f, 70.0f, 0.0f}},
        {{-90.0f, 10.0f, 0.0f}, {270.0f, 10.0f, 0.0f}},
    };
    for (const EulerCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "Euler(" << c.angles.x << ", " << c.angles.y << ", " << c.angles.z << ")");
        const Quaternion q = Quaternion::Euler(c.angles);
        const Vector3 e = q.EulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            // The range is half open: a full turn must come back as 0, not 360.
            EXPECT_LT(e[i], 360.0f);
            // Measured round the circle, so 359.999 counts as close to 0 where a plain difference
            // would be almost 360.
            EXPECT_NEAR(Mathf::DeltaAngle(e[i], c.expected[i]), 0.0f, 2e-3f)
                << "component " << i << " is " << e[i];
        }
        ExpectSameRotation(Quaternion::Euler(e), q, 1e-4f);
    }
}

TEST(Quaternion, EulerAnglesRoundTripOverAGridOfRotations) {
    // The steps are exact in binary, so the counters reach 180 and the gimbal angles of 90 and -90
    // without drift. The grid holds 17 x 9 x 9 = 1377 rotations.
    for (float x = -180.0f; x <= 180.0f; x += 22.5f) {
        for (float y = -180.0f; y <= 180.0f; y += 45.0f) {
            for (float z = -180.0f; z <= 180.0f; z += 45.0f) {
                const Quaternion q = Quaternion::Euler(x, y, z);
                // Only the rotation is compared, because x beyond 90 comes back as a different
                // triple of angles.
                ExpectSameRotation(Quaternion::Euler(q.EulerAngles()), q, 1e-4f);
            }
        }
    }
}

TEST(Quaternion, ToAngleAxisInvertsAngleAxis) {
    const Vector3 axis = Vector3{1.0f, 2.0f, -2.0f}.Normalized();
    float angle = 0.0f;
    Vector3 recovered;
    Quaternion::AngleAxis(75.0f, axis).ToAngleAxis(angle, recovered);
    EXPECT_NEAR(angle, 75.0f, 1e-3f);
    ExpectNear(recovered, axis);
    // No turn means no axis of its own, so a fixed one is reported, overwriting the result of the
    // earlier call.
    Quaternion::Identity().ToAngleAxis(angle, recovered);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(recovered, Vector3::Right());
}

TEST(Quaternion, LookRotationPointsForwardAlongTheDirectionWithUpKeptUpward) {
    const Vector3 directions[] = {
        {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, {1.0f, 1.0f, 1.0f}, {-3.0f, -0.5f, 2.0f}};
    for (const Vector3& d : directions) {
        const Quaternion q = Quaternion::LookRotation(d);
        ExpectNear(q * Vector3::Forward(), d.Normalized());
        const Vector3 up = q * Vector3::Up();
        EXPECT_NEAR(Vector3::Dot(up, d.Normalized()), 0.0f, 1e-5f);
        EXPECT_GT(up.y, 0.0f);
        // Up crossed with the direction gives the right axis, which rules out any roll about the
        // direction: for (1, 0, 0) it is (0, 0, -1).
        ExpectNear(q * Vector3::Right(), Vector3::Cross(Vector3::Up(), d).Normalized());
    }
}

TEST(Quaternion, LookRotationHonoursTheUpHint) {
    const Quaternion q = Quaternion::LookRotation(Vector3::Forward(), Vector3::Right());
    ExpectNear(q * Vector3::Up(), Vector3::Right());
    ExpectNear(q * Vector3::Forward(), Vector3::Forward());
}

TEST(Quaternion, LookRotationCopesWithAZeroOrVerticalDirection) {
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
    // Straight down is parallel to up, so their cross product is zero and yields no right axis.
    // Only the forward direction is checked; the roll is left open.
    const Quaternion down = Quaternion::LookRotation(Vector3::Down());
    ExpectNear(down * Vector3::Forward(), Vector3::Down());
    const Quaternion up = Quaternion::LookRotation(Vector3{0.0f, 2.0f, 0.0f}, Vector3::Up());
    ExpectNear(up * Vector3::Forward(), Vector3::Up());
}

TEST(Quaternion, FromToRotationTurnsOneDirectionIntoTheOther) {
    // Opposite directions have a zero cross product and no single turning axis. They appear along
    // both z and x, because one fixed fallback axis would fail where it lies along the input.
    const Vector3 pairs[][2] = {{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
                                {{1.0f, 2.0f, 3.0f}, {-2.0f, 0.5f, 1.0f}},
                                {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -4.0f}},
                                {{1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}},
                                {{0.0f, 3.0f, 0.0f}, {0.0f, 3.0f, 0.0f}}};
    for (const auto& p : pairs) {
        ExpectNear(Quaternion::FromToRotation(p[0], p[1]) * p[0].Normalized(), p[1].Normalized());
    }
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()), Quaternion::Identity());
}

TEST(Quaternion, InverseUndoesTheRotation) {
    const Quaternion q = Quaternion::Euler(20.0f, -70.0f, 135.0f);
    EXPECT_EQ(q * Quaternion::Inverse(q), Quaternion::Identity());
    const Vector3 v{3.0f, -1.0f, 2.0f};
    ExpectNear(Quaternion::Inverse(q) * (q * v), v);
    EXPECT_EQ(Quaternion::Inverse(Quaternion{0.0f, 0.0f, 0.0f, 0.0f}), Quaternion::Identity());
}

TEST(Quaternion, NormalizeGivesUnitLengthAndIdentityForZero) {
    const Quaternion q = Quaternion{1.0f, 2.0f, 3.0f, 4.0f}.Normalized();
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f);
    Quaternion zero{0.0f, 0.0f, 0.0f, 0.0f};
    zero.Normalize();
    EXPECT_EQ(zero, Quaternion::Identity());
}

TEST(Quaternion, AngleMeasuresTheTurnBetweenRotationsEvenWhenTiny) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0.0f, 10.0f, 0.0f), Quaternion::Euler(0.0f, 40.0f, 0.0f)),
                30.0f, 1e-3f);
    // Half of 0.01 degrees has a cosine about 3.8e-9 below 1, which a float rounds to 1. An angle
    // taken from acos of the dot product would thus be 0 and miss the tolerance.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::AngleAxis(0.01f, Vector3::Up())), 0.01f,
                1e-4f);
    const Quaternion q = Quaternion::Euler(10.0f, 20.0f, 30.0f);
    const Quaternion negated{-q.x, -q.y, -q.z, -q.w};
    EXPECT_NEAR(Quaternion::Angle(q, negated), 0.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::AngleAxis(270.0f, Vector3::Up())),
                90.0f, 1e-3f);
}

TEST(Quaternion, SlerpAndLerpFollowTheShortArcAndClampT) {
    const Quaternion from = Quaternion::Identity();
    const Quaternion to = Quaternion::AngleAxis(90.0f, Vector3::Up());
    ExpectSameRotation(Quaternion::Slerp(from, to, 0.5f), Quaternion::AngleAxis(45.0f, Vector3::Up()));
    ExpectSameRotation(Quaternion::Slerp(from, to, 0.25f), Quaternion::AngleAxis(22.5f, Vector3::Up()));
    ExpectSameRotation(Quaternion::Slerp(from, to, 2.0f), to);
    ExpectSameRotation(Quaternion::SlerpUnclamped(from, to, 2.0f),
                       Quaternion::AngleAxis(180.0f, Vector3::Up()));
    // A normalised linear blend meets the spherical one at t = 0.5 but not at other points between
    // the ends, so Slerp's 0.25 case has no Lerp twin.
    ExpectSameRotation(Quaternion::Lerp(from, to, 0.5f), Quaternion::AngleAxis(45.0f, Vector3::Up()));
    const Quaternion negated{-to.x, -to.y, -to.z, -to.w};
    // The negated target is the same rotation, but its dot product with the start is negative.
    // Without a sign flip, halfway would be 135 degrees the other way instead of 45.
    ExpectSameRotation(Quaternion::Slerp(from, negated, 0.5f), Quaternion::AngleAxis(45.0f, Vector3::Up()));
    ExpectSameRotation(Quaternion::Lerp(from, negated, 0.5f), Quaternion::AngleAxis(45.0f, Vector3::Up()));
}

TEST(Quaternion, RotateTowardsStepsByTheLimitAndLandsExactly) {
    const Quaternion to = Quaternion::AngleAxis(90.0f, Vector3::Up());
    const Quaternion step = Quaternion::RotateTowards(Quaternion::Identity(), to, 30.0f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), step), 30.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(step, to), 60.0f, 1e-3f);
    // Only 60 degrees remain, so a limit of 100 must stop at the target. Components are compared
    // because == would accept a near miss.
    const Quaternion landed = Quaternion::RotateTowards(step, to, 100.0f);
    EXPECT_EQ(landed.x, to.x);
    EXPECT_EQ(landed.y, to.y);
    EXPECT_EQ(landed.z, to.z);
    EXPECT_EQ(landed.w, to.w);
}

TEST(Quaternion, ComparesEqualByTheDotProduct) {
    const Quaternion q = Quaternion::Euler(10.0f, 20.0f, 30.0f);
    // Unit quaternions d degrees apart have the dot product cos(d/2): 0.05 degrees leaves it about
    // 1e-7 below 1, one degree about 3.8e-5. The tolerance of == has to lie in between.
    EXPECT_EQ(q, Quaternion::Euler(10.0f, 20.0f, 30.05f));
    EXPECT_NE(q, Quaternion::Euler(10.0f, 20.0f, 31.0f));
}

}  // namespace

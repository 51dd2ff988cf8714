/*
 * Verifies the 4x4 matrix from its memory layout up to the projection and look-at builders. Most
 * tests push points or directions through a matrix and compare them with the same transform worked
 * out by vector and quaternion operations, or by hand. The shared helpers compare element by
 * element within a tolerance, and a small table of position, rotation and scale combinations feeds
 * both the composition and the inversion tests.
 */
#include "engine/core/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Takes the tolerance as a parameter because the error of a product grows with the size of the
// entries that went into it.
void ExpectIdentity(const Matrix4x4& m, float tolerance = 1e-5f) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_NEAR(m(row, column), row == column ? 1.0f : 0.0f, tolerance) << row << "," << column;
        }
    }
}

struct TrsCase {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// The rows go from the plain identity to uneven scales, a pitch of exactly 90 degrees, and a
// negative scale that mirrors one axis. None has a zero scale, since the inversion test needs
// every matrix to be invertible.
const TrsCase kTrsCases[] = {
    {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
    {{1.0f, -2.0f, 3.0f}, {30.0f, 45.0f, 60.0f}, {2.0f, 0.5f, 1.0f}},
    {{-10.0f, 5.0f, 0.25f}, {90.0f, 10.0f, 0.0f}, {1.0f, 1.0f, 3.0f}},
    {{100.0f, 0.0f, -50.0f}, {-45.0f, 180.0f, 270.0f}, {-1.0f, 2.0f, 0.1f}},
};

// Element (row, column) lives at m[column * 4 + row], so the translation in column 3 occupies
// indices 12 to 14, and (2, 1) is index 6. Code that fills the array directly depends on this
// order.
TEST(Matrix4x4, StoresColumnsContiguously) {
    Matrix4x4 m = Matrix4x4::Translate({7.0f, 8.0f, 9.0f});
    EXPECT_EQ(m.m[12], 7.0f);
    EXPECT_EQ(m.m[13], 8.0f);
    EXPECT_EQ(m.m[14], 9.0f);
    EXPECT_EQ(m(0, 3), 7.0f);
    m(2, 1) = 5.0f;
    EXPECT_EQ(m.m[1 * 4 + 2], 5.0f);
    EXPECT_EQ(m.GetColumn(3), (Vector4{7.0f, 8.0f, 9.0f, 1.0f}));
    EXPECT_EQ(m.GetRow(0), (Vector4{1.0f, 0.0f, 0.0f, 7.0f}));
}

TEST(Matrix4x4, TrsScalesThenRotatesThenTranslates) {
    const Vector3 p{0.5f, -1.0f, 2.0f};
    for (const TrsCase& c : kTrsCases) {
        const Quaternion rotation = Quaternion::Euler(c.euler);
        const Matrix4x4 m = Matrix4x4::TRS(c.position, rotation, c.scale);
        ExpectNear(m.MultiplyPoint3x4(p), c.position + rotation * Vector3::Scale(c.scale, p));
        ExpectNear(m.MultiplyPoint(p), c.position + rotation * Vector3::Scale(c.scale, p));
        // A direction has no place, so the translation must drop out here, unlike in the two point
        // versions above.
        ExpectNear(m.MultiplyVector(p), rotation * Vector3::Scale(c.scale, p));
        const Matrix4x4 composed =
            Matrix4x4::Translate(c.position) * Matrix4x4::Rotate(rotation) * Matrix4x4::Scale(c.scale);
        EXPECT_EQ(composed, m);
        EXPECT_EQ(m.GetPosition(), c.position);
    }
}

TEST(Matrix4x4, TrsTimesItsInverseIsTheIdentity) {
    for (const TrsCase& c : kTrsCases) {
        const Matrix4x4 m = Matrix4x4::TRS(c.position, Quaternion::Euler(c.euler), c.scale);
        const Matrix4x4 inverse = m.Inverse();
        // The translations reach 100, where a float step is already 7.6e-6.
        ExpectIdentity(m * inverse, 1e-4f);
        ExpectIdentity(inverse * m, 1e-4f);
    }
}

TEST(Matrix4x4, InvertsAGeneralMatrix) {
    Matrix4x4 m;
    // Read in storage order, so the first four numbers are column 0, not row 0.
    const float values[16] = {2, 0, 1, 3, 1, 4, 0, 2, 0, 1, 5, 1, 3, 2, 1, 6};
    for (int i = 0; i < 16; ++i)
        m.m[i] = values[i];
    ExpectIdentity(m * m.Inverse(), 1e-5f);
    // The determinant of an inverse is the reciprocal of the original's, which checks both
    // functions against each other.
    EXPECT_NEAR(m.Determinant() * m.Inverse().Determinant(), 1.0f, 1e-5f);
}

// Flattening the y axis loses information, so no inverse exists. The result is the zero matrix
// rather than entries divided by a zero determinant.
TEST(Matrix4x4, ASingularMatrixInvertsToZero) {
    const Matrix4x4 flat = Matrix4x4::Scale({1.0f, 0.0f, 1.0f});
    EXPECT_EQ(flat.Determinant(), 0.0f);
    EXPECT_EQ(flat.Inverse(), Matrix4x4::Zero());
}

// In a * b the right factor acts on the point first. The Vector4 needs w = 1 to pick up the
// translations; with 0 it would transform as a direction.
TEST(Matrix4x4, ProductComposesTransformsRightToLeft) {
    const Matrix4x4 a =
        Matrix4x4::TRS({1.0f, 2.0f, 3.0f}, Quaternion::Euler(0.0f, 90.0f, 0.0f), Vector3::One());
    const Matrix4x4 b =
        Matrix4x4::TRS({-4.0f, 0.0f, 1.0f}, Quaternion::Euler(45.0f, 0.0f, 0.0f), {2.0f, 2.0f, 2.0f});
    const Vector3 p{1.0f, 1.0f, 1.0f};
    ExpectNear((a * b).MultiplyPoint3x4(p), a.MultiplyPoint3x4(b.MultiplyPoint3x4(p)));
    const Vector4 v = (a * b) * Vector4{p.x, p.y, p.z, 1.0f};
    ExpectNear(Vector3{v.x, v.y, v.z}, a.MultiplyPoint3x4(b.MultiplyPoint3x4(p)));
}

TEST(Matrix4x4, TransposeSwapsRowsAndColumns) {
    Matrix4x4 m;
    // All sixteen entries differ, so an element copied to the wrong place cannot go unnoticed.
    for (int i = 0; i < 16; ++i)
        m.m[i] = static_cast<float>(i);
    const Matrix4x4 t = m.Transpose();
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(t(row, column), m(column, row));
    }
    EXPECT_EQ(t.Transpose(), m);
}

TEST(Matrix4x4, SetColumnAndSetRowWriteWhereGetReads) {
    Matrix4x4 m = Matrix4x4::Identity();
    m.SetColumn(1, {1.0f, 2.0f, 3.0f, 4.0f});
    EXPECT_EQ(m.GetColumn(1), (Vector4{1.0f, 2.0f, 3.0f, 4.0f}));
    m.SetRow(3, {5.0f, 6.0f, 7.0f, 8.0f});
    EXPECT_EQ(m.GetRow(3), (Vector4{5.0f, 6.0f, 7.0f, 8.0f}));
    // Row 3 and column 1 cross here: the column wrote 4, and the later row write replaced it with
    // 6.
    EXPECT_EQ(m(3, 1), 6.0f);
}

TEST(Matrix4x4, RecoversRotationAndScaleFromATrs) {
    const Quaternion rotation = Quaternion::Euler(20.0f, 130.0f, -40.0f);
    // Three different scales reveal a mix-up of axes that a uniform scale would hide.
    const Matrix4x4 m = Matrix4x4::TRS({1.0f, 2.0f, 3.0f}, rotation, {2.0f, 3.0f, 4.0f});
    EXPECT_EQ(m.GetRotation(), rotation);
    ExpectNear(m.GetLossyScale(), {2.0f, 3.0f, 4.0f});
}

// The view looks down negative z, so the near plane at z = -1 maps to depth -1 and the far plane
// at z = -100 to +1. Depth in between is not linear, which is why the edge point takes its
// expected z from a point on the axis at the same distance.
TEST(Matrix4x4, PerspectiveMapsTheFrustumOntoTheClipCube) {
    const Matrix4x4 p = Matrix4x4::Perspective(90.0f, 2.0f, 1.0f, 100.0f);
    ExpectNear(p.MultiplyPoint({0.0f, 0.0f, -1.0f}), {0.0f, 0.0f, -1.0f});
    ExpectNear(p.MultiplyPoint({0.0f, 0.0f, -100.0f}), {0.0f, 0.0f, 1.0f});
    // At 90 degrees the top of the frustum at distance d is at height d; the right edge at 2d.
    ExpectNear(p.MultiplyPoint({20.0f, 10.0f, -10.0f}),
               {1.0f, 1.0f, p.MultiplyPoint({0.0f, 0.0f, -10.0f}).z});
}

// At z = 0 the projected w is 0, so an unguarded perspective divide would yield infinities or NaN.
TEST(Matrix4x4, MultiplyPointLeavesAPointOnTheCameraPlaneFinite) {
    const Matrix4x4 p = Matrix4x4::Perspective(60.0f, 1.0f, 0.3f, 1000.0f);
    const Vector3 r = p.MultiplyPoint({1.0f, 1.0f, 0.0f});
    EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z));
}

TEST(Matrix4x4, OrthoMapsTheBoxOntoTheClipCube) {
    const Matrix4x4 o = Matrix4x4::Ortho(-4.0f, 4.0f, -2.0f, 2.0f, 0.5f, 10.0f);
    ExpectNear(o.MultiplyPoint({-4.0f, -2.0f, -0.5f}), {-1.0f, -1.0f, -1.0f});
    ExpectNear(o.MultiplyPoint({4.0f, 2.0f, -10.0f}), {1.0f, 1.0f, 1.0f});
    // Orthographic depth is linear: halfway between 0.5 and 10 is 5.25, which lands on 0.
    ExpectNear(o.MultiplyPoint({0.0f, 0.0f, -5.25f}), {0.0f, 0.0f, 0.0f});
}

// The offset to the target is (3, 0, 4), of length 5, so five units along local positive z must
// reach it exactly. Both points share a height, which leaves the up direction unchanged. Here the
// object faces along positive z, whereas the projections above look along negative z.
TEST(Matrix4x4, LookAtPlacesTheObjectFacingItsTarget) {
    const Vector3 from{1.0f, 2.0f, 3.0f};
    const Vector3 to{4.0f, 2.0f, 7.0f};
    const Matrix4x4 m = Matrix4x4::LookAt(from, to, Vector3::Up());
    EXPECT_EQ(m.GetPosition(), from);
    ExpectNear(m.MultiplyVector(Vector3::Forward()), (to - from).Normalized());
    ExpectNear(m.MultiplyVector(Vector3::Up()), Vector3::Up());
    ExpectNear(m.MultiplyPoint3x4({0.0f, 0.0f, 5.0f}), to);
}

}  // namespace

/*
 * Checks the matrix type against hand-worked numbers. Translation sits in the fourth row and
 * vectors multiply from the left, so in a product the left matrix acts first. Numbered gives 16
 * different field values, which makes a swapped row or column show up in the product tests, and
 * ExpectNear absorbs the rounding that sine and cosine bring into the rotation tests.
 */
#include "framework/MyMatrix.h"

#include <gtest/gtest.h>

namespace {

void ExpectNear(const MyVector3& actual, const MyVector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

MyMatrix Numbered() {
    MyMatrix m;
    // The fields are listed row by row, so mRC receives 4 * (R - 1) + C: m23 holds 7 and m41 holds
    // 13. Changing this order would invalidate the sums expected of the square.
    float* fields[16] = {&m.m11, &m.m12, &m.m13, &m.m14, &m.m21, &m.m22, &m.m23, &m.m24,
                         &m.m31, &m.m32, &m.m33, &m.m34, &m.m41, &m.m42, &m.m43, &m.m44};
    for (int i = 0; i < 16; ++i)
        *fields[i] = static_cast<float>(i + 1);
    return m;
}

TEST(MyMatrix, TranslateAndScaleFillTheirRowOrderedFields) {
    const MyMatrix t = MyMatrix::Translate(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(t.m41, 1.0f);
    EXPECT_EQ(t.m42, 2.0f);
    EXPECT_EQ(t.m43, 3.0f);
    EXPECT_EQ(t.m14, 0.0f);
    EXPECT_EQ(t.m11, 1.0f);
    EXPECT_EQ(t.m44, 1.0f);
    const MyMatrix s = MyMatrix::Scale(2.0f, 3.0f, 4.0f);
    EXPECT_EQ(s.m11, 2.0f);
    EXPECT_EQ(s.m22, 3.0f);
    EXPECT_EQ(s.m33, 4.0f);
    EXPECT_EQ(s.m44, 1.0f);
    EXPECT_EQ(s.m12, 0.0f);
}

TEST(MyMatrix, ProductSumsRowsOfTheFirstTimesColumnsOfTheSecond) {
    const MyMatrix a = Numbered();
    const MyMatrix p = a * MyMatrix::Identity();
    EXPECT_EQ(p.m23, a.m23);
    EXPECT_EQ(p.m41, a.m41);
    const MyMatrix square = a * a;
    // Row 1 (1, 2, 3, 4) times column 1 (1, 5, 9, 13) and column 4 (4, 8, 12, 16).
    EXPECT_EQ(square.m11, 90.0f);
    // 1*4 + 2*8 + 3*12 + 4*16 = 120.
    EXPECT_EQ(square.m14, 120.0f);
    // Row 4 (13, 14, 15, 16) times column 2 (2, 6, 10, 14).
    EXPECT_EQ(square.m42, 484.0f);
}

TEST(MyMatrix, ProductAppliesTheLeftMatrixFirstToRowVectors) {
    const MyVector3 v(1.0f, 1.0f, 1.0f);
    const MyMatrix t = MyMatrix::Translate(1.0f, 0.0f, 0.0f);
    const MyMatrix s = MyMatrix::Scale(2.0f, 2.0f, 2.0f);
    // Moving first gives x = (1 + 1) * 2 = 4; scaling first, below, gives 1 * 2 + 1 = 3.
    ExpectNear(v * (t * s), {4.0f, 2.0f, 2.0f});
    ExpectNear(v * (s * t), {3.0f, 2.0f, 2.0f});
}

TEST(MyMatrix, AngleAxisTurnsRowVectorsCounterClockwiseAboutZ) {
    const MyMatrix turn = MyMatrix::AngleAxis({0.0f, 0.0f, 1.0f}, 90.0f);
    ExpectNear(MyVector3(0.0f, 1.0f, 0.0f) * turn, {-1.0f, 0.0f, 0.0f});
    ExpectNear(MyVector3(1.0f, 0.0f, 0.0f) * turn, {0.0f, 1.0f, 0.0f});
    ExpectNear(MyVector3(0.0f, 0.0f, 5.0f) * turn, {0.0f, 0.0f, 5.0f});
    const MyMatrix aboutX = MyMatrix::AngleAxis({1.0f, 0.0f, 0.0f}, 90.0f);
    ExpectNear(MyVector3(0.0f, 1.0f, 0.0f) * aboutX, {0.0f, 0.0f, 1.0f});
}

TEST(MyMatrix, AngleAxisUsesTheAxisAsGiven) {
    // With an axis of length 2 the diagonal entry is z^2 + (1 - z^2) cos: 4 + 3 at a half turn.
    EXPECT_FLOAT_EQ(MyMatrix::AngleAxis({0.0f, 0.0f, 2.0f}, 180.0f).m33, 7.0f);
    // With no turn the cosine is 1, so 4 + (1 - 4) = 1 and the axis length cancels out.
    EXPECT_FLOAT_EQ(MyMatrix::AngleAxis({0.0f, 0.0f, 2.0f}, 0.0f).m33, 1.0f);
}

}  // namespace

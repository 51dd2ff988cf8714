/*
 * Builds 4x4 transforms for row vectors and multiplies them. Since vectors stand on the left, a
 * product a * b applies a first and b second, and the builders place their entries to match.
 */
#include "framework/MyMatrix.h"

#include <cmath>

MyMatrix MyMatrix::Identity() {
    MyMatrix r;
    r.m11 = r.m22 = r.m33 = r.m44 = 1.0f;
    return r;
}

MyMatrix MyMatrix::Translate(float x, float y, float z) {
    MyMatrix r = Identity();
    r.m41 = x;
    r.m42 = y;
    r.m43 = z;
    return r;
}

MyMatrix MyMatrix::Scale(float x, float y, float z) {
    MyMatrix r;
    r.m11 = x;
    r.m22 = y;
    r.m33 = z;
    // The matrix starts as all zeros, so without this entry every transformed point would get w =
    // 0.
    r.m44 = 1.0f;
    return r;
}

// The factor 0.017453292 is pi / 180. For 90 degrees about (0, 0, 1), m12 becomes 1 and m21
// becomes -1, so the row vector (1, 0, 0) turns to (0, 1, 0). A non-unit axis would distort
// lengths as well as turn.
MyMatrix MyMatrix::AngleAxis(const MyVector3& axis, float angle) {
    const float t = angle * 0.017453292f;
    const float c = std::cos(t);
    const float s = std::sin(t);
    const float x = axis.x, y = axis.y, z = axis.z;
    MyMatrix r;
    r.m11 = x * x + (1.0f - x * x) * c;
    r.m12 = x * y * (1.0f - c) + s * z;
    r.m13 = x * z * (1.0f - c) - s * y;
    r.m21 = x * y * (1.0f - c) - s * z;
    r.m22 = y * y + (1.0f - y * y) * c;
    r.m23 = y * z * (1.0f - c) + s * x;
    r.m31 = x * z * (1.0f - c) + s * y;
    r.m32 = y * z * (1.0f - c) - s * x;
    r.m33 = z * z + (1.0f - z * z) * c;
    r.m44 = 1.0f;
    return r;
}

namespace {

// The sixteen fields in row order, so the product can loop over rows and columns.
constexpr float MyMatrix::*kEntries[16] = {&MyMatrix::m11, &MyMatrix::m12, &MyMatrix::m13, &MyMatrix::m14,
                                           &MyMatrix::m21, &MyMatrix::m22, &MyMatrix::m23, &MyMatrix::m24,
                                           &MyMatrix::m31, &MyMatrix::m32, &MyMatrix::m33, &MyMatrix::m34,
                                           &MyMatrix::m41, &MyMatrix::m42, &MyMatrix::m43, &MyMatrix::m44};

float& At(MyMatrix& m, int row, int column) {
    // Row and column count from 0: row 3, column 0 is index 12, which is m41.
    return m.*kEntries[row * 4 + column];
}
float At(const MyMatrix& m, int row, int column) {
    return m.*kEntries[row * 4 + column];
}

}  // namespace

// Order matters: Translate(1, 0, 0) * Scale(2, 2, 2) has m41 = 2, the reverse product 1. The sums
// go to a separate result, so a matrix may be multiplied by itself.
MyMatrix operator*(const MyMatrix& a, const MyMatrix& b) {
    MyMatrix r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += At(a, i, k) * At(b, k, j);
            At(r, i, j) = sum;
        }
    }
    return r;
}

#pragma once

#include "framework/MyVector3.h"

// The framework's own 4x4 matrix, in row order. Vectors are rows multiplied from the left (v * M), so the
// translation sits in m41, m42, m43. A default-constructed matrix is all zeros.
struct MyMatrix {
    float m11 = 0.0f, m12 = 0.0f, m13 = 0.0f, m14 = 0.0f;
    float m21 = 0.0f, m22 = 0.0f, m23 = 0.0f, m24 = 0.0f;
    float m31 = 0.0f, m32 = 0.0f, m33 = 0.0f, m34 = 0.0f;
    float m41 = 0.0f, m42 = 0.0f, m43 = 0.0f, m44 = 0.0f;

    static MyMatrix Identity();
    static MyMatrix Translate(float x, float y, float z);
    static MyMatrix Scale(float x, float y, float z);
    // A turn of angle degrees about axis, for row vectors; the axis is used as given (not normalised).
    static MyMatrix AngleAxis(const MyVector3& axis, float angle);

    // The ordinary product: entry ij is the sum over k of a(i, k) * b(k, j).
    friend MyMatrix operator*(const MyMatrix& a, const MyMatrix& b);
};

/*
 * Vector arithmetic for the framework's row-vector transforms: lengths, projections, angles and
 * the product with a matrix. Operations that divide by a length or by w test for zero first, so a
 * degenerate input gives a defined result rather than a division by zero.
 */
#include "framework/MyVector3.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "framework/MyMatrix.h"

const MyVector3& MyVector3::Zero() {
    // A function-local static is built on the first call, so it is ready even for callers running
    // during static initialisation.
    static const MyVector3 zero(0.0f, 0.0f, 0.0f);
    return zero;
}

const MyVector3& MyVector3::One() {
    static const MyVector3 one(1.0f, 1.0f, 1.0f);
    return one;
}

float MyVector3::Length() const {
    return std::sqrt(x * x + y * y + z * z);
}

void MyVector3::Normalized() {
    const float length = Length();
    if (length == 0.0f) return;
    x /= length;
    y /= length;
    z /= length;
}

MyVector3 MyVector3::normalize() const {
    MyVector3 copy = *this;
    copy.Normalized();
    return copy;
}

MyVector3 MyVector3::Project(const MyVector3& projectVec) const {
    const float squaredLength = Dot(projectVec, projectVec);
    if (squaredLength == 0.0f) {
        engine::Log::Error("Vector length equal zero");
        return Zero();
    }
    // Dividing by the squared length makes a unit projectVec unnecessary: (3, 4, 0) onto (2, 0, 0)
    // scales it by 6 / 4 = 1.5, giving (3, 0, 0).
    return projectVec.Multiplic(Dot(*this, projectVec) / squaredLength);
}

float MyVector3::Dot(const MyVector3& v1, const MyVector3& v2) {
    return v1.x * v2.x + v1.y * v2.y + v1.z * v2.z;
}

// Swapping the arguments flips the sign: x cross y is +z, y cross x is -z.
MyVector3 MyVector3::Cross(const MyVector3& v1, const MyVector3& v2) {
    return {v1.y * v2.z - v1.z * v2.y, v1.z * v2.x - v1.x * v2.z, v1.x * v2.y - v1.y * v2.x};
}

float MyVector3::Radians(const MyVector3& v1, const MyVector3& v2) {
    const float lengths = v1.Length() * v2.Length();
    // A zero vector has no direction to measure from.
    if (lengths == 0.0f) return 0.0f;
    // Rounding can push this quotient slightly outside [-1, 1], where acos returns NaN.
    float cosine = Dot(v1, v2) / lengths;
    if (cosine > 1.0f) cosine = 1.0f;
    if (cosine < -1.0f) cosine = -1.0f;
    return std::acos(cosine);
}

float MyVector3::Angle(const MyVector3& v1, const MyVector3& v2) {
    return Radians(v1, v2) * 57.295776f;
}

std::string MyVector3::ToString() const {
    return "x : " + engine::ToText(x) + " y : " + engine::ToText(y) + " z : " + engine::ToText(z);
}

// The translation row is added because the vector counts as having a fourth component of 1.
// Translate(10, 0, 0) maps (1, 2, 3) to (11, 2, 3) with w = 1, so the division changes nothing
// there.
MyVector3 operator*(const MyVector3& v, const MyMatrix& m) {
    const float rx = v.x * m.m11 + v.y * m.m21 + v.z * m.m31 + m.m41;
    const float ry = v.x * m.m12 + v.y * m.m22 + v.z * m.m32 + m.m42;
    const float rz = v.x * m.m13 + v.y * m.m23 + v.z * m.m33 + m.m43;
    const float w = v.x * m.m14 + v.y * m.m24 + v.z * m.m34 + m.m44;
    // A point mapped to w = 0 has no finite image; it is returned undivided instead of as infinities.
    if (w == 0.0f) return {rx, ry, rz};
    return {rx / w, ry / w, rz / w};
}

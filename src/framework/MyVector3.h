#pragma once

#include <string>

#include "engine/core/Vector3.h"

struct MyMatrix;

// The framework's own 3-vector, used with MyMatrix for the row-vector transforms of the random helpers.
struct MyVector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    MyVector3() = default;
    MyVector3(float _x, float _y, float _z) : x(_x), y(_y), z(_z) {}
    explicit MyVector3(const engine::Vector3& v) : x(v.x), y(v.y), z(v.z) {}

    // (0, 0, 0) and (1, 1, 1), made once on first use.
    static const MyVector3& Zero();
    static const MyVector3& One();

    engine::Vector3 ToVector3() const { return {x, y, z}; }
    float Length() const;
    MyVector3 Multiplic(float scale) const { return {x * scale, y * scale, z * scale}; }
    // Divides this vector by its length in place; a zero vector stays as it is.
    void Normalized();
    // A unit copy; the zero vector for a zero vector.
    MyVector3 normalize() const;
    // The projection onto projectVec; the zero vector (and an error line) when projectVec is zero.
    MyVector3 Project(const MyVector3& projectVec) const;

    static float Dot(const MyVector3& v1, const MyVector3& v2);
    static MyVector3 Cross(const MyVector3& v1, const MyVector3& v2);
    // The angle between the directions in radians; 0 when either is a zero vector. The cosine is clamped
    // to [-1, 1] so that nearly parallel vectors give 0 or pi rather than NaN.
    static float Radians(const MyVector3& v1, const MyVector3& v2);
    // Radians in degrees.
    static float Angle(const MyVector3& v1, const MyVector3& v2);

    // "x : 1 y : 2.5 z : -3"
    std::string ToString() const;

    friend MyVector3 operator+(const MyVector3& a, const MyVector3& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend MyVector3 operator-(const MyVector3& a, const MyVector3& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    // The row vector (x, y, z, 1) times the matrix, divided by the resulting w.
    friend MyVector3 operator*(const MyVector3& v, const MyMatrix& m);
};

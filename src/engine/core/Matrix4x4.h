#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

namespace engine {

// A 4x4 transform, single precision, stored column-major (m[column * 4 + row]); points are columns,
// so a * b applies b first. A default-constructed matrix is all zeros.
struct Matrix4x4 {
    float m[16] = {};

    static constexpr Matrix4x4 Zero() { return {}; }
    static constexpr Matrix4x4 Identity() {
        Matrix4x4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
        return r;
    }

    constexpr float& operator()(int row, int column) { return m[column * 4 + row]; }
    constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }

    // Scales, then rotates, then translates.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& offset);
    static Matrix4x4 Rotate(const Quaternion& rotation);
    static Matrix4x4 Scale(const Vector3& scale);
    // Clip-space projection (depth to [-1, 1], camera looking down -z) with the vertical field of view.
    static Matrix4x4 Perspective(float fieldOfViewDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // The object-to-world transform of something at from that faces to (its z towards to), with up
    // as its up hint; the rotation is Quaternion::LookRotation, so a zero direction keeps identity.
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);

    // The zero matrix when this one has no inverse (its determinant is 0).
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;
    float Determinant() const;
    bool IsIdentity() const { return *this == Identity(); }

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    friend Vector4 operator*(const Matrix4x4& a, const Vector4& v);
    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b);
    friend bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

    // Full transform with the perspective divide; a point that lands on w = 0 is left undivided.
    Vector3 MultiplyPoint(const Vector3& point) const;
    // Affine transform: rotation, scale and translation, no projection.
    Vector3 MultiplyPoint3x4(const Vector3& point) const;
    // Rotation and scale only (directions).
    Vector3 MultiplyVector(const Vector3& vector) const;

    Vector4 GetColumn(int index) const;
    void SetColumn(int index, const Vector4& column);
    Vector4 GetRow(int index) const;
    void SetRow(int index, const Vector4& row);
    // The translation part (the last column).
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    // The rotation of a TRS matrix (scale divided out of its axes).
    Quaternion GetRotation() const;
    // The length of each axis column of a TRS matrix.
    Vector3 GetLossyScale() const;
};

}  // namespace engine

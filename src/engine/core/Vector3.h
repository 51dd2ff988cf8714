#pragma once

#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

struct Vector2;
struct Vector4;

// A point or direction in 3D, single precision. Left-handed: x right, y up, z forward.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    // Below this length a vector counts as zero for normalising.
    static constexpr float kEpsilon = 0.00001f;
    // Below this product of squared lengths two vectors have no angle between them.
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }

    // Drops z / adds w = 0; defined in Vector2.h and Vector4.h, which a caller needs anyway to use the
    // result.
    constexpr operator Vector2() const;
    constexpr operator Vector4() const;

    constexpr float& operator[](int index) { return index == 0 ? x : (index == 1 ? y : z); }
    constexpr float operator[](int index) const { return index == 0 ? x : (index == 1 ? y : z); }

    friend constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend constexpr Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(const Vector3& a, float d) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator*(float d, const Vector3& a) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator/(const Vector3& a, float d) { return {a.x / d, a.y / d, a.z / d}; }
    constexpr Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    constexpr Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float d) { return *this = *this * d; }
    constexpr Vector3& operator/=(float d) { return *this = *this / d; }

    // Equal when closer than 1e-5 apart, so that a value that went through a rotation still compares.
    friend constexpr bool operator==(const Vector3& a, const Vector3& b) {
        return SqrDistance(a, b) < 9.99999944e-11f;
    }
    friend constexpr bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }

    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    // The unit vector of the same direction; the zero vector when the length is 1e-5 or less.
    Vector3 Normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }
    static Vector3 Normalize(const Vector3& v) {
        const float magnitude = v.Magnitude();
        return magnitude > kEpsilon ? v / magnitude : Zero();
    }

    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
    static constexpr float SqrDistance(const Vector3& a, const Vector3& b) { return (a - b).SqrMagnitude(); }
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // Moves at most maxDistanceDelta towards target, landing exactly on it when within reach.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
        const Vector3 toTarget = target - current;
        const float sqrDistance = toTarget.SqrMagnitude();
        if (sqrDistance == 0.0f ||
            (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
            return target;
        return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
    }
    // The unsigned angle in degrees, 0 when either vector is (nearly) zero.
    static float Angle(const Vector3& from, const Vector3& to) {
        const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (denominator < kEpsilonNormalSqrt) return 0.0f;
        return Mathf::Acos(Dot(from, to) / denominator) * Mathf::kRad2Deg;
    }
    // Angle signed like Quaternion::AngleAxis(angle, axis): positive when that rotation takes from towards
    // to.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
        return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
    }
    // Zero for a (nearly) zero normal.
    static constexpr Vector3 Project(const Vector3& v, const Vector3& onNormal) {
        const float sqrMagnitude = Dot(onNormal, onNormal);
        if (sqrMagnitude < Mathf::kEpsilon) return Zero();
        return onNormal * (Dot(v, onNormal) / sqrMagnitude);
    }
    static constexpr Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
        return v - Project(v, planeNormal);
    }
    static constexpr Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
        return direction - 2.0f * Dot(normal, direction) * normal;
    }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
        const float sqrMagnitude = v.SqrMagnitude();
        if (sqrMagnitude > maxLength * maxLength) return v / std::sqrt(sqrMagnitude) * maxLength;
        return v;
    }
    // Turns a towards b along the arc between their directions while the length goes linearly; t clamped.
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        const float lengthA = a.Magnitude();
        const float lengthB = b.Magnitude();
        if (lengthA <= kEpsilon || lengthB <= kEpsilon) return LerpUnclamped(a, b, t);
        const Vector3 unitA = a / lengthA;
        const Vector3 unitB = b / lengthB;
        const float cosine = Mathf::Clamp(Dot(unitA, unitB), -1.0f, 1.0f);
        const float angle = std::acos(cosine);
        if (angle < 1e-5f) return LerpUnclamped(a, b, t);
        Vector3 axis = Cross(unitA, unitB);
        if (axis.SqrMagnitude() < 1e-12f) {
            // Opposite directions: any axis at right angles to a gives a half turn.
            axis = Cross(unitA, Mathf::Abs(unitA.x) < 0.9f ? Right() : Up());
        }
        axis.Normalize();
        // Rodrigues' rotation of unitA about axis (axis is at right angles to unitA, so no parallel term).
        const float turned = angle * t;
        const Vector3 direction = unitA * std::cos(turned) + Cross(axis, unitA) * std::sin(turned);
        return direction * (lengthA + (lengthB - lengthA) * t);
    }
};

}  // namespace engine

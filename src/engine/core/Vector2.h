/*
 * Gives 2D vectors their arithmetic, tolerant comparison, lengths, angles and interpolation. Most
 * operations return a new vector; the compound operators, the member Normalize and the mutable
 * index change the vector in place. Lengths, distances and equality all rest on SqrMagnitude, and
 * the square root is taken only where a true length is needed. The end of the header also supplies
 * the conversion from Vector3, which needs both types complete.
 */
#pragma once

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Vector3.h"

namespace engine {

// A point or direction in 2D (UI positions, sizes, screen points), single precision.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    static constexpr float kEpsilon = 0.00001f;
    // Compared in Angle with the product of two lengths, so it is far smaller than kEpsilon, which
    // limits a single length.
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

    // Adds z = 0.
    constexpr operator Vector3() const { return {x, y, 0.0f}; }

    // Any index other than 0 selects y.
    constexpr float& operator[](int index) { return index == 0 ? x : y; }
    constexpr float operator[](int index) const { return index == 0 ? x : y; }

    friend constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(const Vector2& a, float d) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator*(float d, const Vector2& a) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator/(const Vector2& a, float d) { return {a.x / d, a.y / d}; }
    constexpr Vector2& operator+=(const Vector2& o) { return *this = *this + o; }
    constexpr Vector2& operator-=(const Vector2& o) { return *this = *this - o; }
    constexpr Vector2& operator*=(float d) { return *this = *this * d; }
    constexpr Vector2& operator/=(float d) { return *this = *this / d; }

    // Equal when closer than 1e-5 apart.
    friend constexpr bool operator==(const Vector2& a, const Vector2& b) {
        // The constant is about 1e-5 squared, which saves the root. Such equality is not
        // transitive: x values of 0, 0.8e-5 and 1.6e-5 are equal to their neighbours, but the
        // first and last differ. A vector with a NaN component is unequal even to itself.
        return (a - b).SqrMagnitude() < 9.99999944e-11f;
    }
    friend constexpr bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }

    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    // The unit vector of the same direction; the zero vector when the length is 1e-5 or less.
    Vector2 Normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }
    static Vector2 Normalize(const Vector2& v) {
        const float magnitude = v.Magnitude();
        // The threshold avoids dividing by zero or by a length too small to give a dependable
        // direction. (3, 4) has length 5 and gives (0.6, 0.8).
        return magnitude > kEpsilon ? v / magnitude : Zero();
    }

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) { return (a - b).Magnitude(); }
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        // Outside 0 to 1 this extrapolates: from x = 0 to x = 10, t = 1.5 gives 15. At t = 1
        // rounding may leave the result slightly off b.
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
        const Vector2 toTarget = target - current;
        const float sqrDistance = toTarget.SqrMagnitude();
        // A zero distance must leave here, before the division below. A target within reach is
        // returned exactly, so repeated calls arrive without overshooting. The sign test is needed
        // because squaring hides a negative delta, which moves away from the target.
        if (sqrDistance == 0.0f ||
            (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
            return target;
        // From (0, 0) towards (3, 4) with a delta of 2, the direction (0.6, 0.8) gives (1.2, 1.6).
        return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
    }
    // The unsigned angle in degrees, 0 when either vector is (nearly) zero.
    static float Angle(const Vector2& from, const Vector2& to) {
        // One root of the product replaces a root for each length.
        const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (denominator < kEpsilonNormalSqrt) return 0.0f;
        return Mathf::Acos(Dot(from, to) / denominator) * Mathf::kRad2Deg;
    }
    // Positive when to lies counter-clockwise of from.
    static float SignedAngle(const Vector2& from, const Vector2& to) {
        // The sign comes from the z of the 3D cross product: (1, 0) to (0, 1) gives 1 and so +90
        // degrees, the reverse gives -90.
        return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
    }
    static constexpr Vector2 Reflect(const Vector2& direction, const Vector2& normal) {
        // Expects a normal of unit length; other lengths scale the correction by their square. (1,
        // -1) against (0, 1) has the dot product -1 and becomes (1, 1).
        return direction - 2.0f * Dot(normal, direction) * normal;
    }
    // The vector turned 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
        const float sqrMagnitude = v.SqrMagnitude();
        // Comparing squares takes the root only for vectors that are too long. The strict test
        // also keeps the zero vector away from the division.
        if (sqrMagnitude > maxLength * maxLength) return v / std::sqrt(sqrMagnitude) * maxLength;
        return v;
    }
};

// Drops z. Code that converts a Vector3 to a Vector2 needs this header for the definition, and
// constexpr makes it implicitly inline, so several source files may include it.
constexpr Vector3::operator Vector2() const {
    return {x, y};
}

}  // namespace engine

/*
 * Gives four-component float arithmetic as a plain value type: the binary operators return new
 * values and the compound assignments are built on them. Length, distance, normalising and
 * equality all go through SqrMagnitude, so w weighs as much there as x, y and z. Converting to
 * Vector3 drops w without dividing by it, and converting back puts in 0, so a round trip loses w.
 * Vector3.h only declares that second conversion, so code using it has to include this header.
 */
#pragma once

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Vector3.h"

namespace engine {

// Four floats: homogeneous points, matrix columns and rows, shader parameters.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    static constexpr float kEpsilon = 0.00001f;

    static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    // Drops w.
    constexpr operator Vector3() const { return {x, y, z}; }

    // There is no range check: an index other than 0, 1 or 2 reaches w.
    constexpr float& operator[](int index) {
        return index == 0 ? x : (index == 1 ? y : (index == 2 ? z : w));
    }
    constexpr float operator[](int index) const {
        return index == 0 ? x : (index == 1 ? y : (index == 2 ? z : w));
    }

    friend constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    }
    friend constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    }
    friend constexpr Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
    friend constexpr Vector4 operator*(const Vector4& a, float d) {
        return {a.x * d, a.y * d, a.z * d, a.w * d};
    }
    friend constexpr Vector4 operator*(float d, const Vector4& a) {
        return {a.x * d, a.y * d, a.z * d, a.w * d};
    }
    friend constexpr Vector4 operator/(const Vector4& a, float d) {
        return {a.x / d, a.y / d, a.z / d, a.w / d};
    }
    constexpr Vector4& operator+=(const Vector4& o) { return *this = *this + o; }
    constexpr Vector4& operator-=(const Vector4& o) { return *this = *this - o; }
    constexpr Vector4& operator*=(float d) { return *this = *this * d; }
    constexpr Vector4& operator/=(float d) { return *this = *this / d; }

    friend constexpr bool operator==(const Vector4& a, const Vector4& b) {
        // Compares squared lengths to spare the root, so the limit is about 1e-5 squared. A gap of
        // 0.000005 in one component gives 2.5e-11 and counts as equal; 0.00002 gives 4e-10 and
        // does not. Closeness does not chain: a == b and b == c do not imply a == c.
        return (a - b).SqrMagnitude() < 9.99999944e-11f;
    }
    friend constexpr bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }

    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    Vector4 Normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }
    static Vector4 Normalize(const Vector4& v) {
        const float magnitude = v.Magnitude();
        // The test comes before the division, so a zero vector gives zero and not NaN components.
        return magnitude > kEpsilon ? v / magnitude : Zero();
    }

    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(const Vector4& a, const Vector4& b) { return (a - b).Magnitude(); }
    static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        // A t outside 0..1 extrapolates: from 2 to 6, t = 1.5 gives 8.
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
};

// Defined here because the body needs the complete Vector4. With w = 0 a 4x4 matrix's translation
// does not act on the result; a point needs w set to 1 afterwards.
constexpr Vector3::operator Vector4() const {
    return {x, y, z, 0.0f};
}

}  // namespace engine

#pragma once

#include "engine/core/Vector3.h"

namespace engine {

// A rotation as a unit quaternion (x, y, z, w). Default-constructed it is the identity rotation.
// Euler angles are degrees applied in the order z, then x, then y (roll, pitch, yaw).
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Rotation about z by z degrees, then about x, then about y: qY * qX * qZ.
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Euler angles in [0, 360) that reproduce this rotation through Euler(). At the poles (x = 90 or 270)
    // z is 0 and y carries the whole turn about the vertical.
    Vector3 EulerAngles() const;
    void SetEulerAngles(const Vector3& degrees) { *this = Euler(degrees); }

    // A turn of angleDegrees about axis (which need not be unit length); identity for a zero axis.
    static Quaternion AngleAxis(float angleDegrees, const Vector3& axis);
    // The angle in [0, 360] and the unit axis; the axis is x for an identity rotation.
    void ToAngleAxis(float& angleDegrees, Vector3& axis) const;
    // The rotation whose forward (z) is along forward and whose up lies in the plane of forward and up.
    // Identity for a zero forward; with up parallel to forward, the shortest turn from z to forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up());
    // The shortest rotation that turns from's direction into to's; identity when either is zero.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    static Quaternion Inverse(const Quaternion& q);
    // Unit length; identity for a zero quaternion.
    static Quaternion Normalize(const Quaternion& q);
    Quaternion Normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }

    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // The angle in degrees of the rotation that takes a to b.
    static float Angle(const Quaternion& a, const Quaternion& b);

    // Both clamp t to [0, 1] and take the shorter way round.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns from towards to by at most maxDegreesDelta, landing exactly on to.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

    // a * b rotates by b first, then by a.
    friend constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    // Rotates the vector.
    friend constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
        const Vector3 axis{q.x, q.y, q.z};
        const Vector3 t = 2.0f * Vector3::Cross(axis, v);
        return v + q.w * t + Vector3::Cross(axis, t);
    }
    Quaternion& operator*=(const Quaternion& o) { return *this = *this * o; }

    // The same rotation, to within about 0.16 degrees. q and -q are the same rotation but do not compare
    // equal.
    friend constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
        return Dot(a, b) > 0.999999f;
    }
    friend constexpr bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }
};

}  // namespace engine

#include "engine/core/Quaternion.h"

#include <cmath>

namespace engine {

namespace {

// The rotation whose matrix has these rows (column vectors are the rotated x, y and z axes).
Quaternion FromRotationMatrix(float m00, float m01, float m02, float m10, float m11, float m12, float m20,
                              float m21, float m22) {
    Quaternion q;
    const float trace = m00 + m11 + m22;
    // Take the largest of w, x, y, z as the divisor so the square root never works on a tiny number.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

// Degrees wrapped into [0, 360).
float WrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    const float result = static_cast<float>(wrapped);
    return result >= 360.0f ? 0.0f : result;
}

}  // namespace

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    const float hx = xDegrees * Mathf::kDeg2Rad * 0.5f;
    const float hy = yDegrees * Mathf::kDeg2Rad * 0.5f;
    const float hz = zDegrees * Mathf::kDeg2Rad * 0.5f;
    const Quaternion qx{std::sin(hx), 0.0f, 0.0f, std::cos(hx)};
    const Quaternion qy{0.0f, std::sin(hy), 0.0f, std::cos(hy)};
    const Quaternion qz{0.0f, 0.0f, std::sin(hz), std::cos(hz)};
    return qy * qx * qz;
}

Vector3 Quaternion::EulerAngles() const {
    const Quaternion n = Normalize(*this);
    // Worked in double: near the poles the angles come from small differences of matrix entries.
    const double qx = n.x, qy = n.y, qz = n.z, qw = n.w;
    const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double m01 = 2.0 * (qx * qy - qw * qz);
    const double m02 = 2.0 * (qx * qz + qw * qy);
    const double m10 = 2.0 * (qx * qy + qw * qz);
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double m12 = 2.0 * (qy * qz - qw * qx);
    const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);

    // The matrix is Ry * Rx * Rz, so m12 = -sin(x) and (m02, m22) = cos(x) * (sin(y), cos(y)).
    const double sinX = std::fmax(-1.0, std::fmin(1.0, -m12));
    const double cosX = std::sqrt(m02 * m02 + m22 * m22);
    double ex = std::asin(sinX);
    double ey;
    double ez;
    // Below this cos(x) the y and z terms drown in the rounding of a single-precision quaternion; at the
    // pole only y - z (or y + z) is defined, so z is set to 0 and y takes the whole turn.
    constexpr double kPoleCosine = 5e-4;
    constexpr double kHalfPi = 1.57079632679489661923;
    if (cosX > kPoleCosine) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else if (sinX > 0.0) {
        ex = kHalfPi;
        ey = std::atan2(m01, m00);
        ez = 0.0;
    } else {
        ex = -kHalfPi;
        ey = std::atan2(-m01, m00);
        ez = 0.0;
    }
    constexpr double kToDegrees = 90.0 / kHalfPi;
    return {WrapDegrees(ex * kToDegrees), WrapDegrees(ey * kToDegrees), WrapDegrees(ez * kToDegrees)};
}

Quaternion Quaternion::AngleAxis(float angleDegrees, const Vector3& axis) {
    const float length = axis.Magnitude();
    if (length <= Vector3::kEpsilon) return Identity();
    const float half = angleDegrees * Mathf::kDeg2Rad * 0.5f;
    const float s = std::sin(half) / length;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& angleDegrees, Vector3& axis) const {
    const Quaternion n = Normalize(*this);
    angleDegrees = 2.0f * Mathf::Acos(n.w) * Mathf::kRad2Deg;
    const float s = std::sqrt(Mathf::Max(0.0f, 1.0f - n.w * n.w));
    if (s < 1e-6f) {
        axis = Vector3::Right();
    } else {
        axis = Vector3{n.x / s, n.y / s, n.z / s}.Normalized();
    }
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) return Identity();
    Vector3 right = Vector3::Cross(up, f);
    const float rightLength = right.Magnitude();
    if (rightLength <= 1e-6f * Mathf::Max(1.0f, up.Magnitude())) return FromToRotation(Vector3::Forward(), f);
    right = right / rightLength;
    const Vector3 u = Vector3::Cross(f, right);
    return FromRotationMatrix(right.x, u.x, f.x, right.y, u.y, f.y, right.z, u.z, f.z);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.Normalized();
    const Vector3 b = to.Normalized();
    if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return Identity();
    const float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return Identity();
    if (d <= -1.0f + 1e-6f) {
        // Opposite directions: a half turn about any axis at right angles to from.
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float norm = Dot(q, q);
    if (norm < 1e-30f) return Identity();
    return {-q.x / norm, -q.y / norm, -q.z / norm, q.w / norm};
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    const float squared = Dot(q, q);
    // Already unit to the last bit: dividing by a length of exactly 1 would give the same values back.
    if (squared == 1.0f) return q;
    const float magnitude = std::sqrt(squared);
    if (magnitude < 1e-15f) return Identity();
    return {q.x / magnitude, q.y / magnitude, q.z / magnitude, q.w / magnitude};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // Half the angle is atan2(|vector part|, |w|) of the relative rotation; unlike acos of the dot this
    // stays accurate for tiny angles.
    const Quaternion relative = Inverse(Normalize(a)) * Normalize(b);
    const float vectorLength =
        std::sqrt(relative.x * relative.x + relative.y * relative.y + relative.z * relative.z);
    return 2.0f * std::atan2(vectorLength, Mathf::Abs(relative.w)) * Mathf::kRad2Deg;
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float ta = 1.0f - t;
    const float tb = t * sign;
    return Normalize({a.x * ta + b.x * tb, a.y * ta + b.y * tb, a.z * ta + b.z * tb, a.w * ta + b.w * tb});
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float cosine = Dot(a, b);
    float sign = 1.0f;
    if (cosine < 0.0f) {
        cosine = -cosine;
        sign = -1.0f;
    }
    // Nearly the same rotation: the arc is a straight line to float precision.
    if (cosine > 0.9995f) return LerpUnclamped(a, b, t);
    const float theta = std::acos(Mathf::Min(cosine, 1.0f));
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta * sign;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f || maxDegreesDelta >= angle) return to;
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

}  // namespace engine

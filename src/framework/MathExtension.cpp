/*
 * Stateless helpers for clamping, planar geometry, percent texts and inclusive index ranges; each
 * result depends on the arguments alone.
 */
#include "framework/MathExtension.h"

#include <cmath>

#include "engine/core/NumberText.h"

int32_t MathExtension::NormIntInRange(int32_t i, int32_t min, int32_t max) {
    if (i < min) return min;
    if (i > max) return max;
    return i;
}

// A NaN fails both comparisons and so comes back unchanged.
float MathExtension::NormFloatInRange(float f, float min, float max) {
    if (f < min) return min;
    if (f > max) return max;
    return f;
}

float MathExtension::GetAngleFromVec3IgnoreZ(const engine::Vector3& BeginDirection,
                                             const engine::Vector3& AimDirection) {
    const engine::Vector3 begin{BeginDirection.x, BeginDirection.y, 0.0f};
    const engine::Vector3 aim{AimDirection.x, AimDirection.y, 0.0f};
    const float angle = engine::Vector3::Angle(begin, aim);
    // The angle carries no turn direction, so the sign comes from the cross product's z: from (1,
    // 0) to (0, -1) it is -1, giving -90. Exactly opposite directions have z = 0 and stay
    // positive.
    return engine::Vector3::Cross(begin, aim).z < 0.0f ? -angle : angle;
}

float MathExtension::GetDisFromVec3IgnoreZ(const engine::Vector3& v1, const engine::Vector3& v2) {
    const float dx = v1.x - v2.x;
    const float dy = v1.y - v2.y;
    return std::sqrt(dx * dx + dy * dy);
}

std::string MathExtension::ParseIntToPercentString(int32_t value) {
    const int32_t whole = value / 100;
    const int32_t hundredths = value % 100;
    std::string text = engine::ToText(whole);
    // One digit needs a padding zero: 1205 splits into 12 and 5, and without it would read 12.5%
    // instead of 12.05%. A remainder of 0 adds no decimals.
    if (hundredths >= 1 && hundredths <= 9) {
        text += ".0" + engine::ToText(hundredths);
    } else if (hundredths >= 10) {
        text += "." + engine::ToText(hundredths);
    }
    return text + "%";
}

MathRange MathExtension::RangeCrossWithoutA(int32_t beginA, int32_t endA, int32_t beginB, int32_t endB) {
    if (endA < beginB || endB < beginA) return MathRange(beginA, endA);
    // Both ends are inclusive, so the remainder stops one before B: 1..10 against 4..6 gives 1..3.
    if (beginA < beginB) return MathRange(beginA, beginB - 1);
    return MathRange();
}

std::vector<MathRange> MathExtension::RangeCrossWithoutA_UE(int32_t beginA, int32_t endA, int32_t beginB,
                                                            int32_t endB) {
    std::vector<MathRange> parts;
    if (endA < beginB || endB < beginA) {
        parts.emplace_back(beginA, endA);
        return parts;
    }
    if (beginA < beginB) parts.emplace_back(beginA, beginB - 1);
    // The piece behind B starts one past its end. For 1..10 without 4..6 the list is 1..3, then
    // 7..10; when B covers A neither test holds and the list stays empty.
    if (endB < endA) parts.emplace_back(endB + 1, endA);
    return parts;
}

engine::Vector3 MathExtension::Mul(const engine::Vector3& v1, const engine::Vector3& v2) {
    return {v1.x * v2.x, v1.y * v2.y, v1.z * v2.z};
}

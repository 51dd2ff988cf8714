#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"

// A range of indices, inclusive at both ends; the parameterless one is the empty range.
class MathRange {
public:
    int32_t BeginIndex = 0;
    int32_t EndIndex = 0;
    bool empty = true;

    MathRange() = default;
    MathRange(int32_t begin, int32_t end) : BeginIndex(begin), EndIndex(end), empty(false) {}

    friend bool operator==(const MathRange&, const MathRange&) = default;
};

// Small comparisons, clamps, planar angles, percent texts and index-range differences of the framework.
class MathExtension {
public:
    static float MinFloat(float lf, float rf) { return lf < rf ? lf : rf; }
    static float MaxFloat(float lf, float rf) { return lf > rf ? lf : rf; }
    static int32_t MinInt(int32_t lf, int32_t rf) { return lf < rf ? lf : rf; }
    static int32_t MaxInt(int32_t lf, int32_t rf) { return lf > rf ? lf : rf; }

    // For integers these are strict (num < aim, num > aim) despite their names; for floats they are not.
    static bool LessthanEqual(int32_t num, int32_t aim) { return num < aim; }
    static bool MorethanEqual(int32_t num, int32_t aim) { return num > aim; }
    static bool LessthanEqual(float num, float aim) { return num <= aim; }
    static bool MorethanEqual(float num, float aim) { return num >= aim; }

    static int32_t NormIntInRange(int32_t i, int32_t min, int32_t max);
    static float NormFloatInRange(float f, float min, float max);

    // The angle in degrees from BeginDirection to AimDirection in the xy plane, negative when the turn is
    // clockwise; 0 when either is zero in the plane.
    static float GetAngleFromVec3IgnoreZ(const engine::Vector3& BeginDirection,
                                         const engine::Vector3& AimDirection);
    static float GetDisFromVec3IgnoreZ(const engine::Vector3& v1, const engine::Vector3& v2);

    // A value in hundredths as a percent text: 1234 -> "12.34%", 1205 -> "12.05%", 1200 -> "12%".
    static std::string ParseIntToPercentString(int32_t value);

    // The part of range A before range B (A itself when they are disjoint; empty when A does not start
    // before B). The part of A after B is not reported.
    static MathRange RangeCrossWithoutA(int32_t beginA, int32_t endA, int32_t beginB, int32_t endB);
    // Every part of range A not covered by range B, in order; possibly none.
    static std::vector<MathRange> RangeCrossWithoutA_UE(int32_t beginA, int32_t endA, int32_t beginB,
                                                        int32_t endB);

    static engine::Vector3 Mul(const engine::Vector3& v1, const engine::Vector3& v2);
};

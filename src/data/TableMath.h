#pragma once

#include <cmath>
#include <cstdint>

// The number conversions shared by the stat, level and price formulas: conversions to an integer
// truncate toward zero and rounding sends a half to the even neighbour. A value beyond the target range
// saturates and NaN gives 0, so a broken table value yields a wrong number, never undefined behaviour.
struct TableMath {
    static int32_t TruncToInt(double value) {
        if (std::isnan(value)) return 0;
        if (value >= 2147483647.0) return INT32_MAX;
        if (value <= -2147483648.0) return INT32_MIN;
        return static_cast<int32_t>(value);
    }
    static int64_t TruncToLong(double value) {
        if (std::isnan(value)) return 0;
        if (value >= 9223372036854775807.0) return INT64_MAX;
        if (value <= -9223372036854775808.0) return INT64_MIN;
        return static_cast<int64_t>(value);
    }
    // The nearest integer, a half to the even neighbour (52.5 gives 52, 53.5 gives 54).
    static float RoundHalfEven(float value) { return std::nearbyint(value); }
    static double RoundHalfEven(double value) { return std::nearbyint(value); }
    // Rounded to `decimals` places, a half to the even neighbour on the scaled value.
    static double RoundHalfEven(double value, int decimals) {
        const double scale = std::pow(10.0, decimals);
        return std::nearbyint(value * scale) / scale;
    }
};

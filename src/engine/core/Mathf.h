#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

// Single-precision scalar helpers shared by the engine and the game. Angles are in degrees unless a
// name says radians; rounding sends halves to the even neighbour, as the game's numbers expect.
struct Mathf {
    static constexpr float kPI = 3.14159265358979f;
    static constexpr float kDeg2Rad = kPI / 180.0f;
    static constexpr float kRad2Deg = 180.0f / kPI;
    // The smallest positive float (the subnormal one); a floor for "not zero" tests.
    static constexpr float kEpsilon = 1.401298e-45f;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr float kNegativeInfinity = -std::numeric_limits<float>::infinity();

    static constexpr float Abs(float f) { return f < 0.0f ? -f : f; }
    static constexpr int32_t Abs(int32_t v) { return v < 0 ? -v : v; }
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
    static constexpr int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }

    static float Sqrt(float f) { return std::sqrt(f); }
    static float Sin(float radians) { return std::sin(radians); }
    static float Cos(float radians) { return std::cos(radians); }
    static float Tan(float radians) { return std::tan(radians); }
    static float Asin(float f) { return std::asin(Clamp(f, -1.0f, 1.0f)); }
    // Clamped so that a cosine a rounding step past 1 still gives an angle instead of NaN.
    static float Acos(float f) { return std::acos(Clamp(f, -1.0f, 1.0f)); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float power) { return std::exp(power); }
    static float Log(float f) { return std::log(f); }
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    static float Log10(float f) { return std::log10(f); }
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    // Half to even (2.5 -> 2, 3.5 -> 4): nearbyint in the default rounding mode.
    static float Round(float f) { return std::nearbyint(f); }

    static int32_t RoundToInt(float f) { return SaturatingToInt(std::nearbyint(f)); }
    static int32_t FloorToInt(float f) { return SaturatingToInt(std::floor(f)); }
    static int32_t CeilToInt(float f) { return SaturatingToInt(std::ceil(f)); }

    // 1 for zero and positives, -1 for negatives.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    static constexpr float Clamp(float value, float min, float max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    static constexpr int32_t Clamp(int32_t value, int32_t min, int32_t max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where value lies between a and b as 0..1; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }

    static constexpr float MoveTowards(float current, float target, float maxDelta) {
        if (Abs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }

    // Equal within a relative tolerance of 1e-6, with a floor a few subnormal steps above zero.
    static constexpr bool Approximately(float a, float b) {
        return Abs(b - a) < Max(0.000001f * Max(Abs(a), Abs(b)), kEpsilon * 8.0f);
    }

    // Wraps t into [0, length]; a zero or negative length has no range to wrap into and gives 0.
    static float Repeat(float t, float length) {
        if (!(length > 0.0f)) return 0.0f;
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }

    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - Abs(t - length);
    }

    // The shortest signed difference between two angles, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }

    // Lerp that takes the short way round 360 degrees.
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        const float delta = DeltaAngle(current, target);
        if (-maxDelta < delta && delta < maxDelta) return target;
        return MoveTowards(current, current + delta, maxDelta);
    }

    // Hermite ease between from and to; t is clamped.
    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }

    // Critically damped spring towards target that never overshoots it. currentVelocity carries the
    // spring's state between calls; maxSpeed caps the speed (kInfinity for none).
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
        smoothTime = Max(0.0001f, smoothTime);
        const float omega = 2.0f / smoothTime;
        const float x = omega * deltaTime;
        const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        const float originalTarget = target;
        const float maxChange = maxSpeed * smoothTime;
        const float change = Clamp(current - target, -maxChange, maxChange);
        target = current - change;
        const float temp = (currentVelocity + omega * change) * deltaTime;
        currentVelocity = (currentVelocity - omega * temp) * decay;
        float output = target + (change + temp) * decay;
        if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
            // Landed on or past the target: stop there, at rest.
            output = originalTarget;
            currentVelocity = 0.0f;
        }
        return output;
    }

private:
    // Float-to-int conversion that saturates instead of invoking undefined behaviour; NaN gives 0.
    static int32_t SaturatingToInt(float f) {
        if (std::isnan(f)) return 0;
        if (f >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
        if (f < -2147483648.0f) return std::numeric_limits<int32_t>::min();
        return static_cast<int32_t>(f);
    }
};

}  // namespace engine

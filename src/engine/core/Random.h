#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

// Where the global generator takes its raw numbers: the seeded default, or a scripted source in tests.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniformly distributed 64-bit value.
    virtual uint64_t Next() = 0;
};

// The one global random generator of the game, with the conventions the game relies on:
// integer ranges are [min, max) and return min when max <= min; float ranges include both ends.
class Random {
public:
    static void InitState(uint64_t seed);
    // Replaces the source (tests); nullptr goes back to a seeded default.
    static void SetSource(std::unique_ptr<RandomSource> source);

    static int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1], both ends included.
    static float Value();
    static uint64_t NextRaw();
};

}  // namespace engine

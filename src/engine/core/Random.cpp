/*
 * Draws every number from one replaceable source and scales it to the asked range, so with the
 * seeded source the same seed and order of calls repeat the same results.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {

namespace {

class SeededSource final : public RandomSource {
public:
    explicit SeededSource(uint64_t seed) : engine_(seed) {}
    uint64_t Next() override { return engine_(); }

private:
    std::mt19937_64 engine_;
};

std::unique_ptr<RandomSource>& Source() {
    static std::unique_ptr<RandomSource> source = std::make_unique<SeededSource>(0x5eed5eedULL);
    return source;
}

}  // namespace

// Drops whatever source is installed, a scripted one included.
void Random::InitState(uint64_t seed) {
    Source() = std::make_unique<SeededSource>(seed);
}

void Random::SetSource(std::unique_ptr<RandomSource> source) {
    if (source) {
        Source() = std::move(source);
    } else {
        Source() = std::make_unique<SeededSource>(0x5eed5eedULL);
    }
}

uint64_t Random::NextRaw() {
    return Source()->Next();
}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
    // An empty range returns before drawing, so it does not advance the sequence.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, since the span can reach 2^32 - 1, too big for int32_t.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift maps the 64-bit draw onto the span without the bias of a plain modulo.
    __extension__ using Wide = unsigned __int128;
    const Wide wide = static_cast<Wide>(NextRaw()) * span;
    // The high half is always below span: for Range(-5, 5) a draw of 2^63 gives 5, so the result
    // is 0.
    return static_cast<int32_t>(minInclusive + static_cast<int64_t>(wide >> 64));
}

float Random::Value() {
    // 24 bits give every float step of [0, 1]; dividing by 2^24 - 1 makes 1 reachable.
    const uint32_t bits = static_cast<uint32_t>(NextRaw() >> 40);
    return static_cast<float>(bits) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    // Equal bounds still use up a draw, unlike the integer overload.
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine

/*
 * Draws without replacement: a working copy of the input loses each element once it is picked, so
 * a position is used at most once, while equal values in the input can both come out.
 */
#include "framework/RandomArray.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

std::optional<std::vector<int32_t>> RandomArray::Random(const std::vector<int32_t>& input,
                                                        int32_t getResultCount) {
    if (getResultCount < 0) {
        engine::Log::Error("RandomArray->Random:negative count");
        return std::nullopt;
    }
    const size_t count = static_cast<size_t>(getResultCount);
    if (input.size() < count) {
        engine::Log::Error("RandomArray->Random:array length short");
        return std::nullopt;
    }
    if (input.size() == count) return input;
    std::vector<int32_t> pool = input;
    std::vector<int32_t> result(count);
    for (size_t place = 0; place < count; ++place) {
        // Range excludes its upper bound: with 5 elements left the draw spans 0 to 4, next time 0
        // to 3.
        const int32_t index = engine::Random::Range(0, static_cast<int32_t>(pool.size()));
        result[place] = pool[static_cast<size_t>(index)];
        pool.erase(pool.begin() + index);
    }
    return result;
}

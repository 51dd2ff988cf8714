#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// Picks distinct elements of an array in random order (the buffs offered before a battle).
class RandomArray {
public:
    // getResultCount distinct elements of input in random order, drawn from the global engine::Random.
    // Nothing (and an error line) when input is shorter than getResultCount or the count is negative.
    // With a count equal to the length the result is input unshuffled and nothing is drawn; it is a copy,
    // since a vector is a value here rather than a shared reference.
    static std::optional<std::vector<int32_t>> Random(const std::vector<int32_t>& input,
                                                      int32_t getResultCount);
};

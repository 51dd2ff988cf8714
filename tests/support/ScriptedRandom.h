#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Random.h"

// Feeds the global generator raw values chosen to force particular draws; a draw beyond the script
// fails the test.
class StrictScriptedSource final : public engine::RandomSource {
public:
    explicit StrictScriptedSource(std::vector<uint64_t> raws) : raws_(std::move(raws)) {}
    uint64_t Next() override {
        if (next_ >= raws_.size()) {
            ADD_FAILURE() << "more draws than scripted";
            return 0;
        }
        return raws_[next_++];
    }

private:
    std::vector<uint64_t> raws_;
    size_t next_ = 0;
};

// The raw value that makes Random::Range(min, min + n) return min + k.
inline uint64_t RawFor(uint64_t k, uint64_t n) {
    __extension__ using Wide = unsigned __int128;
    return static_cast<uint64_t>((static_cast<Wide>(k) << 64) / n) + 1;
}

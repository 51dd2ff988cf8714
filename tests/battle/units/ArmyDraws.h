#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

// Feeds the global generator whole-number draws: each pair (value, span) makes the next
// Random::Range(min, min + span) return min + value. Draws beyond the script return the range's minimum.
class ArmyDraws final : public engine::RandomSource {
public:
    explicit ArmyDraws(std::vector<std::pair<int32_t, int32_t>> draws) : draws_(std::move(draws)) {}
    uint64_t Next() override {
        if (next_ >= draws_.size()) return 0;
        const auto [value, span] = draws_[next_++];
        if (value <= 0) return 0;
        __extension__ using Wide = unsigned __int128;
        return static_cast<uint64_t>((static_cast<Wide>(value) << 64) / static_cast<Wide>(span)) + 1;
    }
    // Draws taken so far from the script.
    size_t Taken() const { return next_; }

    // Installs a script on the global generator and returns it (owned by the generator).
    static ArmyDraws* Script(std::vector<std::pair<int32_t, int32_t>> draws) {
        auto source = std::make_unique<ArmyDraws>(std::move(draws));
        ArmyDraws* raw = source.get();
        engine::Random::SetSource(std::move(source));
        return raw;
    }

private:
    std::vector<std::pair<int32_t, int32_t>> draws_;
    size_t next_ = 0;
};

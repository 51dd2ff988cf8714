/*
 * Checks picking a given number of elements from an array without repeats. Scripted draws pin down
 * the exact picks, seeded runs check general properties, and the limits cover counts of zero, the
 * full length, too many and below zero. Refused counts give an empty optional, whereas zero gives
 * an empty array.
 */
#include "framework/RandomArray.h"

#include <gtest/gtest.h>

#include "support/ScriptedRandom.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {

// The raw value that makes Random::Range(0, size) return index.
uint64_t IndexDraw(int32_t index, int32_t size) {
    // Each index owns an equal band of raw values, and the added half step aims at its middle,
    // away from rounding at the edges: index 1 of 4 lands at 1.5 steps.
    const uint64_t step = UINT64_MAX / static_cast<uint64_t>(size);
    return static_cast<uint64_t>(index) * step + step / 2;
}

const std::vector<int32_t> kInput{10, 20, 30, 40, 50};

TEST(RandomArray, TakesEachPickOutOfTheRemainingElements) {
    // The range shrinks with each pick: index 4 of five takes 50, index 0 of the remaining four
    // takes 10, and index 1 of {20, 30, 40} takes 30. The rest must keep its order for this.
    engine::Random::SetSource(std::make_unique<StrictScriptedSource>(
        std::vector<uint64_t>{IndexDraw(4, 5), IndexDraw(0, 4), IndexDraw(1, 3)}));
    const auto picked = RandomArray::Random(kInput, 3);
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(*picked, (std::vector<int32_t>{50, 10, 30}));
}

TEST(RandomArray, GivesDistinctElementsOfTheInput) {
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        engine::Random::InitState(seed);
        const auto picked = RandomArray::Random(kInput, 4);
        ASSERT_TRUE(picked.has_value());
        ASSERT_EQ(picked->size(), 4u);
        // Duplicates collapse in a set; counting them this way works because the values in kInput
        // all differ.
        const std::set<int32_t> distinct(picked->begin(), picked->end());
        EXPECT_EQ(distinct.size(), 4u);
        for (int32_t value : *picked)
            EXPECT_NE(std::find(kInput.begin(), kInput.end(), value), kInput.end());
    }
}

TEST(RandomArray, ACountEqualToTheLengthGivesTheInputUnshuffledWithoutDrawing) {
    // The script is empty, so there is no value for a draw to use.
    engine::Random::SetSource(std::make_unique<StrictScriptedSource>(std::vector<uint64_t>{}));
    const auto picked = RandomArray::Random(kInput, 5);
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(*picked, kInput);
}

TEST(RandomArray, ACountOfZeroGivesAnEmptyArray) {
    const auto picked = RandomArray::Random(kInput, 0);
    ASSERT_TRUE(picked.has_value());
    EXPECT_TRUE(picked->empty());
}

TEST(RandomArray, ACountBeyondTheLengthLogsAndGivesNothing) {
    engine::LogCapture log;
    EXPECT_FALSE(RandomArray::Random(kInput, 6).has_value());
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "RandomArray->Random:array length short"));
    EXPECT_FALSE(RandomArray::Random({}, 1).has_value());
}

TEST(RandomArray, ANegativeCountLogsAndGivesNothing) {
    engine::LogCapture log;
    EXPECT_FALSE(RandomArray::Random(kInput, -1).has_value());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

}  // namespace

/*
 * Draws from an AutoContainer and checks the two lists behind it: mBaseContainer holds what can
 * still be drawn and mHaveUsed what has been taken. GetItem and Except move an item from the first
 * list to the second, while Back and Reset move items the other way. The tests read both lists
 * directly after such calls.
 */
#include "framework/AutoContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "support/ScriptedRandom.h"

namespace {

// Draw order depends on the seed, so the tests compare sorted copies.
std::vector<int32_t> Sorted(std::vector<int32_t> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(AutoContainer, GivesEachItemOnceAndMinusOneWhenEmpty) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        engine::Random::InitState(seed);
        AutoContainer bag;
        bag.Add(std::vector<int32_t>{1, 2, 3});
        std::vector<int32_t> drawn;
        for (int i = 0; i < 3; ++i)
            drawn.push_back(bag.GetItem());
        EXPECT_EQ(Sorted(drawn), (std::vector<int32_t>{1, 2, 3})) << seed;
        // -1 is the answer of an empty bag, so a stored -1 could not be told from it.
        EXPECT_EQ(bag.GetItem(), -1);
        EXPECT_FALSE(bag.CheckHaveItem());
        bag.Reset();
        EXPECT_EQ(Sorted(bag.mBaseContainer), (std::vector<int32_t>{1, 2, 3}));
        EXPECT_TRUE(bag.mHaveUsed.empty());
    }
}

TEST(AutoContainer, DrawsThePositionTheGeneratorGives) {
    // This value lands on position 2 of the three, so 6 leaves first.
    engine::Random::SetSource(std::make_unique<StrictScriptedSource>(std::vector<uint64_t>{UINT64_MAX - 1}));
    AutoContainer bag;
    bag.Add(std::vector<int32_t>{4, 5, 6});
    EXPECT_EQ(bag.GetItem(), 6);
    EXPECT_EQ(bag.mBaseContainer, (std::vector<int32_t>{4, 5}));
    EXPECT_EQ(bag.mHaveUsed, (std::vector<int32_t>{6}));
}

TEST(AutoContainer, ExceptMarksAnItemDrawnEvenWhenItWasNotInTheBag) {
    AutoContainer bag;
    bag.Add(std::vector<int32_t>{1, 2, 2});
    bag.Except(2);
    // 9 was not added, yet it is listed as used, which means Back(9) would put it in the bag.
    bag.Except(9);
    EXPECT_EQ(bag.mBaseContainer, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(bag.mHaveUsed, (std::vector<int32_t>{2, 9}));
}

TEST(AutoContainer, BackReturnsOnlyDrawnItems) {
    AutoContainer bag;
    bag.Add(1);
    bag.Except(1);
    bag.Back(7);
    EXPECT_FALSE(bag.CheckHaveItem());
    bag.Back(1);
    EXPECT_EQ(bag.mBaseContainer, (std::vector<int32_t>{1}));
    EXPECT_TRUE(bag.mHaveUsed.empty());
}

}  // namespace

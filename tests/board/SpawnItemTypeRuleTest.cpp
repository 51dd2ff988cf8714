// The card type chooser of the spawn button and the free-card timer.

#include "board/SpawnItemTypeRule.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "board/AutoSpawnFree.h"
#include "board/BoardFixture.h"
#include "board/NewCompositeManager.h"
#include "data/PlayerDate.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "support/ScriptedRandom.h"

namespace {

using Levels = std::array<int32_t, 4>;
using Pair = std::array<int32_t, 2>;

// Raw draws that force the chooser's choices: the 0.8 chance, and an integer k of a range of n.
constexpr uint64_t kPreferredPath = 0;
constexpr uint64_t kOpenPath = ~0ULL;
// Gives a raw draw r for which r * n / 2^64, rounded down, is k; k must be below n. The division
// rounds down, so the final 1 is needed: without it k = 1 and n = 3 would reach only 2^64 - 1,
// which gives 0.
uint64_t Pick(uint64_t k, uint64_t n) {
    __extension__ using Wide = unsigned __int128;
    return static_cast<uint64_t>((static_cast<Wide>(k) << 64) / n) + 1;
}

// Unlocked types follow the highest stage reached: 0 unlocks Miner and Civilian, 3 adds Guner, 4 all.
enum class Unlocked { Two = 0, Three = 3, Four = 4 };

// The chooser is a singleton whose pairs and repeat counter outlive a test, so each test sets the
// board first and then calls Init, which builds the pairs from it.
class TypeChooser : public ::testing::Test {
protected:
    void SetUp() override { engine::PlayerPrefs::Use(engine::PrefsStore::OpenInMemory()); }
    void TearDown() override { engine::Random::SetSource(nullptr); }

    static void Board(Levels levels, Unlocked unlocked) {
        NewCompositeManager::m_Instance()->itemMaxLevelAry = levels;
        PlayerDate::mEventValueMaxLevel = static_cast<int32_t>(unlocked);
    }
    static void Script(std::vector<uint64_t> raws) {
        engine::Random::SetSource(std::make_unique<StrictScriptedSource>(std::move(raws)));
    }

    SpawnItemTypeRule& rule_ = *SpawnItemTypeRule::m_Instance();
};

// The preferred pair lists the weaker type first, while the others stay in type order. Levels 5,
// 3, 8, 1 have their lowest at type 3 and type 1, which gives {3, 1} and leaves {0, 2}. Equal
// levels favour the lower type, and a locked type is passed over however low it is, as with 9, 9,
// 1, 1.
TEST_F(TypeChooser, ThePreferredPairIsTheTwoWeakestUnlockedTypes) {
    struct Case {
        Levels levels;
        Unlocked unlocked;
        Pair preferred;
        Pair others;
    };
    const Case cases[] = {
        {{5, 3, 8, 1}, Unlocked::Four, {3, 1}, {0, 2}}, {{4, 4, 4, 4}, Unlocked::Four, {0, 1}, {2, 3}},
        {{9, 9, 1, 1}, Unlocked::Two, {0, 1}, {2, 3}},  {{9, 6, 2, 1}, Unlocked::Three, {2, 1}, {0, 3}},
        {{2, 7, 7, 7}, Unlocked::Four, {0, 1}, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.levels));
        Board(c.levels, c.unlocked);
        rule_.Init();
        EXPECT_EQ(rule_.nowAlternativeItemAry, c.preferred);
        EXPECT_EQ(rule_.otherItemAry, c.others);
        EXPECT_EQ(rule_.lastSpawnItemType, -1);
    }
}

TEST_F(TypeChooser, PairsAreNeverRenewedWhileBothOtherTypesAreLocked) {
    Board({1, 1, 1, 1}, Unlocked::Two);
    rule_.Init();
    // The preferred pair now leads by 39 levels, but the types that could replace it are locked.
    Board({40, 40, 1, 1}, Unlocked::Two);
    EXPECT_FALSE(rule_.IsUpdateAlternativeItemAry());
}

TEST_F(TypeChooser, APairThatOutgrowsTheOthersByTwoIsRenewedAtTheNextPurchase) {
    Board({1, 1, 5, 5}, Unlocked::Four);
    rule_.Init();
    Board({5, 4, 3, 3}, Unlocked::Four);
    EXPECT_FALSE(rule_.IsUpdateAlternativeItemAry());
    // The means are now 5 and 2.5; the earlier 4.5 and 3 were only 1.5 apart.
    Board({5, 5, 3, 2}, Unlocked::Four);
    ASSERT_TRUE(rule_.IsUpdateAlternativeItemAry());

    Script({kPreferredPath, Pick(0, 2)});
    // The purchase works with the renewed pair, so index 0 is type 3, the weakest at level 2, and
    // not type 0 of the old pair.
    EXPECT_EQ(rule_.GetControlledItemType(), 3);
    EXPECT_EQ(rule_.nowAlternativeItemAry, (Pair{3, 2}));
}

TEST_F(TypeChooser, WithTheSorcererLockedTheOthersAreMeasuredByTheGuner) {
    Board({1, 1, 7, 50}, Unlocked::Three);
    rule_.Init();
    // The argument chooses the pair: false measures the others, true the preferred. Type 3 is
    // locked, so its 50 is left out and 7 stands alone; once unlocked, the mean is (7 + 50) / 2 =
    // 28.5.
    EXPECT_FLOAT_EQ(rule_.GetAverageLevelsLevel(false), 7.0f);
    EXPECT_FLOAT_EQ(rule_.GetAverageLevelsLevel(true), 1.0f);
    Board({1, 1, 7, 50}, Unlocked::Four);
    EXPECT_FLOAT_EQ(rule_.GetAverageLevelsLevel(false), 28.5f);
}

TEST_F(TypeChooser, TheThirdPreferredPickInARowSwitchesToTheOtherPreferredType) {
    Board({1, 2, 9, 9}, Unlocked::Four);
    rule_.Init();
    Script({kPreferredPath, Pick(0, 2), kPreferredPath, Pick(0, 2), kPreferredPath, Pick(0, 2)});

    EXPECT_EQ(rule_.GetControlledItemType(), 0);
    EXPECT_EQ(rule_.lastSpawnItemTime, 1);
    EXPECT_EQ(rule_.GetControlledItemType(), 0);
    EXPECT_EQ(rule_.lastSpawnItemTime, 2);
    // The draw asks for type 0 again, but two in a row are already counted, so the pair's other
    // type is given and the count restarts at 1.
    EXPECT_EQ(rule_.GetControlledItemType(), 1);
    EXPECT_EQ(rule_.lastSpawnItemTime, 1);
}

TEST_F(TypeChooser, TheFirstPurchaseAfterInitCountsOne) {
    Board({1, 2, 9, 9}, Unlocked::Four);
    // Stands for state left by earlier purchases. If Init kept it, the pick of type 1 below would
    // be the third in a row and turn into type 0.
    rule_.lastSpawnItemType = 1;
    rule_.lastSpawnItemTime = 2;
    rule_.Init();
    Script({kPreferredPath, Pick(1, 2)});

    EXPECT_EQ(rule_.GetControlledItemType(), 1);
    EXPECT_EQ(rule_.lastSpawnItemTime, 1);
}

TEST_F(TypeChooser, RepeatsOnTheOpenPathAreSwitchedOnlyByAPreferredPick) {
    Board({1, 2, 9, 9}, Unlocked::Four);
    rule_.Init();
    // The open path picks among all four types without a repeat limit, yet it feeds the same
    // counter. After three of type 0 the count is 3, so the preferred pick of type 0 gives type 1.
    Script({kOpenPath, Pick(0, 4), kOpenPath, Pick(0, 4), kOpenPath, Pick(0, 4), kPreferredPath, Pick(0, 2)});

    EXPECT_EQ(rule_.GetControlledItemType(), 0);
    EXPECT_EQ(rule_.GetControlledItemType(), 0);
    EXPECT_EQ(rule_.GetControlledItemType(), 0);
    EXPECT_EQ(rule_.lastSpawnItemTime, 3);
    EXPECT_EQ(rule_.GetControlledItemType(), 1);
    EXPECT_EQ(rule_.lastSpawnItemTime, 1);
}

TEST_F(TypeChooser, TheOpenPathDrawsAgainUntilItHitsAnUnlockedType) {
    // Stage 2 reached: the draw covers types 0 to 2, but only Miner and Civilian are unlocked.
    Board({1, 1, 1, 1}, Unlocked::Two);
    PlayerDate::mEventValueMaxLevel = 2;
    rule_.Init();
    // Only the type is drawn again, not the chance: type 2 is refused twice before type 1 is
    // taken.
    Script({kOpenPath, Pick(2, 3), Pick(2, 3), Pick(1, 3)});

    EXPECT_EQ(rule_.GetControlledItemType(), 1);
}

// ---- Free cards ----

class FreeCards : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        Model().itemMaxLevelAry = {9, 9, 9, 9};
        Model().spawnBtnLevel = 2;
        PlayerDate::mPlayLevel = 1;
        PlayerDate::mEventValueMaxLevel = 0;
    }
    void TearDown() override {
        engine::Random::SetSource(nullptr);
        BoardFixture::TearDown();
    }
};

// The interval is 35 s up to level 10, then each started group of five levels adds 15 s until it
// stays at 140 s from level 41. Level 26 opens the fourth group: 35 + 4 * 15 = 95.
TEST_F(FreeCards, TheIntervalGrowsByFifteenSecondsEveryFiveArmyLevels) {
    const std::pair<int32_t, float> cases[] = {{1, 35},   {10, 35},  {11, 50},  {15, 50},
                                               {16, 65},  {25, 80},  {26, 95},  {35, 110},
                                               {36, 125}, {40, 125}, {41, 140}, {150, 140}};
    for (const auto& [level, seconds] : cases) {
        // One type alone carries the level, so the highest level decides and not the mean.
        Model().itemMaxLevelAry = {1, level, 1, 1};
        EXPECT_FLOAT_EQ(AutoSpawnFree::FreeTime(), seconds) << level;
    }
}

TEST_F(FreeCards, TheOfferedTypesGrowWithTheStage) {
    struct Case {
        int32_t stage;
        int32_t unlockedStage;
        int32_t highestDraw;
    };
    const Case cases[] = {{2, 4, 0}, {3, 4, 1}, {4, 4, 1}, {5, 0, 1}, {5, 4, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        PlayerDate::mPlayLevel = c.stage;
        PlayerDate::mEventValueMaxLevel = c.unlockedStage;
        // The largest raw draw gives the top of the range and so shows how many types are on
        // offer.
        engine::Random::SetSource(std::make_unique<StrictScriptedSource>(std::vector<uint64_t>{~0ULL}));
        EXPECT_EQ(AutoSpawnFree::RandomType(), c.highestDraw);
    }
}

TEST_F(FreeCards, TheFreeLevelIsTheLowestCardOfItsTypeOrTheSpawnLevel) {
    Put(1, NewCompositeType::Guner, 5);
    Put(4, NewCompositeType::Guner, 3);
    Put(6, NewCompositeType::Miner, 7);

    // The lowest card counts even when it is above the spawn level 2; a type without cards falls
    // back to that level.
    EXPECT_EQ(AutoSpawnFree::LowerLevel(NewCompositeType::Guner), 3);
    EXPECT_EQ(AutoSpawnFree::LowerLevel(NewCompositeType::Miner), 7);
    EXPECT_EQ(AutoSpawnFree::LowerLevel(NewCompositeType::Sorcerer), 2);
}

// The drawn Miner's lowest card is 7. In cell order the level 4 card is the first below that, and
// it wins although a later card is at 3.
TEST_F(FreeCards, TheFreeTypeGoesToTheFirstCardWhoseTypeHasALowerCard) {
    Put(1, NewCompositeType::Miner, 7);
    Put(4, NewCompositeType::Sorcerer, 4);
    Put(6, NewCompositeType::Guner, 3);
    // Stage 1 always draws the Miner.
    EXPECT_EQ(AutoSpawnFree::NewType(), NewCompositeType::Sorcerer);

    Put(1, NewCompositeType::Miner, 1);
    EXPECT_EQ(AutoSpawnFree::NewType(), NewCompositeType::Miner);
}

TEST_F(FreeCards, AFreeCardDropsAfterTheIntervalUnlessPausedOrFull) {
    AutoSpawnFree timer;
    EXPECT_FLOAT_EQ(timer.freeTime(), 35.0f);

    // One second short of the 35 s interval. The text 4_0 is an empty cell, and 0_2 is type 0 at
    // the spawn level.
    RunSeconds(34.0);
    EXPECT_EQ(CellText(0), "4_0");
    RunSeconds(1.5);
    EXPECT_EQ(CellText(0), "0_2");
    EXPECT_EQ(SavedBoard(), BoardText());

    Model().SetisPauseAutoComposite(true);
    RunSeconds(36.0);
    EXPECT_EQ(CellText(1), "4_0");
}

TEST_F(FreeCards, DestroyingTheTimerStopsItsCards) {
    { AutoSpawnFree timer; }
    // Longer than the first interval, so a callback that outlived the timer would show here.
    RunSeconds(40.0);
    EXPECT_EQ(BoardText().find("0_2"), std::string::npos);
}

}  // namespace

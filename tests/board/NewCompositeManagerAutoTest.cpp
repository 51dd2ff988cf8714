// Automatic merging of the board boost, on the synthetic board.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "board/BoardFixture.h"
#include "board/NewCompositeManager.h"
#include "engine/core/Random.h"
#include "support/ScriptedRandom.h"

namespace {

// Fixture for merges that run without a drag. Armies start at 10, above every merged level checked
// here, so a merge does not outgrow its army; the tests with level 150 cards set their own.
class AutoMerge : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        Model().itemMaxLevelAry = {10, 10, 10, 10};
    }

    // A scripted source is handed over to the engine's static generator and not kept by the
    // fixture, so without this reset it would still be in place for the next test's draws.
    void TearDown() override {
        engine::Random::SetSource(nullptr);
        BoardFixture::TearDown();
    }

    // The levels of the board's cards, lowest first.
    std::vector<int32_t> CardLevels() const {
        std::vector<int32_t> levels;
        for (int32_t cell = 0; cell < kCells; ++cell) {
            if (!Cell(cell)->ItemIsIdle()) levels.push_back(Cell(cell)->ItemLevel());
        }
        // Sorting drops the positions on purpose, since a random draw decides which of the two
        // cells keeps the merged card.
        std::sort(levels.begin(), levels.end());
        return levels;
    }
};

TEST_F(AutoMerge, PairsAreMergedOneAtATimeInBoardOrder) {
    Put(0, NewCompositeType::Miner, 3);
    Put(1, NewCompositeType::Miner, 5);
    Put(2, NewCompositeType::Miner, 3);
    Put(3, NewCompositeType::Miner, 5);
    Model().isCanAutoComposite = true;

    // Cells are searched from 0 upwards, so the level 3 pair in cells 0 and 2 goes first and the
    // 5s stay free. By 0.4 seconds the 3s have become a 4; with the boost on, the 5s then become a
    // 6, and with no pair left isAutoComposite is cleared.
    Model().AutoCompositeEnter();

    EXPECT_TRUE(Model().isAutoComposite);
    EXPECT_EQ(Model().autoItem1.Get(), Cell(0));
    EXPECT_EQ(Model().autoItem2.Get(), Cell(2));
    EXPECT_FALSE(Cell(1)->isUsing);
    EXPECT_FALSE(Cell(3)->isUsing);

    RunSeconds(0.4);
    EXPECT_EQ(CardLevels(), (std::vector<int32_t>{4, 5, 5}));
    RunSeconds(2.0);
    EXPECT_EQ(CardLevels(), (std::vector<int32_t>{4, 6}));
    EXPECT_FALSE(Model().isAutoComposite);
}

TEST_F(AutoMerge, ASecondEnterWhileAMergeRunsStartsNoSecondMerge) {
    Put(0, NewCompositeType::Miner, 3);
    Put(1, NewCompositeType::Miner, 3);
    Put(2, NewCompositeType::Civilian, 5);
    Put(3, NewCompositeType::Civilian, 5);

    Model().AutoCompositeEnter();
    // The Civilian pair is free to merge, so it is the running merge that stops this call from
    // taking it. The boost is off, which is why the pair is still there after two seconds.
    Model().AutoCompositeEnter();

    EXPECT_EQ(Model().autoItem1.Get(), Cell(0));
    EXPECT_FALSE(Cell(2)->isUsing);
    EXPECT_FALSE(Cell(3)->isUsing);
    RunSeconds(2.0);
    EXPECT_EQ(CardLevels(), (std::vector<int32_t>{4, 5, 5}));
}

TEST_F(AutoMerge, AFlagLeftByAMergeThatLandedDoesNotBlockTheNextBoost) {
    Put(0, NewCompositeType::Miner, 3);
    Put(1, NewCompositeType::Miner, 3);
    Put(2, NewCompositeType::Civilian, 5);
    Put(3, NewCompositeType::Civilian, 5);
    // The boost is off, so the first merge's end never clears the flag.
    Model().AutoCompositeEnter();
    RunSeconds(2.0);
    ASSERT_TRUE(Model().isAutoComposite);

    // isAutoComposite is still true here, yet this call must start a merge. Together with the test
    // above, this means the flag alone cannot tell whether a merge is under way.
    Model().AutoCompositeEnter();

    EXPECT_TRUE(Cell(2)->isUsing);
    EXPECT_TRUE(Cell(3)->isUsing);
}

TEST_F(AutoMerge, TheCoinFlipDecidesWhichCardMovesOntoTheOther) {
    struct Case {
        uint64_t raw;
        int32_t emptied;
        int32_t merged;
    };
    // Raw 0 moves the first argument's card, in cell 4, onto cell 9; all bits set moves cell 9's
    // card onto cell 4.
    const Case cases[] = {{0, 4, 9}, {~0ULL, 9, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        Put(4, NewCompositeType::Guner, 2);
        Put(9, NewCompositeType::Guner, 2);
        engine::Random::SetSource(std::make_unique<StrictScriptedSource>(std::vector<uint64_t>{c.raw}));

        Model().AutoComposite(Cell(4), Cell(9));
        RunSeconds(1.0);

        EXPECT_EQ(CellText(c.emptied), "4_0");
        EXPECT_EQ(CellText(c.merged), "2_3");
        Clear(c.merged);
    }
}

TEST_F(AutoMerge, EmptyBusyAndTopLevelCardsNeverPair) {
    Model().itemMaxLevelAry = {150, 150, 150, 150};
    Put(0, NewCompositeType::Guner, 150);
    Put(5, NewCompositeType::Guner, 150);
    Put(6, NewCompositeType::Miner, 8);
    Put(7, NewCompositeType::Miner, 8);
    Cell(7)->isUsing = true;

    NewCompositeItem* first = nullptr;
    NewCompositeItem* second = nullptr;
    // A failed search must leave the output null and no card marked, or an idle card would be kept
    // out of later merges.
    EXPECT_FALSE(Model().DetectedComposite(first, second));
    EXPECT_EQ(first, nullptr);
    EXPECT_FALSE(Cell(0)->isUsing);
    EXPECT_FALSE(Cell(6)->isUsing);

    Cell(7)->isUsing = false;
    // A successful search also marks both cards busy, so it claims the pair and is no plain query.
    EXPECT_TRUE(Model().DetectedComposite(first, second));
    EXPECT_EQ(first, Cell(6));
    EXPECT_EQ(second, Cell(7));
    EXPECT_TRUE(Cell(6)->isUsing);
    EXPECT_TRUE(Cell(7)->isUsing);
}

TEST_F(AutoMerge, OnlyIdleEqualCardsBelowTheTopLevelCanMergeOnTheirOwn) {
    struct Case {
        const char* name;
        NewCompositeType typeA;
        int32_t levelA;
        NewCompositeType typeB;
        int32_t levelB;
        bool busy;
        bool expected;
    };
    const Case cases[] = {
        {"equal", NewCompositeType::Civilian, 4, NewCompositeType::Civilian, 4, false, true},
        {"other level", NewCompositeType::Civilian, 4, NewCompositeType::Civilian, 5, false, false},
        {"other type", NewCompositeType::Civilian, 4, NewCompositeType::Guner, 4, false, false},
        {"top level", NewCompositeType::Civilian, 150, NewCompositeType::Civilian, 150, false, false},
        {"busy", NewCompositeType::Civilian, 4, NewCompositeType::Civilian, 4, true, false},
        {"empty", NewCompositeType::None, 0, NewCompositeType::None, 0, false, false},
    };
    Model().itemMaxLevelAry = {150, 150, 150, 150};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(0, c.typeA, c.levelA);
        Put(1, c.typeB, c.levelB);
        // Written in each round, so the mark of the busy row does not carry over into the empty
        // one.
        Cell(1)->isUsing = c.busy;
        EXPECT_EQ(NewCompositeManager::IsCanAutoComposite(Cell(0), Cell(1)), c.expected);
    }
}

TEST_F(AutoMerge, PausingStopsNewMergesAndResumingStartsOneAtOnce) {
    Model().isCanAutoComposite = true;
    Model().SetisPauseAutoComposite(true);
    Put(0, NewCompositeType::Sorcerer, 2);
    Put(1, NewCompositeType::Sorcerer, 2);

    Model().JudgeAutoCompositeAgain();
    EXPECT_FALSE(Cell(0)->isUsing);

    // The setter starts the merge itself; no Enter or Judge call follows it.
    Model().SetisPauseAutoComposite(false);
    EXPECT_TRUE(Cell(0)->isUsing);
    EXPECT_TRUE(Cell(1)->isUsing);
    EXPECT_TRUE(Model().isAutoComposite);
}

TEST_F(AutoMerge, PausingTheBoardPausesBothTheMergesAndTheDoubleIncome) {
    Model().isPauseCompound(true);
    EXPECT_TRUE(Model().isPauseAutoComposite());
    EXPECT_TRUE(Model().isPauseFiveCountDown());

    Model().isPauseCompound(false);
    EXPECT_FALSE(Model().isPauseAutoComposite());
    EXPECT_FALSE(Model().isPauseFiveCountDown());
}

TEST_F(AutoMerge, FoldingDuringAMergeLetsItLandAndStartsNoOther) {
    Put(0, NewCompositeType::Miner, 3);
    Put(1, NewCompositeType::Miner, 3);
    Put(2, NewCompositeType::Civilian, 5);
    Put(3, NewCompositeType::Civilian, 5);
    Model().isCanAutoComposite = true;
    Model().AutoCompositeEnter();

    Model().isPauseCompound(true);
    // The pause came after take-off, so the Miner merge still yields its 4. The 5s wait for the
    // release, which starts them without a further call.
    RunSeconds(2.0);
    EXPECT_EQ(CardLevels(), (std::vector<int32_t>{4, 5, 5}));

    Model().isPauseCompound(false);
    EXPECT_TRUE(Cell(2)->isUsing);
    RunSeconds(2.0);
    EXPECT_EQ(CardLevels(), (std::vector<int32_t>{4, 6}));
}

}  // namespace

/*
 * Runs the board model's rules against the fixture's sixteen cells and compares the outcome as
 * text, where a cell reads as type_level and 4_0 is an empty one. A test seeds the model's public
 * arrays or the PlayerPrefs keys, calls a rule, lets RunSeconds play the animation that rule
 * began, and then reads the cells, army levels and stored strings. Army levels are raised first
 * wherever cards have to stay put, because a card that reaches its army level leaves its cell for
 * the tile. The model, PlayerDate, PlayerPrefs and UIManager are shared, so set-up and tear-down
 * reset what these tests change there.
 */
#include "board/NewCompositeManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "board/BoardFixture.h"
#include "board/UI_ItemShow.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "framework/UIManager.h"

using engine::GameObject;
using engine::LogLevel;
using engine::Object;
using engine::PlayerPrefs;
using engine::Ref;

namespace {

using Levels = std::array<int32_t, 4>;

// Joins the copies with bars between them and none at either end, which is why the first copy gets
// no separator. Repeat("4_0", 3) gives 4_0|4_0|4_0, and a count of zero gives an empty string.
std::string Repeat(const std::string& entry, int32_t count) {
    std::string text;
    for (int32_t i = 0; i < count; ++i)
        text += (i == 0 ? "" : "|") + entry;
    return text;
}

// The saved form of a board with sixteen empty cells, against which whole records are compared.
const std::string kEmptyBoard = Repeat("4_0", 16);

// Adds account values and optional display tiles to the base board. A test that does not call
// MakeTiles runs the fly-to-tile rules with no tile published, and the army level must still
// change there.
class BoardModel : public BoardFixture {
protected:
    // The base set-up runs first and the account values are written after it. They belong to
    // PlayerDate and not to the fixture, so coins from an earlier test would otherwise carry over
    // into the price checks.
    void SetUp() override {
        BoardFixture::SetUp();
        PlayerDate::mCoinCount = "0";
        // Miner and Civilian unlocked only.
        PlayerDate::mEventValueMaxLevel = 0;
    }

    // The order matters: the manager's pointer is cleared before the tiles it refers to are freed,
    // and the tiles go before the base fixture takes down the rest. Freeing them first would leave
    // the manager pointing at dead memory.
    void TearDown() override {
        UIManager::m_Instance()->UI_ItemShow = nullptr;
        tiles_.reset();
        BoardFixture::TearDown();
    }

    // Fills every cell with a card that pairs with no other.
    void FillWithDistinctCards() {
        // Types repeat every four cells but levels run from 20 to 35 without a repeat, so no two
        // cards share both. Cell 0 gets type 0 at level 20 and cell 5 gets type 1 at level 25.
        // Callers set army levels of 50 or more beforehand to stay above these cards.
        for (int32_t cell = 0; cell < kCells; ++cell)
            Put(cell, static_cast<NewCompositeType>(cell % 4), 20 + cell);
    }

    // Four display tiles over bare objects, published as the home panel does; each shows its army level
    // as it stands now.
    void MakeTiles() {
        // The four children are created before UI_ItemShow, which receives only their root. Set
        // itemMaxLevelAry before calling this, since the tiles take their levels at this moment.
        GameObject* root = GameObject::Create("Tiles", BoardCanvas()->GetTransform());
        for (int32_t i = 0; i < 4; ++i)
            GameObject::Create("Tile" + std::to_string(i), root->GetTransform());
        tiles_ = std::make_unique<UI_ItemShow>(root);
        UIManager::m_Instance()->UI_ItemShow = tiles_.get();
    }

    // Owns the tiles that UIManager merely points to; null until MakeTiles runs.
    std::unique_ptr<UI_ItemShow> tiles_;
};

// ---- Records ----

TEST_F(BoardModel, AFirstStartGivesAnEmptyBoardArmyLevelsOneAndThreeTickets) {
    // Nothing is stored by this test beforehand, so each value below has to come from a default
    // that Init supplies.
    Model().Init();

    EXPECT_EQ(BoardText(), kEmptyBoard);
    EXPECT_EQ(Model().itemMaxLevelAry, (Levels{1, 1, 1, 1}));
    EXPECT_EQ(Model().shopItemLevelAry, (std::vector<int32_t>{1, 1, 1, 1}));
    EXPECT_EQ(Model().spawnBtnLevel, 1);
    // The default of -1 tells a count that was really stored from a key that is absent.
    EXPECT_EQ(PlayerPrefs::GetInt("ticketTcount", -1), 3);
    EXPECT_EQ(Model().isCompositeAry, (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(PlayerDate::CompositeCoins, (std::vector<std::string>{"150", "180", "200", "218"}));
    EXPECT_EQ(PlayerDate::OverAgainCoinCounts.size(), 10u);
}

// Reading lowers a count above three but never tops up a smaller one: 7 becomes 3 while 2 stays 2.
// The result is written back under the same key, which is where the check looks.
TEST_F(BoardModel, TheTicketCountIsCappedAtTheDailyGrant) {
    const std::pair<int32_t, int32_t> cases[] = {{7, 3}, {2, 2}, {3, 3}};
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        PlayerPrefs::SetInt("ticketTcount", stored);
        Model().GetTicketCount();
        EXPECT_EQ(PlayerPrefs::GetInt("ticketTcount", -1), expected);
    }
}

// Each entry is judged alone. A number from 1 to 150 is kept, and anything else becomes 1 without
// disturbing its neighbours, so "5|x|7|1" loads as 5, 1, 7, 1. Values past the fourth are dropped
// with a warning.
TEST_F(BoardModel, LevelListsReadEachStoredLevelAndStartOverWhereOneIsBadOrMissing) {
    struct Case {
        const char* stored;
        // Levels in memory before the load. With sevens here, "5|3" must still end as 5, 3, 1, 1,
        // which proves that a missing entry becomes 1 and does not keep the old level.
        Levels before;
        Levels expected;
        // Every entry the warning must name; none when nothing is logged.
        std::vector<const char*> named;
    };
    const Case cases[] = {
        {"12|9|5|1", {1, 1, 1, 1}, {12, 9, 5, 1}, {}},
        {"", {7, 7, 7, 7}, {1, 1, 1, 1}, {}},
        {"5|3", {1, 1, 1, 1}, {5, 3, 1, 1}, {"entry 2 missing", "entry 3 missing"}},
        {"5|3", {7, 7, 7, 7}, {5, 3, 1, 1}, {"entry 2 missing", "entry 3 missing"}},
        {"5|x|7|1", {1, 1, 1, 1}, {5, 1, 7, 1}, {"entry 1 'x'"}},
        {"0|151|-3|4", {9, 9, 9, 9}, {1, 1, 1, 4}, {"entry 0 '0'", "entry 1 '151'", "entry 2 '-3'"}},
        {"1|2|3|4|5", {1, 1, 1, 1}, {1, 2, 3, 4}, {"5 values for 4"}},
        {"|||", {1, 1, 1, 1}, {1, 1, 1, 1}, {"entry 0 ''", "entry 3 ''"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        engine::LogCapture log;
        PlayerPrefs::SetString("itemMaxLevel", c.stored);
        Model().itemMaxLevelAry = c.before;
        Model().GetItemMaxLevel();
        EXPECT_EQ(Model().itemMaxLevelAry, c.expected);
        // The key has to appear in a warning exactly when the case names an entry, so an empty
        // record must load its four ones silently.
        EXPECT_EQ(log.Has(LogLevel::Warning, "itemMaxLevel"), !c.named.empty());
        for (const char* entry : c.named)
            EXPECT_TRUE(log.Has(LogLevel::Warning, entry)) << entry;
    }

    // The upgrade-tile levels start from an empty list, so a short one used to leave zeros behind.
    engine::LogCapture log;
    PlayerPrefs::SetString("shopItemLevel", "4");
    // An emptied vector gives the loader no length to go by, so it has to size the list to four
    // itself.
    Model().shopItemLevelAry.clear();
    Model().GetShopItemLevel();
    EXPECT_EQ(Model().shopItemLevelAry, (std::vector<int32_t>{4, 1, 1, 1}));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "shopItemLevel"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "entry 3 missing"));
}

// Saving also fills a second array, rotated left by one: 12, 9, 5, 1 becomes 9, 5, 1, 12. The
// stored string keeps the board's order, so an index into one array does not fit the other.
TEST_F(BoardModel, ArmyLevelsAreSavedAndCopiedInBattleOrder) {
    Model().itemMaxLevelAry = {12, 9, 5, 1};
    Model().SetItemMaxLevel();

    EXPECT_EQ(Model().itemMaxLevelAryToGame, (Levels{9, 5, 1, 12}));
    EXPECT_EQ(PlayerPrefs::GetString("itemMaxLevel"), "12|9|5|1");
}

TEST_F(BoardModel, TheBoardIsSavedInItsRecordFormAndLoadsBack) {
    Model().itemMaxLevelAry = {50, 50, 50, 50};
    Put(0, NewCompositeType::Miner, 3);
    Put(15, NewCompositeType::Sorcerer, 42);
    Model().SetAllItemToLocal();
    const std::string saved = SavedBoard();
    // Cells are written in board order as type, underscore, level. The Miner in cell 0 gives 0_3,
    // the Sorcerer in cell 15 gives 3_42, and fourteen empty cells lie between them.
    EXPECT_EQ(saved, "0_3|" + Repeat("4_0", 14) + "|3_42");

    // Both cards are removed so that the load cannot pass on what the save left standing.
    Clear(0);
    Clear(15);
    Model().InitAllItem();
    EXPECT_EQ(BoardText(), saved);
}

// A short record is filled up with empty cells, surplus entries are ignored, and an unreadable or
// out-of-range entry empties its own cell only. One load gives at most one warning: "a_3|1_x" has
// two bad cells and still counts as 1. An entry with no text at all is taken as an empty cell and
// gives no warning.
TEST_F(BoardModel, BadBoardRecordsLoadTheirBadCellsEmptyAndKeepTheOthers) {
    struct Case {
        std::string stored;
        std::string expected;
        int warnings;
    };
    const std::string tail14 = Repeat("4_0", 14);
    const Case cases[] = {
        {"0_3|1_5", "0_3|1_5|" + tail14, 1},
        {"0_3|" + Repeat("4_0", 15) + "|2_9", "0_3|" + Repeat("4_0", 15), 1},
        {"03|1_5|" + tail14, "4_0|1_5|" + tail14, 1},
        {"a_3|1_x|" + tail14, kEmptyBoard, 1},
        {"7_3|1_5|" + tail14, "4_0|1_5|" + tail14, 1},
        {"2_151|2_0|" + tail14, kEmptyBoard, 1},
        {"-1_3|4_9|" + tail14, kEmptyBoard, 1},
        {"|1_5|" + tail14, "4_0|1_5|" + tail14, 0},
    };
    // With the army at the top level, no card in these records can stand above it and raise it
    // during the load.
    Model().itemMaxLevelAry = {150, 150, 150, 150};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        engine::LogCapture log;
        PlayerPrefs::SetString("AllItemFromBoard", c.stored);
        Model().InitAllItem();
        EXPECT_EQ(BoardText(), c.expected);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings);
    }
}

// The result of 9 depends on the order inside Init: the stored army levels are read first and the
// board afterwards. Reading them the other way round would put the stored 3 back over the raised
// level. The card stays in its cell, and the stored string is not rewritten.
TEST_F(BoardModel, AStoredCardAboveItsArmyLevelRaisesTheLevelInMemoryOnly) {
    PlayerPrefs::SetString("itemMaxLevel", "3|1|1|1");
    PlayerPrefs::SetString("AllItemFromBoard", "0_9|" + Repeat("4_0", 15));
    Model().Init();

    EXPECT_EQ(Model().itemMaxLevelAry[0], 9);
    EXPECT_EQ(CellText(0), "0_9");
    EXPECT_EQ(PlayerPrefs::GetString("itemMaxLevel"), "3|1|1|1");
}

// Row 1 has four fields, and dropping the first two leaves 150 and 180. Row 2 has a single field,
// fewer than are to be skipped, and row 3 lies past the last line; both must give an empty list
// and not an out-of-range read.
TEST_F(BoardModel, EconomyRowsArePeeledPastTheirTwoLeadingFields) {
    const std::vector<std::string> lines{"key,description,values", "CompositeCoins,prices,150,180", "short"};
    EXPECT_EQ(NewCompositeManager::PeelConfigData(lines, 2, 1), (std::vector<std::string>{"150", "180"}));
    EXPECT_TRUE(NewCompositeManager::PeelConfigData(lines, 2, 2).empty());
    EXPECT_TRUE(NewCompositeManager::PeelConfigData(lines, 2, 3).empty());
}

TEST_F(BoardModel, TimersAndCountersKeepAllSixtyFourBitsThroughTheirKeys) {
    // Member pointers let one loop put each timer through the same save and load, so another timer
    // needs only another row.
    struct Timer {
        const char* key;
        int64_t NewCompositeManager::*field;
        void (NewCompositeManager::*set)();
        void (NewCompositeManager::*get)();
    };
    using M = NewCompositeManager;
    // A key need not match its field: autoCompositeTimer is stored under autoCoinsComposite. These
    // are the names that saved games use, so changing one would lose the values already stored.
    const Timer timers[] = {
        {"doubleCoinsTimer", &M::doubleCoinsTimer, &M::SetDoubleCoinsTimer, &M::GetDoubleCoinsTimer},
        {"autoCoinsComposite", &M::autoCompositeTimer, &M::SetAutoCompositeTimer, &M::GetAutoCompositeTimer},
        {"expressShowTimer", &M::expressShowTimer, &M::SetExpressShowTimer, &M::GetExpressShowTimer},
        {"shopFreeTimer", &M::shopFreeTimer, &M::SetShopFreeTimer, &M::GetShopFreeTimer},
        {"outlineTime", &M::outlineTime, &M::SetOutlineTime, &M::GetOutlineTime},
        {"shopAdClickTimer", &M::shopAdClickTimer, &M::SetShopAdClickTimer, &M::GetShopAdClickTimer},
        {"shopFYTcountDown", &M::shopFYTcountDown, &M::SetShopFYTcountDown, &M::GetShopFYTcountDown},
        {"inGameTime", &M::inGameTime, &M::SetInGameTime, &M::GetInGameTime},
    };
    // Larger than 4,294,967,295, the highest unsigned 32-bit value, so a narrowing anywhere on the
    // way to the store or back would change it.
    constexpr int64_t kStamp = 5'000'000'123LL;
    NewCompositeManager& model = Model();
    for (const Timer& timer : timers) {
        SCOPED_TRACE(timer.key);
        model.*timer.field = kStamp;
        (model.*timer.set)();
        // Zeroed between save and load, so the stamp can only return from the store.
        model.*timer.field = 0;
        (model.*timer.get)();
        EXPECT_EQ(model.*timer.field, kStamp);
        EXPECT_EQ(PlayerPrefs::GetLong(timer.key), kStamp);
    }
}

TEST_F(BoardModel, SettingTheAdvertisementCountSavesIt) {
    // The expected 1 relies on the count starting at 0. The setter writes through to the store at
    // once, while a value put straight into the store is taken up by calling GetADCOUNT.
    Model().SetADCOUNT(Model().ADCOUNT() + 1);
    EXPECT_EQ(PlayerPrefs::GetInt("ADCOUNT", -1), 1);
    PlayerPrefs::SetInt("ADCOUNT", 4);
    Model().GetADCOUNT();
    EXPECT_EQ(Model().ADCOUNT(), 4);
}

// The purchase count goes on growing after the price step has stopped at five, so the sixth
// purchase leaves 6 and 5. Both counters are stored after each purchase.
TEST_F(BoardModel, EachPurchaseTakesAtMostOnePriceStepAndTheSixthStaysAtFive) {
    for (int32_t purchase = 1; purchase <= 6; ++purchase) {
        SCOPED_TRACE(purchase);
        Model().AddBuyCompositeAllCount();
        EXPECT_EQ(Model().buyCompositeAllCount, purchase);
        EXPECT_EQ(Model().UpCoinsPriceCount, std::min(purchase, 5));
        EXPECT_EQ(PlayerPrefs::GetInt("buyCompositeAllCount", -1), purchase);
        EXPECT_EQ(PlayerPrefs::GetInt("UpCoinsPriceCount", -1), std::min(purchase, 5));
    }
}

TEST_F(BoardModel, APriceStepWaitsForItsPurchaseCount) {
    // The current step is the index of the next threshold. Purchase 1 is below 2 and gives no
    // step, purchase 2 reaches it and gives step 1, purchase 3 is below 4 and changes nothing, and
    // purchase 4 gives step 2.
    TheUtils()->BuyCountUpCoinsAry = {2, 4, 6, 8, 10};
    const int32_t expectedSteps[] = {0, 1, 1, 2, 2, 3};
    for (int32_t step : expectedSteps) {
        Model().AddBuyCompositeAllCount();
        EXPECT_EQ(Model().UpCoinsPriceCount, step) << "after " << Model().buyCompositeAllCount;
    }
}

// ---- Board rules ----

TEST_F(BoardModel, TheFirstEmptyCellInBoardOrderTakesTheNextCard) {
    Model().itemMaxLevelAry = {50, 50, 50, 50};
    FillWithDistinctCards();
    // Starts as a real cell, so the null afterwards proves that IsFullGrid overwrites its argument
    // on a full board too.
    NewCompositeItem* empty = Cell(0);
    EXPECT_TRUE(Model().IsFullGrid(empty));
    EXPECT_EQ(empty, nullptr);

    // Cell 9 is cleared before cell 4, so getting cell 4 back shows that board order decides and
    // not the order of clearing.
    Clear(9);
    Clear(4);
    EXPECT_FALSE(Model().IsFullGrid(empty));
    EXPECT_EQ(empty, Cell(4));
    EXPECT_FALSE(Model().IsFullGrid());
}

// A pair needs the same card type, the same level and a level below 150. Two empty cells agree in
// type and level but do not count, and two cards at 150 have no higher level to merge into.
TEST_F(BoardModel, OnlyTwoCardsThatCanMergeCountAsACompoundPair) {
    struct Case {
        const char* name;
        // Cell, type and level laid over the distinct cards; None with level 0 empties the cell.
        std::vector<std::tuple<int32_t, NewCompositeType, int32_t>> changes;
        bool expected;
    };
    const Case cases[] = {
        {"full board of distinct cards", {}, false},
        {"two empty cells", {{3, NewCompositeType::None, 0}, {8, NewCompositeType::None, 0}}, false},
        {"two level-150 cards",
         {{3, NewCompositeType::Guner, 150}, {8, NewCompositeType::Guner, 150}},
         false},
        {"two equal cards far apart",
         {{0, NewCompositeType::Guner, 7}, {15, NewCompositeType::Guner, 7}},
         true},
        {"same level, other types",
         {{0, NewCompositeType::Guner, 7}, {15, NewCompositeType::Miner, 7}},
         false},
        {"two level-149 cards", {{1, NewCompositeType::Miner, 149}, {2, NewCompositeType::Miner, 149}}, true},
    };
    Model().itemMaxLevelAry = {150, 150, 150, 150};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Refilled for each case, which wipes out the changes of the case before.
        FillWithDistinctCards();
        for (const auto& [cell, type, level] : c.changes)
            Put(cell, type, level);
        EXPECT_EQ(Model().IsCanCompound(), c.expected);
    }
}

// The first argument is the source, which ends empty, and the second is the target, which takes
// the new level. An army level of 10 keeps the resulting level-6 card on the board.
TEST_F(BoardModel, TwoEqualCardsMergeIntoOneALevelHigherAndTheBoardIsSaved) {
    Model().itemMaxLevelAry = {1, 1, 10, 1};
    Put(0, NewCompositeType::Guner, 5);
    Put(1, NewCompositeType::Guner, 5);

    Model().Composite2Items(Cell(0), Cell(1));
    // Both cards are busy from the call itself, before any time has passed, so that no press or
    // drop can take them in the middle of the merge.
    EXPECT_TRUE(Cell(0)->isUsing);
    EXPECT_TRUE(Cell(1)->isUsing);

    RunSeconds(1.0);
    EXPECT_EQ(CellText(0), "4_0");
    EXPECT_EQ(CellText(1), "2_6");
    EXPECT_FALSE(Cell(1)->isUsing);
    EXPECT_EQ(SavedBoard(), BoardText());
}

TEST_F(BoardModel, TwoLevel149CardsMergeIntoALevel150CardThatStays) {
    // The army level is already at the top, so the new level-150 card cannot raise it and stays in
    // its cell.
    Model().itemMaxLevelAry = {150, 1, 1, 1};
    Put(4, NewCompositeType::Miner, 149);
    Put(5, NewCompositeType::Miner, 149);

    Model().Composite2Items(Cell(4), Cell(5));
    RunSeconds(1.0);

    EXPECT_EQ(CellText(4), "4_0");
    EXPECT_EQ(CellText(5), "0_150");
    EXPECT_EQ(Model().itemMaxLevelAry[0], 150);
}

// The first pair differs in type, and the second is equal but already at 150. No time is run
// before the checks, so a swap has to be complete when the call returns. Storing the board after a
// swap is left to the caller.
TEST_F(BoardModel, CardsThatCannotMergeSwapWithoutAnimationOrSave) {
    Model().itemMaxLevelAry = {150, 150, 150, 150};
    Put(0, NewCompositeType::Miner, 3);
    Put(1, NewCompositeType::Civilian, 5);
    Put(2, NewCompositeType::Guner, 150);
    Put(3, NewCompositeType::Guner, 150);

    Model().Composite2Items(Cell(0), Cell(1));
    Model().Composite2Items(Cell(2), Cell(3));

    EXPECT_EQ(CellText(0), "1_5");
    EXPECT_EQ(CellText(1), "0_3");
    EXPECT_EQ(CellText(2), "2_150");
    EXPECT_EQ(CellText(3), "2_150");
    for (int32_t cell = 0; cell < 4; ++cell)
        EXPECT_FALSE(Cell(cell)->isUsing) << cell;
    EXPECT_EQ(SavedBoard(), "");
}

// Two level-6 cards make a 7, which equals the army's 7. The card then merges a second time, with
// the tile: the army level becomes 8 and both cells end empty. The two seconds cover the merge and
// the flight after it.
TEST_F(BoardModel, AMergeThatReachesTheArmyLevelFliesIntoTheTileAndRaisesIt) {
    Model().itemMaxLevelAry = {1, 1, 7, 1};
    Put(6, NewCompositeType::Guner, 6);
    Put(7, NewCompositeType::Guner, 6);

    Model().Composite2Items(Cell(6), Cell(7));
    RunSeconds(2.0);

    EXPECT_EQ(Model().itemMaxLevelAry[2], 8);
    EXPECT_EQ(CellText(6), "4_0");
    EXPECT_EQ(CellText(7), "4_0");
    EXPECT_EQ(PlayerPrefs::GetString("itemMaxLevel"), "1|1|8|1");
    EXPECT_EQ(SavedBoard(), kEmptyBoard);
}

// Level 10 is above the army's 4 and not equal to it, so the two change places: the tile takes 10
// and the old 4 comes back to the cell. An equal level would have raised the tile by one instead.
TEST_F(BoardModel, ACardBoughtAboveItsArmyLevelSwapsWithTheTile) {
    Model().itemMaxLevelAry = {1, 4, 1, 1};
    MakeTiles();

    ASSERT_TRUE(Model().SpawnItem("", NewCompositeType::Civilian, 10));
    RunSeconds(2.0);

    EXPECT_EQ(Model().itemMaxLevelAry[1], 10);
    EXPECT_EQ(CellText(0), "1_4");
    EXPECT_FALSE(Cell(0)->isUsing);
    EXPECT_EQ(PlayerPrefs::GetString("itemMaxLevel"), "1|10|1|1");
}

// None and -1 mean that the caller made no choice, and the model fills in type 2 at level 3. Cell
// 0 is taken, so the card lands in cell 1, and the board is stored without any time being run.
TEST_F(BoardModel, AFreeSpawnWithoutTypeOrLevelPlacesALevelThreeGuner) {
    Model().itemMaxLevelAry = {9, 9, 9, 9};
    Put(0, NewCompositeType::Miner, 1);

    ASSERT_TRUE(Model().SpawnItem("", NewCompositeType::None, -1));

    EXPECT_EQ(CellText(1), "2_3");
    EXPECT_EQ(SavedBoard(), BoardText());
    EXPECT_EQ(PlayerDate::mCoinCount, "0");
}

// Coins are kept as text but compared and subtracted as numbers: 150 does not cover 500, while a
// price of 100 leaves 50. The refused purchase comes first and must leave both the cell and the
// coins untouched for the second.
TEST_F(BoardModel, ABoughtCardTakesItsPriceAndACardWithoutCoinsIsNotPlaced) {
    Model().itemMaxLevelAry = {9, 9, 9, 9};
    PlayerDate::mCoinCount = "150";

    EXPECT_FALSE(Model().SpawnItem("500", NewCompositeType::Miner, 2));
    EXPECT_EQ(CellText(0), "4_0");
    EXPECT_EQ(PlayerDate::mCoinCount, "150");

    EXPECT_TRUE(Model().SpawnItem("100", NewCompositeType::Miner, 2));
    EXPECT_EQ(CellText(0), "0_2");
    EXPECT_EQ(PlayerDate::mCoinCount, "50");
}

TEST_F(BoardModel, BuyingOnAFullBoardPlacesNothingAndTakesNoCoin) {
    Model().itemMaxLevelAry = {50, 50, 50, 50};
    FillWithDistinctCards();
    const std::string before = BoardText();
    // Far more than the price, so the refusal can only come from the lack of space.
    PlayerDate::mCoinCount = "1000";

    EXPECT_FALSE(Model().SpawnItem("100", NewCompositeType::Miner, 2));
    EXPECT_EQ(BoardText(), before);
    EXPECT_EQ(PlayerDate::mCoinCount, "1000");
}

TEST_F(BoardModel, AHeldCardThatReachesTheArmyLevelIsLetGoAndFlies) {
    Model().itemMaxLevelAry = {5, 1, 1, 1};
    Put(2, NewCompositeType::Miner, 5);
    PressCell(2);
    ASSERT_TRUE(Judge(2)->isSelect);
    ASSERT_TRUE(Model().isPointDown);

    // Level 5 equals the army level, so the card leaves while the pointer still holds it. The hold
    // is checked before any time runs, because it has to end before the flight does; otherwise the
    // drag and the flight would both move the card.
    Model().JudgeItemWithShowItem(Cell(2), -1);

    EXPECT_FALSE(Model().isPointDown);
    EXPECT_FALSE(Judge(2)->isSelect);
    RunSeconds(1.0);
    EXPECT_EQ(Model().itemMaxLevelAry[0], 6);
    EXPECT_EQ(CellText(2), "4_0");
}

TEST_F(BoardModel, AHeldCardRefusedByABusyTileGoesHomeAndIsNotLeftBusy) {
    Model().itemMaxLevelAry = {5, 1, 1, 1};
    MakeTiles();
    // Makes the tile act as if another card were already on its way to it, so it refuses this one.
    // The refusal has to undo the whole hold, since a card left busy would refuse later presses.
    tiles_->Tile(NewCompositeType::Miner)->isItemFlyTo = true;
    Put(2, NewCompositeType::Miner, 5);
    PressCell(2);

    Model().JudgeItemWithShowItem(Cell(2), -1);
    RunSeconds(1.0);

    EXPECT_EQ(CellText(2), "0_5");
    EXPECT_FALSE(Cell(2)->isUsing);
    EXPECT_FALSE(Judge(2)->isSelect);
    EXPECT_FALSE(Model().isPointDown);
    EXPECT_EQ(Model().itemMaxLevelAry[0], 5);
}

// Level 7 is below the army's 8 and stays. The level-150 card equals its army level, but there is
// no higher level to reach, so it stays too and must not be left busy.
TEST_F(BoardModel, CardsBelowTheArmyLevelOrAtTheTopLevelStayOnTheBoard) {
    Model().itemMaxLevelAry = {8, 150, 1, 1};
    Put(0, NewCompositeType::Miner, 7);
    Put(1, NewCompositeType::Civilian, 150);

    Model().JudgeItemWithShowItem(Cell(0), -1);
    Model().JudgeItemWithShowItem(Cell(1), -1);
    RunSeconds(1.0);

    EXPECT_EQ(CellText(0), "0_7");
    EXPECT_EQ(CellText(1), "1_150");
    EXPECT_EQ(Model().itemMaxLevelAry, (Levels{8, 150, 1, 1}));
    EXPECT_FALSE(Cell(1)->isUsing);
}

// An empty cell has type 4, which is one past the last index of the four army levels, so it has to
// be turned away before any look-up.
TEST_F(BoardModel, AnEmptyCellJudgedAgainstItsTileOnlyLogsItsType) {
    engine::LogCapture log;
    Model().JudgeItemWithShowItem(Cell(0), -1);
    EXPECT_TRUE(log.Has("类型或者等级错误 4"));
    EXPECT_EQ(Model().itemMaxLevelAry, (Levels{1, 1, 1, 1}));
}

TEST_F(BoardModel, TheArmyLevelTestTakesOnlyCardTypesAndLevelsUpTo150) {
    Model().itemMaxLevelAry = {5, 5, 5, 5};
    struct Case {
        int32_t type;
        int32_t level;
        bool expected;
    };
    // The level must be strictly above the army's: 6 beats 5, but 5 does not. Types 4 and -1 lie
    // outside the array and must give false without being used as an index.
    const Case cases[] = {{0, 6, true},  {0, 5, false},  {3, 150, true}, {3, 151, false},
                          {4, 9, false}, {-1, 9, false}, {2, -6, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(Model().IsBeyondItemMaxLevel(c.type, c.level), c.expected) << c.type << " " << c.level;
    }
}

// A gap of exactly three changes nothing: 4 minus 1 is 3, so the level stays at 1. For army level
// 9 the gap is 8, and the upgrade level jumps to 6, three below the army, and is stored.
TEST_F(BoardModel, UpgradeCardsFollowTheArmyOnceTheGapExceedsThree) {
    Model().shopItemLevelAry = {1, 1, 1, 1};
    Model().itemMaxLevelAry = {4, 1, 9, 1};

    Model().JudgeUpdateShopLevel(0, 4);
    EXPECT_EQ(Model().shopItemLevelAry[0], 1);

    Model().JudgeUpdateShopLevel(2, 9);
    EXPECT_EQ(Model().shopItemLevelAry[2], 6);
    EXPECT_EQ(PlayerPrefs::GetString("shopItemLevel"), "1|1|6|1");
}

// ---- Drag look-ups ----

TEST_F(BoardModel, TheBinsAreTestedBeforeTheCellsUnderThePointer) {
    Judge(3)->isEnterItem = true;
    // Starts as true so that the first call has to clear it. When a bin is hit the returned cell
    // is null, so a caller must look at this flag before it takes null to mean no target.
    bool isRecycle = true;
    EXPECT_EQ(Model().SelectEnterGrid(isRecycle), Cell(3));
    EXPECT_FALSE(isRecycle);

    Bin(1)->isEnterItem = true;
    EXPECT_EQ(Model().SelectEnterGrid(isRecycle), nullptr);
    EXPECT_TRUE(isRecycle);
}

TEST_F(BoardModel, EqualCardsAreListedInBoardOrderWithTheHeldOne) {
    Model().itemMaxLevelAry = {9, 9, 9, 9};
    Put(1, NewCompositeType::Guner, 4);
    Put(5, NewCompositeType::Guner, 4);
    Put(9, NewCompositeType::Guner, 5);
    Put(12, NewCompositeType::Miner, 4);
    // Starts with a leftover entry that the call has to drop before it fills the list. Cell 9
    // differs in level and cell 12 in type, so neither may appear.
    std::vector<Ref<NewCompositeItem>> lists{Ref<NewCompositeItem>(Cell(0))};

    Model().GetAllItemCondition(Cell(5), lists);

    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].Get(), Cell(1));
    EXPECT_EQ(lists[1].Get(), Cell(5));
}

TEST_F(BoardModel, AnOverlappingEqualCardIsFoundUnlessEitherIsBusy) {
    Model().itemMaxLevelAry = {9, 9, 9, 9};
    Put(0, NewCompositeType::Miner, 3);
    Put(1, NewCompositeType::Miner, 3);
    Put(4, NewCompositeType::Miner, 4);
    // The card of cell 0 dragged most of the way onto cell 1.
    Cell(0)->GetTransform()->SetLocalPosition({150.0f, 0.0f, 0.0f});
    // Slots are 180 px wide and 200 px apart, so a shift of 150 px lays the card 130 px over cell
    // 1. Cell 4 holds another level and cannot be the answer.
    EXPECT_EQ(Model().GetCompositeItemByOverlaps(Cell(0)), Cell(1));

    Cell(1)->isUsing = true;
    EXPECT_EQ(Model().GetCompositeItemByOverlaps(Cell(0)), nullptr);
    // Reset so that the next check depends on the dragged card's own flag alone.
    Cell(1)->isUsing = false;
    Cell(0)->isUsing = true;
    EXPECT_EQ(Model().GetCompositeItemByOverlaps(Cell(0)), nullptr);
}

TEST_F(BoardModel, AHeldCardIsSentBackWhenTheHoldIsCancelled) {
    Model().itemMaxLevelAry = {9, 9, 9, 9};
    Put(2, NewCompositeType::Miner, 3);
    PressCell(2);
    ASSERT_EQ(Model().SelectedGrid(), Cell(2));

    // Cancelling clears the selection and the pointer flag, and the half second gives the card
    // time to travel back. A local position of zero is its resting place inside the slot.
    Model().SelectItemReback();
    RunSeconds(0.5);

    EXPECT_FALSE(Model().IsHasSelect());
    EXPECT_FALSE(Model().isPointDown);
    EXPECT_FALSE(Cell(2)->isUsing);
    EXPECT_EQ(Cell(2)->GetTransform()->LocalPosition(), engine::Vector3::Zero());
}

TEST_F(BoardModel, ACellDestroyedWhileTheModelListsItIsSkippedByEveryRule) {
    Model().itemMaxLevelAry = {100, 100, 100, 100};
    for (int32_t cell = 0; cell < kCells; ++cell)
        Put(cell, NewCompositeType::Guner, cell + 1);
    // Gives cell 14 the same card as cell 0, the only equal pair on the board, and cell 15 becomes
    // the only empty cell. Destroying slots 0 and 15 then removes both, so a rule that still
    // counted a destroyed cell would give the opposite answer.
    Put(14, NewCompositeType::Guner, 1);
    Clear(15);
    ASSERT_TRUE(Model().IsCanCompound());
    Object::DestroyImmediate(Slot(0));
    Object::DestroyImmediate(Slot(15));

    EXPECT_FALSE(Model().IsCanCompound());
    EXPECT_TRUE(Model().IsFullGrid());
    EXPECT_EQ(Model().EmptyCellCount(), 0);
    // A destroyed cell reads as null at its old index, so the other cells keep their board
    // positions.
    EXPECT_EQ(Model().Cells()[0], nullptr);
    NewCompositeItem* first = nullptr;
    NewCompositeItem* second = nullptr;
    EXPECT_FALSE(Model().DetectedComposite(first, second));
}

TEST_F(BoardModel, WithoutItsCellsTheBoardIsNeitherLoadedNorSaved) {
    PlayerPrefs::SetString("AllItemFromBoard", "0_3|" + Repeat("4_0", 15));
    // One absent cell is enough to stop both directions. A save made without it could overwrite a
    // good record, so the stored text has to stay as it was. Each refusal logs once, which makes
    // two entries in total, whether errors or warnings.
    Model().itemLists[4] = nullptr;
    engine::LogCapture log;

    Model().InitAllItem();
    Model().SetAllItemToLocal();

    EXPECT_EQ(SavedBoard(), "0_3|" + Repeat("4_0", 15));
    EXPECT_EQ(CellText(0), "4_0");
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 2);
}

}  // namespace

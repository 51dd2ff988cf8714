// The merge board as a player uses it, headless: cards are bought, dragged, merged and sold, a card
// flies into its army tile, income is banked, the boost merges and buys on its own and an upgrade is
// bought; then the game is started again on the same save and finds the board, the army levels and the
// balance as they were.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>

#include <array>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "board/NewCompositeItem.h"
#include "board/NewCompositeManager.h"
#include "board/UI_AutoTimerDown.h"
#include "board/UI_ShrinkPanel.h"
#include "data/PlayerDate.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "framework/UIManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

const std::string kHome = "Canvas/UI/KUI_CompoundPanel/";

// What a session leaves behind, written by the first run and compared by the second.
struct BoardState {
    std::string board;
    std::array<int32_t, 4> armyLevels{};
    std::string coins;

    std::string Text() const {
        std::ostringstream out;
        out << board << '\n';
        for (int32_t level : armyLevels)
            out << level << ' ';
        out << '\n' << coins << '\n';
        return out.str();
    }
};

class BoardScenarioTest : public HeadlessWorld {
protected:
    // The preferences live in a file in the data folder, so that a second start reads the first's save.
    void UseSaveFile() { PlayerPrefs::Use(PrefsStore::OpenFile(DataDir() + "/prefs.db")); }

    static NewCompositeManager& Board() { return *NewCompositeManager::m_Instance(); }
    static NewCompositeItem* Cell(int32_t i) { return Board().itemLists[static_cast<size_t>(i)].Get(); }

    // The centre of cell i's slot (the card itself may be away from it while it moves).
    static Vector2 CellPoint(int32_t i) {
        return ScreenCentre(Cell(i)->GetGameObject()->GetTransform()->Parent()->GetGameObject());
    }
    // Taps and points below the home panel.
    Vector2 PointOf(const std::string& path) { return ScreenCentre(kHome + path); }
    void TapHome(const std::string& path) { Tap(kHome + path); }
    void Drag(const Vector2& from, const Vector2& to) { DragBetween(from, to, 8); }

    static int32_t CardCount() {
        int32_t count = 0;
        for (int32_t i = 0; i < NewCompositeManager::kCellCount; ++i)
            count += Cell(i)->ItemIsIdle() ? 0 : 1;
        return count;
    }
    // Two resting cards of one type and level, if the board has them.
    static std::optional<std::pair<int32_t, int32_t>> EqualPair() {
        for (int32_t i = 0; i < NewCompositeManager::kCellCount; ++i) {
            for (int32_t k = i + 1; k < NewCompositeManager::kCellCount; ++k) {
                if (NewCompositeManager::IsCanAutoComposite(Cell(i), Cell(k))) return std::make_pair(i, k);
            }
        }
        return std::nullopt;
    }
    static std::optional<int32_t> FirstCard() {
        for (int32_t i = 0; i < NewCompositeManager::kCellCount; ++i) {
            if (!Cell(i)->ItemIsIdle() && !Cell(i)->isUsing) return i;
        }
        return std::nullopt;
    }
    static BoardState Current() {
        BoardState state;
        for (int32_t i = 0; i < NewCompositeManager::kCellCount; ++i) {
            if (i > 0) state.board += "|";
            state.board += std::to_string(static_cast<int32_t>(Cell(i)->ItemCompositeType())) + "_" +
                           std::to_string(Cell(i)->ItemLevel());
        }
        state.armyLevels = Board().itemMaxLevelAry;
        state.coins = PlayerDate::mCoinCount;
        return state;
    }
    static int32_t ArmyLevelSum() {
        int32_t sum = 0;
        for (int32_t level : Board().itemMaxLevelAry)
            sum += level;
        return sum;
    }
    static bool Greater(const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() > b.size() : a > b;
    }

    // The first run: plays the board and leaves its state in "expected.txt" of the data folder.
    void PlaySession() {
        UseSaveFile();
        StartGame();
        RunSeconds(0.5);
        PlayerDate::ChangeCoinCount("1000000", true, false, false);

        // The board starts folded; its button unfolds it.
        UI_ShrinkPanel* fold = UIManager::m_Instance()->UI_ShrinkPanel;
        ASSERT_NE(fold, nullptr);
        EXPECT_FALSE(fold->CompositeIsShow());
        TapHome("Root_Bottom/Buttom/BG_Compound/Btn_Compound");
        RunSeconds(0.8);
        ASSERT_TRUE(fold->CompositeIsShow());

        // Buying: the first card of a type reaches the army level 1 and flies into its tile.
        for (int buy = 0; buy < 8; ++buy) {
            TapHome("Root_Bottom/Buttom/Btn_spawn");
            RunSeconds(0.7);
        }
        EXPECT_EQ(Board().buyCompositeAllCount, 8);
        EXPECT_GT(ArmyLevelSum(), 4) << "no card flew into its army tile";
        ASSERT_GE(CardCount(), 2);

        // A drag of one card onto an equal one merges them.
        for (int extra = 0; extra < 6 && !EqualPair(); ++extra) {
            TapHome("Root_Bottom/Buttom/Btn_spawn");
            RunSeconds(0.7);
        }
        const auto pair = EqualPair();
        ASSERT_TRUE(pair.has_value()) << Current().board;
        const int32_t cardsBefore = CardCount();
        const int32_t levelsBefore = ArmyLevelSum();
        const int32_t mergedLevel = Cell(pair->first)->ItemLevel();
        Drag(CellPoint(pair->first), CellPoint(pair->second));
        RunSeconds(1.5);
        EXPECT_EQ(CardCount(), cardsBefore - 1 - (ArmyLevelSum() - levelsBefore)) << Current().board;
        EXPECT_TRUE(Cell(pair->second)->ItemLevel() == mergedLevel + 1 || ArmyLevelSum() > levelsBefore)
            << Current().board;

        // A card dropped in the bin is sold.
        const auto sold = FirstCard();
        ASSERT_TRUE(sold.has_value());
        const std::string coinsBeforeSale = PlayerDate::mCoinCount;
        Drag(CellPoint(*sold), PointOf("CompositeBG/RecycleBin/RecycleBin"));
        RunSeconds(0.5);
        EXPECT_TRUE(Cell(*sold)->ItemIsIdle());
        EXPECT_TRUE(Greater(PlayerDate::mCoinCount, coinsBeforeSale));

        // The cards pay their income every 7 to 8 seconds.
        ASSERT_GE(CardCount(), 1);
        const std::string coinsBeforeIncome = PlayerDate::mCoinCount;
        RunSeconds(9.0);
        EXPECT_TRUE(Greater(PlayerDate::mCoinCount, coinsBeforeIncome));

        // The boost merges and buys on its own; it ends when its seconds run out.
        const int32_t boughtBeforeBoost = Board().buyCompositeAllCount;
        TapHome("CompositeBG/Btn_AutoComposite");
        RunSeconds(0.2);
        EXPECT_TRUE(Board().isCanAutoComposite);
        RunSeconds(4.0);
        EXPECT_GT(Board().buyCompositeAllCount, boughtBeforeBoost);
        UI_AutoTimerDown* boost = UIManager::m_Instance()->UI_AutoTimerDown;
        ASSERT_NE(boost, nullptr);
        boost->autoTimer = 1;
        RunSeconds(2.5);
        EXPECT_FALSE(Board().isCanAutoComposite);
        RunSeconds(1.5);

        // An upgrade tile raises its army level for coins.
        PlayerDate::mPlayLevel = std::max(PlayerDate::mPlayLevel, PlayerDate::mUnLockSignInLevel);
        TapHome("Root_Bottom/Buttom/Btn_QiangHua");
        RunSeconds(0.8);
        const int32_t minerLevel = Board().itemMaxLevelAry[0];
        TapHome("Root_Intensify/List/Shop_item (0)/Root_unLock/Btn_buy/Root_unlock/Button");
        RunSeconds(0.8);
        EXPECT_EQ(Board().itemMaxLevelAry[0], minerLevel + 1);
        TapHome("Root_Intensify/Btn_Intensify");
        RunSeconds(1.0);

        // The phone sends the game to the background, and the process is gone.
        World::Current().SendApplicationPause(true);
        std::ofstream(DataDir() + "/expected.txt") << Current().Text();
    }
};

}  // namespace

TEST_F(BoardScenarioTest, ABoardSessionIsThereAgainAfterARestart) {
    // The first run is a child process, so that the second starts with fresh singletons and a fresh
    // world, as a new start of the game would.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PlaySession();
        std::fflush(nullptr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first session failed (see above)";

    std::ifstream in(DataDir() + "/expected.txt");
    std::stringstream expected;
    expected << in.rdbuf();
    ASSERT_FALSE(expected.str().empty());

    UseSaveFile();
    StartGame();
    RunFrames(2);
    EXPECT_EQ(Current().Text(), expected.str());
}

/*
 * Each test sets PlayerDate's static fields directly, calls one of its change methods, then checks
 * both the field in memory and what reached PlayerPrefs. Record compares a whole saved JSON text
 * and Parsed picks one field out of it. The day roll-over tests first seed a clock and a stored
 * stamp, because the outcome depends on the two together. The display tests start the whole game
 * instead and listen to PlayerDate's change notices, to see which views are up to date at each
 * notice.
 */
#include "data/PlayerDate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/ModeLogicManager.h"
#include "board/CoinUnit.h"
#include "board/UI_Intensify.h"
#include "data/PlayerDateFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/Global.h"

using namespace engine;

namespace {

using PlayerDateTest = PlayerDateFixture;

// Gives a time as decimal text of Unix milliseconds, the form ModeAwardStart keeps under
// webTimeThis, so seeds and expectations compare as plain strings.
std::string StampOf(const DateTime& utc) {
    return std::to_string(utc.ToUnixMilliseconds());
}

}  // namespace

TEST_F(PlayerDateTest, MapsLevelsOntoTheRowsOfTheLevelTable) {
    PlayerDate::mMaxLevelInfo = 40;
    // Rows run from 1 to 40 and then start over, so the level is shifted down by one before
    // wrapping: 79 gives 78 % 40 + 1 = 39. A bare level % 40 would send 40 and 80 to row 0.
    const std::pair<int32_t, int32_t> cases[] = {{1, 1}, {40, 40}, {41, 1}, {79, 39}, {80, 40}, {81, 1}};
    for (const auto& [level, row] : cases) {
        PlayerDate::mPlayLevel = level;
        EXPECT_EQ(PlayerDate::GetCurLevel(), row) << level;
    }
}

TEST_F(PlayerDateTest, CountsTheArmyTypesInPlayFromTheHighestLevel) {
    struct Case {
        int32_t highest;
        int32_t inPlay;
        int32_t inShop;
    };
    // The count in play is the highest level held between 1 and 3. The shop trails it by one level
    // within the same bounds, so level 3 gives 3 in play but 2 in the shop, and level 4 brings
    // both to 3.
    const Case cases[] = {{0, 1, 1}, {1, 1, 1}, {2, 2, 1}, {3, 3, 2}, {4, 3, 3}, {50, 3, 3}};
    for (const Case& c : cases) {
        PlayerDate::mEventValueMaxLevel = c.highest;
        EXPECT_EQ(PlayerDate::GetCurArmyCount(), c.inPlay) << c.highest;
        EXPECT_EQ(PlayerDate::GetCurArmyCountForShop(), c.inShop) << c.highest;
    }
}

TEST_F(PlayerDateTest, ALostFirstLevelWritesNothingAndALaterLossRewritesTheLevel) {
    PlayerDate::mPlayLevel = 1;
    PlayerDate::ChangePlayLevel(false);
    EXPECT_EQ(PlayerDate::mFailedLevel, 1);
    EXPECT_EQ(ModeLogicManager::m_Instance()->gameResult, ModeLogicManager::GameResult::Failed);
    // Checks that the whole store is empty, so it has to come before the loss at level 5, which
    // does write a record.
    EXPECT_TRUE(PlayerPrefs::Store().Keys().empty());

    PlayerDate::mPlayLevel = 5;
    PlayerDate::ChangePlayLevel(false);
    EXPECT_EQ(Record("playLevelData"), R"({"playLevel": 5})");
    EXPECT_EQ(PlayerDate::mPlayLevel, 5);
}

TEST_F(PlayerDateTest, AWinRaisesTheLevelAndMarksTheLevelMilestonesOnce) {
    PlayerDate::mPlayLevel = 2;
    PlayerDate::ChangePlayLevel(true);
    EXPECT_EQ(PlayerDate::mPlayLevel, 3);
    EXPECT_EQ(PlayerDate::mFailedLevel, 0);
    EXPECT_EQ(PlayerDate::mEventValueMaxLevel, 3);
    EXPECT_EQ(ModeLogicManager::m_Instance()->gameResult, ModeLogicManager::GameResult::Success);
    // Reaching level 3 stores the milestone 3. The next win leads to level 4, which is no
    // milestone, so the stored value stays 3 until level 10 replaces it.
    EXPECT_EQ(PlayerPrefs::GetInt("guanqiayici"), 3);
    EXPECT_EQ(Record("playLevelData"), R"({"playLevel": 3})");
    PlayerDate::ChangePlayLevel(true);
    EXPECT_EQ(PlayerPrefs::GetInt("guanqiayici"), 3);
    // Jumps straight to level 9 so that a single win lands on 10.
    PlayerDate::mPlayLevel = 9;
    PlayerDate::ChangePlayLevel(true);
    EXPECT_EQ(PlayerPrefs::GetInt("guanqiayici"), 10);
}

TEST_F(PlayerDateTest, AddingCoinsSavesTheBalanceAndTheDaysTally) {
    PlayerDate::mCoinCount = "950";
    PlayerDate::ChangeCoinCount("50", true, false, false);
    EXPECT_EQ(PlayerDate::mCoinCount, "1000");
    EXPECT_EQ(Record("coinData"), R"({"coins": "1000"})");
    // The tally takes the amount added, 50, and not the new balance of 1000.
    EXPECT_EQ(PlayerDate::mEveryDayEventCoinAcquisition, "50");
    EXPECT_EQ(Parsed("EveryDayEventCoinData")["mEveryDayEventCoinAcquisition"], "50");
}

TEST_F(PlayerDateTest, SpendingMoreThanTheBalanceNeverStoresAnAbsentResult) {
    PlayerDate::mCoinCount = "100";
    PlayerDate::ChangeCoinCount("40", false, false, false);
    ASSERT_EQ(Record("coinData"), R"({"coins": "60"})");
    // 250 is more than the 60 left, so the call changes neither the balance, the record nor the
    // day's consumption, which stays at 40 rather than 290.
    PlayerDate::ChangeCoinCount("250", false, false, false);
    EXPECT_EQ(PlayerDate::mCoinCount, "60");
    EXPECT_EQ(Record("coinData"), R"({"coins": "60"})");
    EXPECT_EQ(PlayerDate::mEveryDayEventCoinConsume, "40") << "what was refused was not spent";
    EXPECT_TRUE(Log().Has(LogLevel::Warning, "spending 250 coins from a balance of 60 refused"));

    PlayerDate::mDiamondCount = "3";
    PlayerDate::ChangeDiamondCount("2", true);
    PlayerDate::ChangeDiamondCount("9", false);
    EXPECT_EQ(PlayerDate::mDiamondCount, "5");
    EXPECT_EQ(Record("DiamondData"), R"({"DiamondCount": "5"})");
    // Spending exactly the balance is allowed and leaves "0"; only the 9 gems asked of 5 were
    // refused.
    PlayerDate::ChangeDiamondCount("5", false);
    EXPECT_EQ(Record("DiamondData"), R"({"DiamondCount": "0"})");
}

TEST_F(PlayerDateTest, TheBankOfCoinsEarnedAwayFromTheHomePanelSurvivesARestart) {
    PlayerDate::Init();
    PlayerDate::AddmOutCompositeCoinCount("120");
    PlayerDate::AddmOutCompositeCoinCount("5");
    // Overwrites the field in memory without saving, so the 125 read after the restart can only
    // have come from the store.
    PlayerDate::mOutCompositeCoinCount = "0";
    Restart();
    EXPECT_EQ(PlayerDate::GetmOutCompositeCoinCount(), "125");
    PlayerDate::ResetmOutCompositeCoinCount();
    // The unsaved 9 serves the same purpose: reading "0" after the restart proves that the reset
    // itself was saved.
    PlayerDate::mOutCompositeCoinCount = "9";
    Restart();
    EXPECT_EQ(PlayerDate::GetmOutCompositeCoinCount(), "0");
}

TEST_F(PlayerDateTest, AWonCampaignBattleCountsTowardTheMonsterLevelCheck) {
    ModeLogicManager::m_Instance()->gameResult = ModeLogicManager::GameResult::Success;
    PlayerDate::ChangePlayGameCount(true);
    PlayerDate::ChangePlayGameCount(true);
    EXPECT_EQ(PlayerDate::mPlayGameCount, 2);
    EXPECT_EQ(Record("SaveCheckMonsterLevelByLevelDate"), R"({"mCheckMonsterLevelByLevel": 2})");
    // The check count grows only while the last result is a success, so this third battle leaves
    // it at 2. Passing false then sets the saved game count back to 0.
    ModeLogicManager::m_Instance()->gameResult = ModeLogicManager::GameResult::Failed;
    PlayerDate::ChangePlayGameCount(true);
    EXPECT_EQ(PlayerDate::mCheckMonsterLevelByLevel, 2);
    PlayerDate::ChangePlayGameCount(false);
    EXPECT_EQ(Record("PlayGameCountData"), R"({"PlayGameCount": 0})");
}

// Seeds day 1, a reward count of 4 and level 8. A roll-over turns these into day 2, count 0 and
// start level 8, so both a roll-over and its absence show in the stored values.
class ModeAwardDay : public PlayerDateFixture {
protected:
    // Puts the device and the network clock at `utcNow`, with the last roll-over at `lastUtc`.
    void At(const DateTime& utcNow, const DateTime& lastUtc) {
        Clock().SetUtcNow(utcNow);
        // Comes after the device clock is set, so that network time lands on the same moment.
        SyncGameClock();
        PlayerPrefs::SetString("webTimeThis", StampOf(lastUtc));
        PlayerPrefs::SetInt("firstDay", 1);
        PlayerPrefs::SetInt("RewardGameNum", 4);
        PlayerDate::mPlayLevel = 8;
    }
};

TEST_F(ModeAwardDay, TheSameDayOfAnotherMonthIsANewDay) {
    // Both dates are the 5th at the same hour, so comparing only the day of the month would miss
    // the change. Although 28 days have passed, firstDay goes up by one, from 1 to 2.
    At(DateTime(2026, 3, 5, 2, 0, 0, DateTimeKind::Utc), DateTime(2026, 2, 5, 2, 0, 0, DateTimeKind::Utc));
    PlayerDate::ModeAwardStart();
    EXPECT_FALSE(PlayerDate::Is_start);
    EXPECT_EQ(PlayerPrefs::GetInt("firstDay"), 2);
    EXPECT_EQ(PlayerDate::DayNum, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("SaoDangKey"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("RewardGameNum"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("StartLevel"), 8);
    EXPECT_EQ(PlayerPrefs::GetString("webTimeThis"), std::to_string(SDKManager::Synchronised_time));
}

TEST_F(ModeAwardDay, TheSameCalendarDateKeepsTheDayAndWritesNothing) {
    At(DateTime(2026, 3, 5, 14, 0, 0, DateTimeKind::Utc), DateTime(2026, 3, 5, 1, 0, 0, DateTimeKind::Utc));
    // Taken after the seeding, so any key added by the call would show. The list holds no values,
    // which is why the two counters are checked separately below.
    const std::vector<std::string> keys = PlayerPrefs::Store().Keys();
    PlayerDate::ModeAwardStart();
    EXPECT_TRUE(PlayerDate::Is_start);
    EXPECT_EQ(PlayerPrefs::Store().Keys(), keys);
    EXPECT_EQ(PlayerPrefs::GetInt("firstDay"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("RewardGameNum"), 4);
}

TEST_F(ModeAwardDay, NoDayRollsOverBeforeTheFirstNetworkTimeReply) {
    At(DateTime(2026, 3, 6, 2, 0, 0, DateTimeKind::Utc), DateTime(2026, 3, 5, 2, 0, 0, DateTimeKind::Utc));
    // Must follow At, which syncs the clock itself.
    UnsyncGameClock();
    PlayerDate::ModeAwardStart();
    EXPECT_EQ(PlayerPrefs::GetInt("firstDay"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("SaoDangKey"));
    EXPECT_EQ(PlayerPrefs::GetInt("RewardGameNum"), 4);

    SyncGameClock();
    // The same call now rolls over, so the earlier one only put the new day off: it left the old
    // stamp in place to be compared again.
    PlayerDate::ModeAwardStart();
    EXPECT_EQ(PlayerPrefs::GetInt("firstDay"), 2) << "the day rolls over once network time is known";
}

TEST_F(ModeAwardDay, WithoutNetworkNoDayRollsOverEither) {
    At(DateTime(2026, 3, 6, 2, 0, 0, DateTimeKind::Utc), DateTime(2026, 3, 5, 2, 0, 0, DateTimeKind::Utc));
    // Network time stays synced here, so this shows that being reachable is a separate condition
    // for a roll-over.
    Device().SetReachability(NetworkReachability::NotReachable);
    PlayerDate::ModeAwardStart();
    EXPECT_EQ(PlayerPrefs::GetInt("firstDay"), 1);
}

TEST_F(ModeAwardDay, AFirstRollOverStampComesFromNetworkTimeOrElseTheDevice) {
    // Skips At on purpose, so no stamp is stored and the call has to create the first one.
    Clock().SetUtcNow(DateTime(2026, 3, 6, 2, 0, 0, DateTimeKind::Utc));
    UnsyncGameClock();
    PlayerDate::ModeAwardStart();
    EXPECT_EQ(PlayerPrefs::GetString("webTimeThis"), StampOf(DateTime::UtcNow()));
    EXPECT_EQ(PlayerPrefs::GetInt("firstDay"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("RewardGameNum"), 0);

    SyncGameClock();
    PlayerDate::ModeAwardStart();
    EXPECT_TRUE(PlayerDate::Is_start) << "the device's stamp of today is today on network time too";
    EXPECT_EQ(PlayerPrefs::GetInt("firstDay"), 1);
}

TEST_F(PlayerDateTest, SetsTheCampaignModeAndCreatesTheStartLevel) {
    PlayerDate::SetCurModeAwardType();
    EXPECT_EQ(PlayerPrefs::GetInt("StartLevel"), 1);
    EXPECT_EQ(ModeLogicManager::m_Instance()->CurModeType, ModeType::nomalType);
    // An existing start level is kept; the 1 is written only when the key is absent.
    PlayerPrefs::SetInt("StartLevel", 6);
    PlayerDate::SetCurModeAwardType();
    EXPECT_EQ(PlayerPrefs::GetInt("StartLevel"), 6);
}

TEST_F(PlayerDateTest, TheEndlessCountResetsOnANewCalendarDate) {
    Clock().SetUtcNow(DateTime(2026, 3, 5, 2, 0, 0, DateTimeKind::Utc));
    // Local time here is eight hours ahead of UTC, so 02:00 UTC is 10:00. The two times then
    // differ in the month alone, which must be enough to reset the count.
    PlayerDate::mPlayEndLessTime = DateTime(2026, 2, 5, 10, 0, 0);
    PlayerDate::mPlayEndLessCount = 2;
    PlayerDate::UpdateEndLessTime();
    EXPECT_EQ(PlayerDate::mPlayEndLessCount, 0);
    EXPECT_EQ(PlayerDate::mPlayEndLessTime, DateTime::Now());
    EXPECT_EQ(Parsed("mPlayEndLessCountData")["mPlayEndLessTime"], "2026/03/05 10:00:00");

    PlayerDate::ChangePlayEndLessCount();
    // Moves to 11:00 on the same date, so the count of 1 made just before is kept.
    Clock().Advance(TimeSpan::FromHours(1));
    PlayerDate::UpdateEndLessTime();
    EXPECT_EQ(PlayerDate::mPlayEndLessCount, 1);
}

TEST_F(PlayerDateTest, ListTextsEndEveryEntryWithABar) {
    // The bar closes each entry instead of separating them, so a list of four has four bars and an
    // empty list gives an empty text.
    EXPECT_EQ(PlayerDate::ListText(std::array<int32_t, 4>{0, 0, 0, 0}), "0|0|0|0|");
    EXPECT_EQ(PlayerDate::ListText(std::vector<int32_t>{}), "");
    EXPECT_EQ(PlayerDate::ListText(std::array<int32_t, 2>{-1, 12}), "-1|12|");
    PlayerDate::ChangeGameItemNewTipsState(2);
    EXPECT_EQ(Record("gameCreateItemNewTipsDate"), R"({"gameCreateItemNewTips": "0|0|1|0|"})");
    // Sets index 35, the 36th entry, so the expected text is 35 zeros followed by the 7.
    PlayerDate::ChangeChatUseList(35, 7);
    std::string chat;
    for (int i = 0; i < 35; ++i)
        chat += "0|";
    EXPECT_EQ(Parsed("ChatUseDate")["chatUse"], chat + "7|");
}

// The running game's displays around one coin change, as a listener behind each view's own sees them
// at every notice: the home board's counter, the day's tally, the top bar and the tower's buy button.
class BalanceDisplays : public HeadlessWorld {
protected:
    void SetUp() override {
        // The base world has to be set up before the game starts in it, and the half second lets
        // the game run before a test looks up its objects.
        HeadlessWorld::SetUp();
        StartGame();
        RunSeconds(0.5);
    }

    // Reports a missing object as a failure with its path but still returns null, since
    // GoogleTest's ASSERT macros cannot be used in a function that returns a value. Callers
    // therefore check the pointer.
    template <class T>
    T* At(const std::string& path) {
        GameObject* go = FindAny(path);
        EXPECT_NE(go, nullptr) << path;
        return go != nullptr ? go->GetComponent<T>() : nullptr;
    }
    std::string Shown(const std::string& path) {
        const Text* text = At<Text>(path);
        return text != nullptr ? text->GetText() : "";
    }
    // Reads the tower's state from its button picture: the lananniusp sprite means it pays, and
    // anything else, a missing image included, counts as grey.
    bool TowerPays() {
        const Image* button =
            At<Image>("Canvas/UI/KUI_CompoundPanel/Root_Intensify/List/Shop_item (6)/Root_mianFei");
        return button != nullptr && button->GetSprite() == UI_Intensify::AtlasSprite("lananniusp");
    }
    // Which of the displays show the new balance.
    std::string Snapshot(const std::string& balance, const std::string& tallyBefore) {
        // The labels show converted amounts, so the balance goes through the same conversion
        // before it is compared with them.
        const std::string shown = CoinUnit::UnitConversion(balance, true);
        auto state = [&](bool isNew) { return std::string(isNew ? "new" : "old"); };
        return "counter " +
               state(Shown("Canvas/UI/KUI_CompoundPanel/Root_Top/Top/Root_coins/Txt_coins") == shown) +
               ", tally " + state(PlayerDate::mEveryDayEventCoinAcquisition != tallyBefore) + ", top bar " +
               state(Shown("Canvas/UI/KUI_MainInterfaceBtn/Root_Top/Top/Root_coins/Txt_coins") == shown) +
               ", tower " + (TowerPays() ? "pays" : "grey");
    }
};

// The order of the refreshes is the counter, the day's tally, the top bar, then the upgrade screen's
// prices. The counter leaves the top bar to its own notice, so one change refreshes the top bar once:
// while the counter's notice runs, the top bar still shows the old balance.
TEST_F(BalanceDisplays, ACoinChangeRefreshesTheCounterTheTallyTheTopBarAndThePricesInThatOrder) {
    ASSERT_TRUE(ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_CompoundPanel"));
    // Without this sprite, a button with no picture would compare equal to it and read as paying.
    ASSERT_TRUE(UI_Intensify::AtlasSprite("lananniusp"));
    PlayerDate::mPlayLevel = PlayerDate::mUnLockSignInLevel;
    PlayerDate::playjianTaLevel = 1;
    PlayerDate::mCoinCount = "0";
    // Adding zero leaves the balance alone but runs the refreshes, so the displays pick up the "0"
    // set directly above and the tower starts out grey.
    PlayerDate::ChangeCoinCount("0", true, false, false);
    ASSERT_FALSE(TowerPays());

    const std::string amount = "999999999999";
    const std::string tallyBefore = PlayerDate::mEveryDayEventCoinAcquisition;
    // Declared before the connections whose listeners hold a reference to it, so it is destroyed
    // after them.
    std::vector<std::string> trace;
    const ScopedConnection board = PlayerDate::BoardCoinsChanged.Add(
        [&](const std::string& balance) { trace.push_back("board: " + Snapshot(balance, tallyBefore)); });
    const ScopedConnection balance = PlayerDate::CoinsChanged.Add(
        [&](const std::string& coins) { trace.push_back("balance: " + Snapshot(coins, tallyBefore)); });
    // This notice carries no balance, so the listener reads it from PlayerDate.
    const ScopedConnection prices = PlayerDate::CoinPricesChanged.Add(
        [&] { trace.push_back("prices: " + Snapshot(PlayerDate::mCoinCount, tallyBefore)); });

    PlayerDate::ChangeCoinCount(amount, true, false, false);

    // Comparing the whole list also proves that each notice fired exactly once. The tally and the
    // top bar turn new between the first and second entries, and the tower only by the third.
    EXPECT_EQ(trace, (std::vector<std::string>{
                         "board: counter new, tally old, top bar old, tower grey",
                         "balance: counter new, tally new, top bar new, tower grey",
                         "prices: counter new, tally new, top bar new, tower pays",
                     }));
}

TEST_F(BalanceDisplays, TheTopBarFollowsTheGems) {
    // Setting the field sends no notice; the label follows at the change below, to 3 + 25000 =
    // 25003, and then back down to 3.
    PlayerDate::mDiamondCount = "3";
    PlayerDate::ChangeDiamondCount("25000", true);
    EXPECT_EQ(Shown("Canvas/UI/KUI_MainInterfaceBtn/Root_Top/Top/Root_diamond/Txt_diamond"),
              CoinUnit::UnitConversion("25003", true));
    PlayerDate::ChangeDiamondCount("25000", false);
    EXPECT_EQ(Shown("Canvas/UI/KUI_MainInterfaceBtn/Root_Top/Top/Root_diamond/Txt_diamond"),
              CoinUnit::UnitConversion("3", true));
}

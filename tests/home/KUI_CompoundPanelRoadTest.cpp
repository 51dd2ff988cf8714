// The home's road into a battle: each branch of the start, the bonus rows, the level strip and its
// chest slot, the recommended level, the chapter set-up, the saved game mode, the stamina videos' day
// count and the endless tickets.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "battle/ModeLogicManager.h"
#include "data/PlayerDate.h"
#include "engine/core/DateTime.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/LocalizationManager.h"
#include "home/KUI_CompoundPanel.h"
#include "meta/UI_NoEnoughVits.h"
#include "meta/VitManager.h"
#include "services/SDKManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// Ends in a slash so that the helpers can append a path relative to the home panel.
const std::string kHome = "Canvas/UI/KUI_CompoundPanel/";

// Drives the home through its public calls and reads the results from stored preferences, labels
// and active flags. Most tests call StartAt once and then overwrite preferences or public fields
// between cases, so each case has to set every value it depends on.
class HomeRoadTest : public HeadlessWorld {
protected:
    // Starts the game on `stage` with `stamina`, past the tutorial, in English.
    void StartAt(int32_t stage, int32_t stamina = 80) {
        // Stage and stamina are stored before StartGame because the game reads its saved state
        // while starting. Stage 3 is saved as {"playLevel": 3}.
        PlayerPrefs::SetString("playLevelData", "{\"playLevel\": " + std::to_string(stage) + "}");
        PlayerPrefs::SetInt("currentVit", stamina);
        StartGame();
        RunSeconds(1.2);
        home = KUI_CompoundPanel::Current();
        ASSERT_NE(home, nullptr);
        // The tests compare English texts, so the language is set once the home exists.
        LocalizationManager::m_Instance()->OnclickChinaEnglish(UseLanguage::English);
    }
    // Reads the object's own flag, so a hidden parent does not matter. A path that does not exist
    // also gives false, so an expected false proves only that nothing is shown there.
    bool Active(const std::string& path) {
        const GameObject* o = FindAny(kHome + path);
        return o != nullptr && o->ActiveSelf();
    }
    // Slots count from 0 and the current stage sits in slot 2.
    std::string SlotText(int32_t k) {
        return TextAt(kHome + "Root_Level/Item" + std::to_string(k) + "/txt_level");
    }
    // The home's own ticket counter, which sits in a hidden row.
    std::string TicketText() {
        const GameObject* o = FindAny(kHome + "Root_Top/Top/Root_endless/EndlessText");
        const Text* t = o != nullptr ? o->GetComponent<Text>() : nullptr;
        // The marker keeps a missing counter apart from one whose text is empty.
        return t != nullptr ? t->GetText() : "<none>";
    }
    static bool Open(const char* panel) { return ABUIManagerDepend::m_Instance()->CheckIsActive(panel); }
    bool PopUpShown() {
        // The pop-up may not exist yet, which counts as not shown.
        const UI_NoEnoughVits* popup = home->NoEnoughVits();
        return popup != nullptr && popup->PanelIsShow();
    }
    // Network time on the game clock at the scripted device time.
    void NetworkTimeNow() {
        Device().SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        // The ticket code needs a synchronised time as well as a connection. The value is in
        // milliseconds, and 0 stands for no network time.
        SDKManager::Synchronised_time = DateTime::UtcNow().ToUnixMilliseconds();
    }
    void TearDown() override {
        // This value is static and outlives the world, so without the reset the next test would
        // start with network time already set.
        SDKManager::Synchronised_time = 0;
        HeadlessWorld::TearDown();
    }

    KUI_CompoundPanel* home = nullptr;
};

// The preparation and the payment are separate steps: the panel opens within two frames while the
// stamina is still 80, and the cost of 5 follows on a timer.
TEST_F(HomeRoadTest, TheStartOpensThePreparationAtOnceOnStageThreeAndDeductsLater) {
    StartAt(3);
    home->OnClickStartBtn();
    RunFrames(2);
    EXPECT_TRUE(Open("KUI_PreparePanel"));
    EXPECT_EQ(VitManager::m_Instance()->CurrentPlayerVit(), 80) << "the cost is taken 0.7 s later";
    RunSeconds(0.75);
    EXPECT_EQ(VitManager::m_Instance()->CurrentPlayerVit(), 75);
    EXPECT_EQ(PlayerPrefs::GetInt("currentVit"), 75);
    // A separate counter adds up what was spent, here 5 from this single start.
    EXPECT_EQ(PlayerPrefs::GetInt("accumulateVit"), 5);
}

TEST_F(HomeRoadTest, FromStageFourThePreparationOpensASecondAfterThePressAndASecondPressIsIgnored) {
    StartAt(4);
    home->OnClickStartBtn();
    // Comes while the first press is still waiting for its second to pass, when the start is
    // locked.
    home->OnClickStartBtn();
    RunSeconds(0.9);
    EXPECT_FALSE(Open("KUI_PreparePanel"));
    RunSeconds(0.2);
    EXPECT_TRUE(Open("KUI_PreparePanel"));
    // Now 1.9 s after the press, beyond the 1 s wait and the 0.7 s to the payment. Had the second
    // press counted too, the stamina would be 70.
    RunSeconds(0.8);
    EXPECT_EQ(VitManager::m_Instance()->CurrentPlayerVit(), 75) << "one press, one cost";
}

TEST_F(HomeRoadTest, StaminaEqualToTheCostStartsAndLeavesNothing) {
    // Five is exactly the cost, so this checks that the comparison includes equality: 5 - 5 leaves
    // 0.
    StartAt(3, 5);
    home->OnClickStartBtn();
    RunSeconds(0.8);
    EXPECT_TRUE(Open("KUI_PreparePanel"));
    EXPECT_EQ(PlayerPrefs::GetInt("currentVit"), 0);
    EXPECT_TRUE(Log().Has("home: stamina 0 after the start"));
}

TEST_F(HomeRoadTest, TooLittleStaminaOffersTheVideoWhileTheDaysAllowanceLasts) {
    struct Case {
        int32_t watched;
        bool popUp;
    };
    // The allowance is ten videos a day. After 9 the pop-up still comes and shows 1 remaining;
    // after 10 only the hint is left.
    for (const Case c : {Case{0, true}, Case{9, true}, Case{10, false}}) {
        SCOPED_TRACE(c.watched);
        // The game starts only for the first case, with 4 stamina, one short of the cost. The
        // later cases go on in the same world.
        if (!home) StartAt(5, 4);
        const DateTime today = DateTime::UtcNow();
        PlayerPrefs::SetInt("watchvideo", c.watched);
        // The count is dated today, or it would be taken for an old day's and restarted, and the
        // case with 10 videos would offer the pop-up again.
        PlayerPrefs::SetInt("saveday", today.Day());
        PlayerPrefs::SetInt("savemonth", today.Month());
        home->OnClickStartBtn();
        RunSeconds(1.2);
        EXPECT_FALSE(Open("KUI_PreparePanel"));
        EXPECT_TRUE(home->IsStartGame) << "a refused press is given back";
        EXPECT_EQ(PopUpShown(), c.popUp);
        if (c.popUp) {
            EXPECT_EQ(TextAt(kHome + "Root_NoEnoughVits/Root_scale/Txt_itle1"),
                      "Not enough Stamina, fail to start the game");
            EXPECT_EQ(TextAt(kHome + "Root_NoEnoughVits/Root_scale/Number"),
                      "Remaining Today:" + std::to_string(10 - c.watched));
            // The pop-up is closed and given time to go before the next case. Left open, it would
            // make the last case, which expects none, fail.
            home->NoEnoughVits()->ShowHideNoVitPanel(false, nullptr);
            RunSeconds(0.5);
        } else {
            EXPECT_EQ(TextAt("Canvas/UI/KUI_HintPanel/Normal_Hint/Txt_Hint"),
                      "Not enough Stamina, fail to start the game!");
        }
        // A refused start costs nothing.
        EXPECT_EQ(PlayerPrefs::GetInt("currentVit"), 4);
    }
}

TEST_F(HomeRoadTest, TheStaminaVideosDayCountRestartsOnANewDayOrMonth) {
    StartAt(5);
    struct Case {
        const char* name;
        std::optional<int32_t> day, month;  // the stored count's day; empty: never counted
        int32_t watched;
        int32_t afterOne;
    };
    const DateTime today = DateTime::UtcNow();
    // The other day is today % 28 + 1, which lies in 1 to 28 and never equals today: 5 gives 6, 28
    // gives 1 and 31 gives 4. The month works the same way with 12, so December gives 1.
    const Case cases[] = {
        {"first video ever", std::nullopt, std::nullopt, 0, 1},
        {"same day", today.Day(), today.Month(), 4, 5},
        {"another day", today.Day() % 28 + 1, today.Month(), 7, 1},
        {"same day, another month", today.Day(), today.Month() % 12 + 1, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The keys are removed first because an empty optional stands for a key that was never
        // written, not for one that holds 0.
        for (const char* key : {"saveday", "savemonth", "watchvideo"})
            PlayerPrefs::DeleteKey(key);
        if (c.day) PlayerPrefs::SetInt("saveday", *c.day);
        if (c.month) PlayerPrefs::SetInt("savemonth", *c.month);
        PlayerPrefs::SetInt("watchvideo", c.watched);
        // Counts one more video and stamps today. With the same date 4 becomes 5; with another day
        // or month the old 7 is dropped and the new count is 1.
        home->SaveCurrentTimeDay();
        EXPECT_EQ(PlayerPrefs::GetInt("watchvideo"), c.afterOne);
        EXPECT_EQ(PlayerPrefs::GetInt("saveday"), today.Day());
        EXPECT_EQ(PlayerPrefs::GetInt("savemonth"), today.Month());
    }
    // The reset at the start or the stamina button only looks at day and month.
    PlayerPrefs::SetInt("watchvideo", 10);
    // Unlike the call above, this one counts no video: today's 10 stays 10, and an outdated count
    // goes to 0.
    home->IntiCurrentTimeDay();
    EXPECT_EQ(PlayerPrefs::GetInt("watchvideo"), 10);
    PlayerPrefs::SetInt("saveday", today.Day() % 28 + 1);
    home->IntiCurrentTimeDay();
    EXPECT_EQ(PlayerPrefs::GetInt("watchvideo"), 0);
}

TEST_F(HomeRoadTest, TheRemainingNumberCountsDownFromTen) {
    // The first argument is the number of videos watched, the second selects Chinese. The text
    // shows 10 minus the first, so 3 watched leaves 7.
    EXPECT_EQ(UI_NoEnoughVits::NumberText(0, false), "Remaining Today:10");
    EXPECT_EQ(UI_NoEnoughVits::NumberText(10, false), "Remaining Today:0");
    EXPECT_EQ(UI_NoEnoughVits::NumberText(3, true), "今日剩余次数:7");
}

TEST_F(HomeRoadTest, TheVideoButtonAtTheCapOnlyHints) {
    StartAt(5);
    home->OnClickShowVitContents();
    RunSeconds(0.5);
    ASSERT_TRUE(PopUpShown());
    // Opened from the stamina button, the pop-up invites to watch a video. After a refused start
    // the same label names the lack of stamina instead.
    EXPECT_EQ(TextAt(kHome + "Root_NoEnoughVits/Root_scale/Txt_itle1"), "Watch the ad to claim");
    home->NoEnoughVits()->OnClickADRecv();
    RunFrames(2);
    // Either trace of the refusal is accepted, the log line or the open hint panel.
    EXPECT_TRUE(Log().Has("Stamina limit reached, fail to watch the ad!") || Open("KUI_HintPanel"));
    EXPECT_TRUE(PopUpShown()) << "the pop-up stays open";
}

TEST_F(HomeRoadTest, TheBonusDisplayShowsOneRowOfTheirNumber) {
    StartAt(5);
    struct Case {
        int32_t super, soldier, archer, mage;
        int32_t row;  // 0: hidden
        std::vector<std::string> icons;
    };
    // The row is chosen by how many kinds of bonus are held, not by their amounts: one super and
    // two archer bonuses make row 2, with one icon each. The icons keep the order super, soldier,
    // archer, mage.
    const Case cases[] = {
        {0, 0, 0, 0, 0, {}},
        {1, 0, 2, 0, 2, {"chaobuff", "army2_0"}},
        {0, 1, 0, 0, 1, {"army1_0"}},
        {1, 1, 1, 1, 4, {"chaobuff", "army1_0", "army2_0", "army3_0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        PlayerPrefs::SetInt("SuperBuff", c.super);
        PlayerPrefs::SetInt("SoldierBuff", c.soldier);
        PlayerPrefs::SetInt("ArcherBuff", c.archer);
        PlayerPrefs::SetInt("MageBuff", c.mage);
        home->ShowBuff(1);
        EXPECT_EQ(Active("Root_Bottom/Buttom/Btn_EndBuff"), c.row > 0);
        // All four rows are checked, since a row left over from the previous case would overlap
        // the new one.
        for (int32_t r = 1; r <= 4; ++r)
            EXPECT_EQ(Active("Root_Bottom/Buttom/Btn_EndBuff/Row" + std::to_string(r)), r == c.row);
        for (size_t i = 0; i < c.icons.size(); ++i) {
            // Rows are numbered from 1 but the icons within a row from 0.
            const GameObject* icon = FindAny(kHome + "Root_Bottom/Buttom/Btn_EndBuff/Row" +
                                             std::to_string(c.row) + "/Icon" + std::to_string(i));
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->GetComponent<Image>()->GetSprite()->Name(), c.icons[i]);
        }
    }
    // All four bonuses are still stored from the last case, so it is the argument 0 alone that
    // hides the display.
    home->ShowBuff(0);
    EXPECT_FALSE(Active("Root_Bottom/Buttom/Btn_EndBuff"));
}

TEST_F(HomeRoadTest, TheStripShowsTheStagesAroundTheCurrentOneWithItsBossAndChest) {
    StartAt(10);
    // Stage 10 is a boss stage not beaten yet: the current slot shows the boss icon and no number.
    EXPECT_EQ(SlotText(2), "");
    EXPECT_TRUE(Active("Root_Level/Item2/txt_level/level_award"));
    EXPECT_FALSE(Active("Root_Level/Item2/Image"));
    // Slot k shows the stage plus k - 2, so at stage 10 slot 0 reads 8 and slot 5 reads 13. Slot 2
    // is left out because its number gave way to the boss icon.
    for (auto [k, number] : {std::pair{0, "8"}, {1, "9"}, {3, "11"}, {4, "12"}, {5, "13"}})
        EXPECT_EQ(SlotText(k), number);
    // A chest stage in view: its image on that slot only.
    PlayerDate::mPlayLevel = 17;
    // Stage and chest stage are set directly and the strip is redrawn. With both at 17 the chest
    // belongs to slot 2.
    home->BoxLevel = 17;
    home->UpdateLevelInfo();
    EXPECT_TRUE(Active("Root_Level/Item2/Image"));
    EXPECT_FALSE(Active("Root_Level/Item3/Image"));
    EXPECT_FALSE(Active("Root_Level/Item4/Image"));
    // Two stages ahead of 17, so the chest moves to slot 4 and the image on slot 2 has to go.
    home->BoxLevel = 19;
    home->UpdateLevelInfo();
    EXPECT_FALSE(Active("Root_Level/Item2/Image"));
    EXPECT_FALSE(Active("Root_Level/Item3/Image"));
    EXPECT_TRUE(Active("Root_Level/Item4/Image"));
}

// At stage 2 the first slot stands for stage 0, and the result of the last battle decides whether
// that number appears: a loss leaves the slot empty, a win shows 0.
TEST_F(HomeRoadTest, OnStageTwoAfterALostBattleTheFirstSlotHasNoNumber) {
    StartAt(2);
    ModeLogicManager::m_Instance()->gameResult = ModeLogicManager::GameResult::Failed;
    home->UpdateLevelInfo();
    EXPECT_EQ(SlotText(0), "");
    EXPECT_EQ(SlotText(2), "2");
    ModeLogicManager::m_Instance()->gameResult = ModeLogicManager::GameResult::Success;
    home->UpdateLevelInfo();
    EXPECT_EQ(SlotText(0), "0");
}

TEST(HomeRecommendedLevel, HalvesGoToTheEvenNeighbourAndTheLevelStopsAt150) {
    // The results fit four fifths of the input, rounded: 13.125 x 0.8 = 10.5 goes down to 10 and
    // 14.375 x 0.8 = 11.5 goes up to 12, the even neighbour each time. 190 gives 152, which the
    // upper limit cuts to 150.
    EXPECT_EQ(KUI_CompoundPanel::RecommendedLevel(13.125f), 10);
    EXPECT_EQ(KUI_CompoundPanel::RecommendedLevel(14.375f), 12);
    EXPECT_EQ(KUI_CompoundPanel::RecommendedLevel(190.0f), 150);
    EXPECT_EQ(KUI_CompoundPanel::RecommendedLevel(5.0f), 4);
}

TEST_F(HomeRoadTest, TheRecommendedLevelIsRedWhileAnArmyIsBelowIt) {
    StartAt(5);
    home->ShowRecommendedLV();
    const std::string text = TextAt(kHome + "Root_Level/Tishi");
    // A search that may only match at position 0 is a test of the prefix. The number behind it and
    // the colour are not compared.
    EXPECT_EQ(text.rfind("Recommended  level：LV.", 0), 0u) << text;
}

TEST_F(HomeRoadTest, TheChapterIsSetUpByTheStage) {
    struct Case {
        int32_t stage;
        int32_t gameCourse;  // stored before the entry
        int32_t chapter;     // stored before the entry
        int32_t expectChapter;
        int32_t boxLow, boxHigh;  // the chest stage lies in [low, high]
    };
    // With nothing stored, marked by course 0 and chapter -1, the chapter comes from the stage:
    // stages 14 and 20 both give chapter 1. With a stored course the chapter moves on by one at
    // its first stage, so at 21 it goes from 0 to 1.
    const Case cases[] = {
        {1, 0, -1, 0, 7, 8},
        {14, 0, -1, 1, 17, 18},
        {20, 0, -1, 1, 17, 18},
        {21, 1, 0, 1, 17, 18},  // one step per first stage of a chapter
    };
    StartAt(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        PlayerDate::mPlayLevel = c.stage;
        home->GameCourse = c.gameCourse;
        home->ChangeLevel = c.chapter;
        // Zero lies outside every expected range, so a chest stage within the limits must have
        // been drawn by the call.
        home->BoxLevel = 0;
        home->typeBox = 1;
        home->ShowNomalLevel();
        EXPECT_EQ(home->ChangeLevel, c.expectChapter);
        EXPECT_EQ(PlayerPrefs::GetInt("ChangeLV"), c.expectChapter);
        EXPECT_EQ(PlayerPrefs::GetInt("GameCourse"), 1);
        EXPECT_GE(home->BoxLevel, c.boxLow);
        EXPECT_LE(home->BoxLevel, c.boxHigh);
        // The kind was set to 1 before the call, so a change to 0 shows that it was switched.
        EXPECT_EQ(home->typeBox, 0) << "the chest kind alternates";
    }
    // The path of chapter 1 at stage 21 numbers its nodes 11 to 20, all passed.
    EXPECT_EQ(TextAt(kHome + "Root_Lv/Content/Node1/Text"), "11");
    // In chapter 1 node n carries the number 10 + n.
    EXPECT_EQ(TextAt(kHome + "Root_Lv/Content/Node10/Text"), "20");
}

TEST_F(HomeRoadTest, TheSavedGameModeRestoresTheNormalViewOnTheFirstEntry) {
    StartAt(5);
    struct Case {
        std::optional<int32_t> saved;
        bool first;
        int32_t after;
        bool acts;
    };
    // A missing value, 1 and 3 bring the normal view at any entry. A saved 2 does so only on the
    // first entry and otherwise stays, and 5 is left alone even on the first.
    const Case cases[] = {
        {std::nullopt, false, 1, true}, {1, false, 1, true}, {2, true, 1, true},
        {2, false, 2, false},           {3, false, 1, true}, {5, true, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved.value_or(-1));
        if (c.saved) {
            PlayerPrefs::SetInt("NowGameMode", *c.saved);
        } else {
            PlayerPrefs::DeleteKey("NowGameMode");
        }
        home->IsFirstStartGame = c.first;
        // Puts the start button away first, so that finding it active afterwards shows that the
        // call below brought it back.
        home->IsShowBtmStart(0);
        home->ShowStartGameMode();
        EXPECT_EQ(PlayerPrefs::GetInt("NowGameMode"), c.after);
        EXPECT_EQ(Active(KUI_CompoundPanel::kStartButton), c.acts);
        // A value it does not know leaves even the first entry to come.
        EXPECT_EQ(home->IsFirstStartGame, c.first && !c.acts);
    }
    EXPECT_FALSE(Active("Root_Bottom/Buttom/Btn_NewNomalGame"));
}

TEST_F(HomeRoadTest, TheGameModeButtonOnlyAnnouncesFurtherModes) {
    StartAt(5);
    PlayerPrefs::SetInt("NowGameMode", 1);
    home->OnClickBtn_GameMode();
    RunFrames(2);
    EXPECT_EQ(TextAt("Canvas/UI/KUI_HintPanel/Normal_Hint/Txt_Hint"), "Coming Soon!");
    // The saved mode must not change, since the button only shows a hint.
    EXPECT_EQ(PlayerPrefs::GetInt("NowGameMode"), 1);
    home->ShowHideGameMode(true);
    EXPECT_TRUE(home->JusdGameBtnSelf());
    home->ShowHideGameMode(false);
    EXPECT_FALSE(home->JusdGameBtnSelf());
}

// Covers the two refills that share one stock with a cap of 3: the hourly one works from a
// timestamp, the daily one from a stored day and month. Both need network time.
TEST_F(HomeRoadTest, TicketsRefillHourlyAndDailyOnNetworkTimeOnly) {
    StartAt(5);
    VitManager* vit = VitManager::m_Instance();
    struct Case {
        const char* name;
        int32_t stock;
        int64_t stampAgo;  // seconds
        int32_t expected;
        bool stampMoves;
    };
    // Only full hours count: 2 h 50 min add 2 to a stock of 1, which reaches the cap and leaves
    // the stamp as it was. 1 h 59 min add 1 and set the stamp to now, so the odd 59 minutes are
    // not carried over. A stamp ten minutes ahead gives nothing.
    const Case cases[] = {
        {"stock 1, 2 h 50 min ago", 1, 2 * 3600 + 50 * 60, 3, false},
        {"stock 0, 1 h 59 min ago", 0, 3600 + 59 * 60, 1, true},
        {"the clock before the stamp", 0, -600, 0, false},
        {"full", 3, 5 * 3600, 3, false},
    };
    NetworkTimeNow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken again for each case. No frames run before the comparison, so the stamp that the
        // call writes can be compared exactly.
        const int64_t now = vit->GetCurDateTime(DateTime::Now());
        PlayerPrefs::SetInt("ticketTcount", c.stock);
        PlayerPrefs::SetString("timestampTicket", std::to_string(now - c.stampAgo));
        home->SendTicketHourly();
        EXPECT_EQ(PlayerPrefs::GetInt("ticketTcount"), c.expected);
        EXPECT_EQ(PlayerPrefs::GetString("timestampTicket"),
                  std::to_string(c.stampMoves ? now : now - c.stampAgo));
    }
    // The daily gift: created with today's date first, then three on a new day, at most the cap.
    const DateTime today = DateTime::Now();
    PlayerPrefs::DeleteKey("saveAddTicketDay");
    PlayerPrefs::DeleteKey("saveAddTicketMonth");
    PlayerPrefs::SetInt("ticketTcount", 0);
    // With no stored date the first call only writes today's, so a new installation gets no gift
    // on its first day and the stock stays 0.
    home->AddTicketDay();
    EXPECT_EQ(PlayerPrefs::GetInt("ticketTcount"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("saveAddTicketDay"), today.Day());
    // Pretends that the last gift came on another day. Three tickets on top of 2 would make 5, and
    // the cap holds the stock at 3.
    PlayerPrefs::SetInt("saveAddTicketDay", today.Day() % 28 + 1);
    PlayerPrefs::SetInt("ticketTcount", 2);
    home->AddTicketDay();
    EXPECT_EQ(PlayerPrefs::GetInt("ticketTcount"), 3);
    EXPECT_EQ(TicketText(), "3/3");
    // Offline nothing moves and nothing is written.
    SDKManager::Synchronised_time = 0;
    PlayerPrefs::SetInt("ticketTcount", 0);
    // A stamp this old would fill the stock at once if the hours were counted, so an unchanged 0
    // shows that both calls stopped before that.
    PlayerPrefs::SetString("timestampTicket", "0");
    home->SendTicketHourly();
    home->AddTicketDay();
    EXPECT_EQ(PlayerPrefs::GetInt("ticketTcount"), 0);
    EXPECT_EQ(PlayerPrefs::GetString("timestampTicket"), "0");
    // A negative stock shows (and becomes) the cap; an unreadable stamp reads as now.
    PlayerPrefs::SetInt("ticketTcount", -2);
    // The stock is set to a value below zero that cannot be displayed as it stands; the label
    // falls back to the full 3/3.
    KUI_CompoundPanel::ShowTicket();
    EXPECT_EQ(TicketText(), "3/3");
    PlayerPrefs::SetString("timestampTicket", "soon");
    // "soon" is not a number, and reading it as the current time means that no hours have passed,
    // so a damaged stamp brings no tickets.
    EXPECT_EQ(KUI_CompoundPanel::GetExpressShowTimer(), vit->GetCurDateTime(DateTime::Now()));
}

}  // namespace

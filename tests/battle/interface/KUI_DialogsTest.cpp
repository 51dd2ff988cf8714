// The battle's dialogs in a real battle of level 4 started from the home screen: the pause dialog's three
// ways out and its layout by stamina, the revive offer (free once in a player's life, then by video;
// refused or run out it closes the battle lost; one outcome per offer, whatever the taps and rewards do),
// and the quit dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/ModeLogicBase.h"
#include "battle/ModeLogicManager.h"
#include "battle/interface/GreySetManager.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/interface/KUI_PausePanel.h"
#include "battle/interface/KUI_RelivePanel.h"
#include "battle/interface/TutorialManager.h"
#include "battle/units/PlayGuardTower.h"
#include "board/NewCompositeManager.h"
#include "data/PlayerDate.h"
#include "engine/core/Time.h"
#include "engine/platform/AdSdk.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Transform.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/CoroutineHelper.h"
#include "meta/VitManager.h"
#include "services/RewardedVideo.h"
#include "support/HeadlessWorld.h"
#include "support/PlatformRecorder.h"

using namespace engine;

namespace {

// Plays whole battles through the real panels: a test starts a level from the home screen, brings
// up a dialog by tapping pause or by reporting a defeat, taps a button and lets simulated time
// run. Outcomes are read from the battle manager's flags, the open panels, the saved preferences
// and the HUD's list of recorded calls, which shows how often a revive or a game over took place.
// StartBattle() has to come before the helpers that use the HUD, and Lose() before the revive
// offer is touched. Two plain tests check the layout and text rules without a world.
constexpr const char* kHud = "Canvas/UI/KUI_GamePanel/";
constexpr const char* kPause = "Canvas/UI/KUI_PausePanel/";
constexpr const char* kRelive = "Canvas/UI/KUI_RelivePanel/";

class KUI_DialogsTest : public HeadlessWorld {
protected:
    // The player's flags are static, so they are set here for a known start: the free revive
    // unused and no failed ad reported. Tests of the paid offer set isFirstRelive to true
    // afterwards, before they lose.
    void SetUp() override {
        HeadlessWorld::SetUp();
        StartGame();
        TutorialManager::m_Instance()->isTutorial = false;
        RewardedVideo::ResetRequestClock();
        PlayerDate::isFirstRelive = false;
        PlayerDate::ADfail = false;
        battle_ = ModeLogicManager::m_Instance();
        panels_ = ABUIManagerDepend::m_Instance();
    }

    // Needs the home screen open, so a test that fights twice must first find its way back there.
    // The level is set before the start is tapped. A failed assertion here returns from this
    // helper alone, and the test itself goes on.
    void StartBattle(int32_t level = 4) {
        PlayerDate::mPlayLevel = level;
        RunSeconds(0.5);
        StartBattleFromHome();
        RunFrames(2);
        ASSERT_NE(KUI_GamePanel::Current(), nullptr);
        hud_ = KUI_GamePanel::Current();
    }
    // Uses up 3.5 s of battle before the tap and 0.5 s after it, which come on top of the waits of
    // the calling test.
    void Pause() {
        RunSeconds(3.5);
        Tap(std::string(kHud) + "Root_Top/Top/Btn_Pause");
        RunSeconds(0.5);
        ASSERT_TRUE(Open("KUI_PausePanel"));
    }
    // The headquarters falls: the time scale drops to 1 as its defeat view does, then the HUD hears of it.
    void Lose() {
        Time::SetTimeScale(1.0f);
        hud_->EndGame(false, true);
        RunSeconds(0.4);
    }
    bool Open(const char* panel) const { return panels_->CheckIsActive(panel); }
    // An object that does not exist counts as not shown, and so does one whose parent is hidden.
    bool Shown(const std::string& path) {
        GameObject* go = FindAny(path);
        return go != nullptr && go->ActiveInHierarchy();
    }
    // Compares the whole recorded text, argument included, so "GameOver(false)" and
    // "GameOver(true)" are counted apart. The list keeps growing until a test clears it.
    int64_t CallCount(const std::string& call) const {
        return std::count(hud_->calls.begin(), hud_->calls.end(), call);
    }
    // Still usable after the offer has closed, which the late-tap check relies on; before a first
    // offer there is nothing to dereference.
    KUI_RelivePanel& Offer() { return *KUI_RelivePanel::Current(); }
    // The battle ended lost: one GameOver, the results over it.
    void ExpectClosedLost() {
        EXPECT_EQ(CallCount("GameOver(false)"), 1);
        EXPECT_FALSE(Open("KUI_RelivePanel"));
        EXPECT_TRUE(Open("KUI_EndPanel"));
        EXPECT_FALSE(battle_->isGaming);
        EXPECT_EQ(battle_->gameResult, ModeLogicManager::GameResult::Failed);
    }
    // The battle runs again after one revive.
    void ExpectRevivedOnce() {
        EXPECT_EQ(CallCount("ReliveGame"), 1);
        EXPECT_EQ(CallCount("GameOver(false)"), 0);
        EXPECT_FALSE(Open("KUI_RelivePanel"));
        // IsEnd is true while the battle runs, whatever its name suggests, so both flags must be
        // true here.
        EXPECT_TRUE(battle_->isGaming && battle_->IsEnd);
        EXPECT_TRUE(PlayerDate::isRelive);
        // Lose() left the scale at 1, so the revive has to restore the HUD's own speed.
        EXPECT_FLOAT_EQ(Time::TimeScale(), hud_->mAddSpeed) << "the speed-up is back";
    }

    ModeLogicManager* battle_ = nullptr;
    ABUIManagerDepend* panels_ = nullptr;
    KUI_GamePanel* hud_ = nullptr;
};

// The second argument is the price of a battle, and having exactly that much is enough: 5 of 5
// shows restart, 4 of 5 hides it. Without restart the two remaining buttons sit evenly at -100 and
// 100; with it, back moves to the middle and play to -173. A negative stamina is treated like too
// little.
TEST(KUI_PausePanelLayout, RestartShowsOnlyWhenTheStaminaCoversABattle) {
    struct Case {
        int32_t stamina;
        bool reset;
        float backX;
        float playX;
    };
    for (const Case& c : {Case{6, true, 0.0f, -173.0f}, Case{5, true, 0.0f, -173.0f},
                          Case{4, false, -100.0f, 100.0f}, Case{-1, false, -100.0f, 100.0f}}) {
        SCOPED_TRACE(c.stamina);
        const KUI_PausePanel::Layout layout = KUI_PausePanel::LayoutFor(c.stamina, 5);
        EXPECT_EQ(layout.reset, c.reset);
        EXPECT_FLOAT_EQ(layout.backX, c.backX);
        EXPECT_FLOAT_EQ(layout.playX, c.playX);
    }
}

// Fractions are cut off, not rounded, so 4.98 reads "4s" and the last second reads "0s". Times
// below zero stay at "0s", because the countdown may overshoot within a frame.
TEST(KUI_RelivePanelTexts, TheCountdownGivesTheWholeSecondsLeftAndTheLabelFollowsTheFirstOffer) {
    struct Case {
        float left;
        const char* text;
    };
    for (const Case& c : {Case{8.0f, "8s"}, Case{5.0f, "5s"}, Case{4.98f, "4s"}, Case{0.99f, "0s"},
                          Case{0.0f, "0s"}, Case{-0.02f, "0s"}, Case{-1.5f, "0s"}}) {
        SCOPED_TRACE(c.left);
        EXPECT_EQ(KUI_RelivePanel::CountdownText(c.left), c.text);
    }
    // The argument tells whether an offer was made before, not whether a revive was used.
    EXPECT_EQ(KUI_RelivePanel::LabelFor(false), KUI_RelivePanel::Label::Free);
    EXPECT_EQ(KUI_RelivePanel::LabelFor(true), KUI_RelivePanel::Label::Video);
}

TEST_F(KUI_DialogsTest, ThePauseDialogLaysItsButtonsOutByTheStamina) {
    StartBattle();
    VitManager* vit = VitManager::m_Instance();
    // Tests both sides of the limit with the manager's own price, so the rows hold if that price
    // changes.
    for (const auto& [stamina, reset] : {std::pair{vit->reduce, true}, std::pair{vit->reduce - 1, false}}) {
        SCOPED_TRACE(stamina);
        // With an argument this call sets the stamina; without one it reads it. It comes before
        // Pause() so that the dialog opens with the new amount.
        vit->CurrentPlayerVit(stamina);
        Pause();
        EXPECT_EQ(Shown(std::string(kPause) + "BG_Normal/Btn_Reset"), reset);
        const float backX =
            FindAny(std::string(kPause) + "BG_Normal/Btn_Back")->GetTransform()->LocalPosition().x;
        const float playX =
            FindAny(std::string(kPause) + "BG_Normal/Btn_Play")->GetTransform()->LocalPosition().x;
        EXPECT_FLOAT_EQ(backX, reset ? 0.0f : -100.0f);
        EXPECT_FLOAT_EQ(playX, reset ? -173.0f : 100.0f);
        // Resumes the battle so that the next round can pause it again.
        Tap(std::string(kPause) + "BG_Normal/Btn_Play");
        RunSeconds(0.5);
    }
}

TEST_F(KUI_DialogsTest, ContinueAndTheDimmedBackgroundResumeThePausedBattle) {
    StartBattle();
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "background" : "continue");
        Pause();
        EXPECT_FALSE(battle_->isGaming);
        const float pausedTime = hud_->mGameTime;
        RunSeconds(1.0);
        EXPECT_FLOAT_EQ(hud_->mGameTime, pausedTime) << "the battle holds still";
        if (background) {
            // A point near the screen's corner, outside the dialog's buttons, so the tap lands on
            // the dimmed background.
            TapAt(Vector2{12.0f, 12.0f});
        } else {
            Tap(std::string(kPause) + "BG_Normal/Btn_Play");
        }
        RunSeconds(1.0);
        EXPECT_FALSE(Open("KUI_PausePanel"));
        EXPECT_TRUE(battle_->isGaming);
        EXPECT_GT(hud_->mGameTime, pausedTime);
        // EnterMoveX is compared with the card's y position, despite the X in its name.
        EXPECT_FLOAT_EQ(
            FindAny(std::string(kHud) + KUI_GamePanel::kCardPath + "0")->GetTransform()->LocalPosition().y,
            KUI_GamePanel::EnterMoveX)
            << "the controls slid back in";
    }
}

TEST_F(KUI_DialogsTest, RestartRunsTheLevelAgainAndTakesTheStaminaLater) {
    StartBattle();
    VitManager* vit = VitManager::m_Instance();
    vit->CurrentPlayerVit(12);
    RunSeconds(10.0);
    Pause();
    Tap(std::string(kPause) + "BG_Normal/Btn_Reset");
    int32_t frames = 0;
    // Steps one frame at a time to stop right when the dialog closes, since the check below wants
    // less than 0.1 s on the new run's clock. The limit of 120 frames turns a dialog that stays
    // open into a failed assertion instead of an endless loop.
    while (Open("KUI_PausePanel") && frames++ < 120)
        RunFrames(1);
    ASSERT_FALSE(Open("KUI_PausePanel"));
    EXPECT_TRUE(battle_->isGaming && battle_->IsEnd);
    EXPECT_LT(hud_->mGameTime, 0.1f) << "the run starts over";
    EXPECT_FALSE(hud_->IsEnding());
    EXPECT_EQ(vit->CurrentPlayerVit(), 12) << "not yet";
    // Counted from the closing of the dialog, the stamina is untouched at 0.55 s and taken by 0.75
    // s.
    RunSeconds(0.55);
    EXPECT_EQ(vit->CurrentPlayerVit(), 12) << "not yet";
    RunSeconds(0.2);
    EXPECT_EQ(vit->CurrentPlayerVit(), 12 - vit->reduce);
    EXPECT_EQ(PlayerPrefs::GetInt("currentVit"), 12 - vit->reduce);
    // The amount spent is saved in a running total of its own, next to what is left.
    EXPECT_EQ(PlayerPrefs::GetInt("accumulateVit"), vit->reduce);
    RunSeconds(2.0);
    EXPECT_EQ(vit->CurrentPlayerVit(), 12 - vit->reduce) << "taken once";
    EXPECT_EQ(CallCount("GameOver(false)") + CallCount("GameOver(true)"), 0);
}

TEST_F(KUI_DialogsTest, BackHomeLeavesTheBattleWithoutAResult) {
    StartBattle();
    // Kept to show that leaving by this button writes no level progress.
    const std::string saved = PlayerPrefs::GetString("playLevelData");
    Pause();
    Tap(std::string(kPause) + "BG_Normal/Btn_Back");
    RunSeconds(1.0);
    EXPECT_EQ(battle_->gameResult, ModeLogicManager::GameResult::BackHome);
    EXPECT_TRUE(Open("KUI_CompoundPanel"));
    EXPECT_FALSE(Open("KUI_GamePanel") || Open("KUI_PausePanel") || Open("KUI_EndPanel"));
    EXPECT_FALSE(battle_->isGaming);
    EXPECT_EQ(CallCount("GameOver(false)") + CallCount("GameOver(true)"), 0);
    EXPECT_EQ(PlayerDate::mPlayLevel, 4);
    EXPECT_EQ(PlayerPrefs::GetString("playLevelData"), saved);
}

TEST_F(KUI_DialogsTest, TheFirstReviveInAPlayersLifeIsFreeAndSavedAndASecondLossClosesTheBattle) {
    StartBattle();
    // This counter goes up by one even for the free revive, though no video is shown, so it is
    // compared apart from the ad's show count.
    const int32_t ads = NewCompositeManager::m_Instance()->ADCOUNT();
    Lose();
    ASSERT_TRUE(Open("KUI_RelivePanel"));
    EXPECT_FALSE(battle_->isGaming);
    EXPECT_TRUE(Shown(std::string(kRelive) + "Btn_Relive/Txt_Relive_One")) << "the first offer ever";
    EXPECT_FALSE(Shown(std::string(kRelive) + "Btn_Relive/Image"));
    // Written as soon as the offer appears, before the player has answered it; it decides the
    // label of later offers.
    EXPECT_TRUE(PlayerPrefs::HasKey("reliveOne"));
    Log().Clear();
    const int32_t shown = Ads::Scripted()->ShowCount(AdKind::Rewarded);
    Tap(std::string(kRelive) + "Btn_Relive");
    RunFrames(3);
    ExpectRevivedOnce();
    EXPECT_EQ(Ads::Scripted()->ShowCount(AdKind::Rewarded), shown) << "no video";
    EXPECT_TRUE(PlayerDate::isFirstRelive);
    EXPECT_EQ(PlayerPrefs::GetString("firstReliveData"), R"({"firstRelive": 1})");
    EXPECT_EQ(NewCompositeManager::m_Instance()->ADCOUNT(), ads + 1);
    // A tap that comes after the outcome pays nothing more.
    Offer().OnClickReliveBtn();
    RunFrames(3);
    EXPECT_EQ(CallCount("ReliveGame"), 1);
    // The second fall of the battle is not offered again.
    RunSeconds(2.0);
    // The same battle has used its one revive, so this defeat leads straight to the results.
    Lose();
    ExpectClosedLost();
}

TEST_F(KUI_DialogsTest, AReviveAfterTheHeadquartersFellGoesOnWithTheHeadquartersWhole) {
    StartBattle();
    PlayGuardTower* headquarters = battle_->mCurMode->GetPlayGuardTower();
    ASSERT_NE(headquarters, nullptr);
    // Twice the full HP brings the tower down in one hit, so the defeat takes the battle's own
    // path instead of the shortcut in Lose().
    headquarters->Blool(headquarters->GetMaxHP() * 2.0f);
    // The fall takes a while to reach the offer, so the loop waits for the panel itself, for at
    // most 1800 frames.
    for (int32_t frame = 0; frame < 1800 && !Open("KUI_RelivePanel"); ++frame)
        RunFrames(1);
    ASSERT_TRUE(Open("KUI_RelivePanel"));
    EXPECT_FALSE(GreySetManager::m_Instance()->IsGreyScreen) << "the field shows in colour under the offer";
    RunSeconds(0.5);
    Tap(std::string(kRelive) + "Btn_Relive");
    RunSeconds(1.0);
    ExpectRevivedOnce();
    EXPECT_FLOAT_EQ(headquarters->SetGetHp(), headquarters->GetMaxHP());
    ASSERT_NE(headquarters->GetModeGame(), nullptr);
    EXPECT_TRUE(headquarters->GetModeGame()->ActiveSelf());
    // Gives anything still pending from the defeat time to show up and end the revived battle.
    RunSeconds(5.0);
    EXPECT_TRUE(battle_->isGaming && battle_->IsEnd);
    EXPECT_FALSE(Open("KUI_EndPanel"));
}

TEST_F(KUI_DialogsTest, LaterRevivesTakeAVideoAndPayOnceForIt) {
    // Created before the battle so that it is already recording when the offer opens and reports
    // its button.
    const PlatformRecorder platform;
    PlayerDate::isFirstRelive = true;
    // Two separate records: isFirstRelive decides whether the revive costs a video, reliveOne
    // which label the button carries. Both are set to get a consistent later offer.
    PlayerPrefs::SetInt("reliveOne", 1);
    StartBattle();
    Lose();
    ASSERT_TRUE(Open("KUI_RelivePanel"));
    EXPECT_FALSE(Shown(std::string(kRelive) + "Btn_Relive/Txt_Relive_One"));
    EXPECT_TRUE(Shown(std::string(kRelive) + "Btn_Relive/Image") &&
                Shown(std::string(kRelive) + "Btn_Relive/Txt_Relive"));
    EXPECT_TRUE(platform.Sent("ad_button_expose"));
    // Two taps before the video's reward: one request, one revive.
    const int32_t shown = Ads::Scripted()->ShowCount(AdKind::Rewarded);
    Tap(std::string(kRelive) + "Btn_Relive");
    EXPECT_TRUE(Offer().VideoPending());
    EXPECT_TRUE(Open("KUI_RelivePanel")) << "nothing is paid before the reward";
    // The second click arrives while the request is pending and must be ignored, otherwise the
    // show count below would rise by two.
    Offer().OnClickReliveBtn();
    RunFrames(5);
    ExpectRevivedOnce();
    EXPECT_EQ(Ads::Scripted()->ShowCount(AdKind::Rewarded), shown + 1);
}

TEST_F(KUI_DialogsTest, RefusingOrLettingTheOfferRunOutClosesTheBattleLost) {
    for (const bool refuse : {true, false}) {
        SCOPED_TRACE(refuse ? "refused" : "run out");
        // Below level 4 the defeat's button leads home, where the next battle starts.
        StartBattle(3);
        // The counts below must be exact for this round, and the previous round has already
        // recorded a GameOver(false).
        hud_->calls.clear();
        Lose();
        ASSERT_TRUE(Open("KUI_RelivePanel"));
        // With the 0.4 s inside Lose(), this is 2.9 s after the defeat and the refusal is still
        // hidden; 0.9 s later, at 3.8 s, it shows.
        RunSeconds(2.5);
        EXPECT_FALSE(Shown(std::string(kRelive) + "Btn_Cancel")) << "not before 5 s are left";
        EXPECT_FALSE(Shown(std::string(kRelive) + "BG/Txt4"));
        RunSeconds(0.9);
        EXPECT_TRUE(Shown(std::string(kRelive) + "Btn_Cancel"));
        EXPECT_EQ(TextAt(std::string(kRelive) + "BG/Txt4"),
                  KUI_RelivePanel::CountdownText(Offer().mCurReliveTime));
        EXPECT_EQ(TextAt(std::string(kRelive) + "BG/Txt4").back(), 's');
        if (refuse) {
            Tap(std::string(kRelive) + "Btn_Cancel");
            RunFrames(2);
        } else {
            // The offer is still open 7.8 s after the defeat and gone by 9.0 s.
            RunSeconds(4.0);
            EXPECT_TRUE(Open("KUI_RelivePanel")) << "a second is left";
            RunSeconds(1.2);
        }
        ExpectClosedLost();
        EXPECT_EQ(CallCount("ReliveGame"), 0);
        EXPECT_FALSE(PlayerDate::isFirstRelive) << "the free revive is kept";
        RunSeconds(2.0);
        Tap("Canvas/UI/KUI_EndPanel/Failed/Btn_Normal");
        RunSeconds(1.5);  // the way home follows 0.8 s later
        ASSERT_TRUE(Open("KUI_CompoundPanel"));
    }
    // The label was used by the refused offer; the revive itself is still free.
    StartBattle();
    Lose();
    // The video picture shows because offers were made before, yet the tap starts no video: the
    // price follows isFirstRelive, which neither a refusal nor a timeout used up.
    EXPECT_TRUE(Shown(std::string(kRelive) + "Btn_Relive/Image"));
    Tap(std::string(kRelive) + "Btn_Relive");
    RunFrames(1);
    EXPECT_FALSE(Offer().VideoPending());
    EXPECT_TRUE(PlayerDate::isFirstRelive);
}

TEST_F(KUI_DialogsTest, AVideoAskedForWithAMomentLeftStillRevives) {
    PlayerDate::isFirstRelive = true;
    StartBattle();
    Lose();
    // The offer cannot run out under the video it asked for.
    Offer().mCurReliveTime = 0.05f;
    Tap(std::string(kRelive) + "Btn_Relive");
    RunFrames(3);
    ExpectRevivedOnce();
}

TEST_F(KUI_DialogsTest, AVideoThatNeverPaysHoldsTheCountdownUntilItIsReportedFailed) {
    PlayerDate::isFirstRelive = true;
    StartBattle();
    Lose();
    // Shortened so that the 10 s wait below is far longer than the time left, and a countdown that
    // kept running would have closed the offer.
    Offer().mCurReliveTime = 3.0f;
    // The video starts and never pays.
    Ads::Scripted()->SetShowScript(AdKind::Rewarded, {AdEvent::PlayStart});
    Tap(std::string(kRelive) + "Btn_Relive");
    ASSERT_TRUE(Offer().VideoPending());
    const float held = Offer().mCurReliveTime;
    RunSeconds(10.0);
    EXPECT_TRUE(Open("KUI_RelivePanel"));
    EXPECT_FLOAT_EQ(Offer().mCurReliveTime, held);
    // The failure report lets the countdown go on, and 3.2 s is enough for the held 3 s to run
    // out.
    PlayerDate::ADfail = true;
    RunSeconds(3.2);
    ExpectClosedLost();
}

TEST_F(KUI_DialogsTest, ARewardArrivingAfterTheRefusalRevivesNothing) {
    PlayerDate::isFirstRelive = true;
    StartBattle();
    Lose();
    RunSeconds(3.5);
    // The video is asked for and the offer refused before its reward comes (on the next frame).
    Tap(std::string(kRelive) + "Btn_Relive");
    ASSERT_TRUE(Offer().VideoPending());
    // Called directly, with no frame in between, so that the refusal is sure to come before the
    // reward.
    Offer().OnClickBackBtn();
    RunFrames(3);
    ExpectClosedLost();
    // The warning proves that the reward did arrive and was turned away; without it the test would
    // also pass if no reward had come.
    EXPECT_TRUE(Log().Has(LogLevel::Warning, "dropped"));
    EXPECT_EQ(CallCount("ReliveGame"), 0);
    RunSeconds(2.0);
    EXPECT_FALSE(battle_->isGaming);
    EXPECT_EQ(CallCount("ReliveGame"), 0);
}

TEST_F(KUI_DialogsTest, TheQuitDialogsButtonQuitsTheApplication) {
    // Opened straight through the panel manager, since this dialog needs no battle behind it.
    ASSERT_NE(panels_->OpenUI("KUI_QuitPanel", false, nullptr, 1.0f, true, {}), nullptr);
    RunSeconds(0.5);
    // Shows that opening the dialog requests nothing, so the later true can come from the tap
    // alone.
    EXPECT_FALSE(Application::QuitRequested());
    Tap("Canvas/UI/KUI_QuitPanel/Quit");
    EXPECT_TRUE(Application::QuitRequested());
}

}  // namespace

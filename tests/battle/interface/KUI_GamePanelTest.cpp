// The battle HUD in a real battle started from the home screen: the start (sped up, counters, which
// buttons show at which level), the stance and speed commands, the super-soldier videos and their
// rewards, the soft-tutorial prompts and the test keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/ModeLogicBase.h"
#include "battle/ModeLogicManager.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/interface/TutorialManager.h"
#include "battle/units/PlayBase.h"
#include "data/PlayerDate.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/GameMain.h"
#include "home/KUI_CompoundPanel.h"
#include "services/RewardedVideo.h"
#include "support/HeadlessWorld.h"
#include "support/PlatformRecorder.h"

using namespace engine;

namespace {

constexpr const char* kHud = "Canvas/UI/KUI_GamePanel/";

// No battle runs after SetUp. Each test starts its own with StartBattle, several of them one
// battle after another at different levels, so hud_ is null until the first start.
class KUI_GamePanelTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        StartGame();
        TutorialManager::m_Instance()->isTutorial = false;
        // Keeps the time of an earlier video request from affecting the requests of this test.
        RewardedVideo::ResetRequestClock();
        battle_ = ModeLogicManager::m_Instance();
    }

    // Expects the home screen to be open, so a test that loops over levels has to go home between
    // rounds. The HUD is fetched again after each start. A failed ASSERT leaves this method but
    // not the calling test.
    void StartBattle(int32_t level) {
        PlayerDate::mPlayLevel = level;
        RunSeconds(0.5);
        StartBattleFromHome();
        RunFrames(2);
        ASSERT_NE(KUI_GamePanel::Current(), nullptr);
        hud_ = KUI_GamePanel::Current();
    }

    GameObject* Widget(const std::string& path) { return FindAny(std::string(kHud) + path); }
    bool Shown(const std::string& path) {
        GameObject* go = Widget(path);
        return go != nullptr && go->ActiveInHierarchy();
    }
    // An image without a sprite gives an empty name. The widget itself must exist and carry an
    // Image, since neither is checked.
    std::string SpriteOf(const std::string& path) {
        const Image* image = Widget(path)->GetComponent<Image>();
        return image->GetSprite() ? image->GetSprite()->Name() : std::string();
    }
    int64_t CallCount(const std::string& call) const {
        return std::count(hud_->calls.begin(), hud_->calls.end(), call);
    }
    // Counts the units of the current mode marked Is_jingying. Tests compare with a count taken
    // before the reward, so units already fielded do not matter.
    int32_t FieldedSupers() const {
        const auto& units = battle_->mCurMode->playBaseList;
        return static_cast<int32_t>(
            std::count_if(units.begin(), units.end(), [](const auto& unit) { return unit->Is_jingying; }));
    }

    ModeLogicManager* battle_ = nullptr;
    KUI_GamePanel* hud_ = nullptr;
};

// Needs no world, because the shift is computed from the screen rate alone. At a rate of 1 or more
// nothing moves. Below that both shifts grow in proportion to the shortfall, scaled to reach 46
// and 30 at 0.821: for 0.91 that is 0.09 / 0.179, about 0.503, giving 23.13 and 15.08. There is no
// cap at 0.821, so 0.7 moves the bars further still.
TEST(KUI_GamePanelLayout, NarrowScreensMoveTheTopBarDownAndTheRecruitBarUp) {
    struct Case {
        float rate;
        float topDown;
        float createUp;
    };
    for (const Case& c : {Case{1.0f, 0.0f, 0.0f}, Case{1.2f, 0.0f, 0.0f}, Case{0.91f, 23.13f, 15.08f},
                          Case{0.821f, 46.0f, 30.0f}, Case{0.7f, 77.09f, 50.28f}}) {
        SCOPED_TRACE(c.rate);
        const KUI_GamePanel::LayoutShift shift = KUI_GamePanel::LayoutShiftFor(c.rate);
        EXPECT_NEAR(shift.topDown, c.topDown, 0.05f);
        EXPECT_NEAR(shift.createUp, c.createUp, 0.05f);
    }
}

// The rows sit on both sides of two thresholds: the pause button is revealed from level 4 and the
// super-soldier offer appears at level 7. The stance buttons show in all four rows.
TEST_F(KUI_GamePanelTest, ABattleStartsSpedUpWithEmptyCountersAndTheButtonsOfItsLevel) {
    struct Case {
        int32_t level;
        bool stances;
        bool pauseRevealed;
        bool superOffer;
    };
    for (const Case& c : {Case{1, true, false, false}, Case{3, true, false, false},
                          Case{4, true, true, false}, Case{7, true, true, true}}) {
        SCOPED_TRACE(c.level);
        StartBattle(c.level);
        EXPECT_FLOAT_EQ(Time::TimeScale(), 1.1f);
        EXPECT_TRUE(hud_->mCurSpeedUp);
        // The first number is compared with the battle's own count instead of a literal, so the
        // test does not depend on how many units a level begins with. The limit shown is 50.
        EXPECT_EQ(TextAt(std::string(kHud) + "Root_Top/Top/Hero/Txt_HeroCount"),
                  std::to_string(battle_->CreateListHaveCount()) + "/50");
        EXPECT_EQ(Shown("CreateList/GameState/Btn_Attack"), c.stances);
        EXPECT_EQ(Shown("CreateList/GameState/Btn_Guard"), c.stances);
        EXPECT_EQ(SpriteOf("CreateList/GameState/Btn_Guard"), "gamestate_offguard")
            << "both off at the start";
        EXPECT_EQ(SpriteOf("CreateList/GameState/Btn_Attack"), "gamestate_offattack");
        EXPECT_EQ(Shown("CreateList/GameState/Btn_Ad"), c.superOffer);
        EXPECT_FALSE(Shown("CreateList/Btn_Failed")) << "the surrender button never shows";
        Transform* pause = Widget("Root_Top/Top/Btn_Pause")->GetTransform();
        // The button is hidden by a scale of zero and not by being inactive, so Shown would not
        // tell the difference.
        EXPECT_FLOAT_EQ(pause->LocalScale().x, 0.0f);
        RunSeconds(2.5);
        EXPECT_FLOAT_EQ(pause->LocalScale().x, 0.0f) << "not before 3 s of fight";
        // Together with the 2.5 s before it, this passes the 3 s mark.
        RunSeconds(1.0);
        EXPECT_NEAR(pause->LocalScale().x, c.pauseRevealed ? 1.0f : 0.0f, 1e-4f);
        // The next round starts its battle from the home screen.
        Tap(std::string(kHud) + "Btn_Home");
        RunSeconds(0.5);
        EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f) << "home runs at normal speed";
    }
}

// The reset at the battle's start has already recorded one guard order. The first press on guard
// is applied all the same and makes it two, although the stance does not change. After that a
// repeated press adds nothing, and returning from attack to guard makes three.
TEST_F(KUI_GamePanelTest, StancePressesApplyTheFirstOrderAndLaterOnlyChanges) {
    StartBattle(4);
    struct Press {
        const char* button;
        ArmyStateType order;
        int64_t changes;  // of that order so far, the reset's guard included
        const char* guardSprite;
        const char* attackSprite;
    };
    const std::vector<Press> presses{
        {"Btn_Guard", ArmyStateType::eGuard, 2, "gamestate_guard", "gamestate_offattack"},
        {"Btn_Guard", ArmyStateType::eGuard, 2, "gamestate_guard", "gamestate_offattack"},
        {"Btn_Attack", ArmyStateType::eAttack, 1, "gamestate_offguard", "gamestate_attack"},
        {"Btn_Attack", ArmyStateType::eAttack, 1, "gamestate_offguard", "gamestate_attack"},
        {"Btn_Guard", ArmyStateType::eGuard, 3, "gamestate_guard", "gamestate_offattack"}};
    for (size_t i = 0; i < presses.size(); ++i) {
        const Press& p = presses[i];
        SCOPED_TRACE(std::to_string(i) + " " + p.button);
        Tap(std::string(kHud) + "CreateList/GameState/" + p.button);
        EXPECT_EQ(battle_->armyStateType, p.order);
        // The log records the order as its enum number.
        EXPECT_EQ(CallCount("ChangeArmyState(" + std::to_string(static_cast<int32_t>(p.order)) + ")"),
                  p.changes);
        EXPECT_EQ(SpriteOf("CreateList/GameState/Btn_Guard"), p.guardSprite);
        EXPECT_EQ(SpriteOf("CreateList/GameState/Btn_Attack"), p.attackSprite);
    }
    // Paused, the buttons do nothing.
    battle_->PauseGame();
    Tap(std::string(kHud) + "CreateList/GameState/Btn_Attack");
    // The last press before the pause was guard, so an ignored attack press leaves guard in force.
    EXPECT_EQ(battle_->armyStateType, ArmyStateType::eGuard);
}

// The battle begins at the raised scale, so the first press slows it down and the second restores
// 1.1.
TEST_F(KUI_GamePanelTest, TheSpeedButtonTogglesBetweenOneAndTheRaisedScale) {
    StartBattle(4);
    const std::string speed = std::string(kHud) + "CreateList/GameState/Btn_Speed";
    Tap(speed);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(hud_->mCurSpeedUp);
    EXPECT_EQ(CallCount("speedDown"), 1);
    Tap(speed);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.1f);
    EXPECT_TRUE(hud_->mCurSpeedUp);
    // Paused while the speed is up, so a press that still worked would clear the flag.
    battle_->PauseGame();
    Tap(speed);
    EXPECT_TRUE(hud_->mCurSpeedUp) << "nothing while paused";
}

// Leaves the pause dialog in both ways. Continuing must undo what the pause did: the game runs,
// the scale is back at 1.1 and the cards return. Going home skips that return, so the next battle
// has to put the cards back itself.
TEST_F(KUI_GamePanelTest, PauseHoldsTheBattleUnderItsDialogAndContinueOrTheNextBattleBringsTheControlsBack) {
    StartBattle(4);
    // The pause button stays at scale zero until 3 s into the fight.
    RunSeconds(3.5);
    Tap(std::string(kHud) + "Root_Top/Top/Btn_Pause");
    RunSeconds(0.6);
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    ASSERT_TRUE(panels->CheckIsActive("KUI_PausePanel"));
    EXPECT_FALSE(battle_->isGaming);
    // Despite their names, ExitMoveX and EnterMoveX are compared with the card's y position: the
    // cards slide vertically.
    EXPECT_FLOAT_EQ(Widget(std::string(KUI_GamePanel::kCardPath) + "0")->GetTransform()->LocalPosition().y,
                    KUI_GamePanel::ExitMoveX);
    Tap("Canvas/UI/KUI_PausePanel/BG_Normal/Btn_Play");
    RunSeconds(1.0);
    EXPECT_FALSE(panels->CheckIsActive("KUI_PausePanel"));
    EXPECT_TRUE(battle_->isGaming);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.1f);
    EXPECT_FLOAT_EQ(Widget(std::string(KUI_GamePanel::kCardPath) + "0")->GetTransform()->LocalPosition().y,
                    KUI_GamePanel::EnterMoveX);
    // And home from the dialog.
    RunSeconds(1.0);
    Tap(std::string(kHud) + "Root_Top/Top/Btn_Pause");
    RunSeconds(0.6);
    Tap("Canvas/UI/KUI_PausePanel/BG_Normal/Btn_Back");
    RunSeconds(0.6);
    EXPECT_TRUE(panels->CheckIsActive("KUI_CompoundPanel"));
    EXPECT_FALSE(panels->CheckIsActive("KUI_GamePanel"));
    // The dialog left the cards slid out; the next battle starts with them and their background in place.
    StartBattle(4);
    // All cards are checked, not just the first, since each has its own position to restore.
    for (int32_t i = 0; i < KUI_GamePanel::kArmyKinds; ++i) {
        EXPECT_FLOAT_EQ(Widget(std::string(KUI_GamePanel::kCardPath) + std::to_string(i))
                            ->GetTransform()
                            ->LocalPosition()
                            .y,
                        KUI_GamePanel::EnterMoveX);
    }
    EXPECT_FLOAT_EQ(Widget("CreateList/BG/Bg")->GetTransform()->LocalPosition().y, 0.0f);
}

// An offer grows by one soldier with each video taken, from 3 up to a limit of 5. It needs level 7
// and fewer than two videos taken. The exposure event has a higher threshold: at level 7 the
// button shows but nothing is reported, at level 8 both happen.
TEST_F(KUI_GamePanelTest, SuperSoldierOffersFollowTheLevelAndTheBudget) {
    EXPECT_EQ(KUI_GamePanel::SuperSoldierCount(0), 3);
    EXPECT_EQ(KUI_GamePanel::SuperSoldierCount(1), 4);
    EXPECT_EQ(KUI_GamePanel::SuperSoldierCount(2), 5);
    EXPECT_EQ(KUI_GamePanel::SuperSoldierCount(3), 5);
    struct Case {
        int32_t level;
        int32_t videosTaken;
        bool shown;
        bool exposure;
    };
    PlatformRecorder platform;
    for (const Case& c : {Case{6, 0, false, false}, Case{7, 0, true, false}, Case{8, 0, true, true},
                          Case{8, 1, true, true}, Case{8, 2, false, false}}) {
        SCOPED_TRACE(std::to_string(c.level) + " after " + std::to_string(c.videosTaken));
        StartBattle(c.level);
        // Cleared after the start, so that an event sent while the battle opened does not count
        // for the refresh below.
        platform.Clear();
        // Set just before the refresh, which has to work from this count.
        KUI_CompoundPanel::OnClickADTimes = c.videosTaken;
        hud_->ShowStateImg(true);
        EXPECT_EQ(Shown("CreateList/GameState/Btn_Ad"), c.shown);
        EXPECT_EQ(platform.Sent("ad_button_expose"), c.exposure);
        if (c.shown) {
            // The same rule as SuperSoldierCount for these rows: no video gives 3, one gives 4.
            EXPECT_EQ(hud_->superSoliderInfo.soliderNumber, 3 + c.videosTaken);
            // Only the range is checked, since any of the three types may be offered.
            EXPECT_GE(hud_->superSoliderInfo.soliderType, 1);
            EXPECT_LE(hud_->superSoliderInfo.soliderType, 3);
        }
        Tap(std::string(kHud) + "Btn_Home");
        RunSeconds(0.5);
    }
}

// The first video brings 3 soldiers and the second 4, so the total rises by 7. The counts are read
// half a second after each press, when the reward has been paid. The HUD's count and the shared
// one in KUI_CompoundPanel must both reach two.
TEST_F(KUI_GamePanelTest, ABattleGrantsAtMostTwoVideosEachPaidOnce) {
    StartBattle(8);
    const int32_t before = FieldedSupers();
    Tap(std::string(kHud) + "CreateList/GameState/Btn_Ad");
    RunSeconds(0.5);
    EXPECT_EQ(hud_->SuperSoliderTimes, 1);
    EXPECT_EQ(FieldedSupers(), before + 3);
    EXPECT_TRUE(Shown("CreateList/GameState/Btn_Ad")) << "a second offer";
    RunSeconds(1.0);
    Tap(std::string(kHud) + "CreateList/GameState/Btn_Ad");
    RunSeconds(0.5);
    EXPECT_EQ(hud_->SuperSoliderTimes, 2);
    EXPECT_EQ(FieldedSupers(), before + 7);
    EXPECT_FALSE(Shown("CreateList/GameState/Btn_Ad")) << "the budget of two is spent";
    EXPECT_EQ(KUI_CompoundPanel::OnClickADTimes, 2);
}

// A ticket pays when three things hold: a session is pending, the reward names that session, and
// the condition given to Hold is still true. Paying uses the ticket up, so of three deliveries of
// the same reward one pays and two are dropped. The rows break one condition at a time.
TEST_F(KUI_GamePanelTest, OnlyThePendingVideosFirstRewardPaysWhileTheBattleRuns) {
    StartBattle(8);
    struct Case {
        const char* what;
        bool hold;
        bool sameSession;
        bool closeBattle;
        int32_t deliveries;
        int32_t paid;
    };
    for (const Case& c :
         {Case{"once", true, true, false, 1, 1}, Case{"repeated", true, true, false, 3, 1},
          Case{"foreign", true, false, false, 1, 0}, Case{"none pending", false, true, false, 1, 0},
          Case{"late, after the battle", true, true, true, 1, 0}}) {
        SCOPED_TRACE(c.what);
        RewardTicket ticket("test");
        bool open = true;
        // The condition captures the flag by reference and is asked at delivery, so a battle that
        // closes after Hold still blocks the reward.
        if (c.hold) ticket.Hold("rv-a", [&open] { return open; });
        if (c.closeBattle) open = false;
        int32_t paid = 0;
        for (int32_t i = 0; i < c.deliveries; ++i) {
            if (ticket.Accept(c.sameSession ? "rv-a" : "rv-b")) ++paid;
        }
        EXPECT_EQ(paid, c.paid);
        // One dropped delivery is enough for the warning, so the repeated row expects it even
        // though it also pays.
        EXPECT_EQ(Log().Has(LogLevel::Warning, "dropped"), c.paid < c.deliveries);
        Log().Clear();
    }
    // In the HUD: leaving the battle forgets the pending video, so a reward that arrives later pays
    // nothing.
    RunSeconds(0.5);
    // No frame runs between the request and BackHome, so the reward is still outstanding when the
    // battle is left. The half second afterwards gives it time to arrive.
    hud_->OnClickADBtn();
    ASSERT_TRUE(hud_->superVideo.Pending());
    hud_->BackHome();
    RunSeconds(0.5);
    EXPECT_EQ(KUI_CompoundPanel::OnClickADTimes, 0);
    EXPECT_FALSE(hud_->superVideo.Pending());
}

// Tickets match rewards by session id. If two requests for the same placement shared one, the
// reward of the first could pay for the second.
TEST_F(KUI_GamePanelTest, SessionsOfRequestsAreNewEveryTime) {
    const RewardedVideo a(RewardedVideo::RewardedPlacement(), {"进入关卡", "超级兵", "超级兵", "勇士", "3"});
    const RewardedVideo b(RewardedVideo::RewardedPlacement());
    EXPECT_NE(a.SessionId(), b.SessionId());
    EXPECT_EQ(a.Context().rewardCount, "3");
}

// The steps form one sequence, and each depends on the prompt's state after the one before. At 45
// the prompt from the previous step runs out and stays hidden, because a retry needs 50. At 55 it
// also runs out after 5 s, but is tried again and is visible at 5.6 s.
TEST_F(KUI_GamePanelTest, TheSoftAttackPromptFollowsTheArmySizeOnGuard) {
    StartBattle(5);
    ASSERT_TRUE(hud_->isEnableGameTutorial);
    struct Step {
        int32_t units;
        float seconds;
        bool shown;
    };
    // 40 arms and shows; the prompt hides after 5 s; at 50 or more it is tried every frame and so shows
    // again as soon as it has hidden; 40 or fewer disarms.
    const std::vector<Step> steps{{39, 0.1f, false}, {40, 0.1f, true}, {45, 5.5f, false},
                                  {50, 0.1f, true},  {55, 5.6f, true}, {30, 6.0f, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.units);
        hud_->mCurHeroCount = s.units;
        // Called by hand before and after the wait, so the rule sees the new army size at once and
        // again just before the check. Passing zero leaves RunSeconds as the sole source of time.
        hud_->UpdateGameTutorial(0.0f);
        RunSeconds(s.seconds);
        hud_->UpdateGameTutorial(0.0f);
        EXPECT_EQ(Shown("CreateList/GameState/Tutorial_Attack"), s.shown);
    }
    // Under the attack order no prompt is tried.
    Tap(std::string(kHud) + "CreateList/GameState/Btn_Attack");
    RunSeconds(0.5);
    // Sixty would bring the prompt back on guard, so the attack order alone must be what holds it
    // off.
    hud_->mCurHeroCount = 60;
    hud_->UpdateGameTutorial(0.0f);
    EXPECT_FALSE(Shown("CreateList/GameState/Tutorial_Attack"));
}

TEST_F(KUI_GamePanelTest, TheDragPromptShowsOnceAfterFiveSecondsOfAttack) {
    struct Case {
        int32_t level;
        bool enabled;
    };
    for (const Case& c : {Case{1, false}, Case{2, true}, Case{10, true}, Case{11, false}}) {
        SCOPED_TRACE(c.level);
        StartBattle(c.level);
        EXPECT_EQ(hud_->isEnableGameTutorial, c.enabled);
        Tap(std::string(kHud) + "Btn_Home");
        RunSeconds(0.5);
    }
    StartBattle(4);
    // Longer than the 5 s needed, so time on guard would show up here if it counted.
    RunSeconds(6.0);
    EXPECT_FALSE(Shown("CreateList/Tutorial/DragCamera")) << "time on guard does not count";
    Tap(std::string(kHud) + "CreateList/GameState/Btn_Attack");
    RunSeconds(4.0);
    EXPECT_FALSE(Shown("CreateList/Tutorial/DragCamera"));
    RunSeconds(1.5);
    EXPECT_TRUE(Shown("CreateList/Tutorial/DragCamera"));
    EXPECT_EQ(SpriteOf("CreateList/Tutorial/DragCamera/welcome"), "huadong_ying");
    RunSeconds(4.0);
    EXPECT_FALSE(Shown("CreateList/Tutorial/DragCamera")) << "hidden after its 3 s";
    RunSeconds(6.0);
    EXPECT_FALSE(Shown("CreateList/Tutorial/DragCamera")) << "once per battle";
}

// Either of the two flags is enough to enable the keys; with both off they are ignored. Space wins
// and F loses. Each row must end on the home screen, because the next one starts its battle there.
TEST_F(KUI_GamePanelTest, TheTestKeysEndTheBattleOnlyWhileShortcutsAreAllowed) {
    struct Case {
        bool debugFlag;
        bool debugOption;
        KeyCode key;
        // The battle's end the key brings about; empty where the key is ignored.
        const char* endCall;
        // Not read in the rows where the key is ignored.
        ModeLogicManager::GameResult result;
    };
    using R = ModeLogicManager::GameResult;
    const Case cases[] = {
        {false, false, KeyCode::Space, nullptr, R::Success},
        {false, false, KeyCode::F, nullptr, R::Success},
        {true, false, KeyCode::Space, "EndGame(true, true)", R::Success},
        {false, true, KeyCode::Space, "EndGame(true, true)", R::Success},
        {false, true, KeyCode::F, "EndGame(false, true)", R::Failed},
    };
    auto* panels = ABUIManagerDepend::m_Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.debugFlag) + std::to_string(c.debugOption) +
                     (c.key == KeyCode::Space ? " Space" : " F"));
        // Both flags are static and are written in each row, so a value from the row before cannot
        // leak in.
        PlayerDate::mIsShowInfo = c.debugFlag;
        GameMain::debugShortcuts = c.debugOption;
        StartBattle(4);
        // Leaves just the calls that follow the key press to be counted.
        hud_->calls.clear();
        PressKey(c.key);
        RunSeconds(1.0);
        if (c.endCall == nullptr) {
            EXPECT_EQ(CallCount("EndGame(true, true)") + CallCount("EndGame(false, true)"), 0);
            EXPECT_TRUE(panels->CheckIsActive("KUI_GamePanel"));
            EXPECT_FALSE(hud_->IsEnding());
            Tap(std::string(kHud) + "Btn_Home");
        } else {
            // The key ends the battle through the one end path; a loss first offers the revive, and
            // refusing it closes the battle lost. The results replace the HUD.
            EXPECT_EQ(CallCount(c.endCall), 1);
            // A loss does not call GameOver straight away. It waits for the answer to the revive
            // dialog, so the count is zero here and becomes one after the refusal.
            if (c.result == R::Failed) {
                EXPECT_EQ(CallCount("GameOver(false)"), 0);
                ASSERT_TRUE(panels->CheckIsActive("KUI_RelivePanel"));
                RunSeconds(3.5);
                Tap("Canvas/UI/KUI_RelivePanel/Btn_Cancel");
            }
            EXPECT_EQ(CallCount("GameOver(" + std::string(c.result == R::Success ? "true" : "false") + ")"),
                      1);
            EXPECT_TRUE(hud_->IsEnding());
            EXPECT_EQ(battle_->gameResult, c.result);
            RunSeconds(4.0);
            ASSERT_TRUE(panels->CheckIsActive("KUI_EndPanel"));
            EXPECT_FALSE(panels->CheckIsActive("KUI_GamePanel"));
            // Winning and losing show different parts of the end panel, each with its own button
            // to close it.
            Tap(c.result == R::Success ? "Canvas/UI/KUI_EndPanel/SucceedBox/RewardCommon/BtnCloseCommon"
                                       : "Canvas/UI/KUI_EndPanel/Failed/Btn_Normal");
        }
        RunSeconds(1.5);
        ASSERT_TRUE(panels->CheckIsActive("KUI_CompoundPanel"));
    }
}

// The flag is read at each update and not just at the start: within one battle the same call first
// leaves the text empty and then, with the flag on, fills it. The float values are written without
// decimals.
TEST_F(KUI_GamePanelTest, TheDebugButtonsAndTextsNeedTheDebugFlag) {
    StartBattle(4);
    for (const char* button :
         {"Root_Top/Top/Gold/Info", "CreateList/GameState/Btn_Skip", "CreateList/GameState/Btn_Clear"})
        EXPECT_FALSE(Shown(button)) << button;
    const Text* army1 = Widget("LevelInfo/Army1")->GetComponent<Text>();
    hud_->UpdateArmy1(4.0f, 120.0f, 9.0f);
    EXPECT_EQ(army1->GetText(), "");
    PlayerDate::mIsShowInfo = true;
    hud_->UpdateArmy1(4.0f, 120.0f, 9.0f);
    EXPECT_EQ(army1->GetText(), "勇士_等级:4\n血量:120\n攻击:9");
}

}  // namespace

// The home frame: unlock stages, the input cool-down, the pop-up test, red dots, the fight show's
// blockers, the settings and chooser delays, the music fade and the privacy page.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/ModeLogicManager.h"
#include "battle/interface/TutorialManager.h"
#include "board/UI_Intensify.h"
#include "data/PlayerDate.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/AttackAnimBase.h"
#include "framework/Global.h"
#include "framework/LocalizationManager.h"
#include "home/KUI_CompoundPanel.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "meta/SignInManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// Every path built on these prefixes ends at a child, so the trailing slash is part of the value
// and callers append the child's name without one.
const std::string kHome = "Canvas/UI/KUI_CompoundPanel/";
const std::string kBar = "Canvas/UI/KUI_MainInterfaceBtn/";
const std::string kHint = "Canvas/UI/KUI_HintPanel/Normal_Hint/Txt_Hint";

// Runs the started game with the home panel open. Tests press buttons through Tap or call the
// panel directly, move time on with RunSeconds, and then read the flags of the scene objects. Much
// of the frame works with delays, so the waits in the tests are part of what they check.
class HomeFrameTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        StartGame();
        // The block that follows the panel's building lasts 0.6 s and the fight show comes in
        // after about one second, so 1.2 s lets both pass before a test begins.
        RunSeconds(1.2);
        home = KUI_CompoundPanel::Current();
        ASSERT_NE(home, nullptr);
        // The hint texts below are compared in English, and the chooser test expects English to be
        // the current language.
        LocalizationManager::m_Instance()->OnclickChinaEnglish(UseLanguage::English);
    }
    // A child that does not exist counts as inactive. An expectation of false therefore also holds
    // for a mistyped path, while an expectation of true proves that the child is there.
    bool Active(const std::string& homePath) {
        const GameObject* o = FindAny(kHome + homePath);
        return o != nullptr && o->ActiveSelf();
    }
    static bool Open(const char* panel) { return ABUIManagerDepend::m_Instance()->CheckIsActive(panel); }
    static void OpenPanel(const char* panel) {
        ABUIManagerDepend::m_Instance()->OpenUI(panel, true, nullptr, 1.0f, true, {});
    }
    static void ClosePanel(const char* panel) {
        ABUIManagerDepend::m_Instance()->CloseUI(panel, true, false, nullptr, 1.0f, {});
    }
    // Looks at the battlefield object itself. It says nothing about whether the show is wanted
    // (isShowAttackAnim) or running (Is_CompoundPanel), which can differ from it.
    static bool ShowHostActive() {
        const GameObject* host = AttackAnimBase::ShowHost();
        return host != nullptr && host->ActiveSelf();
    }
    // Enters the home again at `stage` (the entry applies the unlock stages).
    void EnterAt(int32_t stage) {
        // The stage has to be set before ReSetInfo, because that call is what applies the unlocks;
        // setting the stage alone leaves the buttons as they were.
        PlayerDate::mPlayLevel = stage;
        home->ReSetInfo();
        RunSeconds(1.2);
    }

    KUI_CompoundPanel* home = nullptr;
};

TEST_F(HomeFrameTest, TheTopButtonsShowFromTheirUnlockStages) {
    struct Case {
        int32_t stage;
        bool signIn;
        bool task;
        bool blindBox;
    };
    // Each button is tried on both sides of its threshold: sign-in between 3 and 4, tasks between
    // 5 and 6, the blind box between 8 and 9.
    const Case cases[] = {{3, false, false, false}, {4, true, false, false}, {5, true, false, false},
                          {6, true, true, false},   {8, true, true, false},  {9, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        EnterAt(c.stage);
        EXPECT_EQ(Active("Root_Top/Btn_SignIn"), c.signIn);
        EXPECT_EQ(Active("Root_Top/Btn_Task"), c.task);
        EXPECT_EQ(Active("Root_Top/Btn_BlindBox"), c.blindBox);
    }
}

TEST_F(HomeFrameTest, EnteringFromTheTaskStageCreatesTheTaskKeyOnce) {
    EnterAt(5);
    EXPECT_FALSE(PlayerPrefs::HasKey("isStartTask"));
    EnterAt(6);
    // The default of -1 tells a missing key from a stored 0, so this passes only if the entry at
    // stage 6 really wrote the key.
    EXPECT_EQ(PlayerPrefs::GetInt("isStartTask", -1), 0);
    // Stands for progress made since. If the entry at stage 7 created the key again, the value
    // would fall back to 0 and the last check would fail.
    PlayerPrefs::SetInt("isStartTask", 1);
    EnterAt(7);
    EXPECT_EQ(PlayerPrefs::GetInt("isStartTask", -1), 1);
}

TEST_F(HomeFrameTest, ALockedTabToastsItsStageAndOpensNothing) {
    struct Case {
        int32_t stage;
        const char* tab;
        const char* hint;  // empty: the tab opens
        const char* panel;
    };
    // A tab opens one stage after the number in its hint: at stage 5 the shop still asks for stage
    // five, at 6 it opens. The first tab has no panel name because its view is asked through
    // Intensify() instead.
    const Case cases[] = {
        {3, "Btn_QiangHua", "Pass Stage three to unlock!", nullptr},     {4, "Btn_QiangHua", "", nullptr},
        {5, "Btn_shop", "Pass Stage five to unlock!", "KUI_ShopPanel"},  {6, "Btn_shop", "", "KUI_ShopPanel"},
        {8, "Btn_Hero", "Pass Stage eight to unlock!", "KUI_SkinPanel"}, {9, "Btn_Hero", "", "KUI_SkinPanel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tab) + " at stage " + std::to_string(c.stage));
        PlayerDate::mPlayLevel = c.stage;
        // Clears what an earlier case left, so that an old toast cannot pass for a new one. The
        // text object may not exist before the first toast, hence the null test.
        if (GameObject* text = FindAny(kHint)) text->GetComponent<Text>()->SetText("");
        Tap(kBar + "Root_Bottom/Buttom/" + c.tab);
        RunSeconds(0.6);
        const bool opens = std::string(c.hint).empty();
        // Only a locked tab has a hint to compare; for an open one the panel check below is the
        // whole test.
        if (!opens) {
            EXPECT_EQ(TextAt(kHint), c.hint);
        }
        if (c.panel != nullptr) {
            EXPECT_EQ(Open(c.panel), opens);
        } else {
            EXPECT_EQ(home->Intensify()->PanelIsShow(), opens);
        }
        // Back home for the next case.
        Tap(kBar + "Root_Bottom/Buttom/Btn_Home");
        // The press on Home starts a cool-down too, and the next case's tap would be swallowed if
        // it came before that ended.
        RunSeconds(0.8);
    }
}

TEST_F(HomeFrameTest, TheCoolDownLastsASecondPartAfterBuildingAndAfterEachPress) {
    // The panel was built at start: the block lasted 0.6 s and is over.
    EXPECT_FALSE(PlayerDate::isSwitchBtnTime);
    struct Case {
        double wait;
        bool blocked;
    };
    home->IsSwitchBtnTime();
    // The waits add up: the flag is read at 0, 0.2, 0.39 and 0.44 s after the start, which places
    // the clear at about 0.4 s.
    const Case cases[] = {{0.0, true}, {0.2, true}, {0.19, true}, {0.05, false}};
    for (const Case& c : cases) {
        RunSeconds(c.wait);
        EXPECT_EQ(PlayerDate::isSwitchBtnTime, c.blocked) << "after " << c.wait;
    }
    // A second start does not push the first clear back: the flag clears 0.4 s after the first.
    home->IsSwitchBtnTime();
    RunSeconds(0.3);
    home->IsSwitchBtnTime();
    // Now 0.45 s after the first start but only 0.15 s after the second. Were the clear pushed
    // back, the flag would stay set until 0.7 s.
    RunSeconds(0.15);
    EXPECT_FALSE(PlayerDate::isSwitchBtnTime);
}

TEST_F(HomeFrameTest, ASecondNavigationPressWithinTheCoolDownIsIgnored) {
    PlayerDate::mPlayLevel = 9;
    Tap(kHome + "Root_Top/Btn_Set");
    RunSeconds(0.1);
    ASSERT_TRUE(Active("Root_Set1"));
    // This press comes 0.1 s after the one that opened the settings, inside the 0.4 s block.
    Tap(kHome + "Root_Set1/SetBg/Btn_Close");
    RunSeconds(0.5);
    EXPECT_TRUE(Active("Root_Set1")) << "the close waits out the cool-down and does not start it";
    Tap(kHome + "Root_Set1/SetBg/Btn_Close");
    // Long enough for the window's own closing delay of 0.2 s, so the check sees the final state.
    RunSeconds(0.5);
    EXPECT_FALSE(Active("Root_Set1"));
}

TEST_F(HomeFrameTest, IsShowPanelIsTrueWhileAPopUpCoversTheHome) {
    EXPECT_FALSE(home->IsShowPanel());
    for (const char* panel : {"KUI_SignInPanel", "KUI_TaskPanel", "KUI_OnlineRewardsPanel"}) {
        SCOPED_TRACE(panel);
        OpenPanel(panel);
        RunFrames(1);
        EXPECT_TRUE(home->IsShowPanel());
        ClosePanel(panel);
        // Closing a panel takes a moment, so the answer is read after a wait and not in the same
        // frame.
        RunSeconds(0.3);
        EXPECT_FALSE(home->IsShowPanel());
    }
    // This pop-up is shown and hidden by its scale, not by its active flag, so the test drives the
    // scale directly.
    Transform* noStamina = FindAny(kHome + "Root_NoEnoughVits")->GetTransform();
    noStamina->SetLocalScale(Vector3::One());
    EXPECT_TRUE(home->IsShowPanel());
    noStamina->SetLocalScale(Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_FALSE(home->IsShowPanel()) << "only at full size";
    noStamina->SetLocalScale(Vector3::Zero());
}

TEST_F(HomeFrameTest, TheMenuDotFollowsTheTaskAndSignInDotsFromStageFive) {
    struct Case {
        int32_t stage;
        bool signedInToday;
        bool signInDot;
        bool menuDot;
    };
    // Stage 4 has a sign-in dot that the menu does not pass on; from 5 the menu copies it. Signing
    // in at stage 5 clears both.
    const Case cases[] = {
        {4, false, true, false}, {5, false, true, true}, {5, true, false, false}, {9, false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + (c.signedInToday ? ", signed in" : ""));
        PlayerDate::mPlayLevel = c.stage;
        SignInManager* signIn = SignInManager::m_Instance();
        signIn->mSignInCount = 0;
        // Entry 0 goes with the count of 0 set above: 1 marks the day's sign-in as taken, 0 leaves
        // it open and brings the dot.
        PlayerDate::mSignInHaveList[0] = c.signedInToday ? 1 : 0;
        signIn->UpdateLocaLInfo();
        home->UpdateTask();
        home->UpdateSignIn();
        RunSeconds(0.9);
        // Called again once the sign-in dot has had 0.9 s to settle, so that the menu dot is
        // judged from the dot of this case and not of the one before.
        home->UpdateTask();
        RunSeconds(0.2);
        EXPECT_EQ(Active("Root_Top/Btn_SignIn/Img_red"), c.signInDot);
        EXPECT_EQ(Active("Root_Top/Btn_Task/Img_red"), false) << "no task is finished";
        EXPECT_EQ(Active("Root_Menu/Btn_Menu/Img_red"), c.menuDot);
    }
}

TEST_F(HomeFrameTest, TheFightShowStaysHiddenWhileABlockerHolds) {
    struct Case {
        const char* name;
        std::function<void()> on;
        std::function<void()> off;
    };
    TutorialManager* tutorial = TutorialManager::m_Instance();
    // Kept so that the tutorial cases can put back the step the game started with.
    const int32_t step = tutorial->mCurtTutorialStep;
    Transform* noStamina = FindAny(kHome + "Root_NoEnoughVits")->GetTransform();
    // All cases share one running game, so each `off` must undo its `on` completely; a blocker
    // left behind would make the later cases pass for the wrong reason. The first case has no
    // blocker and proves that the show can appear at all.
    const std::vector<Case> cases = {
        {"nothing", [] {}, [] {}},
        {"the skin panel", [] { OpenPanel("KUI_SkinPanel"); }, [] { ClosePanel("KUI_SkinPanel"); }},
        {"the shop", [] { OpenPanel("KUI_ShopPanel"); }, [] { ClosePanel("KUI_ShopPanel"); }},
        {"the sign-in", [] { OpenPanel("KUI_SignInPanel"); }, [] { ClosePanel("KUI_SignInPanel"); }},
        {"the tasks", [] { OpenPanel("KUI_TaskPanel"); }, [] { ClosePanel("KUI_TaskPanel"); }},
        {"the online rewards", [] { OpenPanel("KUI_OnlineRewardsPanel"); },
         [] { ClosePanel("KUI_OnlineRewardsPanel"); }},
        {"the settings window", [this] { FindAny(kHome + "Root_Set1")->SetActive(true); },
         [this] { FindAny(kHome + "Root_Set1")->SetActive(false); }},
        {"the not-enough-stamina pop-up", [noStamina] { noStamina->SetLocalScale(Vector3::One()); },
         [noStamina] { noStamina->SetLocalScale(Vector3::Zero()); }},
        {"tutorial step 7", [tutorial] { tutorial->mCurtTutorialStep = 7; },
         [tutorial, step] { tutorial->mCurtTutorialStep = step; }},
        {"tutorial step 11 past stage 10",
         [tutorial] {
             tutorial->mCurtTutorialStep = 11;
             // Step 11 blocks only from stage 11 on, so the stage has to be raised along with the
             // step.
             PlayerDate::mPlayLevel = 11;
         },
         [tutorial, step] {
             tutorial->mCurtTutorialStep = step;
             PlayerDate::mPlayLevel = 1;
         }},
        {"the start-game pointer",
         [this] { FindAny(kHome + "Root_Bottom/Buttom/Tutorial_StartGame")->SetActive(true); },
         [this] { FindAny(kHome + "Root_Bottom/Buttom/Tutorial_StartGame")->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.on();
        RunFrames(1);
        home->ShowStartPanelShowFight(true);
        // The name is more than a label: the case called "nothing" is the one expected to show, so
        // renaming it would turn its expectation round.
        const bool blocked = std::string(c.name) != "nothing";
        EXPECT_EQ(ShowHostActive(), !blocked);
        // A blocked request also clears the wish for the show, so fighters that come in later stay
        // hidden as well.
        EXPECT_EQ(home->isShowAttackAnim, !blocked);
        EXPECT_TRUE(ModeLogicManager::m_Instance()->Is_CompoundPanel) << "hidden, the show goes on";
        c.off();
        // Gives a closing panel time to be gone before the next case asks for the show.
        RunSeconds(0.7);
    }
    // Step 11 at a stage of 10 or less does not block.
    tutorial->mCurtTutorialStep = 11;
    // The highest stage at which step 11 still lets the show through; the case above used 11, the
    // first that blocks.
    PlayerDate::mPlayLevel = 10;
    home->ShowStartPanelShowFight(true);
    EXPECT_TRUE(ShowHostActive());
    tutorial->mCurtTutorialStep = step;
}

// Unlike the blockers above, an open blind box does not refuse the request. The show appears first
// and is hidden by a later check, which falls between 0.55 and 0.65 s after the call.
TEST_F(HomeFrameTest, AnOpenBlindBoxHidesTheShowAgainAfterAMoment) {
    OpenPanel("KUI_BlindBox");
    RunFrames(1);
    home->ShowStartPanelShowFight(true);
    EXPECT_TRUE(ShowHostActive());
    RunSeconds(0.55);
    EXPECT_TRUE(ShowHostActive());
    RunSeconds(0.1);
    EXPECT_FALSE(ShowHostActive());
    EXPECT_FALSE(home->isShowAttackAnim);
}

// One continuous walk through the windows: settings open, chooser open and closed over them,
// settings closed. Each delay is bracketed by a read just before and just after it, so an added
// wait anywhere shifts the reads that follow.
TEST_F(HomeFrameTest, TheSettingsAndTheChooserCloseAfterTheirDelays) {
    Tap(kHome + "Root_Top/Btn_Set");
    RunSeconds(0.5);
    EXPECT_FALSE(FindAny(kBar + "Root_Bottom")->ActiveSelf()) << "the settings hide both bars";
    EXPECT_FALSE(FindAny(kBar + "Root_Top")->ActiveSelf());
    EXPECT_FALSE(ShowHostActive());

    Tap(kHome + "Root_Set1/SetBg/Btn_language");
    RunSeconds(0.1);
    ASSERT_TRUE(Active("Root_Language"));
    EXPECT_TRUE(Active("Root_Language/SetBg/Btn_English_on")) << "English is current";
    EXPECT_TRUE(Active("Root_Language/SetBg/Btn_Chinese_off"));
    EXPECT_FALSE(Active("Root_Language/SetBg/Btn_English_off"));
    Tap(kHome + "Root_Language/SetBg/Btn_Close");
    RunSeconds(0.45);
    EXPECT_TRUE(Active("Root_Language"));
    RunSeconds(0.1);
    EXPECT_FALSE(Active("Root_Language")) << "0.5 s after its exit starts";

    Tap(kHome + "Root_Set1/SetBg/Btn_Close");
    RunSeconds(0.15);
    EXPECT_TRUE(Active("Root_Set1"));
    EXPECT_FALSE(FindAny(kBar + "Root_Bottom")->ActiveSelf());
    RunSeconds(0.1);
    EXPECT_FALSE(Active("Root_Set1")) << "0.2 s after its exit starts";
    EXPECT_TRUE(FindAny(kBar + "Root_Bottom")->ActiveSelf());
    EXPECT_TRUE(FindAny(kBar + "Root_Top")->ActiveSelf());
    // 3 is the id of the Home tab, which closing the settings selects again.
    EXPECT_EQ(KUI_MainInterfaceBtn::Current()->CurChooseId(), 3);
    EXPECT_TRUE(ShowHostActive()) << "the Home tab brings the show's host back";
    // At 0.25 s after the close the host is already back while the wish is still off; the wish
    // follows at 0.4 s. A fighter entering in between would come in hidden.
    EXPECT_FALSE(home->isShowAttackAnim);
    RunSeconds(0.2);
    EXPECT_TRUE(home->isShowAttackAnim) << "the show is wanted again 0.4 s after the close";
    EXPECT_TRUE(ShowHostActive());
}

TEST_F(HomeFrameTest, TheMusicFadesUpOverTwoSecondsUnlessMuted) {
    AudioSource* music = home->camraAudio.Get();
    ASSERT_NE(music, nullptr);
    struct Case {
        bool muted;
        double after;
        float low;
        float high;
    };
    // The fade goes from 0 to 0.5. Halfway, an even rise would give 0.25; the wide band from 0.05
    // to 0.45 asks only that it is under way. The 0.05 s beyond two seconds leaves room for the
    // last frame.
    const Case cases[] = {{false, 0.0, 0.0f, 0.0f},
                          {false, 1.0, 0.05f, 0.45f},
                          {false, 2.05, 0.5f, 0.5f},
                          {true, 0.0, 0.0f, 0.0f},
                          {true, 2.05, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.muted ? "muted" : "sound on") + ", after " + std::to_string(c.after));
        PlayerDate::mIsMute = c.muted;
        // Restarts the fade from 0, so each case measures its time from here and not from the case
        // before.
        home->ChangeClip(true);
        RunSeconds(c.after);
        EXPECT_GE(music->Volume(), c.low);
        EXPECT_LE(music->Volume(), c.high);
    }
    // The mute flag belongs to PlayerDate and not to this panel, so the test sets it back itself.
    PlayerDate::mIsMute = false;
}

TEST_F(HomeFrameTest, TheSoundSwitchMutesAtOnceAndUnmutesToHalfVolumeWithoutFade) {
    AudioSource* music = home->camraAudio.Get();
    ASSERT_NE(music, nullptr);
    home->OnClickSetBtn();
    RunSeconds(0.5);
    home->OnClickAudioBtn();
    EXPECT_TRUE(PlayerDate::mIsMute);
    EXPECT_TRUE(music->Mute());
    EXPECT_EQ(music->Volume(), 0.0f);
    EXPECT_TRUE(Active("Root_Set1/SetBg/Btn_Sound_off"));
    EXPECT_FALSE(Active("Root_Set1/SetBg/Btn_Sound_on"));
    home->OnClickAudioBtn();
    EXPECT_FALSE(PlayerDate::mIsMute);
    EXPECT_FALSE(music->Mute());
    // Read with no time run since the click, so a fade would still be near 0 here.
    EXPECT_EQ(music->Volume(), 0.5f);
}

TEST_F(HomeFrameTest, ThePrivacyButtonOpensOnlyTheSettingsHttpsAddress) {
    struct Case {
        const char* setting;
        bool opens;
    };
    const Case cases[] = {{"https://example.org/privacy", true},
                          {"http://example.org/privacy", false},
                          {"", false},
                          {"https://", false},
                          {"javascript:alert(1)", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        Settings::Set(KUI_CompoundPanel::kPrivacySetting, c.setting);
        // The device keeps a growing list of opened addresses, so each case compares with the
        // length before its own press.
        const size_t before = Device().OpenedUrls().size();
        home->OnClickPrivacyBtn();
        ASSERT_EQ(Device().OpenedUrls().size(), before + (c.opens ? 1 : 0));
        if (c.opens) {
            EXPECT_EQ(Device().OpenedUrls().back(), c.setting);
        }
    }
}

TEST_F(HomeFrameTest, TheMenuOpensAndClosesByItsButtonAndItsBackground) {
    ASSERT_FALSE(home->isOpenMenu);
    ASSERT_FALSE(Active("Root_Menu/Btn_Bg"));
    Tap(kHome + "Root_Menu/Btn_Menu");
    RunSeconds(0.3);
    EXPECT_TRUE(home->isOpenMenu);
    EXPECT_TRUE(Active("Root_Menu/Menu_BG"));
    EXPECT_TRUE(Active("Root_Menu/Btn_Bg"));
    // The flag reads the opposite way from its name: false means that a battle start is under way,
    // true that the home takes input. It is set back before the tap below, which would otherwise
    // be ignored too.
    home->IsStartGame = false;
    home->OnClickMenuBGBtn();
    EXPECT_TRUE(home->isOpenMenu) << "ignored while a battle start is under way";
    home->IsStartGame = true;
    Tap(kHome + "Root_Menu/Btn_Bg");
    RunSeconds(0.3);
    EXPECT_FALSE(home->isOpenMenu);
    EXPECT_FALSE(Active("Root_Menu/Menu_BG"));
}

// The panel is hidden by size alone: the scale is still full right after the call, is zero within
// 0.05 s, and the UI manager goes on counting the panel as open.
TEST_F(HomeFrameTest, HideScaleShrinksThePanelAMomentLaterAndLeavesItRunning) {
    home->HideScale();
    EXPECT_EQ(home->Resource()->GetTransform()->LocalScale(), Vector3::One());
    RunSeconds(0.05);
    EXPECT_EQ(home->Resource()->GetTransform()->LocalScale(), Vector3::Zero());
    EXPECT_TRUE(Open("KUI_CompoundPanel"));
}

}  // namespace

namespace {

// Counts warnings only. Callers include the quotes around a name, so that 'Root_Menu' does not
// also match a longer name such as 'Root_MenuAnim_Tingzhi'.
int32_t WarningsNaming(const LogCapture& log, const std::string& what) {
    int32_t count = 0;
    for (const LogRecord& r : log.Records())
        count += r.level == LogLevel::Warning && r.text.find(what) != std::string::npos ? 1 : 0;
    return count;
}

}  // namespace

// A layout without some of the frame's children: each missing one is named once in the log, and the
// home goes on.
TEST_F(HomeFrameTest, AMissingChildIsLoggedOnceByNameAndTheHomeGoesOn) {
    // Destroyed at once, so the children are already gone when the first call below looks for
    // them.
    for (const char* gone : {"Root_Set1", "Root_Menu", "Root_Top/Btn_BlindBox"})
        Object::DestroyImmediate(FindAny(kHome + gone));
    LogCapture log;
    // The first round brings out the warnings, the second shows that the same calls add none.
    for (int32_t i = 0; i < 2; ++i) {
        home->OnClickSetBtnUpdate();
        home->OnClickMenuBtn();
        home->OnClickMenuBGBtn();
        home->ShowHideBlindBoxBtn(true);
        home->ReSetInfo();
        RunSeconds(0.5);
    }
    EXPECT_EQ(WarningsNaming(log, "'Root_Set1'"), 1);
    EXPECT_EQ(WarningsNaming(log, "'Root_Menu'"), 1);
    EXPECT_EQ(WarningsNaming(log, "'Root_Top/Btn_BlindBox'"), 1);
    // The rest of the frame still answers (the settings' opening hid the bars).
    KUI_MainInterfaceBtn::Current()->IsShowBottom(true);
    // Stage 4 is the first at which this tab opens, so the press can change the chosen tab.
    PlayerDate::mPlayLevel = 4;
    Tap(kBar + "Root_Bottom/Buttom/Btn_QiangHua");
    RunSeconds(0.6);
    EXPECT_EQ(KUI_MainInterfaceBtn::Current()->CurChooseId(), 5);
}

TEST_F(HomeFrameTest, AMissingAnimatorStateIsLoggedOnceAndNothingPlays) {
    Animator* menu = FindAny(kHome + "Root_Menu")->GetComponent<Animator>();
    ASSERT_NE(menu, nullptr);
    // A controller without the menu's states stands in for a layout that lacks them.
    menu->SetController(
        FindAny(kBar + "Root_Bottom/Buttom/Btn_shop")->GetComponent<Animator>()->Controller());
    LogCapture log;
    // Each entry asks the menu's animator for its resting state, so two entries meet the missing
    // state twice, yet one warning is expected.
    home->ReSetInfo();
    home->ReSetInfo();
    RunSeconds(0.2);
    EXPECT_EQ(WarningsNaming(log, "'Root_MenuAnim_Tingzhi'"), 1);
}

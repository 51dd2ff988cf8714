// The hint panel's styles (where each toast sits, its colour and size, and what a busy widget drops),
// the level banner in both languages, the typewriter line, the endless reminder's tickets with the home
// page's ticket animation, the call for help, and the exit dialog over the home's fight show, the skin
// preview and the blur.
#include <gtest/gtest.h>

#include <string>

#include "battle/ModeLogicManager.h"
#include "battle/interface/KUI_HintPanel.h"
#include "battle/interface/MessageInfoManagr.h"
#include "battle/interface/TutorialManager.h"
#include "data/PlayerDate.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/AttackAnimBase.h"
#include "framework/LocalizationManager.h"
#include "framework/RapidBlurEffect.h"
#include "home/KUI_CompoundPanel.h"
#include "meta/SkinModeShowManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

constexpr const char* kPanel = "Canvas/UI/KUI_HintPanel/";

class KUI_HintPanelTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        StartGame();
        RunSeconds(0.5);
        ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
        if (!panels->CheckIsActive("KUI_HintPanel"))
            panels->OpenUI("KUI_HintPanel", true, nullptr, 1.0f, true, {});
        hint_ = KUI_HintPanel::Current();
        ASSERT_NE(hint_, nullptr);
    }

    GameObject* Widget(const std::string& path) { return FindAny(std::string(kPanel) + path); }
    bool Shown(const std::string& path) {
        GameObject* go = Widget(path);
        return go != nullptr && go->ActiveInHierarchy();
    }
    const Text& TextOf(const std::string& path) { return *Widget(path)->GetComponent<Text>(); }

    KUI_HintPanel* hint_ = nullptr;
};

TEST_F(KUI_HintPanelTest, EachToastStyleSitsColoursAndSizesItsTextAndDropsARequestWhileBusy) {
    struct Case {
        HintAnimType type;
        bool skinOpen;
        float y;
        Color color;
        int32_t fontSize;
        float riseSeconds;  // pop and rise; the toast is still up just before their end
        float totalSeconds;
    };
    const Color magenta{1.0f, 0.0f, 1.0f, 1.0f};
    for (const Case& c : {Case{HintAnimType::eNormal, false, 100.0f, Color::White(), 32, 0.9f, 1.1f},
                          Case{HintAnimType::eNetWorkTips, false, 0.0f, Color::Red(), 32, 1.3f, 1.5f},
                          Case{HintAnimType::eBoxCoinTips, false, 100.0f, magenta, 45, 1.3f, 1.7f}}) {
        SCOPED_TRACE(static_cast<int32_t>(c.type));
        hint_->ShowHint("first", c.type);
        ASSERT_TRUE(Shown("Normal_Hint"));
        EXPECT_FLOAT_EQ(Widget("Normal_Hint")->GetTransform()->LocalPosition().y, c.y);
        EXPECT_EQ(TextOf("Normal_Hint/Txt_Hint").GetColor(), c.color);
        EXPECT_EQ(TextOf("Normal_Hint/Txt_Hint").FontSize(), c.fontSize);
        hint_->ShowHint("second", HintAnimType::eNormal);
        EXPECT_EQ(TextOf("Normal_Hint/Txt_Hint").GetText(), "first") << "a busy toast drops the request";
        RunSeconds(c.riseSeconds - 0.1);
        EXPECT_TRUE(Shown("Normal_Hint"));
        RunSeconds(c.totalSeconds - c.riseSeconds + 0.3);
        EXPECT_FALSE(Shown("Normal_Hint"));
    }
}

TEST_F(KUI_HintPanelTest, AMergeToastTakesTheWidgetOverButASecondMergeToastIsDropped) {
    hint_->ShowHint("white", HintAnimType::eNormal);
    hint_->ShowCompositeFullHint("+30", Color{1.0f, 0.0f, 1.0f, 1.0f}, 45);
    EXPECT_EQ(TextOf("Normal_Hint/Txt_Hint").GetText(), "+30");
    EXPECT_FLOAT_EQ(Widget("Normal_Hint")->GetTransform()->LocalPosition().y, 0.0f);
    hint_->ShowAutoComposite("drag", Color::Red(), 40);
    EXPECT_EQ(TextOf("Normal_Hint/Txt_Hint").GetText(), "+30");
    hint_->ShowHint("white again", HintAnimType::eNormal);
    EXPECT_EQ(TextOf("Normal_Hint/Txt_Hint").GetText(), "+30") << "the merge toast occupies the widget";
    RunSeconds(1.5);
    EXPECT_FALSE(hint_->isShow);
}

TEST_F(KUI_HintPanelTest, TheLevelBannerSaysTheStageInTheLanguageAndRestarts) {
    struct Case {
        UseLanguage language;
        std::string text;
        bool timeLimit;
        std::string shown;
    };
    for (const Case& c : {Case{UseLanguage::Chinese, "4", false, "第 4 关"},
                          Case{UseLanguage::English, "4", false, "Stage 4"},
                          Case{UseLanguage::English, KUI_HintPanel::kTimeLimitText, true, ""}}) {
        SCOPED_TRACE(c.shown);
        LocalizationManager::m_Instance()->useLanguage = c.language;
        hint_->ShowHint(c.text, HintAnimType::eLevelStart);
        EXPECT_TRUE(Shown("Level_StartHint"));
        EXPECT_EQ(Shown("Level_StartHint/Txt_Hint"), c.timeLimit);
        EXPECT_EQ(Shown("Level_StartHint/Txt_Hint2"), !c.timeLimit);
        if (!c.timeLimit) {
            EXPECT_EQ(TextOf("Level_StartHint/Txt_Hint2").GetText(), c.shown);
        }
        RunSeconds(1.4);
        EXPECT_FALSE(Shown("Level_StartHint")) << "hidden 1.3 s after the start";
    }
}

TEST_F(KUI_HintPanelTest, TheTypewriterLineTypesHoldsFadesAndExcludesTheLoweredLine) {
    hint_->ShowHint("ab你", HintAnimType::eGameCreat);
    hint_->ShowHint("other", HintAnimType::eShowVit);
    RunSeconds(0.2);
    EXPECT_EQ(TextOf("Game_CreateHint/Txt_Hint").GetText(), "ab你") << "three characters, one at a time";
    EXPECT_FLOAT_EQ(Widget("Game_CreateHint")->GetTransform()->LocalPosition().y, 0.0f);
    RunSeconds(1.5);
    EXPECT_FALSE(Shown("Game_CreateHint/Txt_Hint"));
    hint_->ShowHint("", HintAnimType::eShowVit);
    EXPECT_FLOAT_EQ(Widget("Game_CreateHint")->GetTransform()->LocalPosition().y, -400.0f);
    RunSeconds(0.9);
    EXPECT_TRUE(Shown("Game_CreateHint/Txt_Hint")) << "an empty line holds for 1 s";
    RunSeconds(0.8);
    EXPECT_FALSE(Shown("Game_CreateHint/Txt_Hint"));
    EXPECT_FLOAT_EQ(Widget("Game_CreateHint")->GetTransform()->LocalPosition().y, 0.0f) << "moved back";
}

TEST_F(KUI_HintPanelTest, TheReminderSpendsATicketOnlyWhenDueAndNeverBelowOne) {
    struct Case {
        int32_t paused;
        int32_t tickets;
        int32_t ticketsAfter;
        bool newStamp;
        bool runStarts;
    };
    for (const Case& c : {Case{0, 3, 3, false, true}, Case{1, 3, 2, true, true}, Case{1, 2, 1, false, true},
                          Case{1, 1, 0, false, true}, Case{1, 0, 0, false, false}}) {
        SCOPED_TRACE(std::to_string(c.paused) + " " + std::to_string(c.tickets));
        PlayerPrefs::SetInt("isPauseEndless", c.paused);
        PlayerPrefs::SetInt("ticketTcount", c.tickets);
        PlayerPrefs::SetString("timestampTicket", "old");
        hint_->ShowRootEndLess();
        ASSERT_TRUE(Shown("Root_EndLess"));
        Log().Clear();
        Tap(std::string(kPanel) + "Root_EndLess/Btn_Sure");
        EXPECT_EQ(PlayerPrefs::GetInt("ticketTcount", -9), c.ticketsAfter);
        EXPECT_EQ(PlayerPrefs::GetString("timestampTicket", "") != "old", c.newStamp);
        RunSeconds(0.4);
        EXPECT_EQ(Shown("Root_EndLess"), !c.runStarts);
        if (!c.runStarts) {
            EXPECT_TRUE(Log().Has("no endless ticket left"));
            hint_->OnClickCancalBtn();
            RunSeconds(0.4);
        }
        RunSeconds(2.0);
    }
}

TEST_F(KUI_HintPanelTest, TheReminderAtTheDailyMaximumRaisesTheCountByOne) {
    PlayerDate::mPlayEndLessCount = PlayerDate::mMaxPlayEndLessCount;
    hint_->ShowRootEndLess();
    EXPECT_EQ(PlayerDate::mPlayEndLessCount, PlayerDate::mMaxPlayEndLessCount + 1);
}

TEST_F(KUI_HintPanelTest, ACallForHelpWaitsForTheTutorialsSixthStep) {
    MessageInfoManagr* messages = MessageInfoManagr::Instance();
    ASSERT_NE(messages, nullptr) << "the main scene carries it";
    TutorialManager* tutorial = TutorialManager::m_Instance();
    tutorial->isTutorial = true;
    tutorial->mCurtTutorialStep = 5;
    messages->IsConvene = true;
    RunFrames(3);
    EXPECT_FALSE(Shown("Normal_Hint"));
    tutorial->mCurtTutorialStep = 6;
    RunFrames(2);
    ASSERT_TRUE(Shown("Normal_Hint"));
    EXPECT_EQ(TextOf("Normal_Hint/Txt_Hint").GetText(), "警告:敌人召集了同伴为他们作战！");
    EXPECT_FALSE(messages->IsConvene);
}

TEST_F(KUI_HintPanelTest, SpendingATicketPlaysTheHomeTicketIconForSixTenthsOfASecond) {
    KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
    ASSERT_NE(home, nullptr);
    // The home page's ticket icon, where the home content puts it.
    Transform* found = home->Resource()->GetTransform()->Find("Root_Top/Top/Root_endless/viticonn");
    ASSERT_NE(found, nullptr);
    GameObject* icon = found->GetGameObject();
    icon->SetActive(false);
    PlayerPrefs::SetInt("isPauseEndless", 1);
    PlayerPrefs::SetInt("ticketTcount", 2);
    hint_->ShowRootEndLess();
    Tap(std::string(kPanel) + "Root_EndLess/Btn_Sure");
    EXPECT_EQ(PlayerPrefs::GetInt("ticketTcount", -9), 1);
    EXPECT_TRUE(icon->ActiveSelf());
    RunSeconds(0.5);
    EXPECT_TRUE(icon->ActiveSelf());
    RunSeconds(0.2);
    EXPECT_FALSE(icon->ActiveSelf());

    // Without a ticket nothing is spent and the icon stays off.
    PlayerPrefs::SetInt("isPauseEndless", 1);
    PlayerPrefs::SetInt("ticketTcount", 0);
    hint_->ShowRootEndLess();
    Tap(std::string(kPanel) + "Root_EndLess/Btn_Sure");
    EXPECT_FALSE(icon->ActiveSelf());
}

TEST_F(KUI_HintPanelTest, TheExitDialogCoversTheFightShowAndTheSkinPreviewAndBackShowsTheShow) {
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    ASSERT_TRUE(panels->CheckIsActive("KUI_CompoundPanel"));
    GameObject* show = AttackAnimBase::ShowHost();
    ASSERT_NE(show, nullptr);
    RunSeconds(1.5);  // the home's fight show is up
    ASSERT_TRUE(show->ActiveSelf());
    ASSERT_TRUE(ModeLogicManager::m_Instance()->Is_CompoundPanel);
    SkinModeShowManager::m_Instance()->Show(true);

    hint_->ShowExitGamePanel();
    RunSeconds(0.2);
    EXPECT_TRUE(show->ActiveSelf()) << "the dialog waits 0.4 s";
    RunSeconds(0.3);
    ASSERT_TRUE(Shown("Exit_Game"));
    EXPECT_FALSE(show->ActiveSelf());
    EXPECT_FALSE(SkinModeShowManager::m_Instance()->IsShown());

    Tap(std::string(kPanel) + "Exit_Game/BG/Btn_BackGame");
    RunSeconds(0.5);
    EXPECT_FALSE(Shown("Exit_Game"));
    EXPECT_TRUE(show->ActiveSelf()) << "the show runs on behind the home screen";
    EXPECT_FALSE(SkinModeShowManager::m_Instance()->IsShown()) << "no skin screen to show it on";
}

TEST_F(KUI_HintPanelTest, TheExitDialogOpenedAndClosedBetweenTwoDrawnFramesLeavesNoBlurBehind) {
    RapidBlurEffect* blur = RapidBlurEffect::Instance();
    ASSERT_NE(blur, nullptr);
    hint_->ShowExitDialog(true);
    EXPECT_TRUE(blur->isRenderChange) << "the dialog asks for a blurred picture";
    hint_->ShowExitDialog(false);
    EXPECT_FALSE(blur->isRenderChange) << "no request is left to blur the screen behind nothing";
    EXPECT_FALSE(blur->HoldsPicture());
}

}  // namespace

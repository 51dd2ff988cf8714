// The bar's tutorial pointers and the blind-box guide's boxes: where each pointer lands, the fade that
// gates the boxes' taps, the steps the boxes take, and Box5 shown once.
#include <gtest/gtest.h>

#include <string>

#include "battle/interface/KUI_TutorialPanel.h"
#include "battle/interface/TutorialManager.h"
#include "data/PlayerDate.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/LocalizationManager.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "meta/KUI_BlindBox.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// Two roots are needed because the pointers belong to the bar while some of the controls they
// point at belong to the home panel.
const std::string kBar = "Canvas/UI/KUI_MainInterfaceBtn/";
const std::string kHome = "Canvas/UI/KUI_CompoundPanel/";

// Starts the game at the stage that unlocks skins and works on the bar. The tests show a pointer
// or box, let its delay or fade pass, and then compare visibility, alpha and position, or tap it
// and follow where it leads.
class BarGuideTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        StartGame();
        // Set before the second of running time, so that the panels update with this stage in
        // place.
        PlayerDate::mPlayLevel = PlayerDate::mUnLockSkinLevel;
        RunSeconds(1.0);
        bar = KUI_MainInterfaceBtn::Current();
        ASSERT_NE(bar, nullptr);
    }
    bool Shown(const std::string& path) {
        GameObject* found = FindAny(kBar + path);
        // Asks for the whole chain of parents, so an element under a hidden parent counts as
        // hidden even if its own flag is set.
        return found != nullptr && found->ActiveInHierarchy();
    }
    Vector3 At(const std::string& path) { return FindAny(path)->GetTransform()->Position(); }
    float Alpha(const std::string& path) {
        return FindAny(kBar + path)->GetComponent<CanvasGroup>()->Alpha();
    }

    KUI_MainInterfaceBtn* bar = nullptr;
};

// Compares x and y only, since depth has no bearing on whether a pointer covers its control.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 0.01f);
    EXPECT_NEAR(a.y, b.y, 0.01f);
}

}  // namespace

TEST_F(BarGuideTest, EveryPointerAndBoxIsThereAndHiddenAtFirst) {
    // A missing element also reads as hidden, so existence is checked first; otherwise the loop
    // after this one could pass on a wrong path.
    for (const char* path : KUI_MainInterfaceBtn::kTutorialPaths)
        EXPECT_NE(FindAny(kBar + path), nullptr) << path;
    for (const char* path :
         {"Fight", "StartGame", "Skin", "Root_Top/Top/Box", "Box1", "Box2", "Box4", "Box5"})
        EXPECT_FALSE(Shown(path)) << path;
    EXPECT_EQ(FindAny(kBar + "Root_Bottom/Buttom/Btn_Home/Tutorial_Fight"), nullptr);
    EXPECT_FALSE(Log().Has("missing child"));
}

TEST_F(BarGuideTest, PointersLandOnTheirControlsAfterTheirDelays) {
    bar->ShowTutorialSkin(true);
    EXPECT_TRUE(Shown("Skin"));
    // The pointer is active from the start but nearly transparent, so being shown and being
    // visible to the player are separate checks.
    EXPECT_NEAR(Alpha("Skin"), 0.01f, 1e-4f);
    RunSeconds(1.2);
    EXPECT_NEAR(Alpha("Skin"), 1.0f, 1e-3f);
    ExpectNear(At(kBar + "Skin/Img_home"), At(kBar + "Root_Bottom/Buttom/Btn_Hero/Img_home"));

    bar->ShowTutorialBox(true);
    // Still inside the 0.5 s delay. The next wait brings the total to 1.3 s, by which time the
    // fade has finished.
    RunSeconds(0.3);
    EXPECT_NEAR(Alpha("Root_Top/Top/Box"), 0.01f, 1e-4f) << "faint until 0.5 s";
    RunSeconds(1.0);
    EXPECT_NEAR(Alpha("Root_Top/Top/Box"), 1.0f, 1e-3f);
    ExpectNear(At(kBar + "Root_Top/Top/Box/Img_home"), At(kHome + "Root_Top/Btn_BlindBox"));

    struct Case {
        UseLanguage language;
        bool skin;
        const char* text;
    };
    // Language and skin flag together choose the text, so all four pairs are tried.
    for (const Case& c : {Case{UseLanguage::English, false, "Return to the home。"},
                          Case{UseLanguage::English, true, "Go and try your new skin！"},
                          Case{UseLanguage::Chinese, false, "返回战场。"},
                          Case{UseLanguage::Chinese, true, "快去试试你的新皮肤吧！"}}) {
        // The language is set before the pointer is shown, because its text is chosen for that
        // showing.
        LocalizationManager::m_Instance()->useLanguage = c.language;
        bar->ShowTutorialFight(true, c.skin);
        RunSeconds(0.3);
        EXPECT_TRUE(Shown("Fight"));
        EXPECT_EQ(FindAny(kBar + "Fight/Des/Text")->GetComponent<Text>()->GetText(), c.text);
        ExpectNear(At(kBar + "Fight/Img_home"), At(kBar + "Root_Bottom/Buttom/Btn_Home/Img_home"));
    }
    // A tap anywhere on the overlay only hides it.
    Tap(kBar + "Fight/Des");
    RunSeconds(0.5);
    EXPECT_FALSE(Shown("Fight"));
    EXPECT_FALSE(Shown("StartGame"));

    bar->ShowTutorialStartGame(true);
    EXPECT_TRUE(Shown("StartGame"));
    EXPECT_TRUE(bar->CheckTutorialStartGameState());
    ExpectNear(At(kBar + "StartGame/TutorialTipsBtn"), At(kHome + "Root_Bottom/Buttom/Btn_startGame"));
    bar->ShowTutorialStartGame(false);
    EXPECT_FALSE(Shown("StartGame"));
}

TEST_F(BarGuideTest, TheReturnPointersTapAreaGoesHomeAndThenPointsAtTheStart) {
    bar->ShowTutorialFight(true, false);
    RunSeconds(0.3);
    Tap(kBar + "Fight/Img_home/Click");
    // Two checks around the 0.3 s delay: nothing yet at 0.2 s, and the start pointer at 0.5 s.
    RunSeconds(0.2);
    EXPECT_FALSE(Shown("StartGame"));
    RunSeconds(0.3);
    EXPECT_TRUE(Shown("StartGame")) << "0.3 s after the tap";
    EXPECT_FALSE(Shown("Fight"));
    // From a new skin the return pointer does not lead to the start.
    bar->ShowTutorialStartGame(false);
    bar->ShowTutorialFight(true, true);
    RunSeconds(0.3);
    Tap(kBar + "Fight/Img_home/Click");
    // Twice the delay of the first case, so a start pointer that was merely late would be caught
    // too.
    RunSeconds(0.6);
    EXPECT_FALSE(Shown("StartGame"));
}

TEST_F(BarGuideTest, TheBoxesTakeTapsOnlyAfterTheirFadeAndEndStepEleven) {
    TutorialManager* tutorial = TutorialManager::m_Instance();
    tutorial->isTutorial = true;
    // The boxes belong to step 11, so the tutorial is put there and started before the pointer is
    // shown.
    tutorial->ChangeTutorialStep(11);
    tutorial->StartTutorial(11);
    RunSeconds(0.5);
    ASSERT_NE(KUI_TutorialPanel::Current(), nullptr);
    bar->ShowTutorialBox(true);
    RunSeconds(1.2);
    // This one tap opens the blind-box panel, hides the pointer and brings up the first box.
    Tap(kBar + "Root_Top/Top/Box/Img_home");
    RunFrames(2);
    EXPECT_TRUE(ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_BlindBox"));
    EXPECT_FALSE(Shown("Root_Top/Top/Box"));
    EXPECT_TRUE(Shown("Box1"));
    EXPECT_LT(Alpha("Box1"), 1.0f) << "fading in";
    // The handler is called directly instead of through a tap, which shows that the handler itself
    // refuses while the box is fading in.
    bar->OnClickBox1();
    EXPECT_TRUE(Shown("Box1")) << "a tap during the 0.3 s fade does nothing";
    // Just past the 0.3 s fade, after which the same call is accepted and leads on to Box4.
    RunSeconds(0.35);
    bar->OnClickBox1();
    EXPECT_FALSE(Shown("Box1"));
    EXPECT_TRUE(Shown("Box4"));
    EXPECT_FALSE(Shown("Box4/Item0"));
    // Box4 has the same gate. Accepting this early call would buy and end the step, so both the
    // box and step 11 must still be there.
    bar->OnClickBox4();
    EXPECT_TRUE(Shown("Box4"));
    EXPECT_EQ(tutorial->mCurtTutorialStep, 11);
    RunSeconds(0.35);
    Tap(kBar + "Box4/Btn_GouMai");
    RunFrames(2);
    const KUI_BlindBox* blindBox = KUI_BlindBox::Current();
    ASSERT_NE(blindBox, nullptr);
    // CurrentIndex counts from 1 and the list from 0, so card 1 is element 0. An index outside the
    // list makes at() throw.
    EXPECT_TRUE(blindBox->Items().at(static_cast<size_t>(blindBox->CurrentIndex() - 1)).Invalid)
        << "the buy opens the selected card before the step ends";
    EXPECT_FALSE(Shown("Box4"));
    EXPECT_EQ(tutorial->mCurtTutorialStep, 12);
    // The new step is saved at once as well, so a restart would resume at 12.
    EXPECT_EQ(PlayerPrefs::GetString("TutorialStepDate"), R"({"TutorialStep": 12})");
}

TEST_F(BarGuideTest, BoxFiveShowsOnceAndLeadsToTheHeroTab) {
    bar->ShowBox5();
    RunSeconds(0.4);
    EXPECT_TRUE(Shown("Box5"));
    // The mark is stored when the box appears, not when it is closed, so leaving the game with the
    // box open still uses up its one showing.
    EXPECT_EQ(PlayerPrefs::GetInt("ShowBox5", 0), 1);
    Tap(kBar + "Box5/Btn_Close");
    RunSeconds(0.6);
    EXPECT_FALSE(Shown("Box5"));
    // Closing the box does more than hide it: the skin panel opens as well.
    EXPECT_TRUE(ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_SkinPanel"));
    // The stored mark is now 1, so this call must show nothing, although it is the same call as
    // the first.
    bar->ShowBox5();
    RunSeconds(0.4);
    EXPECT_FALSE(Shown("Box5")) << "at most once per installation";
}

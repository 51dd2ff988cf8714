// The home screen as a player meets it: the panels open at start, a tap on a button reaches its
// handler, the back key brings the exit dialog.
#include <gtest/gtest.h>

#include "battle/ModeLogicManager.h"
#include "board/UI_ShrinkPanel.h"
#include "data/PlayerDate.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/FrameRenderer.h"
#include "engine/ui/CanvasTraversal.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/LocalizationManager.h"
#include "framework/RapidBlurEffect.h"
#include "framework/UIManager.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// Plays the started game through taps and the back key, addressing widgets by scene path, and
// reads the outcome from labels, active flags, the blur, the drawing order and ray casts. Each
// test starts its own game. Where a panel has to open or close, the test runs the game on before
// it looks or taps again, because the movement takes several frames. The steps within a test build
// on each other: a later tap needs the screen that an earlier one opened.
class HomeScreenTest : public HeadlessWorld {};

}  // namespace

TEST_F(HomeScreenTest, TheLanguageChooserSwitchesEveryLabel) {
    StartGame();
    RunSeconds(1.0);
    const std::string title = "Canvas/UI/KUI_CompoundPanel/Logo/Title";
    const std::string shopTab = "Canvas/UI/KUI_MainInterfaceBtn/Root_Bottom/Buttom/Btn_shop/Text";
    const std::string chooser = "Canvas/UI/KUI_CompoundPanel/Root_Language/SetBg/";
    EXPECT_EQ(TextAt(title), "Lanekeep");
    Tap("Canvas/UI/KUI_CompoundPanel/Root_Top/Btn_Set");
    RunSeconds(0.5);
    Tap("Canvas/UI/KUI_CompoundPanel/Root_Set1/SetBg/Btn_language");
    RunSeconds(0.5);
    // The "_off" button is the one to tap for a language not in use; its "_on" counterpart is read
    // further down, once the language is chosen.
    Tap(chooser + "Btn_Chinese_off");
    EXPECT_EQ(LocalizationManager::m_Instance()->useLanguage, UseLanguage::Chinese);
    // The setting itself changes within the tap and is checked at once, while the labels are given
    // two frames to follow.
    RunFrames(2);
    EXPECT_EQ(TextAt(title), "兵线守卫");
    EXPECT_EQ(TextAt(chooser + "Btn_Chinese_on/Text"), "中文");
    Tap(chooser + "Btn_English_off");
    RunFrames(2);
    EXPECT_EQ(TextAt(title), "Lanekeep");
    // Leaves the game in Chinese, so the shop tab read at the end cannot pass with the English
    // text it had before.
    Tap(chooser + "Btn_Chinese_off");
    RunFrames(2);
    // The bars, hidden under the settings, show the new language when they come back.
    Tap(chooser + "Btn_Close");
    RunSeconds(0.6);
    Tap("Canvas/UI/KUI_CompoundPanel/Root_Set1/SetBg/Btn_Close");
    RunSeconds(0.6);
    EXPECT_EQ(TextAt(shopTab), "商店");
}

TEST_F(HomeScreenTest, TheLogSaysOnceWhenTheHomePanelOpens) {
    StartGame();
    RunSeconds(0.5);
    // Counts the matching records instead of looking for one, so a panel that opens twice fails
    // too. Level and whole text must both match.
    int opened = 0;
    for (const LogRecord& r : Log().Records())
        opened += r.level == LogLevel::Info && r.text == "home panel: open" ? 1 : 0;
    EXPECT_EQ(opened, 1);
}

TEST_F(HomeScreenTest, TheExitDialogsCancelButtonClosesIt) {
    StartGame();
    PressKey(KeyCode::Escape);
    RunSeconds(0.5);
    ASSERT_NE(Find("Canvas/UI/KUI_HintPanel/Exit_Game"), nullptr);
    Tap("Canvas/UI/KUI_HintPanel/Exit_Game/BG/Btn_BackGame");
    RunSeconds(0.3);  // the dialog scales away first
    EXPECT_EQ(Find("Canvas/UI/KUI_HintPanel/Exit_Game"), nullptr);
    EXPECT_FALSE(Device().QuitRequested());
}

TEST_F(HomeScreenTest, TheExitDialogsSureButtonQuitsTheGame) {
    StartGame();
    PressKey(KeyCode::Escape);
    RunSeconds(0.5);
    Tap("Canvas/UI/KUI_HintPanel/Exit_Game/BG/Btn_Exit");
    // Quitting is only a request noted by the device, so the test is still running after the tap
    // and can read it.
    EXPECT_TRUE(Device().QuitRequested());
}

TEST_F(HomeScreenTest, CancellingTheExitDialogLeavesTheHomeScreenAsItWas) {
    StartGame();
    RunSeconds(1.0);
    RapidBlurEffect* blur = RapidBlurEffect::Instance();
    ASSERT_NE(blur, nullptr);
    ASSERT_TRUE(ModeLogicManager::m_Instance()->Is_CompoundPanel) << "the skirmish shows behind the home";
    // Both the blurred object and the on or off state are kept, because the dialog borrows the
    // same blur and has to hand back the two of them.
    GameObject* const blurredBefore = blur->BlurBehind();
    const bool blurOnBefore = blur->Enabled();

    // A skirmish that does not exist counts as not shown. The object is looked up anew at each
    // call, so no stale pointer is kept across the frames run in between.
    const auto skirmishShown = [this] {
        const GameObject* show = FindAny("AttackShow");
        return show != nullptr && show->ActiveSelf();
    };
    // Without this starting point the check after the back key could pass with a skirmish that had
    // never been visible.
    ASSERT_TRUE(skirmishShown());
    PressKey(KeyCode::Escape);
    RunSeconds(0.6);
    EXPECT_FALSE(skirmishShown()) << "the back key hides the skirmish";
    EXPECT_TRUE(ModeLogicManager::m_Instance()->Is_CompoundPanel) << "and it goes on behind";
    Tap("Canvas/UI/KUI_HintPanel/Exit_Game/BG/Btn_BackGame");
    RunSeconds(0.6);
    EXPECT_EQ(blur->Enabled(), blurOnBefore);
    EXPECT_EQ(blur->BlurBehind(), blurredBefore) << "the blur is given back as it was";
    EXPECT_TRUE(skirmishShown()) << "the skirmish shows again";

    // The board's own blur now works behind the board, and the home screen answers.
    Tap("Canvas/UI/KUI_CompoundPanel/Root_Bottom/Buttom/BG_Compound/Btn_Compound");
    RunSeconds(0.8);
    ASSERT_TRUE(UIManager::m_Instance()->UI_ShrinkPanel->CompositeIsShow()) << "the board unfolded";
    DrawList frame;
    SoftwarePainter painter;
    FrameRenderer::ComposeFrame(frame, 540, 960, 0.5f, painter);
    EXPECT_GT(frame.Size(), 100u) << "the home screen is drawn, not one blurred picture of it";
    // Drawing alone does not show that input works again. The offer opens only if this tap gets
    // through to the button.
    Tap("Canvas/UI/KUI_CompoundPanel/Root_Bottom/Buttom/Btn_spawn");
    RunSeconds(0.5);
    EXPECT_TRUE(ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_NoEnoughCoins"))
        << "no coins: the offer opens";
}

TEST_F(HomeScreenTest, TheUpgradeScreenLeavesTheHomeScreenWhollyWhenClosed) {
    StartGame();
    RunSeconds(1.0);
    const std::string upgrade = "Canvas/UI/KUI_CompoundPanel/Root_Intensify";
    PlayerDate::mPlayLevel = PlayerDate::mUnLockSignInLevel;
    Tap("Canvas/UI/KUI_CompoundPanel/Root_Bottom/Buttom/Btn_QiangHua");
    RunSeconds(0.7);
    // Three quarters across and half way up: on a screen of 1080 by 1920 that is (810, 960). The
    // upgrade screen leaves to the right, so this side is where one that stopped short would still
    // catch touches.
    const Vector2 rightHalf{static_cast<float>(Screen::Width()) * 0.75f,
                            static_cast<float>(Screen::Height()) * 0.5f};
    // Looks through all hits, not just the front one, so the upgrade screen is noticed even when
    // something else lies above it. The root itself counts as well as its descendants.
    const auto hitsUpgrade = [&] {
        const Transform* root = FindAny(upgrade)->GetTransform();
        for (const RaycastResult& hit : EventSystem::Current()->RaycastAll(rightHalf)) {
            const Transform* t = hit.gameObject->GetTransform();
            if (t == root || t->IsChildOf(root)) return true;
        }
        return false;
    };
    ASSERT_TRUE(hitsUpgrade()) << "open, it covers the screen";

    Tap(upgrade + "/Btn_Intensify");
    RunSeconds(0.6);
    // Corner 0 is the bottom left one. Once it has reached the right edge, nothing of the
    // rectangle is left in view; the one pixel of slack allows for rounding, so at a width of 1080
    // an x of 1079 passes.
    Vector3 corners[4];
    FindAny(upgrade)->GetComponent<RectTransform>()->GetWorldCorners(corners);
    EXPECT_GE(corners[0].x, static_cast<float>(Screen::Width()) - 1.0f) << "slid all the way off the screen";
    EXPECT_FALSE(hitsUpgrade());
}

TEST_F(HomeScreenTest, ModalPopUpsDrawAboveTheTutorialPointers) {
    StartGame();
    RunSeconds(1.0);
    auto* bar = ABUIManagerDepend::m_Instance()->GetUI<KUI_MainInterfaceBtn>("KUI_MainInterfaceBtn");
    ASSERT_NE(bar, nullptr);
    const std::string pointer = "Canvas/UI/KUI_MainInterfaceBtn/Fight/Img_home";
    // Where in the frame's drawing order the first graphic under `path` comes; -1 when not drawn.
    const auto drawnAt = [this](const std::string& path) {
        const Transform* root = Find(path)->GetTransform();
        // The items come in drawing order, so a larger index is drawn later and lies on top. If
        // the pointer's first graphic is item 40 and the offer's is item 55, the offer covers the
        // pointer.
        const std::vector<UiDrawItem> items = CollectUiDrawItems();
        for (size_t i = 0; i < items.size(); ++i) {
            const Transform* t = items[i].graphic->GetTransform();
            if (t == root || t->IsChildOf(root)) return static_cast<int>(i);
        }
        return -1;
    };

    // Same way to the offer as in the cancel test: unfold the board, then spawn without coins.
    Tap("Canvas/UI/KUI_CompoundPanel/Root_Bottom/Buttom/BG_Compound/Btn_Compound");
    RunSeconds(0.8);
    Tap("Canvas/UI/KUI_CompoundPanel/Root_Bottom/Buttom/Btn_spawn");
    RunSeconds(0.6);
    ASSERT_TRUE(ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_NoEnoughCoins"));
    // The return pointer's overlay takes every touch under it, so it comes up once the offer is open.
    bar->ShowTutorialFight(true, false);
    RunSeconds(0.3);
    ASSERT_NE(Find(pointer), nullptr);
    EXPECT_GT(drawnAt("Canvas/UI/KUI_NoEnoughCoins/Root_scale"), drawnAt(pointer))
        << "the offer covers the pointer";
    // Closes only the offer. The pointer stays up, and the exit dialog is measured against it
    // next.
    Tap("Canvas/UI/KUI_NoEnoughCoins/Root_scale/Btn_back");
    RunSeconds(0.6);

    PressKey(KeyCode::Escape);
    RunSeconds(0.6);
    ASSERT_NE(Find("Canvas/UI/KUI_HintPanel/Exit_Game"), nullptr);
    EXPECT_GT(drawnAt("Canvas/UI/KUI_HintPanel/ExitMask"), drawnAt(pointer))
        << "the exit dialog covers the pointer";
    const std::vector<RaycastResult> hits = EventSystem::Current()->RaycastAll(ScreenCentre(pointer));
    // Ends the test before front() is called on an empty list, which would be undefined. The front
    // hit is the one that receives the touch.
    ASSERT_FALSE(hits.empty());
    EXPECT_TRUE(
        hits.front().gameObject->GetTransform()->IsChildOf(Find("Canvas/UI/KUI_HintPanel")->GetTransform()))
        << "a touch on the pointer reaches the dialog's mask";
}

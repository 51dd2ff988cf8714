// The home screen as a player meets it: the panels open at start, a tap on a button reaches its
// handler, the back key brings the exit dialog.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/LocalizationManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

class HomeScreenTest : public HeadlessWorld {};

}  // namespace

TEST_F(HomeScreenTest, TheLanguageButtonsSwitchEveryLabel) {
    StartGame();
    RunSeconds(0.5);
    EXPECT_EQ(TextAt("Canvas/UI/KUI_CompoundPanel/Top/Title"), "Lanekeep");
    Tap("Canvas/UI/KUI_CompoundPanel/Root_Language/Btn_Chinese");
    EXPECT_EQ(LocalizationManager::m_Instance()->useLanguage, UseLanguage::Chinese);
    RunFrames(2);
    EXPECT_EQ(TextAt("Canvas/UI/KUI_CompoundPanel/Top/Title"), "兵线守卫");
    EXPECT_EQ(TextAt("Canvas/UI/KUI_MainInterfaceBtn/Bottom/Btn_shop/Text"), "商店");
    Tap("Canvas/UI/KUI_CompoundPanel/Root_Language/Btn_English");
    RunFrames(2);
    EXPECT_EQ(TextAt("Canvas/UI/KUI_CompoundPanel/Root_Language/Btn_English/Text"), "English");
    EXPECT_EQ(TextAt("Canvas/UI/KUI_MainInterfaceBtn/Bottom/Btn_shop/Text"), "Shop");
}

TEST_F(HomeScreenTest, TheLogSaysOnceWhenTheHomePanelOpens) {
    StartGame();
    RunSeconds(0.5);
    int opened = 0;
    for (const LogRecord& r : Log().Records())
        opened += r.level == LogLevel::Info && r.text == "home panel: open" ? 1 : 0;
    EXPECT_EQ(opened, 1);
}

TEST_F(HomeScreenTest, TheStartButtonShowsAHint) {
    StartGame();
    RunSeconds(0.5);
    Tap("Canvas/UI/KUI_CompoundPanel/Btn_Start");
    EXPECT_TRUE(ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_HintPanel"));
    RunSeconds(0.4);
    EXPECT_EQ(TextAt("Canvas/UI/KUI_HintPanel/Hint/Text"), "Battles are coming soon!");
}

TEST_F(HomeScreenTest, TheExitDialogsCancelButtonClosesIt) {
    StartGame();
    PressKey(KeyCode::Escape);
    RunSeconds(0.5);
    ASSERT_NE(Find("Canvas/UI/KUI_HintPanel/ExitGame"), nullptr);
    Tap("Canvas/UI/KUI_HintPanel/ExitGame/Btn_Cancel");
    RunSeconds(0.3);  // the dialog scales away first
    EXPECT_EQ(Find("Canvas/UI/KUI_HintPanel/ExitGame"), nullptr);
    EXPECT_FALSE(Device().QuitRequested());
}

TEST_F(HomeScreenTest, TheExitDialogsSureButtonQuitsTheGame) {
    StartGame();
    PressKey(KeyCode::Escape);
    RunSeconds(0.5);
    Tap("Canvas/UI/KUI_HintPanel/ExitGame/Btn_Sure");
    EXPECT_TRUE(Device().QuitRequested());
}

// The game modes as a player meets them: the chooser stays hidden and the home shows its game-mode
// button over the folded board from stage 2 on; the carousel, shown by hand, follows a drag and the
// arrows, and a click on its centred mode only says further modes are coming.
#include "home/UI_GameMode.h"

#include <gtest/gtest.h>

#include <string>

#include "data/PlayerDate.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/UIManager.h"
#include "home/KUI_CompoundPanel.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

constexpr const char* kRoot = "Canvas/UI/KUI_CompoundPanel/Root_GameMode";

class UI_GameModeTest : public HeadlessWorld {
protected:
    // The stage is written to the preferences as JSON, for example {"playLevel": 2}, before
    // StartGame(), so that the game finds it there when it starts.
    void StartAtStage(int32_t stage) {
        PlayerPrefs::SetString("playLevelData", "{\"playLevel\": " + std::to_string(stage) + "}");
        StartGame();
        RunSeconds(0.5);
    }
    // The drag starts at the centre of the named object and covers the offset in the given number
    // of steps; a negative x drags to the left.
    void DragBy(const std::string& path, Vector2 by, int32_t steps) {
        const Vector2 from = ScreenCentre(path);
        DragBetween(from, from + by, steps);
    }
    // The carousel shown by hand (nothing in the game shows it).
    void ShowCarousel() {
        UIManager::m_Instance()->UI_GameMode->Show();
        RunSeconds(0.2);
    }
    bool ModeButton() {
        const GameObject* button = FindAny("Canvas/UI/KUI_CompoundPanel/Root_Bottom/Buttom/Btn_GameMode");
        return button != nullptr && button->ActiveSelf();
    }
    std::string CentreName() {
        UI_GameMode* view = UIManager::m_Instance()->UI_GameMode;
        if (view == nullptr || view->Carousel() == nullptr || !view->Carousel()->curCenterItem)
            return "<none>";
        return view->Carousel()->curCenterItem->GetGameObject()->Name();
    }
};

}  // namespace

TEST_F(UI_GameModeTest, TheChooserStaysHiddenAtEveryStage) {
    for (const int32_t stage : {1, 2, 25}) {
        SCOPED_TRACE(stage);
        if (stage == 1) {
            StartAtStage(1);
        } else {
            KUI_CompoundPanel::Current()->ShowStartGameMode();
            RunSeconds(0.6);
        }
        GameObject* root = FindAny(kRoot);
        // Tells a hidden chooser from one that doesn't exist: the root must be in the scene and
        // inactive.
        ASSERT_NE(root, nullptr);
        EXPECT_FALSE(root->ActiveSelf());
    }
    ASSERT_NE(UIManager::m_Instance()->UI_GameMode, nullptr);
}

TEST_F(UI_GameModeTest, TheModeButtonShowsOverTheFoldedBoardFromStageTwoAndGoesWhenItUnfolds) {
    StartAtStage(1);
    EXPECT_FALSE(ModeButton());
    // The stage is raised while the game runs, with no restart. The button is checked after
    // ShowHideGameMode(true), which gives the panel the occasion to judge the new stage.
    PlayerDate::mPlayLevel = 2;
    KUI_CompoundPanel::Current()->ShowHideGameMode(true);
    EXPECT_TRUE(ModeButton());
    Tap("Canvas/UI/KUI_CompoundPanel/Root_Bottom/Buttom/BG_Compound/Btn_Compound");
    RunSeconds(1.0);
    EXPECT_FALSE(ModeButton());
    EXPECT_FALSE(FindAny(kRoot)->ActiveSelf());
}

TEST_F(UI_GameModeTest, ADragToTheLeftCentresTheNextModeAndTheLockedModeShowsNoGlow) {
    StartAtStage(2);
    ShowCarousel();
    ASSERT_EQ(CentreName(), "Btn_Normal");
    // The content follows the pointer, so dragging 120 to the left brings in the neighbour on the
    // right. The half second afterwards lets the carousel settle before its centre is read.
    DragBy(std::string(kRoot) + "/GameModeView/Btn_Normal", Vector2{-120.0f, 0.0f}, 10);
    RunSeconds(0.5);
    EXPECT_EQ(CentreName(), "Btn_Endless");
    const std::string endless = std::string(kRoot) + "/GameModeView/Btn_Endless";
    EXPECT_TRUE(FindAny(endless + "/Img_lock")->ActiveSelf()) << "endless stays locked up to stage 20";
    // Neither mode glows, for different reasons: endless is centred but locked, and the normal
    // mode has left the centre.
    EXPECT_FALSE(FindAny(endless + "/eff_xuanzhong")->ActiveSelf());
    EXPECT_FALSE(FindAny(std::string(kRoot) + "/GameModeView/Btn_Normal/eff_xuanzhong")->ActiveSelf());
}

TEST_F(UI_GameModeTest, TheArrowsGlideOneModeEachWay) {
    StartAtStage(2);
    ShowCarousel();
    Tap(std::string(kRoot) + "/Btn_Right");
    RunSeconds(0.4);
    EXPECT_EQ(CentreName(), "Btn_Endless");
    Tap(std::string(kRoot) + "/Btn_Left");
    RunSeconds(0.4);
    EXPECT_EQ(CentreName(), "Btn_Normal");
    // A further step to the left from Btn_Normal, where the carousel began, reaches Btn_Soon2, so
    // the starting mode is no stop at the left end.
    Tap(std::string(kRoot) + "/Btn_Left");
    RunSeconds(0.4);
    EXPECT_EQ(CentreName(), "Btn_Soon2");
}

TEST_F(UI_GameModeTest, ClickingTheCentredModeOnlySaysMoreModesAreComing) {
    StartAtStage(2);
    ShowCarousel();
    Tap(std::string(kRoot) + "/GameModeView/Btn_Normal");
    // The hint panel must be active right after the tap, while its text is read 0.4 s later, once
    // the hint has had time to appear.
    ASSERT_TRUE(ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_HintPanel"));
    RunSeconds(0.4);
    GameObject* hint = Find("Canvas/UI/KUI_HintPanel/Normal_Hint/Txt_Hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->GetComponent<Text>()->GetText(), "Coming Soon!");
    EXPECT_EQ(CentreName(), "Btn_Normal");
    EXPECT_EQ(PlayerPrefs::GetInt("NowGameMode"), 1) << "the mode does not change";
}

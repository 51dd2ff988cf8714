/*
 * Checks how the board folds into its button and out again, and how the airdrop offer appears by a
 * stored time stamp. The fixture builds a bare home panel, and each test then creates the fold
 * object through MakeFold, after any change to the model, because construction already folds the
 * board and looks at the stamp. The pause flags and the stamp live in the shared
 * NewCompositeManager, with the stamp also kept in PlayerPrefs. Tests move time on by running
 * frames or seconds, or by advancing the clock while no fold object exists.
 */
#include "board/UI_ShrinkPanel.h"

#include <gtest/gtest.h>

#include <memory>

#include "UpgradeScreenFixture.h"
#include "board/NewCompositeManager.h"
#include "engine/core/DateTime.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "framework/Utils.h"

using namespace engine;

// The home panel's part around the board: "CompositeBG" with its bins and boost buttons, and the bottom
// bar with the board button, the spawn button and the airdrop button.
class UI_ShrinkPanelTest : public HeadlessWorld, protected UpgradeTree {
protected:
    // The tween tools and AnimationControl come first so that folding can animate. The positions
    // are picked to be told apart: the board's (0, 100, 0) is where it must return on opening, and
    // the button's (50, -900, 0) is where it must lie when folded.
    void SetUp() override {
        HeadlessWorld::SetUp();
        InstallTweens();
        GameObject::Create("AnimationControl")->AddComponent<AnimationControl>();
        home_ = GameObject::Create("KUI_CompoundPanel");
        home_->AddComponent<RectTransform>();
        board_ = Node(home_, "CompositeBG");
        board_->GetTransform()->SetPosition({0, 100, 0});
        Node(board_, "RecycleBin")->GetTransform()->SetPosition({-300, -400, 0});
        With<Button>(board_, "Btn_AutoComposite");
        With<Button>(board_, "Btn_double");
        With<Button>(board_, "Btn_back");
        With<Button>(home_, "Root_Bottom/Buttom/BG_Compound/Btn_Compound")
            ->GetTransform()
            ->SetPosition({50, -900, 0});
        Node(home_, "Root_Bottom/Buttom/BG_Compound/Btn_Compound/Text");
        Node(home_, "Root_Bottom/Buttom/Root_express");
        With<Button>(home_, "Root_Bottom/Buttom/Btn_spawn");
        Node(home_, "Root_Bottom/Buttom/Btn_spawn/Img_hui");
    }
    // The fold object goes first, while the objects it was built on still exist. Running tweens
    // are then stopped before the base class takes the world down under them.
    void TearDown() override {
        fold_.reset();
        TweenSystem::Instance().KillAll();
        HeadlessWorld::TearDown();
    }
    // The new object is built before the old one is released. A test that stands for a restart
    // therefore has to reset fold_ itself first, or both would exist for a moment.
    UI_ShrinkPanel& MakeFold() {
        fold_ = std::make_unique<UI_ShrinkPanel>(board_);
        return *fold_;
    }
    GameObject* Express() const {
        return home_->GetTransform()->Find("Root_Bottom/Buttom/Root_express")->GetGameObject();
    }
    Button* Spawn() const {
        return home_->GetTransform()
            ->Find("Root_Bottom/Buttom/Btn_spawn")
            ->GetGameObject()
            ->GetComponent<Button>();
    }

    GameObject* home_ = nullptr;
    GameObject* board_ = nullptr;
    std::unique_ptr<UI_ShrinkPanel> fold_;
};

// No time is run after construction, so the folded state has to be set at once and not reached
// through an animation.
TEST_F(UI_ShrinkPanelTest, BoardStartsFoldedIntoTheBoardButtonWithTheBoostsPaused) {
    UI_ShrinkPanel& fold = MakeFold();
    NewCompositeManager* model = NewCompositeManager::m_Instance();

    EXPECT_TRUE(fold.isShrink);
    EXPECT_FALSE(fold.CompositeIsShow());
    EXPECT_EQ(board_->GetTransform()->LocalScale(), Vector3::Zero());
    EXPECT_EQ(board_->GetTransform()->Position(), (Vector3{50, -900, 0}));
    EXPECT_FALSE(board_->GetTransform()->Find("RecycleBin")->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(fold.recyclePosX, -300.0f);
    EXPECT_FALSE(Spawn()->Interactable());
    EXPECT_TRUE(model->isPauseAutoComposite());
    EXPECT_TRUE(model->isPauseFiveCountDown());
}

// One handler serves both directions and goes by the current state. The 0.6 seconds let the
// animation finish before the position, the scale and the spawn button are read.
TEST_F(UI_ShrinkPanelTest, BoardButtonUnfoldsAndFoldsAgainAndResumesTheBoostsOnlyWhileOpen) {
    UI_ShrinkPanel& fold = MakeFold();
    NewCompositeManager* model = NewCompositeManager::m_Instance();

    fold.OnClickCompoundBtn();
    RunSeconds(0.6);
    EXPECT_FALSE(fold.isShrink);
    EXPECT_TRUE(fold.CompositeIsShow());
    EXPECT_EQ(board_->GetTransform()->Position(), (Vector3{0, 100, 0}));
    EXPECT_TRUE(Spawn()->Interactable());
    EXPECT_FALSE(model->isPauseAutoComposite());
    EXPECT_FALSE(model->isPauseFiveCountDown());

    fold.OnClickCompoundBtn();
    RunSeconds(0.6);
    EXPECT_TRUE(fold.isShrink);
    EXPECT_EQ(board_->GetTransform()->LocalScale(), Vector3::Zero());
    EXPECT_FALSE(Spawn()->Interactable());
    EXPECT_TRUE(model->isPauseAutoComposite());
}

// The stamp is the start plus 180 seconds, held in the model and saved at once. The offer is still
// hidden at 179 seconds and shown at 181, which stays clear of the whole-second step of the stamp.
TEST_F(UI_ShrinkPanelTest, AirdropIsFirstOfferedThreeMinutesAfterTheFirstStart) {
    const int64_t start = Utils::GetNowTimeStampSeconds();
    MakeFold();
    EXPECT_EQ(NewCompositeManager::m_Instance()->expressShowTimer, start + 180);
    EXPECT_EQ(PlayerPrefs::GetLong("expressShowTimer", 0), start + 180);
    EXPECT_FALSE(Express()->ActiveSelf());
    RunSeconds(179);
    EXPECT_FALSE(Express()->ActiveSelf());
    RunSeconds(2);
    EXPECT_TRUE(Express()->ActiveSelf());
}

TEST_F(UI_ShrinkPanelTest, TakenAirdropReturns180SecondsLater) {
    // A stamp in the past means the offer is due now, so two frames are enough to show it.
    NewCompositeManager::m_Instance()->expressShowTimer = Utils::GetNowTimeStampSeconds() - 5;
    UI_ShrinkPanel& fold = MakeFold();
    RunFrames(2);
    ASSERT_TRUE(Express()->ActiveSelf());

    // Hiding the offer starts a new wait of 180 seconds. The looks are at about 178.3 seconds,
    // still hidden, and 180.3, shown again.
    fold.ShowHideExpress(false);
    RunSeconds(0.3);
    EXPECT_FALSE(Express()->ActiveSelf());
    RunSeconds(178);
    EXPECT_FALSE(Express()->ActiveSelf());
    RunSeconds(2);
    EXPECT_TRUE(Express()->ActiveSelf());
}

// The wait goes on while the game is closed: 0.3 + 100 + 78 = 178.3 seconds is still too early,
// and 3 seconds more bring the offer back.
TEST_F(UI_ShrinkPanelTest, TakenAirdropReturns180SecondsLaterAcrossARestart) {
    NewCompositeManager* model = NewCompositeManager::m_Instance();
    model->expressShowTimer = Utils::GetNowTimeStampSeconds() - 5;
    MakeFold().ShowHideExpress(false);
    RunSeconds(0.3);
    fold_.reset();

    // 100 s away from the game, then a fresh start that loads the stamp again.
    Clock().Advance(TimeSpan::FromSeconds(100));
    // Clearing the model's copy makes sure that the stamp comes back from the saved value.
    model->expressShowTimer = 0;
    model->GetExpressShowTimer();
    MakeFold();
    RunSeconds(78);
    EXPECT_FALSE(Express()->ActiveSelf());
    RunSeconds(3);
    EXPECT_TRUE(Express()->ActiveSelf());
}

// The road into a battle and back in the started game: the home's start button enters the level's scene
// set and starts the battle with the HUD open; the HUD recruits, gives the orders and goes home; the back
// key pauses the battle and the exit dialog's back-to-game button resumes it. And the battle sessions,
// played as the executable plays them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/CameraAnimatior.h"
#include "battle/ModeLogicManager.h"
#include "battle/ModeLogic_1.h"
#include "battle/SceneModeManager.h"
#include "battle/interface/GameCreateArmyManager.h"
#include "battle/interface/GreySetManager.h"
#include "battle/interface/KUI_EndPanel.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/interface/KUI_RelivePanel.h"
#include "battle/interface/TutorialManager.h"
#include "battle/units/PlayBase.h"
#include "data/ArmyInfo.h"
#include "data/ArmyManager.h"
#include "data/LevelMessage.h"
#include "data/PlayerDate.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/GameMain.h"
#include "framework/PoolManager.h"
#include "support/HeadlessWorld.h"
#include "support/SessionPlay.h"

using namespace engine;

namespace {

// Shared by both fixtures below. It is a plain character pointer, so it has to be wrapped in a
// std::string before a child path can be added.
constexpr const char* kHud = "Canvas/UI/KUI_GamePanel/";

// The game started past the tutorial on level 1, its home screen settled.
class BattleRoadScenario : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        StartGame();
        // Written straight into the running game, before the half second below, so the home's
        // settling frames already run with the tutorial off and on level 1.
        TutorialManager::m_Instance()->isTutorial = false;
        PlayerDate::mPlayLevel = 1;
        RunSeconds(0.5);
        battle_ = ModeLogicManager::m_Instance();
    }

    // Needs the home screen open, since it goes through the home's start button. The two extra
    // frames let the battle come up before a test looks at it.
    void StartBattle() {
        StartBattleFromHome();
        RunFrames(2);
    }

    // The cast is unchecked, so a battle must have been started first. The mode stays reachable
    // after going home, which the home button's test uses to look at the emptied lists.
    ModeLogic_1& Mode() { return static_cast<ModeLogic_1&>(*battle_->mCurMode); }
    // The fielded units of that kind (the level's opening miners come by themselves).
    size_t Fielded(ArmyType type) {
        // Tests compare this count before and after an action instead of expecting a fixed number,
        // so units already on the field do not matter.
        const auto& units = Mode().playBaseList;
        return static_cast<size_t>(std::count_if(units.begin(), units.end(),
                                                 [type](const auto& unit) { return unit->type == type; }));
    }
    KUI_GamePanel& Hud() { return *KUI_GamePanel::Current(); }
    // Rows count from 0 while the HUD's cards count from 1: the sword is Row(0) here, but
    // createarmyitem1 and CreateArmy(1) on the HUD.
    static const ArmyInfo& Row(int32_t armyType) { return *ArmyManager::m_Instance()->GetArmyInfo(armyType); }
    bool Open(const char* panel) const { return ABUIManagerDepend::m_Instance()->CheckIsActive(panel); }

    ModeLogicManager* battle_ = nullptr;
};

TEST_F(BattleRoadScenario, TheStartButtonEntersTheLevelsSceneSetAndStartsTheBattleWithItsGold) {
    StartBattle();
    EXPECT_FALSE(Open("KUI_CompoundPanel"));
    EXPECT_TRUE(Open("KUI_GamePanel"));
    ASSERT_NE(battle_->mCurMode, nullptr);
    // Despite its name, IsEnd is true while a battle is on and false once it is over or stopped. A
    // pause clears isGaming, so a running fight needs both flags true.
    EXPECT_TRUE(battle_->isGaming && battle_->IsEnd);
    // A battle counts as failed from its first moment, until something else is recorded, such as
    // BackHome when the player leaves.
    EXPECT_EQ(battle_->gameResult, ModeLogicManager::GameResult::Failed);
    SceneModeManager* scenes = SceneModeManager::m_Instance();
    // The expected scene set is looked up for level 1, not written as a number, so the test
    // follows the game's own mapping.
    EXPECT_EQ(scenes->GetCurShowSceneID(), scenes->GetSceneId(1));
    const LevelMessage* levels = LevelMessage::m_Instance();
    EXPECT_EQ(battle_->mBaseGoldCount, levels->GetCurArmyBaseGoldCount());
    EXPECT_EQ(battle_->mBaseMonsterCount, levels->GetCurMonsterBaseGoldCount());
    // The purse equals the base amount because the check comes right after the start, before
    // anything has been bought.
    EXPECT_EQ(battle_->goldNum, battle_->mBaseGoldCount);
    EXPECT_EQ(TextAt(std::string(kHud) + "Root_Top/Top/Gold/Txt_GoldCount"),
              std::to_string(battle_->goldNum));
    EXPECT_EQ(TextAt(std::string(kHud) + "CreateList/BG/Content/createarmyitem1/Txt_Price"),
              std::to_string(Row(0).Price));
    EXPECT_EQ(battle_->armyStateType, ArmyStateType::eGuard);
}

TEST_F(BattleRoadScenario, ARecruitCostsItsPriceAndArrivesOnTheNextTick) {
    StartBattle();
    const size_t before = Fielded(ArmyType::eArmySword_1);
    const int32_t gold = battle_->goldNum;
    Tap(std::string(kHud) + "CreateList/BG/Content/createarmyitem1");
    // The price is taken at the tap, before the unit is on the field; the arrival is checked
    // separately after one more frame.
    EXPECT_EQ(battle_->goldNum, gold - Row(0).Price);
    RunFrames(1);
    EXPECT_EQ(Fielded(ArmyType::eArmySword_1), before + 1);
    EXPECT_EQ(GameCreateArmyManager::m_Instance()->CreateListHaveCount(), 0);
}

TEST_F(BattleRoadScenario, ARecruitQueuedWhenTheBattleIsLeftNeverArrives) {
    StartBattle();
    // Paused, the cards do not tick: the sword stays queued.
    battle_->PauseGame();
    Hud().CreateArmy(1);
    // Proves that the sword really waits in the queue. Without this the last expectation would
    // also pass if nothing had ever been recruited. One order queues CreatHaveCount entries.
    ASSERT_EQ(GameCreateArmyManager::m_Instance()->CreateListHaveCount(), Row(0).CreatHaveCount);
    battle_->ResumeGame();
    Tap(std::string(kHud) + "Btn_Home");
    RunFrames(2);
    StartBattle();
    const size_t before = Fielded(ArmyType::eArmySword_1);
    // A recruit arrives within one tick of a running fight, so a full second is ample for a
    // leftover order to show itself.
    RunSeconds(1.0);
    EXPECT_EQ(Fielded(ArmyType::eArmySword_1), before);
}

TEST_F(BattleRoadScenario, TheOrderButtonsSetTheArmysStance) {
    // Level 1 has no stance buttons.
    PlayerDate::mPlayLevel = 4;
    StartBattle();
    // Attack comes first because a battle opens on guard; tapping guard first would pass even if
    // the button did nothing.
    Tap(std::string(kHud) + "CreateList/GameState/Btn_Attack");
    EXPECT_EQ(battle_->armyStateType, ArmyStateType::eAttack);
    Tap(std::string(kHud) + "CreateList/GameState/Btn_Guard");
    EXPECT_EQ(battle_->armyStateType, ArmyStateType::eGuard);
}

TEST_F(BattleRoadScenario, TheBackKeyPausesTheBattleAndBackToTheGameResumesIt) {
    StartBattle();
    PressKey(KeyCode::Escape);
    // The fight stops before the dialog is up, so the dialog gets half a second to appear before
    // its button is tapped.
    RunSeconds(0.5);
    EXPECT_FALSE(battle_->isGaming);
    ASSERT_NE(Find("Canvas/UI/KUI_HintPanel/Exit_Game"), nullptr);
    Tap("Canvas/UI/KUI_HintPanel/Exit_Game/BG/Btn_BackGame");
    EXPECT_TRUE(battle_->isGaming);
}

TEST_F(BattleRoadScenario, TheHomeButtonCleansTheFieldAndShowsTheHomeOnTheLevelsSceneSet) {
    StartBattle();
    Tap(std::string(kHud) + "CreateList/BG/Content/createarmyitem1");
    // Six seconds of fighting put at least the recruited sword on the field, so the emptied lists
    // below show a real clean-up.
    RunSeconds(6.0);
    Tap(std::string(kHud) + "Btn_Home");
    RunFrames(2);
    EXPECT_EQ(battle_->gameResult, ModeLogicManager::GameResult::BackHome);
    // Negating the or demands that both flags are down, unlike a pause, which leaves IsEnd up.
    EXPECT_FALSE(battle_->isGaming || battle_->IsEnd);
    EXPECT_TRUE(Mode().playBaseList.empty() && Mode().monterBaseList.empty());
    EXPECT_TRUE(Open("KUI_CompoundPanel"));
    EXPECT_FALSE(Open("KUI_GamePanel"));
    EXPECT_FALSE(CameraAnimatior::Instance()->IsMainCamreaMove);
    // The home screen's back key leaves the next battle's state alone.
    PressKey(KeyCode::Escape);
    RunSeconds(0.5);
    Tap("Canvas/UI/KUI_HintPanel/Exit_Game/BG/Btn_BackGame");
    // The same button resumes a paused battle in the test above. Here no battle is on, so it must
    // not set isGaming.
    EXPECT_FALSE(battle_->isGaming);
    // And the road leads into a battle again.
    RunSeconds(0.5);
    StartBattle();
    EXPECT_TRUE(battle_->isGaming && battle_->IsEnd);
}

// The battle sessions played the way the executable plays them (their seed, save, fixed step and
// input): each screenshot shows what its name promises, so a change of layout that makes a tap miss
// fails here rather than in a picture nobody looks at.
class BattleSessionTest : public HeadlessWorld {
protected:
    // The seed each session names in its header, as it is run headless.
    static uint64_t SeedOf(const std::string& file) {
        // The conditional binds last, so either name gives 12345 and all others give 1. A new
        // session whose header names another seed must be added here, or it plays out differently
        // from the executable.
        return file == "battle-start.txt" || file == "battle-towers.txt" ? 12345 : 1;
    }

    // z runs along the lane: dragging towards the enemy raises it. Without a tagged camera the
    // result is 0.
    static float CameraZ() {
        GameObject* camera = GameObject::FindWithTag("MainCamera");
        return camera != nullptr ? camera->GetTransform()->Position().z : 0.0f;
    }

    // Plays the session; `expect` is given each screenshot's name at the frame it is taken.
    void Play(const std::string& file, const std::function<void(const std::string&)>& expect) {
        // taken_ is filled when the whole session has been played, so the callback cannot rely on
        // it.
        taken_ = PlaySession(file, SeedOf(file), expect);
    }

    // The revive offer is open over the stopped battle, with the free-revive label or the video's.
    void ExpectReviveOffer(bool free) {
        // A failed ASSERT leaves this helper but not its caller, so the caller's later checks
        // still run.
        ASSERT_TRUE(ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_RelivePanel"));
        EXPECT_FALSE(ModeLogicManager::m_Instance()->IsEnd);
        const auto shown = [this](const char* path) {
            GameObject* go = FindAny(std::string(kRelive) + path);
            return go != nullptr && go->ActiveInHierarchy();
        };
        // The two labels exclude each other: with free true the first must be active and the
        // second not, and the other way round with false.
        EXPECT_EQ(shown("Btn_Relive/Txt_Relive_One"), free);
        EXPECT_EQ(shown("Btn_Relive/Txt_Relive"), !free);
    }

    static constexpr const char* kRelive = "Canvas/UI/KUI_RelivePanel/";
    std::vector<std::string> taken_;
};

TEST_F(BattleSessionTest, BattleStartShowsTheBattleItsRecruitsTheDragThePauseAndTheWayHome) {
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    // Kept outside the callback, since the first picture sets it and the second one compares with
    // it.
    size_t opening = 0;
    Play("battle-start.txt", [&](const std::string& shot) {
        if (shot == "battle-start.png") {
            EXPECT_EQ(PlayerDate::GetCurLevel(), 1);
            ASSERT_NE(battle->mCurMode, nullptr);
            EXPECT_TRUE(battle->isGaming && battle->IsEnd);
            EXPECT_TRUE(panels->CheckIsActive("KUI_GamePanel"));
            EXPECT_NEAR(CameraZ(), battle->camera_StartPosZ(), 0.5f);
            opening = battle->mCurMode->playBaseList.size();
        } else if (shot == "battle-recruits.png") {
            // A lower bound, as more units than the four recruits may have come: with 2 at the
            // opening, 6 or more pass.
            EXPECT_GE(battle->mCurMode->playBaseList.size(), opening + 4)
                << "the four recruits; gold " << battle->goldNum << ", queued "
                << GameCreateArmyManager::m_Instance()->CreateListHaveCount();
        } else if (shot == "battle-midlane.png") {
            // The start picture allows half a unit of drift; ten units can only come from the
            // drag.
            EXPECT_GT(CameraZ(), battle->camera_StartPosZ() + 10.0f) << "dragged towards the enemy";
        } else if (shot == "battle-paused.png") {
            EXPECT_FALSE(battle->isGaming);
            EXPECT_NE(Find("Canvas/UI/KUI_HintPanel/Exit_Game"), nullptr);
        } else if (shot == "battle-home.png") {
            EXPECT_TRUE(panels->CheckIsActive("KUI_CompoundPanel"));
            EXPECT_FALSE(panels->CheckIsActive("KUI_GamePanel"));
            EXPECT_FALSE(battle->isGaming || battle->IsEnd);
        }
    });
    EXPECT_EQ(taken_,
              (std::vector<std::string>{"battle-start.png", "battle-recruits.png", "battle-midlane.png",
                                        "battle-paused.png", "battle-home.png"}));
}

TEST_F(BattleSessionTest, BattleTowersGivesTheGuardOrderInABattle) {
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    Play("battle-towers.txt", [&](const std::string& shot) {
        ASSERT_EQ(shot, "battle-towers.png");
        ASSERT_NE(KUI_GamePanel::Current(), nullptr);
        const std::vector<std::string>& calls = KUI_GamePanel::Current()->calls;
        // The HUD records its calls as text. The stance alone would prove nothing, since a battle
        // opens on guard, so two entries are needed: one from the opening and one from the tap.
        EXPECT_GE(std::count(calls.begin(), calls.end(), "ChangeArmyState(1)"), 2) << "on opening and tapped";
        EXPECT_TRUE(battle->isGaming && battle->IsEnd);
        EXPECT_EQ(battle->armyStateType, ArmyStateType::eGuard);
        EXPECT_EQ(battle->playjian.size(), 2u);
    });
    EXPECT_EQ(taken_, (std::vector<std::string>{"battle-towers.png"}));
}

TEST_F(BattleSessionTest, BattleHudShowsTheStartThePauseButtonTheQuitDialogAndTheReviveOffer) {
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    // The session runs with --debug, which allows the test keys.
    GameMain::debugShortcuts = true;
    Play("battle-hud.txt", [&](const std::string& shot) {
        KUI_GamePanel* hud = KUI_GamePanel::Current();
        ASSERT_NE(hud, nullptr);
        // Looked up at each picture, before the branches, because two of them compare its scale.
        GameObject* pause = FindAny(std::string(kHud) + "Root_Top/Top/Btn_Pause");
        ASSERT_NE(pause, nullptr);
        if (shot == "hud-start.png") {
            EXPECT_EQ(PlayerDate::GetCurLevel(), 4);
            EXPECT_FLOAT_EQ(Time::TimeScale(), 1.1f);
            EXPECT_EQ(TextAt(std::string(kHud) + "Root_Top/Top/Hero/Txt_HeroCount"), "0/50");
            EXPECT_EQ(TextAt("Canvas/UI/KUI_HintPanel/Level_StartHint/Txt_Hint2"), "Stage 4");
            // At the start the button exists but is scaled to nothing, so its size is checked and
            // not whether it is active. By the next picture it has grown to full size.
            EXPECT_FLOAT_EQ(pause->GetTransform()->LocalScale().x, 0.0f);
        } else if (shot == "hud-pause.png") {
            EXPECT_NEAR(pause->GetTransform()->LocalScale().x, 1.0f, 1e-4f);
        } else if (shot == "hud-quit.png") {
            EXPECT_FALSE(battle->isGaming);
            EXPECT_NE(Find("Canvas/UI/KUI_HintPanel/Exit_Game"), nullptr);
            // A battle opens on guard, so attack here shows that the session's order got through.
            EXPECT_EQ(battle->armyStateType, ArmyStateType::eAttack);
            const std::vector<std::string>& calls = hud->calls;
            // The counts do not tell the order of the two calls; the flag below shows that the HUD
            // ended up sped up.
            EXPECT_EQ(std::count(calls.begin(), calls.end(), "speedDown"), 1);
            EXPECT_EQ(std::count(calls.begin(), calls.end(), "SpeedUp"), 1);
            EXPECT_TRUE(hud->mCurSpeedUp);
        } else if (shot == "hud-relive.png") {
            ExpectReviveOffer(true);
            // Exactly one, so the defeat must not be reported twice while the offer is open.
            EXPECT_EQ(std::count(hud->calls.begin(), hud->calls.end(), "EndGame(false, true)"), 1);
        }
    });
    EXPECT_EQ(taken_,
              (std::vector<std::string>{"hud-start.png", "hud-pause.png", "hud-quit.png", "hud-relive.png"}));
}

TEST_F(BattleSessionTest, ResultsDefeatPausesThenOffersTheFreeReviveAndEndsLost) {
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    GameMain::debugShortcuts = true;
    Play("results-defeat.txt", [&](const std::string& shot) {
        if (shot == "pause.png") {
            EXPECT_EQ(PlayerDate::GetCurLevel(), 6);
            ASSERT_TRUE(panels->CheckIsActive("KUI_PausePanel"));
            EXPECT_FALSE(battle->isGaming);
            for (const char* button : {"Btn_Play", "Btn_Back", "Btn_Reset"}) {
                GameObject* go = FindAny(std::string("Canvas/UI/KUI_PausePanel/BG_Normal/") + button);
                EXPECT_TRUE(go != nullptr && go->ActiveInHierarchy()) << button;
            }
        } else if (shot == "relive.png") {
            EXPECT_TRUE(battle->mCurMode != nullptr && battle->isGaming == false);
            ExpectReviveOffer(true);
            EXPECT_TRUE(FindAny(std::string(kRelive) + "Btn_Cancel")->ActiveInHierarchy());
            // The expected text is built from the time left at this very frame, so the check does
            // not depend on which second the picture falls in.
            EXPECT_EQ(TextAt(std::string(kRelive) + "BG/Txt4"),
                      KUI_RelivePanel::CountdownText(KUI_RelivePanel::Current()->mCurReliveTime));
        }
    });
    EXPECT_EQ(taken_, (std::vector<std::string>{"pause.png", "relive.png"}));
    // The offer ran out: the battle closed lost, once, on the results panel.
    ASSERT_TRUE(panels->CheckIsActive("KUI_EndPanel"));
    EXPECT_FALSE(KUI_EndPanel::Current()->isSucceed);
    EXPECT_FALSE(panels->CheckIsActive("KUI_RelivePanel"));
    const std::vector<std::string>& calls = KUI_GamePanel::Current()->calls;
    // Counting the recorded calls catches a second closing, which the open results panel alone
    // would not show.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "GameOver(false)"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ReliveGame"), 0);
    // False means not used yet: letting the offer run out must not spend the free revive.
    EXPECT_FALSE(PlayerDate::isFirstRelive) << "the free revive is still there";
}

TEST_F(BattleSessionTest, BattleGreyGreysAndDarkensTheFieldAfterTheHeadquartersFell) {
    Play("battle-grey.txt", [&](const std::string& shot) {
        ASSERT_EQ(shot, "hud-grey.png");
        GreySetManager* grey = GreySetManager::m_Instance();
        EXPECT_TRUE(grey->IsGreyScreen);
        // The grey and the darkening still ramp up when the results panel replaces the battle.
        EXPECT_GT(grey->amoutFloat, 0.9f);
        EXPECT_GT(grey->BgFloat, 1.7f);
        EXPECT_FALSE(ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_EndPanel"));
    });
    // If the session took no picture, the callback would never run and its checks would pass
    // unseen; this line catches that.
    EXPECT_EQ(taken_, (std::vector<std::string>{"hud-grey.png"}));
}

}  // namespace

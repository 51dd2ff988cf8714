// The tutorial of a new player, in the game: the first battle's steps (the tap catcher, the guided
// recruits with their counter, the Attack tap, the swipe hint), the scripted results and their pay-outs,
// the step records and reports, and the home steps that saved records resume.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "battle/ModeLogicManager.h"
#include "battle/interface/EndBoxItem.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/interface/KUI_TutorialPanel.h"
#include "battle/interface/TutorialManager.h"
#include "board/CoinUnit.h"
#include "board/NewCompositeManager.h"
#include "data/PlayerDate.h"
#include "engine/content/AssetBundle.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "framework/ABManagerDepend.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/LocalizationManager.h"
#include "home/KUI_CompoundPanel.h"
#include "meta/SkinManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// Drives the tutorial's numbered steps in a headless game and checks them through the overlay's
// objects, the saved records and the log. FirstBattle starts without a record and plays from step
// 1 on, each helper leaving the step that the next one needs. HomeSteps writes a saved step and
// level before the start and picks the tutorial up at home. TutorialManager holds the current
// step, while KUI_TutorialPanel shows it and takes the taps. Some handlers are called directly, so
// only a test that uses Tap also proves that the button can be reached.
constexpr const char* kOverlay = "Canvas/UI/KUI_TutorialPanel";

bool Active(const char* panel) {
    return ABUIManagerDepend::m_Instance()->CheckIsActive(panel);
}

// A null reference counts as not shown, and so does an object that is switched on under an
// inactive parent.
bool Shown(const Ref<GameObject>& go) {
    return go && go->ActiveInHierarchy();
}

// The marker keeps a missing object or component apart from a label that is there but empty, a
// state the tests check for.
std::string TextOf(const Ref<GameObject>& go) {
    const Text* text = go ? go->GetComponent<Text>() : nullptr;
    return text != nullptr ? text->GetText() : "<no text>";
}

class TutorialTest : public HeadlessWorld {
protected:
    TutorialManager& Tutorial() { return *TutorialManager::m_Instance(); }
    // Dereferences Current() unchecked, so the overlay must exist; the fixtures assert that after
    // their start.
    KUI_TutorialPanel& Guide() { return *KUI_TutorialPanel::Current(); }
    // Log lines holding `text`.
    int32_t Lines(const std::string& text) {
        return static_cast<int32_t>(
            std::count_if(Log().Records().begin(), Log().Records().end(),
                          [&](const LogRecord& r) { return r.text.find(text) != std::string::npos; }));
    }
    int32_t Guid(const std::string& id) { return Lines("tutorial: funnel " + id); }
    // A record of step n is logged with label n - 1, so label 2 stands for step 3. The match is by
    // substring, so label 1 would also count 10 and 11.
    int32_t StepEvents(const std::string& label) { return Lines("event TutorialStep label " + label); }
};

// A new player: no record, so the game starts in the first battle.
class FirstBattle : public TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        newPlayer_ = true;
        StartGame();
        RunSeconds(0.2);
        ASSERT_NE(KUI_TutorialPanel::Current(), nullptr);
    }
    // Past step 1: the darkening is done and the tap catcher takes the tap.
    void ToStep2() {
        // Together with the 0.2 s in SetUp this is past the 2.1 s before which a tap does nothing.
        RunSeconds(2.5);
        Tap(std::string(kOverlay) + "/BG");
        RunSeconds(0.4);
        ASSERT_EQ(Tutorial().mCurtTutorialStep, 2);
    }
    void Miners(int32_t taps) {
        for (int32_t i = 0; i < taps; ++i) {
            // Calls the handler itself, so it runs even while the highlight is hidden; the tests
            // use this to show that taps out of turn are not counted.
            Guide().OnClickStep2Item0();
            RunFrames(2);
        }
    }
    void Warriors(int32_t taps) {
        for (int32_t i = 0; i < taps; ++i) {
            Guide().OnClickStep2Item1();
            RunFrames(2);
        }
    }
    // Through steps 2 to 4 to step 5, then the battle closes lost: the scripted results open.
    void ToResults() {
        // The waits below follow the overlay: the miner highlight goes within 0.4 s, step 3 shows
        // within 0.5 s, and step 4 ends 3 s after its start, so 3.5 s reach step 5.
        ToStep2();
        Miners(3);
        RunSeconds(0.4);
        Warriors(5);
        RunSeconds(0.5);
        Guide().OnClickStep3Attack();
        RunSeconds(3.5);
        ASSERT_EQ(Tutorial().mCurtTutorialStep, 5);
        KUI_GamePanel::Current()->GameOver(false);
        RunSeconds(0.5);
        ASSERT_TRUE(Shown(Guide().mStep5));
    }
    // Opens the next `count` chests still closed, in the order of the list.
    void OpenChests(int32_t count) {
        // The count falls with each closed chest that is tried, opened or not; without a key a
        // tried chest stays closed.
        for (const Ref<EndBoxItem>& chest : Guide().mEndBoxItemList) {
            if (count == 0) return;
            if (chest->isClick) continue;
            chest->OnClickOpenBox();
            RunSeconds(0.3);
            --count;
        }
    }
};

}  // namespace

TEST_F(FirstBattle, StartsAtOnceAtLevelOneWithTheHomeHiddenAndTheTapCatcherUp) {
    EXPECT_TRUE(Tutorial().isTutorial);
    EXPECT_EQ(Tutorial().mCurtTutorialStep, 1);
    EXPECT_EQ(PlayerDate::mPlayLevel, 1);
    EXPECT_TRUE(Active("KUI_GamePanel"));
    EXPECT_FALSE(Active("KUI_CompoundPanel"));
    EXPECT_TRUE(Shown(Guide().mBg_Mask));
    EXPECT_EQ(Guid("101"), 1);
    EXPECT_EQ(Lines("event StartTutorial"), 1);
    // Steps below 6 are never saved.
    EXPECT_FALSE(PlayerPrefs::HasKey("TutorialStepDate"));
}

// The first tap comes about 1.7 s after the start, the second about 2.7 s, on either side of the
// 2.1 s.
TEST_F(FirstBattle, TheTapCatcherTakesTheStepOneTapOnlyOnceThePictureIsArmed) {
    RunSeconds(1.5);
    EXPECT_FALSE(Shown(Guide().mStep1));
    Tap(std::string(kOverlay) + "/BG");
    RunFrames(2);
    EXPECT_EQ(Tutorial().mCurtTutorialStep, 1) << "a tap before 2.1 s does nothing";
    RunSeconds(1.0);
    EXPECT_TRUE(Shown(Guide().mStep1));
    Tap(std::string(kOverlay) + "/BG");
    RunFrames(2);
    EXPECT_EQ(Tutorial().mCurtTutorialStep, 2);
    EXPECT_FALSE(Shown(Guide().mStep1));
    EXPECT_TRUE(Shown(Guide().mStep2Item0));
    EXPECT_FALSE(Shown(Guide().mStep2Item1));
}

// The counter is one object moved from card to card: the id picks its x and its line of text, the
// two numbers make the 2/5. English is checked through the getter alone, Chinese through the
// label.
TEST_F(FirstBattle, TheTapCounterNamesTheCardInEitherLanguageAndMovesOverIt) {
    struct Case {
        int32_t uiid;
        float x;
        const char* english;
        const char* chinese;
    };
    const Case cases[] = {{0, 10.0f, "Click to add\nminers", "点击增加矿工"},
                          {1, 185.0f, "Click to add\nwarriors", " 点击增加勇士"},
                          {2, 365.0f, "Click to add\narcher", "点击增加弓箭手"},
                          {3, 545.0f, "Click to add\nmagician", "点击增加魔法师"}};
    LocalizationManager* language = LocalizationManager::m_Instance();
    Transform* counter = Guide().mCurCreateItemPos->GetTransform();
    for (const Case& c : cases) {
        language->useLanguage = UseLanguage::English;
        EXPECT_EQ(Guide().GetCreateItemDes(c.uiid), c.english);
        language->useLanguage = UseLanguage::Chinese;
        Guide().UpdateCreateCountShow(2, 5, c.uiid);
        EXPECT_EQ(TextOf(Guide().mCurCreateItemCount), "2/5");
        EXPECT_EQ(TextOf(Guide().mCurCreateItemDes), c.chinese);
        EXPECT_FLOAT_EQ(counter->LocalPosition().x, c.x);
        EXPECT_FLOAT_EQ(counter->LocalPosition().y, 0.0f);
    }
    // An id without a card gives no line and leaves the counter over the last card.
    EXPECT_EQ(Guide().GetCreateItemDes(4), "");
    EXPECT_FLOAT_EQ(counter->LocalPosition().x, 545.0f);
    Guide().ResetItemCount();
    EXPECT_EQ(TextOf(Guide().mCurCreateItemCount), "");
    EXPECT_EQ(TextOf(Guide().mCurCreateItemDes), "");
}

// The groups come in a fixed order: 3 miners, 5 warriors, then Attack. Miner and warrior taps out
// of turn or past the limit are not counted, and each group's funnel id goes out once, however
// many taps it takes.
TEST_F(FirstBattle, GuidesThreeMinersThenFiveWarriorsRecordingStepThreeAtEveryWarriorTap) {
    ToStep2();
    Warriors(2);
    EXPECT_EQ(Guide().mCurCreateItem1Count, 0) << "no warrior before the three miners";
    const auto gold = ModeLogicManager::m_Instance()->goldNum;
    Miners(1);
    EXPECT_LT(ModeLogicManager::m_Instance()->goldNum, gold) << "the tap recruits through the HUD's card";
    EXPECT_EQ(TextOf(Guide().mCurCreateItemCount), "1/3");
    EXPECT_EQ(Guid("102"), 1);
    Miners(2);
    EXPECT_EQ(Guide().mCurCreateItem0Count, 3);
    EXPECT_TRUE(Shown(Guide().mStep2Item1));
    RunSeconds(0.4);
    EXPECT_FALSE(Shown(Guide().mStep2Item0));
    Miners(1);
    EXPECT_EQ(Guide().mCurCreateItem0Count, 3) << "the miner highlight is done";
    Warriors(5);
    EXPECT_EQ(Guid("103"), 1);
    // The two early taps left no record, or this would be 7.
    EXPECT_EQ(StepEvents("2"), 5) << "every warrior tap records step 3 again";
    EXPECT_EQ(Tutorial().mCurtTutorialStep, 3);
    RunSeconds(0.5);
    EXPECT_FALSE(Shown(Guide().mStep2));
    EXPECT_TRUE(Shown(Guide().mStep3));
    // The default of -1 proves that the key was written, since 0 is the value it must hold.
    EXPECT_EQ(PlayerPrefs::GetInt("step104", -1), 0);

    Guide().OnClickStep3Attack();
    // The repeated tap must neither send id 104 again nor move past step 4.
    Guide().OnClickStep3Attack();
    EXPECT_EQ(Guid("104"), 1);
    EXPECT_EQ(ModeLogicManager::m_Instance()->armyStateType, ArmyStateType::eAttack);
    EXPECT_EQ(Tutorial().mCurtTutorialStep, 4);
    EXPECT_TRUE(Guide().mStep4Eff);
    RunSeconds(3.0);
    EXPECT_EQ(Tutorial().mCurtTutorialStep, 5) << "step 4 ends 3 s after its start";
    EXPECT_TRUE(Guide().mStep4Eff) << "the effect outlives the swipe hint";
    RunSeconds(1.5);
    EXPECT_FALSE(Guide().mStep4Eff) << "and is gone 4.5 s after it came";
    EXPECT_FALSE(PlayerPrefs::HasKey("TutorialStepDate"));
}

// The army's state matters when the fifth warrior is tapped, so it is set after the fourth. Step 3
// then ends without its highlight, and label 3, which is the record of step 4, comes once.
TEST_F(FirstBattle, AnArmyThatAlreadyAttacksSkipsTheAttackHighlight) {
    ToStep2();
    Miners(3);
    RunSeconds(0.4);
    Warriors(4);
    ModeLogicManager::m_Instance()->armyStateType = ArmyStateType::eAttack;
    Warriors(1);
    RunSeconds(0.5);
    EXPECT_EQ(Tutorial().mCurtTutorialStep, 4);
    EXPECT_FALSE(Shown(Guide().mStep3));
    EXPECT_EQ(StepEvents("3"), 1);
}

// Runs the results three times in one game by calling Step5 again. Closing pays three times the
// base, the video six times in all. Once closed, a later video press adds nothing, so the first of
// the two presses decides.
TEST_F(FirstBattle, TheScriptedResultsAlwaysWinAndPayThreeOrSixTimesTheBaseCoins) {
    enum class Claim { Close, Video, VideoAfterClose };
    struct Case {
        Claim claim;
        int32_t times;
    };
    const Case cases[] = {{Claim::Close, 3}, {Claim::Video, 6}, {Claim::VideoAfterClose, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.claim));
        // Each round ends at level 2 and step 6, so both are put back, and the ExitStep6 record is
        // deleted, before the next one.
        PlayerDate::mPlayLevel = 1;
        Tutorial().mCurtTutorialStep = 5;
        PlayerPrefs::DeleteKey("ExitStep6");
        Guide().Step5(12.7f);
        RunSeconds(0.3);
        // The time is cut to whole seconds, 12.7 to 12, and not rounded.
        EXPECT_EQ(Guide().mGameTime, 12);
        EXPECT_EQ(Guide().mCurKeyCount, 3);
        const int32_t base = KUI_TutorialPanel::mEndBaseCoinCount();
        ASSERT_GT(base, 0);
        OpenChests(2);
        EXPECT_FLOAT_EQ(Guide().Btn_Succeed_Normal->GetTransform()->LocalScale().x, 0.0f)
            << "the claim stays hidden until the third key";
        OpenChests(1);
        EXPECT_EQ(Guide().mCurKeyCount, 0);
        // Index 3 is the fourth chest; the first three have used up the keys.
        Guide().mEndBoxItemList[3]->OnClickOpenBox();
        EXPECT_FALSE(Guide().mEndBoxItemList[3]->isClick) << "no key left";
        RunSeconds(0.3);
        EXPECT_FLOAT_EQ(Guide().Btn_Succeed_Normal->GetTransform()->LocalScale().x, 1.0f);
        // Read just before the claim, so the difference is this round's payment alone, without
        // those of earlier rounds.
        const std::string before = PlayerDate::mCoinCount;
        Guide().OnClickSucceedNormalBtn();
        if (c.claim == Claim::Close || c.claim == Claim::VideoAfterClose) Guide().OnClickNormalBtn();
        if (c.claim != Claim::Close) Guide().OnClickVideoBtn();
        EXPECT_EQ(PlayerDate::mCoinCount,
                  CoinUnit::GetStringAdd(before, std::to_string(static_cast<int64_t>(base) * c.times)));
        RunSeconds(1.5);
        EXPECT_EQ(PlayerDate::mPlayLevel, 2) << "the lost battle counts as won";
        EXPECT_EQ(Tutorial().mCurtTutorialStep, 6);
        EXPECT_EQ(PlayerPrefs::GetString("TutorialStepDate"), R"({"TutorialStep": 6})");
        RunSeconds(1.5);
    }
    // The video's funnel id goes out once per save; the claim's at every claim.
    EXPECT_EQ(Guid("107"), 1);
    EXPECT_EQ(Guid("106"), 3);
}

// Each opening raises the count and moves the pointer to the next chest. At the maximum the
// pointer no longer appears; the count is set by hand for that instead of opening more chests.
TEST_F(FirstBattle, TheChestPointerLeadsThroughThreeOpeningsUntilNineAreSaved) {
    ToResults();
    const auto pointerOn = [this](size_t chest) {
        return Shown(Ref<GameObject>(Guide()
                                         .mEndBoxItemList[chest]
                                         ->GetGameObject()
                                         ->GetTransform()
                                         ->Find(EndBoxItem::kTips)
                                         ->GetGameObject()));
    };
    EXPECT_TRUE(pointerOn(0));
    EXPECT_FALSE(pointerOn(1));
    OpenChests(1);
    EXPECT_EQ(Guid("105"), 1);
    EXPECT_EQ(PlayerDate::mCurEndBoxTutorialCount, 1);
    EXPECT_TRUE(pointerOn(1));
    OpenChests(2);
    EXPECT_EQ(PlayerDate::mCurEndBoxTutorialCount, 3);
    EXPECT_EQ(Guid("105"), 1);

    PlayerDate::mCurEndBoxTutorialCount = PlayerDate::mMaxEndBoxTutorialCount;
    Guide().Step5(10.0f);
    RunSeconds(0.3);
    for (size_t chest = 0; chest < 3; ++chest)
        EXPECT_FALSE(pointerOn(chest)) << chest;
}

// Plays from the first results to the end of the second battle, and each part needs the one
// before: three opened chests give the claim, the claim leads home, and the Start highlight there
// leads through the preparation into the battle.
TEST_F(FirstBattle, TheLevelOneResultsLeadHomeWhereTheStartHighlightOpensTheGuidedArcherBattle) {
    ToResults();
    OpenChests(3);
    Guide().OnClickSucceedNormalBtn();
    Guide().OnClickNormalBtn();
    RunSeconds(1.9);
    EXPECT_TRUE(Active("KUI_CompoundPanel")) << "home, with the Start highlight";
    EXPECT_TRUE(Shown(Guide().mStep6));
    RunSeconds(1.0);
    EXPECT_EQ(PlayerDate::mPlayLevel, 2);
    Tap(std::string(kOverlay) + "/Root_Bottom/Step6/TutorialTipsBtn/Btn_startGame/Img_home_bg");
    RunSeconds(0.2);
    EXPECT_FALSE(Shown(Guide().mStep6)) << "the start takes the highlight away";
    StartFromPreparation();
    EXPECT_TRUE(Active("KUI_GamePanel"));
    // No archer introduction was stored: the archer highlight comes 4 s after the start.
    RunSeconds(2.0);
    EXPECT_FALSE(Shown(Guide().mStep6Item0));
    RunSeconds(2.0);
    ASSERT_TRUE(Shown(Guide().mStep6Item0));
    // One tap more than needed: the counter must stop at 5 and id 203 must go out once.
    for (int32_t i = 0; i < 6; ++i) {
        Guide().OnClickStep6_1Item0();
        RunFrames(2);
    }
    EXPECT_EQ(Guide().mCurCreateStep6_1, 5);
    EXPECT_EQ(Guid("203"), 1);
    EXPECT_TRUE(Shown(Guide().mStep6_1Attack));
    RunSeconds(0.4);
    Guide().OnClickStep6_1Attack();
    EXPECT_EQ(Guid("204"), 1);
    EXPECT_EQ(ModeLogicManager::m_Instance()->monterStateType, MonterStateType::eAttack);
    EXPECT_FALSE(Shown(Guide().mBg_Mask));
    KUI_GamePanel::Current()->GameOver(true);
    RunSeconds(0.5);
    EXPECT_TRUE(Shown(Guide().mStep5)) << "the level-2 battle ends in the scripted results too";
    EXPECT_EQ(PlayerDate::mPlayLevel, 2) << "the level advances when the results are left";
}

namespace {

// A player who left the game during the home steps: the saved step and level.
class HomeSteps : public TutorialTest {
protected:
    // Both records are written before StartGame so that this start loads them. As it starts the
    // game, a test calls it once at most.
    void Start(int32_t step, int32_t level) {
        PlayerPrefs::SetString("TutorialStepDate", "{\"TutorialStep\": " + std::to_string(step) + "}");
        PlayerPrefs::SetString("playLevelData", "{\"playLevel\": " + std::to_string(level) + "}");
        StartGame();
        RunSeconds(1.0);
        ASSERT_NE(KUI_TutorialPanel::Current(), nullptr) << "the home entry opens the overlay";
    }
};

}  // namespace

TEST_F(HomeSteps, ASavedStepResumesWhenTheHomeIsEntered) {
    Start(6, 2);
    EXPECT_TRUE(Tutorial().isTutorial);
    EXPECT_TRUE(Active("KUI_CompoundPanel"));
    EXPECT_TRUE(Shown(Guide().mStep6));
    EXPECT_TRUE(Guide().isStartStep6);
    // The highlight sits on the home's Start button.
    const Vector3 start =
        Find("Canvas/UI/KUI_CompoundPanel/Root_Bottom/Buttom/Btn_startGame")->GetTransform()->Position();
    const Vector3 tip = Guide().mStep6StartEff->GetTransform()->Position();
    EXPECT_NEAR(tip.x, start.x, 0.01f);
    EXPECT_NEAR(tip.y, start.y, 0.01f);
    Tap(std::string(kOverlay) + "/Root_Bottom/Step6/TutorialTipsBtn/Btn_startGame/Img_home_bg");
    RunSeconds(0.2);
    EXPECT_FALSE(Shown(Guide().mStep6));
    StartFromPreparation();
    EXPECT_TRUE(Active("KUI_GamePanel")) << "the highlight's button starts the road into the battle";
}

TEST_F(HomeSteps, TheStrengthenHighlightShowsFromLevelThreeAndItsTapLeadsToStepTen) {
    Start(8, 4);
    EXPECT_TRUE(Shown(Guide().mStep8));
    EXPECT_TRUE(Guide().isStartStep8);
    Tap(std::string(kOverlay) + "/Root_Bottom/Step8/TutorialTips/Img_home_bg");
    RunFrames(2);
    EXPECT_EQ(Guid("401"), 1);
    EXPECT_EQ(Tutorial().mCurtTutorialStep, 10);
    EXPECT_EQ(PlayerPrefs::GetString("TutorialStepDate"), R"({"TutorialStep": 10})");
    // Label 9 is the record of step 10: the tap leads from 8 straight to 10.
    EXPECT_EQ(StepEvents("9"), 1);
}

// Step 8 needs a level above 2. Until then it neither shows its highlight nor counts as done, so
// the recorded step stays at 8.
TEST_F(HomeSteps, StepEightAtLevelTwoOrBelowShowsNothingAndDoesNotEnd) {
    Start(8, 2);
    EXPECT_FALSE(Shown(Guide().mStep8));
    EXPECT_EQ(Tutorial().mCurtTutorialStep, 8);
}

// One ShowTutorial call can pass through more than one step. At step 8 an army above level 1 ends
// the step, which becomes 10, and step 10 runs at once; a chosen skin leads from 10 to 11 in the
// same way. The open menu holds this back even with the same army.
TEST_F(HomeSteps, ShowTutorialRunsEveryStepTheOneBeforeAdvancedTo) {
    struct Case {
        const char* label;
        int32_t step;
        int32_t level;
        std::function<void()> arrange;
        int32_t after;
    };
    const Case cases[] = {
        {"an army above level 1 ends step 8 and step 10 runs in the same call", 8, 4,
         [] {
             NewCompositeManager::m_Instance()->itemMaxLevelAry = {1, 2, 1, 1};
         },
         10},
        {"a chosen skin ends step 10 and step 11 runs", 10, 9,
         [] {
             SkinManager::m_Instance()->mCurChooseSkin = {0, 0, 1, 0};
         },
         11},
        {"with the home menu open nothing runs", 8, 4,
         [] {
             NewCompositeManager::m_Instance()->itemMaxLevelAry = {1, 2, 1, 1};
             KUI_CompoundPanel::Current()->isOpenMenu = true;
         },
         8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each round starts without progress, or the army and skin of the round before would end
        // steps by themselves.
        NewCompositeManager::m_Instance()->itemMaxLevelAry = {1, 1, 1, 1};
        SkinManager::m_Instance()->mCurChooseSkin = {0, 0, 0, 0};
        if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->isOpenMenu = false;
        // Only the first round starts the game. Later ones set level and step by hand and clear
        // the started flags, so that what an earlier round started does not count for this one.
        if (KUI_TutorialPanel::Current() == nullptr) {
            Start(c.step, c.level);
        } else {
            PlayerDate::mPlayLevel = c.level;
            Tutorial().mCurtTutorialStep = c.step;
            Guide().isStartStep8 = false;
            Guide().isStartStep10 = false;
        }
        // Runs after the game is up, because the menu case writes to the home panel.
        c.arrange();
        Tutorial().ShowTutorial(true);
        EXPECT_EQ(Tutorial().mCurtTutorialStep, c.after);
    }
}

// The flag is used up by the run it hides: the first Step8 clears it and shows nothing, the second
// shows the highlight. Hiding the step and clearing isStartStep8 first undo what the start has
// already shown.
TEST_F(HomeSteps, TheSkipOnceFlagHidesOneRunOfAStep) {
    Start(8, 4);
    Guide().HideStep8();
    Guide().isStartStep8 = false;
    Tutorial().isShowTutorial = true;
    Guide().Step8(false);
    RunSeconds(1.0);
    EXPECT_FALSE(Tutorial().isShowTutorial);
    EXPECT_FALSE(Shown(Guide().mStep8));
    Guide().Step8(false);
    RunSeconds(1.0);
    EXPECT_TRUE(Shown(Guide().mStep8));
}

// The game's own buttons end the steps: the skin button ends step 10, and Box4 ends step 11. The
// two box taps before Box4 must leave the step at 11.
TEST_F(HomeSteps, FromLevelNineTheSkinAndBlindBoxPointersEndTheTutorial) {
    Start(10, 9);
    ASSERT_TRUE(Guide().isStartStep10);
    RunSeconds(0.6);
    Tap("Canvas/UI/KUI_MainInterfaceBtn/Skin/Img_home/Click");
    RunFrames(2);
    EXPECT_EQ(Tutorial().mCurtTutorialStep, 11);
    // The pointer opened the hero tab; the Home tab goes back home, where step 11 shows the blind-box
    // pointer.
    RunSeconds(0.8);
    Tap("Canvas/UI/KUI_MainInterfaceBtn/Root_Bottom/Buttom/Btn_Home");
    RunSeconds(0.8);
    Guide().Step11();
    RunSeconds(1.5);
    // The blind-box pointer opens the blind box and the jackpot box; the buy box then ends step 11.
    Tap("Canvas/UI/KUI_MainInterfaceBtn/Root_Top/Top/Box/Img_home");
    RunSeconds(0.5);
    Tap("Canvas/UI/KUI_MainInterfaceBtn/Box1");
    RunSeconds(0.5);
    EXPECT_EQ(Tutorial().mCurtTutorialStep, 11);
    Tap("Canvas/UI/KUI_MainInterfaceBtn/Box4");
    RunFrames(2);
    EXPECT_EQ(Tutorial().mCurtTutorialStep, 12);
    EXPECT_EQ(PlayerPrefs::GetString("TutorialStepDate"), R"({"TutorialStep": 12})");
    EXPECT_TRUE(Tutorial().isTutorial) << "the tutorial stays on until the next start loads the 12";
}

TEST_F(HomeSteps, AMissingOverlayChildIsLoggedOnceAndItsStepGoesOn) {
    // Past the tutorial the overlay is never made; here it is made, at step 8, from a template that
    // lacks the Strengthen highlight.
    PlayerPrefs::SetString("playLevelData", R"({"playLevel": 4})");
    // Only the level is saved, no step, and the game then starts without the overlay. The test
    // needs that, because the template must be changed before the overlay is made from it.
    StartGame();
    RunSeconds(0.5);
    ASSERT_EQ(KUI_TutorialPanel::Current(), nullptr);
    ABManagerDepend* bundles = ABManagerDepend::m_Instance();
    const std::string key = bundles->LoadAssetBundle("kui_tutorialpanel", true, false);
    const auto prefab = bundles->GetResource<PrefabAsset>(key, "KUI_TutorialPanel");
    ASSERT_TRUE(prefab && prefab->Template() != nullptr);
    Transform* step8 = prefab->Template()->GetTransform()->Find("Root_Bottom/Step8");
    ASSERT_NE(step8, nullptr);
    // Destroyed at once and not at the end of the frame, so the child is gone before StartTutorial
    // makes the overlay.
    Object::DestroyImmediate(const_cast<GameObject*>(step8->GetGameObject()));
    Tutorial().isTutorial = true;
    Tutorial().StartTutorial(8);
    RunSeconds(1.0);
    ASSERT_NE(KUI_TutorialPanel::Current(), nullptr);
    EXPECT_EQ(Lines("KUI_TutorialPanel: missing child 'Root_Bottom/Step8'"), 1);
    EXPECT_TRUE(Guide().isStartStep8) << "the step goes on without its highlight";
    // Leaving the step and running the tutorial again gives the missing child further chances to
    // be reported; the count must stay at 1.
    Guide().ExitStep8();
    Tutorial().ShowTutorial(false);
    Tutorial().ShowTutorial(true);
    EXPECT_EQ(Tutorial().mCurtTutorialStep, 10);
    EXPECT_EQ(Lines("KUI_TutorialPanel: missing child 'Root_Bottom/Step8'"), 1);
}

// The list goes back from 8 to 5 on purpose: the current step follows, but the save keeps 8. Of
// the seven records three are saved, those of 6, 8 and 12.
TEST_F(TutorialTest, EveryRecordedStepReportsTheOneBeforeAndStepsFromSixAreSaved) {
    StartGame();
    struct Case {
        int32_t step;
        bool saved;
    };
    const Case cases[] = {{2, false}, {3, false}, {5, false}, {6, true}, {8, true}, {5, true}, {12, true}};
    int32_t saves = 0;
    for (const Case& c : cases) {
        const std::string before = PlayerPrefs::GetString("TutorialStepDate");
        Tutorial().ChangeTutorialStep(c.step);
        EXPECT_EQ(Tutorial().mCurtTutorialStep, c.step);
        // At least one and not exactly one, because step 5 is recorded twice and a label can also
        // match longer ones.
        EXPECT_GE(StepEvents(std::to_string(c.step - 1)), 1) << c.step;
        if (c.step >= 6) {
            ++saves;
            EXPECT_EQ(PlayerPrefs::GetString("TutorialStepDate"),
                      "{\"TutorialStep\": " + std::to_string(c.step) + "}");
        } else {
            // A lower step is recorded, never saved: the save keeps the last home step.
            EXPECT_EQ(PlayerPrefs::GetString("TutorialStepDate"), before) << c.step;
        }
    }
    EXPECT_EQ(saves, 3);
}

TEST_F(HomeSteps, TheSuperSoldierMomentPausesTheBattleUntilItsTapGrantsThem) {
    // The battle is played at the level that unlocks the super soldiers; the saved step 10 is
    // there to show that the moment leaves the recorded step alone.
    Start(10, PlayerDate::mUnLockSuper);
    StartBattleFromHome();
    ASSERT_TRUE(Active("KUI_GamePanel"));
    RunSeconds(1.0);
    EXPECT_TRUE(Shown(Guide().mBg_Mask));
    // The mask comes first: it is up after 1 s, the highlight by 2.5 s at the latest.
    RunSeconds(1.5);
    ASSERT_TRUE(Shown(Guide().mStep7));
    EXPECT_EQ(Tutorial().mCurtTutorialStep, 10) << "the moment records no step";
    const int32_t before = KUI_GamePanel::Current()->SuperSoliderTimes;
    Guide().OnClickStep7Super();
    EXPECT_FALSE(Shown(Guide().mStep7));
    EXPECT_FALSE(Shown(Guide().mBg_Mask));
    EXPECT_EQ(ModeLogicManager::m_Instance()->monterStateType, MonterStateType::eAttack);
    EXPECT_GT(KUI_GamePanel::Current()->SuperSoliderTimes, before) << "granted without an advertisement";
}

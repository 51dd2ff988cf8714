// The battle HUD's warnings in a real battle: the banners and their sounds, the sneak-attack gate, the
// red frame and the tower-attack banner leaving by their exit states, the new-enemy tip with its counter
// advice, the counter-tip panel once a battle, the recruit advice and the refusal toasts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/ModeLogicBase.h"
#include "battle/ModeLogicManager.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/interface/KUI_HintPanel.h"
#include "battle/interface/TutorialManager.h"
#include "data/LevelMessage.h"
#include "data/PlayerDate.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioDevice.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/LocalizationManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

constexpr const char* kHud = "Canvas/UI/KUI_GamePanel/";

class KUI_GamePanelWarningsTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        StartGame();
        TutorialManager::m_Instance()->isTutorial = false;
        PlayerDate::mIsMute = false;
        audio_ = &RecordingAudioDevice::Install();
    }

    void StartBattle(int32_t level) {
        PlayerDate::mPlayLevel = level;
        RunSeconds(0.5);
        StartBattleFromHome();
        RunFrames(2);
        hud_ = KUI_GamePanel::Current();
        ASSERT_NE(hud_, nullptr);
        battle_ = ModeLogicManager::m_Instance();
    }

    GameObject* Widget(const std::string& path) { return FindAny(std::string(kHud) + path); }
    bool Shown(const std::string& path) {
        GameObject* go = Widget(path);
        return go != nullptr && go->ActiveInHierarchy();
    }
    std::string StateOf(const std::string& path) {
        return Widget(path)->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).name;
    }
    // The clips started since `from`.
    std::vector<std::string> ClipsSince(size_t from) const {
        std::vector<std::string> clips;
        const auto& calls = audio_->Calls();
        for (size_t i = from; i < calls.size(); ++i) {
            if (calls[i].kind == RecordingAudioDevice::CallKind::Start) clips.push_back(calls[i].clip);
        }
        return clips;
    }

    RecordingAudioDevice* audio_ = nullptr;
    KUI_GamePanel* hud_ = nullptr;
    ModeLogicManager* battle_ = nullptr;
};

TEST_F(KUI_GamePanelWarningsTest, EachHintRaisesItsBannerWithItsSound) {
    StartBattle(5);
    struct Case {
        GameHint hint;
        const char* banner;
        std::vector<std::string> sounds;
    };
    const std::vector<Case> cases{
        {GameHint::eBoss, "Hint/Boss", {"soure_bosslaixi"}},
        {GameHint::eLeader, "Hint/Leader", {}},
        {GameHint::eSneakAttack, "Hint/SneakAttack", {"soure_xiaoxintouxi", "sound_shaonv1"}},
        {GameHint::eCallHelp, "Hint/CallHelp", {}},
        {GameHint::eModeTypeEnd, "Hint/ModeTypeEnd", {}},
        {GameHint::eAttackTips, "Hint/AttackTips", {}},
        {GameHint::eAttackBackTips, "Hint/AttackBackTips", {"soure_xiaoxintouxi"}},
        {GameHint::eAttackTowerTips, "Hint/AttackTowerTips", {"soure_xiaoxintouxi"}},
        {GameHint::eBossBaoZou, "Hint/Boss1", {"soure_bosslaixi"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.banner);
        EXPECT_FALSE(Shown(c.banner)) << "hidden until raised";
        const size_t from = audio_->Calls().size();
        hud_->ShowHint(c.hint);
        RunFrames(1);
        EXPECT_TRUE(Shown(c.banner));
        EXPECT_EQ(ClipsSince(from), c.sounds);
    }
    EXPECT_TRUE(Shown("hongkuang")) << "the tower raid lights the red frame";
    EXPECT_EQ(battle_->monterStateType, MonterStateType::eGuard) << "only level 4 turns the enemy";
    // Out of range: nothing.
    const size_t from = audio_->Calls().size();
    hud_->ShowHint(static_cast<GameHint>(9));
    EXPECT_TRUE(ClipsSince(from).empty());
}

TEST_F(KUI_GamePanelWarningsTest, TheSneakAttackWarningWaitsForLevelFourWhereItTurnsTheEnemy) {
    struct Case {
        int32_t level;
        bool shown;
        MonterStateType stance;
    };
    for (const Case& c : {Case{3, false, MonterStateType::eGuard}, Case{4, true, MonterStateType::eAttack}}) {
        SCOPED_TRACE(c.level);
        StartBattle(c.level);
        battle_->monterStateType = MonterStateType::eGuard;
        const size_t from = audio_->Calls().size();
        hud_->ShowHint(GameHint::eSneakAttack);
        EXPECT_EQ(battle_->monterStateType, c.stance);
        RunFrames(1);
        EXPECT_EQ(Shown("Hint/SneakAttack"), c.shown);
        EXPECT_EQ(ClipsSince(from).empty(), !c.shown);
        Tap(std::string(kHud) + "Btn_Home");
        RunSeconds(0.5);
    }
}

TEST_F(KUI_GamePanelWarningsTest, ABannerRaisedAgainReplaysAndTheRaidBannersLeaveByTheirExits) {
    StartBattle(5);
    hud_->ShowHint(GameHint::eCallHelp);
    RunSeconds(1.0);
    const float later =
        Widget("Hint/CallHelp")->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).normalizedTime;
    EXPECT_GT(later, 0.2f);
    hud_->ShowHint(GameHint::eCallHelp);
    RunFrames(1);
    EXPECT_LT(
        Widget("Hint/CallHelp")->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).normalizedTime,
        0.1f)
        << "from its first frame again";

    hud_->ShowHint(GameHint::eAttackTowerTips);
    RunFrames(2);
    hud_->CloseRedKuang(true);
    RunFrames(1);
    EXPECT_NE(StateOf("Hint/AttackTowerTips"), "AttackBackTipsExitAnim_1") << "only a close with false";
    hud_->CloseRedKuang(false);
    hud_->CloseBackTips(true);
    RunFrames(1);
    EXPECT_EQ(StateOf("Hint/AttackTowerTips"), "AttackBackTipsExitAnim_1");
    EXPECT_EQ(StateOf("hongkuang"), "hongkunagExit") << "whatever the argument";

    // The pause hides the red frame and, on a strike level, the tower banner's "BG"; continuing while
    // a raider lives shows both again.
    hud_->ClickPuseButton(true);
    EXPECT_FALSE(Shown("hongkuang"));
    EXPECT_FALSE(Shown("Hint/AttackTowerTips/BG"));
    hud_->CloseBG(true, false);
    EXPECT_TRUE(Shown("Hint/AttackTowerTips/BG"));
    hud_->CloseAllTips();
    EXPECT_FALSE(Shown("Hint/CallHelp"));
}

TEST_F(KUI_GamePanelWarningsTest, TheNewEnemyTipShowsItsIconAndCounterAdviceInTheLanguage) {
    StartBattle(5);
    struct Case {
        int32_t id;
        bool chinese;
        const char* sprite;
        float height;
        const char* text;
    };
    const Case cases[] = {
        {1, false, "army2_0", 163.5f, "Archers have additional damage bonus to the Warriors"},
        {2, false, "army3_0", 171.0f, "The magician has an additional damage bonus to the archer"},
        {2, true, "army3_0", 171.0f, "魔法师对弓箭手有额外的伤害加成哦"},
        {0, true, "army3_0", 163.5f, "战士对魔法师有额外的伤害哦"},
    };
    LocalizationManager* language = LocalizationManager::m_Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + (c.chinese ? " zh" : " en"));
        language->useLanguage = c.chinese ? UseLanguage::Chinese : UseLanguage::English;
        hud_->ShowNewTipsMonster(c.id);
        EXPECT_TRUE(Shown("TipsNewMonster"));
        const Image* icon = Widget("TipsNewMonster/BG/Icon")->GetComponent<Image>();
        EXPECT_EQ(icon->GetSprite()->Name(), c.sprite) << "id 0 keeps the icon it had";
        EXPECT_FLOAT_EQ(icon->GetRectTransform()->SizeDelta().y, c.height);
        EXPECT_EQ(TextAt(std::string(kHud) + "TipsNewMonster/BG/Text"), c.text);
    }
    EXPECT_EQ(KUI_GamePanel::GetRandHint(3), "");
}

TEST_F(KUI_GamePanelWarningsTest, TheCounterTipPanelShowsOnceFromLevelThree) {
    struct Case {
        int32_t level;
        float tipAt;       // seconds into the fight of a new-enemy tip, or below 0 for none
        float showsAfter;  // or below 0 for never
        float hidesAfter;
    };
    const Case cases[] = {
        {2, -1.0f, -1.0f, 0.0f},
        {5, -1.0f, 2.5f, 2.5f + 2.6f},
        // A tip before the panel showed delays it to 3 s after the tip and keeps it 3 s longer.
        {6, 1.0f, 4.0f, 4.0f + 5.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        StartBattle(c.level);
        ASSERT_TRUE(battle_->IsEnd && battle_->isGaming);
        float t = 0.0f;
        bool tipped = false;
        float shownAt = -1.0f;
        float hiddenAt = -1.0f;
        while (t < 12.0f) {
            if (!tipped && c.tipAt >= 0.0f && t >= c.tipAt) {
                hud_->ShowNewTipsMonster(1);
                tipped = true;
            }
            RunSeconds(0.1);
            t = hud_->mGameTime;
            const bool shown = Shown("Restrain");
            if (shown && shownAt < 0.0f) shownAt = t;
            if (!shown && shownAt >= 0.0f && hiddenAt < 0.0f) hiddenAt = t;
        }
        if (c.showsAfter < 0.0f) {
            EXPECT_LT(shownAt, 0.0f);
        } else {
            EXPECT_NEAR(shownAt, c.showsAfter, 0.25f);
            // The fade-out's delay and fade run in scaled time as the fight does.
            EXPECT_NEAR(hiddenAt, c.hidesAfter, 0.5f);
        }
        Tap(std::string(kHud) + "Btn_Home");
        RunSeconds(0.5);
    }
}

TEST_F(KUI_GamePanelWarningsTest, TheCounterTipIconsFollowTheLevelRow) {
    for (int32_t level : {5, 10}) {
        SCOPED_TRACE(level);
        StartBattle(level);
        RunSeconds(3.0);
        ASSERT_TRUE(Shown("Restrain"));
        const auto& rows = LevelMessage::m_Instance()->mLevelAttackConfig->LevelCountList;
        const auto& row = rows[static_cast<size_t>((level - 1) % static_cast<int32_t>(rows.size()))];
        for (int32_t k = 0; k < 4; ++k) {
            const bool expected =
                level % 10 == 0 ? k == 3 : k < 3 && row->restraintTips[static_cast<size_t>(k)] == 1;
            EXPECT_EQ(Shown("Restrain/Content/Icon" + std::to_string(k)), expected) << k;
        }
        Tap(std::string(kHud) + "Btn_Home");
        RunSeconds(0.5);
    }
}

TEST_F(KUI_GamePanelWarningsTest, TheRecruitAdvicePointsAtTheMinerCardUntilThreeMinersWork) {
    StartBattle(4);
    // Battle seconds run 10 % fast.
    RunSeconds(4.0);
    EXPECT_FALSE(hud_->GetCurTutorialTipsShow()) << "not before 5 s";
    RunSeconds(1.0);
    EXPECT_TRUE(hud_->CardAdviceShown(0));
    EXPECT_FALSE(hud_->CardAdviceShown(1));
    // The advice waits while one shows, and a press on the card takes it away.
    hud_->HideArmyCountByItem(0);
    EXPECT_FALSE(hud_->GetCurTutorialTipsShow());
    for (int32_t i = 0; i < 3; ++i)
        battle_->CreateArmy(3);
    RunFrames(2);
    battle_->goldNum = 1000;
    RunSeconds(5.5);
    EXPECT_FALSE(hud_->CardAdviceShown(0)) << "three miners work";
    const std::vector<MonterArmyType> enemies = battle_->mCurMode->ShowFailedHint();
    if (!enemies.empty()) {
        const int32_t card = enemies.front() == MonterArmyType::eArmySword_1     ? 2
                             : enemies.front() == MonterArmyType::eArmyShooter_2 ? 3
                                                                                 : 1;
        EXPECT_TRUE(hud_->CardAdviceShown(card));
    }
    hud_->HideArmyCount();
    EXPECT_FALSE(hud_->GetCurTutorialTipsShow());
}

TEST_F(KUI_GamePanelWarningsTest, ARefusedRecruitToastsAndBlinksItsIcon) {
    StartBattle(5);
    struct Case {
        bool gold;
        bool chinese;
        const char* toast;
        const char* icon;
    };
    const Case cases[] = {
        {true, false, "Not enough crystals, fail to recruit！", "Root_Top/Top/Gold/Img_GoldCount"},
        {true, true, "水晶不足，无法招募！", "Root_Top/Top/Gold/Img_GoldCount"},
        {false, false, "unable to recruit this Champion,please recruit warrior!",
         "Root_Top/Top/Hero/Img_HeroCount"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast);
        LocalizationManager::m_Instance()->useLanguage =
            c.chinese ? UseLanguage::Chinese : UseLanguage::English;
        c.gold ? hud_->ShowEffMaxGold() : hud_->ShowEffMaxHero();
        RunSeconds(0.2);
        const Image* icon = Widget(c.icon)->GetComponent<Image>();
        EXPECT_LT(icon->GetColor().g, 0.9f) << "blinking red";
        const std::string typed = TextAt("Canvas/UI/KUI_HintPanel/Game_CreateHint/Txt_Hint");
        EXPECT_FALSE(typed.empty());
        EXPECT_EQ(std::string(c.toast).rfind(typed, 0), 0u) << "the toast types out: " << typed;
        RunSeconds(1.0);
        EXPECT_EQ(icon->GetColor(), Color::White()) << "white again after the blink";
        // The toast line holds until its text has gone.
        RunSeconds(3.0);
    }
}

}  // namespace

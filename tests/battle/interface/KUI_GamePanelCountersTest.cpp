// The battle HUD's counters in a real battle: the crystal counter and its count-up, the boss bar, the
// defence stages and the countdown of a time-limited level or boss.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle/ModeLogicManager.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/interface/MultiHpBar.h"
#include "battle/interface/TutorialManager.h"
#include "data/LevelMessage.h"
#include "data/PlayerDate.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// The trailing slash lets the helpers append a path relative to the HUD's root.
constexpr const char* kHud = "Canvas/UI/KUI_GamePanel/";

// Each test runs in its own battle at level 12. The tests write the inputs of the countdown and
// the defence bar straight into LevelMessage and then call the HUD's methods themselves, so the
// expected values follow from the numbers in the test and not from how the fight goes.
class KUI_GamePanelCountersTest : public HeadlessWorld {
protected:
    // The tutorial flag and the level are set before the battle starts, and the HUD is fetched
    // after it has opened. A failed ASSERT in SetUp makes gtest skip the test body, so the tests
    // use hud_ without a null check.
    void SetUp() override {
        HeadlessWorld::SetUp();
        StartGame();
        TutorialManager::m_Instance()->isTutorial = false;
        PlayerDate::mPlayLevel = 12;
        RunSeconds(0.5);
        StartBattleFromHome();
        RunFrames(2);
        hud_ = KUI_GamePanel::Current();
        ASSERT_NE(hud_, nullptr);
        levels_ = LevelMessage::m_Instance();
    }

    GameObject* Widget(const std::string& path) { return FindAny(std::string(kHud) + path); }
    // False for a hidden widget and also for a path that finds nothing, so a negative check alone
    // does not prove that the path is right. An inactive parent counts as hidden too.
    bool Shown(const std::string& path) {
        GameObject* go = Widget(path);
        return go != nullptr && go->ActiveInHierarchy();
    }
    std::string Gold() { return TextAt(std::string(kHud) + "Root_Top/Top/Gold/Txt_GoldCount"); }
    // Matches the whole recorded text, arguments included. The list also holds calls made since
    // before the test's own steps, so tests compare with an earlier count.
    int64_t CallCount(const std::string& call) const {
        return std::count(hud_->calls.begin(), hud_->calls.end(), call);
    }
    // A countdown of `limit` seconds from the level's row, set up as at the end of the entry animation.
    void TimeLimit(float limit) {
        levels_->limitTime = limit;
        // The start value is the divisor of the bar's fill and lies 3 s below the limit: 120 gives
        // 117.
        levels_->StartLimit = limit - 3.0f;
        hud_->InitTimeLimitModeShow(true);
    }
    std::string Clock() {
        return TextAt(std::string(kHud) + "CreateList/TimeLimitMode/TimeForward") + ":" +
               TextAt(std::string(kHud) + "CreateList/TimeLimitMode/TimeEnd");
    }
    float ClockFill() {
        return Widget("CreateList/TimeLimitMode/ProressBg/ProressValue")->GetComponent<Image>()->FillAmount();
    }
    bool LoopAtEnd() {
        const Animator* loop = Widget("CreateList/TimeLimitMode/ProressTime")->GetComponent<Animator>();
        return loop->GetCurrentAnimatorStateInfo(0).IsName("End");
    }

    KUI_GamePanel* hud_ = nullptr;
    LevelMessage* levels_ = nullptr;
};

// A total above the cap is written at once: 123456 shows as 99999 although a count-up was asked
// for, and the lerp stays idle.
TEST_F(KUI_GamePanelCountersTest, TheCrystalCounterShowsAtMost99999AndCountsUp) {
    hud_->UpdateTxt_GoldCount(100, false);
    EXPECT_EQ(Gold(), "100");
    const int64_t warnings = CallCount("UpdateItemTipsWarnAnim");
    hud_->UpdateTxt_GoldCount(123456, true);
    EXPECT_EQ(Gold(), "99999");
    EXPECT_EQ(CallCount("UpdateItemTipsWarnAnim"), warnings) << "the cards' warnings stay as they were";
    EXPECT_FALSE(hud_->mLerp.mbIsStarted);

    hud_->UpdateTxt_GoldCount(100, false);
    hud_->UpdateTxt_GoldCount(300, true);
    // Both updates below the cap refresh the warnings, the immediate one and the animated one,
    // hence two more.
    EXPECT_EQ(CallCount("UpdateItemTipsWarnAnim"), warnings + 2);
    struct Step {
        float seconds;
        std::string text;
    };
    // 0.4 s from 100 to 300, truncated on the way.
    for (const Step& s : {Step{0.0f, "100"}, Step{0.1f, "150"}, Step{0.15f, "225"}, Step{0.15f, "300"}}) {
        // The calls pass time steps, not totals, and no frame runs between them. After 0.25 s of
        // 0.4 s the counter has covered 125 of the 200, so it reads 225.
        hud_->UpdateCoinAnim(s.seconds);
        EXPECT_EQ(Gold(), s.text) << s.seconds;
    }
    EXPECT_FALSE(hud_->mLerp.mbIsStarted);
    // Adding nothing starts no count-up.
    hud_->UpdateTxt_GoldCount(300, true);
    EXPECT_FALSE(hud_->mLerp.mbIsStarted);
}

// Hp per line is an integer division, and the speed is that result plus 500: 1000 / 3 gives 333
// and 833. Three lines of 333 cover 999, so the last point needs a fourth line. A line count of
// zero or less is treated as one line and logs one warning.
TEST_F(KUI_GamePanelCountersTest, TheBossBarSplitsTheBossHpIntoItsLines) {
    struct Case {
        int32_t lines, maxHp;
        float perLine, speed;
        int32_t shownLines;
        int32_t warnings;
    };
    for (const Case& c : {Case{4, 10000, 2500.0f, 3000.0f, 4, 0}, Case{3, 1000, 333.0f, 833.0f, 4, 0},
                          Case{0, 1000, 1000.0f, 1500.0f, 1, 1}, Case{-2, 1000, 1000.0f, 1500.0f, 1, 1}}) {
        SCOPED_TRACE(c.lines);
        // Cleared in each round so that a warning from one row is not counted in the next.
        Log().Clear();
        hud_->InitBossHp(c.lines, c.maxHp);
        const MultiHpBar* bar = hud_->BossBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->mPerLineHp, c.perLine);
        EXPECT_FLOAT_EQ(bar->mHpBarSpeed, c.speed);
        EXPECT_FLOAT_EQ(bar->mBloodSpeed, c.speed);
        EXPECT_EQ(bar->mMaxLevel, c.shownLines);
        EXPECT_EQ(Log().Count(LogLevel::Warning), c.warnings);
    }
}

// The damage of 2600.9 counts as 2600, which leaves 7400 of 10000. With 2500 per line that is two
// full lines and part of a third, hence "3/4". The aim changes at once, while the current hp needs
// time to drain down to it.
TEST_F(KUI_GamePanelCountersTest, BossDamageShowsTheBarAndDrainsItLineByLine) {
    EXPECT_FALSE(Shown("Root_Top/Top/HpShow/hpBar")) << "hidden at the battle's start";
    hud_->InitBossHp(4, 10000);
    hud_->UpdateBossHpShow(2600.9f);
    EXPECT_TRUE(Shown("Root_Top/Top/HpShow/hpBar"));
    const MultiHpBar* bar = hud_->BossBar();
    EXPECT_FLOAT_EQ(bar->mAimHp, 7400.0f) << "the damage is truncated";
    RunSeconds(2.0);
    EXPECT_FLOAT_EQ(bar->mCurHp, 7400.0f);
    EXPECT_EQ(TextAt(std::string(kHud) + "Root_Top/Top/HpShow/hpBar/Level"), "3/4");
}

// The clock drops fractions, so 61.5 s reads 01:01. The fill is the time left divided by 117 and
// is capped at 1, which is why 118.5 s still shows a full bar. The loop is in its end state at
// 60.9 s but not at 61.5 s, and the red frame appears below 20 s, not at 20 itself.
TEST_F(KUI_GamePanelCountersTest, TheCountdownShowsMinutesAndSecondsTheEndAndTheRedFrame) {
    TimeLimit(120.0f);
    EXPECT_TRUE(hud_->mIsTimeLimit);
    EXPECT_TRUE(Shown("CreateList/TimeLimitMode"));
    RunSeconds(3.5);  // the intro hands over to the loop
    struct Case {
        float left;
        std::string clock;
        bool end;
        bool red;
        float fill;
    };
    for (const Case& c :
         {Case{118.5f, "01:58", false, false, 1.0f}, Case{61.5f, "01:01", false, false, 61.5f / 117.0f},
          Case{60.9f, "01:00", true, false, 60.9f / 117.0f},
          Case{20.0f, "00:20", true, false, 20.0f / 117.0f},
          Case{19.9f, "00:19", true, true, 19.9f / 117.0f}}) {
        SCOPED_TRACE(c.left);
        // The time left is overwritten and shown without running a frame, so nothing counts it
        // down before the checks.
        levels_->limitTime = c.left;
        hud_->UpdateTimeLimitModeTimeShow();
        EXPECT_EQ(Clock(), c.clock);
        // Repeated refreshes must not make the list grow.
        EXPECT_EQ(hud_->mTimeLimitTimeList.size(), 2u);
        EXPECT_EQ(LoopAtEnd(), c.end);
        EXPECT_EQ(Shown("hongkuang"), c.red);
        EXPECT_NEAR(ClockFill(), c.fill, 1e-5f);
    }
}

// The start value divides the time left, so zero or a negative value needs its own path: the bar
// stays full. Two refreshes yield one warning, which keeps a per-frame update from flooding the
// log.
TEST_F(KUI_GamePanelCountersTest, ALimitOfZeroOrLessShowsAFullBarAndLogsOnce) {
    for (const float start : {0.0f, -3.0f}) {
        SCOPED_TRACE(start);
        Log().Clear();
        TimeLimit(30.0f);
        // Set after TimeLimit, which would otherwise replace it with 27.
        levels_->StartLimit = start;
        hud_->UpdateTimeLimitModeTimeShow();
        hud_->UpdateTimeLimitModeTimeShow();
        EXPECT_FLOAT_EQ(ClockFill(), 1.0f);
        EXPECT_EQ(Log().Count(LogLevel::Warning), 1);
    }
}

// The level's own limit is zero, so a visible countdown can come from the boss alone. The last row
// keeps a boss type that has a countdown but changes the level type, which shows that both must
// match.
TEST_F(KUI_GamePanelCountersTest, OnlyTheSwordsmanAndTheFireBreatherHaveABossCountdown) {
    struct Case {
        LevelAttackType level;
        BossType boss;
        bool countdown;
    };
    levels_->limitTime = 0.0f;
    levels_->bossLimitTime = 90.0f;
    levels_->StartBossLimit = 87.0f;
    for (const Case& c : {Case{LevelAttackType::LevelBoss, BossType::boss_jianshi, true},
                          Case{LevelAttackType::LevelBoss, BossType::boss_penhuoguai, true},
                          Case{LevelAttackType::LevelBoss, BossType::boss_yuanren, false},
                          Case{LevelAttackType::LevelAttack, BossType::boss_jianshi, false}}) {
        SCOPED_TRACE(static_cast<int32_t>(c.boss));
        // Paused first, so that the check below proves that the set-up lifts the pause.
        hud_->TimeLimitPause();
        levels_->mAttacktype = c.level;
        ModeLogicManager::m_Instance()->bosstype = c.boss;
        hud_->InitTimeLimitModeShow(true);
        EXPECT_FALSE(hud_->isTimeLimitPause);
        EXPECT_FALSE(hud_->mIsTimeLimit);
        EXPECT_EQ(hud_->mIsBossTimeLimit, c.countdown);
        EXPECT_EQ(Shown("CreateList/TimeLimitMode"), c.countdown);
    }
}

// The boss type is left set for the second battle, so the level type alone has to keep the old
// countdown away. Ten seconds left is under the 20 s mark and lights the red frame.
TEST_F(KUI_GamePanelCountersTest, ANormalLevelAfterABossCountdownShowsNoCountdownNorRedFrame) {
    levels_->mAttacktype = LevelAttackType::LevelBoss;
    ModeLogicManager::m_Instance()->bosstype = BossType::boss_jianshi;
    levels_->bossLimitTime = 10.0f;
    levels_->StartBossLimit = 57.0f;
    hud_->InitTimeLimitModeShow(true);
    hud_->UpdateTimeLimitModeTimeShow();
    // Without a visible frame here, the checks at the end would pass for nothing.
    ASSERT_TRUE(Shown("hongkuang"));
    // The next battle, a normal level without limits.
    levels_->mAttacktype = LevelAttackType::LevelAttack;
    levels_->limitTime = 0.0f;
    hud_->ReSetGame();
    RunSeconds(1.0);
    hud_->HidePanelAnim();
    RunSeconds(1.0);
    EXPECT_FALSE(hud_->mIsTimeLimit);
    EXPECT_FALSE(hud_->mIsBossTimeLimit);
    EXPECT_FALSE(Shown("CreateList/TimeLimitMode"));
    EXPECT_FALSE(Shown("hongkuang"));
}

// Each stage has its own bar width, while the marker advances in steps of 100 from -150, so stage
// 3 puts it at 50. The rows build on each other: 6 and 0 are no stages and come last, so the
// values of stage 5 must remain and the marker must not play.
TEST_F(KUI_GamePanelCountersTest, DefenceStagesGrowTheBarAndRunTheMarker) {
    levels_->mAttacktype = LevelAttackType::LevelDefemd;
    hud_->ShowProGress();
    ASSERT_TRUE(Shown("Root_Top/Top/DefencePro"));
    // SizeDelta belongs to RectTransform, while GetTransform yields the base type.
    const auto* bar =
        dynamic_cast<RectTransform*>(Widget("Root_Top/Top/DefencePro/Progress")->GetTransform());
    const Transform* marker = Widget("Root_Top/Top/DefencePro/Play")->GetTransform();
    const Animator* play = Widget("Root_Top/Top/DefencePro/Play")->GetComponent<Animator>();
    EXPECT_FLOAT_EQ(bar->SizeDelta().x, 0.0f);
    EXPECT_FLOAT_EQ(bar->SizeDelta().y, 30.0f);
    EXPECT_FLOAT_EQ(marker->LocalPosition().x, -260.0f);
    struct Case {
        int32_t index;
        float width, x;
    };
    for (const Case& c :
         {Case{1, 190.0f, -150.0f}, Case{2, 345.0f, -50.0f}, Case{3, 490.0f, 50.0f}, Case{4, 630.0f, 150.0f},
          Case{5, 800.0f, 250.0f}, Case{6, 800.0f, 250.0f}, Case{0, 800.0f, 250.0f}}) {
        SCOPED_TRACE(c.index);
        hud_->LoadProgress(c.index);
        const bool stage = c.index >= 1 && c.index <= 5;
        EXPECT_EQ(play->GetBool("IsPlay"), stage);
        // At 0.3 s the marker is still on its way; 0.8 s later it has arrived and the animation
        // flag has dropped.
        RunSeconds(0.3);
        EXPECT_EQ(play->GetBool("IsPlay"), stage) << "until the marker arrives";
        RunSeconds(0.8);
        EXPECT_FLOAT_EQ(bar->SizeDelta().x, c.width);
        EXPECT_FLOAT_EQ(bar->SizeDelta().y, 30.0f);
        EXPECT_FLOAT_EQ(marker->LocalPosition().x, c.x);
        EXPECT_FALSE(play->GetBool("IsPlay"));
    }
    // A dialog over the battle hides the bar, and it comes back after.
    hud_->HideDefendFlag(false);
    EXPECT_FALSE(Shown("Root_Top/Top/DefencePro"));
    hud_->HideDefendFlag(true);
    EXPECT_TRUE(Shown("Root_Top/Top/DefencePro"));
}

// Asking for the bar to come back must not reveal it in a level that never had one.
TEST_F(KUI_GamePanelCountersTest, OtherLevelsNeverShowTheDefenceBar) {
    levels_->mAttacktype = LevelAttackType::LevelAttack;
    hud_->ShowProGress();
    EXPECT_FALSE(Shown("Root_Top/Top/DefencePro"));
    hud_->HideDefendFlag(true);
    EXPECT_FALSE(Shown("Root_Top/Top/DefencePro"));
}

}  // namespace

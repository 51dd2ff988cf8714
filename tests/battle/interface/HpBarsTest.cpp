// The HP bars: the multi-line boss bar (lines, draws, drains across lines, the speed multiplier, the
// test keys), the eased bar with its trailing layer, and the world bar of bases and barricades.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/interface/GameModeHpShow.h"
#include "battle/interface/MultiHpBar.h"
#include "battle/interface/SlowHpBar.h"
#include "engine/core/Color.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/GameMain.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

const std::vector<Color> kLines{Color::Red(), Color::Green(), Color::Blue()};

// A boss bar with its three layers and its line text, as the HUD's content places it.
class MultiHpBarTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        GameObject* go = GameObject::Create("Bar");
        for (const char* layer : {"Down", "Blood", "Up"})
            GameObject::Create(layer, go->GetTransform())->AddComponent<Image>();
        GameObject::Create("Level", go->GetTransform())->AddComponent<Text>();
        bar_ = go->AddComponent<MultiHpBar>();
        nlohmann::json colors = nlohmann::json::array();
        for (const Color& c : kLines)
            colors.push_back({c.r, c.g, c.b, c.a});
        bar_->LoadFields({{"mColors", colors},
                          {"mDownImage", "Down"},
                          {"mBloodImage", "Blood"},
                          {"mUpImage", "Up"},
                          {"mLevelText", "Level"},
                          {"mMaxSpeedRate", 2.0}},
                         {});
        bar_->Init(100.0f, 450.0f);
        bar_->InitSpeed(100.0f, 100.0f);
    }
    Image* Layer(const char* name) { return Find(std::string("Bar/") + name)->GetComponent<Image>(); }
    std::string LevelText() { return Find("Bar/Level")->GetComponent<Text>()->GetText(); }
    // Drain steps of `t` seconds until the bar rests (at most `limit` steps).
    void DrainToRest(float t, int32_t limit = 1000) {
        for (int32_t i = 0; i < limit && bar_->mIsRunning; ++i)
            bar_->HpUpdate(t);
    }

    MultiHpBar* bar_ = nullptr;
};

TEST_F(MultiHpBarTest, InitSplitsTheHpIntoLinesAndDrawsTheTopLineOverTheNext) {
    struct Case {
        float perLine, hp;
        int32_t lines;
        std::string text;
        float up, blood;
        Color upColor, downColor;
    };
    for (const Case& c : {
             // 450 in lines of 100: four full lines and a half one on top (line 4, colour 4 mod 3).
             Case{100.0f, 450.0f, 5, "5/5", 0.5f, 0.5f, kLines[1], kLines[0]},
             // An exact multiple: the top line shows full in the down layer and the trail covers it.
             Case{100.0f, 400.0f, 4, "4/4", 0.0f, 1.0f, kLines[1], kLines[0]},
             Case{2500.0f, 10000.0f, 4, "4/4", 0.0f, 1.0f, kLines[1], kLines[0]},
             // Below one line: the down layer is empty.
             Case{100.0f, 60.0f, 1, "1/1", 0.6f, 0.6f, kLines[0], kLines[0]},
         }) {
        bar_->Init(c.perLine, c.hp);
        const std::string what = std::to_string(c.perLine) + " per line of " + std::to_string(c.hp);
        EXPECT_EQ(bar_->mMaxLevel, c.lines) << what;
        EXPECT_EQ(LevelText(), c.text) << what;
        EXPECT_FLOAT_EQ(Layer("Up")->FillAmount(), c.up) << what;
        EXPECT_FLOAT_EQ(Layer("Blood")->FillAmount(), c.blood) << what;
        EXPECT_EQ(Layer("Up")->GetColor(), c.upColor) << what;
        if (c.hp >= c.perLine) {
            EXPECT_FLOAT_EQ(Layer("Down")->FillAmount(), 1.0f) << what;
            EXPECT_EQ(Layer("Down")->GetColor(), c.downColor) << what;
        } else {
            EXPECT_FLOAT_EQ(Layer("Down")->FillAmount(), 0.0f) << what;
        }
    }
}

TEST_F(MultiHpBarTest, LineOfPutsABoundaryIntoTheLineBelow) {
    struct Case {
        float x;
        int32_t line;
    };
    for (const Case& c : {Case{450.0f, 4}, Case{400.0f, 3}, Case{399.0f, 3}, Case{100.0f, 0}, Case{1.0f, 0}})
        EXPECT_EQ(bar_->LineOf(c.x), c.line) << c.x;
}

TEST_F(MultiHpBarTest, ASmallHitDrainsWithinItsLine) {
    bar_->SubHp(30.0f);
    EXPECT_TRUE(bar_->mIsRunning);
    EXPECT_FLOAT_EQ(bar_->mSpeedRate, 1.0f);
    bar_->HpUpdate(0.1f);
    EXPECT_FLOAT_EQ(bar_->mCurHp, 440.0f);
    EXPECT_FLOAT_EQ(bar_->mCurBlood, 440.0f);
    DrainToRest(0.1f);
    EXPECT_FLOAT_EQ(bar_->mCurHp, 420.0f);
    EXPECT_FLOAT_EQ(bar_->mCurBlood, 420.0f);
    EXPECT_EQ(bar_->LevelText(), "5/5");
}

TEST_F(MultiHpBarTest, AFasterFrontWaitsAtTheBottomOfItsLineForTheTrail) {
    bar_->InitSpeed(200.0f, 100.0f);
    bar_->SubHp(100.0f);
    struct Step {
        float hp, blood;
    };
    // Steps of 0.25 s: the front reaches 400 first and waits there; the trail follows to 400; then both
    // go on in the line below, the front to its target, the trail after it.
    for (const Step& s :
         {Step{400.0f, 425.0f}, Step{400.0f, 400.0f}, Step{350.0f, 375.0f}, Step{350.0f, 350.0f}}) {
        bar_->HpUpdate(0.25f);
        EXPECT_FLOAT_EQ(bar_->mCurHp, s.hp);
        EXPECT_FLOAT_EQ(bar_->mCurBlood, s.blood);
    }
    EXPECT_FALSE(bar_->mIsRunning);
    EXPECT_EQ(bar_->LevelText(), "4/5");
}

TEST_F(MultiHpBarTest, AHitOfSeveralLinesDrainsFasterUntilTheBarRests) {
    bar_->SubHp(300.0f);
    // Three lines to drain, capped at the bar's rate of 2.
    EXPECT_FLOAT_EQ(bar_->mSpeedRate, 2.0f);
    RunSeconds(0.5);
    // 0.5 s at 100 HP/s twice as fast.
    EXPECT_NEAR(bar_->mCurBlood, 350.0f, 4.0f);
    RunSeconds(2.0);
    EXPECT_FALSE(bar_->mIsRunning);
    EXPECT_FLOAT_EQ(bar_->mCurBlood, 150.0f);
    EXPECT_FLOAT_EQ(bar_->mSpeedRate, 1.0f);
    EXPECT_EQ(LevelText(), "2/5");
}

TEST_F(MultiHpBarTest, AHitPastTheHpEmptiesTheBar) {
    bar_->SubHp(460.0f);
    EXPECT_FLOAT_EQ(bar_->mAimHp, 0.0f);
    DrainToRest(0.1f);
    EXPECT_FLOAT_EQ(bar_->mCurHp, 0.0f);
    EXPECT_FLOAT_EQ(bar_->mCurBlood, 0.0f);
    for (const char* layer : {"Down", "Blood", "Up"})
        EXPECT_FLOAT_EQ(Layer(layer)->FillAmount(), 0.0f) << layer;
    EXPECT_EQ(bar_->LevelText(), "0/5");
    // Nothing is left to drain.
    bar_->SubHp(10.0f);
    EXPECT_FALSE(bar_->mIsRunning);
}

TEST_F(MultiHpBarTest, NoHpPerLineMakesTheBarOneLine) {
    for (const float perLine : {0.0f, -5.0f}) {
        Log().Clear();
        bar_->Init(perLine, 300.0f);
        EXPECT_FLOAT_EQ(bar_->mPerLineHp, 300.0f);
        EXPECT_EQ(bar_->mMaxLevel, 1);
        EXPECT_EQ(Log().Count(LogLevel::Warning), 1) << perLine;
        bar_->SubHp(150.0f);
        DrainToRest(0.1f);
        EXPECT_FLOAT_EQ(Layer("Up")->FillAmount(), 0.5f);
    }
}

TEST_F(MultiHpBarTest, AutoHideFadesOutWhenIdleAndInAtTheNextHit) {
    bar_->mIsAutoHide = true;
    bar_->mHideTime = 1.0f;
    bar_->mHideSpeed = 2.0f;
    bar_->Init(100.0f, 450.0f);
    ASSERT_TRUE(bar_->mHideGroup);
    bar_->HpUpdate(1.0f);
    EXPECT_TRUE(bar_->mIsHiding);
    bar_->HpUpdate(0.5f);
    EXPECT_FLOAT_EQ(bar_->mHideGroup->Alpha(), 0.0f);
    bar_->SubHp(10.0f);
    bar_->HpUpdate(0.25f);
    EXPECT_FLOAT_EQ(bar_->mCurAlpha, 0.5f);
}

TEST_F(MultiHpBarTest, TheTestKeysActOnlyWhileShortcutsAreAllowed) {
    struct Case {
        KeyCode key;
        float aimHp;
    };
    // From a bar of 300: A sets up 450, S hits 460, D hits 30, R sets up 450 and hits 40.
    for (const Case& c : {Case{KeyCode::A, 450.0f}, Case{KeyCode::S, 0.0f}, Case{KeyCode::D, 270.0f},
                          Case{KeyCode::R, 410.0f}}) {
        for (const bool allowed : {false, true}) {
            GameMain::debugShortcuts = allowed;
            bar_->Init(50.0f, 300.0f);
            PressKey(c.key);
            EXPECT_FLOAT_EQ(bar_->mAimHp, allowed ? c.aimHp : 300.0f)
                << static_cast<int>(c.key) << " allowed " << allowed;
        }
    }
    GameMain::debugShortcuts = false;
}

// An eased bar: front over 0.2 s, trail over 0.6 s, blink and shake on.
class SlowHpBarTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        // Its fields are read before it wakes, as when the bar comes from content.
        GameObject* go = GameObject::Create("Slow");
        for (const char* layer : {"down", "blood", "up"})
            GameObject::Create(layer, go->GetTransform())->AddComponent<Image>();
        go->SetActive(false);
        bar_ = go->AddComponent<SlowHpBar>();
        bar_->LoadFields({{"mHpCostTime", 0.2},
                          {"mBloodCostTime", 0.6},
                          {"mBloodColor", "#FFFFFF"},
                          {"mIsUseBlind", true},
                          {"mBlindCostTime", 0.2},
                          {"mBlindColor", "#FF0000"},
                          {"mIsUseVibrate", true},
                          {"mVibrateCostTime", 0.5},
                          {"mVibrateRange", 4.0}},
                         {});
        go->SetActive(true);
        bar_->SetCallBack([this](int32_t v) { fronts_.push_back(v); },
                          [this](int32_t v) { trails_.push_back(v); }, [this] { ++finished_; });
        bar_->Init(200.0f, 200.0f);
    }
    float Fill(const char* name) {
        return Find(std::string("Slow/") + name)->GetComponent<Image>()->FillAmount();
    }

    SlowHpBar* bar_ = nullptr;
    std::vector<int32_t> fronts_, trails_;
    int32_t finished_ = 0;
};

TEST_F(SlowHpBarTest, TheFrontEasesFasterThanTheTrailAndEachCallsBackAtItsEnd) {
    bar_->SubHp(40.0f);
    EXPECT_EQ(bar_->mCurValue, 160);
    struct Step {
        float seconds, up, blood;
    };
    // Linear eases without curves: the front from 1 to 0.8 in 0.2 s, the trail in 0.6 s.
    for (const Step& s : {Step{0.1f, 0.9f, 1.0f - 0.2f / 6.0f}, Step{0.1f, 0.8f, 1.0f - 0.4f / 6.0f},
                          Step{0.4f, 0.8f, 0.8f}}) {
        bar_->Step(s.seconds);
        EXPECT_NEAR(Fill("up"), s.up, 1e-4f);
        EXPECT_NEAR(Fill("blood"), s.blood, 1e-4f);
    }
    EXPECT_EQ(fronts_, std::vector<int32_t>{160});
    EXPECT_EQ(trails_, std::vector<int32_t>{160});
    EXPECT_EQ(finished_, 0);
}

TEST_F(SlowHpBarTest, ASecondHitRestartsTheEasesFromWhereTheyAre) {
    bar_->SubHp(40.0f);
    bar_->Step(0.1f);
    bar_->SubHp(40.0f);
    // The front restarts at 180 (half way), the trail at its own value, both towards 120.
    EXPECT_FLOAT_EQ(bar_->mHpLerp.mfBeginValue, 180.0f);
    EXPECT_NEAR(bar_->mBloodLerp.mfBeginValue, 200.0f - 40.0f / 6.0f, 1e-3f);
    bar_->Step(1.0f);
    EXPECT_FLOAT_EQ(Fill("up"), 0.6f);
    EXPECT_FLOAT_EQ(Fill("blood"), 0.6f);
}

TEST_F(SlowHpBarTest, TheTrailEndingAtZeroCallsTheFinish) {
    bar_->SubHp(500.0f);
    EXPECT_EQ(bar_->mCurValue, 0);
    bar_->Step(1.0f);
    EXPECT_EQ(finished_, 1);
    // A bar at 0 takes no more hits.
    bar_->SubHp(10.0f);
    EXPECT_FALSE(bar_->mHpLerp.mbIsStarted);
}

TEST_F(SlowHpBarTest, AddHpStopsTheEasesAndNeverPassesTheMaximum) {
    bar_->SubHp(100.0f);
    bar_->AddHp(30.0f);
    EXPECT_EQ(bar_->mCurValue, 130);
    EXPECT_FALSE(bar_->mHpLerp.mbIsStarted);
    EXPECT_FLOAT_EQ(Fill("up"), 0.65f);
    bar_->AddHp(500.0f);
    EXPECT_EQ(bar_->mCurValue, 200);
    bar_->AddHp(-5.0f);
    EXPECT_EQ(bar_->mCurValue, 200);
}

TEST_F(SlowHpBarTest, TheTrailBlinksAndTheBarShakesBackToRest) {
    const Image* blood = Find("Slow/blood")->GetComponent<Image>();
    const Transform* t = Find("Slow")->GetTransform();
    bar_->SubHp(40.0f);
    struct Step {
        float seconds;
        Color blood;
        Vector3 at;
    };
    // The blink: 0.1 s out to red, 0.1 s back. The shake: 0.1 s legs up, down, left, right and home.
    for (const Step& s :
         {Step{0.05f, Color::Lerp(Color::White(), Color::Red(), 0.5f), {0.0f, 2.0f, 0.0f}},
          Step{0.05f, Color::Red(), {0.0f, 4.0f, 0.0f}}, Step{0.1f, Color::White(), {0.0f, -4.0f, 0.0f}},
          Step{0.1f, Color::White(), {-4.0f, 0.0f, 0.0f}}, Step{0.1f, Color::White(), {4.0f, 0.0f, 0.0f}},
          Step{0.1f, Color::White(), {0.0f, 0.0f, 0.0f}}}) {
        bar_->Step(s.seconds);
        EXPECT_EQ(blood->GetColor(), s.blood);
        EXPECT_NEAR(t->LocalPosition().x, s.at.x, 1e-4f);
        EXPECT_NEAR(t->LocalPosition().y, s.at.y, 1e-4f);
    }
    EXPECT_FALSE(bar_->mVibrateLerp.mbIsStarted);
}

TEST_F(SlowHpBarTest, TheBarHidesThreeSecondsAfterItsLastChange) {
    bar_->SubHp(10.0f);
    bar_->Step(2.9f);
    EXPECT_TRUE(bar_->isShow);
    bar_->Step(0.1f);
    EXPECT_FALSE(bar_->isShow);
    RunSeconds(0.3);
    for (const char* layer : {"down", "blood", "up"})
        EXPECT_FLOAT_EQ(Find(std::string("Slow/") + layer)->GetComponent<Image>()->GetColor().a, 0.0f)
            << layer;
    // The next hit shows it again in its own colours.
    bar_->SubHp(10.0f);
    EXPECT_TRUE(bar_->isShow);
    EXPECT_FLOAT_EQ(Find("Slow/up")->GetComponent<Image>()->GetColor().a, 1.0f);
}

// The world bar above a structure: its fill sprite is 2 wide at full HP.
class GameModeHpShowTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        GameObject* bar = GameObject::Create("HpShow");
        fill_ = GameObject::Create("hpProgress", bar->GetTransform());
        fill_->AddComponent<SpriteRenderer>()->SetSize({2.0f, 0.25f});
        show_ = std::make_unique<GameModeHpShow>(bar, fill_);
    }
    const Transform* FillTransform() { return fill_->GetTransform(); }
    Vector2 FillSize() { return fill_->GetComponent<SpriteRenderer>()->Size(); }

    GameObject* fill_ = nullptr;
    std::unique_ptr<GameModeHpShow> show_;
};

TEST_F(GameModeHpShowTest, TheFillShrinksTowardsItsLeftEnd) {
    EXPECT_FALSE(show_->IsShowing());
    struct Case {
        float hp, maxHp, fill;
    };
    for (const Case& c : {Case{100.0f, 100.0f, 1.0f}, Case{25.0f, 100.0f, 0.25f}, Case{-20.0f, 100.0f, 0.0f},
                          Case{150.0f, 100.0f, 1.0f}}) {
        show_->ChangeHp(c.hp, c.maxHp);
        EXPECT_TRUE(show_->IsShowing());
        EXPECT_FLOAT_EQ(show_->Fill(), c.fill) << c.hp;
        // (-0.5 (1 - v), 0, 0) in widths of the full fill.
        EXPECT_FLOAT_EQ(FillTransform()->LocalPosition().x, -0.5f * (1.0f - c.fill) * 2.0f) << c.hp;
        EXPECT_FLOAT_EQ(FillSize().x, 2.0f * c.fill) << c.hp;
        EXPECT_FLOAT_EQ(FillSize().y, 0.25f) << c.hp;
    }
}

TEST_F(GameModeHpShowTest, AMaximumOfZeroShowsAnEmptyBarAndLogsOnce) {
    show_->ChangeHp(50.0f, 0.0f);
    show_->ChangeHp(50.0f, 0.0f);
    EXPECT_TRUE(show_->IsShowing());
    EXPECT_FLOAT_EQ(show_->Fill(), 0.0f);
    EXPECT_FLOAT_EQ(FillSize().x, 0.0f);
    EXPECT_EQ(Log().Count(LogLevel::Warning), 1);
}

TEST_F(GameModeHpShowTest, TheBarHidesThreeSecondsAfterTheLastChange) {
    show_->ChangeHp(50.0f, 100.0f);
    show_->Run(2.0f);
    show_->ChangeHp(40.0f, 100.0f);
    show_->Run(2.9f);
    EXPECT_TRUE(show_->IsShowing());
    show_->Run(0.1f);
    EXPECT_FALSE(show_->IsShowing());
    EXPECT_FALSE(show_->mIsUpdate);
}

}  // namespace

/*
 * Runs the game without a display and checks its start-up sequence, the loading scene, the back
 * key, the coin report timer and the level shortcut. The full start-up is observed through log
 * lines, open panels and sent events, while the loading tests load the first scene and step the
 * world themselves to look inside the wait. Time scale and the shortcut option are static, so a
 * test that changes them sets them back at its end. Two small tests at the end need no world.
 */
#include "framework/GameMain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/PlayerDate.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/World.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/Global.h"
#include "framework/Loading.h"
#include "support/HeadlessWorld.h"
#include "support/PlatformRecorder.h"

using namespace engine;

namespace {

class GameMainTest : public HeadlessWorld {
protected:
    // The position of the first log line containing `text`, or -1.
    int LineOf(const std::string& text) {
        const auto& records = Log().Records();
        for (size_t i = 0; i < records.size(); ++i) {
            if (records[i].text.find(text) != std::string::npos) return static_cast<int>(i);
        }
        return -1;
    }
    // Counts log records, so a record that contains the text twice still counts once.
    int CountOf(const std::string& text) {
        int n = 0;
        for (const auto& r : Log().Records())
            n += r.text.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    // Returns null while the object does not exist, so callers check the result before using it.
    GameMain* Main() {
        GameObject* go = Find("GameMain");
        return go != nullptr ? go->GetComponent<GameMain>() : nullptr;
    }
};

}  // namespace

TEST_F(GameMainTest, StartsTheManagersInOrderAndOpensTheHomePanelWhenItFirstRuns) {
    StartGame();
    // "start-up: managers" is also the beginning of the second entry. If the first line were never
    // logged, both searches would find the same record and the strict comparison below would fail.
    const std::vector<std::string> steps{"start-up: managers",
                                         "start-up: managers ready",
                                         "start-up: stamina",
                                         "start-up: balance values",
                                         "start-up: adaptive difficulty",
                                         "start-up: screen resolution",
                                         "start-up: network time request",
                                         "start-up: first run",
                                         "start-up: grey screen"};
    // Starts below zero so that a step in the very first record is accepted.
    int previous = -1;
    for (const std::string& step : steps) {
        const int line = LineOf(step);
        // Stops the test here, because a position of -1 would make the later order checks
        // meaningless.
        ASSERT_GE(line, 0) << "missing step: " << step;
        EXPECT_GT(line, previous) << "out of order: " << step;
        previous = line;
    }
    EXPECT_TRUE(ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_CompoundPanel"));
    EXPECT_TRUE(ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_MainInterfaceBtn"));
    EXPECT_EQ(Time::TargetFrameRate(), 60);
    EXPECT_TRUE(Global::m_Instance()->CheckIsInit());
}

TEST_F(GameMainTest, RegistersANewUserOnlyOnTheFirstLaunch) {
    StartGame();
    EXPECT_EQ(PlayerPrefs::GetInt("user_new"), 1);
    EXPECT_EQ(CountOf("start-up: new user"), 1);
}

TEST_F(GameMainTest, SkipsTheNewUserOnLaterLaunchesButAlwaysSendsTheLoadStep) {
    // Has to be stored before the game starts, since start-up decides by this key whether the user
    // is new.
    PlayerPrefs::SetInt("user_new", 1);
    // Created before the start so that it is in place when the load step is sent.
    const PlatformRecorder platform;
    StartGame();
    EXPECT_EQ(CountOf("start-up: new user"), 0);
    EXPECT_GE(platform.CountSent(R"("_ac_type": "user_load","step": 200)"), 1);
}

TEST_F(GameMainTest, TheLoadingSceneShowsForAtLeastHalfASecond) {
    World& world = World::Current();
    world.Scenes().LoadScene(0);
    int framesInLoading = 0;
    // The limit of 120 frames ends the loop even if the main scene never comes; the name check
    // afterwards then reports it.
    for (int i = 0; i < 120 && world.Scenes().ActiveScene()->Name() != "Main"; ++i) {
        world.Step();
        if (world.Scenes().ActiveScene()->Name() == "Loading") ++framesInLoading;
    }
    EXPECT_EQ(world.Scenes().ActiveScene()->Name(), "Main");
    // Frames times the fixed step give the time shown. The tiny allowance absorbs rounding in that
    // product, and the upper limit of 0.6 s keeps the wait from growing unnoticed.
    EXPECT_GE(framesInLoading * world.FixedStep(), 0.5 - 1e-9);
    EXPECT_LE(framesInLoading * world.FixedStep(), 0.6);
}

TEST_F(GameMainTest, TheLoadingSceneNeverLetsGoAtTimeScaleZero) {
    World& world = World::Current();
    world.Scenes().LoadScene(0);
    world.Step();
    Time::SetTimeScale(0.0f);
    // The wait is counted in scaled time, so 300 frames at scale zero bring it no closer to its
    // end, although the test above allows at most 120 frames for the whole passage.
    world.RunFrames(300);
    EXPECT_EQ(world.Scenes().ActiveScene()->Name(), "Loading");
    Time::SetTimeScale(1.0f);
}

TEST_F(GameMainTest, TheLoadingBarFillsToSeventyPercent) {
    World& world = World::Current();
    world.Scenes().LoadScene(0);
    world.Step();
    Loading* loading = Find("Loading")->GetComponent<Loading>();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->PercentText(), "0%");
    const std::string tip = loading->TipText();
    const auto& tips = loading->loadTips;
    // Either tip is accepted, so the result does not depend on which one was picked.
    EXPECT_TRUE(tip == "Only with a reasonable combination of heroes can we win" ||
                tip == "The skin attributes are superimposed, the more skins, the stronger the combat power")
        << "the scripted device speaks English: " << tip << " (" << tips[0] << ")";
    loading->time = 10.0f;  // hold the scene so the whole fill can be watched
    world.RunFrames(40);
    // The bar stops at 0.7 and does not run on to full while the scene is held. The tolerance
    // covers the rounding of a float.
    EXPECT_NEAR(loading->FillAmount(), 0.7f, 1e-6f);
    EXPECT_EQ(loading->PercentText(), "70%");
}

TEST_F(GameMainTest, TheBackKeyOpensTheHintPanelAndPausesTheBattle) {
    StartGame();
    PressKey(KeyCode::Escape);
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    ASSERT_TRUE(panels->CheckIsActive("KUI_HintPanel"));
    // The panel opens in the same key press, but its dialog comes later, so a maintainer who looks
    // it up at once gets null. The half second that follows outlasts the 0.4 s delay.
    EXPECT_EQ(Find("Canvas/UI/KUI_HintPanel/Exit_Game"), nullptr) << "the exit dialog waits 0.4 s";
    RunSeconds(0.5);
    EXPECT_NE(Find("Canvas/UI/KUI_HintPanel/Exit_Game"), nullptr);
    UIBase* hint = panels->GetUI("KUI_HintPanel");
    // Hides just the dialog and leaves the panel open, so the next key press meets a panel that is
    // already active.
    Find("Canvas/UI/KUI_HintPanel/Exit_Game")->SetActive(false);
    PressKey(KeyCode::Escape);
    EXPECT_EQ(panels->GetUI("KUI_HintPanel"), hint) << "an open hint panel is not opened a second time";
    RunSeconds(0.5);
    EXPECT_NE(Find("Canvas/UI/KUI_HintPanel/Exit_Game"), nullptr) << "but the exit dialog shows again";
}

TEST_F(GameMainTest, ReportsTheDayCoinTalliesEveryThirtySecondsOfGameTime) {
    StartGame();
    GameMain* main = Main();
    ASSERT_NE(main, nullptr);
    // Clears whatever start-up has already added, so the period is measured from here.
    main->mSendCoinEventTime = 0.0f;
    RunSeconds(29.9);
    EXPECT_GT(main->mSendCoinEventTime, 29.0f);
    // Brings the total to 30.1 s, just past the period, so the timer has started again from near
    // zero.
    RunSeconds(0.2);
    EXPECT_LT(main->mSendCoinEventTime, 1.0f);
    Time::SetTimeScale(0.0f);
    const float held = main->mSendCoinEventTime;
    // Sixty seconds would cover two periods if the timer ran on real time. An exact comparison is
    // right here because a zero time step adds nothing.
    RunSeconds(60);
    EXPECT_EQ(main->mSendCoinEventTime, held);
    Time::SetTimeScale(1.0f);
}

TEST_F(GameMainTest, TheLevelShortcutActsOnlyWithTheTestFlagOrTheDebugOption) {
    StartGame();
    PlayerDate::mPlayLevel = 7;
    PressKey(KeyCode::P);
    EXPECT_EQ(PlayerDate::mPlayLevel, 7) << "a stray key press must not replace the player's progress";
    // The option is static and would leak into later tests, so it is switched off again below.
    GameMain::debugShortcuts = true;
    PressKey(KeyCode::P);
    EXPECT_EQ(PlayerDate::mPlayLevel, 300);
    GameMain::debugShortcuts = false;
}

TEST(GameMain, ParsesTheDateHeaderOfAWebServer) {
    // Filled in by the parser; the return value tells whether the text was understood.
    DateTime parsed;
    EXPECT_TRUE(GameMain::GMTStrParse("Sun, 13 Sep 2020 12:26:40 GMT", parsed));
    EXPECT_EQ(parsed.Year(), 2020);
    EXPECT_EQ(parsed.Hour(), 12);
    EXPECT_FALSE(GameMain::GMTStrParse("yesterday", parsed));
}

TEST(GameMain, TheChannelIsFixedForTheRun) {
    // Pins the channel value, so changing the channel means changing this expectation too.
    EXPECT_EQ(GameMain::_android, Android_TYPE::mailiang);
}

#include "battle/EnemyAttacked.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/World.h"
#include "support/HeadlessWorld.h"

using engine::PlayerPrefs;
using engine::Time;

namespace {

// One step of a stopwatch case: a start, a stop, or that many real seconds passing in one frame.
struct WatchStep {
    enum class Kind { Start, Stop, Pass } kind;
    double seconds = 0.0;
};
constexpr WatchStep kStart{WatchStep::Kind::Start};
constexpr WatchStep kStop{WatchStep::Kind::Stop};
constexpr WatchStep Pass(double seconds) {
    return {WatchStep::Kind::Pass, seconds};
}

struct WatchCase {
    const char* name;
    std::optional<int32_t> storedBefore;  // "OnlineTime" before the first step; none: a first launch
    std::vector<WatchStep> steps;
    int32_t storedAfter;
    bool warns = false;
};
void PrintTo(const WatchCase& c, std::ostream* os) {
    *os << c.name;
}

class OnlineStopwatch : public ::testing::TestWithParam<WatchCase> {
protected:
    void SetUp() override {
        PlayerPrefs::Use(nullptr);
        Time::Reset();
    }
    EnemyAttacked& director_ = *EnemyAttacked::m_Instance();
};

// The stopwatch reads the real-time clock, which a frame of that many real seconds advances.
TEST_P(OnlineStopwatch, StoresTheWholeSecondsOfEveryForegroundPeriod) {
    const WatchCase& c = GetParam();
    if (c.storedBefore) PlayerPrefs::SetInt("OnlineTime", *c.storedBefore);
    engine::LogCapture log;
    for (const WatchStep& step : c.steps) {
        switch (step.kind) {
            case WatchStep::Kind::Start:
                director_.StartIntiOnlinetime();
                break;
            case WatchStep::Kind::Stop:
                director_.StopTime();
                break;
            case WatchStep::Kind::Pass:
                Time::BeginFrame(0.0, step.seconds);
                break;
        }
    }
    EXPECT_EQ(PlayerPrefs::GetInt("OnlineTime", -1), c.storedAfter);
    EXPECT_EQ(log.Has(engine::LogLevel::Warning, "OnlineTime"), c.warns);
}

const WatchCase kWatchCases[] = {
    {"AFirstLaunchCreatesTheTotalAsZero", std::nullopt, {kStart}, 0},
    {"AStopAddsTheWholeSecondsToTheStoredTotal", 100, {kStart, Pass(2.9), kStop}, 102},
    {"TwoStopsWithoutAStartStoreTheSameTotalTwice", 0, {kStart, Pass(5.0), kStop, Pass(30.0), kStop}, 5},
    {"PeriodsAddUpAcrossStopsAndStarts",
     std::nullopt,
     {kStart, Pass(10.5), kStop, Pass(600.0), kStart, Pass(4.5), kStop},
     14},
    // The home panel initialised again while the stopwatch runs: the running period is saved first.
    {"AStartWithoutAStopKeepsTheTimeMeasuredSinceThePreviousStart",
     0,
     {kStart, Pass(40.5), kStart, Pass(3.0), kStop},
     43},
    {"AStartWithoutAStopSavesAtOnce", 7, {kStart, Pass(12.0), kStart}, 19},
    {"ANegativeTotalReadsAsZero", -50, {kStart, Pass(7.0), kStop}, 7, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, OnlineStopwatch, ::testing::ValuesIn(kWatchCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(OnlineStopwatchBeforeAStart, AStopSavesNothing) {
    PlayerPrefs::Use(nullptr);
    EnemyAttacked* director = EnemyAttacked::m_Instance();
    director->StopTime();
    EXPECT_FALSE(PlayerPrefs::HasKey("OnlineTime"));
    PlayerPrefs::SetInt("OnlineTime", 77);
    director->StopTime();
    EXPECT_EQ(PlayerPrefs::GetInt("OnlineTime", -1), 77);
}

// The stopwatch in the started game, driven by what the phone and the player do to it.
struct LifeStep {
    enum class Kind { Run, Background, Foreground, Quit, QuitDialog } kind;
    double seconds = 0.0;
};
constexpr LifeStep Run(double seconds) {
    return {LifeStep::Kind::Run, seconds};
}
constexpr LifeStep kBackground{LifeStep::Kind::Background};
constexpr LifeStep kForeground{LifeStep::Kind::Foreground};
constexpr LifeStep kQuit{LifeStep::Kind::Quit};
// The back key's dialog, its exit button, and the quit the runner then sends.
constexpr LifeStep kQuitDialog{LifeStep::Kind::QuitDialog};

struct LifeCase {
    const char* name;
    std::vector<LifeStep> steps;
    int32_t secondsAdded;  // to the total stored before the first step
};
void PrintTo(const LifeCase& c, std::ostream* os) {
    *os << c.name;
}

class OnlineTimeLifecycle : public HeadlessWorld, public ::testing::WithParamInterface<LifeCase> {
protected:
    // The stopwatch runs from the home panel's first showing; a move to the background and back makes
    // the start of the case's first period exact.
    void SetUp() override {
        HeadlessWorld::SetUp();
        StartGame();
        RunSeconds(1.0);
        engine::World::Current().SendApplicationPause(true);
        base_ = PlayerPrefs::GetInt("OnlineTime", -1);
        engine::World::Current().SendApplicationPause(false);
    }
    void Do(const LifeStep& step) {
        engine::World& world = engine::World::Current();
        switch (step.kind) {
            case LifeStep::Kind::Run:
                RunSeconds(step.seconds);
                break;
            case LifeStep::Kind::Background:
                world.SendApplicationPause(true);
                break;
            case LifeStep::Kind::Foreground:
                world.SendApplicationPause(false);
                break;
            case LifeStep::Kind::Quit:
                world.SendApplicationQuit();
                break;
            case LifeStep::Kind::QuitDialog:
                PressKey(engine::KeyCode::Escape);
                RunSeconds(0.5);  // the dialog shows 0.4 s after the key
                Tap("Canvas/UI/KUI_HintPanel/Exit_Game/BG/Btn_Exit");
                ASSERT_TRUE(Device().QuitRequested());
                world.SendApplicationQuit();
                break;
        }
    }
    int32_t base_ = 0;
};

TEST_P(OnlineTimeLifecycle, AddsUpTheSecondsInTheForeground) {
    ASSERT_GE(base_, 1);
    for (const LifeStep& step : GetParam().steps)
        Do(step);
    EXPECT_EQ(PlayerPrefs::GetInt("OnlineTime", -1), base_ + GetParam().secondsAdded);
}

const LifeCase kLifeCases[] = {
    {"TheBackgroundSavesTheWholeSeconds", {Run(3.5), kBackground}, 3},
    {"TimeInTheBackgroundIsNotCounted",
     {Run(2.5), kBackground, Run(4.0), kForeground, Run(3.5), kBackground},
     5},
    {"TheBackgroundTwiceSavesTheSameTotal", {Run(3.5), kBackground, Run(2.0), kBackground}, 3},
    {"AQuitSavesTheWholeSeconds", {Run(4.5), kQuit}, 4},
    {"AQuitInTheBackgroundAddsNothing", {Run(2.5), kBackground, Run(3.0), kQuit}, 2},
    {"AQuitAfterAReturnCountsTheNewPeriod",
     {Run(2.5), kBackground, Run(3.0), kForeground, Run(1.5), kQuit},
     3},
    // The key, the dialog's 0.5 s and the tap add under a second to the 3 s before.
    {"TheQuitDialogsExitSavesTheSecondsUpToIt", {Run(3.0), kQuitDialog}, 3},
};

INSTANTIATE_TEST_SUITE_P(Cases, OnlineTimeLifecycle, ::testing::ValuesIn(kLifeCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(EnemyAttackedRangNum, SetsTheEasedDigitsOnlyOnMultiplesOfTen) {
    EnemyAttacked* director = EnemyAttacked::m_Instance();
    PlayerDate::mPlayLevel = 15;
    director->GetRangNum();
    EXPECT_EQ(director->rangNumOne, 0);
    EXPECT_EQ(director->rangNumTwo, 0);
    PlayerDate::mPlayLevel = 30;
    director->GetRangNum();
    EXPECT_EQ(director->rangNumOne, 1);
    EXPECT_EQ(director->rangNumTwo, 2);
}

}  // namespace

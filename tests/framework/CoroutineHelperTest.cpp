/*
 * Schedules callbacks on the game-wide CoroutineHelper and steps the world frame by frame to see
 * when they run. Each scheduling call returns an id and enters a unit in mList, which leaves the
 * list when its waiting is over, even if StopEvent has cancelled the callback. Stop without an
 * argument empties the list at once. Timer and TimeOver work differently: they schedule nothing
 * and must be called every frame.
 */
#include "framework/CoroutineHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Frames are 1/60 s; the host is the game-wide one, so every test forgets what it left pending.
class DelayedCalls : public ::testing::Test {
protected:
    // The time scale is global state, so it is set both before and after each test in case one
    // leaves it at 0 or 2.
    void SetUp() override {
        Time::SetTimeScale(1.0f);
        helper_ = CoroutineHelper::Instance();
    }
    void TearDown() override {
        Time::SetTimeScale(1.0f);
        // Pending callbacks hold references to locals of the finished test, so running them later
        // would touch dead variables.
        CoroutineHelper::Instance()->Stop();
    }

    // Tells whether the unit is still waiting, which is not the same as whether its callback will
    // run.
    bool Pending(int32_t id) const { return helper_->mList.count(id) != 0; }
    static void Frames(int32_t n) { World::Current().RunFrames(n); }

    CoroutineHelper* helper_ = nullptr;
};

}  // namespace

TEST_F(DelayedCalls, TheHostIsOneObjectKeptAcrossSceneLoads) {
    GameObject* host = helper_->GetGameObject();
    EXPECT_EQ(host->Name(), "CortineHelper");
    EXPECT_EQ(host->GetScene(), World::Current().Scenes().KeptScene());
    EXPECT_EQ(CoroutineHelper::Instance(), helper_);
}

TEST_F(DelayedCalls, AFrameDelayOfZeroCallsBackBeforeItReturns) {
    int calls = 0;
    const int32_t id = helper_->DelayRunByFrame(0, [&calls] { ++calls; });
    EXPECT_EQ(calls, 1);
    // The unit is already gone when the id comes back, so the id is of no use for cancelling.
    EXPECT_FALSE(Pending(id));
}

TEST_F(DelayedCalls, AFrameDelayCallsBackAfterThatManyFrames) {
    for (int32_t frames : {1, 3}) {
        int calls = 0;
        const int32_t id = helper_->DelayRunByFrame(frames, [&calls] { ++calls; });
        EXPECT_TRUE(Pending(id));
        // Stopping one frame short pins the exact frame: for a delay of 3, nothing after 2 frames
        // and the call on the third.
        Frames(frames - 1);
        EXPECT_EQ(calls, 0) << frames;
        Frames(1);
        EXPECT_EQ(calls, 1) << frames;
        EXPECT_FALSE(Pending(id));
    }
}

TEST_F(DelayedCalls, TextCallbacksReceiveTheirData) {
    std::vector<std::string> got;
    helper_->DelayRunByFrame(
        0, [&got](std::string s) { got.push_back(s); }, "now");
    helper_->DelayRunByFrame(
        2, [&got](std::string s) { got.push_back(s); }, "framed");
    helper_->DelayRunByTime(
        0.5f, [&got](std::string s) { got.push_back(s); }, "timed");
    EXPECT_EQ(got, (std::vector<std::string>{"now"}));
    // 30 frames are 0.5 seconds, just enough for the timed call; the framed one ran on frame 2.
    Frames(30);
    EXPECT_EQ(got, (std::vector<std::string>{"now", "framed", "timed"}));
}

TEST_F(DelayedCalls, ATimeDelayFollowsScaledGameTime) {
    int calls = 0;
    const int32_t id = helper_->DelayRunByTime(1.0f, [&calls] { ++calls; });
    Time::SetTimeScale(0.0f);
    Frames(120);
    EXPECT_EQ(calls, 0) << "game time stands still at time scale 0";
    Time::SetTimeScale(2.0f);
    // At scale 2 each frame adds 1/30 second, so the delay of 1 second needs 30 frames; the 120
    // frames at scale 0 added nothing.
    Frames(29);
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1) << "half a second of real time at time scale 2";
    EXPECT_FALSE(Pending(id));
}

TEST_F(DelayedCalls, StopEventCancelsAPendingCallAndIgnoresAFinishedOne) {
    int calls = 0;
    const int32_t id = helper_->DelayRunByTime(0.5f, [&calls] { ++calls; });
    helper_->StopEvent(id);
    EXPECT_TRUE(Pending(id)) << "the wait runs on";
    Frames(30);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(Pending(id)) << "and the unit goes when its time is up";

    const int32_t done = helper_->DelayRunByFrame(0, [&calls] { ++calls; });
    helper_->StopEvent(done);
    // An id that belongs to no unit is ignored as well.
    helper_->StopEvent(9'999'999);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Pending(done));
}

// StopEvent works on callbacks without data; one that takes a text still runs after it, so such a
// call cannot be cancelled by id.
TEST_F(DelayedCalls, StopEventLeavesTextCallbacksAlone) {
    std::string got;
    const int32_t id = helper_->DelayRunByTime(
        0.25f, [&got](std::string s) { got = s; }, "still");
    helper_->StopEvent(id);
    Frames(15);
    EXPECT_EQ(got, "still");
}

TEST_F(DelayedCalls, ARepeatedDelayCallsAtEachInterval) {
    std::vector<int64_t> callFrames;
    const int64_t start = Time::FrameCount();
    const int32_t id =
        helper_->NewDelayRunByTime(0.5f, 3, [&] { callFrames.push_back(Time::FrameCount() - start); });
    Frames(120);
    // Each interval of 0.5 seconds is 30 frames, counted from the previous call.
    EXPECT_EQ(callFrames, (std::vector<int64_t>{30, 60, 90}));
    EXPECT_FALSE(Pending(id));
}

TEST_F(DelayedCalls, StopEventAfterTheFirstRepeatSkipsTheRest) {
    int calls = 0;
    const int32_t id = helper_->NewDelayRunByTime(0.5f, 3, [&calls] { ++calls; });
    Frames(30);
    EXPECT_EQ(calls, 1);
    helper_->StopEvent(id);
    // Three intervals end on frame 90. These 59 frames reach frame 89, so the unit is still listed
    // until one more has run.
    Frames(59);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Pending(id)) << "the remaining waits still run";
    Frames(1);
    EXPECT_FALSE(Pending(id));
}

TEST_F(DelayedCalls, ARepeatedDelayOfNoCountEndsAtOnce) {
    // Zero and negative counts behave alike: an id is handed out, but the callback does not run.
    for (int32_t count : {0, -2}) {
        int calls = 0;
        const int32_t id = helper_->NewDelayRunByTime(0.1f, count, [&calls] { ++calls; });
        EXPECT_FALSE(Pending(id)) << count;
        Frames(30);
        EXPECT_EQ(calls, 0) << count;
    }
}

// Calls that finish at once use up an id too, so ids show the order of scheduling whatever the
// kind of delay.
TEST_F(DelayedCalls, IdsRiseByOneAcrossAllKinds) {
    const int32_t first = helper_->DelayRunByTime(1.0f, [] {});
    EXPECT_EQ(helper_->DelayRunByFrame(0, [] {}), first + 1);
    EXPECT_EQ(helper_->NewDelayRunByTime(1.0f, 2, [] {}), first + 2);
    EXPECT_EQ(helper_->DelayRunByFrame(
                  1, [](std::string) {}, "x"),
              first + 3);
    EXPECT_EQ(helper_->GetMIdIndex(), first + 3);
    EXPECT_GE(first, 1);
}

TEST_F(DelayedCalls, StopAbandonsEveryPendingCallButNotLaterOnes) {
    int calls = 0;
    helper_->DelayRunByTime(0.1f, [&calls] { ++calls; });
    helper_->DelayRunByFrame(2, [&calls] { ++calls; });
    helper_->NewDelayRunByTime(0.1f, 5, [&calls] { ++calls; });
    helper_->Stop();
    // Unlike StopEvent, this removes the units immediately instead of letting their waits run out.
    EXPECT_TRUE(helper_->mList.empty());
    Frames(60);
    EXPECT_EQ(calls, 0);

    helper_->DelayRunByFrame(1, [&calls] { ++calls; });
    Frames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(DelayedCalls, ACallbackMayStopEverythingOrScheduleMore) {
    std::vector<std::string> trace;
    // Both timed calls fall due on frame 30 and this one was scheduled first, so its Stop must
    // also reach a call due in the same frame. What it schedules after Stop belongs to a fresh
    // list and survives.
    helper_->DelayRunByTime(0.5f, [this, &trace] {
        trace.push_back("stopper");
        helper_->Stop();
        helper_->DelayRunByFrame(0, [&trace] { trace.push_back("scheduled inside"); });
        helper_->DelayRunByFrame(1, [&trace] { trace.push_back("next frame"); });
    });
    helper_->DelayRunByTime(0.5f, [&trace] { trace.push_back("stopped"); });
    // Frame 31 is needed for the one-frame delay that was scheduled during frame 30.
    Frames(31);
    EXPECT_EQ(trace, (std::vector<std::string>{"stopper", "scheduled inside", "next frame"}));
    EXPECT_TRUE(helper_->mList.empty());
}

TEST_F(DelayedCalls, BeginRunsAnActionOnTheNextFrame) {
    int calls = 0;
    helper_->Begin([&calls] { ++calls; });
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    Frames(3);
    EXPECT_EQ(calls, 1);
}

namespace {

// Endless on purpose: it ends only when it is stopped from outside. The counter must outlive the
// routine, as it is held by pointer.
Routine CountSteps(int* steps) {
    for (;;) {
        ++*steps;
        co_await NextFrame();
    }
}

}  // namespace

TEST_F(DelayedCalls, BeginAndStopRunAnyRoutineOnTheHost) {
    int steps = 0;
    const Coroutine routine = helper_->Begin(CountSteps(&steps));
    // Begin runs the routine up to its first wait before returning, so one step is counted without
    // a frame; an action passed to Begin waits for the next frame instead.
    EXPECT_EQ(steps, 1);
    Frames(2);
    EXPECT_EQ(steps, 3);
    helper_->Stop(routine);
    Frames(2);
    EXPECT_EQ(steps, 3);
}

namespace {

// Drives `tick` once per frame of 0.25 s and returns the calls (1-based) on which the action ran.
template <class Tick>
std::vector<int> CallsThatFired(int frames, Tick tick) {
    std::vector<int> fired;
    for (int call = 1; call <= frames; ++call) {
        World::Current().Step(0.25);
        // The action is rebuilt on every call, so the recorded number is that of the call on which
        // it ran, not of the one that started the interval.
        tick([&fired, call] { fired.push_back(call); });
    }
    return fired;
}

}  // namespace

TEST_F(DelayedCalls, TimerFiresOneIntervalAfterTheStartAndThenEveryInterval) {
    float added = 0.0f;
    const std::vector<int> fired =
        CallsThatFired(13, [&added](std::function<void()> act) { CoroutineHelper::Timer(added, 1.0f, act); });
    // The interval counts from the first call. Four steps of 0.25 seconds later is call 5, then 9
    // and 13. The caller owns the state in `added`, so separate timers do not mix.
    EXPECT_EQ(fired, (std::vector<int>{5, 9, 13}));
}

TEST_F(DelayedCalls, TimeOverSharesOneAccumulatorAmongItsCallers) {
    // The accumulator lives on the shared host and may hold a rest from earlier use, so it is
    // cleared first.
    helper_->overtime = 0.0f;
    int byA = 0;
    int byB = 0;
    for (int call = 1; call <= 8; ++call) {
        World::Current().Step(0.25);
        if (call % 2 == 1) {
            helper_->TimeOver(1.0f, [&byA] { ++byA; });
        } else {
            helper_->TimeOver(1.0f, [&byB] { ++byB; });
        }
    }
    // Both callers add to the same sum, and whoever calls when it reaches 1 second gets the
    // action. Calls 4 and 8 are even, so A misses out although it calls just as often.
    EXPECT_EQ(byA, 0);
    EXPECT_EQ(byB, 2) << "the fourth and eighth calls overall reach one second";
}

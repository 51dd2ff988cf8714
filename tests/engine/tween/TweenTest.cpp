/*
 * Covers the life of a single tween: delay, start, updates, loops, pause, kill, loss of its target
 * and completion. Most tests animate a Probe, whose getter and setter stand in for a real property
 * and log the writes; the others use the fixture's object through Tweens. Time moves only when a
 * test steps it, through Step for equal scaled and unscaled time or through World where the time
 * scale matters. Step sizes are picked so that the expected values can be worked out by hand.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "support/EngineWorld.h"

using namespace engine;

namespace {

// A world with the tween system installed and one object to animate.
class TweenTest : public EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        InstallTweens();
        object_ = GameObject::Create("Tweened");
    }
    void TearDown() override {
        // Probes are locals of the test body and are gone by now, so a tween left in the system
        // would write through a dangling pointer.
        TweenSystem::Instance().KillAll();
        EngineWorld::TearDown();
    }
    Transform* Trans() const { return object_->GetTransform(); }
    // One pass of the tween system with the same scaled and unscaled time.
    static void Step(double seconds) { TweenSystem::Instance().Step(seconds, seconds); }

    GameObject* object_ = nullptr;
};

// A plain float behind a getter and setter, with the values it was set to.
struct Probe {
    float value = 0.0f;
    // Tells a tween that has not written yet from one that wrote the value already there.
    std::vector<float> writes;
    TweenHandle To(float end, float duration) {
        // Both lambdas capture this, so a Probe must neither move nor die while its tween can
        // still run.
        return Tween::To<float>([this] { return value; },
                                [this](const float& v) {
                                    value = v;
                                    writes.push_back(v);
                                },
                                end, duration);
    }
};

}  // namespace

TEST_F(TweenTest, EndsOnEndValueAfterOneHugeStep) {
    Trans()->SetLocalPosition({0.1f, 0.2f, 0.3f});
    // Thirds and tenths have no exact float form, so the exact comparison below holds only if the
    // last write is the end value itself and not a sum that rounds near it.
    const Vector3 end{1.0f / 3.0f, 7.7f, -2.9f};
    bool completed = false;
    Tweens::LocalPosition(Trans(), end, 0.7f).SetEase(Ease::OutElastic).OnComplete([&] { completed = true; });
    Step(10.0);
    EXPECT_EQ(Trans()->LocalPosition(), end);
    EXPECT_TRUE(completed);
    EXPECT_EQ(TweenSystem::Instance().ActiveCount(), 0u);
}

TEST_F(TweenTest, ReadsItsStartValueWhenTheDelayRunsOut) {
    Probe probe;
    probe.To(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Step(0.25);
    EXPECT_TRUE(probe.writes.empty());
    probe.value = 2.0f;  // changed during the delay: the tween starts from here
    Step(0.5);           // 0.25 s into the tween itself
    // A quarter of the way from 2 to 10 is 4; a start value read at creation would have given 2.5.
    EXPECT_FLOAT_EQ(probe.value, 4.0f);
    Step(0.75);
    EXPECT_EQ(probe.value, 10.0f);
}

TEST_F(TweenTest, CallsStartUpdateAndCompleteInThatOrder) {
    std::vector<std::string> calls;
    Probe probe;
    probe.To(1.0f, 0.2f)
        .SetDelay(0.1f)
        .OnStart([&] { calls.push_back("start"); })
        .OnUpdate([&] { calls.push_back("update"); })
        .OnComplete([&] { calls.push_back("complete"); });
    // The clock reads 0.05, 0.15, 0.25 and 0.35 s against a 0.1 s delay and a 0.2 s run. The first
    // pass stays inside the delay and calls nothing, the second starts and updates, and the last
    // updates before it completes.
    Step(0.05);
    Step(0.1);
    Step(0.1);
    Step(0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "update", "update", "update", "complete"}));
}

TEST_F(TweenTest, LoopsCarryTheLeftoverTimeIntoTheNextLoop) {
    struct Case {
        LoopType type;
        int loops;
        double step;
        float expected;
    };
    // A linear tween 0 -> 10 in 1 s.
    const Case cases[] = {
        {LoopType::Restart, 3, 1.25, 2.5f},      // second loop, a quarter in
        {LoopType::Yoyo, 3, 1.25, 7.5f},         // on the way back
        {LoopType::Yoyo, 2, 5.0, 0.0f},          // an even yoyo ends where it began
        {LoopType::Yoyo, 3, 5.0, 10.0f},         // an odd one at the end
        {LoopType::Incremental, 3, 1.5, 15.0f},  // the second loop runs 10 -> 20
        {LoopType::Incremental, 3, 9.0, 30.0f}, {LoopType::Restart, -1, 3.5, 5.0f},  // endless
    };
    for (const Case& c : cases) {
        Probe probe;
        probe.To(10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        Step(c.step);
        EXPECT_NEAR(probe.value, c.expected, 1e-4f) << static_cast<int>(c.type) << " x" << c.loops;
        // The probe dies at the end of this iteration, and the endless case would otherwise still
        // be writing to it.
        TweenSystem::Instance().KillAll();
    }
}

TEST_F(TweenTest, AnEndlessLoopSurvivesAHugeStep) {
    Probe probe;
    TweenHandle handle = probe.To(10.0f, 0.001f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    // About 100 million loops in one pass, so the loop count has to be computed rather than
    // walked. Only the range is checked: 0.001f is off by roughly 5 parts in 10^8, which over that
    // many loops shifts the position by several loops.
    Step(100000.0005);
    EXPECT_TRUE(handle.IsActive());
    EXPECT_GE(probe.value, 0.0f);
    EXPECT_LE(probe.value, 10.0f);
}

TEST_F(TweenTest, RelativeAndFromReadTheEndValueAgainstTheCurrentOne) {
    Probe relative;
    relative.value = 5.0f;
    relative.To(2.0f, 1.0f).SetRelative();
    Probe from;
    from.value = 5.0f;
    from.To(2.0f, 1.0f).From();
    // A pass of zero length starts both tweens without moving them on, which shows From writing
    // its start value. It then runs from 2 back to 5, while the relative one runs from 5 to 5 + 2
    // = 7.
    Step(0.0);
    EXPECT_EQ(from.value, 2.0f);  // jumps to the given value at once
    Step(1.0);
    EXPECT_EQ(relative.value, 7.0f);
    EXPECT_EQ(from.value, 5.0f);
}

TEST_F(TweenTest, KillStopsWithOrWithoutCompleting) {
    Probe plain;
    int plainCompletions = 0;
    TweenHandle a = plain.To(10.0f, 1.0f).OnComplete([&] { ++plainCompletions; });
    Probe completing;
    int completions = 0;
    TweenHandle b = completing.To(10.0f, 1.0f).OnComplete([&] { ++completions; });
    Step(0.5);
    a.Kill();
    b.Kill(true);
    // Long enough to finish either tween had it survived, so the counts also show that b does not
    // complete twice.
    Step(1.0);
    EXPECT_LT(plain.value, 10.0f);
    EXPECT_EQ(plainCompletions, 0);
    EXPECT_EQ(completing.value, 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
}

TEST_F(TweenTest, PauseHoldsTheValueUntilPlay) {
    Probe probe;
    TweenHandle handle = probe.To(10.0f, 1.0f).SetEase(Ease::Linear);
    Step(0.5);
    handle.Pause();
    EXPECT_TRUE(handle.IsActive());
    EXPECT_FALSE(handle.IsPlaying());
    // Ten times the remaining run. Paused time is not made up later: after Play, 0.25 s more gives
    // 7.5.
    Step(5.0);
    EXPECT_FLOAT_EQ(probe.value, 5.0f);
    handle.Play();
    Step(0.25);
    EXPECT_FLOAT_EQ(probe.value, 7.5f);
}

TEST_F(TweenTest, DiesWithItsTarget) {
    int calls = 0;
    TweenHandle handle =
        Tweens::LocalScale(Trans(), 2.0f, 1.0f).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
    Step(0.5);
    EXPECT_EQ(calls, 1);
    Object::DestroyImmediate(object_);
    // The destroyed object must not be reached through Trans() any more.
    object_ = nullptr;
    Step(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(handle.IsActive());
    handle.Kill(true);  // nothing left to complete
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, ScaledTweensStopAtTimeScaleZeroAndUnscaledOnesRunOn) {
    Probe scaled;
    scaled.To(10.0f, 1.0f).SetEase(Ease::Linear);
    Probe unscaled;
    unscaled.To(10.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    Time::SetTimeScale(0.0f);
    // Steps the world and not the tween system, because the Step helper passes the same time for
    // both clocks and would hide the time scale.
    World::Current().Step(0.25);
    EXPECT_EQ(scaled.value, 0.0f);
    EXPECT_FLOAT_EQ(unscaled.value, 2.5f);
    // The scale is global state, so it is put back for the second half and for later tests.
    Time::SetTimeScale(1.0f);
    World::Current().Step(0.25);
    EXPECT_FLOAT_EQ(scaled.value, 2.5f);
    EXPECT_FLOAT_EQ(unscaled.value, 5.0f);
}

TEST_F(TweenTest, ATweenStartedFromACompletionRunsFromTheNextPass) {
    Probe first;
    Probe second;
    first.To(1.0f, 0.125f).OnComplete([&] { second.To(1.0f, 0.125f).SetEase(Ease::Linear); });
    Step(0.125);
    // The second tween is created in the middle of the pass that ends the first. An entry here
    // would mean that it had joined that same pass.
    EXPECT_TRUE(second.writes.empty());
    Step(0.0625);
    EXPECT_FLOAT_EQ(second.value, 0.5f);
}

TEST_F(TweenTest, FollowsACustomCurve) {
    Probe probe;
    // Up to 2 at half time, back to 1 at the end.
    AnimationCurve curve(
        std::vector<Keyframe>{{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 2.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    probe.To(10.0f, 1.0f).SetEase(curve);
    Step(0.5);
    // The curve gives 2 at half time, and 0 + 10 * 2 = 20, so eased values above 1 are not
    // clamped.
    EXPECT_NEAR(probe.value, 20.0f, 1e-4f);
    Step(0.5);
    EXPECT_EQ(probe.value, 10.0f);
}

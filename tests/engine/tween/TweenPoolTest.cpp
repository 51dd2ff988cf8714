#include "engine/tween/TweenPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "support/EngineWorld.h"

using namespace engine;

namespace {

class TweenPoolTest : public EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        InstallTweens();
        TweenPool<float>::Clear();
    }
    void TearDown() override {
        TweenSystem::Instance().KillAll();
        TweenPool<float>::Clear();
        EngineWorld::TearDown();
    }
    static void Step(double seconds) { TweenSystem::Instance().Step(seconds, seconds); }
};

// A float behind a getter and setter, with every value it was set to.
struct Probe {
    float value = 0.0f;
    std::vector<float> writes;
    TweenHandle To(float end, float duration) {
        return Tween::To<float>([this] { return value; },
                                [this](const float& v) {
                                    value = v;
                                    writes.push_back(v);
                                },
                                end, duration);
    }
};

// Runs a plain 1 s tween to 10 in quarter steps and gives what it wrote and its callback counts.
struct PlainRun {
    std::vector<float> writes;
    int starts = 0;
    int completions = 0;
};
PlainRun RunPlain(Probe& probe, Tween** used) {
    PlainRun run;
    TweenHandle handle = probe.To(10.0f, 1.0f);
    handle.OnStart([&run] { ++run.starts; }).OnComplete([&run] { ++run.completions; });
    if (used != nullptr) *used = handle.Get().get();
    for (int i = 0; i < 5; ++i)
        TweenSystem::Instance().Step(0.25, 0.25);
    run.writes = probe.writes;
    return run;
}

}  // namespace

TEST_F(TweenPoolTest, AnEndedTweenIsHandedOutAgainAsIfItWereNew) {
    Probe fresh;
    Tween* first = nullptr;
    const PlainRun expected = RunPlain(fresh, &first);
    ASSERT_EQ(TweenPool<float>::FreeCount(), 1u);

    // The same tween used with every setting changed, then ended.
    Probe dirty;
    dirty.value = 3.0f;
    GameObject* target = GameObject::Create("Target");
    int dirtyCalls = 0;
    TweenHandle used = dirty.To(2.0f, 0.5f);
    ASSERT_EQ(used.Get().get(), first);
    used.SetEase(AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f))
        .SetDelay(0.3f)
        .SetLoops(3, LoopType::Yoyo)
        .SetUpdate(true)
        .SetRelative()
        .SetTarget(Ref<Object>(target))
        .OnUpdate([&dirtyCalls] { ++dirtyCalls; })
        .OnComplete([&dirtyCalls] { ++dirtyCalls; });
    Step(0.4);
    used.Pause();
    used.Kill();
    Step(0.0);
    ASSERT_EQ(TweenPool<float>::FreeCount(), 1u);
    const int callsBefore = dirtyCalls;

    // Reused, it runs exactly as the fresh one did: default ease, no delay, one loop, scaled time,
    // an absolute end value, playing, and none of the earlier callbacks.
    Probe again;
    Tween* reused = nullptr;
    const PlainRun run = RunPlain(again, &reused);
    EXPECT_EQ(reused, first);
    EXPECT_EQ(run.writes, expected.writes);
    EXPECT_EQ(run.starts, 1);
    EXPECT_EQ(run.completions, 1);
    EXPECT_EQ(dirtyCalls, callsBefore);

    // Time scale 0 holds it: it is a scaled tween again.
    Probe held;
    held.To(1.0f, 1.0f);
    Time::SetTimeScale(0.0f);
    World::Current().Step(0.5);
    Time::SetTimeScale(1.0f);
    EXPECT_TRUE(held.writes.empty() || held.writes.back() == 0.0f);
}

TEST_F(TweenPoolTest, AKilledTweenNeverCallsBackThroughItsReusedSlot) {
    Probe earlier;
    int earlierCalls = 0;
    TweenHandle killed =
        earlier.To(5.0f, 1.0f).OnUpdate([&earlierCalls] { ++earlierCalls; }).OnComplete([&earlierCalls] {
            ++earlierCalls;
        });
    Tween* slot = killed.Get().get();
    Step(0.25);
    killed.Kill();
    Step(0.25);  // swept and back in the pool
    const int callsAtKill = earlierCalls;

    Probe later;
    int completions = 0;
    TweenHandle reused = later.To(1.0f, 0.5f).OnComplete([&completions] { ++completions; });
    ASSERT_EQ(reused.Get().get(), slot);
    Step(1.0);
    EXPECT_EQ(earlierCalls, callsAtKill);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(later.value, 1.0f);
    EXPECT_LT(earlier.value, 5.0f);
}

TEST_F(TweenPoolTest, AHandleOfAnEarlierUseNoLongerReachesTheTween) {
    Probe earlier;
    TweenHandle stale = earlier.To(1.0f, 0.25f);
    const uint32_t firstUse = stale.Get()->Generation();
    Step(0.25);  // completes, swept, pooled
    EXPECT_FALSE(stale.IsActive());
    EXPECT_EQ(stale.Get(), nullptr);

    Probe later;
    int completions = 0;
    TweenHandle current = later.To(10.0f, 1.0f).SetEase(Ease::Linear);
    ASSERT_NE(current.Get(), nullptr);
    EXPECT_GT(current.Get()->Generation(), firstUse);
    // Every call through the stale handle does nothing to the tween's new use.
    stale.Kill(true);
    stale.Pause();
    stale.SetDelay(5.0f).SetLoops(-1).OnComplete([&completions] { completions += 100; });
    EXPECT_EQ(stale.Get(), nullptr);
    EXPECT_FALSE(stale.IsPlaying());
    current.OnComplete([&completions] { ++completions; });
    Step(0.5);
    EXPECT_FLOAT_EQ(later.value, 5.0f);
    EXPECT_TRUE(current.IsPlaying());
    Step(0.5);
    EXPECT_EQ(later.value, 10.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenPoolTest, ATweenHeldElsewhereOrInASequenceIsNotReused) {
    // A caller that keeps the tween itself still reads it after it ends.
    Probe probe;
    std::shared_ptr<Tween> kept = probe.To(1.0f, 0.25f).Get();
    Step(0.5);
    EXPECT_TRUE(kept->IsCompleted());
    EXPECT_EQ(TweenPool<float>::FreeCount(), 0u);
    Probe other;
    EXPECT_NE(other.To(1.0f, 0.25f).Get(), kept);
    EXPECT_TRUE(kept->IsCompleted());

    // Links belong to their sequence and end with it.
    float a = 0.0f;
    float b = 0.0f;
    SequenceHandle sequence = Tweens::NewSequence();
    sequence.Append(Tween::To<float>([&a] { return a; }, [&a](const float& v) { a = v; }, 1.0f, 0.25f))
        .Append(Tween::To<float>([&b] { return b; }, [&b](const float& v) { b = v; }, 1.0f, 0.25f));
    Step(1.0);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_EQ(TweenPool<float>::FreeCount(), 1u);  // only `other`
}

TEST_F(TweenPoolTest, APooledTweenHoldsNothingOfItsLastUse) {
    // Whatever the callbacks captured is let go when the tween ends, even a capture whose destruction
    // starts another tween (it runs from the next pass).
    Probe next;
    struct StartsOnDestroy {
        Probe* probe = nullptr;
        ~StartsOnDestroy() {
            if (probe != nullptr) probe->To(1.0f, 0.5f).SetEase(Ease::Linear);
        }
    };
    auto captured = std::make_shared<int>(7);
    auto starter = std::make_shared<StartsOnDestroy>();
    starter->probe = &next;
    Probe probe;
    probe.To(1.0f, 0.25f).OnComplete([captured, starter] {});
    starter.reset();
    Step(0.25);
    EXPECT_EQ(captured.use_count(), 1);
    EXPECT_TRUE(next.writes.empty());
    Step(0.25);
    EXPECT_FLOAT_EQ(next.value, 0.5f);

    // A tween whose target died goes back too, without its target.
    GameObject* target = GameObject::Create("Scaled");
    TweenHandle scale = Tweens::LocalScale(target->GetTransform(), 2.0f, 1.0f);
    Object::DestroyImmediate(target);
    const size_t before = TweenPool<Vector3>::FreeCount();
    Step(0.1);
    EXPECT_FALSE(scale.IsActive());
    EXPECT_EQ(TweenPool<Vector3>::FreeCount(), before + 1);
}

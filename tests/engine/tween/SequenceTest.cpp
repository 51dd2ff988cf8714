/*
 * Runs sequences of linked tweens on a hand-driven clock and checks what each link has written at
 * chosen moments. Tests build a sequence from Linear links, advance it with Step and read the
 * plain floats and call logs that the lambdas captured by reference. The handle is mostly dropped,
 * as the tween system keeps a started sequence running by itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "support/EngineWorld.h"

using namespace engine;

namespace {

class SequenceTest : public EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        InstallTweens();
    }
    void TearDown() override {
        // Tweens still in the shared system refer to locals of a test body that has already
        // returned, so they must go before anything steps again.
        TweenSystem::Instance().KillAll();
        EngineWorld::TearDown();
    }
    static void Step(double seconds) { TweenSystem::Instance().Step(seconds, seconds); }

    // Holds value by reference, so the float must outlive the tween. The linear ease makes midway
    // values plain fractions; a later SetEase replaces it.
    TweenHandle Linear(float& value, float end, float duration) {
        return Tween::To<float>([&value] { return value; }, [&value](const float& v) { value = v; }, end,
                                duration)
            .SetEase(Ease::Linear);
    }
};

}  // namespace

TEST_F(SequenceTest, AppendedLinksRunOneAfterAnotherAndJoinedOnesBeside) {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    // a runs from 0 to 1 s, b from 1 to 2 s, and c starts with b and runs to 3 s.
    Tweens::NewSequence()
        .Append(Linear(a, 10.0f, 1.0f))
        .Append(Linear(b, 10.0f, 1.0f))
        .Join(Linear(c, 10.0f, 2.0f));
    Step(0.5);
    EXPECT_FLOAT_EQ(a, 5.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(c, 0.0f);
    Step(1.0);
    EXPECT_EQ(a, 10.0f);
    EXPECT_FLOAT_EQ(b, 5.0f);
    EXPECT_FLOAT_EQ(c, 2.5f);
}

TEST_F(SequenceTest, IntervalsCallbacksAndInsertsKeepTheirTimes) {
    std::vector<std::string> calls;
    float a = 0.0f;
    float inserted = 0.0f;
    // "begin" falls at 0 s, "after interval" at 0.5 s, a runs from 0.5 to 1 s and the inserted
    // link from 0.25 to 0.75 s. Insert does not push the end out, so completion comes at 1 s.
    Tweens::NewSequence()
        .AppendCallback([&] { calls.push_back("begin"); })
        .AppendInterval(0.5f)
        .AppendCallback([&] { calls.push_back("after interval"); })
        .Append(Linear(a, 1.0f, 0.5f))
        .Insert(0.25f, Linear(inserted, 1.0f, 0.5f))
        .OnComplete([&] { calls.push_back("complete"); });
    Step(0.4);
    EXPECT_EQ(calls, (std::vector<std::string>{"begin"}));
    // 0.15 s into a 0.5 s link gives 0.3.
    EXPECT_NEAR(inserted, 0.3f, 1e-5f);
    Step(0.2);
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "after interval"}));
    Step(0.4);
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "after interval", "complete"}));
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(inserted, 1.0f);
}

TEST_F(SequenceTest, EveryLinkEndsOnItsValueAfterOneHugeStep) {
    float a = 0.0f;
    float b = 0.0f;
    int completions = 0;
    Tweens::NewSequence()
        .Append(Linear(a, 3.3f, 0.3f).SetEase(Ease::OutBounce))
        .Append(Linear(b, -7.1f, 0.4f).SetEase(Ease::InOutBack))
        .OnComplete([&] { ++completions; });
    Step(10.0);
    EXPECT_EQ(a, 3.3f);
    EXPECT_EQ(b, -7.1f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(TweenSystem::Instance().ActiveCount(), 0u);
}

TEST_F(SequenceTest, RestartLoopsReplayTheLinksFromTheirFirstStartValues) {
    float a = 0.0f;
    std::vector<std::string> calls;
    Tweens::NewSequence()
        .Append(Linear(a, 10.0f, 1.0f))
        .AppendCallback([&] { calls.push_back("end of loop"); })
        .SetLoops(2);
    // One full loop plus 0.25 s. If the link read its start again, it would run from 10 to 10 and
    // never show 2.5.
    Step(1.25);
    EXPECT_NEAR(a, 2.5f, 1e-4f);
    EXPECT_EQ(calls.size(), 1u);
    Step(1.0);
    EXPECT_EQ(a, 10.0f);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(SequenceTest, ALinkDiesWithItsTargetAndTheRestRunsOn) {
    GameObject* doomed = GameObject::Create("Doomed");
    float b = 0.0f;
    bool completed = false;
    Tweens::NewSequence()
        .Append(Tweens::LocalScale(doomed->GetTransform(), 2.0f, 1.0f))
        .Append(Linear(b, 1.0f, 1.0f))
        .OnComplete([&] { completed = true; });
    Step(0.5);
    Object::DestroyImmediate(doomed);
    // Brings the clock to 2.5 s, past the 2 s total, so the result does not depend on whether the
    // dead link's remaining time still counts.
    Step(2.0);
    EXPECT_EQ(b, 1.0f);
    EXPECT_TRUE(completed);
}

/*
 * Checks when routines run, wait and stop. A test hands a `Routine` to a `Host` through
 * `StartCoroutine`, moves time on with `RunFrames`, and reads a counter or trace that the routine
 * writes through a pointer. The expected counts rest on 60 frames a second. The time scale is
 * static, so the tests that change it set it back to 1.
 */
#include "engine/routine/Routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Script.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

class Host : public Script {
    LANEKEEP_COMPONENT(Host)
};

Host* MakeHost() {
    return GameObject::Create("Host")->AddComponent<Host>();
}

// Endless, so it runs until something stops it. The first count falls in the start call and one
// more in each frame, so n frames give n + 1. `steps` must stay valid for as long as the routine
// can be resumed.
Routine CountFrames(int* steps) {
    for (;;) {
        ++*steps;
        co_await NextFrame();
    }
}

Routine AfterSeconds(float seconds, int* calls) {
    co_await WaitForSeconds(seconds);
    ++*calls;
}

Routine AfterRealSeconds(float seconds, int* calls) {
    co_await WaitForSecondsRealtime(seconds);
    ++*calls;
}

Routine Child(std::vector<std::string>* trace) {
    trace->push_back("child start");
    co_await WaitForFrames(2);
    trace->push_back("child end");
}

Routine Parent(std::vector<std::string>* trace) {
    trace->push_back("parent start");
    co_await Child(trace);
    trace->push_back("parent after child");
}

}  // namespace

TEST(Routine, RunsItsFirstStepInsideTheStartCall) {
    int steps = 0;
    MakeHost()->StartCoroutine(CountFrames(&steps));
    EXPECT_EQ(steps, 1);
    World::Current().RunFrames(3);
    EXPECT_EQ(steps, 4);
}

TEST(Routine, ScaledWaitsStandStillAtTimeScaleZero) {
    int calls = 0;
    MakeHost()->StartCoroutine(AfterSeconds(1.0f, &calls));
    Time::SetTimeScale(0.0f);
    World::Current().RunFrames(120);
    EXPECT_EQ(calls, 0);
    Time::SetTimeScale(2.0f);
    // Each frame now adds 2 / 60 s of game time: 29 frames make about 0.97 s and the 30th reaches
    // 1 s. The 120 frames at scale 0 have added nothing.
    World::Current().RunFrames(29);
    EXPECT_EQ(calls, 0);
    World::Current().RunFrames(1);
    EXPECT_EQ(calls, 1) << "at time scale 2 one second of game time passes in half a second";
    Time::SetTimeScale(1.0f);
}

TEST(Routine, RealtimeWaitsIgnoreTheTimeScale) {
    int calls = 0;
    MakeHost()->StartCoroutine(AfterRealSeconds(0.5f, &calls));
    Time::SetTimeScale(0.0f);
    World::Current().RunFrames(30);
    EXPECT_EQ(calls, 1);
    Time::SetTimeScale(1.0f);
}

TEST(Routine, WaitsForAChildRoutineToEnd) {
    std::vector<std::string> trace;
    MakeHost()->StartCoroutine(Parent(&trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"parent start", "child start"}));
    // The child ends in the second frame and the parent goes on within that same frame, so
    // returning from a child costs no extra one.
    World::Current().RunFrames(2);
    EXPECT_EQ(trace,
              (std::vector<std::string>{"parent start", "child start", "child end", "parent after child"}));
}

struct StopCase {
    const char* name;
    void (*stop)(Host*, Coroutine);
    friend std::ostream& operator<<(std::ostream& os, const StopCase& c) { return os << c.name; }
};

class RoutineStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(RoutineStops, NoFurtherStepRuns) {
    int steps = 0;
    Host* host = MakeHost();
    const Coroutine c = host->StartCoroutine(CountFrames(&steps));
    World::Current().RunFrames(1);
    ASSERT_EQ(steps, 2);
    // After the cases that destroy the object or the script, `host` is a dangling pointer, so
    // nothing below may use it.
    GetParam().stop(host, c);
    World::Current().RunFrames(3);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(World::Current().Routines().Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Routine, RoutineStops,
    ::testing::Values(
        StopCase{"StopCoroutine", [](Host* h, Coroutine c) { h->StopCoroutine(c); }},
        StopCase{"StopAllCoroutines", [](Host* h, Coroutine) { h->StopAllCoroutines(); }},
        StopCase{"HostDeactivated", [](Host* h, Coroutine) { h->GetGameObject()->SetActive(false); }},
        StopCase{"HostDestroyed", [](Host* h, Coroutine) { Object::DestroyImmediate(h->GetGameObject()); }},
        StopCase{"ScriptDestroyed", [](Host* h, Coroutine) { Object::DestroyImmediate(h); }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(Routine, CanStopItselfFromInsideAStep) {
    struct Self {
        // The parameters of a static function are copied into the coroutine's own frame, whereas a
        // lambda's captures would live in the lambda object.
        static Routine Run(Host* host, int* steps) {
            const Ref<Host> ref(host);
            ++*steps;
            co_await NextFrame();
            ++*steps;
            // The routine is running while it stops itself, and a coroutine may only be destroyed
            // while suspended. The body therefore goes on to the next `co_await` and is not
            // resumed after it, so the third count never happens.
            if (ref) ref->StopAllCoroutines();
            co_await NextFrame();
            ++*steps;
        }
    };
    int steps = 0;
    Host* host = MakeHost();
    host->StartCoroutine(Self::Run(host, &steps));
    World::Current().RunFrames(5);
    EXPECT_EQ(steps, 2);
}

TEST(Routine, CannotStartOnAnInactiveHost) {
    int steps = 0;
    Host* host = MakeHost();
    host->GetGameObject()->SetActive(false);
    // Calling `CountFrames` only creates the routine; its body does not run until it is started,
    // so a refused start leaves `steps` at 0.
    EXPECT_FALSE(host->StartCoroutine(CountFrames(&steps)));
    EXPECT_EQ(steps, 0);
}

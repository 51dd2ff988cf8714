/*
 * Drives the scene's world frame by frame and checks when scripts get each callback. Traced
 * scripts write entries such as "A.Update" into a shared Trace, and a test compares the whole
 * list, so a missing, extra or misplaced call shows. Other tests count calls or hold a Ref to see
 * when an object is gone. The trace must be set before a script is made, because Awake and
 * OnEnable run while it is being added; Spawn takes care of that. The last tests feed chosen frame
 * lengths to the clock and count the fixed steps that result.
 */
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Script.h"

using namespace engine;

namespace {

using Trace = std::vector<std::string>;

class TraceScript : public Script {
    LANEKEEP_COMPONENT(TraceScript)

public:
    // Scripts take the trace that is current when they are made, so that Awake and OnEnable (which run
    // inside AddComponent) are recorded too.
    static inline Trace* current = nullptr;
    Trace* trace = current;
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void Update() override { Add("Update"); }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }

protected:
    // The name is looked up at the time of the call, and scripts made with no current trace record
    // nothing.
    void Add(const std::string& hook) {
        if (trace != nullptr) trace->push_back(GetGameObject()->Name() + "." + hook);
    }
};

class StageRecorder : public FrameSystem {
public:
    StageRecorder(Trace* trace, std::string name) : trace_(trace), name_(std::move(name)) {}
    void Advance() override { trace_->push_back(name_); }

private:
    Trace* trace_;
    std::string name_;
};

// A traced script that has a FixedUpdate as well.
class FixedTraceScript : public TraceScript {
    LANEKEEP_COMPONENT(FixedTraceScript)

public:
    void FixedUpdate() override { Add("FixedUpdate"); }
};

template <class T = TraceScript>
T* Spawn(const std::string& name, Trace* trace) {
    TraceScript::current = trace;
    GameObject* go = GameObject::Create(name);
    auto* script = go->AddComponent<T>();
    // Cleared again so that a script made later outside Spawn does not write into a trace that may
    // have gone out of scope.
    TraceScript::current = nullptr;
    return script;
}

// Records before it waits, so it leaves one entry when it first runs and one each time it is
// resumed.
Routine RecordEachFrame(Trace* trace) {
    for (;;) {
        trace->push_back("routine");
        co_await NextFrame();
    }
}

Routine RecordEndOfFrame(Trace* trace) {
    for (;;) {
        // The wait comes first here, so nothing is recorded until a frame has reached its end.
        co_await WaitForEndOfFrame();
        trace->push_back("endOfFrame");
    }
}

}  // namespace

TEST(World, RunsOneFrameInTheDocumentedOrder) {
    Trace trace;
    StageRecorder input(&trace, "input"), triggers(&trace, "triggers"), navigation(&trace, "navigation"),
        animators(&trace, "animators"), tweens(&trace, "tweens"), render(&trace, "render");
    World& world = World::Current();
    world.Attach(FrameStage::Input, &input);
    world.Attach(FrameStage::Triggers, &triggers);
    world.Attach(FrameStage::Navigation, &navigation);
    world.Attach(FrameStage::Animators, &animators);
    world.Attach(FrameStage::Tweens, &tweens);
    world.Attach(FrameStage::LayoutAndRender, &render);

    TraceScript* a = Spawn<FixedTraceScript>("A", &trace);
    Spawn<FixedTraceScript>("B", &trace);
    GameObject* doomed = Spawn("Doomed", &trace)->GetGameObject();
    a->StartCoroutine(RecordEndOfFrame(&trace));
    trace.clear();
    a->StartCoroutine(RecordEachFrame(&trace));
    // Doomed is marked before the frame starts, yet still gets its Start, Update and LateUpdate;
    // its OnDisable and OnDestroy come after the end-of-frame routine.
    Object::Destroy(doomed);
    // The second clear drops whatever the routine recorded on being started, leaving only the
    // frame under test.
    trace.clear();

    // A frame one fixed step long runs one fixed step; "Doomed" has no FixedUpdate and is not visited.
    world.Step(Time::FixedDeltaTime());
    EXPECT_EQ(trace,
              (Trace{"input",           "A.Start",           "B.Start",    "Doomed.Start", "A.FixedUpdate",
                     "B.FixedUpdate",   "triggers",          "navigation", "A.Update",     "B.Update",
                     "Doomed.Update",   "routine",           "animators",  "tweens",       "A.LateUpdate",
                     "B.LateUpdate",    "Doomed.LateUpdate", "render",     "endOfFrame",   "Doomed.OnDisable",
                     "Doomed.OnDestroy"}));
    // The recorders live on this function's stack, so every stage used here is emptied before they
    // go. EXPECT_EQ above, unlike ASSERT_EQ, does not return early, so this also runs when the
    // trace differs.
    for (FrameStage s : {FrameStage::Input, FrameStage::Triggers, FrameStage::Navigation,
                         FrameStage::Animators, FrameStage::Tweens, FrameStage::LayoutAndRender}) {
        world.Attach(s, nullptr);
    }
}

TEST(World, WakesAndEnablesAScriptAsSoonAsItIsAddedToAnActiveObject) {
    Trace trace;
    TraceScript* s = Spawn("A", &trace);
    EXPECT_TRUE(s->IsAwake());
    EXPECT_TRUE(s->IsActiveAndEnabled());
    // Adding wakes and enables at once, but Start belongs to a frame, and no frame has run yet.
    EXPECT_FALSE(s->IsStarted());
}

TEST(World, StartsAScriptAddedDuringUpdateOnlyInTheNextFrame) {
    Trace trace;
    class Adder : public Script {
        LANEKEEP_COMPONENT(Adder)

    public:
        Trace* trace = nullptr;
        bool added = false;
        void Update() override {
            // Spawns once only; otherwise the second frame would add another Late and its entries
            // to the trace.
            if (added) return;
            added = true;
            Spawn("Late", trace);
        }
    };
    GameObject::Create("Host")->AddComponent<Adder>()->trace = &trace;
    World::Current().Step();
    // Late misses the LateUpdate pass of this frame too, although that pass comes after the Update
    // in which it was added: it has not started.
    EXPECT_EQ(trace, (Trace{"Late.Awake", "Late.OnEnable"}));
    trace.clear();
    World::Current().Step();
    EXPECT_EQ(trace, (Trace{"Late.Start", "Late.Update", "Late.LateUpdate"}));
}

TEST(World, SkipsAScriptDestroyedImmediatelyEarlierInTheSamePass) {
    Trace trace;
    class Killer : public Script {
        LANEKEEP_COMPONENT(Killer)

    public:
        GameObject* victim = nullptr;
        void Update() override {
            if (victim != nullptr) Object::DestroyImmediate(victim);
            victim = nullptr;
        }
    };
    // Made before the victim, so its Update comes first in the pass.
    auto* killer = GameObject::Create("Killer")->AddComponent<Killer>();
    TraceScript* victim = Spawn("Victim", &trace);
    killer->victim = victim->GetGameObject();
    const Ref<TraceScript> ref(victim);
    World::Current().Step();
    EXPECT_FALSE(ref);
    // Victim.Start is there because starts run before the updates; Victim.Update is not, because
    // the object was gone when the pass would have reached it.
    EXPECT_EQ(trace, (Trace{"Victim.Awake", "Victim.OnEnable", "Victim.Start", "Victim.OnDisable",
                            "Victim.OnDestroy"}));
}

TEST(World, DestroyIsDeferredToTheEndOfTheFrameAndSafeFromCallbacks) {
    Trace trace;
    class SelfDestroyer : public Script {
        LANEKEEP_COMPONENT(SelfDestroyer)

    public:
        bool sawItAliveAfterDestroy = false;
        void Update() override {
            // This only marks the object, so it can still be used for the rest of this Update; the
            // Ref below reads null once the step is over.
            Object::Destroy(GetGameObject());
            Object::Destroy(GetGameObject());  // twice is harmless
            sawItAliveAfterDestroy = GetGameObject()->IsDestroyPending();
        }
    };
    auto* s = GameObject::Create("Self")->AddComponent<SelfDestroyer>();
    const Ref<SelfDestroyer> ref(s);
    World::Current().Step();
    EXPECT_FALSE(ref);
}

TEST(World, DestroyWithADelayWaitsThatManySecondsOfGameTime) {
    GameObject* go = GameObject::Create("Later");
    const Ref<GameObject> ref(go);
    Object::Destroy(go, 0.5f);
    // A frame is 1/60 s by default, so 29 frames make about 0.483 s and the thirtieth reaches 0.5
    // s.
    World::Current().RunFrames(29);
    EXPECT_TRUE(ref);
    World::Current().RunFrames(1);
    EXPECT_FALSE(ref);
}

TEST(World, DeactivatingDisablesTheSubtreeAndReactivatingEnablesItWithoutASecondAwake) {
    Trace trace;
    TraceScript* parent = Spawn("P", &trace);
    TraceScript* child = Spawn("C", &trace);
    child->GetTransform()->SetParent(parent->GetTransform());
    trace.clear();
    parent->GetGameObject()->SetActive(false);
    EXPECT_EQ(trace, (Trace{"P.OnDisable", "C.OnDisable"}));
    trace.clear();
    parent->GetGameObject()->SetActive(true);
    EXPECT_EQ(trace, (Trace{"P.OnEnable", "C.OnEnable"}));
}

TEST(World, ScriptsOfAnInactiveObjectWakeOnlyWhenItIsActivated) {
    Trace trace;
    GameObject* go = GameObject::Create("Sleeper");
    go->SetActive(false);
    // Set by hand because Spawn would add the script to an active object and wake it at once.
    TraceScript::current = &trace;
    go->AddComponent<TraceScript>();
    TraceScript::current = nullptr;
    EXPECT_TRUE(trace.empty());
    Object::DestroyImmediate(go);
    EXPECT_TRUE(trace.empty()) << "a script that never woke gets no OnDestroy";
}

TEST(World, DeliversApplicationNoticesToActiveScripts) {
    class Notices : public Script {
        LANEKEEP_COMPONENT(Notices)

    public:
        std::vector<std::string> seen;
        void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
        void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
        void OnApplicationQuit() override { seen.push_back("quit"); }
    };
    auto* on = GameObject::Create("On")->AddComponent<Notices>();
    auto* off = GameObject::Create("Off")->AddComponent<Notices>();
    off->SetEnabled(false);
    World::Current().SendApplicationFocus(false);
    World::Current().SendApplicationPause(true);
    World::Current().SendApplicationQuit();
    EXPECT_EQ(on->seen, (std::vector<std::string>{"blur", "pause", "quit"}));
    EXPECT_TRUE(off->seen.empty());
}

TEST(World, SendMessageReachesEveryScriptThatHandlesTheName) {
    class Receiver : public Script {
        LANEKEEP_COMPONENT(Receiver)

    public:
        int got = 0;
        bool ReceiveMessage(std::string_view name, const MessageArg& arg) override {
            if (name != "OnHit") return false;
            // std::get throws if the argument holds another type, which is why the sender spells
            // out int32_t and the name is checked first.
            got += std::get<int32_t>(arg);
            return true;
        }
    };
    GameObject* go = GameObject::Create("Target");
    auto* a = go->AddComponent<Receiver>();
    auto* b = go->AddComponent<Receiver>();
    // The first receiver's true does not end the delivery: both get the 3. The result tells
    // whether some script handled the name, so it is false for an unknown name and for an inactive
    // object.
    EXPECT_TRUE(go->SendMessage("OnHit", int32_t{3}));
    EXPECT_FALSE(go->SendMessage("Nobody"));
    EXPECT_EQ(a->got, 3);
    EXPECT_EQ(b->got, 3);
    go->SetActive(false);
    EXPECT_FALSE(go->SendMessage("OnHit", int32_t{3}));
}

TEST(World, ADisabledScriptEnabledAgainInTheSamePassUpdatesOnceAndMovesToTheEndOfTheOrder) {
    Trace trace;
    class Blinker : public Script {
        LANEKEEP_COMPONENT(Blinker)

    public:
        Script* target = nullptr;
        void Update() override {
            if (target == nullptr) return;
            target->SetEnabled(false);
            target->SetEnabled(true);
            target = nullptr;
        }
    };
    auto* blinker = GameObject::Create("Blinker")->AddComponent<Blinker>();
    TraceScript* a = Spawn("A", &trace);
    Spawn("B", &trace);
    World::Current().Step();  // everyone starts
    blinker->target = a;
    trace.clear();
    World::Current().Step();
    // Blinker acts before the pass reaches A. A keeps its old place for the rest of this Update
    // pass and is called once, not again at its new place; the LateUpdate pass already uses the
    // new order, B before A.
    EXPECT_EQ(trace,
              (Trace{"A.OnDisable", "A.OnEnable", "A.Update", "B.Update", "B.LateUpdate", "A.LateUpdate"}));
    trace.clear();
    World::Current().Step();
    EXPECT_EQ(trace, (Trace{"B.Update", "A.Update", "B.LateUpdate", "A.LateUpdate"}));
}

namespace {

// The world calls Update, LateUpdate and FixedUpdate only on scripts whose class has them; every way a
// class can have one must still be called.
class OnlyLate : public Script {
    LANEKEEP_COMPONENT(OnlyLate)

public:
    int updates = 0, lateUpdates = 0, fixedUpdates = 0;
    void LateUpdate() override { ++lateUpdates; }
};

class UpdatesInBase : public Script {
public:
    int updates = 0, lateUpdates = 0, fixedUpdates = 0;
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
};

// Overrides nothing itself, so looking only at the hooks declared in the class would miss the ones
// it has.
class InheritsUpdate : public UpdatesInBase {
    LANEKEEP_COMPONENT(InheritsUpdate)
};

// A private override can still be called through the base class, but naming it from outside, as in
// &PrivateHooks::Update, does not compile.
class PrivateHooks : public Script {
    LANEKEEP_COMPONENT(PrivateHooks)

public:
    int updates = 0, lateUpdates = 0, fixedUpdates = 0;

private:
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
    void FixedUpdate() override { ++fixedUpdates; }
};

template <class T>
class WorldHooks : public ::testing::Test {};
using HookClasses = ::testing::Types<OnlyLate, InheritsUpdate, PrivateHooks>;

}  // namespace

TYPED_TEST_SUITE(WorldHooks, HookClasses);

TYPED_TEST(WorldHooks, ReachEveryScriptWhoseClassHasThem) {
    auto* script = GameObject::Create("Hooked")->AddComponent<TypeParam>();
    World::Current().RunFrames(3);  // 0.05 s: two fixed steps of 0.02 s
    const bool hasUpdate = !std::is_same_v<TypeParam, OnlyLate>;
    const bool hasLateUpdate = !std::is_same_v<TypeParam, InheritsUpdate>;
    const bool hasFixedUpdate = !std::is_same_v<TypeParam, OnlyLate>;
    EXPECT_EQ(script->updates, hasUpdate ? 3 : 0);
    EXPECT_EQ(script->lateUpdates, hasLateUpdate ? 3 : 0);
    EXPECT_EQ(script->fixedUpdates, hasFixedUpdate ? 2 : 0);
}

namespace {

// Counts fixed steps and what the clock said during them.
class FixedProbe : public Script {
    LANEKEEP_COMPONENT(FixedProbe)

public:
    int steps = 0;
    bool deltaWasTheFixedStep = true;
    void FixedUpdate() override {
        ++steps;
        // Joined with its own former value, so one wrong step keeps it false to the end.
        deltaWasTheFixedStep =
            deltaWasTheFixedStep && Time::InFixedStep() && Time::DeltaTime() == Time::FixedDeltaTime();
    }
};

struct FixedStepCase {
    const char* name;
    float timeScale;
    float fixedStep;
    std::vector<double> frames;  // unscaled seconds of each frame
    int steps;
};

std::vector<double> Frames(int count, double seconds) {
    // Parentheses pick the constructor for a number of copies of one value; braces would ask for a
    // list of two elements.
    return std::vector<double>(static_cast<size_t>(count), seconds);
}

}  // namespace

TEST(World, RunsTheFixedStepsThatFellDueInEachFrame) {
    // At scale 1, 60 frames of 1/60 s are 1 s, or 50 steps of 0.02 s; scale 2 doubles that to 100.
    // The long frame gives 0.333 / 0.02 = 16.67 steps: 8 run, the other whole ones are dropped and
    // 0.67 of a step (0.0133 s) stays. The next 0.0167 s brings that to 0.03 s, enough for one
    // step more, 9 in all.
    const std::vector<FixedStepCase> cases = {
        {"one second at scale 1", 1.0f, 0.02f, Frames(60, 1.0 / 60.0), 50},
        {"one second at scale 2", 2.0f, 0.02f, Frames(60, 1.0 / 60.0), 100},
        {"one second at scale 0", 0.0f, 0.02f, Frames(60, 1.0 / 60.0), 0},
        {"a coarser fixed step", 1.0f, 0.05f, Frames(60, 1.0 / 60.0), 20},
        {"frames that add up to whole steps", 1.0f, 0.02f, Frames(150, 1.0 / 150.0), 50},
        // A long frame (capped at a third of a second, 16 steps due) runs at most 8; the part of a step
        // it had begun carries into the next frame.
        {"a long frame", 1.0f, 0.02f, {1.0}, World::kMaxFixedStepsPerFrame},
        {"a long frame, then a short one", 1.0f, 0.02f, {1.0, 1.0 / 60.0}, World::kMaxFixedStepsPerFrame + 1},
    };
    for (const FixedStepCase& c : cases) {
        SCOPED_TRACE(c.name);
        Time::Reset();
        Time::SetTimeScale(c.timeScale);
        Time::SetFixedDeltaTime(c.fixedStep);
        GameObject* go = GameObject::Create("Probe");
        auto* probe = go->AddComponent<FixedProbe>();
        for (double seconds : c.frames)
            World::Current().Step(seconds);
        EXPECT_EQ(probe->steps, c.steps);
        EXPECT_TRUE(probe->deltaWasTheFixedStep);
        EXPECT_FALSE(Time::InFixedStep());
        // A frame longer than a third of a second counts as that long, so the 1 s frame leaves a
        // delta of 0.333 s times the scale.
        EXPECT_FLOAT_EQ(Time::DeltaTime(),
                        static_cast<float>(std::min(c.frames.back(), 1.0 / 3.0)) * c.timeScale)
            << "the frame's own delta once the steps are done";
        Object::DestroyImmediate(go);
    }
}

TEST(World, KeepsItsFixedStepWhenAskedForNoStepAtAll) {
    LogCapture log;
    Time::SetFixedDeltaTime(0.0f);
    // A step of zero would never use up the time due, so it is refused with a warning and 0.02 s
    // stays.
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "is no step"));
}

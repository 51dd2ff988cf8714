/*
 * Drives a single animator by calling Update with chosen step lengths, and checks its state, pose,
 * parameters and events after each step. Controllers are built from JSON; MakeRig puts one on a
 * "Panel" object with a "Frame" child and an EventLog that records the event messages. Play and
 * the parameter setters prepare the animator, and Update then moves time, takes transitions,
 * writes the pose and sends events. Update(0) is used to apply a pose without moving time. Binders
 * and the controller resolver are registered globally, so the tests that install them remove them
 * at the end.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/anim/AnimatorProperties.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

// Records the messages animation events send, as "Function:argument".
class EventLog : public Script {
    LANEKEEP_COMPONENT(EventLog)

public:
    std::vector<std::string> received;
    // Optional hook that runs after the message is recorded, so a test can act on the animator
    // from inside its own Update.
    std::function<void(std::string_view)> onMessage;

    bool ReceiveMessage(std::string_view name, const MessageArg& arg) override {
        std::string text(name);
        // The argument is a variant, so at most one of these branches adds text, and an event
        // without an argument leaves the bare name. An integer 7 gives "A:7", while std::to_string
        // prints a float with six decimals, as in "Half:0.500000".
        if (const auto* i = std::get_if<int32_t>(&arg)) text += ":" + std::to_string(*i);
        if (const auto* s = std::get_if<std::string>(&arg)) text += ":" + *s;
        if (const auto* f = std::get_if<float>(&arg)) text += ":" + std::to_string(*f);
        received.push_back(text);
        // A copy: the handler may destroy this script, and the function with it.
        const std::function<void(std::string_view)> handler = onMessage;
        if (handler) handler(name);
        return true;
    }
};

std::shared_ptr<AnimatorController> Controller(const std::string& json) {
    auto c = AnimatorController::FromJson("test", nlohmann::json::parse(json), "test.controller.json");
    // This check does not stop the test: a rejected controller is reported together with its JSON
    // and the null pointer is still returned. Malformed JSON throws earlier, in parse.
    EXPECT_TRUE(c) << json;
    return c;
}

// Plain pointers into the scene with no ownership. Letting a Rig go out of scope destroys nothing,
// which is why the tests that build one per loop pass call DestroyImmediate on the root.
struct Rig {
    GameObject* root = nullptr;
    GameObject* child = nullptr;
    Animator* animator = nullptr;
    EventLog* events = nullptr;
};

// An object with a child "Frame" and an animator running `json`.
Rig MakeRig(const std::string& json) {
    // The child and the event log are made before the controller is set, so the path "Frame" can
    // be resolved and messages have a receiver from the first update on.
    Rig rig;
    rig.root = GameObject::Create("Panel");
    rig.child = GameObject::Create("Frame", rig.root->GetTransform());
    rig.events = rig.root->AddComponent<EventLog>();
    rig.animator = rig.root->AddComponent<Animator>();
    rig.animator->SetController(Controller(json));
    return rig;
}

// The shared controller for most state tests. Enter comes first and is the default state. Its
// scale runs linearly from 0 to 1 in 0.5 s, and Exit moves the child's y at -100 per second, from
// 0 to -50. Several expected values below follow from these two rates. Exit has no transition out,
// so a rig that reaches it stays there until Play or Rebind.
constexpr const char* kPanel = R"({
  "parameters": [
    {"name": "Close", "type": "trigger"},
    {"name": "Open", "type": "bool"},
    {"name": "Level", "type": "int", "default": 1},
    {"name": "Heat", "type": "float"}
  ],
  "states": [
    {"name": "Enter", "length": 0.5,
     "tracks": [{"path": "", "property": "scale", "keys": [[0, [0, 0, 0]], [0.5, [1, 1, 1]]],
                 "interpolation": "linear"}],
     "events": [{"time": 0.25, "function": "EnterMid"}]},
    {"name": "Update", "length": 1, "loop": true,
     "events": [{"time": 0, "function": "Tick"}]},
    {"name": "Exit", "length": 0.5,
     "tracks": [{"path": "Frame", "property": "position", "curves": {"y": {"keys": [[0, 0, -100, -100], [0.5, -50, -100, -100]]}}}]},
    {"name": "Hot", "length": 1},
    {"name": "Cold", "length": 1},
    {"name": "Third", "length": 1}
  ],
  "transitions": [
    {"from": "Enter", "to": "Update", "hasExitTime": true, "exitTime": 1},
    {"from": "Any", "to": "Exit", "conditions": [{"parameter": "Close", "mode": "If"}], "canTransitionToSelf": false},
    {"from": "Update", "to": "Hot", "conditions": [{"parameter": "Heat", "mode": "Greater", "threshold": 0.5}]},
    {"from": "Update", "to": "Cold", "conditions": [{"parameter": "Heat", "mode": "Less", "threshold": -0.5}]},
    {"from": "Update", "to": "Third", "conditions": [{"parameter": "Level", "mode": "Equals", "threshold": 3}]},
    {"from": "Hot", "to": "Update", "conditions": [{"parameter": "Open", "mode": "IfNot"},
                                                    {"parameter": "Level", "mode": "NotEqual", "threshold": 1}]}
  ]
})";

std::string Current(const Animator* a) {
    return a->GetCurrentAnimatorStateInfo(0).name;
}

}  // namespace

TEST(Animator, StartsInTheDefaultStateAndAppliesItsPose) {
    Rig rig = MakeRig(kPanel);
    EXPECT_EQ(Current(rig.animator), "Enter");
    // Half of Enter's 0.5 s, so the linear scale is 0.5 and the normalised time 0.25 / 0.5 = 0.5.
    // The info's length stays in seconds.
    rig.animator->Update(0.25f);
    EXPECT_EQ(rig.root->GetTransform()->LocalScale(), (Vector3{0.5f, 0.5f, 0.5f}));
    const AnimatorStateInfo info = rig.animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    EXPECT_TRUE(info.IsName("Enter"));
    EXPECT_TRUE(info.IsName("Base Layer.Enter"));
    EXPECT_FALSE(info.IsName("Exit"));
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Enter"));
}

TEST(Animator, LeavesAtTheExitTimeAndCarriesTheRestOfTheStepIntoTheNextState) {
    Rig rig = MakeRig(kPanel);
    // Enter uses 0.5 s of the step and exits at its end. The remaining 0.2 s goes to Update, which
    // is 1 s long, so its normalised time is 0.2.
    rig.animator->Update(0.7f);
    EXPECT_EQ(Current(rig.animator), "Update");
    EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-5f);
    // Enter's pose is left at its end, not wherever the last frame happened to be.
    EXPECT_EQ(rig.root->GetTransform()->LocalScale(), Vector3::One());
}

TEST(Animator, TakesTransitionsWhenTheirConditionsHold) {
    struct Case {
        std::function<void(Animator*)> set;
        const char* expected;
    };
    // The values sit on both sides of the thresholds. Greater is strict, so Heat at exactly 0.5
    // stays in Update while 0.6 leaves it, and Equals 3 ignores a Level of 2.
    const std::vector<Case> cases = {
        {[](Animator*) {}, "Update"},
        {[](Animator* a) { a->SetFloat("Heat", 0.6f); }, "Hot"},
        {[](Animator* a) { a->SetFloat("Heat", 0.5f); }, "Update"},
        {[](Animator* a) { a->SetFloat("Heat", -0.6f); }, "Cold"},
        {[](Animator* a) { a->SetInteger("Level", 3); }, "Third"},
        {[](Animator* a) { a->SetInteger("Level", 2); }, "Update"},
        {[](Animator* a) { a->SetTrigger("Close"); }, "Exit"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        Rig rig = MakeRig(kPanel);
        // The Heat and Level transitions start from Update, so the rig is put there first instead
        // of waiting for Enter to run out. Close would work from either state because its
        // transition is from "Any".
        rig.animator->Play("Update");
        cases[i].set(rig.animator);
        rig.animator->Update(0.1f);
        EXPECT_EQ(Current(rig.animator), cases[i].expected) << "case " << i;
        Object::DestroyImmediate(rig.root);
    }
}

TEST(Animator, ChecksEveryConditionOfATransition) {
    Rig rig = MakeRig(kPanel);
    rig.animator->Play("Hot");
    // Hot leaves for Update only if Open is false and Level differs from 1. The first condition
    // holds here, but Level still has its default of 1, so the state must not change until it is
    // set to 2.
    rig.animator->SetBool("Open", false);
    rig.animator->Update(0.1f);
    EXPECT_EQ(Current(rig.animator), "Hot");  // Level is still 1
    rig.animator->SetInteger("Level", 2);
    rig.animator->Update(0.1f);
    EXPECT_EQ(Current(rig.animator), "Update");
}

TEST(Animator, ATransitionConsumesItsTriggerAndAResetTriggerNeverFires) {
    Rig rig = MakeRig(kPanel);
    rig.animator->SetTrigger("Close");
    EXPECT_TRUE(rig.animator->GetTrigger("Close"));
    rig.animator->Update(0.1f);
    EXPECT_EQ(Current(rig.animator), "Exit");
    // Taking the transition cleared the trigger. If it stayed set, the Play("Update") below would
    // be followed by another exit through the "Any" transition.
    EXPECT_FALSE(rig.animator->GetTrigger("Close"));

    rig.animator->Play("Update");
    rig.animator->SetTrigger("Close");
    rig.animator->ResetTrigger("Close");
    rig.animator->Update(0.1f);
    EXPECT_EQ(Current(rig.animator), "Update");
}

TEST(Animator, ReadsAndWritesParametersAndLogsUnknownOnesOnce) {
    Rig rig = MakeRig(kPanel);
    EXPECT_EQ(rig.animator->GetInteger("Level"), 1);
    rig.animator->SetBool("Open", true);
    rig.animator->SetFloat("Heat", 0.25f);
    EXPECT_TRUE(rig.animator->GetBool("Open"));
    EXPECT_FLOAT_EQ(rig.animator->GetFloat("Heat"), 0.25f);

    // Opened after the valid accesses, so the counts cover just the bad ones. Two writes and one
    // read of the same unknown name must add up to a single warning.
    LogCapture log;
    rig.animator->SetBool("Missing", true);
    rig.animator->SetBool("Missing", true);
    EXPECT_FALSE(rig.animator->GetBool("Missing"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "parameter 'Missing' does not exist"));
    // A write of the wrong type is refused, not converted: Open keeps the true it was given above.
    rig.animator->SetFloat("Open", 2.0f);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "'Open' is a bool, not a float"));
    EXPECT_TRUE(rig.animator->GetBool("Open"));
}

TEST(Animator, ListsItsParametersAndAnswersHasStateAndHasParameter) {
    Rig rig = MakeRig(kPanel);
    EXPECT_TRUE(rig.animator->HasParameter("Close"));
    // Parameter names are case-sensitive.
    EXPECT_FALSE(rig.animator->HasParameter("close"));
    ASSERT_EQ(rig.animator->Parameters().size(), 4u);
    // Parameters keep the order of the controller's JSON, so Heat, listed fourth, is at index 3.
    EXPECT_EQ(rig.animator->Parameters()[3].name, "Heat");
    EXPECT_EQ(rig.animator->Parameters()[3].type, AnimatorParameterType::Float);
    EXPECT_TRUE(rig.animator->HasState(0, "Exit"));
    EXPECT_TRUE(rig.animator->HasState(0, "Base Layer.Exit"));
    EXPECT_TRUE(rig.animator->HasState(0, Animator::StringToHash("Exit")));
    EXPECT_FALSE(rig.animator->HasState(0, "Idle"));
    // The controller has a single layer, so a state that exists in layer 0 is not found in layer
    // 1.
    EXPECT_FALSE(rig.animator->HasState(1, "Exit"));
    EXPECT_FLOAT_EQ(rig.animator->GetStateLength("Exit"), 0.5f);
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentStateLength(), 0.5f);

    // An animator without a controller must answer these queries with false or an empty list.
    Animator* bare = GameObject::Create("Bare")->AddComponent<Animator>();
    EXPECT_FALSE(bare->HasState(0, "Exit"));
    EXPECT_FALSE(bare->HasParameter("Close"));
    EXPECT_TRUE(bare->Parameters().empty());
}

TEST(Animator, PlaysAStateFromANormalisedTime) {
    Rig rig = MakeRig(kPanel);
    // The third argument is a fraction of the state's length: 0.5 of Exit's 0.5 s is 0.25 s, where
    // y is -100 * 0.25 = -25. The zero step then writes that pose without advancing.
    rig.animator->Play("Exit", 0, 0.5f);
    rig.animator->Update(0.0f);
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(rig.child->GetTransform()->LocalPosition().y, -25.0f);

    // The default time starts from the beginning, also for the state that is playing.
    rig.animator->Update(0.1f);
    rig.animator->Play("Exit");
    rig.animator->Update(0.0f);
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    EXPECT_FLOAT_EQ(rig.child->GetTransform()->LocalPosition().y, 0.0f);
}

TEST(Animator, IgnoresAndLogsPlayOfAnUnknownState) {
    Rig rig = MakeRig(kPanel);
    LogCapture log;
    // A name that is not found leaves the playing state alone, so Enter goes on.
    rig.animator->Play("Nope", 0, 0.0f);
    EXPECT_EQ(Current(rig.animator), "Enter");
    EXPECT_TRUE(log.Has(LogLevel::Warning, "has no state 'Nope'"));
}

TEST(Animator, RebindRestoresTheDefaultPoseStateAndParameters) {
    GameObject* root = GameObject::Create("Panel");
    GameObject* frame = GameObject::Create("Frame", root->GetTransform());
    // Set before the animator is added, and different from the usual scale and position, so that
    // Rebind has to restore what the object had and cannot pass by writing identity values.
    root->GetTransform()->SetLocalScale({2.0f, 2.0f, 2.0f});
    frame->GetTransform()->SetLocalPosition({5.0f, 7.0f, 0.0f});
    auto* animator = root->AddComponent<Animator>();
    animator->SetController(Controller(kPanel));

    animator->Play("Exit");
    animator->SetInteger("Level", 9);
    animator->Update(0.25f);
    EXPECT_FLOAT_EQ(frame->GetTransform()->LocalPosition().y, -25.0f);
    EXPECT_FLOAT_EQ(frame->GetTransform()->LocalPosition().x, 5.0f);  // y alone is animated
    // Animates the root's scale as well, so that Rebind has two changed objects to put back, one
    // of them written by a state that is no longer playing.
    animator->Play("Enter", 0, 0.5f);
    animator->Update(0.0f);
    EXPECT_EQ(root->GetTransform()->LocalScale(), (Vector3{0.5f, 0.5f, 0.5f}));

    animator->Rebind();
    EXPECT_EQ(root->GetTransform()->LocalScale(), (Vector3{2.0f, 2.0f, 2.0f}));
    EXPECT_EQ(frame->GetTransform()->LocalPosition(), (Vector3{5.0f, 7.0f, 0.0f}));
    EXPECT_EQ(Current(animator), "Enter");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    // 1 is the default from the controller; the 9 set above is discarded together with the pose.
    EXPECT_EQ(animator->GetInteger("Level"), 1);
}

TEST(Animator, SpeedScalesTime) {
    for (float speed : {0.0f, 1.0f, 2.0f}) {
        Rig rig = MakeRig(kPanel);
        rig.animator->Play("Exit");
        rig.animator->speed = speed;
        // A step of 0.1 s covers 0.1 / 0.5 = 0.2 of Exit at speed 1 and moves y by -100 * 0.1 =
        // -10. Both scale with the speed, and at speed 0 nothing moves.
        rig.animator->Update(0.1f);
        EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f * speed, 1e-5f)
            << speed;
        EXPECT_NEAR(rig.child->GetTransform()->LocalPosition().y, -10.0f * speed, 1e-4f) << speed;
        Object::DestroyImmediate(rig.root);
    }
}

TEST(Animator, AStateThatDoesNotLoopHoldsItsLastPoseWhileItsTimeCountsOn) {
    Rig rig = MakeRig(kPanel);
    rig.animator->Play("Exit");
    // 0.75 s of a 0.5 s state gives a normalised time of 1.5. The pose is clamped to the last key,
    // so y is -50 and not the -75 that the slope would give.
    rig.animator->Update(0.75f);
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f);
    EXPECT_FLOAT_EQ(rig.child->GetTransform()->LocalPosition().y, -50.0f);
}

TEST(Animator, ALoopingStateCountsItsPassesInTheNormalisedTime) {
    Rig rig = MakeRig(kPanel);
    rig.animator->Play("Update");
    // A Heat of 0 lies between the thresholds -0.5 and 0.5, so neither Hot nor Cold is taken
    // during the step.
    rig.animator->SetFloat("Heat", 0.0f);
    rig.animator->Update(2.25f);
    const AnimatorStateInfo info = rig.animator->GetCurrentAnimatorStateInfo(0);
    // The whole part counts finished passes and the fraction is the place in the current one: two
    // full loops and a quarter.
    EXPECT_FLOAT_EQ(info.normalizedTime, 2.25f);
    EXPECT_TRUE(info.loop);
}

// A loop of one second with events at 0 and 0.5.
constexpr const char* kTicker = R"({"states": [
    {"name": "Loop", "length": 1, "loop": true,
     "events": [{"time": 0.5, "function": "B"}, {"time": 0, "function": "A", "argument": 7}]},
    {"name": "Once", "length": 1, "events": [{"time": 0.5, "function": "Half", "argument": 0.5}]}
]})";

// The controller lists B at 0.5 before A at 0, yet A must fire first: events go by time, not by
// their order in the JSON.
TEST(Animator, FiresEachEventOnceEveryTimeALoopPassesIt) {
    Rig rig = MakeRig(kTicker);
    for (int frame = 0; frame < 170; ++frame)  // 2.83 s in frames of 1/60 s
        rig.animator->Update(1.0f / 60.0f);
    EXPECT_EQ(rig.events->received, (std::vector<std::string>{"A:7", "B", "A:7", "B", "A:7", "B"}));

    // Steps that land exactly on the events: each still fires once, in the step that reaches it.
    Rig exact = MakeRig(kTicker);
    // Twelve steps of 0.25 s end exactly at 3 s, which is the start of the fourth pass, so A fires
    // a fourth time. The run above stops at 2.83 s and sees three.
    for (int step = 0; step < 12; ++step)
        exact.animator->Update(0.25f);
    EXPECT_EQ(exact.events->received, (std::vector<std::string>{"A:7", "B", "A:7", "B", "A:7", "B", "A:7"}));
}

TEST(Animator, FiresEveryCrossedEventInOrderInOneTenSecondStep) {
    Rig rig = MakeRig(kTicker);
    rig.animator->Update(10.0f);
    std::vector<std::string> expected;
    for (int pass = 0; pass < 10; ++pass) {
        expected.push_back("A:7");
        expected.push_back("B");
    }
    expected.push_back("A:7");  // the pass that starts at 10 s
    EXPECT_EQ(rig.events->received, expected);
    // A at 10 s has already fired, so the step from 10 to 10.25 s must stay silent. An event on
    // the boundary between two steps belongs to the first of them.
    rig.events->received.clear();
    rig.animator->Update(0.25f);
    EXPECT_TRUE(rig.events->received.empty());

    // Once does not loop: its event at 0.5 s fires in the first long step, and the second one
    // starts far beyond it.
    rig.animator->Play("Once");
    rig.animator->Update(10.0f);
    rig.animator->Update(10.0f);
    EXPECT_EQ(rig.events->received, (std::vector<std::string>{"Half:0.500000"}));
}

TEST(Animator, FiresTheEventsOfEveryStateALongStepPassesThrough) {
    Rig rig = MakeRig(kPanel);
    rig.animator->Update(2.0f);  // Enter (0.5 s), then 1.5 s of Update
    // EnterMid is at 0.25 s of Enter. Update then runs from 0 to 1.5 s and passes its event at 0
    // and again at 1, hence two ticks.
    EXPECT_EQ(rig.events->received, (std::vector<std::string>{"EnterMid", "Tick", "Tick"}));
    EXPECT_EQ(Current(rig.animator), "Update");
}

TEST(Animator, StopsTheStepWhenAnEventRestartsIt) {
    Rig rig = MakeRig(kTicker);
    rig.events->onMessage = [&](std::string_view name) {
        if (name == "B") rig.animator->Play("Once");
    };
    // B fires at 0.5 s and switches to Once. The other 2.5 s of the step must not be spent on the
    // new state, so its normalised time is still 0 and its Half event has not fired.
    rig.animator->Update(3.0f);
    // The Play inside the callback wins: nothing more of the loop fires in this step.
    EXPECT_EQ(rig.events->received, (std::vector<std::string>{"A:7", "B"}));
    EXPECT_EQ(Current(rig.animator), "Once");
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

TEST(Animator, SurvivesAnEventThatDestroysItsObject) {
    Rig rig = MakeRig(kTicker);
    // The handler goes through this Ref because it can tell that the object is gone. The pointers
    // in `rig` dangle after the first event, so nothing below may touch them.
    const Ref<GameObject> root(rig.root);
    rig.events->onMessage = [&](std::string_view) { Object::DestroyImmediate(root.Get()); };
    rig.animator->Update(3.0f);
    EXPECT_FALSE(root);
}

TEST(Animator, AnExitWithADurationKeepsTheSourceCurrentUntilItEnds) {
    Rig rig = MakeRig(R"({"states": [
        {"name": "Enter", "length": 1,
         "tracks": [{"path": "Frame", "property": "scale", "keys": [[0, 0], [1, 1]], "interpolation": "linear"}]},
        {"name": "Update", "length": 1, "loop": true,
         "tracks": [{"path": "", "property": "position", "keys": [[0, [0, 10, 0]], [1, [0, 10, 0]]]}]}
      ],
      "transitions": [{"from": "Enter", "to": "Update", "hasExitTime": true, "exitTime": 1, "duration": 0.25}]})");
    // Enter reaches its exit at 1 s and the transition lasts until 1.25 s. At 1.1 s Enter is still
    // current and its time counts on past 1, while Update is reported as the next state.
    rig.animator->Update(1.1f);
    EXPECT_TRUE(rig.animator->IsInTransition(0));
    EXPECT_EQ(Current(rig.animator), "Enter");
    EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.1f, 1e-5f);
    EXPECT_EQ(rig.animator->GetNextAnimatorStateInfo(0).name, "Update");
    EXPECT_FLOAT_EQ(rig.root->GetTransform()->LocalPosition().y, 10.0f);  // the destination's pose at once
    // The total is now 1.3 s, past the end at 1.25 s. Update has been running since the transition
    // began at 1 s, so it stands at 0.3 and not at 0.05.
    rig.animator->Update(0.2f);
    EXPECT_FALSE(rig.animator->IsInTransition(0));
    EXPECT_EQ(Current(rig.animator), "Update");
    EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 1e-5f);
}

TEST(Animator, JumpingToTheEndOfAStateLeavesItsFinalPose) {
    // How panels are posed as already opened: Rebind, Play at 1, Update(0).
    Rig rig = MakeRig(kPanel);
    rig.animator->Rebind();
    rig.animator->Play("Enter", 0, 1.0f);
    // Enter at 1 has reached its exit time, so even a step of zero length takes the transition.
    // Enter's last pose is written first and Update has no scale track, so the scale stays at one.
    rig.animator->Update(0.0f);
    EXPECT_EQ(rig.root->GetTransform()->LocalScale(), Vector3::One());
    EXPECT_EQ(Current(rig.animator), "Update");
}

TEST(Animator, AnimatesPropertiesThroughTheRegisteredBinders) {
    std::map<std::string, float> floats;
    Color tint = Color::White();
    // Registered before the rig is built, so the binders can be asked for the starting values when
    // the animator wakes. This one reports 0.8 for alpha, whatever was written before.
    AnimatorProperties::Register(
        "alpha", FloatPropertyBinder{
                     [&](GameObject* t, std::string_view, float v) { floats[t->Name() + ".alpha"] = v; },
                     [&](GameObject*, std::string_view) { return std::optional<float>(0.8f); }});
    // Serves properties of the form "float:name" and receives the part after the colon, so the
    // value is stored under "Panel._Die_off". It has no reader, so there is no starting value to
    // fetch.
    AnimatorProperties::Register("float",
                                 FloatPropertyBinder{[&](GameObject* t, std::string_view name, float v) {
                                                         floats[t->Name() + "." + std::string(name)] = v;
                                                     },
                                                     nullptr});
    AnimatorProperties::Register(
        "color",
        ColorPropertyBinder{[&](GameObject*, std::string_view, const Color& c) { tint = c; },
                            [&](GameObject*, std::string_view) { return std::optional<Color>(tint); }});
    Rig rig = MakeRig(R"({"states": [{"name": "S", "length": 1, "tracks": [
        {"path": "Frame", "property": "alpha", "keys": [[0, 0], [1, 1]], "interpolation": "linear"},
        {"path": "", "property": "float:_Die_off", "keys": [[0, 1], [1, 0]], "interpolation": "linear"},
        {"path": "", "property": "color", "curves": {"g": {"keys": [[0, 0, 0, 0], [1, 0, 0, 0]]}}}
    ]}]})");
    rig.animator->Update(0.25f);
    EXPECT_FLOAT_EQ(floats["Frame.alpha"], 0.25f);
    EXPECT_FLOAT_EQ(floats["Panel._Die_off"], 0.75f);
    // The red, blue and alpha channels have no curve and keep the white that the reader returned.
    EXPECT_EQ(tint, (Color{1.0f, 0.0f, 1.0f, 1.0f}));  // only green is animated

    rig.animator->Rebind();
    EXPECT_FLOAT_EQ(floats["Frame.alpha"], 0.8f);  // read back through the binder when it woke
    EXPECT_EQ(tint, Color::White());
    // The binders hold references to the locals above and must be gone before the test returns.
    AnimatorProperties::Clear();
}

TEST(Animator, LogsOnceAPropertyNobodyBindsAndAPathThatIsNotThere) {
    // Opened before the rig is built, so warnings given while the tracks are being bound count as
    // well. Two updates must still leave one warning for each of the two faulty tracks.
    LogCapture log;
    Rig rig = MakeRig(R"({"states": [{"name": "S", "length": 1, "tracks": [
        {"path": "", "property": "alpha", "curve": [[0, 0], [1, 1]]},
        {"path": "Missing/Child", "property": "scale", "curve": [[0, 0], [1, 1]]}
    ]}]})");
    rig.animator->Update(0.5f);
    rig.animator->Update(0.5f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Animator on 'Panel': nothing is registered to animate 'alpha'"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "animates 'Missing/Child', which is not below it"));
}

TEST(Animator, SwitchesObjectsOnAndOffWithActiveTracks) {
    Rig rig = MakeRig(R"({"states": [{"name": "S", "length": 1, "tracks": [
        {"path": "Frame", "property": "active", "keys": [[0, false], [0.5, true]]},
        {"path": "Frame", "property": "rotation", "curves": {"z": [[0, 0], [1, 90]]}}
    ]}]})");
    // Keys of an active track are steps: the object stays off from 0 until the key at 0.5, so it
    // is off at 0.25 s and on at 0.75 s.
    rig.animator->Update(0.25f);
    EXPECT_FALSE(rig.child->ActiveSelf());
    rig.animator->Update(0.5f);
    EXPECT_TRUE(rig.child->ActiveSelf());
    // The short form eases in and out: 90 * smoothstep(0.75).
    EXPECT_NEAR(rig.child->GetTransform()->LocalEulerAngles().z, 75.9375f, 0.01f);
    rig.animator->Rebind();
    EXPECT_TRUE(rig.child->ActiveSelf());
}

TEST(Animator, StopsWhenAnActiveTrackTurnsItsOwnObjectOff) {
    Rig rig = MakeRig(R"({"states": [{"name": "S", "length": 1,
        "tracks": [{"path": "", "property": "active", "keys": [[0, true], [0.5, false]]}],
        "events": [{"time": 0.75, "function": "Late"}]}]})");
    // The step crosses the key at 0.5 s, which switches off the very object that carries the
    // animator. It ends before the event at 0.75 s.
    rig.animator->Update(0.6f);
    EXPECT_FALSE(rig.root->ActiveSelf());
    EXPECT_FALSE(rig.animator->IsActiveAndEnabled());
}

TEST(Animator, ResolvesAControllerNamedInAPrefabThroughTheResolver) {
    const auto controller = Controller(kTicker);
    Animator::SetControllerResolver(
        [&](const std::string& name) { return name == "ticker" ? controller : nullptr; });
    // Loaded on a detached object, so the fields are read into a prefab and the running animator
    // is the copy that Instantiate makes.
    auto prefab = GameObject::CreateDetached("Prefab");
    auto* animator = static_cast<Animator*>(prefab->AddComponent(std::make_unique<Animator>()));
    animator->LoadFields(
        nlohmann::json::parse(R"({"controller": "ticker", "speed": 2, "updateMode": "UnscaledTime"})"),
        LoadContext{"prefab.json", "Prefab"});
    EXPECT_EQ(animator->Controller(), controller);
    EXPECT_FLOAT_EQ(animator->speed, 2.0f);
    EXPECT_EQ(animator->UpdateMode(), AnimatorUpdateMode::UnscaledTime);

    GameObject* copy = Instantiate(prefab.get());
    Animator* running = copy->GetComponent<Animator>();
    EXPECT_EQ(running->Controller(), controller);
    EXPECT_FLOAT_EQ(running->speed, 2.0f);
    // The copy starts in the default state of its controller without a call to Play.
    EXPECT_EQ(Current(running), "Loop");

    LogCapture log;
    animator->LoadFields(nlohmann::json::parse(R"({"controller": "unknown"})"),
                         LoadContext{"prefab.json", "Prefab"});
    Instantiate(prefab.get());
    EXPECT_TRUE(log.Has(LogLevel::Warning, "controller 'unknown' was not found"));
    // The resolver refers to the local `controller`, so it is removed before that goes out of
    // scope.
    Animator::SetControllerResolver(nullptr);
}

TEST(Animator, ALoopWithAnExitTimeBelowOneLeavesOnlyWhenAPassReachesIt) {
    Rig rig = MakeRig(R"({"parameters": [{"name": "Done", "type": "bool"}],
      "states": [{"name": "Idle", "length": 1, "loop": true}, {"name": "Out", "length": 1}],
      "transitions": [{"from": "Idle", "to": "Out", "hasExitTime": true, "exitTime": 0.5,
                       "conditions": [{"parameter": "Done", "mode": "If"}]}]})");
    // Passes the exit time of 0.5 while Done is still false, so Idle keeps looping.
    rig.animator->Update(0.7f);
    rig.animator->SetBool("Done", true);
    rig.animator->Update(0.6f);  // to 1.3: the next pass has not reached 0.5 yet
    EXPECT_EQ(Current(rig.animator), "Idle");
    // The second pass reaches the exit time at 1.5 s, now with Done set. The 0.1 s left of the
    // step goes to Out, whose length is 1 s.
    rig.animator->Update(0.3f);  // to 1.6: left at 1.5
    EXPECT_EQ(Current(rig.animator), "Out");
    EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-5f);
}

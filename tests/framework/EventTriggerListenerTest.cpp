/*
 * Sends simulated pointer events to a UI button and checks which handlers run, in what order and
 * with what data. Handlers are attached through InputArea, Extension or the listener itself, and
 * most tests record their calls in a shared list that is compared at the end. Each sent event gets
 * a frame of its own, so time held down is counted in frames, 60 to the second. The last tests
 * cover animator parameter lookup and a timer that calls back after idle time.
 */
#include "framework/EventTriggerListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../engine/ui/UiTestObjects.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/ui/UiComponents.h"
#include "framework/Extension.h"
#include "framework/InputArea.h"
#include "framework/InputCheckMono.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using Kind = InputEvent::Kind;

namespace {

// A 100 x 100 button centred on (100, 100) on a scale-1 canvas, and an empty spot at (500, 500).
class PointerInput : public HeadlessWorld {
protected:
    // The base set-up comes first, then the UI, then the canvas that the button is placed on.
    void SetUp() override {
        HeadlessWorld::SetUp();
        InstallUi();
        Canvas* canvas = uitest::MakeCanvas();
        button_ =
            uitest::MakeImage("Button", canvas->GetTransform(), {100, 100}, {100, 100})->GetGameObject();
    }

public:
    // Public, as is Tap, because the lambdas in the case table call them through a PointerInput
    // reference, which protected access would refuse even inside a derived test.
    void Send(Kind kind, Vector2 position) {
        // The event is queued before the frame runs, so its handlers have been called by the time
        // Send returns.
        uitest::Pointer(kind, position);
        RunFrames(1);
    }
    void Tap() {
        Send(Kind::PointerDown, kOn);
        Send(Kind::PointerUp, kOn);
    }

protected:
    static constexpr Vector2 kOn{100, 100};
    static constexpr Vector2 kOff{500, 500};
    GameObject* button_ = nullptr;
    std::vector<std::string> calls_;
};

}  // namespace

// For each kind, two handlers are attached in turn and the matching input is sent. Just the second
// may run, and both attachments must share one listener component.
TEST_F(PointerInput, ASecondHandlerOfAKindReplacesTheFirstOnTheSameListener) {
    struct Case {
        const char* kind;
        void (*attach)(GameObject*, EventTriggerListener::VoidDelegate);
        void (*drive)(PointerInput&);
    };
    const Case cases[] = {
        {"click", InputArea::AttachKUIOnClick, [](PointerInput& t) { t.Tap(); }},
        {"down", InputArea::AttachKUIOnDown, [](PointerInput& t) { t.Tap(); }},
        {"up", InputArea::AttachKUIOnUp, [](PointerInput& t) { t.Tap(); }},
        {"exit", InputArea::AttachKUIOnExit,
         [](PointerInput& t) {
             // The pointer has to enter the object first, or leaving it would raise no exit.
             t.Send(Kind::PointerMove, kOn);
             t.Send(Kind::PointerMove, kOff);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        calls_.clear();
        // The target covers the same square as button_ under the same parent and is created later,
        // so it lies on top and takes the events.
        GameObject* target =
            uitest::MakeImage(c.kind, button_->GetTransform()->Parent(), {100, 100}, {100, 100})
                ->GetGameObject();
        c.attach(target, [this](GameObject*) { calls_.push_back("first"); });
        c.attach(target, [this](GameObject* go) { calls_.push_back("second:" + go->Name()); });
        c.drive(*this);
        EXPECT_EQ(calls_, std::vector<std::string>{"second:" + std::string(c.kind)});
        EXPECT_EQ(target->GetComponents<EventTriggerListener>().size(), 1u);
        Object::DestroyImmediate(target);
    }
}

// The tap's press is also the first time the pointer is over the button, so enter comes before
// down, and click follows up.
TEST_F(PointerInput, HandlersOfDifferentKindsOnOneObjectEachRunForTheirOwnEvent) {
    InputArea::AttachKUIOnDown(button_, [this](GameObject*) { calls_.push_back("down"); });
    InputArea::AttachKUIOnUp(button_, [this](GameObject*) { calls_.push_back("up"); });
    InputArea::AttachKUIOnClick(button_, [this](GameObject*) { calls_.push_back("click"); });
    EventTriggerListener::Get(button_)->onEnter = [this](GameObject*) { calls_.push_back("enter"); };

    Tap();

    EXPECT_EQ(calls_, (std::vector<std::string>{"enter", "down", "up", "click"}));
}

TEST_F(PointerInput, DragHandlersReceiveTheMovementSinceThePreviousPointerEvent) {
    struct Step {
        std::string what;
        Vector2 position;
        Vector2 delta;
    };
    std::vector<Step> steps;
    const auto record = [&steps](const char* what) {
        // The label is captured by value because the parameter is gone once record returns; the
        // list is captured by reference so that the three handlers fill the same one.
        return [&steps, what](GameObject*, PointerEventData& data) {
            steps.push_back({what, data.position, data.delta});
        };
    };
    InputArea::AttachKUIOnBeginDrag(button_, record("begin"));
    InputArea::AttachKUIOnDrag(button_, record("drag"));
    InputArea::AttachKUIOnEndDrag(button_, record("end"));

    Send(Kind::PointerDown, {100, 100});
    Send(Kind::PointerMove, {104, 100});  // inside the drag threshold: no drag yet
    Send(Kind::PointerMove, {130, 100});
    Send(Kind::PointerMove, {130, 140});
    Send(Kind::PointerUp, {130, 140});

    // A fatal check, so that the loop below cannot read past the four expected entries.
    ASSERT_EQ(steps.size(), 4u);
    // The move that passes the threshold raises both begin and the first drag. Its delta is 130 -
    // 104 = 26, measured from the previous move and not from the press at 100. The release is at
    // the last position, so its delta is zero.
    const Step expected[] = {{"begin", {130, 100}, {26, 0}},
                             {"drag", {130, 100}, {26, 0}},
                             {"drag", {130, 140}, {0, 40}},
                             {"end", {130, 140}, {0, 0}}};
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].what, expected[i].what);
        EXPECT_EQ(steps[i].position, expected[i].position);
        EXPECT_EQ(steps[i].delta, expected[i].delta);
    }
}

// Once the down handler has destroyed the button, the rest of the tap and the pending long press
// must neither call back nor log.
TEST_F(PointerInput, AHandlerThatDestroysItsObjectEndsTheEventSilently) {
    InputArea::AttachKUIOnDown(button_, [this](GameObject* go) {
        calls_.push_back("down");
        Object::DestroyImmediate(go);
    });
    InputArea::AttachKUIOnUp(button_, [this](GameObject*) { calls_.push_back("up"); });
    InputArea::AttachKUIOnClick(button_, [this](GameObject*) { calls_.push_back("click"); });
    Extension::AttchKUILongPress(button_, 0.1f, [this](GameObject*) { calls_.push_back("long"); });
    RunFrames(1);

    Tap();
    // Half a second, well beyond the 0.1 s long press, gives a leftover timer the chance to show
    // itself.
    RunFrames(30);

    EXPECT_EQ(calls_, std::vector<std::string>{"down"});
    EXPECT_EQ(Log().Count(LogLevel::Warning) + Log().Count(LogLevel::Error), 0);
}

TEST_F(PointerInput, ALongPressRepeatsEveryCoolTimeWhileHeldEvenOffTheObject) {
    struct Case {
        const char* label;
        int32_t heldFrames;  // frames from the press to the release, at 60 a second
        bool wanderOff;
        int32_t expectedCalls;
    };
    // With a cool time of 0.3 s, a hold of 1 s calls back at 0.3, 0.6 and 0.9 s, and a hold of 0.2
    // s ends before the first call.
    const Case cases[] = {
        {"held 1 s", 60, false, 3},
        {"held 0.2 s", 12, false, 0},
        {"held 1 s, moved off after the press", 60, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        int32_t calls = 0;
        GameObject* pressedWith = nullptr;
        // The callback refers to locals of this pass. The next pass installs its own callback
        // before pressing again, so the old one is not called after they are gone.
        Extension::AttchKUILongPress(button_, 0.3f, [&](GameObject* go) {
            ++calls;
            pressedWith = go;
        });
        RunFrames(1);

        Send(Kind::PointerDown, kOn);
        if (c.wanderOff) {
            Send(Kind::PointerMove, kOff);
            // Each Send has already used one frame of the hold, two here and one in the other
            // branch.
            RunFrames(c.heldFrames - 2);
        } else {
            RunFrames(c.heldFrames - 1);
        }
        Send(Kind::PointerUp, c.wanderOff ? kOff : kOn);
        // A further second after the release shows that the repeats stop with it.
        RunFrames(60);

        EXPECT_EQ(calls, c.expectedCalls);
        if (c.expectedCalls > 0) {
            EXPECT_EQ(pressedWith, button_);
        }
        // The button is reused by each case, so installing again must not add a second component.
        EXPECT_EQ(button_->GetComponents<EventTriggerLongPress>().size(), 1u);
    }
}

TEST_F(PointerInput, InstallingALongPressAgainReplacesItsCallbackAndCoolTime) {
    EventTriggerListener* listener = EventTriggerListener::Get(button_);
    listener->OnLongPress(0.3f, [this](GameObject*) { calls_.push_back("old"); });
    listener->OnLongPress(0.5f, [this](GameObject*) { calls_.push_back("new"); });
    RunFrames(1);

    Send(Kind::PointerDown, kOn);
    // With the frame run by Send this makes 48 frames. Had the old cool time of 0.3 s stayed,
    // there would be two calls, at 0.3 and 0.6 s.
    RunFrames(47);  // held 0.8 s: one repeat at 0.5 s
    Send(Kind::PointerUp, kOn);

    EXPECT_EQ(calls_, (std::vector<std::string>{"new"}));
    EXPECT_FLOAT_EQ(listener->mLongPressProxy->LongPressCooltime, 0.5f);
}

// A name the controller lacks and a null animator both answer false.
TEST(ExtensionAnimator, HasParameterAnswersByTheControllersParameterNames) {
    LogCapture log;
    GameObject* go = GameObject::Create("Animated");
    auto* animator = go->AddComponent<Animator>();
    animator->SetController(AnimatorController::FromJson(
        "test",
        nlohmann::json::parse(
            R"({"parameters": [{"name": "Open", "type": "bool"}], "states": [{"name": "Idle", "length": 1}]})"),
        "test.json"));

    EXPECT_TRUE(Extension::HasParameter(animator, "Open"));
    EXPECT_FALSE(Extension::HasParameter(animator, "Close"));
    EXPECT_FALSE(Extension::HasParameter(nullptr, "Open"));
}

class IdleTouchTimer : public HeadlessWorld {};

// The timer is idle until Reset, then fires at each full 30 s without touch, and falls silent
// again after Pause.
TEST_F(IdleTouchTimer, CallsBackEveryThirtyIdleSecondsAndATouchStartsTheCountAgain) {
    int32_t calls = 0;
    InputCheckMono* timer = InputCheckMono::Instance();
    EXPECT_EQ(InputCheckMono::Instance(), timer);
    EXPECT_EQ(timer->GetGameObject()->Name(), "InputCheckMono");
    timer->SetCallBack([&calls] { ++calls; });
    RunFrames(1);
    RunSeconds(40);
    EXPECT_EQ(calls, 0) << "stopped until reset";

    timer->Reset();
    // The extra half second keeps the check clear of rounding in the summed frame times. It
    // carries over, so the next 30 s end at 60.5 s, just past the second call.
    RunSeconds(30.5);
    EXPECT_EQ(calls, 1);
    RunSeconds(30);
    EXPECT_EQ(calls, 2);

    RunSeconds(20);
    // No canvas is built in this test, so the press needs no UI object under it to count as a
    // touch.
    uitest::Pointer(Kind::PointerDown, {10, 10});
    RunFrames(1);
    uitest::Pointer(Kind::PointerUp, {10, 10});
    RunFrames(1);
    // Without the touch the count would have reached about 40 s and fired. It restarted instead,
    // so it stands near 20 s here and passes 30 s during the next 11.
    RunSeconds(20);
    EXPECT_EQ(calls, 2) << "the touch cleared the count";
    RunSeconds(11);
    EXPECT_EQ(calls, 3);

    timer->Pause();
    RunSeconds(40);
    EXPECT_EQ(calls, 3);
}

/*
 * Checks which object a pointer event reaches and in what order the handlers run, from the raycast
 * through hover, press, drag and click to a button's reaction. Small recorder components write
 * each call into one shared trace, so the order between different objects can be compared as a
 * list of strings. The fixture sends one pointer event per frame, and the tests then read the
 * trace or the widget's state. Objects that die during or between events are covered too.
 */
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiTestObjects.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UiComponents.h"
#include "support/EngineWorld.h"

using namespace engine;
using uitest::MakeImage;
using Kind = InputEvent::Kind;

namespace {

using Trace = std::vector<std::string>;

// Writes the pointer events it receives as "<object>.<event>".
class Recorder : public Script,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
    LANEKEEP_COMPONENT(Recorder)

public:
    Trace* trace = nullptr;
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }

protected:
    void Note(const char* what) {
        // A recorder without a trace stays silent, which covers the time between adding the
        // component and setting its pointer.
        if (trace != nullptr) trace->push_back(GetGameObject()->Name() + "." + what);
    }
};

class DragRecorder : public Script, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    LANEKEEP_COMPONENT(DragRecorder)

public:
    Trace* trace = nullptr;
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }

private:
    // Writes without a null check, so the trace has to be set before the first drag reaches the
    // object.
    void Note(const char* what) { trace->push_back(GetGameObject()->Name() + "." + what); }
};

// A click handler that runs an action (such as destroying its own object).
class ClickAction : public Script, public IPointerClickHandler {
    LANEKEEP_COMPONENT(ClickAction)

public:
    std::function<void(ClickAction&)> action;
    void OnPointerClick(PointerEventData&) override {
        // Calling an empty std::function throws, so a component whose action was never set ignores
        // the click.
        if (action) action(*this);
    }
};

class EventSystemTest : public EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        InstallUi();
        canvas_ = uitest::MakeCanvas();
    }

    Transform* Root() const { return canvas_->GetTransform(); }

    // Every recorder writes into the same trace, which is what makes the order of events across
    // objects visible.
    Recorder* Record(Graphic* graphic) {
        auto* recorder = graphic->GetGameObject()->AddComponent<Recorder>();
        recorder->trace = &trace_;
        return recorder;
    }

    std::string TopAt(Vector2 point) const {
        const std::vector<RaycastResult> hits = EventSystem::Current()->RaycastAll(point);
        return hits.empty() ? "<nothing>" : hits.front().gameObject->Name();
    }

    // Runs a frame for each event, so the event system handles them one at a time and a test can
    // look at the state in between.
    void Send(Kind kind, Vector2 position) {
        uitest::Pointer(kind, position);
        RunFrames(1);
    }

    Canvas* canvas_ = nullptr;
    Trace trace_;
};

}  // namespace

// Each case is probed at (110, 110), a point that the competing images all cover, so the result
// depends on the rule in question rather than on position.
TEST_F(EventSystemTest, RaycastsHitTheTopmostTargetInDrawOrder) {
    struct Case {
        const char* label;
        std::function<void(EventSystemTest&, Transform* root)> build;
        const char* expected;
    };
    const Case cases[] = {
        {"the later sibling is on top",
         [](EventSystemTest&, Transform* root) {
             MakeImage("First", root, {100, 100}, {100, 100});
             MakeImage("Second", root, {120, 120}, {100, 100});
         },
         "Second"},
        {"a child is above its parent",
         [](EventSystemTest&, Transform* root) {
             Image* parent = MakeImage("Parent", root, {100, 100}, {200, 200});
             // The child covers 90 to 110 on both axes, so the probed point is exactly its corner
             // and still counts as a hit.
             MakeImage("Child", parent->GetTransform(), {100, 100}, {20, 20});
         },
         "Child"},
        {"a higher sorting order is on top of a later canvas",
         [](EventSystemTest&, Transform* root) {
             // This canvas was made first, so without the higher order the later canvas would be
             // on top.
             root->GetGameObject()->GetComponent<Canvas>()->SetSortingOrder(5);
             MakeImage("Front", root, {100, 100}, {100, 100});
             Canvas* later = uitest::MakeCanvas("Later", 0);
             MakeImage("Back", later->GetTransform(), {100, 100}, {100, 100});
         },
         "Front"},
        {"a graphic that is no raycast target is passed through",
         [](EventSystemTest&, Transform* root) {
             MakeImage("Below", root, {100, 100}, {100, 100});
             MakeImage("Label", root, {100, 100}, {100, 100})->SetRaycastTarget(false);
         },
         "Below"},
        {"a canvas group that does not block raycasts lets them through",
         [](EventSystemTest&, Transform* root) {
             MakeImage("Below", root, {100, 100}, {100, 100});
             Image* overlay = MakeImage("Overlay", root, {100, 100}, {300, 300});
             overlay->GetGameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
             // The child's centre comes to (110, 110) on the screen. The group sits on its parent,
             // so the case also shows that the setting reaches down to children.
             MakeImage("OverlayChild", overlay->GetTransform(), {160, 160}, {100, 100});
         },
         "Below"},
        {"a masked child is not hit outside its mask",
         [](EventSystemTest&, Transform* root) {
             MakeImage("Below", root, {100, 100}, {100, 100});
             Image* window = MakeImage("Window", root, {300, 300}, {100, 100});
             window->GetGameObject()->AddComponent<Mask>();
             // Its rect covers 50 to 350 and so includes the probed point, but the mask cuts it to
             // the window's 250 to 350.
             MakeImage("Overflow", window->GetTransform(), {-50, -50}, {300, 300});
         },
         "Below"},
        {"an image all but transparent (alpha 1/255) still takes the touch",
         [](EventSystemTest&, Transform* root) {
             MakeImage("Below", root, {100, 100}, {100, 100});
             MakeImage("Catcher", root, {100, 100}, {300, 300})
                 ->SetColor(Color{0.0f, 0.0f, 0.0f, 1.0f / 255.0f});
         },
         "Catcher"},
        {"a disabled graphic is not hit",
         [](EventSystemTest&, Transform* root) {
             MakeImage("Below", root, {100, 100}, {100, 100});
             MakeImage("Hidden", root, {100, 100}, {100, 100})->SetEnabled(false);
         },
         "Below"},
    };
    for (const Case& c : cases) {
        // Root() is read again for each case, so the objects are built under the canvas made at
        // the end of the previous one.
        c.build(*this, Root());
        EXPECT_EQ(TopAt({110, 110}), c.expected) << c.label;
        // Clear the stage for the next case.
        for (GameObject* root : World::Current().Scenes().ActiveScene()->GetRootGameObjects())
            root->SetActive(false);
        // The old canvas was just deactivated along with the other roots, and nothing under it
        // could be hit any more.
        canvas_ = uitest::MakeCanvas();
    }
}

TEST_F(EventSystemTest, RaycastsFollowRotatedAndScaledRects) {
    Image* image = MakeImage("Turned", Root(), {500, 500}, {200, 20});
    // Turned by 90 degrees, the 200 x 20 image covers 490 to 510 across and 400 to 600 upwards. A
    // test against its unrotated rect would give the opposite answers.
    image->GetTransform()->SetLocalEulerAngles({0, 0, 90});
    EXPECT_EQ(TopAt({500, 580}), "Turned");
    EXPECT_EQ(TopAt({580, 500}), "<nothing>");
    // Scales the image along its own long side, which now points upwards. It covers 450 to 550
    // there, so 580 misses and 540 hits.
    image->GetTransform()->SetLocalScale({0.5f, 1.0f, 1.0f});
    EXPECT_EQ(TopAt({500, 580}), "<nothing>");
    EXPECT_EQ(TopAt({500, 540}), "Turned");
}

TEST_F(EventSystemTest, AClickIsDownAndUpWithoutWanderingPastTheDragThreshold) {
    struct Case {
        const char* label;
        std::vector<Vector2> moves;
        bool clicks;
    };
    // Distances count from the press at (100, 100): 8 pixels still make a click, 12 do not. The
    // last case returns to the start, so having once passed the threshold is remembered until the
    // release.
    const Case cases[] = {
        {"a tap", {}, true},
        {"a wobble under the threshold", {{108, 100}, {100, 104}}, true},
        {"a move past the threshold", {{112, 100}}, false},
        {"out past the threshold and back", {{130, 100}, {100, 100}}, false},
    };
    Image* button = MakeImage("Button", Root(), {100, 100}, {200, 200});
    Record(button);
    for (const Case& c : cases) {
        trace_.clear();
        Send(Kind::PointerDown, {100, 100});
        for (const Vector2& p : c.moves)
            Send(Kind::PointerMove, p);
        // Releases where the last move ended, so the release adds no distance of its own.
        Send(Kind::PointerUp, c.moves.empty() ? Vector2{100, 100} : c.moves.back());
        const bool clicked = std::find(trace_.begin(), trace_.end(), "Button.click") != trace_.end();
        EXPECT_EQ(clicked, c.clicks) << c.label;
        // The release is reported even where the click is withheld, so a pressed object can always
        // leave its pressed state.
        EXPECT_NE(std::find(trace_.begin(), trace_.end(), "Button.up"), trace_.end()) << c.label;
    }
}

TEST_F(EventSystemTest, AReleaseOverAnotherObjectIsNoClick) {
    Record(MakeImage("A", Root(), {100, 100}, {50, 50}));
    Record(MakeImage("B", Root(), {105, 300}, {50, 50}));
    Send(Kind::PointerDown, {100, 100});
    uitest::Pointer(Kind::PointerUp, {105, 300});
    RunFrames(1);
    // Hover is brought up to date before the release is handed out, hence the exit and enter come
    // first. The release still goes to A, which took the press, and neither object gets a click.
    EXPECT_EQ(trace_, (Trace{"A.enter", "A.down", "A.exit", "B.enter", "A.up"}));
}

TEST_F(EventSystemTest, EnterAndExitFollowTheHoveredChain) {
    Image* outer = MakeImage("Outer", Root(), {200, 200}, {200, 200});
    Image* inner = MakeImage("Inner", outer->GetTransform(), {100, 100}, {50, 50});
    Image* other = MakeImage("Other", Root(), {600, 200}, {100, 100});
    Record(outer);
    Record(inner);
    Record(other);
    // The pointer goes from Outer alone at 150 to Inner at 200, back to Outer at 160, then to
    // Other and to empty space. Entering the child is no exit from its parent, so Outer is entered
    // once and left once.
    Send(Kind::PointerMove, {150, 150});
    Send(Kind::PointerMove, {200, 200});
    Send(Kind::PointerMove, {160, 160});
    Send(Kind::PointerMove, {600, 200});
    Send(Kind::PointerMove, {900, 900});
    EXPECT_EQ(trace_,
              (Trace{"Outer.enter", "Inner.enter", "Inner.exit", "Outer.exit", "Other.enter", "Other.exit"}));
    EXPECT_FALSE(EventSystem::Current()->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, DragsGoToTheDraggableAncestorAndEndThePress) {
    Image* list = MakeImage("List", Root(), {300, 300}, {400, 400});
    Image* row = MakeImage("Row", list->GetTransform(), {200, 200}, {300, 60});
    list->GetGameObject()->AddComponent<DragRecorder>()->trace = &trace_;
    auto* rowRecorder = row->GetGameObject()->AddComponent<ClickAction>();
    rowRecorder->action = [this](ClickAction&) { trace_.push_back("Row.click"); };
    trace_.clear();
    Send(Kind::PointerDown, {300, 300});
    // The 20 pixels pass the drag threshold. The row has no drag handler, so the list above it
    // takes the drag, and this one move yields both the begin and the first drag.
    Send(Kind::PointerMove, {300, 320});
    Send(Kind::PointerMove, {300, 340});
    Send(Kind::PointerUp, {300, 340});
    EXPECT_EQ(trace_, (Trace{"List.begin", "List.drag", "List.drag", "List.end"}));
}

TEST_F(EventSystemTest, SkipsHandlersWhoseObjectDiedDuringTheDispatch) {
    Image* target = MakeImage("Doomed", Root(), {100, 100}, {100, 100});
    int secondRan = 0;
    // Destroys its own object in the middle of the dispatch. The second handler on that object was
    // already due to run, and the event system has to notice that it is gone.
    target->GetGameObject()->AddComponent<ClickAction>()->action = [](ClickAction& self) {
        Object::DestroyImmediate(self.GetGameObject());
    };
    target->GetGameObject()->AddComponent<ClickAction>()->action = [&secondRan](ClickAction&) {
        ++secondRan;
    };
    Record(MakeImage("Survivor", Root(), {400, 100}, {100, 100}));

    uitest::Tap({100, 100});
    EXPECT_EQ(secondRan, 0);
    EXPECT_EQ(TopAt({100, 100}), "<nothing>");

    // The pointer still works on what is left.
    trace_.clear();
    uitest::Tap({400, 100});
    // The survivor gets a complete sequence, with the release before the click, so no press or
    // hover is left over from the destroyed object.
    EXPECT_EQ(trace_, (Trace{"Survivor.enter", "Survivor.down", "Survivor.up", "Survivor.click"}));
}

TEST_F(EventSystemTest, APressedObjectDestroyedBeforeTheReleaseIsSkipped) {
    Image* target = MakeImage("Pressed", Root(), {100, 100}, {100, 100});
    Record(target);
    Send(Kind::PointerDown, {100, 100});
    Object::Destroy(target->GetGameObject());
    // Destroy takes effect at the end of the frame. This frame lets it happen while the pointer is
    // still down.
    RunFrames(1);
    // Drops what was recorded up to the destruction, so that the check concerns the release alone.
    trace_.clear();
    Send(Kind::PointerUp, {100, 100});
    EXPECT_TRUE(trace_.empty());
}

TEST_F(EventSystemTest, ButtonsRaiseOnClickOnlyWhenInteractable) {
    Image* background = MakeImage("Button", Root(), {100, 100}, {100, 100});
    auto* button = background->GetGameObject()->AddComponent<Button>();
    int clicks = 0;
    // Counts across the whole test: the two disabled taps must leave it at 1, and the last tap
    // must raise it to 2.
    button->onClick.Add([&clicks] { ++clicks; });

    uitest::Tap({100, 100});
    EXPECT_EQ(clicks, 1);

    button->SetInteractable(false);
    uitest::Tap({100, 100});
    EXPECT_EQ(clicks, 1);

    button->SetInteractable(true);
    // The group sits on the canvas, two levels of control away from the button's own switch.
    // Either one being off is enough to stop the click, and turning the group back on restores it.
    auto* group = Root()->GetGameObject()->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    uitest::Tap({100, 100});
    EXPECT_EQ(clicks, 1);

    group->SetInteractable(true);
    uitest::Tap({100, 100});
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, AButtonTintsItsGraphicWhilePressed) {
    Image* background = MakeImage("Button", Root(), {100, 100}, {100, 100});
    auto* button = background->GetGameObject()->AddComponent<Button>();
    ColorBlock colors;
    colors.pressedColor = Color{0.5f, 0.5f, 0.5f, 1.0f};
    // Without a fade the tint is in place after the single frame that sending the event runs;
    // otherwise it could still be on its way to the pressed colour.
    colors.fadeDuration = 0.0f;
    button->SetColors(colors);
    Send(Kind::PointerDown, {100, 100});
    EXPECT_EQ(background->TransitionTint(), colors.pressedColor);
    EXPECT_EQ(button->CurrentSelectionState(), Selectable::SelectionState::Pressed);
    Send(Kind::PointerUp, {100, 100});
    EXPECT_EQ(background->TransitionTint(), colors.highlightedColor) << "still hovered";
}

TEST_F(EventSystemTest, AScaleTransitionShrinksTheButtonWhilePressedAndRestoresIt) {
    Image* background = MakeImage("Button", Root(), {100, 100}, {100, 100});
    auto* button = background->GetGameObject()->AddComponent<Button>();
    button->SetTransition(Selectable::Transition::Scale);
    button->SetPressedScale(0.8f);
    Send(Kind::PointerDown, {100, 100});
    // The scale changes over time, so a few frames pass before it is compared with its final
    // value.
    RunFrames(10);
    EXPECT_NEAR(background->GetTransform()->LocalScale().x, 0.8f, 1e-5f);
    Send(Kind::PointerUp, {100, 100});
    RunFrames(10);
    EXPECT_NEAR(background->GetTransform()->LocalScale().x, 1.0f, 1e-5f);
}

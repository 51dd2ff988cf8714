/*
 * Checks that the list of UI draw items shared by drawing and raycasting is current whenever it is
 * read, and that keeping it so costs one layout pass. A test lets a frame build the list, changes
 * the scene, then compares the shared list with a freshly collected one, or with known screen
 * positions. Items are compared as text, because a stale one may hold the address of a destroyed
 * graphic. Most tests work on the same small scene, whose canvases have no scaler, so their units
 * are screen pixels.
 */
#include "engine/ui/CanvasTraversal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UiTestObjects.h"
#include "engine/platform/Screen.h"
#include "engine/render/FrameRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UiComponents.h"
#include "support/EngineWorld.h"

using namespace engine;
using uitest::MakeBox;
using uitest::MakeImage;

namespace {

// What the draw list and the raycasts read of one item, without touching the graphic it points at (a
// stale list may point at one that is gone).
std::string Describe(const UiDrawItem& item) {
    // The rect is in the item's own space, so two opposite corners are mapped to the screen. That
    // makes a move, a resize or a scale of any ancestor show up in the text.
    const Rect& r = item.context.rect;
    const Vector2 lo = item.context.ToScreen({r.x, r.y});
    const Vector2 hi = item.context.ToScreen({r.x + r.width, r.y + r.height});
    char text[256];
    // The graphic is printed as an address and never dereferenced. %g keeps six significant
    // digits, so tiny rounding differences between two layouts do not count as a change.
    std::snprintf(text, sizeof text, "%p (%g, %g)-(%g, %g) alpha %g%s%s%s order %d clip %s(%g, %g, %g, %g)",
                  static_cast<const void*>(item.graphic), lo.x, lo.y, hi.x, hi.y, item.context.alpha,
                  item.visible ? "" : " hidden", item.blocksRaycasts ? "" : " passes-rays",
                  item.interactable ? "" : " inert", item.sortingOrder, item.context.clipped ? "" : "none ",
                  item.context.clip.x, item.context.clip.y, item.context.clip.width,
                  item.context.clip.height);
    return text;
}

// Keeps the list order, so comparing two results also compares the drawing order.
std::vector<std::string> Describe(const std::vector<UiDrawItem>& items) {
    std::vector<std::string> lines;
    for (const UiDrawItem& item : items)
        lines.push_back(Describe(item));
    return lines;
}

// The screen rectangle the item of `graphic` is drawn in; fails the test when it is not drawn.
Rect ScreenRectOf(const Graphic* graphic) {
    for (const UiDrawItem& item : CurrentUiDrawItems()) {
        if (item.graphic != graphic) continue;
        const Rect& r = item.context.rect;
        const Vector2 lo = item.context.ToScreen({r.x, r.y});
        const Vector2 hi = item.context.ToScreen({r.x + r.width, r.y + r.height});
        return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
    }
    // A non-fatal failure, since the fatal assertions of GoogleTest need a function returning
    // void. The caller goes on with an empty rect. The graphic must still be alive here, as its
    // name is read.
    ADD_FAILURE() << "no draw item for " << graphic->GetGameObject()->Name();
    return {};
}

void ExpectScreenRect(const Graphic* graphic, const Rect& expected, const std::string& label) {
    const Rect actual = ScreenRectOf(graphic);
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << label;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << label;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << label;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << label;
}

// A canvas with a faded panel holding an icon, a masked window, an inactive image and a bare rect, and
// a second canvas drawn in front.
struct Stage {
    // Positions are centres measured from the parent's lower-left corner. The panel covers 100 to
    // 500 on both axes, which puts the icon's centre at (200, 200). The window covers 600 to 800
    // and its child 450 to 750, so the mask has something to cut off.
    Stage() {
        canvas = uitest::MakeCanvas("Canvas");
        Transform* root = canvas->GetTransform();
        panel = MakeImage("Panel", root, {300, 300}, {400, 400});
        group = panel->GetGameObject()->AddComponent<CanvasGroup>();
        icon = MakeImage("Icon", panel->GetTransform(), {100, 100}, {50, 50});
        window = MakeImage("Window", root, {700, 700}, {200, 200});
        mask = window->GetGameObject()->AddComponent<Mask>();
        inside = MakeImage("Inside", window->GetTransform(), {0, 0}, {300, 300});
        hidden = MakeImage("Hidden", root, {900, 900}, {50, 50});
        // Inactive from the start, so that activating it later is a change the list has to notice.
        hidden->GetGameObject()->SetActive(false);
        bare = MakeBox("Bare", root, {700, 100}, {60, 60});
        front = uitest::MakeCanvas("Front", 1);
        MakeImage("Badge", front->GetTransform(), {300, 300}, {20, 20});
    }

    // Clears every root object of the active scene, including what a case added. The pointers
    // below dangle afterwards, so a stage is not used again once taken down.
    void TakeDown() {
        for (GameObject* root : World::Current().Scenes().ActiveScene()->GetRootGameObjects())
            Object::DestroyImmediate(root);
    }

    // The scene owns these objects; the stage merely points at them, and a case may destroy one
    // while the stage lives on.
    Canvas* canvas = nullptr;
    Image* panel = nullptr;
    CanvasGroup* group = nullptr;
    Image* icon = nullptr;
    Image* window = nullptr;
    Mask* mask = nullptr;
    Image* inside = nullptr;
    Image* hidden = nullptr;
    RectTransform* bare = nullptr;
    Canvas* front = nullptr;
};

class CanvasTraversalTest : public EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        InstallUi();
    }
};

}  // namespace

// The frame run before the change is what gives the shared list something to go stale. The change
// is made after that frame, and the list is read with no further frame in between, so it has to
// notice the change by itself.
TEST_F(CanvasTraversalTest, TheSharedListIsRebuiltAfterEveryChangeThatWouldLeaveItStale) {
    struct Case {
        const char* label;
        std::function<void(Stage&)> change;
    };
    const Case cases[] = {
        {"an object destroyed at once", [](Stage& s) { Object::DestroyImmediate(s.icon->GetGameObject()); }},
        {"an object destroyed at the end of the frame",
         [](Stage& s) {
             Object::Destroy(s.panel->GetGameObject());
             // Destroy waits for the end of the frame, so without this step the panel would still
             // be in the scene when the lists are compared.
             World::Current().Step();
         }},
        {"a graphic destroyed", [](Stage& s) { Object::DestroyImmediate(s.icon); }},
        {"an object deactivated", [](Stage& s) { s.panel->GetGameObject()->SetActive(false); }},
        {"an object activated", [](Stage& s) { s.hidden->GetGameObject()->SetActive(true); }},
        {"a graphic disabled", [](Stage& s) { s.icon->SetEnabled(false); }},
        {"a graphic added", [](Stage& s) { s.bare->GetGameObject()->AddComponent<Image>(); }},
        {"an object re-parented",
         [](Stage& s) { s.icon->GetTransform()->SetParent(s.window->GetTransform()); }},
        {"siblings reordered", [](Stage& s) { s.panel->GetTransform()->SetAsLastSibling(); }},
        {"a rect moved",
         [](Stage& s) {
             // No item is added or removed here, so a check of the item count alone would miss
             // this change.
             s.icon->GetRectTransform()->SetAnchoredPosition({10, 20});
         }},
        {"a parent resized",
         [](Stage& s) {
             // Moves more than the window: the child hangs from the window's lower-left corner,
             // which goes from (600, 600) to (650, 675), and the mask's clip shrinks with it.
             s.window->GetRectTransform()->SetSizeDelta({100, 50});
         }},
        {"a transform scaled",
         [](Stage& s) {
             // The panel's own size stays 400 x 400. What changes is the mapping to the screen,
             // for the panel and for the icon inside it.
             s.panel->GetTransform()->SetLocalScale({2, 2, 1});
         }},
        {"a canvas group faded", [](Stage& s) { s.group->SetAlpha(0.25f); }},
        {"a canvas group let rays through", [](Stage& s) { s.group->SetBlocksRaycasts(false); }},
        {"a canvas group made inert", [](Stage& s) { s.group->SetInteractable(false); }},
        {"a canvas group added",
         [](Stage& s) { s.window->GetGameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f); }},
        {"a mask that hides its graphic", [](Stage& s) { s.mask->SetShowMaskGraphic(false); }},
        {"a mask disabled", [](Stage& s) { s.mask->SetEnabled(false); }},
        {"a canvas sorted behind another", [](Stage& s) { s.front->SetSortingOrder(-1); }},
        {"a canvas disabled", [](Stage& s) { s.front->SetEnabled(false); }},
        {"a copy instantiated under a parent",
         [](Stage& s) { Instantiate(s.icon->GetGameObject(), s.bare); }},
    };
    for (const Case& c : cases) {
        // A fresh stage for each case, since the changes destroy or rearrange parts of it.
        Stage stage;
        RunFrames(1);
        ASSERT_FALSE(CurrentUiDrawItems().empty()) << c.label;
        c.change(stage);
        // The direct collection is the reference. A mismatch means the shared list was not
        // rebuilt, and the failure message then prints both lists line by line.
        EXPECT_EQ(Describe(CurrentUiDrawItems()), Describe(CollectUiDrawItems())) << c.label;
        stage.TakeDown();
    }
}

// A handler may change the UI while a caller is still walking the list. The rebuild therefore has
// to leave the storage behind the first reference alone: if it overwrote it, the first comparison
// would show the icon's new position.
TEST_F(CanvasTraversalTest, AListBeingReadStaysWholeWhileANewOneIsBuilt) {
    Stage stage;
    RunFrames(1);
    const std::vector<UiDrawItem>& reading = CurrentUiDrawItems();
    // Taken as strings before the move, so the later comparison does not depend on what happens to
    // the list itself.
    const std::vector<std::string> before = Describe(reading);
    stage.icon->GetRectTransform()->SetAnchoredPosition({10, 20});
    const std::vector<UiDrawItem>& rebuilt = CurrentUiDrawItems();
    EXPECT_EQ(Describe(reading), before);
    EXPECT_NE(Describe(rebuilt), before);
}

TEST_F(CanvasTraversalTest, RectsAttachedWithoutANoticeAreDrawnInPlaceAfterTheNextLayoutStep) {
    // Each case puts "Target" somewhere under the 400 x 300 "Parent" with its lower-left corner at
    // (100, 100) on the screen, in a way that no setter of the target's own rect sees, and says where
    // the target must be drawn.
    struct Case {
        const char* label;
        std::function<Image*(RectTransform* parent)> attach;
        Rect expected;
    };
    // Anchored to the parent's top-right corner with its centre 25 in from both edges, a 50 x 50
    // rect sits flush in that corner. The parent's corner is at (500, 400), so the target starts
    // at (450, 350).
    const auto topRightTemplate = [] {
        // The template is in no scene and belongs to the returned pointer, so a case keeps that
        // pointer until it has made its copy.
        auto prefab = GameObject::CreateDetached("Target");
        prefab->AddComponent<RectTransform>()->SetLayout({1, 1}, {1, 1}, {-25, -25}, {50, 50});
        prefab->AddComponent<Image>();
        return prefab;
    };
    const Case cases[] = {
        {"a copy of a template instantiated under the parent",
         [&](RectTransform* parent) {
             const auto prefab = topRightTemplate();
             return Instantiate(prefab.get(), parent)->GetComponent<Image>();
         },
         {450, 350, 50, 50}},
        {"a copy of an object laid out in a parent of another size",
         [](RectTransform* parent) {
             // The original is laid out against a 100 x 100 parent. The copy must be placed anew
             // against 400 x 300, which gives 500 - 40 = 460 and 400 - 40 = 360.
             RectTransform* elsewhere = MakeBox("Elsewhere", parent->Parent(), {800, 800}, {100, 100});
             Image* original = MakeImage("Target", elsewhere, {0, 0}, {40, 40});
             original->GetRectTransform()->SetLayout({1, 1}, {1, 1}, {-20, -20}, {40, 40});
             return Instantiate(original->GetGameObject(), parent)->GetComponent<Image>();
         },
         {460, 360, 40, 40}},
        {"a rect transform added to an object made under the parent",
         [](RectTransform* parent) {
             GameObject* object = GameObject::Create("Target", parent);
             // A new rect transform is 100 x 100 in the middle of its parent. The parent's centre
             // is (300, 250), hence a lower-left corner at (250, 200).
             object->AddComponent<RectTransform>();
             return object->AddComponent<Image>();
         },
         {250, 200, 100, 100}},
        {"a copy made under an inactive object that is activated later",
         [&](RectTransform* parent) {
             RectTransform* folder = MakeBox("Folder", parent, {0, 0}, {0, 0});
             // Stretches the folder over the whole parent, so a copy inside it lands where it
             // would directly under the parent.
             folder->SetLayout({0, 0}, {1, 1}, Vector2::Zero(), Vector2::Zero());
             folder->GetGameObject()->SetActive(false);
             const auto prefab = topRightTemplate();
             Image* copy = Instantiate(prefab.get(), folder)->GetComponent<Image>();
             // This frame passes while the folder is inactive, so the copy cannot rely on it to be
             // placed. Activation has to bring that about.
             World::Current().Step();
             folder->GetGameObject()->SetActive(true);
             return copy;
         },
         {450, 350, 50, 50}},
        {"a child of an object that became a rect transform",
         [](RectTransform* parent) {
             // The holder starts with a plain transform, so the child is laid out without a parent
             // rect. Once converted, the holder is 100 x 100 around (300, 250) with its corner at
             // (350, 300), and the 20 x 20 child moves to (330, 280).
             GameObject* holder = GameObject::Create("Holder", parent);
             Image* child = MakeImage("Target", holder->GetTransform(), {0, 0}, {20, 20});
             child->GetRectTransform()->SetLayout({1, 1}, {1, 1}, {-10, -10}, {20, 20});
             holder->AddComponent<RectTransform>();
             return child;
         },
         {330, 280, 20, 20}},
        {"a sibling of a rect made current by a conversion",
         [](RectTransform* parent) {
             GameObject* holder = GameObject::Create("Holder", parent);
             // Asking this sibling for its corners brings the holder up to date early. The target
             // must still be placed in the next frame, although its parent no longer looks
             // changed.
             RectTransform* first = MakeBox("First", holder->GetTransform(), {0, 0}, {10, 10});
             Image* second = MakeImage("Target", holder->GetTransform(), {0, 0}, {20, 20});
             second->GetRectTransform()->SetLayout({1, 1}, {1, 1}, {-10, -10}, {20, 20});
             holder->AddComponent<RectTransform>();
             Vector3 corners[4];
             first->GetWorldCorners(corners);  // applies the holder and the first child only
             return second;
         },
         {330, 280, 20, 20}},
    };
    for (const Case& c : cases) {
        Canvas* canvas = uitest::MakeCanvas();
        RectTransform* parent = MakeBox("Parent", canvas->GetTransform(), {300, 250}, {400, 300});
        // Lays the parent out before anything is attached, so no pending change of the parent can
        // place the target by accident.
        RunFrames(1);
        Image* target = c.attach(parent);
        RunFrames(1);
        ExpectScreenRect(target, c.expected, c.label);
        // The next case needs an empty scene, as it makes a canvas and a parent of its own.
        for (GameObject* root : World::Current().Scenes().ActiveScene()->GetRootGameObjects())
            Object::DestroyImmediate(root);
    }
}

TEST_F(CanvasTraversalTest, AFrameWithARaycastAndADrawLaysTheCanvasesOutOnce) {
    // A widget that moves every frame, as a tween would.
    class Bobber : public Script {
        LANEKEEP_COMPONENT(Bobber)

    public:
        // Changes the icon's position in each frame, so every measured frame has a reason to lay
        // out and a count of zero would be wrong.
        void Update() override {
            auto* rect = static_cast<RectTransform*>(GetTransform());
            rect->SetAnchoredPosition(rect->AnchoredPosition() + Vector2{0, 1});
        }
    };
    Stage stage;
    stage.icon->GetGameObject()->AddComponent<Bobber>();
    RunFrames(2);
    size_t quads = 0;
    for (int frame = 0; frame < 3; ++frame) {
        // Read before the pointer event is sent, so a pass caused by the raycast is counted
        // together with one caused by drawing.
        const int64_t before = Canvas::LayoutPassCount();
        // The point lies on the panel but clear of the icon, which spans 175 to 225 across, and of
        // the badge around (300, 300). It shifts by a pixel per frame, so each event is a real
        // move.
        uitest::Pointer(InputEvent::Kind::PointerMove, {250, 350 + static_cast<float>(frame)});
        World::Current().Step();
        const DrawList& list = FrameRenderer::FrameDrawList();
        EXPECT_EQ(Canvas::LayoutPassCount() - before, 1) << "frame " << frame;
        // The first measured frame has no earlier count to compare with. After that an equal size
        // shows that quads do not pile up from frame to frame.
        if (frame > 0) {
            EXPECT_EQ(list.Size(), quads) << "the kept list starts empty each frame";
        }
        quads = list.Size();
    }
    // Proves that the pointer was really raycast, without which a single layout pass per frame
    // would show nothing.
    EXPECT_EQ(EventSystem::Current()->Pointer().pointerCurrentRaycast.gameObject.Get(),
              stage.panel->GetGameObject());
}

TEST_F(CanvasTraversalTest, ARaycastAfterTheFrameSeesWhatTestCodeChangedSince) {
    Stage stage;
    RunFrames(1);
    // Raycasts directly, without running a frame, so a change made just before the call has to be
    // picked up by the call itself. The front hit is the topmost one.
    const auto topAt = [](Vector2 point) {
        const std::vector<RaycastResult> hits = EventSystem::Current()->RaycastAll(point);
        return hits.empty() ? std::string("<nothing>") : hits.front().gameObject->Name();
    };
    // The bare rect has no graphic, so there is nothing to hit at its centre.
    ASSERT_EQ(topAt({700, 100}), "<nothing>");

    // The icon's copy keeps its anchored values: 100 px right of and above the bare rect's corner.
    const int64_t before = Canvas::LayoutPassCount();
    Image* late = Instantiate(stage.icon->GetGameObject(), stage.bare)->GetComponent<Image>();
    // The copy needs a name of its own, or a hit on it could not be told from one on the icon.
    late->GetGameObject()->SetName("Late");
    EXPECT_EQ(topAt({770, 170}), "Late") << "placed in its new parent";
    EXPECT_EQ(topAt({770, 170}), "Late");
    EXPECT_EQ(Canvas::LayoutPassCount() - before, 1) << "brought up to date once, not per raycast";

    // The bare rect's lower-left corner is at (670, 70), so an offset of 30 puts the copy's centre
    // at (700, 100).
    late->GetRectTransform()->SetAnchoredPosition({30, 30});
    EXPECT_EQ(topAt({700, 100}), "Late") << "moved";
    EXPECT_EQ(topAt({770, 170}), "<nothing>");

    Image* backdrop = MakeImage("Backdrop", stage.canvas->GetTransform(), {0, 0}, {0, 0});
    // Stretched over the whole canvas, so its size shows the canvas's size.
    backdrop->GetRectTransform()->SetLayout({0, 0}, {1, 1}, Vector2::Zero(), Vector2::Zero());
    RunFrames(1);
    ASSERT_EQ(topAt({1000, 1900}), "Backdrop");
    // Halves the screen without a frame. The point (1000, 1900) now lies outside the 540 x 960
    // canvas, while (500, 900) is still inside it.
    Screen::SetSize(540, 960);
    EXPECT_EQ(topAt({1000, 1900}), "<nothing>") << "the canvas follows the screen before the next frame";
    EXPECT_EQ(topAt({500, 900}), "Backdrop");
}

/*
 * Drives scroll views with queued pointer and wheel events or with direct setters, then reads
 * where the content, the viewport and the scrollbars ended up. Input is queued first and a frame
 * is run to deliver it, so the order of events and RunFrames calls matters. One fixture holds a
 * vertical view with 600 units of travel for dragging, edges, inertia and the wheel; the other
 * adds two scrollbars, to check when they show and how much room they take. Default layout answers
 * and field loading are checked on views that belong to no object.
 */
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include "UiTestObjects.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiComponents.h"
#include "support/EngineWorld.h"

using namespace engine;
using Kind = InputEvent::Kind;

namespace {

// A 400 x 400 viewport at (300, 500) holding a 400 x 1000 content whose top sits at the viewport's top.
class ScrollRectTest : public EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        InstallUi();
        Canvas* canvas = uitest::MakeCanvas();
        Image* view = uitest::MakeImage("View", canvas->GetTransform(), {300, 500}, {400, 400});
        view->GetGameObject()->AddComponent<RectMask2D>();
        content_ = uitest::MakeRect("Content", view->GetTransform());
        // With the pivot at the top centre and both anchors on the view's top edge, the anchored y
        // is 0 when the content's top shows and grows as the content moves up, to 1000 - 400 = 600
        // when its bottom shows.
        content_->SetPivot({0.5f, 1.0f});
        content_->SetLayout({0, 1}, {1, 1}, Vector2::Zero(), {0, 1000});
        // Covers the whole content, so a pointer over the view has a graphic under it that belongs
        // to the content.
        uitest::MakeImage("Background", content_, {200, 500}, {400, 1000});
        scroll_ = view->GetGameObject()->AddComponent<ScrollRect>();
        scroll_->SetContent(content_);
        scroll_->SetHorizontal(false);
        RunFrames(1);
    }

    // The content's offset: 0 at the top, 600 at the bottom, and below 0 only when stretched past
    // the top edge.
    float Y() const { return content_->AnchoredPosition().y; }

    // Presses at (300, 500) and moves 20 px the same way to start the drag, then moves `dy` more in
    // `steps` equal moves, one a frame, and releases. The content follows from where the drag began.
    void Drag(float dy, int steps, bool release = true) {
        // The first 20 px are not part of `dy`: Drag(200, 4) presses at 500, starts from 520 and
        // ends at 720, and the content moves by 200.
        const float start = 500.0f + (dy < 0.0f ? -20.0f : 20.0f);
        uitest::Pointer(Kind::PointerDown, {300, 500});
        // Each event gets a frame of its own, so the press, the start of the drag and the moves
        // arrive in order and spread over time, which gives the drag a speed.
        RunFrames(1);
        uitest::Pointer(Kind::PointerMove, {300, start});
        RunFrames(1);
        for (int i = 1; i <= steps; ++i) {
            uitest::Pointer(Kind::PointerMove,
                            {300, start + dy * static_cast<float>(i) / static_cast<float>(steps)});
            RunFrames(1);
        }
        if (release) {
            // The release is at the last position reached, so it adds no movement.
            uitest::Pointer(Kind::PointerUp, {300, start + dy});
            RunFrames(1);
        }
    }

    RectTransform* content_ = nullptr;
    ScrollRect* scroll_ = nullptr;
};

}  // namespace

TEST_F(ScrollRectTest, DraggingMovesTheContentWithThePointer) {
    // With inertia on, the content could glide further in the release frame and miss the exact
    // 200.
    scroll_->SetInertia(false);
    Drag(200.0f, 4);
    EXPECT_FLOAT_EQ(Y(), 200.0f);
    // The normalized position is 1 at the top and 0 at the bottom, so having moved 200 of the 600
    // units gives 1 - 1/3, about 0.667.
    EXPECT_NEAR(scroll_->VerticalNormalizedPosition(), 1.0f - 200.0f / 600.0f, 1e-5f);
}

TEST_F(ScrollRectTest, ClampedContentStopsAtItsEdges) {
    scroll_->SetMovementType(ScrollRect::MovementType::Clamped);
    scroll_->SetInertia(false);
    // The content already shows its top, so the whole downward drag is refused. The second drag
    // asks for 900 where only 600 is available.
    Drag(-150.0f, 3);
    EXPECT_FLOAT_EQ(Y(), 0.0f) << "the top cannot come down past the view's top";
    Drag(900.0f, 3);
    EXPECT_FLOAT_EQ(Y(), 600.0f) << "the bottom cannot rise past the view's bottom";
    EXPECT_FLOAT_EQ(scroll_->VerticalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollRectTest, ElasticContentStretchesLessThanThePointerAndSpringsBack) {
    // The fixture leaves the movement type at its default, and this test depends on that being
    // elastic.
    scroll_->SetInertia(false);
    // The pointer stays down at 480 - 200 = 280, so the stretch is read before the release lets
    // the content spring back.
    Drag(-200.0f, 4, false);
    const float stretched = Y();
    EXPECT_LT(stretched, 0.0f);
    EXPECT_GT(stretched, -200.0f) << "resisted past the edge";
    uitest::Pointer(Kind::PointerUp, {300, 280});
    RunFrames(1);
    float previous = Y();
    for (int frame = 0; frame < 10; ++frame) {
        RunFrames(1);
        // Standing still for a frame is accepted, but moving away from the edge again is not.
        EXPECT_GE(Y(), previous) << "frame " << frame;
        previous = Y();
    }
    RunFrames(50);
    EXPECT_NEAR(Y(), 0.0f, 0.5f);
}

TEST_F(ScrollRectTest, InertiaCarriesTheContentOnAfterAFlingAndSlowsDown) {
    // Two moves of 60 px in successive frames leave an upward speed at the release, and inertia is
    // on by default.
    Drag(120.0f, 2);
    const float released = Y();
    EXPECT_GT(scroll_->Velocity().y, 0.0f);
    RunFrames(1);
    // Comparing the distances covered in two successive frames shows the slowing without tying the
    // test to a particular rate.
    const float firstStep = Y() - released;
    RunFrames(1);
    const float secondStep = Y() - released - firstStep;
    EXPECT_GT(firstStep, 0.0f);
    EXPECT_LT(secondStep, firstStep);
    RunFrames(600);
    // The comparison is exact, so even a tiny speed left after 600 frames would fail it.
    EXPECT_EQ(scroll_->Velocity(), Vector2::Zero());
}

TEST_F(ScrollRectTest, SetsANormalizedPositionAndReportsIt) {
    // Starts outside the 0 to 1 range, so a listener that was not called cannot pass for one that
    // reported 0.
    Vector2 reported{-1, -1};
    scroll_->onValueChanged.Add([&reported](Vector2 p) { reported = p; });
    scroll_->SetVerticalNormalizedPosition(0.0f);
    EXPECT_FLOAT_EQ(Y(), 600.0f);
    // The setter moves the content at once, but the listener's value is checked only after a
    // frame.
    RunFrames(1);
    EXPECT_FLOAT_EQ(reported.y, 0.0f);
    scroll_->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(Y(), 300.0f);
}

namespace {

// Only queues the turn. Nothing is scrolled until the next RunFrames, and several calls before it
// fall into the same frame. A negative y is a turn towards the user, which moves the content up.
void Wheel(Vector2 at, Vector2 delta) {
    InputEvent e;
    e.kind = Kind::Scroll;
    e.position = at;
    e.delta = delta;
    Input::Queue(e);
}

}  // namespace

TEST_F(ScrollRectTest, TheWheelMovesTheContentBySensitivityPerUnit) {
    scroll_->SetScrollSensitivity(40.0f);
    // Over the content's background: the wheel goes up the parents to the view.
    Wheel({300, 500}, {0, -3});
    RunFrames(1);
    // 3 units at 40 each give 120 upwards. The next two turns add up to 1.5 units, which takes 60
    // back.
    EXPECT_FLOAT_EQ(Y(), 120.0f) << "turning the wheel towards the user brings the content up";
    Wheel({300, 500}, {0, 1});
    Wheel({300, 500}, {0, 0.5f});
    RunFrames(1);
    EXPECT_FLOAT_EQ(Y(), 60.0f) << "every turn of the frame counts, fractions too";
    // Inertia is still on, so 30 frames without movement show that the wheel gives the view no
    // speed.
    RunFrames(30);
    EXPECT_FLOAT_EQ(Y(), 60.0f) << "a wheel turn leaves no glide behind";
}

TEST_F(ScrollRectTest, TheWheelOnlyScrollsTheViewUnderIt) {
    scroll_->SetScrollSensitivity(40.0f);
    // The view covers x from 100 to 500, so this point is beside it.
    Wheel({700, 500}, {0, -3});
    RunFrames(1);
    EXPECT_FLOAT_EQ(Y(), 0.0f);
    scroll_->SetEnabled(false);
    Wheel({300, 500}, {0, -3});
    RunFrames(1);
    EXPECT_FLOAT_EQ(Y(), 0.0f) << "a disabled view ignores the wheel";
}

TEST_F(ScrollRectTest, ClampedContentStopsAtItsEdgesUnderTheWheel) {
    scroll_->SetMovementType(ScrollRect::MovementType::Clamped);
    scroll_->SetScrollSensitivity(100.0f);
    // Asks for 200 past the top edge; the next turn asks for 900 where the travel is 600.
    Wheel({300, 500}, {0, 2});
    RunFrames(1);
    EXPECT_FLOAT_EQ(Y(), 0.0f) << "the top cannot come down past the view's top";
    Wheel({300, 500}, {0, -9});
    RunFrames(1);
    EXPECT_FLOAT_EQ(Y(), 600.0f) << "the bottom cannot rise past the view's bottom";
    EXPECT_FLOAT_EQ(scroll_->VerticalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollRectTest, ElasticContentWheeledPastItsEdgeSpringsBack) {
    scroll_->SetScrollSensitivity(100.0f);
    // Asks for 100 past the top. How much of that is resisted is left open, as only the sign is
    // checked.
    Wheel({300, 500}, {0, 1});
    RunFrames(1);
    EXPECT_LT(Y(), 0.0f);
    RunFrames(60);
    EXPECT_NEAR(Y(), 0.0f, 0.5f);
}

TEST_F(ScrollRectTest, AOneAxisViewTakesTheWheelsLargerComponentOnItsAxis) {
    struct Case {
        Vector2 wheel;
        float expectedY;
    };
    const Case cases[] = {
        {{2, 0}, 20.0f},   // a turn to the right scrolls a vertical view as a turn towards the user
        {{2, -1}, 20.0f},  // the larger component wins
        {{1, -3}, 30.0f},
    };
    // At 10 per unit, {2, -1} gives 20 from its x rather than 10 from its y, and {1, -3} gives 30
    // from its y.
    scroll_->SetScrollSensitivity(10.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wheel.x << ", " << c.wheel.y);
        // Undoes the previous case, since the expected offsets are measured from 0.
        content_->SetAnchoredPosition({0, 0});
        Wheel({300, 500}, c.wheel);
        RunFrames(1);
        EXPECT_FLOAT_EQ(Y(), c.expectedY);
        EXPECT_FLOAT_EQ(content_->AnchoredPosition().x, 0.0f);
    }
}

namespace {

// A 400 x 400 scroll view at (300, 500) whose direct children are a viewport stretched over it (pivot at
// its top-left, so giving up room shrinks it from the right and the bottom), a content of a set size at
// the viewport's top-left, a 20 px vertical scrollbar along the right edge and a 20 px horizontal one
// along the bottom.
class ScrollbarLayoutTest : public EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        InstallUi();
        Canvas* canvas = uitest::MakeCanvas();
        RectTransform* root = uitest::MakeBox("Scroll", canvas->GetTransform(), {300, 500}, {400, 400});
        viewport_ = uitest::MakeRect("Viewport", root);
        viewport_->SetPivot({0.0f, 1.0f});
        // With stretched anchors a size delta of zero makes the viewport as large as the scroll
        // view, so a negative delta is the room it has given up.
        viewport_->SetLayout({0, 0}, {1, 1}, Vector2::Zero(), Vector2::Zero());
        content_ = uitest::MakeRect("Content", viewport_);
        content_->SetPivot({0.0f, 1.0f});
        content_->SetLayout({0, 1}, {0, 1}, Vector2::Zero(), {300, 300});
        RectTransform* vRect = uitest::MakeRect("VerticalBar", root);
        vRect->SetPivot({1.0f, 1.0f});
        // The anchors span the view's height, so the bar is as tall as the view plus its y delta:
        // -30 would leave 370.
        vRect->SetLayout({1, 0}, {1, 1}, Vector2::Zero(), {20, 0});
        vBar_ = vRect->GetGameObject()->AddComponent<Scrollbar>();
        // Puts value 1 at the top, in line with the view's normalized position.
        vBar_->SetDirection(Scrollbar::Direction::BottomToTop);
        RectTransform* hRect = uitest::MakeRect("HorizontalBar", root);
        hRect->SetPivot({0.0f, 0.0f});
        hRect->SetLayout({0, 0}, {1, 0}, Vector2::Zero(), {0, 20});
        hBar_ = hRect->GetGameObject()->AddComponent<Scrollbar>();
        // No frame is run in the setup, so a test can choose visibility modes and sizes before the
        // first layout.
        scroll_ = root->GetGameObject()->AddComponent<ScrollRect>();
        scroll_->SetContent(content_);
        scroll_->SetViewport(viewport_);
        scroll_->SetVerticalScrollbar(vBar_);
        scroll_->SetHorizontalScrollbar(hBar_);
    }

    RectTransform* BarRect(Scrollbar* bar) const { return AsRectTransform(bar->GetTransform()); }

    RectTransform* viewport_ = nullptr;
    RectTransform* content_ = nullptr;
    Scrollbar* vBar_ = nullptr;
    Scrollbar* hBar_ = nullptr;
    ScrollRect* scroll_ = nullptr;
};

using Visibility = ScrollRect::ScrollbarVisibility;

}  // namespace

TEST_F(ScrollbarLayoutTest, EachScrollbarShowsByItsVisibilityAxisAndNeedToScroll) {
    struct Case {
        Visibility visibility;
        bool verticalAxis;
        float contentHeight;
        bool shown;
    };
    // The height is judged against a view of 400. The rows show Permanent following the axis
    // switch alone, whatever the content's size, and AutoHide following the size alone, since it
    // shows the bar even with the axis off.
    const Case cases[] = {
        {Visibility::Permanent, true, 300, true},
        {Visibility::Permanent, false, 1000, false},
        {Visibility::AutoHide, true, 300, false},
        {Visibility::AutoHide, true, 1000, true},
        {Visibility::AutoHide, false, 1000, true},
        {Visibility::AutoHideAndExpandViewport, true, 300, false},
        {Visibility::AutoHideAndExpandViewport, true, 1000, true},
        // Only more than a hundredth of a unit beyond the view counts as needing to scroll.
        {Visibility::AutoHide, true, 400.005f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "visibility " << static_cast<int>(c.visibility) << ", axis "
                                          << c.verticalAxis << ", height " << c.contentHeight);
        scroll_->SetVerticalScrollbarVisibility(c.visibility);
        scroll_->SetVertical(c.verticalAxis);
        content_->SetSizeDelta({300, c.contentHeight});
        RunFrames(2);
        EXPECT_EQ(vBar_->GetGameObject()->ActiveSelf(), c.shown);
    }
}

TEST_F(ScrollbarLayoutTest, AnAutoHidingBarFollowsTheContentAsItGrowsAndShrinks) {
    scroll_->SetVerticalScrollbarVisibility(Visibility::AutoHide);
    RunFrames(1);
    EXPECT_FALSE(vBar_->GetGameObject()->ActiveSelf());
    content_->SetSizeDelta({300, 900});
    RunFrames(1);
    EXPECT_TRUE(vBar_->GetGameObject()->ActiveSelf());
    content_->SetSizeDelta({300, 200});
    RunFrames(1);
    EXPECT_FALSE(vBar_->GetGameObject()->ActiveSelf());
    EXPECT_EQ(viewport_->SizeDelta(), Vector2::Zero()) << "a bar that only hides leaves the viewport alone";
}

// Bars 20 thick; the vertical one keeps 5 from the view, the horizontal one 10.
TEST_F(ScrollbarLayoutTest, ExpandingBarsTakeTheirRoomFromTheViewOnlyWhileScrollingIsNeeded) {
    struct Case {
        Vector2 contentSize;
        Vector2 viewportSizeDelta;
        float horizontalBarWidthDelta;
        float verticalBarHeightDelta;
    };
    // The vertical bar costs 20 + 5 = 25 of width and the horizontal one 20 + 10 = 30 of height. A
    // content of {500, 390} needs the horizontal bar, which leaves 370 for 390. One of {390, 1000}
    // needs the vertical bar, which leaves 375 for 390. Each bar also shortens by the room of the
    // other, so that they do not meet in the corner.
    const Case cases[] = {
        {{300, 300}, {0, 0}, 0, 0},
        {{300, 1000}, {-25, 0}, -25, 0},
        {{1000, 300}, {0, -30}, 0, -30},
        {{1000, 1000}, {-25, -30}, -25, -30},
        // Fits the full view upright, but not once the horizontal bar has taken its 30.
        {{500, 390}, {-25, -30}, -25, -30},
        // Fits sideways until the vertical bar takes its 25: the horizontal need is judged after that.
        {{390, 1000}, {-25, -30}, -25, -30},
    };
    scroll_->SetVerticalScrollbarVisibility(Visibility::AutoHideAndExpandViewport);
    scroll_->SetHorizontalScrollbarVisibility(Visibility::AutoHideAndExpandViewport);
    scroll_->SetVerticalScrollbarSpacing(5.0f);
    scroll_->SetHorizontalScrollbarSpacing(10.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "content " << c.contentSize.x << " x " << c.contentSize.y);
        // Each case grows from a content that fits, so the view lays itself out when its bars appear.
        content_->SetSizeDelta({300, 300});
        RunFrames(2);
        content_->SetSizeDelta(c.contentSize);
        RunFrames(3);
        EXPECT_EQ(viewport_->SizeDelta(), c.viewportSizeDelta);
        // Room is given up through the size delta alone, so the anchors have to stay stretched.
        EXPECT_EQ(viewport_->AnchorMin(), Vector2::Zero());
        EXPECT_EQ(viewport_->AnchorMax(), Vector2::One());
        EXPECT_FLOAT_EQ(BarRect(hBar_)->SizeDelta().x, c.horizontalBarWidthDelta);
        EXPECT_FLOAT_EQ(BarRect(vBar_)->SizeDelta().y, c.verticalBarHeightDelta);
        // Width is lost only to the vertical bar and height only to the horizontal one, so the
        // expected deltas also tell which bars are active.
        EXPECT_EQ(vBar_->GetGameObject()->ActiveSelf(), c.viewportSizeDelta.x < 0.0f);
        EXPECT_EQ(hBar_->GetGameObject()->ActiveSelf(), c.viewportSizeDelta.y < 0.0f);
    }
}

TEST_F(ScrollbarLayoutTest, TheViewportGivesRoomBackWhenTheContentShrinks) {
    scroll_->SetVerticalScrollbarVisibility(Visibility::AutoHideAndExpandViewport);
    content_->SetSizeDelta({300, 1000});
    RunFrames(2);
    // No spacing is set and it adds nothing here, so only the bar's own thickness goes: 400 - 20 =
    // 380.
    EXPECT_FLOAT_EQ(viewport_->GetRect().width, 380.0f);
    content_->SetSizeDelta({300, 200});
    RunFrames(2);
    EXPECT_FLOAT_EQ(viewport_->GetRect().width, 400.0f);
    EXPECT_FALSE(vBar_->GetGameObject()->ActiveSelf());
}

TEST_F(ScrollbarLayoutTest, ABarOutsideTheViewsChildrenOnlyHides) {
    RectTransform* elsewhere = uitest::MakeRect("Elsewhere", scroll_->GetTransform()->Parent());
    vBar_->GetTransform()->SetParent(elsewhere);
    // A width delta that no bar here would produce serves as a mark: laying out the viewport would
    // overwrite it.
    viewport_->SetSizeDelta({-7, 0});
    scroll_->SetVerticalScrollbarVisibility(Visibility::AutoHideAndExpandViewport);
    content_->SetSizeDelta({300, 1000});
    RunFrames(2);
    EXPECT_TRUE(vBar_->GetGameObject()->ActiveSelf());
    EXPECT_EQ(viewport_->SizeDelta(), (Vector2{-7.0f, 0.0f})) << "the viewport is not driven";
}

TEST(ScrollRectLayoutElement, HasNoOpinionOnAnySize) {
    // Built without a game object, so these answers cannot depend on a scene.
    const ScrollRect scroll;
    const ILayoutElement& element = scroll;
    // A negative size offers no value, which differs from asking for 0. Together with the low
    // priority it leaves the decision to other layout elements on the same object.
    EXPECT_EQ(element.MinWidth(), -1.0f);
    EXPECT_EQ(element.PreferredWidth(), -1.0f);
    EXPECT_EQ(element.FlexibleWidth(), -1.0f);
    EXPECT_EQ(element.MinHeight(), -1.0f);
    EXPECT_EQ(element.PreferredHeight(), -1.0f);
    EXPECT_EQ(element.FlexibleHeight(), -1.0f);
    EXPECT_EQ(element.LayoutPriority(), -1);
}

TEST_F(ScrollbarLayoutTest, ALayoutElementBesideTheViewDecidesItsSizes) {
    RectTransform* rect = AsRectTransform(scroll_->GetTransform());
    // Axis 0 is the width and axis 1 the height. With the view's -1 as the only answer the utility
    // falls back to 0, until the added element supplies real values.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(rect, 1), 0.0f);
    EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleSize(rect, 0), 0.0f);
    auto* element = rect->GetGameObject()->AddComponent<LayoutElement>();
    element->SetPreferredHeight(250.0f);
    element->SetFlexibleWidth(2.0f);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(rect, 1), 250.0f);
    EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleSize(rect, 0), 2.0f);
}

TEST(ScrollRectFields, ReadsScrollbarVisibilityAndSpacing) {
    ScrollRect loaded;
    // Reading the defaults first proves that the values checked below came from the load.
    EXPECT_EQ(loaded.HorizontalScrollbarVisibility(), ScrollRect::ScrollbarVisibility::Permanent);
    EXPECT_EQ(loaded.VerticalScrollbarVisibility(), ScrollRect::ScrollbarVisibility::Permanent);
    loaded.LoadFields(nlohmann::json::parse(R"({"horizontalScrollbarVisibility": "AutoHide",
        "verticalScrollbarVisibility": "AutoHideAndExpandViewport", "horizontalScrollbarSpacing": 4,
        "verticalScrollbarSpacing": -3.5})"),
                      {"panel.json", "Panel/Scroll"});
    EXPECT_EQ(loaded.HorizontalScrollbarVisibility(), ScrollRect::ScrollbarVisibility::AutoHide);
    EXPECT_EQ(loaded.VerticalScrollbarVisibility(),
              ScrollRect::ScrollbarVisibility::AutoHideAndExpandViewport);
    EXPECT_FLOAT_EQ(loaded.HorizontalScrollbarSpacing(), 4.0f);
    EXPECT_FLOAT_EQ(loaded.VerticalScrollbarSpacing(), -3.5f);

    // A field left out of copying would show its default here instead of the loaded value.
    const ScrollRect copy(loaded);
    EXPECT_EQ(copy.VerticalScrollbarVisibility(), ScrollRect::ScrollbarVisibility::AutoHideAndExpandViewport);
    EXPECT_FLOAT_EQ(copy.HorizontalScrollbarSpacing(), 4.0f);
}

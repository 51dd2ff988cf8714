/*
 * Checks how a RectTransform turns anchors, pivot, anchored position and size delta into a rect,
 * and how writing sizes, offsets or positions feeds back into those values. Most tests place a
 * child in a 400 x 300 parent centred on the world origin, so the parent's edges lie at x = -200
 * and 200 and y = -150 and 150, and compare world corners with values worked out by hand. The last
 * ones cover instantiated copies, a canvas that follows the screen, and loading from JSON with a
 * logged warning for a bad field.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "UiTestObjects.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ObjectTreeReader.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiComponents.h"
#include "support/EngineWorld.h"

using namespace engine;
using uitest::MakeRect;

namespace {

class RectTransformTest : public EngineWorld {
protected:
    // A 400 x 300 parent centred on the world origin.
    RectTransform* MakeParent() {
        RectTransform* parent = MakeRect("Parent");
        parent->SetSizeDelta({400.0f, 300.0f});
        return parent;
    }
};

// Corners run lower left, upper left, upper right; checking the second one as well catches a wrong
// order that the opposite pair alone would miss.
void ExpectCorners(const RectTransform* rect, Vector2 lowerLeft, Vector2 upperRight,
                   const std::string& label) {
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, lowerLeft.x, 1e-3f) << label;
    EXPECT_NEAR(corners[0].y, lowerLeft.y, 1e-3f) << label;
    EXPECT_NEAR(corners[2].x, upperRight.x, 1e-3f) << label;
    EXPECT_NEAR(corners[2].y, upperRight.y, 1e-3f) << label;
    EXPECT_NEAR(corners[1].x, lowerLeft.x, 1e-3f) << label;
    EXPECT_NEAR(corners[1].y, upperRight.y, 1e-3f) << label;
}

class CountingScript : public Script {
    LANEKEEP_COMPONENT(CountingScript)

public:
    int changes = 0;
    void OnRectTransformDimensionsChange() override { ++changes; }
};

}  // namespace

TEST_F(RectTransformTest, PlacesItsRectByAnchorsPivotAndAnchoredPosition) {
    struct Case {
        const char* label;
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Vector2 lowerLeft, upperRight;
    };
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {-40, -5}, {60, 45}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -20},
         {-190, -140},
         {190, 140}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 50}, {-190, 90}, {-140, 140}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 40}, {-200, -145}, {200, -105}},
        {"right edge, pivot right", {1, 0.5f}, {1, 0.5f}, {1, 0}, {-5, 0}, {60, 20}, {135, 0}, {195, 20}},
        {"half-stretched", {0.25f, 0}, {0.75f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-100, -150}, {100, 150}},
    };
    RectTransform* parent = MakeParent();
    // In "right edge, pivot right" the anchor is the point (200, 0). The anchored position moves
    // the pivot to x = 195, and pivot x = 1 makes the 60-wide rect lie left of it, from 135 to
    // 195. With stretched anchors the size delta adds to the anchored span instead: 400 - 20 =
    // 380.
    for (const Case& c : cases) {
        RectTransform* child = MakeRect(c.label, parent);
        child->SetPivot(c.pivot);
        child->SetLayout(c.anchorMin, c.anchorMax, c.anchored, c.sizeDelta);
        ExpectCorners(child, c.lowerLeft, c.upperRight, c.label);
        const Rect rect = child->GetRect();
        EXPECT_NEAR(rect.width, c.upperRight.x - c.lowerLeft.x, 1e-3f) << c.label;
        // GetRect is relative to the pivot, so a pivot x of 1 with a width of 60 gives x = -60.
        EXPECT_NEAR(rect.x, -c.pivot.x * rect.width, 1e-3f) << c.label;
    }
}

TEST_F(RectTransformTest, StretchedChildrenFollowTheirParentsSize) {
    RectTransform* parent = MakeParent();
    RectTransform* child = MakeRect("Child", parent);
    child->SetLayout({0, 0}, {1, 1}, Vector2::Zero(), {-40, -40});
    RectTransform* grandChild = MakeRect("GrandChild", child);
    grandChild->SetLayout({0, 0}, {1, 0}, {0, 10}, {0, 20});
    // Added after the layout calls, so the count starts at 0 for the resize below. Width and
    // height change together there, yet must give a single notice.
    auto* counter = child->GetGameObject()->AddComponent<CountingScript>();

    parent->SetSizeDelta({600.0f, 500.0f});

    EXPECT_FLOAT_EQ(child->GetRect().width, 560.0f);
    EXPECT_FLOAT_EQ(child->GetRect().height, 460.0f);
    // The child now reaches down to -230. The pivot of the 20-high strip lies 10 above that, so
    // the strip fills -230 to -210.
    ExpectCorners(grandChild, {-280, -230}, {280, -210}, "grand child at the bottom of the child");
    EXPECT_EQ(counter->changes, 1);

    parent->SetAnchoredPosition({100.0f, 0.0f});
    EXPECT_EQ(counter->changes, 1) << "moving is no change of size";
}

TEST_F(RectTransformTest, OffsetsEditTheEdgesAndKeepTheOthers) {
    RectTransform* parent = MakeParent();
    RectTransform* child = MakeRect("Child", parent);
    child->SetLayout({0, 0}, {1, 1}, Vector2::Zero(), Vector2::Zero());
    // Offsets count from the parent's matching corner: the left edge goes to -200 + 10 = -190, and
    // the next call puts the right edge at 200 - 30 = 170 without moving the left one.
    child->SetOffsetMin({10.0f, 20.0f});
    child->SetOffsetMax({-30.0f, -40.0f});
    ExpectCorners(child, {-190, -130}, {170, 110}, "inset edges");
    EXPECT_EQ(child->OffsetMin(), (Vector2{10.0f, 20.0f}));
    EXPECT_EQ(child->OffsetMax(), (Vector2{-30.0f, -40.0f}));
}

TEST_F(RectTransformTest, SetsSizesAndInsetsFromParentEdges) {
    RectTransform* parent = MakeParent();
    RectTransform* stretched = MakeRect("Stretched", parent);
    stretched->SetLayout({0, 0}, {1, 1}, Vector2::Zero(), Vector2::Zero());
    // The anchors stay stretched over 400, so a width of 100 is stored as a size delta of 100 -
    // 400 = -300.
    stretched->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100.0f);
    EXPECT_FLOAT_EQ(stretched->GetRect().width, 100.0f);
    EXPECT_FLOAT_EQ(stretched->SizeDelta().x, -300.0f);

    struct Case {
        RectTransform::Edge edge;
        float inset, size;
        Vector2 lowerLeft, upperRight;
    };
    const Case cases[] = {
        {RectTransform::Edge::Left, 10, 50, {-190, -50}, {-140, 50}},
        {RectTransform::Edge::Right, 10, 50, {140, -50}, {190, 50}},
        {RectTransform::Edge::Top, 20, 30, {-50, 100}, {50, 130}},
        {RectTransform::Edge::Bottom, 20, 30, {-50, -130}, {50, -100}},
    };
    // An inset works on one axis. For the top edge, 150 - 20 = 130 is the upper side and 130 - 30
    // = 100 the lower, while x keeps its centred width of 100.
    for (const Case& c : cases) {
        RectTransform* child = MakeRect("Inset", parent);
        child->SetSizeDelta({100.0f, 100.0f});
        child->SetInsetAndSizeFromParentEdge(c.edge, c.inset, c.size);
        ExpectCorners(child, c.lowerLeft, c.upperRight, "edge " + std::to_string(static_cast<int>(c.edge)));
    }
}

TEST_F(RectTransformTest, WritingThePositionMovesTheAnchoredPosition) {
    RectTransform* parent = MakeParent();
    RectTransform* child = MakeRect("Child", parent);
    child->SetLayout({0, 0}, {0, 0}, {50, 50}, {20, 20});
    // The anchor is the parent's lower-left corner, (-200, -150), so the world origin lies (200,
    // 150) away from it.
    child->SetPosition({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(child->AnchoredPosition(), (Vector2{200.0f, 150.0f}));
    child->SetLocalPosition({-100.0f, 0.0f, 0.0f});
    EXPECT_EQ(child->AnchoredPosition(), (Vector2{100.0f, 150.0f}));

    parent->SetSizeDelta({200.0f, 100.0f});
    EXPECT_EQ(child->AnchoredPosition(), (Vector2{100.0f, 150.0f})) << "anchored values are kept";
    // In the smaller parent the anchor moves to (-100, -50), so the unchanged anchored x of 100
    // gives a local x of 0.
    EXPECT_FLOAT_EQ(child->LocalPosition().x, 0.0f);
}

TEST_F(RectTransformTest, ACopyInstantiatedUnderAParentIsPlacedInIt) {
    RectTransform* parent = MakeParent();
    std::unique_ptr<GameObject> prefab = GameObject::CreateDetached("Prefab");
    auto* rect = prefab->AddComponent<RectTransform>();
    rect->SetLayout({1, 1}, {1, 1}, {-25, -25}, {50, 50});

    // The prefab has no parent when it is laid out, so its place can only be worked out from the
    // copy's: the anchor becomes (200, 150) and the 50 x 50 rect ends there.
    GameObject* copy = Instantiate(prefab.get(), parent);
    ExpectCorners(static_cast<RectTransform*>(copy->GetTransform()), {150, 100}, {200, 150},
                  "top-right corner");
}

TEST_F(RectTransformTest, ARootCanvasSpansTheScreen) {
    Screen::SetSize(800, 600);
    Canvas* canvas = uitest::MakeCanvas();
    auto* root = static_cast<RectTransform*>(canvas->GetTransform());
    RectTransform* full = MakeRect("Full", root);
    full->SetLayout({0, 0}, {1, 1}, Vector2::Zero(), Vector2::Zero());
    ExpectCorners(full, {0, 0}, {800, 600}, "whole screen");

    Screen::SetSize(1000, 500);
    World::Current().Step();
    ExpectCorners(full, {0, 0}, {1000, 500}, "after the screen changed");
}

TEST_F(RectTransformTest, ReadsItsFieldsFromAPrefabAndLogsBadOnes) {
    // Registered before the tree is read, because the description names its component type by
    // string.
    RegisterUiComponents();
    const nlohmann::json description = nlohmann::json::parse(R"({
        "name": "Panel",
        "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                        "pivot": [0, 1], "anchoredPosition": [5, -5], "sizeDelta": "wide"}]
    })");
    std::unique_ptr<GameObject> tree = ReadObjectTree(description, "panel.json");
    ASSERT_NE(tree, nullptr);
    auto* rect = dynamic_cast<RectTransform*>(tree->GetTransform());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->AnchorMax(), (Vector2{1.0f, 1.0f}));
    EXPECT_EQ(rect->Pivot(), (Vector2{0.0f, 1.0f}));
    EXPECT_EQ(rect->AnchoredPosition(), (Vector2{5.0f, -5.0f}));
    // A string is not a pair of numbers, so the field keeps its 100 x 100 default while the other
    // fields still load.
    EXPECT_EQ(rect->SizeDelta(), (Vector2{100.0f, 100.0f}));
    EXPECT_TRUE(Log().Has(LogLevel::Warning, "panel.json: Panel: 'sizeDelta'"));
}

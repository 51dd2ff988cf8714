/*
 * Checks where layout groups put their children and how big they make them. Four tests build a
 * group centred on the world origin, configure a layout component, force a rebuild and only then
 * compare world corners and sizes with values worked out by hand. The remaining one puts a fitted
 * list on a canvas and lets ordinary frames run the layout, so it also covers children added or
 * switched off between frames. World y points up, so a list that starts at the top has falling y
 * values.
 */
#include "engine/ui/LayoutGroup.h"

#include <gtest/gtest.h>

#include <vector>

#include "UiTestObjects.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "support/EngineWorld.h"

using namespace engine;
using uitest::MakeRect;

namespace {

class LayoutGroupTest : public EngineWorld {
protected:
    // A group rect of `size` centred on the world origin, with fixed-size children.
    RectTransform* MakeGroup(Vector2 size, const std::vector<Vector2>& childSizes) {
        RectTransform* group = MakeRect("Group");
        group->SetSizeDelta(size);
        for (size_t i = 0; i < childSizes.size(); ++i) {
            RectTransform* child = MakeRect("Child" + std::to_string(i), group);
            child->SetSizeDelta(childSizes[i]);
        }
        return group;
    }
};

// Corner 0 of the world corners is the lower left. The cast is unchecked, so `t` must really be a
// RectTransform.
Vector2 LowerLeft(Transform* t) {
    Vector3 corners[4];
    static_cast<RectTransform*>(t)->GetWorldCorners(corners);
    return {corners[0].x, corners[0].y};
}

Vector2 Size(Transform* t) {
    return static_cast<RectTransform*>(t)->GetRect().Size();
}

}  // namespace

TEST_F(LayoutGroupTest, HorizontalGroupPlacesChildrenByPaddingSpacingAndAlignment) {
    struct Case {
        const char* label;
        RectOffset padding;  // left, right, top, bottom
        float spacing;
        TextAnchor alignment;
        Vector2 lowerLefts[3];
    };
    // The group is 400 x 100 around the origin; children are 50x40, 80x60 and 30x20.
    const Case cases[] = {
        {"packed top-left", {0, 0, 0, 0}, 0.0f, TextAnchor::UpperLeft, {{-200, 10}, {-150, -10}, {-70, 30}}},
        {"padded, spaced, centred",
         {10, 20, 5, 15},
         10.0f,
         TextAnchor::MiddleCenter,
         {{-95, -15}, {-35, -25}, {55, -5}}},
        {"lower right", {0, 10, 0, 10}, 5.0f, TextAnchor::LowerRight, {{20, -40}, {75, -40}, {160, -40}}},
    };
    // In the centred case padding leaves x from -190 to 180 and y from -35 to 45. The row needs
    // 160 + 2 * 10 = 180 of the 370 width, so half of the spare 190 goes before it: -190 + 95 =
    // -95. Each child is centred on y = 5 by itself, so the 40-high one starts at -15.
    for (const Case& c : cases) {
        RectTransform* group = MakeGroup({400, 100}, {{50, 40}, {80, 60}, {30, 20}});
        auto* layout = group->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
        // With size control and forced expansion off, the children keep their given sizes and the
        // spare room is left to the alignment.
        layout->SetChildControlWidth(false);
        layout->SetChildControlHeight(false);
        layout->SetChildForceExpandWidth(false);
        layout->SetChildForceExpandHeight(false);
        layout->SetPadding(c.padding);
        layout->SetSpacing(c.spacing);
        layout->SetChildAlignment(c.alignment);
        LayoutRebuilder::ForceRebuildLayoutImmediate(group);
        for (int i = 0; i < 3; ++i) {
            const Vector2 got = LowerLeft(group->GetChild(i));
            EXPECT_NEAR(got.x, c.lowerLefts[i].x, 1e-3f) << c.label << " child " << i;
            EXPECT_NEAR(got.y, c.lowerLefts[i].y, 1e-3f) << c.label << " child " << i;
        }
        // Preferred width counts the children, the two gaps and the side padding, not the group's
        // own 400: 160 + 20 + 30 = 210 in the centred case.
        EXPECT_FLOAT_EQ(layout->PreferredWidth(),
                        160.0f + 2.0f * c.spacing + static_cast<float>(c.padding.Horizontal()));
        group->GetGameObject()->SetActive(false);
    }
}

TEST_F(LayoutGroupTest, VerticalGroupSharesSpareRoomByFlexibleSizes) {
    RectTransform* group = MakeGroup({200, 300}, {{10, 10}, {10, 10}, {10, 10}});
    const float preferred[3] = {50, 50, 100};
    for (int i = 0; i < 3; ++i) {
        auto* element = group->GetChild(i)->GetGameObject()->AddComponent<LayoutElement>();
        element->SetPreferredHeight(preferred[i]);
        if (i == 1) element->SetFlexibleHeight(1.0f);
    }
    auto* layout = group->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    // The preferred heights take 200 of 300. Only the middle child has a flexible height, so the
    // spare 100 goes to it and it becomes 150, while the others keep 50 and 100.
    layout->SetChildForceExpandHeight(false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(group);

    EXPECT_EQ(Size(group->GetChild(0)), (Vector2{200, 50}));
    EXPECT_EQ(Size(group->GetChild(1)), (Vector2{200, 150}));
    EXPECT_EQ(Size(group->GetChild(2)), (Vector2{200, 100}));
    EXPECT_EQ(LowerLeft(group->GetChild(0)), (Vector2{-100, 100}));
    EXPECT_EQ(LowerLeft(group->GetChild(1)), (Vector2{-100, -50}));
    EXPECT_EQ(LowerLeft(group->GetChild(2)), (Vector2{-100, -150}));
}

TEST_F(LayoutGroupTest, GridFillsRowsFromItsStartCorner) {
    struct Case {
        const char* label;
        GridLayoutGroup::Constraint constraint;
        GridLayoutGroup::Corner corner;
        Vector2 firstLowerLeft;
        Vector2 fourthLowerLeft;
    };
    // 330 wide fits three 100-wide cells with 10 between them.
    const Case cases[] = {
        {"flexible",
         GridLayoutGroup::Constraint::Flexible,
         GridLayoutGroup::Corner::UpperLeft,
         {-165, 100},
         {-165, -10}},
        {"two columns",
         GridLayoutGroup::Constraint::FixedColumnCount,
         GridLayoutGroup::Corner::UpperLeft,
         {-165, 100},
         {-55, -10}},
        {"from the upper right",
         GridLayoutGroup::Constraint::Flexible,
         GridLayoutGroup::Corner::UpperRight,
         {55, 100},
         {55, -10}},
    };
    // Three columns need 3 * 100 + 2 * 10 = 320. The child at index 3 then opens the second row,
    // at y = 200 - 100 - 10 - 100 = -10; with two columns it is the second in that row, at x =
    // -165 + 110 = -55.
    for (const Case& c : cases) {
        RectTransform* group = MakeGroup({330, 400}, std::vector<Vector2>(7, Vector2{5, 5}));
        auto* grid = group->GetGameObject()->AddComponent<GridLayoutGroup>();
        grid->SetSpacing({10, 10});
        grid->SetConstraint(c.constraint);
        // The corner reverses the fill order inside the block of cells, not the block's place: the
        // 320-wide block still starts at -165, so its rightmost cell begins at 55 rather than 65.
        grid->SetStartCorner(c.corner);
        LayoutRebuilder::ForceRebuildLayoutImmediate(group);
        EXPECT_EQ(Size(group->GetChild(0)), (Vector2{100, 100})) << c.label;
        EXPECT_EQ(LowerLeft(group->GetChild(0)), c.firstLowerLeft) << c.label;
        EXPECT_EQ(LowerLeft(group->GetChild(3)), c.fourthLowerLeft) << c.label;
        group->GetGameObject()->SetActive(false);
    }
}

TEST_F(LayoutGroupTest, AFittedListGrowsWithChildrenAddedLaterInTheNextLayoutPass) {
    Canvas* canvas = uitest::MakeCanvas();
    RectTransform* list = MakeRect("List", canvas->GetTransform());
    // A pivot on the top edge keeps that edge fixed while the fitter changes the height, so the
    // list grows downwards.
    list->SetPivot({0.5f, 1.0f});
    list->SetLayout({0, 1}, {0, 1}, {100, -100}, {200, 0});
    auto* layout = list->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    layout->SetSpacing(10.0f);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandHeight(false);
    list->GetGameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 2; ++i)
        MakeRect("Row", list)->SetSizeDelta({0, 40});
    RunFrames(1);
    EXPECT_FLOAT_EQ(list->GetRect().height, 90.0f);

    // Created straight under the list: no notice reaches the layout, the next pass sees it anyway.
    GameObject::Create("Late", list)->AddComponent<RectTransform>()->SetSizeDelta({0, 40});
    RunFrames(1);
    EXPECT_FLOAT_EQ(list->GetRect().height, 140.0f);
    // The 1920-high screen puts the list's top at 1820. The late row is the last, so its lower
    // edge is the list's own: 1820 - 140 = 1680.
    EXPECT_EQ(LowerLeft(list->GetChild(2)).y, 1920.0f - 100.0f - 140.0f);

    // An inactive child gives up both its height and its gap, so 140 falls back to 90.
    list->GetChild(0)->GetGameObject()->SetActive(false);
    RunFrames(1);
    EXPECT_FLOAT_EQ(list->GetRect().height, 90.0f);
}

TEST_F(LayoutGroupTest, IgnoresChildrenThatIgnoreLayout) {
    RectTransform* group = MakeGroup({300, 100}, {{50, 50}, {50, 50}});
    group->GetChild(0)->GetGameObject()->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    auto* layout = group->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    layout->SetChildControlWidth(false);
    layout->SetChildForceExpandWidth(false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(group);
    // The ignored child takes no room, so the second one starts at the group's left edge.
    EXPECT_EQ(LowerLeft(group->GetChild(1)).x, -150.0f);
    EXPECT_EQ(LowerLeft(group->GetChild(0)), (Vector2{-25, -25})) << "left where it was";
    EXPECT_FLOAT_EQ(layout->PreferredWidth(), 50.0f);
}

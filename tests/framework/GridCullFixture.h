/*
 * Builds a headless scroll view over a grid of ten cells and reports which of them are active, so
 * that the culling tests of both axes share one geometry. The derived class picks the axis through
 * the constructor, and SetUp lays the scene out from that choice. The tests then move scroll_, run
 * a culler on grid_ and compare Active() with the lines they expect.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/ui/UiComponents.h"
#include "engine/ui/UiTestObjects.h"
#include "support/HeadlessWorld.h"

// A 400-long scroll view over ten lines of one cell, 100 long and 20 apart (pitch 120, 1180 long),
// scrolling along one axis; the grid culling tests of both axes use it.
class GridCullFixture : public HeadlessWorld {
protected:
    explicit GridCullFixture(bool vertical) : vertical_(vertical) {}

    void SetUp() override {
        using namespace engine;
        HeadlessWorld::SetUp();
        InstallUi();
        Canvas* canvas = uitest::MakeCanvas();
        RectTransform* view = uitest::MakeBox("View", canvas->GetTransform(), {300, 500}, {400, 400});
        gridRect_ = uitest::MakeRect("Grid", view);
        if (vertical_) {
            gridRect_->SetPivot({0.5f, 1.0f});
            gridRect_->SetLayout({0, 1}, {1, 1}, Vector2::Zero(), {0, 1180});
        } else {
            gridRect_->SetPivot({0.0f, 0.5f});
            gridRect_->SetLayout({0, 0}, {0, 1}, Vector2::Zero(), {1180, 0});
        }
        grid_ = gridRect_->GetGameObject()->AddComponent<GridLayoutGroup>();
        grid_->SetCellSize({100, 100});
        // Ten cells and nine gaps, 10 * 100 + 9 * 20, give the 1180 set as the grid's size above.
        grid_->SetSpacing(vertical_ ? Vector2{0, 20} : Vector2{20, 0});
        for (int i = 0; i < 10; ++i)
            uitest::MakeRect((vertical_ ? "Row" : "Column") + std::to_string(i), gridRect_);
        scroll_ = view->GetGameObject()->AddComponent<ScrollRect>();
        scroll_->SetContent(gridRect_);
        if (vertical_) {
            scroll_->SetHorizontal(false);
        } else {
            scroll_->SetVertical(false);
        }
        // With inertia off, a position set by a test is not carried on by leftover velocity.
        scroll_->SetInertia(false);
        RunFrames(1);
    }

    // The indexes of the active lines.
    std::vector<int> Active() const {
        std::vector<int> lines;
        for (int i = 0; i < gridRect_->ChildCount(); ++i) {
            if (gridRect_->GetChild(i)->GetGameObject()->ActiveSelf()) lines.push_back(i);
        }
        return lines;
    }

    // Set by the constructor because SetUp, which runs after it, already branches on the axis.
    bool vertical_;
    engine::RectTransform* gridRect_ = nullptr;
    engine::GridLayoutGroup* grid_ = nullptr;
    engine::ScrollRect* scroll_ = nullptr;
};

#include "framework/KUICtrl_GridHorazontal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/UiComponents.h"
#include "engine/ui/UiTestObjects.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// A 400-wide scroll view over ten columns of one, 100 wide and 20 apart (pitch 120, 1180 long).
class KUICtrl_GridHorazontalTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        InstallUi();
        Canvas* canvas = uitest::MakeCanvas();
        RectTransform* view = uitest::MakeBox("View", canvas->GetTransform(), {300, 500}, {400, 400});
        gridRect_ = uitest::MakeRect("Grid", view);
        gridRect_->SetPivot({0.0f, 0.5f});
        gridRect_->SetLayout({0, 0}, {0, 1}, Vector2::Zero(), {1180, 0});
        grid_ = gridRect_->GetGameObject()->AddComponent<GridLayoutGroup>();
        grid_->SetCellSize({100, 100});
        grid_->SetSpacing({20, 0});
        for (int i = 0; i < 10; ++i)
            uitest::MakeRect("Column" + std::to_string(i), gridRect_);
        scroll_ = view->GetGameObject()->AddComponent<ScrollRect>();
        scroll_->SetContent(gridRect_);
        scroll_->SetVertical(false);
        scroll_->SetInertia(false);
        RunFrames(1);
    }

    std::vector<int> Active() const {
        std::vector<int> columns;
        for (int i = 0; i < gridRect_->ChildCount(); ++i) {
            if (gridRect_->GetChild(i)->GetGameObject()->ActiveSelf()) columns.push_back(i);
        }
        return columns;
    }

    RectTransform* gridRect_ = nullptr;
    GridLayoutGroup* grid_ = nullptr;
    ScrollRect* scroll_ = nullptr;
};

}  // namespace

TEST_F(KUICtrl_GridHorazontalTest, CountsLinesFromTheLeftAsTheViewScrollsRight) {
    struct Case {
        float position;
        std::vector<int> active;
    };
    for (const Case& c : {Case{0.0f, {0, 1, 2, 3}}, Case{1.0f, {6, 7, 8, 9}}}) {
        SCOPED_TRACE(c.position);
        for (int i = 0; i < gridRect_->ChildCount(); ++i)
            gridRect_->GetChild(i)->GetGameObject()->SetActive(true);
        scroll_->SetHorizontalNormalizedPosition(c.position);
        KUICtrl_GridHorazontal culler(grid_, 10, 1, 400, 0, 0);
        EXPECT_FLOAT_EQ(culler.AllLength(), 1180.0f);
        culler.StartMaskNoViewSubItem();
        EXPECT_FALSE(culler.CheckGridIsEnable());
        EXPECT_EQ(Active(), c.active);
        culler.EndMaskNoViewSubItem();
        EXPECT_TRUE(culler.CheckGridIsEnable());
    }
}

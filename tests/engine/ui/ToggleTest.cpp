/*
 * Drives toggles with real pointer events and checks the resulting state. Each test builds toggles
 * through the fixture, sends a tap through the input queue and one world step, then reads the
 * toggles, their check marks and the recorded changes. Canvas and group live on one object, and a
 * new toggle joins that group, so a test of a lone toggle has to detach it first.
 */
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <vector>

#include "UiTestObjects.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiComponents.h"
#include "support/EngineWorld.h"

using namespace engine;

namespace {

class ToggleTest : public EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        InstallUi();
        canvas_ = uitest::MakeCanvas();
        group_ = canvas_->GetGameObject()->AddComponent<ToggleGroup>();
    }

    // Toggles side by side at y = 100, 200 px apart, each with a check mark child.
    Toggle* MakeToggle(int index, bool on) {
        // Centres are 200 px apart and boxes 100 px wide: toggle 2 sits at x = 500 and covers 450
        // to 550, so a tap on one centre misses its neighbours.
        Image* box = uitest::MakeImage("Toggle" + std::to_string(index), canvas_->GetTransform(),
                                       {100.0f + 200.0f * static_cast<float>(index), 100.0f}, {100, 100});
        Image* check = uitest::MakeImage("Checkmark", box->GetTransform(), {50, 50}, {60, 60});
        auto* toggle = box->GetGameObject()->AddComponent<Toggle>();
        // Without a transition the check mark's alpha can be compared right after the single step
        // of a tap.
        toggle->SetToggleTransition(Toggle::ToggleTransition::None);
        toggle->SetCheckGraphic(check);
        toggle->SetIsOnWithoutNotify(on);
        toggle->SetGroup(group_);
        // Added last, so state changes made while the toggle is set up do not reach changes_.
        toggle->onValueChanged.Add([this, index](bool value) { changes_.push_back({index, value}); });
        return toggle;
    }

    static Vector2 At(int index) { return {100.0f + 200.0f * static_cast<float>(index), 100.0f}; }

    Canvas* canvas_ = nullptr;
    ToggleGroup* group_ = nullptr;
    std::vector<std::pair<int, bool>> changes_;
};

}  // namespace

TEST_F(ToggleTest, ClickingFlipsItAndFadesItsCheckMark) {
    group_->SetEnabled(false);
    Toggle* toggle = MakeToggle(0, false);
    toggle->SetGroup(nullptr);
    Graphic* check = toggle->CheckGraphic();
    EXPECT_FLOAT_EQ(check->TransitionTint().a, 0.0f);
    uitest::Tap(At(0));
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_FLOAT_EQ(check->TransitionTint().a, 1.0f);
    uitest::Tap(At(0));
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(changes_, (std::vector<std::pair<int, bool>>{{0, true}, {0, false}}));
}

TEST_F(ToggleTest, AGroupKeepsExactlyOneOn) {
    Toggle* first = MakeToggle(0, true);
    Toggle* second = MakeToggle(1, false);
    Toggle* third = MakeToggle(2, false);
    RunFrames(1);

    uitest::Tap(At(2));
    EXPECT_FALSE(first->IsOn());
    EXPECT_FALSE(second->IsOn());
    EXPECT_TRUE(third->IsOn());
    // The order matters: the old toggle reports off before the tapped one reports on.
    EXPECT_EQ(changes_, (std::vector<std::pair<int, bool>>{{0, false}, {2, true}}));

    // The last one on stays on when clicked.
    changes_.clear();
    uitest::Tap(At(2));
    EXPECT_TRUE(third->IsOn());
    EXPECT_EQ(group_->ActiveToggles(), (std::vector<Toggle*>{third}));

    group_->SetAllowSwitchOff(true);
    uitest::Tap(At(2));
    EXPECT_FALSE(group_->AnyTogglesOn());
}

TEST_F(ToggleTest, AGroupThatMustKeepOneOnTurnsTheFirstOnWhenItStarts) {
    Toggle* first = MakeToggle(0, false);
    Toggle* second = MakeToggle(1, false);
    // Both toggles are off until this frame, in which the group starts and picks one.
    RunFrames(1);
    EXPECT_TRUE(first->IsOn());
    EXPECT_FALSE(second->IsOn());
}

TEST_F(ToggleTest, ADestroyedMemberLeavesTheGroup) {
    MakeToggle(0, true);
    Toggle* second = MakeToggle(1, false);
    RunFrames(1);
    Object::Destroy(second->GetGameObject());
    RunFrames(1);
    EXPECT_EQ(group_->Toggles().size(), 1u);
}

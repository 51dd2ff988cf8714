/*
 * Drives a dropdown through taps alone: open it, then choose a row or tap elsewhere. The fixture
 * builds the box, its caption label and three options, and collects the values the change event
 * reports. The tests compare that record with the value, the caption and the open state.
 */
#include "engine/ui/Dropdown.h"

#include <gtest/gtest.h>

#include "UiTestObjects.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "support/EngineWorld.h"

using namespace engine;

namespace {

// A 300 x 80 dropdown centred at (300, 1000); its list opens below it, rows 80 high.
class DropdownTest : public EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        InstallUi();
        Canvas* canvas = uitest::MakeCanvas();
        Image* box = uitest::MakeImage("Dropdown", canvas->GetTransform(), {300, 1000}, {300, 80});
        RectTransform* label = uitest::MakeRect("Label", box->GetTransform());
        label->SetLayout({0, 0}, {1, 1}, Vector2::Zero(), Vector2::Zero());
        // The label covers the whole box and is drawn above it. As no raycast target it lets the
        // taps through to the box.
        label->GetGameObject()->AddComponent<Text>()->SetRaycastTarget(false);
        dropdown_ = box->GetGameObject()->AddComponent<Dropdown>();
        dropdown_->SetCaptionText(label->GetGameObject()->GetComponent<Text>());
        dropdown_->AddOptions({"Easy", "Normal", "Hard"});
        dropdown_->onValueChanged.Add([this](int32_t value) { chosen_.push_back(value); });
    }

    // The box's lower edge is at 1000 - 40 = 960, where the list begins. Row 2 is therefore
    // centred at 960 - 80 * 2.5 = 760.
    static Vector2 Row(int index) { return {300, 960 - 80 * (static_cast<float>(index) + 0.5f)}; }
    std::string Caption() const { return dropdown_->CaptionText()->GetText(); }

    Dropdown* dropdown_ = nullptr;
    std::vector<int32_t> chosen_;
};

}  // namespace

TEST_F(DropdownTest, OpensOnClickAndChoosesTheClickedOption) {
    EXPECT_EQ(Caption(), "Easy");
    uitest::Tap({300, 1000});
    ASSERT_TRUE(dropdown_->IsExpanded());
    uitest::Tap(Row(2));
    EXPECT_FALSE(dropdown_->IsExpanded());
    EXPECT_EQ(dropdown_->Value(), 2);
    EXPECT_EQ(Caption(), "Hard");
    // Opening the list reported nothing; the choice was reported once.
    EXPECT_EQ(chosen_, (std::vector<int32_t>{2}));
    EXPECT_EQ(GameObject::Find("Dropdown List"), nullptr);
}

TEST_F(DropdownTest, AClickOutsideTheListClosesItWithoutChoosing) {
    uitest::Tap({300, 1000});
    ASSERT_TRUE(dropdown_->IsExpanded());
    // Clear of both the box and the open rows.
    uitest::Tap({900, 200});
    EXPECT_FALSE(dropdown_->IsExpanded());
    EXPECT_EQ(dropdown_->Value(), 0);
    EXPECT_TRUE(chosen_.empty());
}

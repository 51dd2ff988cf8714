/*
 * Checks ShowToast inside the started game: the hint panel opens during the call itself, and the
 * label is read back through its scene path once some time has run. A toast sent while another is
 * up leaves the first text in place.
 */
#include "framework/Toast.h"

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

class ToastTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        StartGame();
        RunSeconds(0.5);
    }
    Text* HintText() {
        // Gives null when the path or the Text is missing, so each test asserts on it before
        // reading the label.
        GameObject* hint = Find("Canvas/UI/KUI_HintPanel/Normal_Hint/Txt_Hint");
        return hint != nullptr ? hint->GetComponent<Text>() : nullptr;
    }
};

}  // namespace

TEST_F(ToastTest, OpensTheHintPanelAndShowsTheTextInYellow) {
    ASSERT_FALSE(ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_HintPanel"));
    ShowToast("Coming soon");
    ASSERT_TRUE(ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_HintPanel"));
    RunSeconds(0.4);
    Text* text = HintText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "Coming soon");
    EXPECT_EQ(text->GetColor(), (Color{1, 0.9f, 0.4f, 1}));
    EXPECT_EQ(text->FontSize(), 48);
}

TEST_F(ToastTest, ASecondToastWhileTheFirstShowsKeepsTheFirst) {
    ShowToast("first");
    RunSeconds(0.1);
    ShowToast("second");
    RunSeconds(0.3);
    Text* text = HintText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "first");
}

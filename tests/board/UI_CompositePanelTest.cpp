// The home screen's coin counter: income lands at the peak of the pulse, purchases leave the balance
// at once, so two purchases inside one pulse can never spend the same coins.
#include "board/UI_CompositePanel.h"

#include <gtest/gtest.h>

#include "board/CoinUnit.h"
#include "data/PlayerDate.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/AnimationControl.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// Builds the part of the home screen that the panel works on, without a display. The panel is
// given only the root and has to find its parts below it, so their names and nesting must stay as
// they are here.
class CompositePanelTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        GameObject::Create("AnimationControl")->AddComponent<AnimationControl>();
        root_ = Make("KUI_CompoundPanel", nullptr);
        Transform* at = root_->GetTransform();
        for (const char* part : {"Root_Top", "Top", "Root_coins", "Txt_coins"})
            at = Make(part, at)->GetTransform();
        text_ = at->GetGameObject()->AddComponent<Text>();
        Make("CompositeBG", root_->GetTransform());
    }
    static GameObject* Make(const std::string& name, Transform* parent) {
        GameObject* go = GameObject::Create(name, parent);
        go->AddComponent<RectTransform>();
        return go;
    }
    GameObject* root_ = nullptr;
    Text* text_ = nullptr;
};

// Buys for `price` when the balance covers it, as the board's purchases do.
bool Buy(UI_CompositePanel& counter, const std::string& price) {
    // A balance equal to the price is enough, since only a result below 0 refuses.
    if (CoinUnit::CompareTwoStringNum(PlayerDate::mCoinCount, price) < 0) return false;
    counter.ChangeCompositePanelCoins(price, false, true);
    return true;
}

}  // namespace

TEST_F(CompositePanelTest, ShowsTheBalanceInUnitsWhenBuilt) {
    PlayerDate::mCoinCount = "12345";
    UI_CompositePanel counter(root_);
    EXPECT_EQ(text_->GetText(), CoinUnit::UnitConversion("12345", true));
    EXPECT_TRUE(counter.CompositeBGGame);
}

TEST_F(CompositePanelTest, IncomeLandsAtThePeakOfThePulse) {
    PlayerDate::mCoinCount = "1000";
    UI_CompositePanel counter(root_);
    counter.ChangeCompositePanelCoins("12", true, false);
    // The call only starts the pulse; the coins are not yet in the balance.
    EXPECT_EQ(PlayerDate::mCoinCount, "1000");
    RunFrames(2);
    EXPECT_GT(text_->GetTransform()->LocalScale().x, 1.0f);
    RunSeconds(0.15);
    EXPECT_EQ(PlayerDate::mCoinCount, "1012");
    // Runs past the end of the pulse: the amount must not be added a second time, and the text
    // must be back at its own size.
    RunSeconds(0.3);
    EXPECT_EQ(PlayerDate::mCoinCount, "1012");
    EXPECT_FLOAT_EQ(text_->GetTransform()->LocalScale().x, 1.0f);
}

TEST_F(CompositePanelTest, APurchaseLeavesTheBalanceAtOnce) {
    PlayerDate::mCoinCount = "100";
    UI_CompositePanel counter(root_);
    counter.ChangeCompositePanelCoins("30", false, true);
    EXPECT_EQ(PlayerDate::mCoinCount, "70");
    // Lets the whole pulse pass; its peak must not take the 30 a second time.
    RunSeconds(0.5);
    EXPECT_EQ(PlayerDate::mCoinCount, "70");
}

TEST_F(CompositePanelTest, TwoPurchasesInsideOnePulseNeverOverspend) {
    PlayerDate::mCoinCount = "100";
    UI_CompositePanel counter(root_);
    EXPECT_TRUE(Buy(counter, "60"));
    // Only 40 are left by now. If the price were taken at the peak, the balance would still read
    // 100 and this purchase would pass too.
    EXPECT_FALSE(Buy(counter, "60"));
    RunSeconds(0.5);
    EXPECT_EQ(PlayerDate::mCoinCount, "40");
}

TEST_F(CompositePanelTest, ABankedAmountIsAddedWithOnePulse) {
    PlayerDate::mCoinCount = "1000";
    UI_CompositePanel counter(root_);
    // With both flags set the amount is still income, and the balance grows by 350 exactly once.
    counter.ChangeCompositePanelCoins("350", true, true);
    RunSeconds(0.5);
    EXPECT_EQ(PlayerDate::mCoinCount, "1350");
}

TEST_F(CompositePanelTest, ARewardIsAddedAtOnceAndItsTextCountsUpFromTheOldBalance) {
    PlayerDate::mCoinCount = "1000";
    UI_CompositePanel counter(root_);
    counter.ChangeCompositePanelCoinsDy("500", true);
    // Saved at the call: a game that ends during the count-up keeps the reward.
    EXPECT_EQ(PlayerDate::mCoinCount, "1500");
    // The count-up starts late: after 0.3 s the text still shows 1000 although the balance is
    // already 1500.
    RunSeconds(0.3);
    EXPECT_EQ(text_->GetText(), CoinUnit::UnitConversion("1000", true));
    RunSeconds(1.0);
    EXPECT_EQ(PlayerDate::mCoinCount, "1500");
    EXPECT_EQ(text_->GetText(), CoinUnit::UnitConversion("1500", true));
}

/*
 * Presses the buy buttons of the hero tiles and checks what a purchase does to levels, coin
 * balance, hint text and visible nodes. Levels, coins and channel are shared state, set before the
 * screen or tile is made because a tile works out its price and look at that point. Most tests use
 * the full upgrade screen, where a click raises an army level; the last one uses a single tile
 * beside a board, where a click on the taptap channel buys a card.
 */
#include "board/CompositeShopItem.h"

#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "UpgradeScreenFixture.h"
#include "board/UI_CompositePanel.h"

using namespace engine;

using CompositeShopItemTest = UpgradeScreenFixture;

namespace {

// The index is the hero type, and at() throws if the screen has no such tile.
CompositeShopItem* TileOf(UI_Intensify& screen, int type) {
    return screen.intensifyItemList.at(static_cast<size_t>(type)).Get();
}

}  // namespace

// Type 1 stands at 20 while the lowest is 10. The balance is ample, so the gap in levels must be
// what refuses the click, and neither level nor coins may change.
TEST_F(CompositeShopItemTest, TileTenLevelsAboveTheLowestIsNotBuyableAndSaysWhy) {
    SetArmyLevels(10, 20, 10, 10);
    PlayerDate::mCoinCount = "999999999999";
    UI_Intensify& screen = MakeScreen();
    EXPECT_FALSE(TileOf(screen, 1)->IsBuy());
    EXPECT_TRUE(TileOf(screen, 0)->IsBuy());

    Click("List/Shop_item (1)/Root_unLock/Btn_buy/Root_unlock/Button");

    EXPECT_EQ(NewCompositeManager::m_Instance()->itemMaxLevelAry[1], 20);
    EXPECT_EQ(PlayerDate::mCoinCount, "999999999999");
    EXPECT_EQ(HintText(), "Please increase the minimum level of enhancement for other heroes");
}

TEST_F(CompositeShopItemTest, PurchaseAt149ReachesTheMaximumAndShowsMax) {
    // All four types are at 149, so the rule about the lowest level cannot block the purchase.
    SetArmyLevels(149, 149, 149, 149);
    PlayerDate::mCoinCount = "999999999999999";
    MakeScreen();
    const DigitAmount price = UpgradePrice(149);

    Click("List/Shop_item (0)/Root_unLock/Btn_buy/Root_unlock/Button");
    RunSeconds(0.5);

    EXPECT_EQ(NewCompositeManager::m_Instance()->itemMaxLevelAry[0], 150);
    EXPECT_EQ(PlayerDate::mCoinCount, *CoinUnit::GetStringSub("999999999999999", price));
    EXPECT_EQ(HintText(), "The purchase is successful, the hero has been successfully upgraded!");
    EXPECT_TRUE(At("List/Shop_item (0)/Root_unLock/Btn_buy/Root_MAX")->ActiveSelf());
    EXPECT_FALSE(At("List/Shop_item (0)/Root_unLock/Btn_buy/Root_unlock")->ActiveSelf());
    EXPECT_EQ(At("List/Shop_item (0)/Root_unLock/Txt_level")->GetComponent<Text>()->GetText(), "LV.150");

    // At the maximum another node takes the click; it just gives a hint and leaves the level at
    // 150.
    Click("List/Shop_item (0)/Root_unLock/Btn_buy/Root_MAX");
    EXPECT_EQ(HintText(), "Hero level has reached the upper limit!");
    EXPECT_EQ(NewCompositeManager::m_Instance()->itemMaxLevelAry[0], 150);
}

TEST_F(CompositeShopItemTest, LockedTypeShowsTheLockAndHidesTheBuyButton) {
    PlayerDate::mEventValueMaxLevel = 0;  // Guner and Sorcerer locked
    MakeScreen();
    for (int type = 0; type < 4; ++type) {
        const std::string tile = "List/Shop_item (" + std::to_string(type) + ")";
        // Types 2 and 3 are the ones locked at an event value of 0.
        const bool locked = type >= 2;
        EXPECT_EQ(At(tile + "/Root_lock")->ActiveSelf(), locked) << type;
        EXPECT_EQ(At(tile + "/Root_unLock/Btn_buy/Root_unlock")->ActiveSelf(), !locked) << type;
    }
}

// Two clicks inside the coin counter's pulse: the first price leaves the balance at once, so the second
// is tested against what is left and refused.
TEST_F(CompositeShopItemTest, TwoQuickPurchasesNeverSpendMoreThanTheBalance) {
    GameObject* home = GameObject::Create("Home");
    With<Text>(home, "Root_Top/Top/Root_coins/Txt_coins");
    Node(home, "CompositeBG");
    UI_CompositePanel counter(home);
    // The manager gets a plain pointer to a local object, so it has to be cleared before the test
    // returns.
    UIManager::m_Instance()->UI_CompositePanel = &counter;
    SetArmyLevels(10, 10, 10, 10);
    const DigitAmount first = UpgradePrice(10);
    const DigitAmount second = UpgradePrice(11);
    // One coin less than both prices together: after the first purchase second - 1 is left, so the
    // next click must fail and the level stops at 11.
    const DigitAmount balance = *CoinUnit::GetStringSub(CoinUnit::GetStringAdd(first, second), "1");
    PlayerDate::mCoinCount = balance;
    MakeScreen();

    Click("List/Shop_item (0)/Root_unLock/Btn_buy/Root_unlock/Button");
    Click("List/Shop_item (0)/Root_unLock/Btn_buy/Root_unlock/Button");
    RunSeconds(0.5);

    EXPECT_EQ(NewCompositeManager::m_Instance()->itemMaxLevelAry[0], 11);
    EXPECT_EQ(PlayerDate::mCoinCount, *CoinUnit::GetStringSub(balance, first));
    UIManager::m_Instance()->UI_CompositePanel = nullptr;
}

// The price on the tile can be out of date, so the click has to work it out again from the current
// level: it takes the price for level 12 and raises the level to 13.
TEST_F(CompositeShopItemTest, PurchaseTakesThePriceOfTheLevelAtTheClick) {
    SetArmyLevels(10, 10, 10, 10);
    PlayerDate::mCoinCount = "999999999999";
    UI_Intensify& screen = MakeScreen();
    // The army level rises behind the tile's back (a card flew into the army tile).
    NewCompositeManager::m_Instance()->itemMaxLevelAry[0] = 12;
    // Makes sure the tile really still shows the price for level 10; otherwise the test would
    // prove nothing.
    ASSERT_EQ(TileOf(screen, 0)->price, UpgradePrice(10));

    Click("List/Shop_item (0)/Root_unLock/Btn_buy/Root_unlock/Button");

    EXPECT_EQ(NewCompositeManager::m_Instance()->itemMaxLevelAry[0], 13);
    EXPECT_EQ(PlayerDate::mCoinCount, *CoinUnit::GetStringSub("999999999999", UpgradePrice(12)));
}

// Builds on the board fixture because the purchase places a card in a cell. The channel is a
// static, so it is put back afterwards.
class CompositeShopItemTaptap : public BoardFixture, protected UpgradeTree {
protected:
    void TearDown() override {
        GameMain::_android = Android_TYPE::mailiang;
        BoardFixture::TearDown();
    }
};

// The shop level 6 and the army level 9 of type 1 differ, so the card text "1_6" shows which of
// the two was used. The army level stays at 9, and the click count for that type goes up by one.
TEST_F(CompositeShopItemTaptap, ClickBuysABoardCardAtTheShopLevelInsteadOfALevel) {
    GameMain::_android = Android_TYPE::taptap;
    PlayerDate::mEventValueMaxLevel = 100000;
    Model().itemMaxLevelAry = {9, 9, 9, 9};
    Model().shopItemLevelAry = {4, 6, 5, 3};
    PlayerDate::mCoinCount = "999999999999";
    GameObject* tileObject = GameObject::Create("Shop_item (1)");
    BuildHeroTile(tileObject);
    auto* tile = tileObject->AddComponent<CompositeShopItem>();
    tile->Init(1);
    const DigitAmount price = tile->price;

    tileObject->GetTransform()
        ->Find("Root_unLock/Btn_buy/Root_unlock/Button")
        ->GetGameObject()
        ->GetComponent<Button>()
        ->Press();
    RunSeconds(0.5);

    EXPECT_EQ(CellText(0), "1_6");
    EXPECT_EQ(Model().itemMaxLevelAry[1], 9);
    EXPECT_EQ(Model().clickShopItemCountAry[1], 1);
    EXPECT_EQ(PlayerDate::mCoinCount, *CoinUnit::GetStringSub("999999999999", price));
}

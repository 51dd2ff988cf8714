/*
 * Drives the upgrade screen through clicks on its tiles and checks the levels, coins, hints and
 * saved values that follow. A test puts levels, coins and language into the shared state, builds
 * the screen, clicks a tile by its path and reads the state back. The screen takes its texts from
 * that state while it is built, so the values have to be set before MakeScreen. Tests that loop
 * over cases free the screen and then its objects, so that the next round starts from a new one.
 */
#include "board/UI_Intensify.h"

#include <gtest/gtest.h>

#include "UpgradeScreenFixture.h"
#include "engine/prefs/PlayerPrefs.h"

using namespace engine;

using UI_IntensifyTest = UpgradeScreenFixture;

TEST_F(UI_IntensifyTest, TowerIsBoughtBelowTheLowestHeroLevelPlusTenAndRefusedAtIt) {
    struct Case {
        UseLanguage language;
        int tower;
        bool bought;
        const char* hint;
    };
    // With the lowest hero at 20 the limit is 30: a tower at 29 may still rise to it, one at 30 is
    // refused and costs nothing.
    const Case cases[] = {
        {UseLanguage::English, 29, true, "Purchase succeeded, defense tower upgraded."},
        {UseLanguage::Chinese, 29, true, "购买成功，防御塔已成功升级！"},
        {UseLanguage::English, 30, false, "Please increase hero's minimum enhancement level!"},
        {UseLanguage::Chinese, 30, false, "请提升英雄最低强化等级！"},
    };
    for (const Case& c : cases) {
        SetArmyLevels(20, 20, 20, 20);
        PlayerDate::playjianTaLevel = c.tower;
        PlayerDate::mCoinCount = "999999999999";
        LocalizationManager::m_Instance()->useLanguage = c.language;
        MakeScreen();
        const DigitAmount before = PlayerDate::mCoinCount;
        const DigitAmount price = UpgradePrice(c.tower);

        Click("List/Shop_item (6)/Root_mianFei/Button");

        EXPECT_EQ(PlayerDate::playjianTaLevel, c.bought ? c.tower + 1 : c.tower) << c.tower;
        EXPECT_EQ(PlayerDate::mCoinCount, c.bought ? *CoinUnit::GetStringSub(before, price) : before)
            << c.tower;
        EXPECT_EQ(HintText(), c.hint);
        screen_.reset();
        Object::DestroyImmediate(root_);
    }
}

TEST_F(UI_IntensifyTest, TowerUpgradeIsSavedInThePlayerRecord) {
    SetArmyLevels(20, 20, 20, 20);
    PlayerDate::playjianTaLevel = 5;
    PlayerDate::mCoinCount = "999999999999";
    MakeScreen();
    Click("List/Shop_item (6)/Root_mianFei/Button");
    // Overwrites the value in memory, so the 6 checked below can only come from the saved record.
    PlayerDate::playjianTaLevel = 0;
    PlayerDate::LoadData();
    EXPECT_EQ(PlayerDate::playjianTaLevel, 6);
}

TEST_F(UI_IntensifyTest, OneClickWithALockedTypeAsksToUnlockAndChangesNothing) {
    PlayerDate::mEventValueMaxLevel = 0;  // only Miner and Civilian unlocked
    SetArmyLevels(5, 5, 5, 5);
    PlayerDate::playjianTaLevel = 5;
    PlayerDate::mCoinCount = "999999999999";
    MakeScreen();

    Click("List/Shop_item (5)/Root_unlock/Button");
    // Gives a delayed upgrade time to show before the levels are checked.
    RunSeconds(0.5);

    EXPECT_EQ(HintText(), "Please unlock all heroes.");
    EXPECT_EQ(NewCompositeManager::m_Instance()->itemMaxLevelAry, (std::array<int32_t, 4>{5, 5, 5, 5}));
    EXPECT_EQ(PlayerDate::playjianTaLevel, 5);
    EXPECT_EQ(PlayerDate::mCoinCount, "999999999999");
}

TEST_F(UI_IntensifyTest, OneClickRaisesTheTowerAndEveryHeroOnceWhenTheCoinsCoverThem) {
    SetArmyLevels(5, 6, 7, 8);
    PlayerDate::playjianTaLevel = 5;
    PlayerDate::mCoinCount = "999999999999";
    MakeScreen();

    Click("List/Shop_item (5)/Root_unlock/Button");

    EXPECT_EQ(PlayerDate::playjianTaLevel, 6);
    EXPECT_EQ(NewCompositeManager::m_Instance()->itemMaxLevelAry, (std::array<int32_t, 4>{6, 7, 8, 9}));
}

TEST_F(UI_IntensifyTest, OneClickSkipsAHeroTileThatWasDestroyedAndRaisesTheOthers) {
    SetArmyLevels(5, 6, 7, 8);
    PlayerDate::playjianTaLevel = 5;
    PlayerDate::mCoinCount = "999999999999";
    MakeScreen();
    Object::DestroyImmediate(At("List/Shop_item (2)"));

    Click("List/Shop_item (5)/Root_unlock/Button");
    // The refresh has to cope with the missing tile just as the click does. Its type keeps level 7
    // while the other heroes and the tower rise by one.
    screen_->JudgeBtnState();

    EXPECT_EQ(PlayerDate::playjianTaLevel, 6);
    EXPECT_EQ(NewCompositeManager::m_Instance()->itemMaxLevelAry, (std::array<int32_t, 4>{6, 7, 7, 9}));
}

TEST_F(UI_IntensifyTest, TowerAtTheMaximumShowsMaxAndTheMaximumHint) {
    SetArmyLevels(150, 150, 150, 150);
    PlayerDate::playjianTaLevel = 150;
    PlayerDate::mCoinCount = "999999999999";
    MakeScreen();

    EXPECT_TRUE(At("List/Shop_item (6)/Root_MAX")->ActiveSelf());
    EXPECT_FALSE(At("List/Shop_item (6)/Root_mianFei")->ActiveSelf());
    // The buy button is hidden at the maximum, so the MAX mark itself takes the click and answers
    // with the hint.
    Click("List/Shop_item (6)/Root_MAX");
    EXPECT_EQ(HintText(), "The defense tower level has reached its maximum!");
    EXPECT_EQ(PlayerDate::playjianTaLevel, 150);
}

TEST_F(UI_IntensifyTest, TutorialTileShowsOnlyBeforeTheFirstUpgradeAndWhenTheCoinsCoverIt) {
    struct Case {
        bool keySet;
        bool coinsCover;
        bool shown;
    };
    for (const Case c : {Case{false, true, true}, Case{false, false, false}, Case{true, true, false}}) {
        SetArmyLevels(3, 4, 3, 3);
        // The stored key outlives a round of the loop, so it is cleared before the case decides
        // about it.
        PlayerPrefs::DeleteKey("firstShopUpgrade");
        if (c.keySet) PlayerPrefs::SetInt("firstShopUpgrade", 1);
        // The tutorial offers type 1, which stands at level 4 while the others are at 3.
        const DigitAmount price = UpgradePrice(4);
        // Either exactly the price or one coin less; exactly enough must count as enough.
        PlayerDate::mCoinCount = c.coinsCover ? price : *CoinUnit::GetStringSub(price, "1");
        MakeScreen();

        screen_->ShowHideIntensify(true);

        EXPECT_EQ(At("Shop_item")->ActiveSelf(), c.shown) << c.keySet << c.coinsCover;
        if (c.shown) {
            // The tutorial tile lies over the real tile of type 1 and shows the same price.
            EXPECT_EQ(At("Shop_item")->GetTransform()->Position(),
                      At("List/Shop_item (1)")->GetTransform()->Position());
            EXPECT_EQ(At("Shop_item/Btn_buy/Root_unlock/Txt_coins")->GetComponent<Text>()->GetText(),
                      CoinUnit::UnitConversion(price, true));
        }
        screen_.reset();
        Object::DestroyImmediate(root_);
    }
}

TEST_F(UI_IntensifyTest, AnyTileClickEndsTheTutorial) {
    SetArmyLevels(3, 4, 3, 3);
    PlayerDate::mCoinCount = "999999999";
    MakeScreen();
    screen_->ShowHideIntensify(true);
    ASSERT_TRUE(At("Shop_item")->ActiveSelf());

    // This is not the tile the tutorial points at; buying another hero's upgrade ends it too.
    Click("List/Shop_item (2)/Root_unLock/Btn_buy/Root_unlock/Button");

    EXPECT_EQ(PlayerPrefs::GetInt("firstShopUpgrade", 0), 1);
    EXPECT_FALSE(At("Shop_item")->ActiveSelf());
}

TEST_F(UI_IntensifyTest, TutorialBuyUpgradesTheType1Tile) {
    SetArmyLevels(3, 4, 3, 3);
    PlayerDate::mCoinCount = "999999999";
    MakeScreen();
    screen_->ShowHideIntensify(true);

    // The tutorial tile has no level of its own: its click raises type 1 from 4 to 5 and stores
    // the key that ends the tutorial.
    Click("Shop_item/Btn_buy/Root_unlock");

    EXPECT_EQ(NewCompositeManager::m_Instance()->itemMaxLevelAry[1], 5);
    EXPECT_EQ(PlayerPrefs::GetInt("firstShopUpgrade", 0), 1);
}

TEST_F(UI_IntensifyTest, SpawnLevelTileNeverChargesAndItsLevelButtonNeedsTheTestFlag) {
    // The order matters: the round with the flag stores level 5, so a round without it coming
    // later could no longer expect the key to be unset.
    for (const bool testFlag : {false, true}) {
        NewCompositeManager::m_Instance()->spawnBtnLevel = 4;
        PlayerDate::mIsShowInfo = testFlag;
        PlayerDate::mCoinCount = "999999999";
        MakeScreen();

        Click("List/Shop_item (5)/Root_unlock/Btn_upLevel");

        EXPECT_EQ(NewCompositeManager::m_Instance()->spawnBtnLevel, testFlag ? 5 : 4);
        EXPECT_EQ(PlayerPrefs::GetInt("spawnBtnLevel", 0), testFlag ? 5 : 0);
        EXPECT_EQ(PlayerDate::mCoinCount, "999999999");
        EXPECT_EQ(At("List/Shop_item (5)/Root_unlock/Txt_level")->GetComponent<Text>()->GetText(),
                  testFlag ? "LV.5" : "LV.4");
        screen_.reset();
        Object::DestroyImmediate(root_);
    }
}

TEST_F(UI_IntensifyTest, OneClickTileIsLockedUntilEveryTypeIsUnlocked) {
    // 0 leaves two types locked; 100000 is far past the stage that unlocks the last one.
    for (const int maxLevel : {0, 100000}) {
        PlayerDate::mEventValueMaxLevel = maxLevel;
        MakeScreen();
        screen_->IsOneLock();
        EXPECT_EQ(At("List/Shop_item (5)/Root_unlock")->ActiveSelf(), maxLevel != 0);
        EXPECT_EQ(At("List/Shop_item (5)/Root_lock")->ActiveSelf(), maxLevel == 0);
        screen_.reset();
        Object::DestroyImmediate(root_);
    }
}

TEST(UI_IntensifyCountDown, TextDropsLeadingUnitsAndIsEmptyBeyondADay) {
    struct Case {
        int seconds;
        const char* text;
    };
    // Each unit keeps two digits, zero included: 3725 = 1 * 3600 + 2 * 60 + 5 gives 01:02:05. The
    // last second below a day still has a text, while a full day in either direction gives an
    // empty one.
    const Case cases[] = {{5, "00:00:05"}, {65, "00:01:05"}, {3725, "01:02:05"}, {86399, "23:59:59"},
                          {86400, ""},     {-86400, ""},     {0, "00:00:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(UI_Intensify::CountDownText(c.seconds), c.text) << c.seconds;
}

// The tower row is redrawn on a coin change, so a level raised meanwhile shows then.
TEST_F(UI_IntensifyTest, FollowsCoinChangesFromTheSignInLevelOnAndOnlyWhileItLives) {
    SetArmyLevels(20, 20, 20, 20);
    PlayerDate::playjianTaLevel = 5;
    MakeScreen();
    const Text* level = At("List/Shop_item (6)/Root_floor/Txt_level")->GetComponent<Text>();
    ASSERT_EQ(level->GetText(), "LV.5");
    // Set directly, so nothing tells the screen; the row keeps LV.5 until a coin change redraws
    // it.
    PlayerDate::playjianTaLevel = 6;

    PlayerDate::mPlayLevel = PlayerDate::mUnLockSignInLevel - 1;
    PlayerDate::ChangeCoinCount("100", true, false, false);
    EXPECT_EQ(level->GetText(), "LV.5") << "below the sign-in level the screen stays as it was";
    PlayerDate::mPlayLevel = PlayerDate::mUnLockSignInLevel;
    PlayerDate::ChangeCoinCount("100", true, false, false);
    EXPECT_EQ(level->GetText(), "LV.6");

    screen_.reset();
    // Freeing the screen has to remove its listener, or the next coin change would call into freed
    // memory.
    EXPECT_EQ(PlayerDate::CoinPricesChanged.Count(), 0u);
    PlayerDate::ChangeCoinCount("100", true, false, false);  // reaches no freed screen
}

// The army display tiles: portraits by level, the weighted power, the mean army level, the unlock
// refresh on home entry and the tiles' own income.
#include "board/UI_ItemShow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/BoardFixture.h"
#include "board/CoinUnit.h"
#include "board/UIStringCounter.h"
#include "data/PlayerDate.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/UIManager.h"

using namespace engine;

namespace {

// Makes one object with a RectTransform under the given parent and hands it back, so that a caller
// can chain AddComponent onto it. The name is a single child name, not a path.
GameObject* Child(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>();
    return go;
}

// Four tiles shaped as the home panel's "CompositeBG/Root_itemShow".
class ItemShowTest : public BoardFixture {
protected:
    // Builds the tree by hand under the fixture's canvas. The level text is a child of the badge
    // and both hearts share one parent, so a badge scaled to zero takes its level text with it.
    GameObject* BuildTiles() {
        GameObject* root = Child("Root_itemShow", BoardCanvas()->GetTransform());
        for (int32_t i = 0; i < 4; ++i) {
            GameObject* tile = Child("Item" + std::to_string(i), root->GetTransform());
            GameObject* badge = Child("Img_hint", tile->GetTransform());
            badge->AddComponent<Image>();
            Child("Txt_level", badge->GetTransform())->AddComponent<Text>();
            Child("Txt_coin", tile->GetTransform())->AddComponent<Text>();
            GameObject* heart = Child("Root_heart", tile->GetTransform());
            Child("Txt_power", heart->GetTransform())->AddComponent<Text>();
            Child("Img_heartHui", heart->GetTransform())->AddComponent<Image>();
            Child("Img_heart", heart->GetTransform())->AddComponent<Image>();
            Child("eff_lihua", tile->GetTransform());
        }
        return root;
    }
    // Guner and Sorcerer locked (one unlocked type beyond the first two) or all unlocked.
    static void LockLastTwoTypes(bool locked) { PlayerDate::mEventValueMaxLevel = locked ? 0 : 100; }
};

// Takes the expected amount from the same counter and base coins the game holds, so the tests
// check when and how a tile pays and carry no balance numbers. The last argument, 1.0f, leaves the
// amount single; tests that want the doubled payout multiply it themselves.
DigitAmount Income(NewCompositeType type, int32_t level) {
    const std::string base = std::to_string(NewCompositeManager::m_Instance()->GetBaseCoinsCount(type));
    return UIStringCounter::m_Instance()->GetCoinsByFormulaPurpose(base, static_cast<float>(level), false,
                                                                   FormulaPurpose::UseEarningByLevel, 1.0f);
}

// Equal amounts, whatever leading zeros either text carries.
bool SameAmount(const std::string& a, const std::string& b) {
    // Relies on the compare giving 1 for equal amounts as well as for a larger first one. One
    // order alone would accept any bigger amount, so both orders must give 1.
    return CoinUnit::CompareTwoStringNum(a, b) == 1 && CoinUnit::CompareTwoStringNum(b, a) == 1;
}

// The real home panel's tiles, on an emptied board (no card pays in between) with a known balance.
class HomeTileIncomeTest : public HeadlessWorld {
protected:
    // The order matters: the game is started and run for half a second so that the home panel and
    // its tiles exist, then the board is emptied, and the balances are written last so that
    // nothing paid during the start is counted. A failed ASSERT here keeps the test body from
    // running with a null miner.
    void SetUp() override {
        HeadlessWorld::SetUp();
        StartGame();
        RunSeconds(0.5);
        // The cell list can hold null entries, hence the check in the loop. Setting a cell to None
        // at level 0 takes its card off, so later coins can come from the tiles alone.
        for (NewCompositeItem* cell : NewCompositeManager::m_Instance()->Cells())
            if (cell != nullptr) cell->Init(NewCompositeType::None, 0, false);
        NewCompositeManager::m_Instance()->isDoubleCoins = false;
        PlayerDate::mCoinCount = "1000";
        PlayerDate::mOutCompositeCoinCount = "0";
        ASSERT_NE(UIManager::m_Instance()->UI_ItemShow, nullptr);
        miner = UIManager::m_Instance()->UI_ItemShow->Tile(NewCompositeType::Miner);
        ASSERT_NE(miner, nullptr);
    }
    // Goes through the real button rather than the panel's handler, then waits for the unfolding
    // to end. The ASSERT leaves this helper only; a caller carries on after a failure.
    void Unfold() {
        Tap("Canvas/UI/KUI_CompoundPanel/Root_Bottom/Buttom/BG_Compound/Btn_Compound");
        RunSeconds(0.8);
        ASSERT_TRUE(UIManager::m_Instance()->UI_ShrinkPanel->CompositeIsShow());
    }
    static std::string Coins() { return PlayerDate::mCoinCount; }
    CompositeShowItem* miner = nullptr;
};

// The tiles' income with the home panel closed: every payout is banked.
class TileIncomeTest : public ItemShowTest {
protected:
    // Starts from an empty bank with the boost off, so a test can compare the whole banked amount
    // with what one tile should have paid.
    void SetUp() override {
        ItemShowTest::SetUp();
        PlayerDate::mOutCompositeCoinCount = "0";
        Model().isDoubleCoins = false;
    }
    static std::string Banked() { return PlayerDate::mOutCompositeCoinCount; }
    // The pay loop runs as a coroutine on the shared Utils object and moves on only as the test
    // runs time forward.
    void StartIncome(CompositeShowItem* tile) { TheUtils()->StartCoroutine(tile->SpawnCoinsIem()); }
    // The time between two payouts is the shared timer plus the tile's own extra, which lies
    // between 0 and 1 second. Tests must ask for it per tile, as two tiles may differ.
    double Interval(const CompositeShowItem* tile) const {
        return TheUtils()->compositeUpCoinsTimer + tile->addCoinsTime;
    }
};

}  // namespace

// The cases fit level / 15 + 1 in whole numbers, held at 6. Level 14 gives 0 + 1 = 1, level 15
// gives 2, level 44 gives 2 + 1 = 3 and level 89 gives 5 + 1 = 6. Level 90 would give 7 and is the
// first one the cap changes.
TEST(CompositeShowItemPortrait, ChangesEveryFifteenLevelsAndStopsAtSix) {
    struct Case {
        int32_t level;
        int32_t number;
    };
    for (const Case c :
         {Case{1, 1}, Case{14, 1}, Case{15, 2}, Case{44, 3}, Case{89, 6}, Case{90, 6}, Case{150, 6}}) {
        EXPECT_EQ(CompositeShowItem::PortraitNumber(c.level), c.number) << "level " << c.level;
    }
}

// 0.7f lies a little under 0.7, so the exact product with 340 is about 237.999996. Floats near 238
// are about 0.000015 apart, so a float product rounds to 238 before the fraction is cut. Widening
// either factor to double would keep the missing part and lose a whole point.
TEST(CompositeShowItemPower, WeighsInSinglePrecisionBeforeTheCut) {
    struct Case {
        int32_t power;
        float weight;
        int32_t shown;
    };
    // 340 x 0.7 cut in double precision would show 237.
    for (const Case c : {Case{340, 0.7f, 238}, Case{340, 1.0f, 340}, Case{100, 0.9f, 90}, Case{0, 0.7f, 0}}) {
        EXPECT_EQ(CompositeShowItem::WeightedPower(c.power, c.weight), c.shown)
            << c.power << " x " << c.weight;
    }
}

// (10 + 5 + 1 + 1) / 4 = 4.25. Leaving out the two locked types would give 7.5.
TEST_F(ItemShowTest, TheMeanArmyLevelCountsLockedTypesToo) {
    LockLastTwoTypes(true);
    Model().itemMaxLevelAry = {10, 5, 1, 1};
    UI_ItemShow tiles(BuildTiles());
    EXPECT_FLOAT_EQ(tiles.GetShowListAverageLVAll(), 4.25f);
}

// The level array is indexed by type: Miner, Civilian, Guner, Sorcerer. Guner at 50 gives portrait
// 50 / 15 + 1 = 4, and Sorcerer at 95 would give 7 but stops at 6. The number after "army" in the
// icon name is the type's array index.
TEST_F(ItemShowTest, EachTileTakesItsTypesLevelAndPortrait) {
    LockLastTwoTypes(false);
    Model().itemMaxLevelAry = {3, 20, 50, 95};
    UI_ItemShow tiles(BuildTiles());
    ASSERT_EQ(tiles.showItemList.size(), 4u);
    EXPECT_EQ(tiles.Tile(NewCompositeType::Civilian)->Level(), 20);
    EXPECT_EQ(tiles.Tile(NewCompositeType::Guner)->GetIconName(), "army2_4sp");
    EXPECT_EQ(tiles.Tile(NewCompositeType::Sorcerer)->GetIconName(), "army3_6sp");
    EXPECT_EQ(tiles.Tile(NewCompositeType::Civilian)->levelTxt->GetText(), "20");
    EXPECT_FLOAT_EQ(tiles.Tile(NewCompositeType::Civilian)->mUIShowPowerScale, 0.7f);
}

// Parts are shown and hidden by scale, one or zero, and not by their active flag, so a check on
// ActiveSelf would say nothing about the lock. The Civilian tile gives the opposite case, with its
// grey heart at zero.
TEST_F(ItemShowTest, ALockedTypeShowsTheGreyHeartOnly) {
    LockLastTwoTypes(true);
    UI_ItemShow tiles(BuildTiles());
    const CompositeShowItem* guner = tiles.Tile(NewCompositeType::Guner);
    EXPECT_EQ(guner->Img_heartHui->LocalScale(), Vector3::One());
    EXPECT_EQ(guner->Img_heart->GetTransform()->LocalScale(), Vector3::Zero());
    EXPECT_EQ(guner->Img_hint->LocalScale(), Vector3::Zero());
    EXPECT_EQ(tiles.Tile(NewCompositeType::Civilian)->Img_heartHui->LocalScale(), Vector3::Zero());
}

// The refresh must read the model again, since the tile was built when index 2 still held 1. It
// also writes back: index 3 goes from 0 to 1 in the model, while the 7 at index 2 is kept and not
// reset to a starting level.
TEST_F(ItemShowTest, UnlockingATypeKeepsTheLevelItEarnedWhileLocked) {
    LockLastTwoTypes(true);
    Model().itemMaxLevelAry = {4, 4, 1, 0};
    UI_ItemShow tiles(BuildTiles());
    // An end-of-battle reward raised the locked mage; the type unlocks before the next home entry.
    Model().itemMaxLevelAry[2] = 7;
    LockLastTwoTypes(false);
    tiles.JudeLock();
    EXPECT_EQ(Model().itemMaxLevelAry[2], 7);
    EXPECT_EQ(tiles.Tile(NewCompositeType::Guner)->Level(), 7);
    EXPECT_EQ(tiles.Tile(NewCompositeType::Guner)->levelTxt->GetText(), "7");
    EXPECT_EQ(tiles.Tile(NewCompositeType::Guner)->Img_heartHui->LocalScale(), Vector3::Zero());
    // A type that never had a level starts at 1.
    EXPECT_EQ(Model().itemMaxLevelAry[3], 1);
    EXPECT_EQ(tiles.Tile(NewCompositeType::Sorcerer)->levelTxt->GetText(), "1");
}

// JudeLock takes over a level when a type goes from locked to unlocked. The Civilian tile was open
// from the start, so it stays at 9 although the model says 12; ChangeShowItemLevelInfo is the call
// that brings such a tile up to date.
TEST_F(ItemShowTest, TheUnlockRefreshLeavesAnUnlockedTileAlone) {
    LockLastTwoTypes(false);
    Model().itemMaxLevelAry = {4, 9, 2, 2};
    UI_ItemShow tiles(BuildTiles());
    Model().itemMaxLevelAry[1] = 12;
    tiles.JudeLock();
    EXPECT_EQ(tiles.Tile(NewCompositeType::Civilian)->Level(), 9);
}

TEST_F(TileIncomeTest, ATilePaysAtItsOwnIntervalTheAmountItKeepsUntilItsLevelIsRefreshed) {
    LockLastTwoTypes(false);
    Model().itemMaxLevelAry = {12, 8, 5, 3};
    UI_ItemShow tiles(BuildTiles());
    for (const auto& tile : tiles.showItemList) {
        EXPECT_GE(tile->addCoinsTime, 0.0f);
        EXPECT_LE(tile->addCoinsTime, 1.0f);
        EXPECT_TRUE(tile->coinStr.empty());
    }
    CompositeShowItem* civilian = tiles.Tile(NewCompositeType::Civilian);
    const DigitAmount atEight = Income(NewCompositeType::Civilian, 8);
    // A zero income would make the bank look the same before and after a payout, and the checks
    // below would prove nothing.
    ASSERT_FALSE(SameAmount(atEight, "0"));
    StartIncome(civilian);
    const double interval = Interval(civilian);

    RunSeconds(interval - 0.1);
    EXPECT_TRUE(SameAmount(Banked(), "0"));
    RunSeconds(0.2);
    EXPECT_TRUE(SameAmount(Banked(), atEight)) << Banked();
    EXPECT_EQ(civilian->coinStr, atEight);
    EXPECT_EQ(civilian->Txt_coin->GetText(), "$" + CoinUnit::UnitConversion(atEight, true));

    // A new army level changes nothing until the tile refreshes its level, which clears the amount.
    Model().itemMaxLevelAry[1] = 40;
    // The second payout still uses the amount kept in coinStr, so the bank holds twice the level 8
    // income although the model is already at 40.
    RunSeconds(interval);
    EXPECT_TRUE(SameAmount(Banked(), CoinUnit::GetStringAdd(atEight, atEight))) << Banked();
    civilian->ChangeShowItemLevelInfo(false);
    EXPECT_TRUE(civilian->coinStr.empty());
    RunSeconds(interval);
    const DigitAmount atForty = Income(NewCompositeType::Civilian, 40);
    EXPECT_TRUE(
        SameAmount(Banked(), CoinUnit::GetStringAdd(CoinUnit::GetStringAdd(atEight, atEight), atForty)))
        << Banked();
}

// The lock is looked at on each turn, and the loop survives the turns it skips. The test calls no
// JudeLock: the third turn finds the unlock by itself and sets isUnLock. One level 4 income is
// banked in the end, so skipped turns are not made up.
TEST_F(TileIncomeTest, ALockedTileSkipsItsTurnsAndPaysOnceItsTypeIsUnlocked) {
    LockLastTwoTypes(true);
    Model().itemMaxLevelAry = {10, 10, 4, 4};
    UI_ItemShow tiles(BuildTiles());
    CompositeShowItem* guner = tiles.Tile(NewCompositeType::Guner);
    ASSERT_FALSE(guner->isUnLock);
    StartIncome(guner);
    RunSeconds(Interval(guner) + 0.1);
    EXPECT_TRUE(SameAmount(Banked(), "0"));
    EXPECT_EQ(guner->Txt_coin->GetText(), "");
    RunSeconds(Interval(guner));
    EXPECT_TRUE(SameAmount(Banked(), "0")) << "the routine keeps waiting";

    LockLastTwoTypes(false);
    RunSeconds(Interval(guner));
    EXPECT_TRUE(guner->isUnLock);
    EXPECT_TRUE(SameAmount(Banked(), Income(NewCompositeType::Guner, 4))) << Banked();
}

// SpawnUpCoins is called directly, so no clock is involved, and the bank is emptied before each
// case because payouts add up. The factor is applied on paying and is not stored in coinStr. If
// the multiplied amount were kept, the third case would start from five times the income and bank
// twenty-five times.
TEST_F(TileIncomeTest, DoubleIncomePaysFiveTimesEvenWhileItsCountdownIsPaused) {
    LockLastTwoTypes(false);
    Model().itemMaxLevelAry = {6, 6, 6, 6};
    UI_ItemShow tiles(BuildTiles());
    CompositeShowItem* sorcerer = tiles.Tile(NewCompositeType::Sorcerer);
    struct Case {
        bool doubled;
        bool paused;
        const char* factor;
    };
    for (const Case c : {Case{false, false, "1"}, Case{true, false, "5"}, Case{true, true, "5"}}) {
        PlayerDate::mOutCompositeCoinCount = "0";
        Model().isDoubleCoins = c.doubled;
        Model().SetisPauseFiveCountDown(c.paused);
        sorcerer->SpawnUpCoins();
        const DigitAmount expected =
            CoinUnit::GetStringMultiply(Income(NewCompositeType::Sorcerer, 6), c.factor);
        EXPECT_TRUE(SameAmount(Banked(), expected)) << c.doubled << c.paused << " banked " << Banked();
        EXPECT_EQ(sorcerer->coinStr, Income(NewCompositeType::Sorcerer, 6))
            << "the kept amount is the single one";
    }
}

TEST_F(HomeTileIncomeTest, WithTheBoardFoldedThePayoutGoesStraightToTheCounter) {
    ASSERT_FALSE(UIManager::m_Instance()->UI_ShrinkPanel->CompositeIsShow()) << "the board starts folded";
    const DigitAmount amount = Income(NewCompositeType::Miner, miner->Level());
    miner->SpawnUpCoins();
    EXPECT_EQ(Coins(), "1000") << "the counter takes it at the peak of its pulse";
    // Long enough to pass the peak of the counter's pulse, where the balance changes. The bank
    // stays at zero because the home panel is open.
    RunSeconds(0.15);
    EXPECT_TRUE(SameAmount(Coins(), CoinUnit::GetStringAdd("1000", amount))) << Coins();
    EXPECT_TRUE(SameAmount(PlayerDate::mOutCompositeCoinCount, "0"));
}

TEST_F(HomeTileIncomeTest, WithTheBoardUnfoldedTheHeartPulsesAndTheTextRisesBeforeThePayout) {
    Unfold();
    const DigitAmount amount = Income(NewCompositeType::Miner, miner->Level());
    Transform* heart = miner->Img_heart->GetTransform();
    Text* coinText = miner->Txt_coin.Get();
    // Read before the payout starts, as the rise moves the text. The same value shows at the end
    // that the text is back in its place for the next turn.
    const float startY = coinText->GetTransform()->Position().y;
    miner->SpawnUpCoins();
    EXPECT_TRUE(coinText->GetGameObject()->ActiveSelf());
    EXPECT_EQ(coinText->GetText(), "$" + CoinUnit::UnitConversion(amount, true));
    float biggest = 0.0f;
    // The heart's scale is read after every frame and the largest is kept, since one look at a
    // fixed moment could miss the peak. The tolerance covers a peak that falls between two frames.
    for (int32_t frame = 0; frame < 15; ++frame) {
        RunFrames(1);
        biggest = std::max(biggest, heart->LocalScale().x);
    }
    EXPECT_NEAR(biggest, 1.04f, 0.002f);
    // 0.6 seconds are 36 frames, two more are spare, and the 15 frames already run above are taken
    // off.
    RunFrames(36 + 2 - 15);
    EXPECT_NEAR(coinText->GetTransform()->Position().y, startY + 2.3f, 1e-3f) << "risen by 2.3 in 0.6 s";
    EXPECT_EQ(Coins(), "1000") << "paid at the peak of the counter's pulse, 0.1 s after the rise";
    RunSeconds(0.15);
    EXPECT_TRUE(SameAmount(Coins(), CoinUnit::GetStringAdd("1000", amount))) << Coins();
    RunSeconds(0.6);
    EXPECT_FALSE(coinText->GetGameObject()->ActiveSelf()) << "the risen text is put away";
    EXPECT_NEAR(coinText->GetTransform()->Position().y, startY, 1e-3f);
}

// Here the turn reads the new army level by itself, unlike the tiles of the closed home panel
// above, which go on paying the kept amount. Level, level text, kept amount and coin text must all
// belong to the same new level after one turn.
TEST_F(HomeTileIncomeTest, EachTurnRefreshesTheLevelBeforeItPays) {
    Unfold();
    // Brings the tile in line with the model first, so that "before" is a current level and the 20
    // added below are the only difference.
    miner->ChangeShowItemLevelInfo(false);
    const int32_t before = miner->Level();
    NewCompositeManager::m_Instance()->itemMaxLevelAry[0] = before + 20;
    Utils* utils = Utils::Instance();
    utils->StartCoroutine(miner->SpawnCoinsIem());
    const double interval = utils->compositeUpCoinsTimer + miner->addCoinsTime;
    RunSeconds(interval - 0.1);
    EXPECT_EQ(miner->Level(), before);
    // Moves from 0.1 seconds before the turn to 0.1 seconds after it, so the level change can be
    // put down to the turn.
    RunSeconds(0.2);
    EXPECT_EQ(miner->Level(), before + 20);
    EXPECT_EQ(miner->levelTxt->GetText(), std::to_string(before + 20));
    const DigitAmount amount = Income(NewCompositeType::Miner, before + 20);
    EXPECT_EQ(miner->coinStr, amount);
    EXPECT_EQ(miner->Txt_coin->GetText(), "$" + CoinUnit::UnitConversion(amount, true));
}

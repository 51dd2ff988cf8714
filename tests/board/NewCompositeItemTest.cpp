/*
 * Exercises one board cell at a time: filling and clearing it, picking its card up, paying income
 * on the cell's own timer, and sending the card to its army's display tile. Put fills a cell and
 * RunSeconds moves time on, so results are read both right after a call and once its animation has
 * ended. Cells are compared as type_level texts, in which 4_0 is an empty cell. Army levels, the
 * coin bank and the saved prefs lie outside the cell, so the fixtures set the levels and the bank
 * first. The flight tests need tiles, which NewCompositeItemFlight builds on top of the plain
 * fixture.
 */
#include "board/NewCompositeItem.h"

#include <gtest/gtest.h>

#include <string>

#include "board/BoardFixture.h"
#include "board/CoinUnit.h"
#include "board/UIStringCounter.h"
#include "data/PlayerDate.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/LocalizationManager.h"
#include "framework/PoolManager.h"

using namespace engine;

namespace {

// The sound `name` plays on one of the sound player's pooled sources.
bool SoundPlays(const std::string& name) {
    // A pool that does not exist is passed over, so a missing pool gives false and no crash. A
    // copy counts while it is active and its source holds a clip of that name.
    for (const char* pool : {"audio", "audio2d"}) {
        const TemplatePool* found = PoolManager::Instance()->FindPool(pool);
        if (found == nullptr) continue;
        for (const Ref<GameObject>& copy : found->m_objecs) {
            const AudioSource* source =
                copy && copy->ActiveSelf() ? copy->GetComponent<AudioSource>() : nullptr;
            if (source != nullptr && source->Clip() && source->Clip()->Name() == name) return true;
        }
    }
    return false;
}

class NewCompositeItemTest : public BoardFixture {
protected:
    // Fifty lies above the cards of the income tests, so their fills leave the armies alone; tests
    // about raising an army set lower levels. The bank is static and does not go away with the
    // fixture.
    void SetUp() override {
        BoardFixture::SetUp();
        Model().itemMaxLevelAry = {50, 50, 50, 50};
        Model().shopItemLevelAry = {1, 1, 1, 1};
        PlayerDate::mOutCompositeCoinCount = "0";
    }

    // Asks the game's formula for one payout at factor 1, so the tests compare payouts with the
    // formula and not with fixed balance numbers.
    static DigitAmount Income(NewCompositeType type, int32_t level) {
        const std::string base = std::to_string(NewCompositeManager::m_Instance()->GetBaseCoinsCount(type));
        return UIStringCounter::m_Instance()->GetCoinsByFormulaPurpose(
            base, static_cast<float>(level), false, FormulaPurpose::UseEarningByLevel, 1.0f);
    }
    static std::string Banked() { return PlayerDate::mOutCompositeCoinCount; }
    // Seconds from now until cell's next payout would be due, counted from the fixture's first Init.
    float Interval(int32_t cell) const {
        return TheUtils()->compositeUpCoinsTimer + Cell(cell)->addCoinsTime;
    }
};

}  // namespace

TEST_F(NewCompositeItemTest, FillingShowsTheLevelLabelAndTheTypesPlateColour) {
    for (int32_t type = 0; type < 4; ++type) {
        Put(type, static_cast<NewCompositeType>(type), 12);
        NewCompositeItem* item = Cell(type);
        EXPECT_TRUE(item->GetGameObject()->ActiveSelf());
        EXPECT_EQ(item->ItemCompositeType(), static_cast<NewCompositeType>(type));
        EXPECT_EQ(item->ItemLevel(), 12);
        EXPECT_FALSE(item->ItemIsIdle());
        ASSERT_TRUE(item->Txt_level);
        EXPECT_EQ(item->Txt_level->GetText(), "Lv.12");
        ASSERT_TRUE(item->Img_lv_bg);
        EXPECT_EQ(item->Img_lv_bg->GetColor(), TheUtils()->itemHeartBgColorAry[static_cast<size_t>(type)]);
        EXPECT_EQ(static_cast<Transform*>(item->rectTransform.Get()), item->GetTransform());
    }
    Clear(2);
    EXPECT_FALSE(Cell(2)->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(Cell(2)->ItemIsIdle());
    EXPECT_EQ(Cell(2)->ItemLevel(), 0);
}

TEST_F(NewCompositeItemTest, TheLevelLabelFollowsTheLanguage) {
    struct Case {
        UseLanguage language;
        int32_t level;
        const char* label;
    };
    const Case cases[] = {{UseLanguage::Chinese, 12, "12级"},
                          {UseLanguage::English, 12, "Lv.12"},
                          {UseLanguage::English, 150, "Lv.150"}};
    for (const Case& c : cases) {
        LocalizationManager::m_Instance()->useLanguage = c.language;
        Put(0, NewCompositeType::Miner, c.level);
        EXPECT_EQ(Cell(0)->Txt_level->GetText(), c.label);
    }
}

TEST_F(NewCompositeItemTest, FillingAboveTheArmyLevelRaisesItWithoutTheUpgradeCardRule) {
    Model().itemMaxLevelAry = {1, 3, 1, 1};
    // Army 1 starts at 3, so a fill at 9 lifts it to 9 while the upgrade card level stays at 1.
    Put(0, NewCompositeType::Civilian, 9);
    EXPECT_EQ(Model().itemMaxLevelAry[1], 9);
    EXPECT_EQ(Model().shopItemLevelAry[1], 1);

    // A level set by the board's rules (not a fill) also moves the upgrade cards up.
    Cell(0)->SetItemLevel(12, false);
    EXPECT_EQ(Model().itemMaxLevelAry[1], 12);
    EXPECT_EQ(Model().shopItemLevelAry[1], 9);
}

TEST_F(NewCompositeItemTest, TakingACardUpMarksItBusyAndDrawsItsSlotOnTop) {
    Put(3, NewCompositeType::Miner, 2);
    Cell(3)->SelectedFunc();
    EXPECT_TRUE(Cell(3)->isUsing);
    EXPECT_TRUE(Judge(3)->isSelect);
    EXPECT_EQ(Slot(3)->GetTransform()->GetSiblingIndex(), kCells - 1);

    Cell(3)->GetTransform()->SetLocalPosition({30, 40, 0});
    // ResetInfo has to undo this offset and both selection flags. It empties the cell too, so it
    // cannot serve to cancel a drag and keep the card.
    Cell(3)->ResetInfo();
    EXPECT_FALSE(Cell(3)->isUsing);
    EXPECT_FALSE(Judge(3)->isSelect);
    EXPECT_EQ(Cell(3)->GetTransform()->LocalPosition(), Vector3::Zero());
    EXPECT_EQ(CellText(3), "4_0");
    EXPECT_FALSE(Cell(3)->GetGameObject()->ActiveSelf());
}

TEST_F(NewCompositeItemTest, EveryCellPaysAtItsOwnFixedInterval) {
    for (int32_t cell = 0; cell < kCells; ++cell) {
        EXPECT_GE(Cell(cell)->addCoinsTime, 1.0f);
        EXPECT_LE(Cell(cell)->addCoinsTime, 2.0f);
        EXPECT_TRUE(Cell(cell)->isAddCoins);
    }
    Put(0, NewCompositeType::Guner, 4);
    const DigitAmount once = Income(NewCompositeType::Guner, 4);
    ASSERT_NE(once, "0");
    const double interval = Interval(0);
    RunSeconds(interval - 0.1);
    EXPECT_EQ(Banked(), "0");
    RunSeconds(0.2);
    EXPECT_EQ(Banked(), once);
    ASSERT_TRUE(Cell(0)->Txt_coin);
    EXPECT_EQ(Cell(0)->Txt_coin->GetText(), "$" + CoinUnit::UnitConversion(once, true));
    RunSeconds(interval);
    EXPECT_EQ(Banked(), CoinUnit::GetStringAdd(once, once));
}

TEST_F(NewCompositeItemTest, BusyAndEmptyCellsSkipTheirTurn) {
    Put(0, NewCompositeType::Miner, 6);
    Cell(0)->isUsing = true;
    RunSeconds(Interval(0) + 0.1);
    EXPECT_EQ(Banked(), "0");

    // Emptied during its wait: nothing at the end of it; refilled, it pays at its next turn.
    Cell(0)->isUsing = false;
    RunSeconds(1.0);
    Clear(0);
    RunSeconds(Interval(0));
    EXPECT_EQ(Banked(), "0");
    Put(0, NewCompositeType::Miner, 6);
    RunSeconds(Interval(0));
    EXPECT_EQ(Banked(), Income(NewCompositeType::Miner, 6));
}

TEST_F(NewCompositeItemTest, DoubleIncomePaysFiveTimesUnlessItsCountdownIsPaused) {
    struct Case {
        bool paused;
        int32_t factor;
    };
    for (const Case c : {Case{false, 5}, Case{true, 1}}) {
        PlayerDate::mOutCompositeCoinCount = "0";
        Model().isDoubleCoins = true;
        Model().SetisPauseFiveCountDown(c.paused);
        Put(0, NewCompositeType::Sorcerer, 3);
        Cell(0)->SpawnUpCoins();
        const DigitAmount expected =
            CoinUnit::GetStringMultiply(Income(NewCompositeType::Sorcerer, 3), std::to_string(c.factor));
        // The comparison gives 1 for equal amounts too, so passing in both orders means the values
        // are equal, even if their texts are written differently.
        EXPECT_EQ(CoinUnit::CompareTwoStringNum(Banked(), expected), 1) << c.paused;
        EXPECT_EQ(CoinUnit::CompareTwoStringNum(expected, Banked()), 1) << c.paused;
    }
}

TEST_F(NewCompositeItemTest, IncomeIsBankedWhileTheHomePanelIsClosed) {
    const std::string coinsBefore = PlayerDate::mCoinCount;
    Put(5, NewCompositeType::Civilian, 10);
    Cell(5)->SpawnUpCoins();
    Cell(5)->SpawnUpCoins();
    const DigitAmount once = Income(NewCompositeType::Civilian, 10);
    EXPECT_EQ(Banked(), CoinUnit::GetStringAdd(once, once));
    EXPECT_EQ(PlayerDate::mCoinCount, coinsBefore);
}

TEST_F(NewCompositeItemTest, ASpawnedCardIsSavedAtOnceAndPopsIn) {
    Cell(0)->SystemSpawnItem(NewCompositeType::Miner, 3);
    // Eight characters cover cells 0 and 1: the new level 3 card and an empty cell. They are read
    // before any time passes, so the save cannot wait for the pop-in to end.
    EXPECT_EQ(SavedBoard().substr(0, 8), "0_3|4_0|");
    EXPECT_EQ(CellText(0), "0_3");
    EXPECT_FALSE(Cell(0)->isUsing);
    EXPECT_EQ(Cell(0)->GetTransform()->LocalScale().x, 0.0f);
    EXPECT_TRUE(SoundPlays("soure_kapaichuxian"));
    RunSeconds(0.25);
    EXPECT_EQ(Cell(0)->GetTransform()->LocalScale().x, 1.0f);
    EXPECT_EQ(CellText(0), "0_3");
}

namespace {

// Adds display tiles to the board. The levels are set before BuildTiles so that the Guner tile
// starts out showing 5.
class NewCompositeItemFlight : public NewCompositeItemTest {
protected:
    void SetUp() override {
        NewCompositeItemTest::SetUp();
        Model().itemMaxLevelAry = {1, 1, 5, 1};
        BuildTiles();
    }
};

}  // namespace

TEST_F(NewCompositeItemFlight, ARisingFlightRaisesTheArmyAndEmptiesTheCellOnArrival) {
    Put(0, NewCompositeType::Guner, 5);
    Cell(0)->FlyToShowItemByType(false);
    // Army and card both go from 5 to 6 at take-off, before any time passes. The tile's own level
    // is checked only after the landing.
    EXPECT_EQ(Model().itemMaxLevelAry[2], 6);
    EXPECT_EQ(Cell(0)->ItemLevel(), 6);
    EXPECT_TRUE(Cell(0)->isUsing);
    EXPECT_TRUE(Tile(NewCompositeType::Guner)->isItemFlyTo);
    EXPECT_EQ(Slot(0)->GetTransform()->GetSiblingIndex(), kCells - 1);
    EXPECT_TRUE(SoundPlays("sound_shaonian2"));
    EXPECT_TRUE(SoundPlays("soure_kapaishengji"));

    RunSeconds(0.6);
    // By now the landing must have emptied the cell, released both flags and saved levels and
    // board. A tile flag left set would turn away later cards.
    EXPECT_EQ(CellText(0), "4_0");
    EXPECT_FALSE(Cell(0)->isUsing);
    EXPECT_FALSE(Tile(NewCompositeType::Guner)->isItemFlyTo);
    EXPECT_EQ(PlayerPrefs::GetString("itemMaxLevel", ""), "1|1|6|1");
    EXPECT_EQ(SavedBoard().substr(0, 4), "4_0|");
    RunSeconds(1.0);
    EXPECT_EQ(Tile(NewCompositeType::Guner)->Level(), 6);
}

TEST_F(NewCompositeItemFlight, TheFireworkGoesOffOnlyWhenTheRiseReachesAMultipleOfFive) {
    struct Case {
        int32_t armyLevel;
        bool firework;
    };
    for (const Case c : {Case{9, true}, Case{10, false}}) {
        // The army starts at the card's level, so 9 rises to 10, a multiple of five, and 10 rises
        // to 11, which is not. The firework is looked at 0.9, 1.1 and 3.1 seconds after take-off:
        // off, on in the first case only, then off again.
        Model().itemMaxLevelAry[2] = c.armyLevel;
        Put(1, NewCompositeType::Guner, c.armyLevel);
        GameObject* firework = Tile(NewCompositeType::Guner)->effGame.Get();
        ASSERT_NE(firework, nullptr);
        Cell(1)->FlyToShowItemByType(false);
        RunSeconds(0.9);
        EXPECT_FALSE(firework->ActiveSelf()) << c.armyLevel;
        RunSeconds(0.2);
        EXPECT_EQ(firework->ActiveSelf(), c.firework) << c.armyLevel;
        RunSeconds(2.0);
        EXPECT_FALSE(firework->ActiveSelf()) << c.armyLevel;
    }
}

TEST_F(NewCompositeItemFlight, ASecondCardStaysWhileTheTileStillReceivesTheFirst) {
    Put(0, NewCompositeType::Guner, 5);
    Put(1, NewCompositeType::Guner, 6);
    Cell(0)->FlyToShowItemByType(false);
    // The first take-off has put the army at 6, the second card's own level, so its level would
    // let it fly. The tile's isItemFlyTo holds it back, and the call is dropped, not queued: the
    // card is still there a second later.
    Cell(1)->FlyToShowItemByType(false);
    EXPECT_EQ(CellText(1), "2_6");
    EXPECT_FALSE(Cell(1)->isUsing);
    EXPECT_EQ(Model().itemMaxLevelAry[2], 6);
    RunSeconds(1.0);
    EXPECT_EQ(CellText(0), "4_0");
    EXPECT_EQ(CellText(1), "2_6");
    EXPECT_EQ(Model().itemMaxLevelAry[2], 6);
}

TEST_F(NewCompositeItemFlight, ASwappingFlightBringsBackTheLevelTheTileShowed) {
    // A card above its army: filling raised the army at once, but the tile still shows the old level.
    Put(2, NewCompositeType::Guner, 10);
    ASSERT_EQ(Tile(NewCompositeType::Guner)->Level(), 5);
    // The true argument asks for a swap: the card takes the tile's 5 and the army keeps 10. The 5
    // has to come from the tile, because the fill already moved the model to 10.
    Cell(2)->FlyToShowItemByType(true);
    EXPECT_EQ(Model().itemMaxLevelAry[2], 10);
    EXPECT_EQ(Cell(2)->ItemLevel(), 5);
    EXPECT_TRUE(Cell(2)->isUsing);

    RunSeconds(1.0);
    EXPECT_EQ(CellText(2), "2_5");
    EXPECT_EQ(Cell(2)->Txt_level->GetText(), "Lv.5");
    EXPECT_FALSE(Cell(2)->isUsing);
    EXPECT_EQ(Cell(2)->GetTransform()->LocalPosition(), Vector3::Zero());
    EXPECT_EQ(Cell(2)->GetTransform()->LocalScale().x, 1.0f);
    EXPECT_FALSE(Tile(NewCompositeType::Guner)->isItemFlyTo);
    EXPECT_EQ(Tile(NewCompositeType::Guner)->Level(), 10);
    EXPECT_EQ(PlayerPrefs::GetString("itemMaxLevel", ""), "1|1|10|1");
}

TEST_F(NewCompositeItemTest, WithoutTilesAFlightChangesTheLevelsInPlaceAndSaysSoOnce) {
    Model().itemMaxLevelAry = {1, 7, 1, 1};
    Put(0, NewCompositeType::Civilian, 7);
    Put(1, NewCompositeType::Civilian, 8);
    Cell(0)->FlyToShowItemByType(false);
    EXPECT_EQ(CellText(0), "4_0");
    EXPECT_EQ(Model().itemMaxLevelAry[1], 8);
    EXPECT_EQ(PlayerPrefs::GetString("itemMaxLevel", ""), "1|8|1|1");

    // Filling cell 1 left the army at 8, so it is put down to 3 by hand to make the swap visible:
    // 8 goes to the army and 3 to the card.
    Model().itemMaxLevelAry[1] = 3;
    Cell(1)->FlyToShowItemByType(true);
    EXPECT_EQ(Model().itemMaxLevelAry[1], 8);
    EXPECT_EQ(CellText(1), "1_3");
    EXPECT_FALSE(Cell(1)->isUsing);
    int notes = 0;
    for (const LogRecord& record : Log().Records())
        notes += record.text.find("no display tile") != std::string::npos ? 1 : 0;
    EXPECT_EQ(notes, 1);
}

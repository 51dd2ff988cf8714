// The blind box's drawing, seeded and counted over many drawings: the walk of the repeat skins, the
// share of new skins among the cards that reach their roll, the guarantee of every ninth drawing, the
// daily jackpot and the price tiers.
#include "meta/RandomBox.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

#include "data/PlayerDate.h"
#include "engine/core/Random.h"
#include "meta/SkinManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// Draws from the blind box repeatedly and compares counted shares with expected ones, within
// margins set by the number of drawings. The fixture seeds the generator and starts from fresh
// saved data. The tests then steer the box from outside, by writing skin states into the manager
// and the repeat count, prize or boxes opened into PlayerDate::extenSaveData. Draw reads that
// shared state and fills a list of three cards, so a value has to be set before the drawing it is
// meant to affect.
constexpr int32_t kDrawings = 100'000;

class RandomBoxTest : public HeadlessWorld {
protected:
    // The fixed seed makes the counted shares the same on each run, so the margins cannot fail by
    // chance. The save data is static and would otherwise carry one test's counts into the next.
    void SetUp() override {
        HeadlessWorld::SetUp();
        Random::InitState(20261228);
        skins = SkinManager::m_Instance();
        box.saveRecords = false;
        PlayerDate::extenSaveData = ExtenSaveData{};
    }

    SkinManager* skins = nullptr;
    RandomBox box;
};

TEST_F(RandomBoxTest, TheRepeatWalkReturnsTheFirstOwnedSkinWithinItsRollElseTheLastOwned) {
    struct Case {
        // Indexed by skin: 0 is locked, 1 is owned and 2 is on trial.
        std::array<int32_t, 9> states;
        std::map<int32_t, double> shares;  // skin -> expected share
    };
    const Case cases[] = {
        // Skins 0 and 2 owned: 0 within 71, else the walk passes 2 (28.3 < roll) and falls back to it.
        {{1, 0, 1, 0, 0, 0, 0, 0, 0}, {{0, 0.71}, {2, 0.29}}},
        // A trial counts: skins 0 and 1 green (1 is never reached), 4 purple.
        {{1, 2, 0, 0, 1, 0, 0, 0, 0}, {{0, 0.71}, {4, 0.29}}},
        // Nothing owned: skin 0, which stays locked.
        {{0, 0, 0, 0, 0, 0, 0, 0, 0}, {{0, 1.0}}},
        // Only a gold skin owned: it is the fallback whatever the roll.
        {{0, 0, 0, 0, 0, 0, 0, 1, 0}, {{7, 1.0}}},
    };
    for (const Case& c : cases) {
        // Units count from 1 and pages from 0, so RandomRepeatSkin(2) below walks this page.
        skins->mSkinItem1State = c.states;
        std::map<int32_t, int32_t> counts;
        for (int32_t i = 0; i < kDrawings; ++i)
            ++counts[box.RandomRepeatSkin(2)];
        // This loop catches skins that should not appear. It runs before the next one, where
        // counts[skin] adds a zero entry for an expected skin that was not drawn, making its share
        // fail.
        for (const auto& [skin, count] : counts)
            EXPECT_TRUE(c.shares.count(skin)) << "skin " << skin << " drawn " << count << " times";
        // At a share of 0.71 the standard deviation over 100,000 drawings is about 0.0014, so
        // 0.006 allows roughly four of them.
        for (const auto& [skin, share] : c.shares)
            EXPECT_NEAR(counts[skin] / static_cast<double>(kDrawings), share, 0.006) << "skin " << skin;
    }
}

TEST_F(RandomBoxTest, OneCardInEightIsNewAndTheFirstCardOfEveryNinthDrawingIsSure) {
    PlayerDate::extenSaveData.AwardReceived = true;  // no jackpot card: every card reaches the new-skin roll
    std::vector<BoxItem> items;
    int64_t rolled = 0;
    int64_t fresh = 0;
    int32_t guaranteed = 0;
    for (int32_t drawing = 0; drawing < kDrawings; ++drawing) {
        // Read before Draw, which changes the count. Eight drawings bring it to the guarantee and
        // the ninth uses it. New cards won by an ordinary roll must not restart it, or the cycle
        // would drift away from nine.
        const bool sure = PlayerDate::extenSaveData.repeatCount == RandomBox::kGuaranteeAt;
        ASSERT_EQ(sure, drawing % 9 == 8) << drawing;
        box.Draw(items);
        ASSERT_EQ(items.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            const BoxItem& card = items[i];
            ASSERT_GE(card.UnitID, 1);
            ASSERT_LE(card.UnitID, 4);
            if (card.NewItem) {
                ASSERT_LT(card.ItemID, 6) << "a new card is never gold";
                // The skin is still locked after the drawing: Draw proposes a card without
                // unlocking it, so the pool of new skins does not shrink during the run.
                ASSERT_EQ(skins->GetSkinItemState(card.UnitID - 1, card.ItemID), SkinManager::eLock);
            }
            // The sure card stays out of the share. Counted in, 27 cards would hold 1 + 26 / 8 =
            // 4.25 new ones, about 0.157 instead of 0.125.
            if (sure && i == 0) {
                EXPECT_TRUE(card.NewItem);
                ++guaranteed;
                continue;
            }
            ++rolled;
            fresh += card.NewItem ? 1 : 0;
        }
        if (sure) {
            EXPECT_EQ(PlayerDate::extenSaveData.repeatCount, 0) << "the guarantee restarts the count";
        }
    }
    // 100,000 / 9 is 11,111 in whole numbers; the one drawing left over starts another cycle.
    EXPECT_EQ(guaranteed, kDrawings / 9);
    EXPECT_NEAR(static_cast<double>(fresh) / static_cast<double>(rolled), 0.125, 0.003);
}

TEST_F(RandomBoxTest, WithEverySkinUnlockedNoCardIsNewAndTheCountPassesTheGuarantee) {
    for (int32_t page = 0; page < 4; ++page) {
        // The states are changed in place through the reference, and those already above 0 are
        // kept.
        for (int32_t& state : *skins->PageStates(page)) {
            if (state == 0) state = 1;
        }
    }
    std::vector<BoxItem> items;
    for (int32_t drawing = 0; drawing < 20; ++drawing) {
        box.Draw(items);
        for (const BoxItem& card : items)
            EXPECT_FALSE(card.NewItem);
    }
    // With nothing left to unlock, the guarantee falls due without giving a card, so the count is
    // not restarted.
    EXPECT_EQ(PlayerDate::extenSaveData.repeatCount, 20);
}

TEST_F(RandomBoxTest, TheJackpotCardComesAtTheGoldChanceUntilItIsWonAndOnlyWithADrawnPrize) {
    struct Case {
        int32_t unit;
        bool received;
        double share;
    };
    // The share is per card, not per drawing: 0.002 of 300,000 cards is about 600 jackpots. Unit 0
    // stands for no prize drawn.
    const Case cases[] = {{2, false, 0.002}, {2, true, 0.0}, {0, false, 0.0}};
    for (const Case& c : cases) {
        ExtenSaveData& saved = PlayerDate::extenSaveData;
        saved.PrizeUnitID = c.unit;
        saved.PrizeItemID = c.unit == 0 ? 0 : 7;
        // Set once before the loop. The 0.002 share can hold only if drawing the jackpot card
        // leaves this flag alone.
        saved.AwardReceived = c.received;
        std::vector<BoxItem> items;
        int32_t jackpots = 0;
        for (int32_t drawing = 0; drawing < kDrawings; ++drawing) {
            // Keeps the guarantee from falling due, so the cards come from the ordinary rolls.
            saved.repeatCount = 0;
            box.Draw(items);
            for (const BoxItem& card : items) {
                ASSERT_GE(card.UnitID, 1);
                // New cards are not gold and this gold skin is not owned, so unit 2 with skin 7
                // can come only from the jackpot.
                jackpots += card.UnitID == 2 && card.ItemID == 7 ? 1 : 0;
            }
        }
        EXPECT_NEAR(jackpots / (3.0 * kDrawings), c.share, 0.0005) << "prize unit " << c.unit;
    }
}

TEST_F(RandomBoxTest, ANewCalendarDayDrawsAGoldPrizeAgainAndClearsTheWonFlag) {
    ExtenSaveData& saved = PlayerDate::extenSaveData;
    const DateTime march14(2026, 3, 14);
    ASSERT_TRUE(box.RandomJackpot(march14.AddHours(9)));
    ASSERT_GE(saved.PrizeItemID, 6);
    EXPECT_NE(skins->GetSkinItemState(saved.PrizeUnitID - 1, saved.PrizeItemID), SkinManager::eUnLock);
    saved.AwardReceived = true;
    // Copies, because saved is a reference and would show whatever the second call writes.
    const int32_t unit = saved.PrizeUnitID;
    const int32_t item = saved.PrizeItemID;
    // Later the same day: the prize stays, and stays won.
    box.RandomJackpot(march14.AddHours(20));
    EXPECT_EQ(saved.PrizeUnitID, unit);
    EXPECT_EQ(saved.PrizeItemID, item);
    EXPECT_TRUE(saved.AwardReceived);
    // The 14th of the next month is another day.
    EXPECT_TRUE(RandomBox::CheckNeedJackpot(march14, DateTime(2026, 4, 14)));
    EXPECT_FALSE(RandomBox::CheckNeedJackpot(march14, march14.AddHours(23)));
    box.RandomJackpot(DateTime(2026, 4, 14).AddHours(8));
    // Only the flag is checked, since the new day may draw the same skin again.
    EXPECT_FALSE(saved.AwardReceived) << "a new prize can be won";
}

TEST_F(RandomBoxTest, EveryCardOfADrawingCostsThePriceTierOfTheBoxesOpened) {
    struct Case {
        int64_t opened;
        double price;
    };
    // The pairs sit on both sides of each step: 24 boxes still cost 4500 and 25 already cost 7000.
    // The last tier has no upper end.
    const Case cases[] = {{0, 4500},   {24, 4500},  {25, 7000},  {34, 7000},  {35, 10000},
                          {49, 10000}, {50, 14000}, {59, 14000}, {60, 17000}, {900, 17000}};
    std::vector<BoxItem> items;
    for (const Case& c : cases) {
        PlayerDate::extenSaveData.TotalShopCount = c.opened;
        box.Draw(items);
        for (const BoxItem& card : items)
            EXPECT_EQ(card.Price, c.price) << c.opened << " boxes opened";
    }
}

}  // namespace

// Skin ownership as the skin panel, the blind box and the battles use it: states by page, trials that
// run out in game time, the choice worn in battle and its owned fallback, gold trials once a day, and
// fragments.
#include "meta/SkinManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/PlayerDate.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "meta/SkinArmyItem.h"
#include "services/SDKManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// 2026-03-14 01:30 UTC, and the same time a month and a day later.
constexpr int64_t kMarch14 = 1773451800000;
// In milliseconds, the unit of the synchronised time.
constexpr int64_t kOneDay = 86'400'000;

class SkinManagerTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        SDKManager::Synchronised_time = kMarch14;
        skins = SkinManager::m_Instance();
    }

    // A tile of the skin panel for skin `skin` of army number `army`, with its countdown text.
    SkinArmyItem* Tile(int32_t army, int32_t skin) {
        GameObject* go = GameObject::Create("Item" + std::to_string(army) + "_" + std::to_string(skin));
        auto* item = go->AddComponent<SkinArmyItem>();
        // Army numbers start at 1, while the manager's pages and its per-page arrays start at 0:
        // army 1 is page 0.
        item->mArmyId = army;
        item->mUIId = skin;
        GameObject* text = GameObject::Create("Txt_Trial");
        text->GetTransform()->SetParent(go->GetTransform());
        item->Txt_Trial = Ref<Text>(text->AddComponent<Text>());
        return item;
    }

    // Reads the saved record rather than the manager's memory, so a test can tell whether a change
    // was written out.
    static std::string Stored(const char* record) { return PlayerPrefs::GetString(record, ""); }

    // Runs the manager's per-frame step for `seconds` of game time in steps of `step`.
    void Play(float seconds, float step = 0.5f) {
        // Steps of 0.5 are exact in binary, so 599 seconds is exactly 1198 steps with no rounding
        // drift near the end of a trial.
        for (float t = 0.0f; t < seconds; t += step)
            skins->Update(step, step);
    }

    SkinManager* skins = nullptr;
};

TEST_F(SkinManagerTest, AFreshPlayerOwnsTheFirstWarriorAndTowerSkinsAndTheTowerPageHasFive) {
    EXPECT_EQ(skins->GetSkinItemState(0, 0), SkinManager::eUnLock);
    EXPECT_EQ(skins->GetSkinItemState(3, 0), SkinManager::eUnLock);
    EXPECT_EQ(skins->GetSkinItemState(1, 0), SkinManager::eLock);
    EXPECT_EQ(skins->GetSkinItemState(7, 0), 0) << "a page outside 0-3 answers 0";
    EXPECT_EQ(skins->GetSkinStates(4), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(skins->GetSkinStates(9).size(), 9u) << "any other army number is the Warrior page";
    EXPECT_FALSE(skins->CheckUnlockAll());
    EXPECT_EQ(skins->GetUnlockUnit(), 1);
    EXPECT_EQ(skins->GetGoldSkins(4), std::vector<int32_t>{}) << "the tower page has no gold skins";
    EXPECT_EQ(skins->GetAllGoldSkin().size(), 3u);

    const struct {
        int32_t army;
        int32_t skin;
        bool allowed;
    } order[] = {{1, 0, true}, {1, 1, true}, {1, 2, false}, {2, 0, true}, {0, 0, false}, {5, 0, false}};
    // A skin is allowed when the one before it is owned. Skin 1 passes because skin 0 is owned,
    // and skin 2 fails because skin 1 is locked. The first skin of a page passes even while
    // locked, as for army 2, but army numbers outside 1-4 are refused.
    for (const auto& c : order) {
        EXPECT_EQ(skins->CheckSkinLockByLastSkin(c.army, c.skin), c.allowed) << c.army << "/" << c.skin;
    }
}

TEST_F(SkinManagerTest, ATrialRunsTenMinutesOfGameTimeThenLocksAndTheChoiceFallsBack) {
    // SaveSkinItemState takes the army number, 1, but SaveCurChooseSkin and GetSkinItemState take
    // the page, 0. Both lines here concern the same army.
    skins->SaveSkinItemState(1, 1, SkinManager::eUnLock);
    skins->SaveCurChooseSkin(0, 1);
    SkinArmyItem* tile = Tile(1, 2);
    ASSERT_TRUE(skins->CheckTrialSkin(tile));
    skins->SaveSkinItemState(tile, SkinManager::eLimit);
    skins->SaveCurChooseSkin(0, 2);
    EXPECT_EQ(skins->mLastChooseSkin[0], 1) << "a skin on trial is worn, not made the fallback";
    EXPECT_FALSE(skins->CheckTrialSkin(Tile(1, 3))) << "one trial per army type";
    EXPECT_TRUE(skins->CheckTrialSkin(Tile(2, 1))) << "another army type has its own";

    // A step of zero writes the countdown text without using up trial time.
    skins->Update(0.0f, 0.0f);
    EXPECT_EQ(tile->Txt_Trial->GetText(), "10:00");
    // 599 of the 600 seconds leave one, so the skin must still be on trial. The single second
    // played afterwards ends it.
    Play(599.0f);
    EXPECT_EQ(skins->GetSkinItemState(0, 2), SkinManager::eLimit);
    EXPECT_EQ(tile->Txt_Trial->GetText(), "00:01");
    Play(1.0f);
    EXPECT_EQ(skins->GetSkinItemState(0, 2), SkinManager::eLock);
    // The worn skin 2 is locked again, so the choice returns to skin 1, the last owned one chosen.
    EXPECT_EQ(skins->mCurChooseSkin[0], 1);
    EXPECT_EQ(skins->mTrialSkin[0], 0);
    EXPECT_FALSE(skins->mIsTrialSkinItem0);
    EXPECT_FALSE(tile->Txt_Trial->GetGameObject()->ActiveSelf()) << "the badge hides";
    // The record lists the page's states in skin order: skins 0 and 1 are owned and skin 2 is back
    // at 0.
    EXPECT_NE(Stored("SaveSkinItem0StateInfoDate").find("\"1|1|0|"), std::string::npos)
        << "the lock is saved: " << Stored("SaveSkinItem0StateInfoDate");
}

TEST_F(SkinManagerTest, BuyingDuringATrialStopsItAndTheOwnedSkinBecomesTheFallback) {
    skins->SaveSkinItemState(1, 1, SkinManager::eUnLock);
    SkinArmyItem* tile = Tile(1, 2);
    skins->SaveSkinItemState(tile, SkinManager::eLimit);
    // Leaves 500 seconds of the trial. The 600 played after the purchase run past its old end, so
    // a countdown still running would lock the skin.
    Play(100.0f);
    skins->SaveSkinItemState(tile, SkinManager::eUnLock);
    skins->SaveCurChooseSkin(0, 2);
    Play(600.0f);
    EXPECT_EQ(skins->GetSkinItemState(0, 2), SkinManager::eUnLock) << "no countdown locks a bought skin";
    EXPECT_EQ(skins->mCurChooseSkin[0], 2);
    // Choosing a skin on trial leaves the fallback alone; choosing it once bought replaces the
    // fallback.
    EXPECT_EQ(skins->mLastChooseSkin[0], 2);
    EXPECT_FALSE(tile->mIsTrial);
}

TEST_F(SkinManagerTest, ATrialEndsOnItsPageEvenWhenItsTileIsGone) {
    SkinArmyItem* tile = Tile(2, 1);
    skins->SaveSkinItemState(tile, SkinManager::eLimit);
    Object::Destroy(tile->GetGameObject());
    // Runs a frame so that the tile is gone before the countdown goes on.
    RunFrames(1);
    // The countdown has to live in the manager and find the skin by page and number, because no
    // tile is left to hold either.
    Play(601.0f);
    EXPECT_EQ(skins->GetSkinItemState(1, 1), SkinManager::eLock);
    EXPECT_FALSE(skins->mIsTrialSkinItem1);
    EXPECT_EQ(skins->mTrialSkin[1], 0);
}

TEST_F(SkinManagerTest, AGoldSkinIsTrialledOnceADayAndANewCalendarDayAllowsItAgain) {
    // Owns skins 0 to 5, which makes skin 6, the first gold one, next in order.
    for (int32_t skin = 1; skin <= 6; ++skin)
        skins->SaveSkinItemState(2, skin - 1, SkinManager::eUnLock);
    SkinArmyItem* gold = Tile(2, 6);
    skins->SaveSkinItemState(gold, SkinManager::eLimit);
    // The entry is the army number and the skin number joined by an underscore.
    EXPECT_EQ(skins->List_mTrialYellowSkin, std::vector<std::string>{"2_6"});
    // Ends the trial first, so the refusal below comes from the daily list and not from a trial
    // still running.
    Play(601.0f);
    ASSERT_EQ(skins->mTrialSkin[1], 0);
    EXPECT_FALSE(skins->CheckTrialSkin(gold)) << "once a day";

    // A quarter day is six hours and stays on the same date. 31 days after March 14 is April 14,
    // which would look like the same day if only the day number were compared. The last row moves
    // the clock back to March 15, which still counts as another day.
    const struct {
        const char* when;
        int64_t stamp;
        bool again;
    } days[] = {
        {"later the same day", kMarch14 + kOneDay / 4, false},
        {"the same day of the next month", kMarch14 + 31 * kOneDay, true},
        {"the next day", kMarch14 + kOneDay, true},
    };
    for (const auto& d : days) {
        SCOPED_TRACE(d.when);
        // Filled again for each row, because a day change empties it and the next row would have
        // nothing to test.
        skins->List_mTrialYellowSkin = {"2_6"};
        SDKManager::Synchronised_time = d.stamp;
        skins->CheckTrialYellowSkinTime();
        EXPECT_EQ(skins->CheckTrialSkin(gold), d.again);
    }
}

TEST_F(SkinManagerTest, FragmentsPayAndCostByRarityClass) {
    // A skin costs four times what a repeat of its class pays, for example 4 x 60 = 240, so four
    // repeats buy one skin of that class.
    const struct {
        int32_t skin;
        int32_t paid;
        int32_t needed;
    } classes[] = {{0, 1, 4},    {1, 1, 4},     {3, 4, 16},   {4, 60, 240},
                   {5, 60, 240}, {7, 150, 600}, {8, 150, 600}};
    for (const auto& c : classes) {
        EXPECT_EQ(SkinManager::SkinConvertDebris(c.skin), c.paid) << c.skin;
        EXPECT_EQ(SkinManager::DebrisConvertSkin(c.skin), c.needed) << c.skin;
    }
    PlayerDate::extenSaveData.TotalSkinFragment.Number = 240;
    skins->ConsumeDebris(SkinManager::DebrisConvertSkin(4));
    EXPECT_EQ(skins->GetDebrisNumber(), 0) << "the exact count suffices";
    // The new count must reach the saved record too, not just memory.
    EXPECT_NE(Stored("mExtenSaveData").find("\"TotalSkinFragment\": {\"Number\": 0}"), std::string::npos)
        << Stored("mExtenSaveData");
}

TEST_F(SkinManagerTest, ARestartMidTrialFindsTheSkinLockedAndTheLastOwnedChoiceWorn) {
    skins->SaveSkinItemState(1, 1, SkinManager::eUnLock);
    skins->SaveCurChooseSkin(0, 1);
    skins->SaveSkinItemState(Tile(1, 2), SkinManager::eLimit);
    skins->SaveCurChooseSkin(0, 2);

    // A new run: the manager starts from its fields' start values and the loader reads the records.
    *skins = SkinManager();
    // Has to follow the reset above, which would otherwise wipe what the loader has read.
    PlayerDate::LoadData();
    SkinManager* restarted = SkinManager::m_Instance();
    // A trial does not outlive the run: the skin comes back locked, with no time left over.
    EXPECT_EQ(restarted->GetSkinItemState(0, 2), SkinManager::eLock);
    EXPECT_EQ(restarted->GetSkinItemState(0, 1), SkinManager::eUnLock);
    // Skin 2 was worn when the run ended. As it is locked now, the choice falls back to skin 1.
    EXPECT_EQ(restarted->mCurChooseSkin[0], 1);
    EXPECT_FALSE(restarted->mIsTrialSkinItem0);
}

TEST_F(SkinManagerTest, TheArcherAndMageFirstSkinsFollowTheArmyTypesOnOffer) {
    skins->CheckArmyLockState();
    // The expected value comes from the same count the game uses, so the test holds whether or not
    // a fresh player is offered a second army type.
    const bool archer = PlayerDate::GetCurArmyCountForShop() > 1;
    EXPECT_EQ(skins->CheckArmyPageLockState(1), archer);
    EXPECT_TRUE(skins->CheckArmyPageLockState(0));
    EXPECT_TRUE(skins->CheckArmyPageLockState(3));
}

}  // namespace

// The results screen's reward chests and its rules, without a battle: the chest draw (single values,
// a seeded screen, and over many seeds the limits every screen keeps), the plain and doubled payment of
// each content, the defeat hint's threshold rounding and the interstitial rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "battle/GameManager.h"
#include "battle/ModeLogicManager.h"
#include "battle/interface/EndBoxType.h"
#include "battle/interface/KUI_EndPanel.h"
#include "board/NewCompositeManager.h"
#include "board/UIStringCounter.h"
#include "data/PlayerDate.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "meta/SkinManager.h"
#include "meta/VitManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using T = EndBoxType;

namespace {

// Each test fills the shared GameManager state by hand and calls one step of the chest flow on it:
// drawing, opening or paying. The level is not set here, so a test that depends on it must assign
// PlayerDate::mPlayLevel first. Payment tests write onclickEndboxList directly and then call
// allCallBeak for the plain payment or allvideoCallBeak for the doubled one.
class RewardChestsTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        game_ = GameManager::m_Instance();
        ModeLogicManager::m_Instance()->gameResult = ModeLogicManager::GameResult::Success;
        // Low levels for all four types keep promotions open to the draw; a test that needs them
        // closed or capped sets its own levels.
        NewCompositeManager::m_Instance()->itemMaxLevelAry = {1, 1, 1, 1};
    }

    // Counts the chests whose content is any of the given types. Passing several types together
    // checks a limit they share, as with the two promotions.
    int32_t Count(const std::vector<T>& list, std::initializer_list<T> types) {
        return static_cast<int32_t>(std::count_if(list.begin(), list.end(), [&](T held) {
            return std::find(types.begin(), types.end(), held) != types.end();
        }));
    }

    GameManager* game_ = nullptr;
};

}  // namespace

TEST_F(RewardChestsTest, EachDrawValueGivesTheContentOfItsBandWhenItsConditionHolds) {
    // The field before holds the contents already drawn for the same screen, and num is the draw
    // value that would otherwise be random.
    struct Case {
        int32_t level;
        int32_t num;
        std::vector<T> before;
        T expected;
    };
    // The rows sit mostly on band edges: at level 6 the value 1 still gives gems while 2 gives
    // gold, and at level 8 fragments cover 48 as well as 67. Levels are high enough for each
    // content and before is empty, so no condition can turn a value away. The level 1 rows show
    // that the level wins over the value, since 0 gives gems on level 6.
    const std::vector<Case> cases = {
        {1, 0, {}, T::OneGoid},  // level 1: every chest is gold
        {1, 99, {}, T::OneGoid},
        {6, 0, {}, T::Diamond},
        {6, 1, {}, T::Diamond},
        {6, 2, {}, T::OneGoid},
        {6, 47, {}, T::OneGoid},
        {8, 48, {}, T::SkinDebris},
        {8, 67, {}, T::SkinDebris},
        {6, 68, {}, T::TwoGoid},
        {6, 70, {}, T::TwoGoid},
        {2, 71, {}, T::Vit},
        {6, 77, {}, T::ThreeGoid},
        {5, 78, {}, T::OneCorpsPromote},
        {6, 81, {}, T::OneGoid},
        {6, 83, {}, T::OneGoid},
        {4, 84, {}, T::SuperSoldier},
        {2, 87, {}, T::openingTenyongshi},
        {3, 91, {}, T::openingTenGongjian},
        {4, 95, {}, T::openingFivefashi},
        {5, 99, {}, T::ThreeCorpsPromote},
    };
    for (const Case& c : cases) {
        // GetEndBoxType takes the level from PlayerDate rather than as an argument, so it has to
        // be set before every call.
        PlayerDate::mPlayLevel = c.level;
        EXPECT_EQ(game_->GetEndBoxType(c.before, c.num), c.expected)
            << "level " << c.level << ", value " << c.num;
    }
    PlayerDate::mPlayLevel = 6;
    for (int32_t seed = 1; seed <= 50; ++seed) {
        Random::InitState(seed);
        // Drawing gems also sets mEndBoxAddDiamondCount. Asserting the content first makes sure
        // that the amount checked below belongs to this draw; it must lie between 3 and 5, both
        // included.
        ASSERT_EQ(game_->GetEndBoxType({}, 0), T::Diamond);
        EXPECT_GE(game_->mEndBoxAddDiamondCount, 3);
        EXPECT_LE(game_->mEndBoxAddDiamondCount, 5);
    }
}

TEST_F(RewardChestsTest, AFailedConditionDrawsAgainAndNeverGivesThatContent) {
    // A refused value is replaced by a random redraw, so no single result can be expected. The
    // field never lists what must not come out, whichever value the redraw lands on.
    struct Case {
        const char* label;
        int32_t level;
        int32_t num;
        std::vector<T> before;
        std::vector<T> never;
    };
    // Each value lies in the band of the content being refused. Some rows forbid more than that
    // content, because the redraw must respect the other conditions too: 99 would give
    // ThreeCorpsPromote, but an earlier OneCorpsPromote rules out both promotions, and one unit
    // chest rules out all three kinds.
    const std::vector<Case> cases = {
        {"a second gem chest: the redraw starts at 2", 6, 1, {T::Diamond}, {T::Diamond}},
        {"skin fragments before level 8", 7, 50, {}, {T::SkinDebris}},
        {"a second skin-fragment chest", 8, 50, {T::SkinDebris}, {T::SkinDebris}},
        {"stamina on level 1", 1, 72, {}, {T::Vit}},
        {"a second triple gold", 6, 76, {T::ThreeGoid}, {T::ThreeGoid}},
        {"a promotion before level 5", 4, 79, {}, {T::OneCorpsPromote, T::ThreeCorpsPromote}},
        {"a second promotion", 6, 99, {T::OneCorpsPromote}, {T::OneCorpsPromote, T::ThreeCorpsPromote}},
        {"a super soldier before level 4", 3, 85, {}, {T::SuperSoldier}},
        {"archers before level 3", 2, 92, {}, {T::openingTenGongjian, T::openingFivefashi, T::SuperSoldier}},
        {"a second unit chest",
         6,
         96,
         {T::openingTenyongshi},
         {T::openingTenyongshi, T::openingTenGongjian, T::openingFivefashi}},
    };
    for (const Case& c : cases) {
        PlayerDate::mPlayLevel = c.level;
        for (int32_t seed = 1; seed <= 200; ++seed) {
            // Seeding directly before the draw makes a failure repeatable from the seed in its
            // message alone.
            Random::InitState(seed);
            const T drawn = game_->GetEndBoxType(c.before, c.num);
            ASSERT_EQ(std::count(c.never.begin(), c.never.end(), drawn), 0)
                << c.label << ": seed " << seed << " drew " << static_cast<int32_t>(drawn);
        }
    }
    // With all four army types at the highest level no promotion is drawn.
    NewCompositeManager::m_Instance()->itemMaxLevelAry = {150, 150, 150, 150};
    // Confirms that 150 counts as the highest level; otherwise the loop below would not be testing
    // the cap.
    EXPECT_TRUE(game_->CheckArmyLevelMax());
    // Level 30 is far past the promotion's level condition and no promotion has been drawn yet, so
    // only the cap can refuse the value 79.
    PlayerDate::mPlayLevel = 30;
    for (int32_t seed = 1; seed <= 200; ++seed) {
        Random::InitState(seed);
        const T drawn = game_->GetEndBoxType({}, 79);
        ASSERT_NE(drawn, T::OneCorpsPromote);
        ASSERT_NE(drawn, T::ThreeCorpsPromote);
    }
}

TEST_F(RewardChestsTest, ASeededScreenDrawsTheSameNineChestsAndTheSkinLevelForcesChestZero) {
    PlayerDate::mPlayLevel = 6;
    Random::InitState(1);
    game_->InfoBoxList(T::None);
    const std::vector<T> first = game_->EndBoxList;
    ASSERT_EQ(first.size(), 9u);
    Random::InitState(1);
    // A leftover opened chest is planted here so that the check below proves InfoBoxList clears
    // the list.
    game_->onclickEndboxList = {T::Vit};
    game_->InfoBoxList(T::None);
    EXPECT_EQ(game_->EndBoxList, first) << "the same seed, the same screen";
    EXPECT_TRUE(game_->onclickEndboxList.empty()) << "nothing opened on a new screen";

    // There is no new seed here, so the other eight chests may differ from the first screen. Only
    // the forced chest 0 and the absence of a second skin are checked.
    game_->InfoBoxList(T::Skin);
    EXPECT_EQ(game_->EndBoxList[0], T::Skin);
    EXPECT_EQ(Count(game_->EndBoxList, {T::Skin}), 1);
}

TEST_F(RewardChestsTest, NoScreenOfAnySeedBreaksTheLimitsOfTheDraw) {
    // The levels lie on both sides of the gates at 3, 4 and 8 and then reach far beyond them. With
    // 400 seeds each, the 12 levels give 4800 screens.
    const std::vector<int32_t> levels = {1, 2, 3, 4, 5, 6, 8, 9, 11, 16, 30, 61};
    for (const int32_t level : levels) {
        PlayerDate::mPlayLevel = level;
        for (int32_t seed = 1; seed <= 400; ++seed) {
            Random::InitState(seed);
            const std::vector<T> list = game_->GetBoxList(T::None);
            const std::string where = "level " + std::to_string(level) + ", seed " + std::to_string(seed);
            ASSERT_EQ(list.size(), 9u) << where;
            // None is counted as well, so a chest left without content would fail here. Skin must
            // be absent because GetBoxList is asked for no forced content.
            ASSERT_EQ(Count(list, {T::FiveGoid, T::EightGoid, T::TenGoid, T::doubleAttack, T::Skin, T::None}),
                      0)
                << where << ": never drawn (double attack included)";
            ASSERT_LE(Count(list, {T::Diamond}), 1) << where;
            ASSERT_LE(Count(list, {T::SkinDebris}), 1) << where;
            ASSERT_LE(Count(list, {T::ThreeGoid}), 1) << where;
            // The two promotions share one limit, so a screen with one of each would fail even
            // though neither appears twice.
            ASSERT_LE(Count(list, {T::OneCorpsPromote, T::ThreeCorpsPromote}), 1) << where;
            ASSERT_LE(Count(list, {T::SuperSoldier}), 1) << where;
            ASSERT_LE(Count(list, {T::openingTenyongshi, T::openingTenGongjian, T::openingFivefashi}), 1)
                << where;
            // The three sums add up for low levels: level 2 checks all of them, level 3 drops the
            // archers, and levels 4 to 7 check only skin fragments. Promotions on level 4 are
            // covered by the redraw test instead.
            const int32_t gated = (level < 4 ? Count(list, {T::SuperSoldier, T::OneCorpsPromote,
                                                            T::ThreeCorpsPromote, T::openingFivefashi})
                                             : 0) +
                                  (level < 3 ? Count(list, {T::openingTenGongjian}) : 0) +
                                  (level < 8 ? Count(list, {T::SkinDebris}) : 0);
            ASSERT_EQ(gated, 0) << where << ": a content before its level";
            // Written as an implication: any level other than 1 passes at once, and level 1 needs
            // all nine chests to be OneGoid.
            ASSERT_TRUE(level != 1 || Count(list, {T::OneGoid}) == 9) << where << ": level 1 is all gold";
        }
    }
}

TEST_F(RewardChestsTest, TheFirstChestOpenedOnTheSkinLevelShowsTheSkin) {
    PlayerDate::mPlayLevel = PlayerDate::mUnLockSkinLevel;
    // The layout matches what a forced skin produces, with the skin in chest 0. Chest 5 holds the
    // only super soldier, so the exchange can be followed.
    game_->EndBoxList = {T::Skin,         T::OneGoid, T::Vit,     T::TwoGoid, T::Diamond,
                         T::SuperSoldier, T::OneGoid, T::OneGoid, T::OneGoid};
    game_->onclickEndboxList.clear();
    // With nothing opened yet, chests 0 and 5 trade contents before the opening is recorded, so
    // the player finds the skin whichever chest is picked first.
    game_->GetBoxId(5);
    EXPECT_EQ(game_->EndBoxList[5], T::Skin);
    EXPECT_EQ(game_->EndBoxList[0], T::SuperSoldier) << "chest 0 holds what chest 5 held";
    game_->GetBoxId(2);
    EXPECT_EQ(game_->EndBoxList[2], T::Vit) << "only the first opening moves the skin";
    // The opened list keeps the order of opening and records the content after the exchange: Skin
    // for chest 5, then Vit for chest 2.
    EXPECT_EQ(game_->onclickEndboxList, (std::vector<T>{T::Skin, T::Vit}));
    // Once the skin is owned, the chests stay where they are.
    SkinManager::m_Instance()->mSkinItem0State[1] = SkinManager::eUnLock;
    // Chests 0 and 1 hold different contents, so an exchange on this first opening would show up
    // in the comparison.
    game_->EndBoxList = {T::OneGoid, T::Vit, T::TwoGoid};
    game_->onclickEndboxList.clear();
    game_->GetBoxId(1);
    EXPECT_EQ(game_->EndBoxList, (std::vector<T>{T::OneGoid, T::Vit, T::TwoGoid}));
}

TEST_F(RewardChestsTest, EachContentPaysOncePlainlyAndTwiceAfterTheDoubleVideo) {
    PlayerDate::mPlayLevel = 6;
    const int32_t base = KUI_EndPanel::mEndBaseCoinCount();
    // With a base of 0 the gold sum below would match whatever the chests held.
    ASSERT_GT(base, 0);
    for (const int32_t times : {1, 2}) {
        SCOPED_TRACE(times == 1 ? "plain" : "doubled");
        // Gold is only summed by the payment; the results screen credits the sum.
        game_->onclickEndboxList = {T::OneGoid, T::ThreeGoid, T::Vit, T::TwoGoid};
        game_->ClearIsShowCoins();
        // The gold chests give 1 + 3 + 2 = 6 bases and the stamina chest adds none. The sum is the
        // same in both passes, as no payment has run on this list.
        EXPECT_EQ(game_->GetAllCoins(), 6 * base);
        const std::string coins = PlayerDate::mCoinCount;
        // Bonus keys and gems.
        game_->mEndBoxAddDiamondCount = 4;
        // Gems are put back to 10 in each pass, so the plain payment must end at 14 and the
        // doubled one at 18. The count is kept as text.
        PlayerDate::mDiamondCount = "10";
        game_->onclickEndboxList = {T::SuperSoldier, T::openingTenGongjian, T::openingTenyongshi,
                                    T::openingFivefashi, T::Diamond};
        times == 1 ? game_->allCallBeak() : game_->allvideoCallBeak();
        // The keys are not reset between the passes, yet the second expects 2 and not 3: the
        // payment replaces the stored number instead of adding to it.
        for (const char* key : {"SuperBuff", "ArcherBuff", "SoldierBuff", "MageBuff"})
            EXPECT_EQ(PlayerPrefs::GetInt(key), times) << key;
        EXPECT_EQ(PlayerDate::mDiamondCount, std::to_string(10 + 4 * times));
        EXPECT_TRUE(game_->onclickEndboxList.empty()) << "paid once, then cleared";
        EXPECT_EQ(PlayerDate::mCoinCount, coins) << "no gold chest opened in this payment";
        // Skin fragments: saved with the payment, not left for the extension record's next write.
        PlayerDate::extenSaveData.TotalSkinFragment.Number = 1;
        game_->onclickEndboxList = {T::SkinDebris};
        times == 1 ? game_->allCallBeak() : game_->allvideoCallBeak();
        // One chest is worth 2 fragments on top of the 1 already held, giving 3 plain and 5
        // doubled.
        EXPECT_EQ(PlayerDate::extenSaveData.TotalSkinFragment.Number, 1 + 2 * times);
        // Wiping the value in memory before loading means that the number checked next can only
        // come from the store.
        PlayerDate::extenSaveData.TotalSkinFragment.Number = 0;
        PlayerDate::LoadExtenSaveData();
        EXPECT_EQ(PlayerDate::extenSaveData.TotalSkinFragment.Number, 1 + 2 * times)
            << "read back from the store";
    }
}

TEST_F(RewardChestsTest, StaminaIsAddedUpToTheMaximumAndStored) {
    VitManager* vit = VitManager::m_Instance();
    for (const int32_t times : {1, 2}) {
        // One below the maximum, the plain chest's single point fills it exactly, while the
        // doubled 2 points would pass it by one and must be cut off.
        vit->CurrentPlayerVit(vit->MaxVit - 1);
        game_->onclickEndboxList = {T::Vit};
        times == 1 ? game_->allCallBeak() : game_->allvideoCallBeak();
        EXPECT_EQ(PlayerPrefs::GetInt("currentVit"), vit->MaxVit) << times;
        EXPECT_EQ(game_->endGameVit, 0);
    }
    vit->CurrentPlayerVit(10);
    game_->onclickEndboxList = {T::Vit, T::Vit};
    game_->allvideoCallBeak();
    // Two chests at 1 point each, doubled, add 4 to the 10.
    EXPECT_EQ(vit->CurrentPlayerVit(), 14);
    // A stamina above the maximum falls to it.
    vit->CurrentPlayerVit(vit->MaxVit + 5);
    // A gold chest brings no stamina, so this shows that the limit is applied by every payment,
    // not just by one with a stamina chest.
    game_->onclickEndboxList = {T::OneGoid};
    game_->allCallBeak();
    EXPECT_EQ(vit->CurrentPlayerVit(), vit->MaxVit);
}

TEST_F(RewardChestsTest, APromotionRaisesTheWeakestTypeAndStopsAtTheHighestLevel) {
    // The index in levels is the army type, with the miner at 0. The field times picks the plain
    // (1) or doubled (2) payment, and promoted is the index expected to rise.
    struct Case {
        std::array<int32_t, 4> levels;
        T type;
        int32_t times;
        int32_t promoted;
        int32_t after;
    };
    // The miner is passed over even when it is lowest: {1, 10, 12, 11} picks index 1. Among equals
    // the first wins, so three types at 150 also give 1. OneCorpsPromote adds 1 plain, 12 becoming
    // 14 when doubled, while a doubled ThreeCorpsPromote adds 4, taking 10 to 14.
    const std::vector<Case> cases = {
        {{1, 10, 12, 11}, T::OneCorpsPromote, 1, 1, 11},
        {{1, 10, 12, 11}, T::ThreeCorpsPromote, 2, 1, 14},
        {{1, 20, 12, 15}, T::OneCorpsPromote, 2, 2, 14},
        // Three types at 150 and the miner lower: the promoted type stays at 150.
        {{40, 150, 150, 150}, T::ThreeCorpsPromote, 2, 1, 150},
        {{40, 149, 150, 150}, T::ThreeCorpsPromote, 1, 1, 150},
    };
    for (const Case& c : cases) {
        NewCompositeManager* board = NewCompositeManager::m_Instance();
        board->itemMaxLevelAry = c.levels;
        // The payment raises the type named by PromoteId, so it must be worked out after the
        // levels are set and before paying.
        game_->PromoteId = board->GetMinLevelId();
        ASSERT_EQ(game_->PromoteId, c.promoted);
        // Cleared in each round so that the flag seen afterwards comes from this payment. It is
        // expected even where the level was already 150 and does not move.
        game_->IsHeadTrue = false;
        game_->onclickEndboxList = {c.type};
        c.times == 1 ? game_->allCallBeak() : game_->allvideoCallBeak();
        EXPECT_EQ(board->itemMaxLevelAry[static_cast<size_t>(c.promoted)], c.after);
        EXPECT_TRUE(game_->IsHeadTrue);
    }
}

TEST_F(RewardChestsTest, TheSkinChestUnlocksTheSkinAndSavesIt) {
    // The skin must start out not unlocked, or the check after the payment would prove nothing.
    ASSERT_NE(SkinManager::m_Instance()->GetSkinItemState(0, 1), SkinManager::eUnLock);
    game_->onclickEndboxList = {T::Skin};
    game_->allCallBeak();
    EXPECT_EQ(SkinManager::m_Instance()->GetSkinItemState(0, 1), SkinManager::eUnLock);
    // Looks in the stored preference and not in memory, so the unlock has to be saved by the
    // payment itself.
    EXPECT_NE(PlayerPrefs::GetString("SaveSkinItem0StateInfoDate").find("1|1|"), std::string::npos);
    EXPECT_EQ(SkinManager::m_Instance()->GetSkinItemState(7, 1), SkinManager::eLock) << "no such page";
}

TEST_F(RewardChestsTest, TheDefeatHintsThresholdRoundsHalvesToEven) {
    // The expected values fit 0.8 of the level, rounded: 13.125 gives 10.5 and goes down to 10,
    // 3.125 gives 2.5 and goes down to 2, but 1.875 gives 1.5 and goes up to 2. Rounding halves
    // upwards would fail the first two rows.
    const std::vector<std::pair<float, double>> cases = {
        {13.125f, 10.0}, {3.125f, 2.0}, {12.5f, 10.0}, {1.875f, 2.0}, {3.75f, 3.0}, {0.0f, 0.0}, {6.9f, 6.0}};
    for (const auto& [level, threshold] : cases)
        EXPECT_EQ(KUI_EndPanel::FailedHintThreshold(level), threshold) << level;
}

TEST_F(RewardChestsTest, AnInterstitialFollowsTheResultsFromLevelThreeOrFiveUnlessAVideoPlayed) {
    struct Case {
        bool won;
        int32_t level;
        bool played;
        bool due;
    };
    // Both thresholds are held from below and above: a win at 2 and 3, a defeat at 4 and 5. Level
    // 3 appears with both outcomes to show that the limits differ, and each threshold level is
    // repeated with a video already played.
    const std::vector<Case> cases = {
        {true, 2, false, false}, {true, 3, false, true},  {true, 3, true, false},  {false, 4, false, false},
        {false, 5, false, true}, {false, 5, true, false}, {true, 30, false, true}, {false, 3, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KUI_EndPanel::InterstitialDue(c.won, c.level, c.played), c.due)
            << (c.won ? "won " : "lost ") << c.level << (c.played ? " after a video" : "");
}

/*
 * Exercises the battle logic reached through Mode(): unit counts, list sorting, break-move flags,
 * barricade rows, analytics messages, tower names and elite positions. Tests fill the unit lists
 * with AddPlayer and AddMonster or set fields on shared objects, call the logic, then read back
 * lists, flags, captured log lines or recorded platform messages. Several tests loop over a table
 * of cases inside one fixture instance, so lists, singletons and Battle() fields carry over from
 * case to case. Each loop therefore clears or overwrites what its checks depend on before the next
 * call.
 */
#include "battle/ModeLogicBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "battle/SceneModeManager.h"
#include "battle/units/ResistBase.h"
#include "board/NewCompositeManager.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "meta/SkinManager.h"
#include "support/PlatformRecorder.h"

using namespace engine;

namespace {

class ModeLogicBaseTest : public BattleFixture {};

TEST_F(ModeLogicBaseTest, CountsAreZeroOnEmptyListsAndSplitMinersFromFightersOnMixedOnes) {
    // With no units added, the numeric queries give 0, while the two death checks give true
    // because no unit is left to contradict them.
    EXPECT_EQ(Mode().MonterAttackNum(), 0);
    EXPECT_EQ(Mode().PlayAttackAllNum(), 0);
    EXPECT_TRUE(Mode().IsEnemyBackDeath());
    EXPECT_TRUE(Mode().IsQixiDeath());
    EXPECT_TRUE(Mode().ShowFailedHint().empty());
    Mode().playIsNodown();
    EXPECT_FALSE(Mode().Is_NoDown);

    // The last argument is the amount a unit stands for, which lets the queries tell list entries
    // from amounts: the four player entries add up to 1 + 3 + 2 + 1 = 7, the value expected from
    // CreateListHaveCount.
    AddPlayer(ArmyType::eArmySword_1, 20.0f, 1);
    AddPlayer(ArmyType::eArmyMaster_3, 20.0f, 3);
    AddPlayer(ArmyType::eArmyMill_4, 20.0f, 2);
    AddPlayer(ArmyType::eArmyMill_5, 20.0f, 1);
    AddMonster(MonterArmyType::eArmyShooter_2, 60.0f, 2);
    AddMonster(MonterArmyType::eArmyMill_4, 70.0f, 1);
    AddMonster(MonterArmyType::eArmySword_1, 38.0f, 4);
    AddMonster(MonterArmyType::eArmyShooter_2, 60.0f, 2);
    struct Case {
        const char* query;
        int32_t got;
        int32_t expected;
    };
    // On the monster side, MonterAttackNum counts the three non-miner entries, GetMonterAttackNum
    // adds their amounts, 2 + 4 + 2 = 8, and GetAllMonterAttackNum adds the miner for 9. On the
    // player side, 5 and 3 fit leaving out eArmyMill_4 but keeping eArmyMill_5: amounts 1 + 3 + 1,
    // and three entries. GetArmyCountById maps 0 and 1 to the two miner types and gives 0 for ids
    // outside them.
    const Case cases[] = {
        {"MonterAttackNum", Mode().MonterAttackNum(), 3},
        {"GetMonterPeoductNum", Mode().GetMonterPeoductNum(), 1},
        {"GetMonterAttackNum", Mode().GetMonterAttackNum(), 8},
        {"GetAllMonterAttackNum", Mode().GetAllMonterAttackNum(), 9},
        {"GetPlayerAttackNum", Mode().GetPlayerAttackNum(), 5},
        {"PlayAttackNum", Mode().PlayAttackNum(), 3},
        {"PlayAttackAllNum", Mode().PlayAttackAllNum(), 4},
        {"GetArmyCount(mage)", Mode().GetArmyCount(ArmyType::eArmyMaster_3), 3},
        {"GetArmyCountById(0)", Mode().GetArmyCountById(0), 2},
        {"GetArmyCountById(1)", Mode().GetArmyCountById(1), 1},
        {"GetArmyCountById(4)", Mode().GetArmyCountById(4), 0},
        {"GetArmyCountById(-1)", Mode().GetArmyCountById(-1), 0},
        {"CreateListHaveCount", Battle().CreateListHaveCount(), 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.query;
    // The shooter was added twice but is hinted once, the miner is skipped, and the order follows
    // the first appearance in the list.
    EXPECT_EQ(Mode().ShowFailedHint(),
              (std::vector<MonterArmyType>{MonterArmyType::eArmyShooter_2, MonterArmyType::eArmySword_1}));
    Mode().playIsNodown();
    EXPECT_TRUE(Mode().Is_NoDown) << "a monster at 38, the front line, counts";
    // Index 1 is the miner, the second monster added. One living unit with this flag is enough to
    // turn IsQixiDeath false.
    Mode().monterBaseList[1]->Is_tuxi = true;
    EXPECT_FALSE(Mode().IsQixiDeath());
}

// Sorting by type must move the units while the mEndPos values stay in place. In the first case
// the mage and the sword trade places, so the sword takes x = 0, the mage takes x = 2 and the
// shooter keeps x = 1.
TEST_F(ModeLogicBaseTest, TheTypeSortExchangesUnitsButKeepsTheSlotsWithTheListPositions) {
    struct Case {
        std::vector<ArmyType> before;
        std::vector<ArmyType> after;
        bool moved;
    };
    const Case cases[] = {
        {{ArmyType::eArmyMaster_3, ArmyType::eArmyShooter_2, ArmyType::eArmySword_1},
         {ArmyType::eArmySword_1, ArmyType::eArmyShooter_2, ArmyType::eArmyMaster_3},
         true},
        {{ArmyType::eArmySword_1, ArmyType::eArmyMill_4, ArmyType::eArmyMill_5},
         {ArmyType::eArmySword_1, ArmyType::eArmyMill_4, ArmyType::eArmyMill_5},
         false},
        {{ArmyType::eArmyMill_5, ArmyType::eArmyMill_4, ArmyType::eArmyShooter_2, ArmyType::eArmySword_1},
         {ArmyType::eArmySword_1, ArmyType::eArmyShooter_2, ArmyType::eArmyMill_4, ArmyType::eArmyMill_5},
         true},
    };
    for (const Case& c : cases) {
        Mode().playBaseList.clear();
        // These raw pointers own nothing; they record which units existed before the sort and stay
        // usable because the list keeps the units alive.
        std::vector<PlayBase*> units;
        for (size_t i = 0; i < c.before.size(); ++i) {
            units.push_back(AddPlayer(c.before[i]).get());
            // Each slot's x equals its list index, so after the sort a slot that travelled with
            // its unit shows up as a mismatch.
            units.back()->mEndPos = {static_cast<float>(i), 0.0f, 0.0f};
            units.back()->stateType = PlayStateType::attack;
        }
        Mode().PlayBaseListShort();
        ASSERT_EQ(Mode().playBaseList.size(), c.after.size());
        for (size_t i = 0; i < c.after.size(); ++i) {
            EXPECT_EQ(Mode().playBaseList[i]->type, c.after[i]) << "position " << i;
            EXPECT_EQ(Mode().playBaseList[i]->mEndPos.x, static_cast<float>(i)) << "slot of position " << i;
        }
        // Every original unit must appear exactly once, which catches an exchange that drops one
        // unit and duplicates another even when the types look right.
        for (PlayBase* unit : units)
            EXPECT_EQ(std::count_if(Mode().playBaseList.begin(), Mode().playBaseList.end(),
                                    [unit](const auto& u) { return u.get() == unit; }),
                      1);
        // All units start in the attack state, so a charge state can only come from the sort. The
        // already ordered case must leave every unit attacking.
        const bool anyCharging =
            std::any_of(Mode().playBaseList.begin(), Mode().playBaseList.end(),
                        [](const auto& u) { return u->stateType == PlayStateType::charge; });
        EXPECT_EQ(anyCharging, c.moved);
    }
}

TEST_F(ModeLogicBaseTest, BreakMoveClearsEveryFighterBelowFiveAndNothingUnderTheAttackOrder) {
    for (int i = 0; i < 4; ++i)
        AddPlayer(ArmyType::eArmySword_1);
    auto miner = AddPlayer(ArmyType::eArmyMill_4);
    // The attack order goes first: the flags must still be set afterwards, which also proves that
    // the cleared flags seen later come from the guard call.
    Battle().armyStateType = ArmyStateType::eAttack;
    Mode().PlayBreakMove();
    for (const auto& unit : Mode().playBaseList)
        EXPECT_TRUE(unit->IsRondomMoveBeak);
    Battle().armyStateType = ArmyStateType::eGuard;
    Mode().PlayBreakMove();
    // Four fighters are below the threshold of five, so all of them are cleared without a draw,
    // while the miner at index 4 keeps its flag.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FALSE(Mode().playBaseList[i]->IsRondomMoveBeak) << i;
    EXPECT_TRUE(miner->IsRondomMoveBeak);
}

TEST_F(ModeLogicBaseTest, BreakMoveWithFiveFightersClearsTheListIndicesThatAreMultiplesOfTheDraw) {
    for (int i = 0; i < 7; ++i)
        AddMonster(MonterArmyType::eArmySword_1);
    Battle().monterStateType = MonterStateType::eGuard;
    // The seed makes the draw repeatable, yet the check below accepts any draw from 2 to 4 and
    // does not rely on which one this seed gives.
    Random::InitState(3);
    Mode().MonterBreakMove();
    int32_t step = 0;
    // Recovers the draw from the flags. A draw of 3 clears indices 0, 3 and 6 and leaves 1, 2, 4
    // and 5 set. With seven monsters the patterns for 2, 3 and 4 all differ, so at most one fits;
    // step stays 0 when none does.
    for (int32_t a = 2; a <= 4 && step == 0; ++a) {
        bool fits = true;
        for (size_t i = 0; i < 7; ++i)
            fits = fits && (Mode().monterBaseList[i]->IsRondomMoveBeak == (static_cast<int32_t>(i) % a != 0));
        if (fits) step = a;
    }
    EXPECT_NE(step, 0) << "the cleared indices are the multiples of one draw from 2 to 4";
}

TEST_F(ModeLogicBaseTest, BarricadeRowsGiveAllButTheirLastTwoChildrenLeftThenThreeRight) {
    struct Case {
        int32_t children;
        int32_t barricades;
        int32_t left;
        bool warns;
    };
    // Barricades are the children minus the two effects, and the left effect goes to all but three
    // of them: 9 children give 7 barricades and 7 - 3 = 4 lefts. With three barricades or none, no
    // left is assigned and a warning is expected.
    const Case cases[] = {{9, 7, 4, false}, {6, 4, 1, false}, {5, 3, 0, true}, {2, 0, 0, true}};
    for (const Case& c : cases) {
        GameObject* row = GameObject::Create("row");
        for (int32_t i = 0; i < c.children - 2; ++i)
            GameObject::Create("fence")->GetTransform()->SetParent(row->GetTransform());
        GameObject* left = GameObject::Create("eff_left");
        GameObject* right = GameObject::Create("eff_right");
        // The effects are parented after the fences because the row's last two children are taken
        // as effects, not barricades.
        if (c.children >= 2) {
            left->GetTransform()->SetParent(row->GetTransform());
            right->GetTransform()->SetParent(row->GetTransform());
        }
        Mode().resistBaseList.clear();
        std::vector<Vector3> slots;
        // A fresh capture for each case keeps a warning from one row out of the next row's check.
        LogCapture log;
        SceneModeManager* scenes = SceneModeManager::m_Instance();
        scenes->mCurShowObsArmy = Ref<GameObject>(row);
        scenes->mCurShowObsMonster = {};
        Mode().CreateEnemyFence();
        EXPECT_EQ(static_cast<int32_t>(Mode().resistBaseList.size()), c.barricades) << c.children;
        EXPECT_EQ(Mode().zhaLanNum, c.barricades) << c.children;
        EXPECT_EQ(static_cast<int32_t>(Battle().playzhalanV3List.size()), c.barricades) << c.children;
        // The positions are emptied here so that the size compared in the next case counts only
        // that case's row.
        Battle().playzhalanV3List.clear();
        int32_t withLeft = 0;
        for (const auto& fence : Mode().resistBaseList) {
            withLeft += fence->GetEff() == left ? 1 : 0;
            EXPECT_FALSE(fence->GetObj()->ActiveSelf());
            EXPECT_TRUE(fence->GetObj() != left && fence->GetObj() != right)
                << "the effects are no barricades";
        }
        EXPECT_EQ(withLeft, c.left) << c.children;
        EXPECT_EQ(log.Has(LogLevel::Warning, "fewer than a row needs"), c.warns) << c.children;
        // A barricade hides its effect until it falls; an effect that no barricade uses is left alone.
        EXPECT_EQ(left->ActiveSelf(), c.left == 0) << c.children;
    }
}

TEST_F(ModeLogicBaseTest, TheStartAndEndAnalyticsCarryTheBattlesFigures) {
    NewCompositeManager::m_Instance()->itemMaxLevelAry = {3, 1, 4, 1};
    PlayerDate::playjianTaLevel = 5;
    PlayerDate::mTakeBuffs = {2, 0, 3};
    PlayerDate::isRelive = true;
    struct Case {
        int32_t level;
        ModeLogicManager::GameResult result;
        const char* expected;
    };
    // The same Failed result is reported as 1 at level 2 but as 0 at level 4, so the level takes
    // part in the mapping; BackHome is reported as 2.
    const Case cases[] = {{2, ModeLogicManager::GameResult::Failed, "\"result\": 1"},
                          {4, ModeLogicManager::GameResult::Failed, "\"result\": 0"},
                          {7, ModeLogicManager::GameResult::BackHome, "\"result\": 2"}};
    PlatformRecorder platform;
    for (const Case& c : cases) {
        PlayerDate::mPlayLevel = c.level;
        platform.Clear();
        Mode().StartGame({});
        // The tower level is appended to the item levels, so {3, 1, 4, 1} and 5 are sent as one
        // underscore-joined string.
        EXPECT_TRUE(platform.Sent("\"soilder_level\": \"3_1_4_1_5\""));
        EXPECT_TRUE(platform.Sent("\"front_buff\": \"2_0_3\""));
        EXPECT_TRUE(platform.Sent("\"current_stage\": " + std::to_string(c.level)));
        EXPECT_FALSE(PlayerDate::isRelive);
        EXPECT_EQ(Battle().gameResult, ModeLogicManager::GameResult::Failed);
        // The outcome must be set after StartGame, which puts gameResult back to Failed; set
        // earlier, BackHome would be lost before EndGame reports it.
        Battle().gameResult = c.result;
        Battle().harmEnd = 1234;
        Mode().EndGame({});
        EXPECT_TRUE(platform.Sent(c.expected)) << "level " << c.level;
        EXPECT_TRUE(platform.Sent("\"score\": 1234"));
    }
}

TEST_F(ModeLogicBaseTest, ASkinIndexOutsideZeroToEightIsClampedAndLoggedBeforeItNamesATower) {
    struct Case {
        int32_t skin;
        const char* army;
        bool warns;
    };
    const Case cases[] = {
        {3, "eff_jianta_army_3", false}, {9, "eff_jianta_army_8", true}, {-2, "eff_jianta_army_0", true}};
    for (const Case& c : cases) {
        SkinManager::m_Instance()->mCurChooseSkin[3] = c.skin;
        // InitName is expected to clear this flag, so it is raised again for every case.
        Mode().IsReset = true;
        LogCapture log;
        Mode().InitName();
        EXPECT_EQ(Mode().mAranyTowerName, c.army);
        // "eff_jianta_" is 11 characters long, so the replacement swaps "army" for "monster" and
        // keeps the number: both names must use the same clamped index, such as 8 for skin 9.
        EXPECT_EQ(Mode().mMonsterTowerName, std::string(c.army).replace(11, 4, "monster"));
        EXPECT_EQ(log.Has(LogLevel::Warning, "arrow-tower skin"), c.warns);
        EXPECT_FALSE(Mode().IsReset);
    }
}

TEST_F(ModeLogicBaseTest, TheEliteStandsAreThreePointsAtDepthSixtySix) {
    // Exact comparison works here because 66 and 1.5 have exact float representations.
    EXPECT_EQ(Mode().jingYinv3[0].z, 66.0f);
    EXPECT_EQ(Mode().jingYinv3[1].x, 1.5f);
    EXPECT_EQ(Mode().jingYinv3[2].x, -1.5f);
}

}  // namespace

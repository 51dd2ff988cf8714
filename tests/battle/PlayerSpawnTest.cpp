/*
 * Spawns units through the battle mode's creation calls and checks where they stand, their level,
 * size, id and population cost. A fixture brings the game to a running fight with an empty unit
 * list and known board levels; the tests then switch flags such as the super start, the guided
 * opening or a revive, call a spawner and read the result from the shared list. Flags, player
 * level and list outlive a single spawn, so each table-driven test clears the list before every
 * row. The opening batch arrives after a delay, so its test has to run the clock before it counts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "battle/GameManager.h"
#include "battle/units/Play.h"
#include "board/NewCompositeManager.h"
#include "data/ArmyInfo.h"
#include "data/ArmyManager.h"
#include "data/LevelIncreNumManager.h"
#include "data/PlayerDate.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

// The started game with the fight on, as after a battle start, and the board's army levels fixed.
class PlayerSpawnTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        StartGame();
        // IsEnd reads the other way round from its name: true means the fight is on, and the first
        // test sets it to false to have its spawns refused.
        Battle().IsEnd = true;
        Battle().IsGoballistic = false;
        Battle().IsGuideGoballistic = false;
        Battle().Isfuhuo = false;
        Mode().playBaseList.clear();
        PlayerDate::mPlayLevel = 20;
        NewCompositeManager::m_Instance()->itemMaxLevelAryToGame = {4, 5, 6, 3};
    }

    std::shared_ptr<PlayBase> Last() { return Mode().playBaseList.empty() ? nullptr : Newest(); }

    // The unit with the highest id: the list is sorted by type, so the newest is not always last.
    std::shared_ptr<PlayBase> Newest() {
        // Starts as null, which is what an empty list returns. The strict comparison keeps the
        // first of two units with equal ids, which can occur because a bomber reuses the last id.
        std::shared_ptr<PlayBase> newest;
        for (const auto& unit : Mode().playBaseList)
            if (!newest || unit->id > newest->id) newest = unit;
        return newest;
    }

    static const ArmyInfo& Row(ArmyType type) {
        return *ArmyManager::m_Instance()->GetArmyInfo(static_cast<int32_t>(type));
    }

    static Vector3 Position(const PlayBase& unit) { return unit.GetTrs()->Position(); }
};

TEST_F(PlayerSpawnTest, NoSoldierIsMadeOnceTheFightIsOverAndTheRunningIdStays) {
    Mode().modeLogicPlayId = 7;
    Battle().IsEnd = false;
    Mode().CreateArmy(ArmyType::eArmySword_1, false);
    Mode().CreateOurBigArmy(ArmyType::eArmyShooter_2, false);
    EXPECT_TRUE(Mode().playBaseList.empty());
    EXPECT_EQ(Mode().modeLogicPlayId, 7);
}

TEST_F(PlayerSpawnTest, TypesWithoutASpawnerAreLoggedAndIgnored) {
    // The log gives the enum's number, 4 for eArmyMill_5 and 3 for eArmyMill_4. The second type is
    // refused only as a super soldier: CreateArmy does make it, as later tests show.
    Mode().CreateArmy(ArmyType::eArmyMill_5, false);
    Mode().CreateOurBigArmy(ArmyType::eArmyMill_4, false);
    EXPECT_TRUE(Mode().playBaseList.empty());
    EXPECT_TRUE(Log().Has("no soldier of army type 4"));
    EXPECT_TRUE(Log().Has("no super soldier of army type 3"));
}

TEST_F(PlayerSpawnTest, ASoldierStandsBehindTheHeadquartersOrInItsSlotByTheFlagsInForce) {
    struct Case {
        const char* name;
        ArmyType type;
        bool big;
        bool superStart;
        bool guided;
        bool inSlot;
    };
    // The super start puts fighters of both spawners straight into their slots, the guided opening
    // only those of CreateArmy, and a miner starts behind the headquarters under either flag.
    const Case cases[] = {
        {"sword", ArmyType::eArmySword_1, false, false, false, false},
        {"sword, super start", ArmyType::eArmySword_1, false, true, false, true},
        {"miner, super start", ArmyType::eArmyMill_4, false, true, false, false},
        {"mage, guided opening", ArmyType::eArmyMaster_3, false, false, true, true},
        {"miner, guided opening", ArmyType::eArmyMill_4, false, false, true, false},
        {"super archer", ArmyType::eArmyShooter_2, true, false, false, false},
        {"super archer, guided opening", ArmyType::eArmyShooter_2, true, false, true, false},
        {"super mage, super start", ArmyType::eArmyMaster_3, true, true, false, true},
    };
    for (const Case& c : cases) {
        Mode().playBaseList.clear();
        Battle().IsGoballistic = c.superStart;
        Battle().IsGuideGoballistic = c.guided;
        if (c.big)
            Mode().CreateOurBigArmy(c.type, false);
        else
            Mode().CreateArmy(c.type, false);
        ASSERT_EQ(Mode().playBaseList.size(), 1u) << c.name;
        const PlayBase& unit = *Last();
        const Vector3 at = Position(unit);
        if (c.inSlot) {
            // No time runs between the spawn and this check, so the unit must have been placed in
            // its slot, not have walked there.
            EXPECT_EQ(at, unit.mEndPos) << c.name;
        } else if (c.big) {
            EXPECT_EQ(at.z, 6.0f) << c.name;
            EXPECT_EQ(std::abs(at.x), 1.5f) << c.name;
        } else {
            EXPECT_EQ(at, (Vector3{0.0f, 0.0f, 13.0f})) << c.name;
        }
        EXPECT_EQ(unit.GetObj()->GetTransform()->LocalScale().x, c.big ? 1.8f : 1.3f) << c.name;
    }
}

TEST_F(PlayerSpawnTest, TheLevelIsTheBoardsRaisedByARevive) {
    struct Case {
        const char* name;
        bool revived;
        bool superStart;
        int32_t playLevel;
        float minBonus;
        float maxBonus;
    };
    // A revive wins over the super start: with both set the bonus is exactly 2 and the HP is not
    // multiplied. The super start alone multiplies HP even at level 15, where it does not yet
    // raise the level.
    const Case cases[] = {
        {"ordinary", false, false, 20, 0.0f, 0.0f},
        {"revived", true, false, 20, 2.0f, 2.0f},
        {"revived under the super start", true, true, 20, 2.0f, 2.0f},
        {"super start from level 16", false, true, 16, 2.0f, 4.0f},
        {"super start before level 16", false, true, 15, 0.0f, 0.0f},
    };
    const ArmyInfo& row = Row(ArmyType::eArmySword_1);
    for (const Case& c : cases) {
        Mode().playBaseList.clear();
        Battle().Isfuhuo = c.revived;
        Battle().IsGoballistic = c.superStart;
        PlayerDate::mPlayLevel = c.playLevel;
        Mode().CreateArmy(ArmyType::eArmySword_1, false);
        ASSERT_EQ(Mode().playBaseList.size(), 1u) << c.name;
        // The HP multiplier of the super start is 1.7; the level shows through the table's HP curve.
        const float factor = c.superStart && !c.revived ? 1.7f : 1.0f;
        // Dividing out the multiplier leaves the plain curve value: a sword raised by 3 under the
        // super start has 1.7 times mCurHp(7), which comes back to mCurHp(7).
        const float hp = Last()->mMaxHP / factor;
        // The bonus may land on any whole step of its range, so for 2 to 4 the levels 6, 7 and 8
        // are tried and one match is enough.
        bool matched = false;
        for (float bonus = c.minBonus; bonus <= c.maxBonus; bonus += 1.0f)
            matched = matched || std::abs(hp - row.mCurHp(4.0f + bonus)) < 0.01f;
        EXPECT_TRUE(matched) << c.name << ": HP " << Last()->mMaxHP;
    }
}

TEST_F(PlayerSpawnTest, ASuperSoldierTakesNoPopulationAndABomberSharesTheLastId) {
    Mode().CreateArmy(ArmyType::eArmySword_1, false);
    const int32_t swords = Mode().GetArmyCount(ArmyType::eArmySword_1);
    Mode().CreateOurBigArmy(ArmyType::eArmySword_1, false);
    EXPECT_EQ(Mode().GetArmyCount(ArmyType::eArmySword_1), swords);
    EXPECT_EQ(Newest()->mCreatHaveCount, 0);
    EXPECT_TRUE(Newest()->Is_jingying);
    const int32_t lastId = Mode().modeLogicPlayId;

    // The monster grade outranks the archer's board level here: the bomber takes the higher.
    LevelIncreNumManager::m_Instance()->MonsterGrade = 9.7f;
    Mode().CreateZhaDanRen(Vector3::Zero());
    // The bomber is looked up by type, since it has the same id as the super soldier and Newest
    // could return either.
    std::shared_ptr<PlayBase> bomber;
    for (const auto& unit : Mode().playBaseList)
        if (unit->type == ArmyType::eArmyMill_5) bomber = unit;
    ASSERT_NE(bomber, nullptr);
    EXPECT_EQ(bomber->id, lastId);
    EXPECT_EQ(Mode().modeLogicPlayId, lastId);
    EXPECT_EQ(bomber->mCreatHaveCount, 2);
    const ArmyInfo& archer = Row(ArmyType::eArmyShooter_2);
    // The grade 9.7 counts as level 9: its fraction is dropped, and 9 is above all the board
    // levels set in SetUp.
    EXPECT_FLOAT_EQ(bomber->mMaxHP, archer.mCurHp(9.0f));
    EXPECT_FLOAT_EQ(bomber->mMoveSpeed, archer.MoveSpeed);
    EXPECT_EQ(Position(*bomber).z, 10.0f);
}

TEST_F(PlayerSpawnTest, EverySpawnPutsEveryUnitOnTheSlotOfItsListIndex) {
    // The types come out of order, so a later spawn can slip in before earlier units and shift
    // their indexes. Slots must then be given out again for the whole list, not just for the new
    // unit.
    for (ArmyType type : {ArmyType::eArmyMaster_3, ArmyType::eArmySword_1, ArmyType::eArmyShooter_2,
                          ArmyType::eArmySword_1, ArmyType::eArmyMill_4})
        Mode().CreateArmy(type, false);
    const auto& list = Mode().playBaseList;
    const auto& slots = GameManager::m_Instance()->posList;
    ASSERT_EQ(list.size(), 5u);
    ASSERT_GE(slots.size(), list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i]->mEndPos, slots[i]) << i;
        if (i > 0) {
            EXPECT_LE(static_cast<int32_t>(list[i - 1]->type), static_cast<int32_t>(list[i]->type));
        }
    }
}

TEST_F(PlayerSpawnTest, TheSuperStartsOpeningBatchFollowsTheUnlockedTypes) {
    struct Case {
        int32_t level;
        size_t swords;
        size_t archers;
        size_t mages;
    };
    // The unlock list is the same for all rows, so the player level decides the mix: 12 swords at
    // level 1, 7 each of two types at 2, and 5 each of three types at 3 and 30.
    const Case cases[] = {{1, 12, 0, 0}, {2, 7, 7, 0}, {3, 5, 5, 5}, {30, 5, 5, 5}};
    PlayerDate::mGameCreteLockList = {0, 1, 2, 3};
    for (const Case& c : cases) {
        Mode().playBaseList.clear();
        PlayerDate::mPlayLevel = c.level;
        // Set again for each row because the batch switches the flag off once it has come.
        Battle().IsGoballistic = true;
        Mode().TrudgeInstans();
        EXPECT_TRUE(Mode().playBaseList.empty()) << "the batch comes 1.5 s later";
        RunSeconds(1.6);
        EXPECT_FALSE(Battle().IsGoballistic) << c.level;
        size_t swords = 0;
        size_t archers = 0;
        size_t mages = 0;
        for (const auto& unit : Mode().playBaseList) {
            swords += unit->type == ArmyType::eArmySword_1 ? 1 : 0;
            archers += unit->type == ArmyType::eArmyShooter_2 ? 1 : 0;
            mages += unit->type == ArmyType::eArmyMaster_3 ? 1 : 0;
            EXPECT_EQ(Position(*unit), unit->mEndPos) << "the batch stands in formation";
        }
        EXPECT_EQ(swords, c.swords) << c.level;
        EXPECT_EQ(archers, c.archers) << c.level;
        EXPECT_EQ(mages, c.mages) << c.level;
    }
    Battle().IsGoballistic = false;
    Mode().playBaseList.clear();
    Mode().TrudgeInstans();
    RunSeconds(1.6);
    EXPECT_TRUE(Mode().playBaseList.empty()) << "without the super start nothing comes";
}

}  // namespace

/*
 * Drives a real enemy miner through its own Run and through clip events called by hand, then reads
 * back its state, destination, load and the enemy's budget. A test lays fields and barricades
 * first and binds the miner afterwards, because a field in sight is already chosen when the Miner
 * helper returns. From there the tests teleport the miner instead of letting it walk, so each
 * distance rule is met exactly. Fields, barricades, monsters and the budget are reached through
 * Mode() and Battle(), which the miner reads too, so loops over cases empty the lists they fill.
 */
#include "battle/enemies/MonterType4.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/enemies/MonsterFixture.h"
#include "battle/enemies/MonterGuardTower.h"
#include "battle/units/FieldBase.h"
#include "battle/units/PlayGuardTower.h"
#include "battle/units/ResistBase.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Enemy miners (sight 8, 100 HP, speed 3) with the player's headquarters at z 15.8 and the enemy base at
// z 72, under the attack stance; ore fields (100000 ore) and barricade points are laid per test. Each
// tick is the monster's own Run; the clip events are called as the attack clip would.
class EnemyMinerTest : public MonsterFixture {
protected:
    void SetUp() override {
        MonsterFixture::SetUp();
        hq_ = PlayGuardTower::Create(GameObject::Create("hq"), 1000.0f, 100.0f, {0.0f, 0.0f, 15.8f});
        base_ = MonterGuardTower::Create(GameObject::Create("base"), 1000.0f, 10.0f);
        Battle().monterStateType = MonterStateType::eAttack;
        // Starting from zero lets the tests compare the budget with absolute sums, such as 40
        // after one full load at attack 10.
        Battle().monterGoldNum = 0;
    }
    void TearDown() override {
        // These lists and the builder flag live behind Mode() and Battle(), not in the fixture, so
        // they are emptied by hand before the base teardown. A field left over here could be the
        // first match for a later miner.
        Mode().fieldList.clear();
        Mode().resistBaseList.clear();
        Mode().monterIs_zao = false;
        Battle().monterzhalanV3List.clear();
        MonsterFixture::TearDown();
    }

    // The order of calls is the order of the list, and the miner takes the first field that
    // qualifies, so the order in which a test creates its fields is part of its set-up.
    std::shared_ptr<FieldBase> Field(float x, float z) {
        GameObject* obj = GameObject::Create("field");
        obj->GetTransform()->SetPosition({x, 0.0f, z});
        auto field = std::make_shared<FieldBase>(obj, 100000);
        Mode().fieldList.push_back(field);
        return field;
    }
    // A hidden barricade at p, as the battle start lays out the enemy's row.
    std::shared_ptr<ResistBase> Barricade(const Vector3& p) {
        GameObject* obj = GameObject::Create("fence");
        obj->GetTransform()->SetPosition(p);
        auto fence = std::make_shared<ResistBase>(obj, 100.0f, nullptr);
        // Inactive until a builder's stroke raises it; the tests read ActiveSelf to tell raised
        // barricades from waiting ones.
        obj->SetActive(false);
        Mode().resistBaseList.push_back(fence);
        return fence;
    }
    // A bound miner at (x, 0, z); `builder` makes it the battle's first miner.
    std::shared_ptr<Monter> Miner(float z, float attack = 10.0f, bool builder = false, float x = 0.0f) {
        // The flag has to be set before the monster starts, since a builder already has Is_zao set
        // when this helper returns.
        Mode().monterIs_zao = builder;
        GameObject* obj = PoolManager::Instance()->Spawn(monsterModel_.get());
        obj->GetTransform()->SetPosition({x, 0.0f, z});
        auto monter = std::make_shared<Monter>(3, MonterArmyType::eArmyMill_4, obj,
                                               std::make_shared<MonterType4>(), 1.3f, false);
        Mode().monterBaseList.push_back(monter);
        // Speed 3, the given attack, sight 8 and 100 HP. The attack also fixes the carrying
        // capacity at four times its value, and the HP puts the flight threshold at 25.
        monter->SetMonsterAttribute(3.0f, 1.0f, attack, 1.0f, 8.0f, 100.0f, 0, 1);
        monter->SetGuard(hq_, base_);
        monter->mEndPos = {1.0f, 0.0f, 70.0f};
        // Long enough for the monster to start and make its first field choice, so whatever it
        // should find must be in the lists before this call.
        RunSeconds(0.12);
        return monter;
    }
    // The result of the cast is dereferenced at once, so this fits monsters built with a
    // MonterType4, as Miner builds them.
    static MonterType4& B(const MonterBase& monter) {
        return *dynamic_cast<MonterType4*>(monter.GetMonterType());
    }
    static void Place(MonterBase& monter, const Vector3& at) { monter.GetTrs()->SetPosition(at); }
    // Reads where the agent has been sent, not where it has got to, so an order can be checked one
    // tick after it is given.
    static Vector3 Destination(const MonterBase& monter) { return monter.GetNavMeshAgent()->Destination(); }
    // At speed 3 the default step covers at most 0.06 units, so a miner stays practically where
    // Place put it.
    static void Tick(MonterBase& monter, float seconds = 0.02f) { monter.Run(seconds); }
    // One full swing is the hit event followed by the end event. Load and state are read after the
    // pair, without a tick in between.
    static void Stroke(MonterBase& monter) {
        monter.GetMonterType()->EventGamePlay();
        monter.GetMonterType()->EventEnd();
    }
    // Stands the miner at its field and ticks until it mines.
    static void StartMining(MonterBase& monter, const FieldBase& field) {
        // Standing on the field's own position makes the distance zero, so one tick is enough to
        // go from walking to mining.
        Place(monter, field.GetPos());
        Tick(monter);
        // ASSERT_EQ needs a function returning void, and a failure here leaves this helper, not
        // the test that called it.
        ASSERT_EQ(monter.stateType, PlayStateType::attack);
    }

    std::shared_ptr<PlayGuardTower> hq_;
    std::shared_ptr<MonterGuardTower> base_;
};

TEST_F(EnemyMinerTest, StrokesLoadTheTruncatedAttackUntilTheCapacityOfFourAttacks) {
    struct Case {
        float attack;
        float capacity;
        std::vector<int32_t> loads;  // after each stroke; the last one fills the miner
    };
    // The load grows by the whole part of the attack while the capacity keeps the fraction. With
    // 7.5 the capacity is 30 but a stroke adds 7, so four strokes give 28, still short, and the
    // fifth ends at 35, above the capacity.
    const Case cases[] = {{10.0f, 40.0f, {10, 20, 30, 40}}, {7.5f, 30.0f, {7, 14, 21, 28, 35}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "attack " << c.attack);
        // The last round's miner and its worked field must go, or the new miner could find that
        // field first in the list.
        Mode().fieldList.clear();
        Mode().monterBaseList.clear();
        auto field = Field(1.0f, 60.0f);
        auto miner = Miner(62.0f, c.attack);
        EXPECT_FLOAT_EQ(B(*miner).OnfildNum, c.capacity);
        ASSERT_EQ(miner->mField.lock(), field) << "chosen at its start";
        StartMining(*miner, *field);
        int32_t ore = 100000;
        for (size_t i = 0; i < c.loads.size(); ++i) {
            EXPECT_EQ(miner->stateType, PlayStateType::attack) << "stroke " << i + 1;
            Stroke(*miner);
            // The field loses the miner's running load at each stroke, not just the newly added
            // share. With attack 10 it goes from 100000 to 99990, 99970, 99940 and 99900.
            ore -= c.loads[i];
            EXPECT_EQ(B(*miner).GoldNum, c.loads[i]);
            EXPECT_EQ(field->GetMfieldNum(), ore) << "the field takes the whole load";
        }
        EXPECT_EQ(miner->stateType, PlayStateType::charge) << "full: off to the base";
    }
}

TEST_F(EnemyMinerTest, AnAttackBelowOneNeverFillsTheMiner) {
    auto field = Field(0.0f, 60.0f);
    // An attack of 0.5 truncates to 0 per stroke, so the load stays at 0 and the miner keeps
    // mining however many strokes follow.
    auto miner = Miner(62.0f, 0.5f);
    StartMining(*miner, *field);
    for (int i = 0; i < 10; ++i)
        Stroke(*miner);
    EXPECT_EQ(B(*miner).GoldNum, 0);
    EXPECT_EQ(miner->stateType, PlayStateType::attack);
}

TEST_F(EnemyMinerTest, AFullMinerPaysItsLoadIntoTheEnemysBudgetAtTheBaseAndGoesBack) {
    auto field = Field(1.0f, 60.0f);
    auto miner = Miner(62.0f);
    StartMining(*miner, *field);
    for (int i = 0; i < 4; ++i)
        Stroke(*miner);
    // The filling stroke changes the state; the new destination comes from the next Run, hence
    // this tick before reading it.
    Tick(*miner);
    EXPECT_EQ(Destination(*miner), base_->GetPos());
    // With the base at z 72 this leaves 1.1 to go and pays nothing, while 71.0 below leaves
    // exactly 1 and pays, so the reach of 1 is inclusive.
    Place(*miner, {0.0f, 0.0f, 70.9f});
    Tick(*miner);
    EXPECT_EQ(Battle().monterGoldNum, 0) << "short of the base";
    Place(*miner, {0.0f, 0.0f, 71.0f});
    Tick(*miner);
    EXPECT_EQ(Battle().monterGoldNum, 40);
    EXPECT_EQ(B(*miner).GoldNum, 0);
    // Still within reach of the base, but the load was zeroed by the payment, so a second tick
    // adds nothing and turns the miner round. It kept its field during the trip.
    Tick(*miner);
    EXPECT_EQ(Battle().monterGoldNum, 40) << "paid once";
    EXPECT_EQ(Destination(*miner), field->GetPos()) << "back to its field";
}

TEST_F(EnemyMinerTest, TheFieldChoiceTakesTheFirstFreeFieldOfTheEnemysHalfInSight) {
    struct FieldAt {
        float z;
        int32_t workers;  // miners of either side already on it
    };
    struct Case {
        const char* name;
        float minerZ;  // with sight 8
        std::vector<FieldAt> fields;
        int32_t chosen;  // -1: none, the miner heads for the player's headquarters
    };
    // Sight is measured from minerZ: from 62 a field at 70.5 is 8.5 away and out, while 58 is 4
    // away and in. From 52 the field at 50 is well in sight, so its half of the map alone rules it
    // out.
    const Case cases[] = {
        {"list order, not nearness", 62.0f, {{66.0f, 0}, {62.5f, 0}}, 0},
        {"the player's half is skipped", 52.0f, {{50.0f, 0}, {58.0f, 0}}, 1},
        {"only the player's half in sight", 52.0f, {{49.0f, 0}, {61.0f, 0}}, -1},
        {"out of sight is skipped", 62.0f, {{70.5f, 0}, {58.0f, 0}}, 1},
        {"two miners fill a field", 62.0f, {{60.0f, 2}, {64.0f, 1}}, 1},
        {"every field busy or far", 62.0f, {{60.0f, 2}, {75.0f, 0}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mode().fieldList.clear();
        Mode().monterBaseList.clear();
        Mode().playBaseList.clear();
        std::vector<std::shared_ptr<FieldBase>> fields;
        for (const FieldAt& f : c.fields) {
            fields.push_back(Field(0.0f, f.z));
            for (int32_t i = 0; i < f.workers; ++i) {
                // Workers alternate between the sides, so two workers are one enemy and one player
                // miner, which shows that both count. They stand at z 90 and z 5, far from the
                // field: what occupies a place is their mField, not their position.
                if (i % 2 == 0) {
                    AddMonster(MonterArmyType::eArmyMill_4, 90.0f)->mField = fields.back();
                } else {
                    AddPlayer(ArmyType::eArmyMill_4, 5.0f)->mField = fields.back();
                }
            }
        }
        auto miner = Miner(c.minerZ);
        Tick(*miner);
        if (c.chosen < 0) {
            EXPECT_TRUE(miner->mField.expired());
            // Without a field the miner walks on the player's headquarters instead of standing
            // still.
            EXPECT_EQ(Destination(*miner), hq_->GetPos());
        } else {
            EXPECT_EQ(miner->mField.lock(), fields[static_cast<size_t>(c.chosen)]);
        }
    }
}

TEST_F(EnemyMinerTest, AFieldFreedByALeavingMinerCanBeChosenAgain) {
    auto field = Field(0.0f, 60.0f);
    AddMonster(MonterArmyType::eArmyMill_4, 90.0f)->mField = field;
    auto other = AddMonster(MonterArmyType::eArmyMill_4, 90.0f);
    other->mField = field;
    auto miner = Miner(62.0f);
    Tick(*miner);
    EXPECT_TRUE(miner->mField.expired());
    // Occupancy follows from the miners' current mField, so dropping this one reference frees the
    // place and the next tick can take it.
    other->mField.reset();
    Tick(*miner);
    EXPECT_EQ(miner->mField.lock(), field);
}

TEST_F(EnemyMinerTest, AnEmptiedFieldIsDroppedForTheNextOne) {
    auto first = Field(0.0f, 60.0f);
    auto second = Field(1.0f, 64.0f);
    auto miner = Miner(62.0f);
    ASSERT_EQ(miner->mField.lock(), first);
    // Emptied directly rather than by strokes. The two ticks leave room for dropping the spent
    // field and choosing another; the second field, at z 64, is well in sight.
    first->mFieldNum = 0;
    Tick(*miner);
    Tick(*miner);
    EXPECT_EQ(miner->mField.lock(), second);
}

TEST_F(EnemyMinerTest, TheBuilderRaisesTheEnemysBarricadesPointByPointAndThenMines) {
    const std::vector<Vector3> points{{-2.0f, 0.0f, 66.0f}, {0.0f, 0.0f, 66.0f}, {2.0f, 0.0f, 66.0f}};
    Battle().monterzhalanV3List = points;
    std::vector<std::shared_ptr<ResistBase>> fences;
    for (const Vector3& p : points)
        fences.push_back(Barricade(p + Vector3{0.1f, 0.0f, 0.0f}));
    // 3 away from the last point at x 2, so no stroke of the row may raise it.
    auto far = Barricade({5.0f, 0.0f, 66.0f});
    auto field = Field(1.0f, 60.0f);
    auto miner = Miner(62.0f, 10.0f, true);
    ASSERT_TRUE(miner->Is_zao);
    auto next = Miner(62.0f);
    EXPECT_FALSE(next->Is_zao) << "only the first miner builds";

    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "point " << i);
        Tick(*miner);
        EXPECT_EQ(Destination(*miner), points[i]);
        EXPECT_EQ(miner->stateType, PlayStateType::charge);
        // 0.9 past the point in z already counts as arrived, so the next tick starts the building
        // stroke.
        Place(*miner, points[i] + Vector3{0.0f, 0.0f, 0.9f});
        Tick(*miner);
        ASSERT_EQ(miner->stateType, PlayStateType::attack);
        Stroke(*miner);
        // Checks the whole row after each stroke: those up to the current point are raised and
        // stay so, those ahead are still hidden.
        for (size_t k = 0; k < fences.size(); ++k)
            EXPECT_EQ(fences[k]->GetObj()->ActiveSelf(), k <= i) << "barricade " << k;
        EXPECT_EQ(miner->stateType, PlayStateType::charge);
        EXPECT_EQ(B(*miner).GoldNum, 0) << "building loads nothing";
    }
    EXPECT_FALSE(miner->Is_zao);
    // With three points the index stops at 2 instead of moving to 3, which would lie past the end
    // of the list.
    EXPECT_EQ(B(*miner).Idex, 2) << "held at the last point";
    EXPECT_FALSE(far->GetObj()->ActiveSelf());

    Tick(*miner);
    EXPECT_EQ(Destination(*miner), field->GetPos());
    StartMining(*miner, *field);
    Stroke(*miner);
    EXPECT_EQ(B(*miner).GoldNum, 10) << "the next stroke mines";
}

// With a single point the builder does not walk to it. The stroke at the field (1, 60) raises the
// fence at (0, 66), about 6.1 away, so the raising is not tied to where the miner stands. That
// stroke loads nothing, and a tick is needed to return to mining before the second stroke loads
// 10.
TEST_F(EnemyMinerTest, ABuilderWithOnePointRaisesItWithItsFirstStrokeAtItsField) {
    Battle().monterzhalanV3List = {{0.0f, 0.0f, 66.0f}};
    auto fence = Barricade({0.0f, 0.0f, 66.0f});
    auto field = Field(1.0f, 60.0f);
    auto miner = Miner(62.0f, 10.0f, true);
    Tick(*miner);
    EXPECT_EQ(Destination(*miner), field->GetPos());
    StartMining(*miner, *field);
    Stroke(*miner);
    EXPECT_TRUE(fence->GetObj()->ActiveSelf());
    EXPECT_FALSE(miner->Is_zao);
    EXPECT_EQ(B(*miner).GoldNum, 0);
    Tick(*miner);
    ASSERT_EQ(miner->stateType, PlayStateType::attack);
    Stroke(*miner);
    EXPECT_EQ(B(*miner).GoldNum, 10);
}

TEST_F(EnemyMinerTest, ABuilderWithoutBarricadePointsGivesUpBuildingAndMines) {
    // Capturing starts before the miner exists, so a message from its start or its first tick is
    // caught either way.
    LogCapture log;
    auto field = Field(1.0f, 60.0f);
    auto miner = Miner(62.0f, 10.0f, true);
    ASSERT_TRUE(miner->Is_zao);
    // The builder role survives the start with an empty list and is given up on this first tick,
    // which also sends the miner to its field.
    Tick(*miner);
    EXPECT_FALSE(miner->Is_zao);
    EXPECT_EQ(Destination(*miner), field->GetPos());
    StartMining(*miner, *field);
    Stroke(*miner);
    EXPECT_EQ(B(*miner).GoldNum, 10);
    EXPECT_TRUE(log.Has("no points")) << "the missing row is reported";
}

TEST_F(EnemyMinerTest, AMinerFleesAtAQuarterOfItsHPExceptOnSnatchLevels) {
    struct Case {
        LevelAttackType level;
        float damage;
        bool flees;
    };
    // Of 100 HP, 74 damage leaves 26 and the miner stays; 75 leaves exactly 25 and it flees, so
    // the quarter is inclusive. On a snatch level even 10 HP left does not set it fleeing.
    const Case cases[] = {{LevelAttackType::LevelAttack, 74.0f, false},
                          {LevelAttackType::LevelAttack, 75.0f, true},
                          {LevelAttackType::LevelDefemd, 90.0f, true},
                          {LevelAttackType::LevelSnatch, 90.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << static_cast<int>(c.level) << " damage " << c.damage);
        Mode().monterBaseList.clear();
        LevelMessage::m_Instance()->mAttacktype = c.level;
        auto miner = Miner(62.0f);
        miner->Blood(c.damage, nullptr);
        // Read straight after Blood with no tick between, so the decision to flee is made within
        // the hit itself.
        EXPECT_EQ(miner->Is_kuangBingBreak, c.flees);
    }
}

TEST_F(EnemyMinerTest, AFleeingMinerPaysInFrontOfTheBaseTurnsBehindItAndMillsUntilTheLaneIsClear) {
    auto field = Field(1.0f, 60.0f);
    // At z 54 this unit keeps the lane from being clear, which holds the miner in its flight until
    // the test moves it.
    auto raider = AddPlayer(ArmyType::eArmySword_1, 54.0f);
    auto miner = Miner(62.0f);
    StartMining(*miner, *field);
    Stroke(*miner);
    Stroke(*miner);
    miner->Blood(80.0f, nullptr);
    ASSERT_TRUE(miner->Is_kuangBingBreak);
    Tick(*miner);
    EXPECT_EQ(miner->stateType, PlayStateType::charge) << "the stroke is broken off";
    // A fleeing miner pays from where it stands, here near z 60, with half a load of 20. An
    // ordinary trip would have to come within 1 of the base first.
    Tick(*miner);
    EXPECT_EQ(Battle().monterGoldNum, 20) << "paid at once in front of the base";
    const Vector3 shelter{1.0f, 0.0f, 74.0f};
    EXPECT_EQ(Destination(*miner), shelter);

    // Standing on the shelter it turns for 3 or 4 s (the draw of its start), then mills about.
    Place(*miner, shelter);
    Tick(*miner);
    EXPECT_EQ(miner->stateType, PlayStateType::sit);
    const float turn = B(*miner).randomRotateMaxTime;
    EXPECT_TRUE(turn == 3.0f || turn == 4.0f) << turn;
    // Steps of 0.05 s stop just short of the drawn time, at roughly 2.9 s for a turn of 3. The
    // single 0.2 s step after the loop then crosses the limit for either draw.
    for (float t = 0.0f; t < turn - 0.1f; t += 0.05f)
        Tick(*miner, 0.05f);
    EXPECT_EQ(miner->stateType, PlayStateType::sit);
    Tick(*miner, 0.2f);
    EXPECT_EQ(miner->stateType, PlayStateType::charge);
    EXPECT_TRUE(B(*miner).SetGetRotate());
    // Targets are drawn at random, so twenty ticks are checked against the allowed set: whole x
    // from -2 to 1 and z from 74 to 76, behind the base.
    for (int i = 0; i < 20; ++i) {
        Tick(*miner);
        const Vector3 to = Destination(*miner);
        EXPECT_TRUE(to.x == -2.0f || to.x == -1.0f || to.x == 0.0f || to.x == 1.0f) << to.x;
        EXPECT_GE(to.z, 74.0f);
        EXPECT_LE(to.z, 76.0f);
    }
    EXPECT_TRUE(miner->Is_kuangBingBreak) << "a unit still stands beyond z 53";
    // Exactly 53 counts as clear while 54 did not, so the comparison is strict. One tick ends the
    // flight and the next gives the new destination.
    raider->GetTrs()->SetPosition({0.0f, 0.0f, 53.0f});
    Tick(*miner);
    EXPECT_FALSE(miner->Is_kuangBingBreak);
    Tick(*miner);
    EXPECT_EQ(Destination(*miner), field->GetPos()) << "back to work";
}

TEST_F(EnemyMinerTest, AFleeingMinerBehindTheBaseKeepsItsLoadUntilItIsBackInFront) {
    auto field = Field(1.0f, 60.0f);
    AddPlayer(ArmyType::eArmySword_1, 60.0f);
    auto miner = Miner(62.0f);
    StartMining(*miner, *field);
    Stroke(*miner);
    Place(*miner, {0.0f, 0.0f, 73.0f});
    // Flight is switched on by hand, without damage, so that it begins with the miner already
    // behind the base at z 73.
    miner->Is_kuangBingBreak = true;
    miner->stateType = PlayStateType::charge;
    Tick(*miner);
    Tick(*miner);
    EXPECT_EQ(B(*miner).GoldNum, 10);
    EXPECT_EQ(Battle().monterGoldNum, 0);
    // Level with the base at z 72 is enough to count as in front, and the kept load of 10 is paid
    // on the next tick.
    Place(*miner, {0.0f, 0.0f, 72.0f});
    Tick(*miner);
    EXPECT_EQ(B(*miner).GoldNum, 0);
    EXPECT_EQ(Battle().monterGoldNum, 10);
}

TEST_F(EnemyMinerTest, AMinerKilledOnItsWayToAFieldStillDies) {
    auto miner = Miner(62.0f);
    ASSERT_TRUE(miner->mField.expired());
    // Set directly, bypassing Blood, so Run itself has to notice the death, even for a miner with
    // no field that is walking on the headquarters.
    miner->Hp = 0.0f;
    Tick(*miner);
    EXPECT_EQ(miner->stateType, PlayStateType::death);
    EXPECT_TRUE(miner->GetAnimator()->GetBool("Dead2"));
}

TEST_F(EnemyMinerTest, AStunnedMinerStandsForItsStunAndThenWalksOn) {
    auto field = Field(1.0f, 60.0f);
    auto miner = Miner(62.0f);
    miner->vertigoTime = 0.5f;
    miner->stateType = PlayStateType::vertigo;
    // The first 0.3 s leaves 0.2 of the stun, and the second 0.3 s uses it up. While stunned, the
    // miner's destination is its own position, which keeps it in place.
    Tick(*miner, 0.3f);
    EXPECT_EQ(Destination(*miner), miner->GetPos());
    EXPECT_EQ(miner->stateType, PlayStateType::vertigo);
    Tick(*miner, 0.3f);
    EXPECT_EQ(miner->stateType, PlayStateType::charge);
    // The stun's last tick restores the walking state; the field becomes the destination one tick
    // later.
    Tick(*miner);
    EXPECT_EQ(Destination(*miner), field->GetPos());
}

}  // namespace

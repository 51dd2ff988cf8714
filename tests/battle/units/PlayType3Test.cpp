/*
 * Checks the behaviour of PlayType3, the miner, against ore fields, the headquarters and the enemy
 * base. The unit's Run chooses a field, walks, pays in and flees, while the attack clip's events
 * add to the load and end the swing; a test places the unit where it would have walked and ticks
 * it there. The load in GoldNum, the unit's state and Is_millBeak link these steps: a full load or
 * a flight sends the miner back towards the headquarters, where the load becomes gold. Fields,
 * workers and barricades are found through shared lists, which have to be cleared between cases.
 */
#include "battle/units/PlayType3.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "battle/enemies/MonterGuardTower.h"
#include "battle/units/FieldBase.h"
#include "battle/units/PlayGuardTower.h"
#include "battle/units/ResistBase.h"
#include "battle/units/UnitFixture.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

// Every draw of the global generator returns the same raw value: 0 gives each range's lowest value,
// the largest raw value its highest.
class ConstantSource final : public RandomSource {
public:
    explicit ConstantSource(uint64_t raw) : raw_(raw) {}
    uint64_t Next() override { return raw_; }

private:
    uint64_t raw_;
};

constexpr uint64_t kLowest = 0;
constexpr uint64_t kHighest = std::numeric_limits<uint64_t>::max();

// Miners (attack 10, sight 6, 100 HP) with the headquarters at z 15.8 and the enemy base at its usual
// place, under the attack order; ore fields (on the ground, 100000 ore) and barricade rows are laid per
// test. Each tick is the unit's own Run; the clip events are called as the attack clip would.
class MinerTest : public UnitFixture {
protected:
    // The constant source goes in first, so draws made while the objects are created are fixed
    // too. Both buildings have to exist before Miner() hands them to SetGuard.
    void SetUp() override {
        UnitFixture::SetUp();
        Random::SetSource(std::make_unique<ConstantSource>(kLowest));
        hq_ = PlayGuardTower::Create(GameObject::Create("hq"), 1000.0f, 100.0f, {0.0f, 0.0f, kHqZ});
        base_ = MonterGuardTower::Create(GameObject::Create("base"), 1000.0f, 100.0f);
        Battle().armyStateType = ArmyStateType::eAttack;
    }
    void TearDown() override {
        Mode().fieldList.clear();
        Mode().resistBaseList.clear();
        Mode().playIs_zao = false;
        Battle().playzhalanV3List.clear();
        Battle().BianQiangNum3 = 0;
        Battle().DoubleVideo_attack = false;
        Battle().isBuff = false;
        Random::SetSource(nullptr);
        UnitFixture::TearDown();
    }

    std::shared_ptr<FieldBase> Field(float x, float z) {
        GameObject* obj = GameObject::Create("field");
        obj->GetTransform()->SetPosition({x, 0.0f, z});
        auto field = std::make_shared<FieldBase>(obj, 100000);
        Mode().fieldList.push_back(field);
        return field;
    }
    // A bound miner at (x, 0, z) with `attack` before its set-up.
    std::shared_ptr<Play> Miner(float z, float attack = 10.0f, float x = 0.0f) {
        auto unit = NewUnit(ArmyType::eArmyMill_4, z, std::make_shared<PlayType3>());
        unit->GetTrs()->SetPosition({x, 0.0f, z});
        // The attack is set before SetGuard, because set-up applies the upgrade tier to it and
        // derives the load capacity from the result.
        unit->mAttack = attack;
        unit->SetGuard(hq_, base_);
        RunSeconds(0.15);
        return unit;
    }
    // Other miners of either side working `field`.
    void Workers(const std::shared_ptr<FieldBase>& field, int players, int monsters) {
        // Workers count through their mField link and not by where they stand, so these are placed
        // far from the field.
        for (int i = 0; i < players; ++i)
            AddPlayer(ArmyType::eArmyMill_4, 5.0f)->mField = field;
        for (int i = 0; i < monsters; ++i)
            AddMonster(MonterArmyType::eArmyMill_4, 90.0f)->mField = field;
    }

    static PlayType3& B(const PlayBase& unit) { return *dynamic_cast<PlayType3*>(unit.GetPlayType()); }
    static void Place(PlayBase& unit, const Vector3& at) { unit.GetTrs()->SetPosition(at); }
    static void MoveTo(MonterBase& monter, float z) {
        monter.GetObj()->GetTransform()->SetPosition({0.0f, 0.0f, z});
    }
    static Vector3 Destination(const PlayBase& unit) { return unit.GetNavMeshAgent()->Destination(); }
    static void Tick(PlayBase& unit, float seconds = 0.02f) { unit.Run(seconds); }
    // Ticks until the miner has its field and stands mining at it.
    static void StartMining(PlayBase& unit, const FieldBase& field) {
        Place(unit, field.GetPos());
        Tick(unit);
        ASSERT_EQ(unit.stateType, PlayStateType::attack);
    }
    // The hit comes before the end event: the first adds to the load, and the second sends the
    // miner home if that load is full.
    static void Swing(PlayBase& unit) {
        unit.GetPlayType()->EventGamePlay();
        unit.GetPlayType()->EventEnd();
    }
    static bool Flag(const PlayBase& unit, const char* name) { return unit.GetAnimator()->GetBool(name); }

    static constexpr float kHqZ = 15.8f;
    std::shared_ptr<PlayGuardTower> hq_;
    std::shared_ptr<MonterGuardTower> base_;
};

TEST_F(MinerTest, TheUpgradeTierAndTheDoubleBoostRaiseTheAttackAndTheLoadCapacityFollows) {
    struct Case {
        int32_t tier;
        bool doubled;
        float attack;
    };
    // The attack climbs at tiers 3, 5, 8, 10, 15 and 20 and holds in between, as tier 4 keeps the
    // 11 of tier 3. The doubling comes on top: at tier 20 the 15 becomes 30, and the capacity is
    // then 4 * 30 = 120.
    const Case cases[] = {{2, false, 10.0f},  {3, false, 11.0f},  {4, false, 11.0f},  {5, false, 11.5f},
                          {7, false, 11.5f},  {8, false, 12.0f},  {9, false, 12.0f},  {10, false, 12.5f},
                          {14, false, 12.5f}, {15, false, 13.0f}, {19, false, 13.0f}, {20, false, 15.0f},
                          {0, true, 20.0f},   {20, true, 30.0f}};
    for (const Case& c : cases) {
        Battle().BianQiangNum3 = c.tier;
        Battle().DoubleVideo_attack = c.doubled;
        auto unit = Miner(20.0f);
        SCOPED_TRACE(testing::Message() << "tier " << c.tier << (c.doubled ? " doubled" : ""));
        EXPECT_FLOAT_EQ(unit->mAttack, c.attack);
        EXPECT_FLOAT_EQ(B(*unit).OnfildNum, 4.0f * c.attack);
        EXPECT_EQ(B(*unit).Idex, 0);
        EXPECT_FALSE(unit->Is_millBeak);
        EXPECT_TRUE(Flag(*unit, "Move"));
    }
}

TEST_F(MinerTest, AMiningRoundTripHitsTheFieldWithTheLoadAndPaysItAtTheHeadquartersLine) {
    struct Case {
        float attack;
        std::vector<int32_t> loads;
    };
    // The capacity is 4 times the attack, and a swing loads the attack's whole part. Attack 10
    // fills 40 in 4 swings. With 10.5 the capacity is 42, so 40 is not enough and a fifth swing
    // brings 50: the load may end above the capacity.
    for (const Case& c : {Case{10.0f, {10, 20, 30, 40}}, Case{10.5f, {10, 20, 30, 40, 50}}}) {
        SCOPED_TRACE(testing::Message() << "attack " << c.attack);
        Mode().fieldList.clear();
        auto field = Field(1.0f, 23.0f);
        auto unit = Miner(20.0f, c.attack);
        Tick(*unit);
        ASSERT_EQ(unit->mField.lock(), field);
        EXPECT_EQ(Destination(*unit), field->GetPos());
        StartMining(*unit, *field);

        int32_t ore = 100000;
        for (size_t i = 0; i < c.loads.size(); ++i) {
            EXPECT_EQ(unit->stateType, PlayStateType::attack) << "swing " << i + 1;
            Swing(*unit);
            // A swing strikes the field with the whole load carried so far, not with its own
            // share: the first case takes 10 + 20 + 30 + 40 = 100 ore for 40 gold.
            ore -= c.loads[i];
            EXPECT_EQ(B(*unit).GoldNum, c.loads[i]);
            EXPECT_EQ(field->GetMfieldNum(), ore);
        }
        EXPECT_EQ(unit->stateType, PlayStateType::charge) << "the last swing's end sends it home";

        const int32_t gold = Battle().goldNum;
        Tick(*unit);
        EXPECT_EQ(Destination(*unit), hq_->GetPos());
        // The line lies 1.0 in front of the headquarters, at z 16.8. Depth decides, as the miner
        // passes it one unit to the side.
        Place(*unit, {1.0f, 0.0f, kHqZ + 1.5f});
        Tick(*unit);
        EXPECT_EQ(Battle().goldNum, gold) << "not yet at the line";
        Place(*unit, {1.0f, 0.0f, kHqZ + 1.0f});
        Tick(*unit);
        EXPECT_EQ(Battle().goldNum, gold + c.loads.back());
        // Emptying the load with the payment is what keeps the next tick on the same spot from
        // paying again.
        EXPECT_EQ(B(*unit).GoldNum, 0);
        EXPECT_EQ(unit->stateType, PlayStateType::charge);
        Tick(*unit);
        EXPECT_EQ(Battle().goldNum, gold + c.loads.back()) << "paid once";
        EXPECT_EQ(Destination(*unit), field->GetPos()) << "back to its field";
        Mode().playBaseList.clear();
    }
}

TEST_F(MinerTest, TheAttackClipsShoutAndNewShoutReachTheMiner) {
    auto field = Field(0.0f, 23.0f);
    auto unit = Miner(20.0f);
    StartMining(*unit, *field);
    AnimationEvent* events = unit->GetObj()->GetComponent<AnimationEvent>();
    // Shout leads to the hit and NewShout to the swing's end, so four pairs do the same as four
    // calls of Swing.
    for (int i = 0; i < 4; ++i) {
        events->Shout();
        events->NewShout();
    }
    EXPECT_EQ(B(*unit).GoldNum, 40);
    EXPECT_EQ(unit->stateType, PlayStateType::charge);
}

// The whole part of 0.5 is 0, so a swing neither loads nor takes ore. The capacity is 2, which a
// load of 0 does not reach, and the miner stays at work.
TEST_F(MinerTest, AnAttackBelowOneLoadsNothingSoTheMinerKeepsMining) {
    auto field = Field(0.0f, 23.0f);
    auto unit = Miner(20.0f, 0.5f);
    StartMining(*unit, *field);
    for (int i = 0; i < 10; ++i)
        Swing(*unit);
    EXPECT_EQ(B(*unit).GoldNum, 0);
    EXPECT_EQ(field->GetMfieldNum(), 100000);
    EXPECT_EQ(unit->stateType, PlayStateType::attack);
}

TEST_F(MinerTest, TheFieldChoiceSkipsBusyFarAndEnemyFieldsAndSitsWhenMostFieldsAreFull) {
    struct Case {
        const char* name;
        LevelAttackType level;
        float fieldZ;       // the one field within reach, at x 0
        int busyPlayers;    // other player miners working it
        int busyMonsters;   // enemy miners working it
        int fullElsewhere;  // further fields, out of sight, with 3 miners each
        bool chosen;
        bool sits;  // else it walks to the enemy base
    };
    // With sight 6 a miner at z 20 sees a field at 26.0 but not at 26.1. A field with two miners
    // takes a third but not a fourth, counting both sides. With none chosen, three full fields out
    // of four make the miner sit, except in a snatch level; two out of three do not, and it walks
    // to the enemy base.
    const Case cases[] = {
        {"free field", LevelAttackType::LevelAttack, 23.0f, 0, 0, 0, true, false},
        {"two at work", LevelAttackType::LevelAttack, 23.0f, 1, 1, 0, true, false},
        {"three at work", LevelAttackType::LevelAttack, 23.0f, 2, 1, 0, false, false},
        {"exactly at sight", LevelAttackType::LevelAttack, 26.0f, 0, 0, 0, true, false},
        {"beyond sight", LevelAttackType::LevelAttack, 26.1f, 0, 0, 0, false, false},
        {"enemy side", LevelAttackType::LevelAttack, 50.5f, 0, 0, 0, false, false},
        {"two full fields", LevelAttackType::LevelAttack, 40.0f, 0, 0, 2, false, false},
        {"three full fields", LevelAttackType::LevelAttack, 40.0f, 0, 0, 3, false, true},
        {"three full, snatch level", LevelAttackType::LevelSnatch, 40.0f, 0, 0, 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mode().fieldList.clear();
        Mode().playBaseList.clear();
        Mode().monterBaseList.clear();
        LevelMessage::m_Instance()->mAttacktype = c.level;
        // For the field at 50.5 the miner starts 2.5 away, well within sight, so the side of the
        // map is what rules it out.
        const float minerZ = c.fieldZ > 50.0f ? 48.0f : 20.0f;
        auto field = Field(0.0f, c.fieldZ);
        Workers(field, c.busyPlayers, c.busyMonsters);
        // These fields lie at z 5, -5 and -15, at least 15 from the miner, so they add to the full
        // ones without being within its reach.
        for (int i = 0; i < c.fullElsewhere; ++i)
            Workers(Field(0.0f, 5.0f - 10.0f * static_cast<float>(i)), 3, 0);
        auto unit = Miner(minerZ);
        unit->mEndPos = {2.0f, 0.0f, 18.0f};
        Tick(*unit);
        EXPECT_EQ(unit->mField.lock() == field, c.chosen);
        if (c.chosen) continue;
        EXPECT_EQ(unit->mField.lock(), nullptr);
        if (c.sits) {
            EXPECT_EQ(Destination(*unit), unit->mEndPos);
            Place(*unit, unit->mEndPos);
            Tick(*unit);
            EXPECT_EQ(unit->stateType, PlayStateType::sit);
        } else {
            EXPECT_EQ(Destination(*unit), base_->GetPos());
        }
    }
}

// The flight starts when at most half the HP is left: 50 damage leaves exactly 50 of 100 and
// counts, 49 leaves 51 and does not. In a snatch level the miner stays even at 20 HP.
TEST_F(MinerTest, AHitToHalfHpStartsAFlightOutsideSnatchLevels) {
    struct Case {
        LevelAttackType level;
        float damage;
        bool flees;
    };
    for (const Case c :
         {Case{LevelAttackType::LevelAttack, 50.0f, true}, Case{LevelAttackType::LevelAttack, 49.0f, false},
          Case{LevelAttackType::LevelSnatch, 80.0f, false}}) {
        LevelMessage::m_Instance()->mAttacktype = c.level;
        auto unit = Miner(20.0f);
        unit->Blood(c.damage, nullptr);
        EXPECT_EQ(unit->Is_millBeak, c.flees) << c.damage << " damage";
    }
}

// A flight goes through fixed steps: stop mining, run to the shelter, hand over the load on
// passing the headquarters, sit for a drawn time, then wander. It ends once no monster is below z
// 39.
TEST_F(MinerTest, AFleeingMinerDropsItsLoadBehindTheHeadquartersRestsFacingForwardThenWanders) {
    struct Case {
        uint64_t raw;
        int rest;  // seconds
        Vector3 wander;
    };
    // The lowest draws give a rest of 5 s and the highest 9 s, and the same constant also fixes
    // the wander point.
    for (const Case c : {Case{kLowest, 5, {-2.0f, 0.0f, 11.0f}}, Case{kHighest, 9, {1.0f, 0.0f, 12.0f}}}) {
        SCOPED_TRACE(testing::Message() << "rest " << c.rest);
        Random::SetSource(std::make_unique<ConstantSource>(c.raw));
        Mode().fieldList.clear();
        Mode().playBaseList.clear();
        Mode().monterBaseList.clear();
        auto near = Foe(MonterArmyType::eArmySword_1, 38.0f);
        Foe(MonterArmyType::eArmySword_1, 60.0f);
        auto field = Field(0.0f, 23.0f);
        auto unit = Miner(20.0f);
        unit->mEndPos = {-1.0f, 0.0f, 18.0f};
        StartMining(*unit, *field);
        Swing(*unit);
        Swing(*unit);
        unit->Blood(60.0f, nullptr);
        ASSERT_TRUE(unit->Is_millBeak);

        Tick(*unit);
        EXPECT_EQ(unit->stateType, PlayStateType::charge) << "it stops mining";
        // The x comes from mEndPos, as the miner itself stands at x 0.
        const Vector3 shelter{-1.0f, 0.0f, 13.0f};
        Tick(*unit);
        EXPECT_EQ(Destination(*unit), shelter);
        EXPECT_TRUE(unit->GetAudio()->Enabled()) << "the walk's loop plays while charging";
        const int32_t gold = Battle().goldNum;
        Place(*unit, {-1.0f, 0.0f, kHqZ + 0.1f});
        Tick(*unit);
        EXPECT_EQ(B(*unit).GoldNum, 20) << "still ahead of the headquarters";
        Place(*unit, {-1.0f, 0.0f, kHqZ});
        Tick(*unit);
        EXPECT_EQ(B(*unit).GoldNum, 0);
        EXPECT_EQ(Battle().goldNum, gold + 20);

        Place(*unit, shelter);
        // Turned to face backwards, so the later angle check proves that the rest turns it round.
        unit->GetTrs()->SetEulerAngles({0.0f, 180.0f, 0.0f});
        Tick(*unit);
        ASSERT_EQ(unit->stateType, PlayStateType::sit);
        // The half-second ticks stop one short of the rest: for 5 s these are 9 ticks or 4.5 s,
        // and the tenth ends it.
        for (int i = 0; i < 2 * c.rest - 1; ++i)
            Tick(*unit, 0.5f);
        EXPECT_EQ(unit->stateType, PlayStateType::sit);
        EXPECT_FALSE(unit->GetAudio()->Enabled());
        EXPECT_LT(Vector3::Angle(unit->GetTrs()->Forward(), Vector3::Forward()), 0.1f) << "faces the enemy";
        Tick(*unit, 0.5f);
        EXPECT_EQ(unit->stateType, PlayStateType::charge);
        EXPECT_TRUE(B(*unit).SetGetRotate());
        Tick(*unit);
        EXPECT_EQ(Destination(*unit), c.wander);

        // The other monster, at 60, was beyond the limit from the start; moving this one from 38
        // to exactly 39 clears the zone.
        MoveTo(*near, 39.0f);
        Tick(*unit);
        EXPECT_FALSE(unit->Is_millBeak) << "no monster below z 39";
        EXPECT_EQ(Destination(*unit), field->GetPos()) << "back to mining with an empty load";
    }
}

// The flag read by SetGetRotate is set when a rest runs its full time, and the end of the flight
// does not clear it. So the first two flights begin with the run to the shelter, while the third
// skips it.
TEST_F(MinerTest,
       AFlightThatEndsDuringTheRestGoesBackToMiningAndOneThatEndsWanderingMakesTheNextWanderAtOnce) {
    auto monster = Foe(MonterArmyType::eArmySword_1, 30.0f);
    auto field = Field(0.0f, 23.0f);
    auto unit = Miner(20.0f);
    StartMining(*unit, *field);
    unit->Blood(60.0f, nullptr);
    Tick(*unit);
    Place(*unit, {0.0f, 0.0f, 13.0f});
    Tick(*unit);
    ASSERT_EQ(unit->stateType, PlayStateType::sit);

    // The danger passes while it rests: it gets up and goes back to its field.
    MoveTo(*monster, 45.0f);
    Tick(*unit);
    EXPECT_FALSE(unit->Is_millBeak);
    EXPECT_FALSE(B(*unit).SetGetRotate());
    EXPECT_EQ(unit->stateType, PlayStateType::charge);
    Tick(*unit);
    EXPECT_EQ(Destination(*unit), field->GetPos());

    // A second flight rests fully and wanders until the danger passes, which leaves the wander flag set.
    StartMining(*unit, *field);
    MoveTo(*monster, 30.0f);
    // Set by hand: the first hit already left the miner at 40 HP, and no further damage is needed.
    unit->Is_millBeak = true;
    Tick(*unit);
    Place(*unit, {0.0f, 0.0f, 13.0f});
    Tick(*unit);
    for (int i = 0; i < 10; ++i)
        Tick(*unit, 0.5f);
    ASSERT_TRUE(B(*unit).SetGetRotate());
    MoveTo(*monster, 45.0f);
    Tick(*unit);
    ASSERT_FALSE(unit->Is_millBeak);

    // The third flight keeps its load: it wanders at once and hands nothing over.
    StartMining(*unit, *field);
    Swing(*unit);
    MoveTo(*monster, 30.0f);
    unit->Is_millBeak = true;
    Tick(*unit);
    // Behind the headquarters a fleeing miner would normally hand over its load, so the 10 that
    // remains shows that this step was skipped.
    Place(*unit, {0.0f, 0.0f, kHqZ - 1.0f});
    Tick(*unit);
    EXPECT_EQ(Destination(*unit), (Vector3{-2.0f, 0.0f, 11.0f}));
    EXPECT_EQ(B(*unit).GoldNum, 10);
    EXPECT_EQ(unit->stateType, PlayStateType::charge);
}

// A building miner uses the attack state too, but its hit raises the barricade on the current slot
// instead of loading ore. Idex then moves on to the next slot, and after the last one Is_zao drops
// and mining starts.
TEST_F(MinerTest, TheBuildingMinerRaisesTheBarricadesSlotBySlotWithoutMining) {
    const std::vector<Vector3> slots = {{-1.0f, 0.0f, 18.0f}, {0.0f, 0.0f, 18.0f}, {1.0f, 0.0f, 18.0f}};
    Battle().playzhalanV3List = slots;
    std::vector<std::shared_ptr<ResistBase>> row;
    for (const Vector3& slot : slots) {
        GameObject* obj = GameObject::Create("zhalan");
        obj->GetTransform()->SetPosition(slot);
        obj->SetActive(false);
        row.push_back(std::make_shared<ResistBase>(obj, 100.0f, nullptr));
        Mode().resistBaseList.push_back(row.back());
    }
    GameObject* aside = GameObject::Create("zhalan_aside");
    aside->GetTransform()->SetPosition(slots[0] + Vector3{0.25f, 0.0f, 0.0f});
    aside->SetActive(false);
    Mode().resistBaseList.push_back(std::make_shared<ResistBase>(aside, 100.0f, nullptr));

    auto field = Field(0.0f, 23.0f);
    // The flag has to be up before the miners are set up; the first one takes the job, which
    // leaves none for the second.
    Mode().playIs_zao = true;
    auto builder = Miner(20.0f);
    auto second = Miner(20.0f);
    ASSERT_TRUE(builder->Is_zao);
    EXPECT_FALSE(second->Is_zao) << "only the battle's first miner builds";

    for (size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "slot " << i);
        Tick(*builder);
        EXPECT_EQ(Destination(*builder), slots[i]);
        // Coming within 0.9 of the slot is enough to start building.
        Place(*builder, slots[i] + Vector3{0.0f, 0.0f, 0.9f});
        Tick(*builder);
        ASSERT_EQ(builder->stateType, PlayStateType::attack);
        Tick(*builder);
        EXPECT_EQ(Destination(*builder), builder->GetPos()) << "it stops to build";
        builder->GetPlayType()->EventGamePlay();
        for (size_t k = 0; k < row.size(); ++k)
            EXPECT_EQ(row[k]->GetObj()->ActiveSelf(), k <= i) << "barricade " << k;
        EXPECT_EQ(builder->stateType, PlayStateType::charge);
        builder->GetPlayType()->EventEnd();
    }
    EXPECT_FALSE(aside->ActiveSelf()) << "0.25 from the slot is not on it";
    EXPECT_FALSE(builder->Is_zao);
    // The index stays at the last slot, 2, and does not run past the list.
    EXPECT_EQ(B(*builder).Idex, 2);
    EXPECT_EQ(B(*builder).GoldNum, 0);
    EXPECT_EQ(field->GetMfieldNum(), 100000);
    Tick(*builder);
    EXPECT_EQ(Destination(*builder), field->GetPos()) << "then it mines";
}

TEST_F(MinerTest, EachPlayStateShowsItsAnimationOnceAndAgainAfterAPause) {
    struct Case {
        PlayStateType state;
        bool knockedUp;
        const char* cut;    // nullptr: the neutral pose; "" keeps the pose
        const char* pause;  // the same after a pause
    };
    // The two calls differ for failed: a change into it clears the pose, while a pause leaves the
    // pose as it is. For graud neither call touches the animation.
    const Case cases[] = {
        {PlayStateType::attack, false, "Attack", "Attack"},
        {PlayStateType::sit, false, nullptr, nullptr},
        {PlayStateType::failed, false, nullptr, ""},
        {PlayStateType::charge, false, "Move", "Move"},
        {PlayStateType::win, false, "Win", "Win"},
        {PlayStateType::blowUp, false, "JiFei", "JiFei"},
        {PlayStateType::beatBack, false, "JiTui", "JiTui"},
        {PlayStateType::beatBack, true, "JiFei", "JiFei"},
        {PlayStateType::graud, false, "", ""},
    };
    auto unit = Miner(20.0f);
    PlayType3& miner = B(*unit);
    GameManager* game = GameManager::m_Instance();
    // An empty pose means unchanged, so it is checked as Win3, the marker set before the call;
    // null means that none of the flags is on.
    const auto expectPose = [&](const char* pose) {
        const char* shown = pose == nullptr ? nullptr : *pose == '\0' ? "Win3" : pose;
        for (const std::string& flag : game->AnimatorName)
            EXPECT_EQ(Flag(*unit, flag.c_str()), shown != nullptr && flag == shown) << flag;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "state " << static_cast<int>(c.state) << (c.knockedUp ? " up" : ""));
        unit->IsJituiAndJifei = c.knockedUp;
        unit->stateType = c.state;
        // PlayStateTypeCut acts when the state differs from the remembered one, and silent is not
        // among the rows.
        miner.lastPlayStateType = PlayStateType::silent;
        game->AnimtorSetBool("Win3", nullptr, unit.get());
        miner.PlayStateTypeCut();
        expectPose(c.cut);
        EXPECT_EQ(miner.lastPlayStateType, c.state);
        game->AnimtorSetBool("Win3", nullptr, unit.get());
        miner.PlayStateTypeCut();
        expectPose("");
        miner.PauseTypeCut();
        expectPose(c.pause);
    }

    // At 0 HP a new state changes nothing, not even the remembered one.
    unit->stateType = PlayStateType::attack;
    miner.lastPlayStateType = PlayStateType::charge;
    unit->mHP = 0.0f;
    game->AnimtorSetBool("Win3", nullptr, unit.get());
    miner.PlayStateTypeCut();
    expectPose("");
    EXPECT_EQ(miner.lastPlayStateType, PlayStateType::charge);
}

TEST_F(MinerTest, TheAnimationSpeedFollowsTheProductionBuffAndTheState) {
    struct Case {
        bool buff;
        PlayStateType state;
        float speed;
    };
    auto unit = Miner(40.0f);
    unit->mAttackSpeed = 1.5f;
    // The base rate is mAttackSpeed, 1.5, while attacking and 1.0 while charging; the buff doubles
    // both, to 3.0 and 2.0.
    for (const Case c : {Case{false, PlayStateType::attack, 1.5f}, Case{false, PlayStateType::charge, 1.0f},
                         Case{true, PlayStateType::attack, 3.0f}, Case{true, PlayStateType::charge, 2.0f}}) {
        Battle().isBuff = c.buff;
        unit->stateType = c.state;
        Tick(*unit);
        EXPECT_FLOAT_EQ(unit->GetAnimator()->speed, c.speed)
            << (c.buff ? "buff, state " : "state ") << static_cast<int>(c.state);
    }
}

TEST_F(MinerTest, UnderTheRetreatOrderItOnlyChoosesItsFieldAndNeitherMinesNorPays) {
    auto field = Field(0.0f, 23.0f);
    auto unit = Miner(20.0f);
    Battle().armyStateType = ArmyStateType::eBack;
    // No field or building stands at this point, so a miner that steered its agent would be
    // noticed.
    unit->GetNavMeshAgent()->SetDestination({3.0f, 0.0f, 30.0f});
    Tick(*unit);
    EXPECT_EQ(unit->mField.lock(), field) << "the choice still runs";
    EXPECT_EQ(Destination(*unit), (Vector3{3.0f, 0.0f, 30.0f}));
    B(*unit).GoldNum = 40;
    const int32_t gold = Battle().goldNum;
    // With a full load this spot would pay out under the attack order, so the unchanged gold comes
    // from the retreat.
    Place(*unit, {0.0f, 0.0f, kHqZ});
    Tick(*unit);
    EXPECT_EQ(Battle().goldNum, gold);
    EXPECT_EQ(B(*unit).GoldNum, 40);
    EXPECT_EQ(Destination(*unit), (Vector3{3.0f, 0.0f, 30.0f}));
}

TEST_F(MinerTest, TheFallenEnemyBaseMakesTheMinerCheerAndStop) {
    auto field = Field(0.0f, 23.0f);
    auto unit = Miner(20.0f);
    // This tick gives the agent the field as its destination, so that the stop after the base's
    // fall shows.
    Tick(*unit);
    base_->IsJiDiBaoZha = true;
    Tick(*unit);
    EXPECT_EQ(unit->stateType, PlayStateType::win);
    EXPECT_EQ(Destination(*unit), unit->GetPos());
}

}  // namespace

/*
 * Drives archers through their states and shots: a tick or a direct call chooses a target and an
 * attackType, EventGamePlay releases the matching projectile, and EventEnd finishes the attack.
 * The projectiles are pooled Radar objects, found by name with Live and checked for owner, aim,
 * flags and return time. Skin bonuses, army tier and orders sit in shared managers and must be set
 * before the step that reads them; for set-up values that means before the archer is created.
 * Random choices are scripted with Draw and Fraction, so each branch is reached on purpose.
 */
#include "battle/units/PlayType2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/units/ArmyFixture.h"
#include "battle/units/PlayType4.h"
#include "battle/units/Radar.h"
#include "engine/anim/Animator.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/nav/NavMeshAgent.h"

using namespace engine;

namespace {

// The tests start under the guard order; those about attacking call AttackOrder or set the order
// themselves.
class ArcherTest : public ArmyFixture {
protected:
    // The behaviour is given to the unit at creation, so its set-up has already read the shared
    // bonuses when this returns. The fan effect starts hidden and is added afterwards.
    std::shared_ptr<Play> Archer(float z = 20.0f) {
        auto unit = Unit(ArmyType::eArmyShooter_2, z, std::make_shared<PlayType2>());
        // The fan blast's effect, which archer models carry.
        AddChild(*unit->GetObj(), "eff_super_2", false);
        return unit;
    }
    // The unit must have been built with a PlayType2 behaviour, because the cast result is
    // dereferenced directly.
    static PlayType2& Bow(const PlayBase& unit) { return *dynamic_cast<PlayType2*>(unit.GetPlayType()); }
    // The arrow launched last: its shot.
    static Radar* LastArrow() {
        // The newest arrow is taken from the end of the list; with no arrow in flight the result
        // is null, which callers check where a shot might not have happened.
        const std::vector<GameObject*> arrows = Live("bow");
        return arrows.empty() ? nullptr : arrows.back()->GetComponent<Radar>();
    }
    // Where an arrow aimed at `at` comes down (the shot's aim offsets for the player's side).
    static Vector3 AimOf(const Vector3& at) { return {at.x, at.y + 0.1f, at.z + 0.13f}; }
    // Both sides are switched to attack, so neither the archer nor the enemy is left on a guard
    // order.
    void AttackOrder() {
        Battle().armyStateType = ArmyStateType::eAttack;
        Battle().monterStateType = MonterStateType::eAttack;
    }
};

// The factor grows in steps with the tier: tier 7 gives 1.5 × 1.06 = 1.59 and tier 25 gives 1.875.
// The gain lasts until the first Run, after which the range is 1.5 for each tier tried.
TEST_F(ArcherTest, SetUpRaisesTheRangeByTierButTheFirstTickTakesTheTableRangeBack) {
    struct Case {
        int32_t tier;
        float factor;
    };
    for (const Case c :
         {Case{2, 1.0f}, Case{3, 1.03f}, Case{7, 1.06f}, Case{12, 1.15f}, Case{19, 1.2f}, Case{25, 1.25f}}) {
        SCOPED_TRACE(c.tier);
        // The tier is read during set-up, so it has to be in place before the archer is made.
        Battle().BianQiangNum2 = c.tier;
        auto archer = Archer();
        EXPECT_FLOAT_EQ(archer->mAttackRang, 1.5f * c.factor);
        archer->Run(0.02f);
        EXPECT_FLOAT_EQ(archer->mAttackRang, 1.5f) << "the unit table's range";
        Mode().playBaseList.clear();
    }
}

// The two bonuses multiply: 10 doubled by the boost is 20, and the 20 percent skin bonus makes it
// 24.
TEST_F(ArcherTest, SetUpDoublesTheAttackUnderTheBoostAndAddsTheSkinBonus) {
    Battle().DoubleVideo_attack = true;
    SkinBuffManager::m_Instance()->mSkinArmy1Attack = 20.0f;
    auto archer = Archer();
    EXPECT_FLOAT_EQ(archer->mAttack, 10.0f * 2.0f * 1.2f);
    EXPECT_TRUE(Bow(*archer).Is_Attack);
    EXPECT_FLOAT_EQ(Bow(*archer).brakMoveSpeed, 7.0f);
    EXPECT_TRUE(FlagOn(*archer, "Move"));
}

TEST_F(ArcherTest, TheSkinMissChanceClearsTheHitFlagBelowItsPercent) {
    SkinBuffManager::m_Instance()->mSkinArmy1Miss = 30.0f;
    auto archer = Archer();
    struct Case {
        int32_t roll;
        bool blood;
    };
    for (const Case c : {Case{0, false}, Case{29, false}, Case{30, true}, Case{99, true}}) {
        // The scripted draw out of 100 is compared with the chance of 30: a roll of 29 still
        // misses and 30 is the first hit.
        Script({Draw(c.roll, 100)});
        // Starting from false means that a true at 30 and 99 must have been written by Blood
        // itself.
        bool blood = false;
        Bow(*archer).Blood(blood);
        EXPECT_EQ(blood, c.blood) << c.roll;
    }
}

// The archer has a target of each kind at once, and attackType alone decides which one the arrow
// flies at. A barricade shot leaves from the weapon point, the others from the archer's position,
// and each starts 0.15 higher.
TEST_F(ArcherTest, AtTheHitMomentAnArrowFliesAtEachKindOfTarget) {
    LevelMessage::m_Instance()->EnemyIsTower = true;
    AttackOrder();
    auto archer = Archer(60.0f);
    // A range of 3 covers the farthest target, the barricade 2.5 away, so no shot here causes a
    // target to be dropped or the state to change.
    archer->mAttackRang = archer->attackNoBreakRang = 3.0f;
    auto monster = BoxedMonster(MonterArmyType::eArmySword_1, 62.0f);
    auto resist = Barricade(62.5f);
    auto tower = Tower(1, 61.0f);
    auto base = EnemyBase();
    archer->mMonterGuardBase = base;
    base->GetObj()->GetTransform()->SetPosition({0.0f, 0.0f, 62.0f});
    struct Case {
        const char* name;
        int32_t type;
        Vector3 from;
        Vector3 to;
    };
    const Vector3 here = archer->GetPos();
    const Vector3 weapon = Bow(*archer).mAttackPoint();
    for (const Case c : {Case{"monster", PlayType2::kShotMonster, here, monster->GetPos()},
                         Case{"barricade", PlayType2::kShotBarricade, weapon, resist->GetPos()},
                         Case{"base", PlayType2::kShotBase, here, base->GetPos()},
                         Case{"tower", PlayType2::kShotTower, here, tower->GetPos()}}) {
        SCOPED_TRACE(c.name);
        // The targets are assigned anew each round, so every case starts with the same candidates
        // whatever the previous shot did to them.
        archer->mMonterBase = monster;
        archer->playResist = resist;
        Bow(*archer).monterJianta = tower;
        Bow(*archer).attackType = c.type;
        const size_t before = Live("bow").size();
        Bow(*archer).EventGamePlay();
        ASSERT_EQ(Live("bow").size(), before + 1);
        Radar* arrow = LastArrow();
        EXPECT_EQ(arrow->PlayOwner(), archer);
        EXPECT_EQ(arrow->MonterOwner(), nullptr);
        EXPECT_FLOAT_EQ(arrow->SetGetAttack(), archer->mAttack);
        EXPECT_EQ(arrow->target, AimOf(c.to));
        EXPECT_EQ(arrow->GetTransform()->Position(), (c.from + Vector3{0.0f, 0.15f, 0.0f}));
        EXPECT_EQ(arrow->GetGameObject()->Tag(), "playBow");
    }
    EXPECT_EQ(archer->stateType, PlayStateType::charge) << "nothing changed the state";
}

// The aim point is stored when the shot starts and used if the target is gone at release. The
// arrow therefore lands by z 61, not where the monster was moved later.
TEST_F(ArcherTest, AShotReleasedAfterItsTargetWentFliesToWhereTheTargetStood) {
    AttackOrder();
    auto archer = Archer(60.0f);
    archer->stateType = PlayStateType::attack;
    // The remembered state and orders are made equal to the current ones, so the frame goes
    // straight on with the attack and sees no change to react to.
    Bow(*archer).lastPlayStateType = PlayStateType::attack;
    Bow(*archer).newLastArmStateType = ArmyStateType::eAttack;
    Bow(*archer).lastArmyStateType = ArmyStateType::eAttack;
    auto monster = BoxedMonster(MonterArmyType::eArmySword_1, 61.0f);
    archer->mMonterBase = monster;
    Script({Draw(1, 3)});
    Frames(*archer, 1);
    EXPECT_EQ(Bow(*archer).attackType, PlayType2::kShotMonster);
    EXPECT_TRUE(FlagOn(*archer, "Attack"));
    // Is_Attack is cleared while a shot is under way and set again by EventEnd, which allows the
    // next one.
    EXPECT_FALSE(Bow(*archer).Is_Attack);
    const Vector3 stood = monster->GetPos();
    EXPECT_EQ(Bow(*archer).enemyPos, stood);

    // The monster dies and is gone before the release.
    archer->mMonterBase.reset();
    // Moving the monster separates the two possible aims: the stored position gives z 61.13, the
    // live one would give 65.13.
    monster->GetObj()->GetTransform()->SetPosition({0.0f, 0.0f, 65.0f});
    Bow(*archer).EventGamePlay();
    ASSERT_NE(LastArrow(), nullptr);
    EXPECT_EQ(LastArrow()->target, AimOf(stood));
    Bow(*archer).EventEnd();
    EXPECT_TRUE(Bow(*archer).Is_Attack);
    EXPECT_EQ(archer->stateType, PlayStateType::attack) << "only a volley's end sends the archer on";
}

// Range is checked at the release but does not cancel the shot. The monster is 3 away with a range
// of 1.5, so the arrow still flies at it, and afterwards the target is forgotten.
TEST_F(ArcherTest, ATargetThatLeftRangeIsShotAtThenDroppedAndAGoneBarricadeSendsTheArcherOn) {
    auto archer = Archer(60.0f);
    auto monster = BoxedMonster(MonterArmyType::eArmySword_1, 63.0f);
    archer->mMonterBase = monster;
    archer->mAttackRang = 1.5f;
    Bow(*archer).attackType = PlayType2::kShotMonster;
    Bow(*archer).EventGamePlay();
    ASSERT_NE(LastArrow(), nullptr);
    EXPECT_EQ(LastArrow()->target, AimOf(monster->GetPos()));
    EXPECT_EQ(archer->mMonterBase.lock(), nullptr);
    EXPECT_EQ(archer->stateType, PlayStateType::charge);

    archer->stateType = PlayStateType::attack;
    // No barricade is assigned, so the remembered position is the one source for the aim. After
    // the shot the archer has nothing left to attack and charges.
    Bow(*archer)._playResistPos = {1.0f, 0.0f, 64.0f};
    Bow(*archer).attackType = PlayType2::kShotBarricade;
    Bow(*archer).EventGamePlay();
    EXPECT_EQ(LastArrow()->target, AimOf({1.0f, 0.0f, 64.0f}));
    EXPECT_EQ(archer->stateType, PlayStateType::charge);
}

// Distance 1 lies inside the archer's range and 2 outside it. Near targets are shot at from the
// attack state. Far ones send the archer back to charge, and of these only the barricade still
// gets a shot.
TEST_F(ArcherTest, EngagingUnderTheAttackOrderPicksTheTargetKindInTurn) {
    LevelMessage::m_Instance()->EnemyIsTower = true;
    AttackOrder();
    enum class Has { Tower, Barricade, Base };
    struct Case {
        const char* name;
        Has what;
        float distance;
        int32_t attackType;  // -1: no shot starts
        PlayStateType after;
    };
    for (const Case c :
         {Case{"tower near", Has::Tower, 1.0f, PlayType2::kShotTower, PlayStateType::attack},
          Case{"tower far", Has::Tower, 2.0f, -1, PlayStateType::charge},
          Case{"barricade near", Has::Barricade, 1.0f, PlayType2::kShotBarricade, PlayStateType::attack},
          Case{"barricade far: walks on and shoots", Has::Barricade, 2.0f, PlayType2::kShotBarricade,
               PlayStateType::charge},
          Case{"base near", Has::Base, 1.0f, PlayType2::kShotBase, PlayStateType::attack},
          Case{"base far", Has::Base, 2.0f, -1, PlayStateType::charge}}) {
        SCOPED_TRACE(c.name);
        Mode().playBaseList.clear();
        Mode().resistBaseList.clear();
        auto archer = Archer(60.0f);
        std::shared_ptr<JianTaBase> tower;
        std::shared_ptr<ResistBase> resist;
        auto base = EnemyBase();
        // The base is parked 20 away, out of reach, so that it cannot be chosen in the tower and
        // barricade cases; the base cases move it closer below.
        base->GetObj()->GetTransform()->SetPosition({0.0f, 0.0f, 80.0f});
        archer->mMonterGuardBase = base;
        const float z = 60.0f + c.distance;
        if (c.what == Has::Tower) {
            tower = Tower(1, z);
            Bow(*archer).monterJianta = tower;
        } else if (c.what == Has::Barricade) {
            resist = Barricade(z);
            archer->playResist = resist;
        } else {
            base->GetObj()->GetTransform()->SetPosition({0.0f, 0.0f, z});
        }
        // The -1 marks that no shot was chosen. It must be reset because a value that survives the
        // call is how the far tower and far base cases are recognised.
        Bow(*archer).attackType = -1;
        Bow(*archer).ATTACK = true;
        archer->stateType = PlayStateType::attack;
        Bow(*archer).Eattack_Attack();
        EXPECT_EQ(Bow(*archer).attackType, c.attackType);
        EXPECT_EQ(Bow(*archer).Is_Attack, c.attackType < 0);
        EXPECT_EQ(FlagOn(*archer, "Attack"), c.attackType >= 0);
        EXPECT_EQ(archer->stateType, c.after);
        // The barricade's place is remembered when the shot starts, so that the release can use it
        // even if the barricade has fallen by then.
        if (c.what == Has::Barricade) {
            EXPECT_EQ(Bow(*archer)._playResistPos, resist->GetPos());
        }
        EXPECT_EQ(archer->GetNavMeshAgent()->Destination(), archer->GetPos()) << "it stops to shoot";
    }
    // A level without an enemy base and no monster: on it goes.
    LevelMessage::m_Instance()->EnemyIsTower = false;
    auto archer = Archer(30.0f);
    archer->stateType = PlayStateType::attack;
    Bow(*archer).ATTACK = true;
    Bow(*archer).Eattack_Attack();
    EXPECT_EQ(archer->stateType, PlayStateType::charge);
}

TEST_F(ArcherTest, TheGuardOrdersStatesEachDoTheirFrame) {
    struct Case {
        const char* name;
        PlayStateType state;
        bool target;
        float fromSlot;  // how far the archer stands from its slot
        PlayStateType after;
    };
    for (const Case c :
         {Case{"sits on its slot", PlayStateType::sit, false, 0.0f, PlayStateType::sit},
          Case{"a target gets it up", PlayStateType::sit, true, 0.0f, PlayStateType::charge},
          Case{"off its slot it walks back", PlayStateType::sit, false, 0.6f, PlayStateType::charge},
          Case{"without a target attack turns to charge", PlayStateType::attack, false, 0.0f,
               PlayStateType::charge},
          Case{"failed stays failed", PlayStateType::failed, true, 0.0f, PlayStateType::failed},
          Case{"graud does nothing", PlayStateType::graud, false, 0.0f, PlayStateType::graud}}) {
        SCOPED_TRACE(c.name);
        Mode().playBaseList.clear();
        Mode().monterBaseList.clear();
        auto archer = Archer(20.0f);
        archer->mEndPos = {c.fromSlot, 0.0f, 20.0f};
        // The agent's destination is set to the slot as well, so the distance to the slot and the
        // walking goal agree when the tick begins.
        archer->GetNavMeshAgent()->SetDestination(archer->mEndPos);
        std::shared_ptr<Monter> monster;
        if (c.target) {
            monster = BoxedMonster(MonterArmyType::eArmySword_1, 24.0f);
            archer->mMonterBase = monster;
            // The search timer is pushed far back so that the target given here is not replaced or
            // dropped by a new search.
            Bow(*archer).time = -100.0f;  // no search this frame
        }
        archer->stateType = c.state;
        archer->Run(1.0f / 60.0f);
        EXPECT_EQ(archer->stateType, c.after);
    }
}

// The delay is counted in timeAttack from frame times: at 60 frames a second 0.3 s takes 18
// frames, with one more allowed for rounding. Once the shot starts, the counter returns to 0 and a
// new delay is drawn.
TEST_F(ArcherTest, AGuardingArcherShootsAfterItsRandomDelayInGameSeconds) {
    auto archer = Archer(20.0f);
    auto monster = BoxedMonster(MonterArmyType::eArmySword_1, 21.0f);
    archer->mMonterBase = monster;
    Bow(*archer).IsBreak = true;
    Bow(*archer).timeAttack = 0.0f;
    Bow(*archer).timeAttackRandom = 0.3f;
    Bow(*archer).time = -100.0f;
    archer->stateType = PlayStateType::charge;
    Bow(*archer).lastPlayStateType = PlayStateType::charge;
    // With more than a second already elapsed, a delay measured against the absolute clock would
    // be over on the first frame and fail the lower bound of 18.
    ASSERT_GT(Time::Elapsed(), 1.0f);
    // This draw is used for the next delay: a fraction of 0.5 gives the 0.25 checked at the end.
    Script({Fraction(0.5f)});
    int32_t frames = 0;
    // The cap of 40 frames ends the loop even if the archer does not attack.
    while (archer->stateType == PlayStateType::charge && frames < 40) {
        Frames(*archer, 1);
        ++frames;
    }
    EXPECT_EQ(archer->stateType, PlayStateType::attack);
    EXPECT_GE(frames, 18) << "0.3 s of frames in range";
    EXPECT_LE(frames, 19);
    EXPECT_EQ(Bow(*archer).timeAttack, 0.0f);
    EXPECT_FLOAT_EQ(Bow(*archer).timeAttackRandom, 0.25f);
}

// A tick of 0.01 s is enough to lose the target, although it stands just 1.5 away, so the drop
// does not wait for a search interval.
TEST_F(ArcherTest, UnderTheGuardOrderAnArcherPastTheGuardZoneLosesItsTargetAtOnce) {
    auto archer = Archer(50.5f);
    archer->mMonterBase = BoxedMonster(MonterArmyType::eArmySword_1, 52.0f);
    archer->Run(0.01f);
    EXPECT_EQ(archer->mMonterBase.lock(), nullptr);
}

TEST_F(ArcherTest, AStunnedArcherStandsIdleForItsStunThenCharges) {
    auto archer = Archer(20.0f);
    archer->mEndPos = {3.0f, 0.0f, 20.0f};
    // The old clock value of 5 exceeds the stun of 2 s. Unless entering the state resets it, the
    // stun would end on the first frame.
    Bow(*archer).xuanYunTime = 5.0f;
    archer->vertigoTime = 2.0f;
    archer->stateType = PlayStateType::vertigo;
    Frames(*archer, 1);
    EXPECT_TRUE(FlagOn(*archer, "Idle"));
    EXPECT_EQ(archer->stateType, PlayStateType::vertigo) << "the clock starts over";
    const Vector3 stood = archer->GetPos();
    // With the first frame this makes 111 frames, or 1.85 s, still inside the stun; 15 more reach
    // 2.1 s and end it. The slot 3 units away gives the archer somewhere to go, so standing still
    // means something.
    Frames(*archer, 110);
    EXPECT_EQ(archer->stateType, PlayStateType::vertigo);
    EXPECT_EQ(archer->GetPos(), stood);
    Frames(*archer, 15);
    EXPECT_EQ(archer->stateType, PlayStateType::charge);
}

TEST_F(ArcherTest, TheVolleyFacesDownTheLaneFliesItsParticlesAndEndsTheSpecialPick) {
    AttackOrder();
    auto archer = Archer(30.0f);
    // Turning the archer sideways first makes the later forward direction a result of the volley
    // and not of its starting pose.
    archer->GetTrs()->LookAt(Vector3{5.0f, 0.0f, 30.0f});
    // Is_Special makes the next tick choose the volley without a target. It stays set through the
    // release and is cleared by EventEnd, which also turns the Attack flag off and sends the
    // archer on.
    archer->Is_Special = true;
    Frames(*archer, 1);
    EXPECT_EQ(archer->stateType, PlayStateType::runAttack);
    EXPECT_EQ(Bow(*archer).attackType, PlayType2::kVolley);
    EXPECT_TRUE(FlagOn(*archer, "Attack"));
    EXPECT_LT(Vector3::Distance(Forward(*archer), Vector3::Forward()), 1e-4f);
    EXPECT_EQ(archer->GetNavMeshAgent()->Destination(), archer->GetPos());

    Bow(*archer).EventGamePlay();
    const std::vector<GameObject*> volleys = Live("bow_army1");
    ASSERT_EQ(volleys.size(), 1u) << "army level 0 shoots the first volley";
    Radar* shot = volleys[0]->GetComponent<Radar>();
    EXPECT_TRUE(shot->Is_lizi);
    EXPECT_EQ(shot->PlayOwner(), archer);
    EXPECT_FLOAT_EQ(shot->SetGetAttack(), archer->mAttack);
    EXPECT_EQ(volleys[0]->GetTransform()->Position(), (archer->GetPos() + Vector3{0.0f, 0.3f, 0.0f}));
    EXPECT_LT(Vector3::Distance(volleys[0]->GetTransform()->Forward(), Vector3::Forward()), 1e-4f);

    Bow(*archer).EventEnd();
    EXPECT_FALSE(archer->Is_Special);
    EXPECT_EQ(archer->stateType, PlayStateType::charge);
    EXPECT_FALSE(FlagOn(*archer, "Attack"));
}

// Levels up to 14 use template 1, 15 to 29 use 2, and from 30 on 3. The range is closed at both
// ends: 45 and 90 stay at 3, and -5 stays at 1.
TEST_F(ArcherTest, TheVolleysTemplateFollowsTheArmyLevel) {
    struct Case {
        int32_t level;
        int32_t number;
    };
    for (const Case c : {Case{0, 1}, Case{14, 1}, Case{15, 2}, Case{29, 2}, Case{30, 3}, Case{44, 3},
                         Case{45, 3}, Case{90, 3}, Case{-5, 1}})
        EXPECT_EQ(PlayType2::VolleyNumber(c.level), c.number) << c.level;
}

// A copy that returns early can be in use again when its old return falls due. Launched at 0 s and
// again at 1 s, it must survive the first due time at 2 s and go back at 3 s; the checks fall at
// 2.2 s and 3.2 s.
TEST_F(ArcherTest, AVolleyReturnsAfterTwoSecondsOnlyForTheUseItWasLaunchedFor) {
    auto archer = Archer(30.0f);
    Bow(*archer).attackType = PlayType2::kVolley;
    Bow(*archer).EventGamePlay();
    ASSERT_EQ(Live("bow_army1").size(), 1u);
    GameObject* first = Live("bow_army1")[0];
    RunSeconds(1.0);
    // Back early, then out again for the next volley.
    PoolManager::Instance()->Unspawn(first);
    Bow(*archer).EventGamePlay();
    ASSERT_EQ(Live("bow_army1").size(), 1u);
    EXPECT_EQ(Live("bow_army1")[0], first) << "the pool hands the same copy out again";
    RunSeconds(1.2);
    EXPECT_TRUE(first->ActiveSelf()) << "the first volley's return leaves the second alone";
    RunSeconds(1.0);
    EXPECT_FALSE(first->ActiveSelf());
}

// A first roll of 0 out of 3 starts a super attack, and a second roll picks stun, single shot or
// fan. An archer that is not elite shoots a plain arrow even on a 0.
TEST_F(ArcherTest, AnEliteArchersSuperShotsStartOneTimeInThreeAlwaysWithTheSuperClip) {
    struct Case {
        bool elite;
        int32_t roll;
        int32_t pick;
        int32_t attackType;
        const char* flag;
    };
    for (const Case c :
         {Case{true, 0, 0, PlayType2::kSuperStun, "Super0"},
          Case{true, 0, 1, PlayType2::kSuperShot, "Super0"}, Case{true, 0, 2, PlayType2::kSuperFan, "Super0"},
          Case{true, 1, -1, PlayType2::kShotMonster, "Attack"},
          Case{false, 0, -1, PlayType2::kShotMonster, "Attack"}}) {
        SCOPED_TRACE(c.attackType);
        // The script left from the previous case is dropped before a new archer is made, so its
        // creation does not draw from it.
        Random::SetSource(nullptr);
        Mode().playBaseList.clear();
        auto archer = Archer(20.0f);
        archer->Is_jingying = c.elite;
        archer->mMonterBase = BoxedMonster(MonterArmyType::eArmySword_1, 21.0f);
        std::vector<uint64_t> draws{Draw(c.roll, 3)};
        // The second draw is scripted just for the cases that go on to choose a super attack.
        if (c.pick >= 0) draws.push_back(Draw(c.pick, 3));
        Script(draws);
        Bow(*archer).ATTACK = true;
        Bow(*archer).Eguard_Attack();
        EXPECT_EQ(Bow(*archer).attackType, c.attackType);
        EXPECT_TRUE(FlagOn(*archer, c.flag));
        EXPECT_FALSE(Bow(*archer).Is_Attack);
        EXPECT_FALSE(Bow(*archer).isSuperState) << "an archer keeps taking hits in a super attack";
    }
}

TEST_F(ArcherTest, SuperShotsSlideAtTheTargetOrBackWithoutOneAndReturnAfterASecond) {
    struct Case {
        int32_t type;
        const char* name;
        bool target;
        bool stun;
    };
    for (const Case c : {Case{PlayType2::kSuperStun, "eff_super_play2_0", true, true},
                         Case{PlayType2::kSuperShot, "eff_super_play2_1", true, false},
                         Case{PlayType2::kSuperShot, "eff_super_play2_1", false, false}}) {
        SCOPED_TRACE(std::string(c.name) + (c.target ? " at a target" : " without one"));
        Mode().playBaseList.clear();
        Mode().monterBaseList.clear();
        auto archer = Archer(20.0f);
        // The monster stands 3 to the side and 3 ahead, so the expected direction is the diagonal,
        // about (0.71, 0, 0.71). A shot that merely kept the archer's facing would fail.
        if (c.target) archer->mMonterBase = BoxedMonster(MonterArmyType::eArmySword_1, 23.0f, 3.0f);
        Bow(*archer).attackType = c.type;
        const size_t before = Live(c.name).size();
        Bow(*archer).EventGamePlay();
        ASSERT_EQ(Live(c.name).size(), before + 1);
        GameObject* copy = Live(c.name).back();
        Radar* shot = copy->GetComponent<Radar>();
        EXPECT_EQ(shot->IsSuper0Collider, c.stun);
        EXPECT_EQ(shot->IsSuper1Collider, !c.stun);
        EXPECT_FALSE(shot->isMonsterCreate);
        EXPECT_FLOAT_EQ(shot->mSuperSpeed, 2.0f);
        EXPECT_EQ(shot->PlayOwner(), archer);
        EXPECT_EQ(copy->GetTransform()->Position(), (Vector3{0.0f, 0.2f, 20.0f}));
        // Without a target the shot slides toward negative z, back along the lane.
        const Vector3 way = c.target ? Vector3{3.0f, 0.0f, 3.0f}.Normalized() : Vector3{0.0f, 0.0f, -1.0f};
        EXPECT_LT(Vector3::Distance(shot->disPos, way), 1e-5f);
        EXPECT_LT(Vector3::Distance(copy->GetTransform()->Forward(), way), 1e-4f);
        if (c.target) {
            EXPECT_LT(Vector3::Distance(Forward(*archer), way), 1e-4f) << "the archer faces it";
        }
        // The copy is due back after 1 s, and the extra 0.05 s leaves room for the frame in which
        // it happens.
        RunSeconds(1.05);
        EXPECT_FALSE(copy->ActiveSelf());
    }
}

TEST_F(ArcherTest, TheFanBlastHitsMonstersNearerThanFiveWithinItsHalfAngle) {
    auto archer = Archer(20.0f);
    GameObject* effect = Child(*archer, "eff_super_2");
    struct Case {
        const char* name;
        Vector3 offset;
        bool hit;
    };
    // The two angled monsters stand 3 away, well within reach, so the angle alone decides: 30
    // degrees is outside the fan and 0.35 rad, about 20 degrees, is inside.
    const float off = 30.0f * Mathf::kDeg2Rad;
    const std::vector<Case> cases{
        {"4.9 ahead", {0.0f, 0.0f, 4.9f}, true},
        {"5.1 ahead", {0.0f, 0.0f, 5.1f}, false},
        {"30 degrees off", {3.0f * std::sin(off), 0.0f, 3.0f * std::cos(off)}, false},
        {"20 degrees off", {3.0f * std::sin(0.35f), 0.0f, 3.0f * std::cos(0.35f)}, true},
        {"behind", {0.0f, 0.0f, -2.0f}, false}};
    std::vector<std::shared_ptr<Monter>> monsters;
    for (const Case& c : cases) {
        const Vector3 at = archer->GetPos() + c.offset;
        // BoxedMonster takes z before x, hence the swapped order of the coordinates.
        monsters.push_back(BoxedMonster(MonterArmyType::eArmySword_1, at.z, at.x));
    }
    // The fan launches nothing: releasing it shows the effect on the archer's own model and takes
    // 12 from the 100 Hp of each monster hit.
    Bow(*archer).attackType = PlayType2::kSuperFan;
    Bow(*archer).EventGamePlay();
    EXPECT_TRUE(effect->ActiveSelf());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_FLOAT_EQ(100.0f - monsters[i]->Hp, cases[i].hit ? 12.0f : 0.0f);
        EXPECT_NE(monsters[i]->stateType, PlayStateType::beatBack) << "no knock reaction";
    }
}

// PauseTypeCut is called directly to see what entering a state does. One state, beatBack, has two
// looks: with IsJituiAndJifei set it shows JiFei and hides the fan effect, otherwise it shows
// JiTui and leaves the effect visible.
TEST_F(ArcherTest, EachStateShowsItsAnimationAndKnocksHideTheFanEffect) {
    struct Case {
        const char* name;
        PlayStateType state;
        bool flying;
        const char* flag;  // null: every flag off
        bool effectShown;
    };
    for (const Case c : {Case{"sit", PlayStateType::sit, false, nullptr, true},
                         Case{"charge", PlayStateType::charge, false, "Move", true},
                         Case{"blow up", PlayStateType::blowUp, false, "JiFei", false},
                         Case{"knocked flying", PlayStateType::beatBack, true, "JiFei", false},
                         Case{"pushed back", PlayStateType::beatBack, false, "JiTui", true},
                         Case{"stunned", PlayStateType::vertigo, false, "Idle", true}}) {
        SCOPED_TRACE(c.name);
        Battle().armyStateType = ArmyStateType::eAttack;
        Mode().playBaseList.clear();
        auto archer = Archer(20.0f);
        // The effect is switched on first, since a hidden one could not show which states hide it.
        Child(*archer, "eff_super_2")->SetActive(true);
        archer->IsJituiAndJifei = c.flying;
        Bow(*archer).xuanYunTime = 1.0f;
        archer->stateType = c.state;
        Bow(*archer).PauseTypeCut();
        // Going through the whole list of flag names proves that the previous animation was
        // switched off as well as the new one switched on.
        for (const std::string& flag : GameManager::m_Instance()->AnimatorName)
            EXPECT_EQ(FlagOn(*archer, flag.c_str()), c.flag != nullptr && flag == c.flag) << flag;
        EXPECT_EQ(Child(*archer, "eff_super_2")->ActiveSelf(), c.effectShown);
        if (c.state == PlayStateType::vertigo) {
            EXPECT_EQ(Bow(*archer).xuanYunTime, 0.0f);
        }
    }
}

// A failed archer does nothing on its own under the guard order, so only the timer can bring it
// back to charge. It has to be started by BeginTimerForStateOB; 1.9 s is too short, and the next
// 0.2 s passes the limit of 2 s and stops the timer.
TEST_F(ArcherTest, TheWatchdogRunsFirstInEveryTick) {
    auto archer = Archer(20.0f);
    archer->mEndPos = {0.0f, 0.0f, 12.0f};
    archer->stateType = PlayStateType::failed;
    // With the remembered state equal to the current one, the tick does not treat failed as newly
    // entered.
    Bow(*archer).lastPlayStateType = PlayStateType::failed;
    Bow(*archer).BeginTimerForStateOB();
    archer->Run(1.9f);
    EXPECT_EQ(archer->stateType, PlayStateType::failed);
    archer->Run(0.2f);
    EXPECT_EQ(archer->stateType, PlayStateType::charge) << "stuck for 2 s: charging again";
    EXPECT_FALSE(Bow(*archer).mIsStateTimer);
}

// The content root points to a folder without the templates, so no projectile can be made. Each
// attack is tried twice, by two archers or twice by the mage, and the five template names must
// each be logged once: the record belongs to the name, not to the unit or the attempt.
TEST_F(ArcherTest, AttacksWhoseTemplatesTheContentLacksAreSkippedLoggedOnceByName) {
    ContentRoot::Set(testing::TempDir());
    LogCapture log;
    auto archer = Archer(20.0f);
    auto second = Archer(21.0f);
    auto mage = Unit(ArmyType::eArmyMaster_3, 22.0f, std::make_shared<PlayType4>());
    auto monster = BoxedMonster(MonterArmyType::eArmySword_1, 20.5f);
    archer->mMonterBase = monster;
    mage->mMonterBase = monster;
    for (const int32_t type : {PlayType2::kShotMonster, PlayType2::kVolley, PlayType2::kSuperStun}) {
        for (PlayBase* unit : {archer.get(), second.get()}) {
            Bow(*unit).attackType = type;
            Bow(*unit).EventGamePlay();
        }
    }
    for (const int32_t type : {PlayType4::kSpellMonster, PlayType4::kSuperBlast})
        for (int i = 0; i < 2; ++i) {
            dynamic_cast<PlayType4*>(mage->GetPlayType())->attackType = type;
            mage->GetPlayType()->EventGamePlay();
        }
    for (const char* name :
         {"'bow'", "'bow_army1'", "'eff_super_play2_0'", "'effskill_0'", "'eff_super_play3_0'"}) {
        // The quotes around the name keep 'bow' from also matching the line about 'bow_army1'.
        int lines = 0;
        for (const LogRecord& record : log.Records())
            lines += record.text.find(std::string("template ") + name) != std::string::npos ? 1 : 0;
        EXPECT_EQ(lines, 1) << name;
    }
    // The archer fights on.
    archer->mMonterBase = monster;
    // Is_Attack is set by hand, since no EventEnd followed the failed releases. The archer must
    // then start a plain shot in the next tick, as if the templates had been there.
    Bow(*archer).Is_Attack = true;
    archer->stateType = PlayStateType::attack;
    Bow(*archer).lastPlayStateType = PlayStateType::attack;
    Random::SetSource(nullptr);
    archer->Run(0.02f);
    EXPECT_EQ(Bow(*archer).attackType, PlayType2::kShotMonster);
    EXPECT_FALSE(Bow(*archer).Is_Attack);
    EXPECT_TRUE(FlagOn(*archer, "Attack"));
}

}  // namespace

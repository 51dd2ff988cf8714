/*
 * Checks the behaviour that unit types share: target, barricade and tower searches, the front
 * limit, the watchdog for stuck states, and the attack delay. The tests mostly call one behaviour
 * method directly and then read what it left behind. Monster and barricade searches store their
 * result on the unit, the tower search on the behaviour, and a later call keeps, swaps or drops
 * what is held. The outcome also depends on shared battle state such as orders, formations and
 * unit lists, so tests set these first and loops empty the lists between passes.
 */
#include "battle/units/PlayType.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/units/JianTaBase.h"
#include "battle/units/PlayType1.h"
#include "battle/units/ResistBase.h"
#include "battle/units/UnitFixture.h"

using namespace engine;

namespace {

class PlayTypeTest : public UnitFixture {
protected:
    // `count` other units that target m (their own objects, unbound).
    void Attackers(const std::shared_ptr<MonterBase>& m, int count) {
        for (int i = 0; i < count; ++i) {
            auto other = AddPlayer(ArmyType::eArmySword_1, 10.0f);
            other->mMonterBase = m;
        }
    }
    static PlayType& Behaviour(const PlayBase& unit) { return *unit.GetPlayType(); }
    // Units hold their target weakly, so this gives null once the monster is gone as well as when
    // no target is set.
    static std::shared_ptr<MonterBase> Target(const PlayBase& unit) { return unit.mMonterBase.lock(); }

    // Both sides' orders feed the target search, so a test that wants a free search sets the two
    // together.
    void AttackOrder() {
        Battle().armyStateType = ArmyStateType::eAttack;
        Battle().monterStateType = MonterStateType::eAttack;
    }
};

// GetNum counts units whose mMonterBase is the monster, so three attackers give 3. For the boss it
// stays 0 even with six.
TEST_F(PlayTypeTest, AMonsterCountsTheUnitsTargetingItButLeadersAndBossesCountNone) {
    auto sword = Foe(MonterArmyType::eArmySword_1, 68.0f);
    auto boss = Foe(MonterArmyType::eArmyBoss_jianshi_7, 68.0f);
    Attackers(sword, 3);
    Attackers(boss, 6);
    EXPECT_EQ(sword->GetNum(), 3);
    EXPECT_EQ(boss->GetNum(), 0);
    EXPECT_EQ(Foe(MonterArmyType::eArmyMill_4, 68.0f)->GetNum(), 0);
}

TEST_F(PlayTypeTest, AHeldTargetOutOfSightStaysWhileFewerThanFiveAttackIt) {
    AttackOrder();
    struct Case {
        int others;
        bool kept;
    };
    // The unit itself counts as an attacker: 3 others make 4 and the target stays, 4 others make 5
    // and it is dropped.
    for (const Case c : {Case{3, true}, Case{4, false}}) {
        // Both lists are emptied so that units and monsters of the first pass take no part in the
        // second.
        Mode().monterBaseList.clear();
        Mode().playBaseList.clear();
        auto unit = Unit(ArmyType::eArmyShooter_2, 20.0f);
        // At 20 away it is out of sight, which leaves the number of attackers to decide whether it
        // is kept.
        auto far = Foe(MonterArmyType::eArmyMill_4, 40.0f);
        unit->mMonterBase = far;
        Attackers(far, c.others);
        Behaviour(*unit).thisMonter();
        EXPECT_EQ(Target(*unit) == far, c.kept) << c.others + 1 << " attackers";
    }
}

TEST_F(PlayTypeTest, AnySearchSkipsMonstersBeyondTheEnemyBaseLineAndDropsATargetThatCrossedIt) {
    AttackOrder();
    // Built from the level's own offset, so the positions below stay right whatever that offset
    // is.
    const float line = GameManager::m_Instance()->monterGuDingNum + 82.0f;
    auto unit = Unit(ArmyType::eArmySword_1, line - 3.0f);
    // Only 3.5 from the unit and thus near enough to see; the line alone rules it out.
    auto beyond = Foe(MonterArmyType::eArmySword_1, line + 0.5f);
    Behaviour(*unit).thisMonter();
    EXPECT_EQ(Target(*unit), nullptr);
    beyond->GetObj()->GetTransform()->SetPosition({0.0f, 0.0f, line - 1.0f});
    Behaviour(*unit).thisMonter();
    EXPECT_EQ(Target(*unit), beyond);
    // Crossing the line also ends a hold, although the monster is just 4 away from the unit.
    beyond->GetObj()->GetTransform()->SetPosition({0.0f, 0.0f, line + 1.0f});
    Behaviour(*unit).thisMonter();
    EXPECT_EQ(Target(*unit), nullptr);
}

TEST_F(PlayTypeTest, ABetterScoreBringsTheCounteredTypeWithinSightWhileTheGeneralPickTakesTheFirst) {
    AttackOrder();
    auto unit = Unit(ArmyType::eArmySword_1, 20.0f);
    // Creation order matters here. This archer is 5.5 away and the farthest of the three, but it
    // comes first in the list, which is what the general pick goes by.
    auto held = Foe(MonterArmyType::eArmyShooter_2, 25.5f);
    auto closer = Foe(MonterArmyType::eArmyShooter_2, 21.0f);
    auto mage = Foe(MonterArmyType::eArmyMaster_3, 25.0f);
    unit->mMonterBase = held;
    Behaviour(*unit).thisMonter();
    EXPECT_EQ(Target(*unit), mage) << "the sword takes the mage in sight over the closer archer";

    // Without a held target there is no score to beat, so the same monsters now give a different
    // answer.
    unit->mMonterBase.reset();
    Behaviour(*unit).thisMonter();
    EXPECT_EQ(Target(*unit), held) << "the general pick takes the list's first in sight";
    (void)closer;

    struct Counter {
        ArmyType unit;
        MonterArmyType countered;
    };
    // The archer counters the sword and the mage counters the archer.
    for (const Counter c : {Counter{ArmyType::eArmyShooter_2, MonterArmyType::eArmySword_1},
                            Counter{ArmyType::eArmyMaster_3, MonterArmyType::eArmyShooter_2}}) {
        Mode().monterBaseList.clear();
        auto other = Unit(c.unit, 20.0f);
        auto first = Foe(MonterArmyType::eArmyMaster_3, 23.0f);
        // Stands 5.9 away, behind another monster at 3 that is also earlier in the list, so
        // neither distance nor order can explain the pick.
        auto countered = Foe(c.countered, 25.9f);
        std::shared_ptr<MonterBase> pick;
        Behaviour(*other).swithType(pick);
        EXPECT_EQ(pick, countered);
        (void)first;
    }
    auto miner = Unit(ArmyType::eArmyMill_4, 20.0f);
    // Starts out non-null on purpose, to show that swithType clears its argument when the unit
    // type counters nothing.
    std::shared_ptr<MonterBase> none = Foe(MonterArmyType::eArmySword_1, 21.0f);
    Behaviour(*miner).swithType(none);
    EXPECT_EQ(none, nullptr) << "a miner counters nothing";
}

// IsBreak governs both halves of the search: without it a held target is dropped and a new one is
// not taken, even with the monster 3 away.
TEST_F(PlayTypeTest, UnderTheGuardOrderOnlyAUnitFreeToBreakTakesTargets) {
    Battle().armyStateType = ArmyStateType::eGuard;
    Battle().monterStateType = MonterStateType::eAttack;
    auto unit = Unit(ArmyType::eArmyShooter_2, 20.0f);
    auto monster = Foe(MonterArmyType::eArmySword_1, 23.0f);
    for (const bool free : {false, true}) {
        Behaviour(*unit).IsBreak = free;
        unit->mMonterBase = monster;
        Behaviour(*unit).thisMonter();
        EXPECT_EQ(Target(*unit) == monster, free) << "held, IsBreak " << free;
        // Clears the hold so that the second call tests picking and not keeping.
        unit->mMonterBase.reset();
        Behaviour(*unit).thisMonter();
        EXPECT_EQ(Target(*unit) == monster, free) << "picked, IsBreak " << free;
    }
}

TEST_F(PlayTypeTest, TheFifthFormationUnderAGuardOrderSurroundsOnlyWithTheSurroundFlag) {
    struct Case {
        FormationType ours;
        FormationType theirs;
        ArmyStateType order;
        MonterStateType stance;
        bool surround;
        bool holds;  // the held target is kept
        int picked;  // 0 none, 1 the counter pick (mage), 2 the first in sight
    };
    // Row one: our fifth formation under guard drops its target and takes none. Rows two and
    // three: against a guarding fifth formation a held target stays, but a new one is taken only
    // with the surround flag, and then by counter type. Row four: without a fifth formation the
    // first monster in sight is taken.
    const Case cases[] = {
        {FormationType::FormationFive, FormationType::FormationSix, ArmyStateType::eGuard,
         MonterStateType::eAttack, false, false, 0},
        {FormationType::FormationThree, FormationType::FormationFive, ArmyStateType::eAttack,
         MonterStateType::eGuard, false, true, 0},
        {FormationType::FormationThree, FormationType::FormationFive, ArmyStateType::eAttack,
         MonterStateType::eGuard, true, true, 1},
        {FormationType::FormationThree, FormationType::FormationThree, ArmyStateType::eAttack,
         MonterStateType::eGuard, false, true, 2},
    };
    for (const Case& c : cases) {
        Mode().monterBaseList.clear();
        GameManager::m_Instance()->formationType = c.ours;
        GameManager::m_Instance()->monterFormationType = c.theirs;
        Battle().armyStateType = c.order;
        Battle().monterStateType = c.stance;
        // Written in every row, so the true of the third does not carry over into the fourth.
        Battle().Is_Surround = c.surround;
        auto unit = Unit(ArmyType::eArmySword_1, 20.0f);
        auto archer = Foe(MonterArmyType::eArmyShooter_2, 22.0f);
        // Farther away and later in the list than the archer, so choosing it can only be the
        // counter pick.
        auto mage = Foe(MonterArmyType::eArmyMaster_3, 24.0f);
        unit->mMonterBase = archer;
        Behaviour(*unit).thisMonter();
        EXPECT_EQ(Target(*unit) == archer, c.holds) << static_cast<int>(c.ours) << c.surround;
        unit->mMonterBase.reset();
        Behaviour(*unit).thisMonter();
        const std::shared_ptr<MonterBase> expected = c.picked == 0 ? nullptr : c.picked == 1 ? mage : archer;
        EXPECT_EQ(Target(*unit), expected) << static_cast<int>(c.ours) << c.surround;
    }
}

TEST_F(PlayTypeTest, TheUnitAtListIndexTwentyFiveHoldsItsFrontAtSeventyOne) {
    std::vector<std::shared_ptr<Play>> units;
    // Twenty-six units, so that the last one has index 25. The front limit depends on the place in
    // the list: 73 for the first unit, 72 at index 19 and 71 at index 25, each plus the level
    // offset.
    for (int i = 0; i < 26; ++i)
        units.push_back(NewUnit(ArmyType::eArmySword_1));
    RunSeconds(0.15);
    const float offset = GameManager::m_Instance()->monterGuDingNum;
    EXPECT_FLOAT_EQ(Behaviour(*units[25]).moveMaxZ, offset + 71.0f);
    EXPECT_FLOAT_EQ(Behaviour(*units[19]).moveMaxZ, offset + 72.0f);
    EXPECT_FLOAT_EQ(Behaviour(*units[0]).moveMaxZ, offset + 73.0f);
}

// Two calls per type: playAttackMove makes a charging unit past its limit sit, then playAttackSit
// reacts to the monster in sight. The sword goes to graud, while the archer and the mage attack
// from where they are.
TEST_F(PlayTypeTest, AtTheFrontLimitAChargingUnitSitsAndThenEngagesAMonsterInSight) {
    AttackOrder();
    struct Case {
        ArmyType type;
        PlayStateType engaged;
    };
    for (const Case c : {Case{ArmyType::eArmySword_1, PlayStateType::graud},
                         Case{ArmyType::eArmyShooter_2, PlayStateType::attack},
                         Case{ArmyType::eArmyMaster_3, PlayStateType::attack}}) {
        // The front limit depends on the unit's place in the list, so emptying it makes each unit
        // the first again and keeps the limit at 63.
        Mode().playBaseList.clear();
        auto unit = Unit(c.type, 63.5f);
        PlayType& behaviour = Behaviour(*unit);
        ASSERT_FLOAT_EQ(behaviour.moveMaxZ, 63.0f);
        unit->mMonterBase = Foe(MonterArmyType::eArmySword_1, 67.0f);
        unit->stateType = PlayStateType::charge;
        behaviour.playAttackMove();
        EXPECT_EQ(unit->stateType, PlayStateType::sit);
        behaviour.playAttackSit();
        EXPECT_EQ(unit->stateType, c.engaged);
    }
    // Lifts the limit: a unit at the same depth of 63.5 keeps charging where the ones above sat
    // down.
    LevelMessage::m_Instance()->EnemyIsTower = true;
    auto withBase = Unit(ArmyType::eArmySword_1, 63.5f);
    withBase->stateType = PlayStateType::charge;
    Behaviour(*withBase).playAttackMove();
    EXPECT_EQ(withBase->stateType, PlayStateType::charge) << "levels with an enemy base have no front limit";
}

TEST_F(PlayTypeTest, ABarricadeWithTwoAttackersOfEitherSideIsNotTakenAndAHeldOneGivesWayToABetterScore) {
    GameObject* a = GameObject::Create("fence_a");
    // The two enemy barricades lie at x 1 and x -1 at the same depth, so distance does not decide
    // between them and the attacker counts do.
    a->GetTransform()->SetPosition({1.0f, 0.0f, 60.0f});
    GameObject* b = GameObject::Create("fence_b");
    b->GetTransform()->SetPosition({-1.0f, 0.0f, 60.0f});
    GameObject* ours = GameObject::Create("fence_ours");
    ours->GetTransform()->SetPosition({0.0f, 0.0f, 30.0f});
    auto busy = std::make_shared<ResistBase>(a, 100.0f, nullptr);
    auto free = std::make_shared<ResistBase>(b, 100.0f, nullptr);
    auto own = std::make_shared<ResistBase>(ours, 100.0f, nullptr);
    EXPECT_EQ(own->GetTypeInt(), 1);
    EXPECT_EQ(busy->GetTypeInt(), 0);
    Mode().resistBaseList = {own, busy, free};
    // One monster here and one unit below make two attackers. Both sides count towards the limit,
    // so the first enemy barricade in the list is passed over.
    Foe(MonterArmyType::eArmySword_1, 61.0f)->playResist = busy;
    auto unit = Unit(ArmyType::eArmySword_1, 50.0f);
    AddPlayer(ArmyType::eArmySword_1, 10.0f)->playResist = busy;
    Behaviour(*unit).playResist();
    EXPECT_EQ(unit->playResist.lock(), free) << "one unit and one monster hold the first";

    // The list now names the held barricade first, so a switch to the other cannot come from the
    // order.
    Mode().resistBaseList = {own, free, busy};
    for (int i = 0; i < 3; ++i)
        AddPlayer(ArmyType::eArmySword_1, 10.0f)->playResist = free;
    // Four of our units are now on this barricade against one on the other. The other still has
    // its two attackers, yet that does not stop a unit which already holds a barricade from
    // switching.
    unit->playResist = free;
    Behaviour(*unit).playResist();
    EXPECT_EQ(unit->playResist.lock(), busy) << "fewer of our attackers at the same distance";
    // With three other units on the remaining enemy barricade, more than the limit of two, the
    // unit ends up with none.
    busy->mHp = 0.0f;
    Behaviour(*unit).playResist();
    EXPECT_EQ(unit->playResist.lock(), nullptr) << "a fallen barricade is dropped";
}

TEST_F(PlayTypeTest, TheTowerSearchTakesTheFirstLiveTowerInSightAndDropsOneThatFellOrLeftSight) {
    AttackOrder();
    auto unit = Unit(ArmyType::eArmyShooter_2, 58.0f);
    GameObject* obj = GameObject::Create("tower");
    auto tower =
        std::make_shared<JianTaBase>(obj, 1, 100.0f, 100.0f, 1.0f, 10.0f, Vector3{2.2f, 0.0f, 63.0f}, 0);
    tower->mhp = 100.0f;
    Battle().monterjian = {tower};
    PlayType& behaviour = Behaviour(*unit);
    behaviour.thisJianta();
    EXPECT_EQ(behaviour.monterJianta.lock(), tower);
    // A tower with Is_show set no longer counts as a target, so the held one is let go on the next
    // search.
    tower->Is_show = true;
    behaviour.thisJianta();
    EXPECT_EQ(behaviour.monterJianta.lock(), nullptr);
    // Makes the tower a valid target again, so the empty result below comes from the guard order
    // alone.
    tower->Is_show = false;
    Battle().armyStateType = ArmyStateType::eGuard;
    behaviour.thisJianta();
    EXPECT_EQ(behaviour.monterJianta.lock(), nullptr) << "no tower search under the guard order";
}

TEST_F(PlayTypeTest, TheWatchdogSendsAUnitStuckTwoSecondsBackToChargingAndWalking) {
    auto unit = Unit(ArmyType::eArmySword_1);
    PlayType& behaviour = Behaviour(*unit);
    unit->stateType = PlayStateType::attack;
    unit->SetAnimtorParamter("Attack", true);
    behaviour.BeginTimerForStateOB();
    behaviour.UpdateForStateOB(1.5f);
    // Discards the 1.5 s gathered so far. The 1.9 s that follow stay under the limit, and another
    // 0.2 s make 2.1 s and trigger it.
    behaviour.BeginTimerForStateOB();
    behaviour.UpdateForStateOB(1.9f);
    EXPECT_EQ(unit->stateType, PlayStateType::attack) << "a restart begins the 2 s anew";
    behaviour.UpdateForStateOB(0.2f);
    EXPECT_EQ(unit->stateType, PlayStateType::charge);
    EXPECT_TRUE(unit->GetAnimator()->GetBool("Move"));
    EXPECT_FALSE(unit->GetAnimator()->GetBool("Attack"));
    // The watchdog switches itself off after firing, so it has to be started again before it can
    // act on another stuck state.
    EXPECT_FALSE(behaviour.mIsStateTimer);

    unit->stateType = PlayStateType::attack;
    behaviour.UpdateForStateOB(5.0f);
    EXPECT_EQ(unit->stateType, PlayStateType::attack) << "a stopped watchdog does nothing";
    // Values opposite to the ones expected, to show that stopping also clears isSuperState and
    // lets the unit attack again.
    behaviour.isSuperState = true;
    behaviour.Is_Attack = false;
    behaviour.BeginTimerForStateOB();
    behaviour.StopForStateOB();
    behaviour.UpdateForStateOB(5.0f);
    EXPECT_EQ(unit->stateType, PlayStateType::attack);
    EXPECT_FALSE(behaviour.isSuperState);
    EXPECT_TRUE(behaviour.Is_Attack);

    auto monster = Foe(MonterArmyType::eArmySword_1, 68.0f);
    monster->stateType = PlayStateType::attack;
    monster->GetMonterType()->BeginTimerForStateOB();
    // Exactly 2.0 s is enough to fire, so the limit itself is included.
    monster->GetMonterType()->UpdateForStateOB(2.0f);
    EXPECT_EQ(monster->stateType, PlayStateType::charge) << "monsters share the watchdog";
}

TEST_F(PlayTypeTest, TheVictoryPoseIsSetOnceAndTheGateOpensAfterItsDelay) {
    auto archer = Unit(ArmyType::eArmyShooter_2);
    PlayType& behaviour = Behaviour(*archer);
    behaviour.WinGame();
    EXPECT_TRUE(archer->GetAnimator()->GetBool("Win1"));
    // Cleared by hand so that a second WinGame would show if it set the pose again.
    archer->SetAnimtorParamter("Win1", false);
    behaviour.WinGame();
    EXPECT_FALSE(archer->GetAnimator()->GetBool("Win1"));

    // The delay adds up over calls: 0.3 s is short of 0.5, 0.6 s passes it. Opening resets
    // attackTime to 0, yet the gate stays open, so a following step of zero still returns true.
    behaviour.maxAttackTime = 0.5f;
    EXPECT_FALSE(behaviour.AttackRandom(0.3f));
    EXPECT_TRUE(behaviour.AttackRandom(0.3f));
    EXPECT_EQ(behaviour.attackTime, 0.0f);
    EXPECT_TRUE(behaviour.AttackRandom(0.0f)) << "stays open";
    EXPECT_FLOAT_EQ(behaviour.mAttackPoint().y, 1.0f) << "the weapon bone";
}

}  // namespace

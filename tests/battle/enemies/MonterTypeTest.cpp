/*
 * Checks a monster's behaviour object piece by piece: the search for a target, the sword monster's
 * preference, the box hit test, the attack delay, the state watchdog and the knock-back. Most
 * cases make a monster through the fixture, reach its behaviour with GetMonterType, call one
 * method directly and then look at the monster's fields. The unit and monster lists, the stances
 * and the formation are shared state, so a case writes what it depends on before the call.
 */
#include "battle/enemies/MonterType.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/enemies/MonsterFixture.h"
#include "engine/core/Quaternion.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

using MonterTypeTest = MonsterFixture;

TEST_F(MonterTypeTest, TheUnitSearchKeepsToSightDepthLifeAndFiveAttackersAUnit) {
    struct Case {
        const char* name;
        float unitX, unitZ;
        float hp;
        int32_t attackers;
        bool held;
        bool taken;
    };
    const Case cases[] = {
        {"free and in sight", 0.0f, 20.0f, 100.0f, 0, false, true},
        {"four attackers already", 0.0f, 20.0f, 100.0f, 4, false, true},
        {"five attackers already", 0.0f, 20.0f, 100.0f, 5, false, false},
        {"at z 17, next to the headquarters", 0.0f, 17.0f, 100.0f, 0, false, false},
        {"held at exactly z 17", 0.0f, 17.0f, 100.0f, 0, true, true},
        {"held below z 17", 0.0f, 16.9f, 100.0f, 0, true, false},
        {"out of sight", 8.5f, 24.0f, 100.0f, 0, false, false},
        {"fallen", 0.0f, 20.0f, 0.0f, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Units and attackers left by the previous row would still be found or counted, so every
        // row starts from empty lists.
        Mode().playBaseList.clear();
        Mode().monterBaseList.clear();
        auto unit = Unit(ArmyType::eArmyMill_4, c.unitZ);
        // Unit takes only a depth, so the sideways offset is set here. The row out of sight stands
        // at the monster's own depth but 8.5 to the side, just past the sight of 8.
        unit->GetTrs()->SetPosition({c.unitX, 0.0f, c.unitZ});
        unit->mHP = c.hp;
        // These attackers stand far off at z 60 and count only because they hold the unit as their
        // target. With four of them the monster may become the fifth; with five it is refused.
        for (int32_t i = 0; i < c.attackers; ++i)
            NewSword(60.0f)->mPlayBase = unit;
        // Sight 8 from (0, 0, 24).
        auto monster = Sword(24.0f);
        monster->mRayDistans = 8.0f;
        // The depth limit differs for a held target: exactly z 17 is refused to a monster still
        // searching, but kept by one that already holds the unit. At 16.9 even the held one is
        // dropped.
        if (c.held) monster->mPlayBase = unit;
        monster->GetMonterType()->thisMonter();
        EXPECT_EQ(monster->mPlayBase.lock() == unit, c.taken);
    }
}

TEST_F(MonterTypeTest, UnderTheFifthFormationsGuardWithoutASurroundOrderAHeldTargetIsDroppedAndNoneTaken) {
    auto unit = Unit(ArmyType::eArmyMill_4, 20.0f);
    auto monster = Sword(24.0f);
    monster->mRayDistans = 8.0f;
    GameManager::m_Instance()->monterFormationType = FormationType::FormationFive;
    Battle().monterStateType = MonterStateType::eGuard;
    Battle().armyStateType = ArmyStateType::eGuard;
    Battle().Is_Surround = false;
    monster->mPlayBase = unit;
    monster->GetMonterType()->thisMonter();
    EXPECT_TRUE(monster->mPlayBase.expired());
    // The first call started with a target and dropped it. This one starts with none, which shows
    // that the unit 4 away is not simply picked up again.
    monster->GetMonterType()->thisMonter();
    EXPECT_TRUE(monster->mPlayBase.expired());
    Battle().Is_Surround = true;
    monster->GetMonterType()->thisMonter();
    EXPECT_EQ(monster->mPlayBase.lock(), unit) << "a surround order lets it take one";
}

TEST_F(MonterTypeTest, ASwordMonsterPrefersAMageInSight) {
    auto miner = Unit(ArmyType::eArmyMill_4, 20.0f);
    auto mage = Unit(ArmyType::eArmyMaster_3, 22.0f);
    auto monster = Sword(24.0f);
    monster->mRayDistans = 8.0f;
    std::shared_ptr<PlayBase> preferred;
    // The choice comes back through the argument. Both units are within the sight of 8, the mage 2
    // away and the miner 4 away.
    monster->GetMonterType()->swithType(preferred);
    EXPECT_EQ(preferred, mage);
}

TEST_F(MonterTypeTest, TheRectangleTestIsABoxAheadOfTheAttacker) {
    struct Case {
        Vector3 at;
        bool inside;
    };
    // With length 2 and half-width 1, a point is inside when its z is above 0 and at most 2 and
    // its x is strictly between -1 and 1. The attacker's own position is therefore outside.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, false},  {{0.0f, 0.0f, 2.0f}, true},  {{0.0f, 0.0f, 2.01f}, false},
        {{0.99f, 0.0f, 1.0f}, true},  {{1.0f, 0.0f, 1.0f}, false}, {{-0.99f, 0.0f, 0.01f}, true},
        {{0.0f, 0.0f, -0.5f}, false},
    };
    auto attacker = GameObject::CreateDetached("attacker");
    auto attacked = GameObject::CreateDetached("attacked");
    for (const Case& c : cases) {
        attacked->GetTransform()->SetPosition(c.at);
        EXPECT_EQ(
            MonterType::RectAttackJudge(*attacker->GetTransform(), *attacked->GetTransform(), 2.0f, 1.0f),
            c.inside)
            << c.at.x << ", " << c.at.z;
    }
    // The box turns with the attacker: after a half turn its forward is -z, so a point at z -1
    // lies 1 ahead.
    attacker->GetTransform()->SetRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f));
    attacked->GetTransform()->SetPosition({0.0f, 0.0f, -1.0f});
    EXPECT_TRUE(MonterType::RectAttackJudge(*attacker->GetTransform(), *attacked->GetTransform(), 2.0f, 1.0f))
        << "ahead of a monster facing the player's side";
}

TEST_F(MonterTypeTest, ReadinessComesAfterTheDrawnDelayAndTheWatchdogRestartsEachRequest) {
    MonterType1 behaviour;
    EXPECT_TRUE(behaviour.AttackRandom(0.0f)) << "a delay of 0 is ready at once";
    // The delay is one of 20 draws in steps of 0.02 s, so draw 19 gives 19 * 0.02 = 0.38 s.
    for (const auto& [draw, seconds] : {std::pair{0, 0.0f}, std::pair{19, 0.38f}}) {
        MonterType1 drawn;
        Script({RawFor(static_cast<uint64_t>(draw), 20)});
        drawn.Init();
        EXPECT_FLOAT_EQ(drawn.maxAttackTime, seconds);
    }
    // The random source is global, so the scripted one is removed before anything else draws from
    // it.
    Random::SetSource(nullptr);

    auto monster = Sword(40.0f);
    MonterType& watched = *monster->GetMonterType();
    monster->stateType = PlayStateType::attack;
    watched.BeginTimerForStateOB();
    watched.UpdateForStateOB(1.5f);
    // 3 s pass in total, but only 1.5 s since this second request. The later 0.6 s brings that to
    // 2.1 s, past the limit, and the state falls back to charge.
    watched.BeginTimerForStateOB();
    watched.UpdateForStateOB(1.5f);
    EXPECT_EQ(monster->stateType, PlayStateType::attack) << "every request restarts the 2 s";
    watched.UpdateForStateOB(0.6f);
    EXPECT_EQ(monster->stateType, PlayStateType::charge);
    watched.isSuperState = true;
    watched.StopForStateOB();
    EXPECT_FALSE(watched.isSuperState);
}

TEST_F(MonterTypeTest, AKnockBackWithoutFlyingAlwaysSlidesAwayFromThePlayersSide) {
    auto monster = Sword(40.0f);
    monster->IsJituiAndJifei = false;
    // The push points towards smaller z, yet the monster must end beyond 40, so the sign of the
    // push does not decide the direction.
    monster->BreakV3 = {0.0f, 0.0f, -5.0f};
    monster->GetMonterType()->BeatBack();
    EXPECT_GT(monster->GetPos().z, 40.0f);
}

}  // namespace

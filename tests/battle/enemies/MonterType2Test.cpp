/*
 * Drives a shooter monster through its attack choice, its shots and the timed return of its
 * projectiles. Tests set the target, state and flags by hand and then call the behaviour's steps:
 * a choice method sets attackType, EventGamePlay acts on it, and EventEnd closes the special
 * attack. Shots are counted through Out, which lists the active copies of a named pool, and
 * RunSeconds moves time on so that delayed returns come due. Draws are scripted where a choice
 * needs them, and an empty script stands where none is expected.
 */
#include "battle/enemies/MonterType2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/enemies/RangedMonsterFixture.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// The raw value that makes Random::Value() return about `value` (0 to 1).
uint64_t RawForValue(float value) {
    // The value becomes a 24-bit integer shifted into the top of the 64-bit word, with the lower
    // 40 bits left zero. For 0.6 that is about 10066329 out of 16777215. The cast truncates, so
    // the result can fall slightly short and checks on it need a tolerance.
    return static_cast<uint64_t>(value * 16777215.0f) << 40;
}

class ShooterMonsterTest : public RangedMonsterFixture {
protected:
    std::shared_ptr<Monter> Shooter(float z, float scale = 1.3f) {
        return Ranged<MonterType2>(MonterArmyType::eArmyShooter_2, z, scale);
    }
    static MonterType2& B(const MonterBase& monter) { return As<MonterType2>(monter); }
};

TEST_F(ShooterMonsterTest, TheArrowTemplatesFollowTheMonsterLevelHeldToOneToThree) {
    // The steps are fifteen levels wide: 14.9 gives 1, 15 gives 2 and 30 gives 3. The lowest index
    // is 1, not 0, and negative levels are held there.
    const std::pair<float, int32_t> cases[] = {{0.0f, 1},  {14.9f, 1}, {15.0f, 2}, {29.0f, 2},  {30.0f, 3},
                                               {44.0f, 3}, {45.0f, 3}, {90.0f, 3}, {-14.0f, 1}, {-40.0f, 1}};
    for (const auto& [grade, index] : cases)
        EXPECT_EQ(MonterType2::TemplateIndex(grade), index) << "level " << grade;
    // Every level's special and elite arrow exists, so the key paths built from it resolve.
    for (const float grade : {-40.0f, 0.0f, 20.0f, 35.0f, 80.0f}) {
        // The level is set before the behaviour is constructed and its templates are looked up.
        // Level 20 has index 2, so both names must end in 2; -40 and 80 end in the limits 1 and 3.
        LevelIncreNumManager::m_Instance()->MonsterGrade = grade;
        MonterType2 behaviour;
        const GameObject* special = behaviour.Monterflybow2();
        const GameObject* elite = behaviour.MonterJingFly();
        ASSERT_NE(special, nullptr) << "level " << grade;
        ASSERT_NE(elite, nullptr) << "level " << grade;
        const std::string j = std::to_string(MonterType2::TemplateIndex(grade));
        EXPECT_EQ(special->Name(), "monterflybow" + j);
        EXPECT_EQ(elite->Name(), "jingyingguai_gongjian_" + j);
    }
}

TEST_F(ShooterMonsterTest, ARaiderInRangeAttacksAfterItsDelayAndDrawsTheNextOne) {
    struct Case {
        const char* name;
        bool tuxi;
        float unitZ;  // the shooter stands at 30 with range 5
        float delay;
        bool attacks;
    };
    // The units end up 3, 4 and 10 away from the shooter, so only the last one is beyond its
    // range.
    const Case cases[] = {
        {"no delay: at once", false, 27.0f, 0.0f, true},
        {"a short delay", false, 27.0f, 0.1f, true},
        {"nearly the whole half second", false, 26.0f, 0.49f, true},
        {"a tower assault waits the same", true, 27.0f, 0.2f, true},
        {"out of range: never", false, 20.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mode().playBaseList.clear();
        Mode().monterBaseList.clear();
        std::shared_ptr<Play> unit = Unit(ArmyType::eArmyMill_4, c.unitZ);
        std::shared_ptr<Monter> shooter = Shooter(30.0f);
        (c.tuxi ? shooter->Is_tuxi : shooter->Is_qixi) = true;
        shooter->mPlayBase = unit;
        shooter->stateType = PlayStateType::charge;
        MonterType2& b = B(*shooter);
        // The wait is timeAttack climbing towards timeAttackRandom. Setting both by hand starts
        // each row at zero with a known delay instead of a drawn one.
        b.timeAttack = 0.0f;
        b.timeAttackRandom = c.delay;
        const float dt = Time::DeltaTime();
        // The frames the delay takes, and one more for the sum's rounding.
        const int32_t frames = static_cast<int32_t>(std::ceil(c.delay / dt)) + 1;
        int32_t attackedAt = -1;
        // This value feeds the draw of the next delay: 0.6 × 0.5 gives the 0.3 checked below.
        Script({RawForValue(0.6f)});
        // The loop goes on past the limit checked below, so a late attack is recorded and fails
        // the upper bound instead of looking like no attack.
        for (int32_t frame = 0; frame < frames + 2 && attackedAt < 0; ++frame) {
            b.Eguard_Charg();
            if (shooter->stateType == PlayStateType::attack) attackedAt = frame;
        }
        Random::SetSource(nullptr);
        // Out of range the timer must not run either, so time spent far from the target does not
        // count towards the delay.
        if (!c.attacks) {
            EXPECT_EQ(attackedAt, -1);
            EXPECT_FLOAT_EQ(b.timeAttack, 0.0f);
            continue;
        }
        ASSERT_GE(attackedAt, 0);
        // attackedAt counts from zero, so one is added to get the frames waited. Were the step
        // 0.02 s, an attack at index 24 for a delay of 0.49 would have waited 0.5 s.
        EXPECT_GE(static_cast<float>(attackedAt + 1) * dt, c.delay - 1e-4f) << "not before the delay";
        EXPECT_LE(attackedAt, frames);
        EXPECT_FLOAT_EQ(b.timeAttack, 0.0f);
        EXPECT_NEAR(b.timeAttackRandom, 0.3f, 1e-5f) << "drawn anew from [0, 0.5)";
    }
}

TEST_F(ShooterMonsterTest, TheFanStrikeHurtsEveryUnitWithinFiveAndTwentyTwoAndAHalfDegreesAhead) {
    struct Case {
        const char* name;
        float distance;
        float degrees;  // off the shooter's forward
        bool hit;
    };
    // Both limits are tested from either side: 22 and 23.5 degrees around 22.5, and 4.9 and 5.1
    // around the reach of 5. The unit behind is well within reach, so only its direction can
    // exclude it.
    const Case cases[] = {
        {"straight ahead", 3.0f, 0.0f, true},
        {"at the fan's edge", 4.9f, 22.0f, true},
        {"just outside the fan", 3.0f, 23.5f, false},
        {"beyond its reach", 5.1f, 0.0f, false},
        {"behind", 2.0f, 180.0f, false},
    };
    std::vector<std::shared_ptr<Play>> units;
    for (const Case& c : cases) {
        // The shooter at z 40 faces the player's side (−z).
        const float rad = c.degrees * Mathf::kDeg2Rad;
        // The units stay on the field together, so a single strike is judged against all the rows.
        // For 4.9 at 22 degrees the position comes to about x 1.84, z 35.46.
        units.push_back(Unit(ArmyType::eArmyMill_4, 40.0f - c.distance * std::cos(rad)));
        units.back()->GetTrs()->SetPosition(
            {c.distance * std::sin(rad), 0.0f, 40.0f - c.distance * std::cos(rad)});
    }
    std::shared_ptr<Play> target = Unit(ArmyType::eArmyMill_4, 30.0f);
    // This puts the target about 12.8 away from the shooter, so the strike has to find its victims
    // by position and not through mPlayBase.
    target->GetTrs()->SetPosition({-8.0f, 0.0f, 30.0f});
    std::shared_ptr<Monter> shooter = Shooter(40.0f);
    shooter->GetTrs()->SetRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f));
    shooter->mPlayBase = target;
    // Type 102 is the fan strike; setting it directly avoids having to draw a super first.
    B(*shooter).attackType = 102;
    B(*shooter).EventGamePlay();
    for (size_t i = 0; i < units.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_FLOAT_EQ(units[i]->mMaxHP - units[i]->mHP, cases[i].hit ? 12.0f : 0.0f);
    }
    EXPECT_FLOAT_EQ(target->mHP, target->mMaxHP) << "its own target stood outside the fan";
    const GameObject* flash = B(*shooter).MonterSkillSuper2();
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(flash->ActiveSelf());
    // The extra 0.1 s takes the clock past the end of the flash instead of landing on it.
    RunSeconds(MonterType2::kFanFlashSeconds + 0.1);
    EXPECT_FALSE(flash->ActiveSelf()) << "the flash goes out again";
}

TEST_F(ShooterMonsterTest, OnlyTheGuardStancesChoiceUsesSupers) {
    struct Case {
        const char* name;
        float scale;
        bool elite;
        std::vector<uint64_t> draws;
        const char* flag;
        int32_t attackType;
    };
    // The first draw out of 3 decides between a shot and a super. An elite supers on 0 but not on
    // 1, while the leader rows do so on 2 and 1. The second draw is taken for a super and added to
    // 100, so RawFor(2, 3) gives 102. The animator flag is Super0 in each super row, so attackType
    // alone tells the kinds apart.
    const Case cases[] = {
        {"an ordinary shooter shoots on draw 0", 1.3f, false, {RawFor(0, 3)}, "Attack", 0},
        {"an elite on draw 0 supers", 1.3f, true, {RawFor(0, 3), RawFor(2, 3)}, "Super0", 102},
        {"an elite on draw 1 shoots", 1.3f, true, {RawFor(1, 3)}, "Attack", 0},
        {"a leader always supers", Monter::kBigScale, false, {RawFor(2, 3), RawFor(0, 3)}, "Super0", 100},
        {"a leader's other projectile",
         Monter::kBigScale,
         false,
         {RawFor(1, 3), RawFor(1, 3)},
         "Super0",
         101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mode().playBaseList.clear();
        Mode().monterBaseList.clear();
        std::shared_ptr<Play> unit = Unit(ArmyType::eArmyMill_4, 27.0f);
        std::shared_ptr<Monter> shooter = Shooter(30.0f, c.scale);
        if (c.elite) shooter->Is_jingying = true;
        shooter->mPlayBase = unit;
        shooter->stateType = PlayStateType::attack;
        MonterType2& b = B(*shooter);
        // The choice uses up Is_Attack by clearing it, which is why the flag is raised here and
        // again before the second choice.
        b.ATTACK = true;
        b.Is_Attack = true;
        Script(c.draws);
        b.Eguard_Attack();
        Random::SetSource(nullptr);
        EXPECT_TRUE(FlagOn(*shooter, c.flag));
        EXPECT_EQ(b.attackType, c.attackType);
        EXPECT_FALSE(b.Is_Attack);

        // Under the attack stance the same shooter shoots its arrow without a draw.
        b.Is_Attack = true;
        Script({});
        b.Eattack_Attack();
        Random::SetSource(nullptr);
        EXPECT_EQ(b.attackType, 0);
        EXPECT_EQ(b.enemyPos, unit->GetPos());
    }
}

TEST_F(ShooterMonsterTest, AShooterOutOfRangeAtItsHitStillShootsThenClosesIn) {
    // The scale decides which arrow flies: a leader's comes from the elite pool, whose suffix 1 is
    // the index for levels below 15. Comparing the floats with == works because both sides come
    // from the same constant.
    for (const float scale : {1.3f, Monter::kBigScale}) {
        const bool elite = scale == Monter::kBigScale;
        SCOPED_TRACE(elite ? "the elite arrow" : "the arrow");
        Mode().playBaseList.clear();
        Mode().monterBaseList.clear();
        std::shared_ptr<Play> unit = Unit(ArmyType::eArmyMill_4, 20.0f);
        std::shared_ptr<Monter> shooter = Shooter(30.0f, scale);
        shooter->mPlayBase = unit;
        shooter->stateType = PlayStateType::attack;
        MonterType2& b = B(*shooter);
        b.attackIs = true;
        b.attackType = 0;
        const std::string pool = elite ? "jingyingguai_gongjian_1" : "monterflybow";
        // A copy fired in the earlier pass may still be out, so the check is for growth by one and
        // not for a fixed number.
        const size_t before = Out(pool).size();
        b.EventGamePlay();
        EXPECT_EQ(Out(pool).size(), before + 1) << "the shot flies";
        // The test still holds the unit here, so an expired mPlayBase means that the shooter has
        // let its target go, not that the unit was destroyed.
        EXPECT_TRUE(shooter->mPlayBase.expired());
        EXPECT_EQ(shooter->stateType, PlayStateType::charge);
        EXPECT_FALSE(b.attackIs) << "the readiness wait starts over";
    }
}

TEST_F(ShooterMonsterTest, ADelayedReturnLeavesACopyThatServesANewUse) {
    std::shared_ptr<Play> unit = Unit(ArmyType::eArmyMill_4, 27.0f);
    std::shared_ptr<Monter> shooter = Shooter(30.0f, Monter::kBigScale);
    shooter->mPlayBase = unit;
    MonterType2& b = B(*shooter);
    for (const bool reused : {false, true}) {
        SCOPED_TRACE(reused ? "given back early and taken again" : "left alone");
        b.attackType = 0;
        b.EventGamePlay();
        std::vector<GameObject*> out = Out("jingyingguai_gongjian_1");
        ASSERT_EQ(out.size(), 1u);
        GameObject* arrow = out.front();
        if (reused) {
            // The copy goes back by hand at 0.5 s and is taken again while the return planned for
            // the first shot is still pending.
            RunSeconds(0.5);
            PoolManager::Instance()->Unspawn(arrow);
            ASSERT_EQ(PoolManager::Instance()->Spawn(b.MonterJingFly()), arrow)
                << "the same copy serves again";
        }
        // Subtracting the 0.5 s already run makes both passes end 0.1 s after the shot's return
        // time. A return that looked only at the object, and not at which use it was made for,
        // would switch off the reused copy.
        RunSeconds(MonterType2::kEliteArrowSeconds + 0.1 - (reused ? 0.5 : 0.0));
        EXPECT_EQ(arrow->ActiveSelf(), reused) << "the return was made for the first use only";
        PoolManager::Instance()->Unspawn(arrow);
    }
}

TEST_F(ShooterMonsterTest, ALeaderFiresItsSpecialArrowOnceDownTheLane) {
    std::shared_ptr<Play> unit = Unit(ArmyType::eArmyMill_4, 27.0f);
    std::shared_ptr<Monter> shooter = Shooter(30.0f, Monter::kBigScale);
    ASSERT_TRUE(shooter->Is_Special);
    Battle().monterStateType = MonterStateType::eAttack;
    MonterType2& b = B(*shooter);
    shooter->mPlayBase = unit;
    shooter->stateType = PlayStateType::charge;
    // The order of these calls is the rule under test. A charge call before any attack state must
    // not start the special, one call in the attack state unlocks it, and the next charge call
    // starts it and sets type 3 in the same step.
    b.attackGame();
    EXPECT_NE(shooter->stateType, PlayStateType::runAttack) << "held back until its first attack state";
    shooter->stateType = PlayStateType::attack;
    b.attackGame();
    shooter->stateType = PlayStateType::charge;
    b.Is_Attack = true;
    b.attackGame();
    ASSERT_EQ(shooter->stateType, PlayStateType::runAttack);
    EXPECT_EQ(b.attackType, 3);
    EXPECT_NEAR(shooter->GetTrs()->EulerAngles().y, 180.0f, 0.01f) << "facing the player's side";
    b.EventGamePlay();
    EXPECT_EQ(Out("monterflybow1").size(), 1u);
    // EventEnd spends the special by clearing Is_Special, so the later charge call cannot start it
    // again. The arrow goes back separately, once kSpecialArrowSeconds have run.
    b.EventEnd();
    EXPECT_FALSE(shooter->Is_Special);
    EXPECT_EQ(shooter->stateType, PlayStateType::charge);
    b.attackGame();
    EXPECT_NE(shooter->stateType, PlayStateType::runAttack) << "never again";
    RunSeconds(MonterType2::kSpecialArrowSeconds + 0.1);
    EXPECT_TRUE(Out("monterflybow1").empty()) << "back in its pool";
}

}  // namespace

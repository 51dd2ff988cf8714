/*
 * Pits one sword monster against one player unit and pins down what its draws, blows and crashes
 * do to the pair. Engage builds the duel, Script supplies the raw values that random draws consume
 * in order, and the test then calls behaviour methods directly, without running frames. Table
 * tests clear both unit lists and engage afresh for each row, so damage and state do not leak from
 * one row to the next. Scripted rows hand the random source back before their checks.
 */
#include "battle/enemies/MonterType1.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/enemies/MonsterFixture.h"
#include "battle/units/PlayType.h"
#include "data/PlayerDate.h"

using namespace engine;

namespace {

class SwordMonsterTest : public MonsterFixture {
protected:
    // The base set-up runs first, so the level assigned below is the one each test starts with.
    void SetUp() override {
        MonsterFixture::SetUp();
        // Beyond the gentle first levels, where every hit on a unit is 1.
        PlayerDate::mPlayLevel = 20;
    }
    // The struck unit's own draws (its push and its death style), room enough for them.
    const std::vector<uint64_t> kUnitsOwnDraws{RawFor(0, 10), RawFor(0, 10), RawFor(0, 10)};
    // A sword monster at z 21 facing a player miner at z 20.5 (in reach), the miner its target.
    void Engage(float scale = 1.3f) {
        // The distance of 0.5 lies inside the range of 1, so a blow lands unless a test moves the
        // unit. The fixture stores the unit because the monster's mPlayBase can expire and does
        // not keep it alive.
        unit_ = Unit(ArmyType::eArmyMill_4, 20.5f);
        monster_ = Sword(21.0f, scale);
        monster_->mPlayBase = unit_;
        monster_->mAttackRang = 1.0f;
    }
    bool FlagOn(const char* flag) const { return monster_->GetAnimator()->GetBool(flag); }

    std::shared_ptr<Play> unit_;
    std::shared_ptr<Monter> monster_;
};

TEST_F(SwordMonsterTest, TheRunThroughTemplateFollowsTheMonsterLevelHeldToThreeKinds) {
    // Each kind spans fifteen levels: 14.9 still gives 0, 15 gives 1 and 30 gives 2. From 45 on
    // the index stays at 2, and a negative level gives 0 rather than a negative index.
    const std::pair<float, int32_t> cases[] = {{0.0f, 0},  {14.9f, 0}, {15.0f, 1},  {29.0f, 1}, {30.0f, 2},
                                               {44.0f, 2}, {45.0f, 2}, {100.0f, 2}, {-20.0f, 0}};
    for (const auto& [grade, index] : cases)
        EXPECT_EQ(MonterType1::TemplateIndex(grade), index) << "level " << grade;
}

TEST_F(SwordMonsterTest, TheAttackChoiceDrawsItsBlowOrASuperForALeader) {
    struct Case {
        const char* name;
        float scale;
        bool eliteOnly;
        std::vector<uint64_t> draws;
        const char* flag;
        int32_t attackType;
        bool super;
    };
    // The first value answers a draw out of 2, the second a draw out of 10 for a blow or out of 3
    // for a super. An r of 8 or 9 gives the heavy blow, 5 and 7 give Attack1, 4 and 0 give
    // Attack4. A super's draw is added to 100, so RawFor(2, 3) ends as type 102 with flag Super2.
    const Case cases[] = {
        {"r 9: the heavy blow", 1.3f, false, {RawFor(1, 2), RawFor(9, 10)}, "Attack2", 1, false},
        {"r 8: the heavy blow", 1.3f, false, {RawFor(1, 2), RawFor(8, 10)}, "Attack2", 1, false},
        {"r 7: a blow", 1.3f, false, {RawFor(1, 2), RawFor(7, 10)}, "Attack1", 0, false},
        {"r 5: a blow", 1.3f, false, {RawFor(1, 2), RawFor(5, 10)}, "Attack1", 0, false},
        {"r 4: the other blow", 1.3f, false, {RawFor(1, 2), RawFor(4, 10)}, "Attack4", 0, false},
        {"an elite on draw 0", 1.3f, true, {RawFor(0, 2), RawFor(1, 3)}, "Super1", 101, true},
        {"an elite on draw 1 blows", 1.3f, true, {RawFor(1, 2), RawFor(0, 10)}, "Attack4", 0, false},
        {"a leader always supers",
         Monter::kBigScale,
         false,
         {RawFor(1, 2), RawFor(2, 3)},
         "Super2",
         102,
         true},
        {"a leader's first super",
         Monter::kBigScale,
         false,
         {RawFor(0, 2), RawFor(0, 3)},
         "Super0",
         100,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mode().playBaseList.clear();
        Mode().monterBaseList.clear();
        Engage(c.scale);
        // At the ordinary scale this flag makes a super possible, but only when the first draw is
        // 0; a leader gets one on a 1 as well.
        if (c.eliteOnly) monster_->Is_jingying = true;
        Script(c.draws);
        Behaviour(*monster_).attack();
        Random::SetSource(nullptr);
        EXPECT_TRUE(FlagOn(c.flag));
        EXPECT_EQ(Behaviour(*monster_).attackType, c.attackType);
        EXPECT_EQ(Behaviour(*monster_).isSuperState, c.super);
    }
}

TEST_F(SwordMonsterTest, ABlowsOutcomeDrawDecidesItsDamageAndKnock) {
    struct Case {
        const char* name;
        int32_t attackType;
        int32_t g;  // -1: the heavy blow has no outcome draw
        bool targetInSuper;
        float damage;
        bool knocked, flying;
    };
    // The plain blow costs 10 and the stronger outcomes 15. The super-state rows separate damage
    // from movement: on g 9 the unit loses nothing yet is still knocked, while g 3 and the heavy
    // blow do not put it in beatBack.
    const Case cases[] = {
        {"g 9 pushes back", 0, 9, false, 15.0f, true, false},
        // A unit in its super state takes no damage by its own rules, but g 9 still pushes it back.
        {"g 9 pushes back a unit in its super state too", 0, 9, true, 0.0f, true, false},
        {"g 7: the plain blow", 0, 7, false, 10.0f, false, false},
        {"g 6: the plain blow", 0, 6, false, 10.0f, false, false},
        {"g 5 knocks flying", 0, 5, false, 15.0f, true, true},
        {"g 3 on a unit in its super state", 0, 3, true, 0.0f, false, false},
        {"the heavy blow knocks flying", 1, -1, false, 15.0f, true, true},
        {"the heavy blow spares a super", 1, -1, true, 0.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mode().playBaseList.clear();
        Mode().monterBaseList.clear();
        Engage();
        unit_->GetPlayType()->isSuperState = c.targetInSuper;
        Behaviour(*monster_).attackType = c.attackType;
        // Order matters, because the draws are consumed in sequence: hit sound, outcome, then the
        // struck unit's own. A heavy blow draws no outcome, so adding one would shift its value
        // onto the unit's draws.
        std::vector<uint64_t> draws{RawFor(0, 10)};  // the hit sound
        if (c.g >= 0) draws.push_back(RawFor(static_cast<uint64_t>(c.g), 10));
        draws.insert(draws.end(), kUnitsOwnDraws.begin(), kUnitsOwnDraws.end());
        Script(draws);
        const float before = unit_->mHP;
        Behaviour(*monster_).EventGamePlay();
        Random::SetSource(nullptr);
        EXPECT_FLOAT_EQ(before - unit_->mHP, c.damage);
        EXPECT_EQ(unit_->stateType == PlayStateType::beatBack, c.knocked);
        // IsJituiAndJifei tells a flight from a mere push, so it is compared only for a unit that
        // was knocked.
        if (c.knocked) {
            EXPECT_EQ(unit_->IsJituiAndJifei, c.flying);
        }
    }
}

TEST_F(SwordMonsterTest, ABlowOutOfReachOnlyWhooshes) {
    Engage();
    // At z 18 the unit is 3 away from the monster at 21, three times its range, so the blow must
    // cost it nothing.
    unit_->GetTrs()->SetPosition({0.0f, 0.0f, 18.0f});
    Behaviour(*monster_).attackType = 0;
    Script({});
    Behaviour(*monster_).EventGamePlay();
    EXPECT_FLOAT_EQ(unit_->mHP, unit_->mMaxHP);
}

TEST_F(SwordMonsterTest, ACrashLandsByItsStanceAndDraw) {
    struct Case {
        const char* name;
        bool guard;
        int32_t c;
        float damage;  // of a unit with 100 HP (80 left), attack 10
    };
    // With 80 of 100 hit points left, the possible bases give different numbers: 80 is the current
    // value, 20 a fifth of the maximum, 50 half of it. The rows at 2 and 29 hold both ends of the
    // middle band, and 1 and 30 sit just outside it.
    const Case cases[] = {
        {"c 1: the whole current HP", false, 1, 80.0f},
        {"c 2: a fifth of the maximum", false, 2, 20.0f},
        {"c 29: a fifth of the maximum", false, 29, 20.0f},
        {"c 30: the target's own attack", false, 30, 10.0f},
        {"guard: half the maximum", true, -1, 50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mode().playBaseList.clear();
        Mode().monterBaseList.clear();
        Engage();
        unit_->mHP = 80.0f;
        Battle().monterStateType = c.guard ? MonterStateType::eGuard : MonterStateType::eAttack;
        monster_->stateType = PlayStateType::crash;
        std::vector<uint64_t> draws = kUnitsOwnDraws;
        // The draw out of 100 comes before the unit's own. The guard stance takes no such draw, so
        // its script starts with the unit's values.
        if (!c.guard) draws.insert(draws.begin(), RawFor(static_cast<uint64_t>(c.c), 100));
        Script(draws);
        // Each stance has its own entry method, so the one called here has to match the
        // monterStateType set above.
        if (c.guard) {
            Behaviour(*monster_).eGuardGame();
        } else {
            Behaviour(*monster_).attackGame();
        }
        Random::SetSource(nullptr);
        EXPECT_FLOAT_EQ(80.0f - unit_->mHP, c.damage);
        EXPECT_EQ(unit_->stateType, PlayStateType::blowUp);
        EXPECT_EQ(monster_->stateType, PlayStateType::charge);
    }
}

TEST_F(SwordMonsterTest, ALeaderRunsThroughOnceAfterItsFirstAttackState) {
    Engage(Monter::kBigScale);
    EXPECT_TRUE(monster_->Is_Special);
    monster_->stateType = PlayStateType::attack;
    Battle().monterStateType = MonterStateType::eAttack;
    // This call in the attack state takes the leader's two draws, 1 out of 2 and then 0 out of 3.
    // The charge call that follows is the one expected to turn into runAttack.
    Script({RawFor(1, 2), RawFor(0, 3)});
    Behaviour(*monster_).attackGame();
    Random::SetSource(nullptr);
    monster_->stateType = PlayStateType::charge;
    Behaviour(*monster_).attackGame();
    EXPECT_EQ(monster_->stateType, PlayStateType::runAttack) << "after its first attack state";
    // Called again in runAttack, the method sets attack type 4. EventEnd then clears Is_Special,
    // which is how the run is spent, and puts the leader back to charge.
    Behaviour(*monster_).attackGame();
    EXPECT_EQ(Behaviour(*monster_).attackType, 4);
    Behaviour(*monster_).EventEnd();
    EXPECT_FALSE(monster_->Is_Special);
    EXPECT_EQ(monster_->stateType, PlayStateType::charge);
}

}  // namespace

/*
 * Exercises the fourth boss by calling its stance methods and clip events directly, with its
 * random draws scripted, and checks the crash, the blows and what arms the next blow. Charging
 * builds the common starting point, and each test then changes the few fields its case is about.
 * The boss's index in the monster list and the stance held by Battle() are inputs as well, so the
 * cases clear the lists before building a new boss. A script is set after the set-up and removed
 * right after the call under test, which keeps its draws for that call.
 */
#include "battle/enemies/MonterTypeBoss4.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/enemies/BossFixture.h"
#include "battle/units/PlayGuardTower.h"

using namespace engine;

namespace {

class FourthBossTest : public BossFixture {
protected:
    void SetUp() override {
        BossFixture::SetUp();
        Battle().monterStateType = MonterStateType::eAttack;
        headquarters_ =
            PlayGuardTower::Create(GameObject::Create("headquarters"), 1000.0f, 10.0f, {0, 0, 15.8f});
    }
    // A bound fourth boss in the attack stance at z 40, charging, with a unit target 5 ahead (out of
    // its reach of 2) and the headquarters standing.
    std::shared_ptr<Monter> Charging(int32_t monstersBefore = 0) {
        // These monsters enter the list before the boss, so the boss ends up with the index
        // monstersBefore, which decides whether it may roll for a crash.
        for (int32_t i = 0; i < monstersBefore; ++i)
            Foe(MonterArmyType::eArmySword_1, 70.0f);
        std::shared_ptr<Monter> boss = Boss<MonterTypeBoss4>();
        boss->SetGuard(headquarters_, nullptr);
        boss->mPlayBase = UnitAt(0.0f, 35.0f);
        boss->mRayDistans = 0.0f;
        MonterTypeBoss4& four = Of<MonterTypeBoss4>(*boss);
        // Current and remembered stance and state are set to the same values, so a test that calls
        // attackGame directly begins with no change pending.
        four.lastArmyStateType = four.newLastArmStateType = MonterStateType::eAttack;
        boss->stateType = four.lastPlayStateType = PlayStateType::charge;
        return boss;
    }
    void Clear() {
        Mode().playBaseList.clear();
        Mode().monterBaseList.clear();
    }

    std::shared_ptr<PlayGuardTower> headquarters_;
};

TEST_F(FourthBossTest, ItSetsUpTheBossBarAtStart) {
    Boss<MonterTypeBoss4>();
    // The second value is the boss's full 1000 HP; a count of 1 also rules out a repeated set-up.
    EXPECT_EQ(Count("InitBossHp(4,1000)"), 1);
}

TEST_F(FourthBossTest, CrashRollsNeedTheArmingAFrontPlaceAndFewRolls) {
    struct Case {
        const char* name;
        bool armed;
        float sinceRearm;  // seconds since lastTime
        int32_t before;    // monsters listed ahead of the boss
        int32_t rolls;     // crashNum before
        int32_t draw;      // -1: no roll expected
        bool crash;
    };
    // A draw of 8 or 9 out of ten starts the crash and 7 does not. Index 5 may still roll and
    // index 6 may not. Re-arming needs strictly more than 10 s: 10.0 is refused and 10.5 accepted.
    const Case cases[] = {
        {"armed, draw 8: crash", true, 0.0f, 0, 0, 8, true},
        {"armed, draw 9: crash", true, 0.0f, 0, 1, 9, true},
        {"armed, draw 7: no crash", true, 0.0f, 0, 0, 7, false},
        {"two rolls since the last sit: none", true, 0.0f, 0, 2, -1, false},
        {"sixth in the list: no roll", true, 0.0f, 6, 0, -1, false},
        {"fifth in the list rolls", true, 0.0f, 5, 0, 8, true},
        {"spent, 10 s on: not yet armed", false, 10.0f, 0, 0, -1, false},
        {"spent, past 10 s: armed again", false, 10.5f, 0, 0, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        const std::shared_ptr<Monter> boss = Charging(c.before);
        MonterTypeBoss4& four = Of<MonterTypeBoss4>(*boss);
        four.IsCrash = c.armed;
        four.crashNum = c.rolls;
        // The clock is left alone; the last arming is moved back instead, which gives the wanted
        // age at once.
        four.lastTime = Time::Elapsed() - c.sinceRearm;
        // Cases without a roll get an empty script, and the unchanged crashNum below shows that no
        // roll was counted.
        Script(c.draw >= 0 ? std::vector<uint64_t>{RawFor(static_cast<uint64_t>(c.draw), 10)}
                           : std::vector<uint64_t>{});
        four.attackGame();
        Random::SetSource(nullptr);
        EXPECT_EQ(boss->stateType == PlayStateType::crash, c.crash);
        // A failed roll costs as much as a crash: with draw 7 the count still rises by one and the
        // arming is gone.
        EXPECT_EQ(four.crashNum, c.rolls + (c.draw >= 0 ? 1 : 0));
        if (c.draw >= 0) {
            EXPECT_FALSE(four.IsCrash) << "a roll uses up the arming";
        }
    }
}

TEST_F(FourthBossTest, ACrashThatReachesItsTargetDealsItsHpInAttackAndTheAttackInGuard) {
    for (const bool guard : {false, true}) {
        SCOPED_TRACE(guard ? "guard" : "attack");
        Clear();
        const std::shared_ptr<Monter> boss = Charging();
        const std::shared_ptr<Play> unit = UnitAt(0.0f, 39.0f);
        // 80 HP differs from the boss's attack of 10, so the two damage rules cannot be mistaken
        // for each other: the attack stance takes all 80, the guard stance 10.
        unit->mHP = 80.0f;
        boss->mPlayBase = unit;
        MonterTypeBoss4& four = Of<MonterTypeBoss4>(*boss);
        // Starts in the middle of a crash with the unit 1 ahead, inside the reach of 2, so a
        // single call has to land it and return the boss to charging.
        boss->stateType = four.lastPlayStateType = PlayStateType::crash;
        if (guard) {
            Battle().monterStateType = MonterStateType::eGuard;
            // Charging left this at the attack stance, so the guard case moves it together with
            // the stance in Battle() before calling eGuardGame.
            four.newLastArmStateType = MonterStateType::eGuard;
            four.eGuardGame();
        } else {
            Battle().monterStateType = MonterStateType::eAttack;
            four.attackGame();
        }
        EXPECT_FLOAT_EQ(80.0f - unit->mHP, guard ? 10.0f : 80.0f);
        EXPECT_EQ(unit->stateType, PlayStateType::blowUp);
        EXPECT_EQ(boss->stateType, PlayStateType::charge);
    }
}

TEST_F(FourthBossTest, ABlowsDrawDecidesItsDamageAndKnockBack) {
    struct Case {
        const char* name;
        int32_t kind;
        int32_t r;  // -1: no draw
        float damage;
        bool knocked, flying;
    };
    // Heavy means one and a half times the attack, 10 * 1.5 = 15. For the first kind, 5 throws the
    // unit into the air, 9 pushes it along the ground, and 6 and 8 do neither.
    const Case cases[] = {
        {"r 5: heavy and flying", 0, 5, 15.0f, true, true},
        {"r 6: plain", 0, 6, 10.0f, false, false},
        {"r 8: plain", 0, 8, 10.0f, false, false},
        {"r 9: heavy and pushed", 0, 9, 15.0f, true, false},
        {"the second blow: heavy and flying", 1, -1, 15.0f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        const std::shared_ptr<Monter> boss = Charging();
        const std::shared_ptr<Play> unit = UnitAt(0.0f, 39.0f);
        boss->mPlayBase = unit;
        MonterTypeBoss4& four = Of<MonterTypeBoss4>(*boss);
        four.attackType = c.kind;
        // The first value is the blow's own draw; the three zeros stand ready for further draws
        // during the same event.
        if (c.r >= 0)
            Script({RawFor(static_cast<uint64_t>(c.r), 10), RawFor(0, 10), RawFor(0, 10), RawFor(0, 10)});
        const float before = unit->mHP;
        four.EventGamePlay();
        Random::SetSource(nullptr);
        EXPECT_FLOAT_EQ(before - unit->mHP, c.damage);
        EXPECT_EQ(unit->stateType == PlayStateType::beatBack, c.knocked);
        // The flying flag tells two kinds of knock-back apart, so it is read just for units that
        // were knocked back.
        if (c.knocked) {
            EXPECT_EQ(unit->IsJituiAndJifei, c.flying);
        }
        four.EventEnd();
        EXPECT_TRUE(four.Is_Attack) << "a unit blow arms the next";
    }
}

TEST_F(FourthBossTest, AStructureBlowWaitsForTheNextAttackState) {
    const std::shared_ptr<Monter> boss = Charging();
    MonterTypeBoss4& four = Of<MonterTypeBoss4>(*boss);
    // Cleared beforehand so that the check after EventEnd can tell the two rules apart: a blow on
    // a unit arms the next one here, a blow on the headquarters leaves the flag down.
    four.Is_Attack = false;
    four.attackType = 3;
    Battle().IsRelive = true;
    const float before = headquarters_->SetGetHp();
    four.EventGamePlay();
    EXPECT_LT(headquarters_->SetGetHp(), before);
    four.EventEnd();
    EXPECT_FALSE(four.Is_Attack);
}

}  // namespace

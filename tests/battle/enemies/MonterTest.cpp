/*
 * Checks how a monster takes hits, picks its death clip, leaves the battle and gets its elite
 * numbers, by calling Blood, ZhaDanBlood, GameAwardBlood and MonterDead and reading the state they
 * leave behind. Sword runs the 0.1 s a new monster needs to be bound, while NewSword returns it
 * unbound for tests that look at or change it before that. Hits that draw random numbers have
 * their draws scripted just before the call, in the order they are used. The battle and mode
 * objects are shared by the rows of a table, so counters are compared with their value before the
 * hit.
 */
#include "battle/enemies/Monter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/enemies/MonsterFixture.h"
#include "battle/units/Play.h"
#include "data/BattleConfig.h"
#include "engine/core/Quaternion.h"

using namespace engine;

namespace {

using MonterTest = MonsterFixture;

TEST_F(MonterTest, HitsGoThroughTheCounterRatesAndTheReductionUnlessTheMonsterIgnoresThem) {
    // A rate is added to the plain hit: 10 * (1 + 0.5) = 15 for the warrior and 10 * (1 + 4) = 50
    // for the archer. The differing rates show which one was applied.
    BattleConfig::Instance()->mHarmRate_Army1ToArmy1 = 0.5f;
    BattleConfig::Instance()->mHarmRate_Army1ToArmy2 = 4.0f;
    enum class By { None, Warrior, Archer };
    struct Case {
        const char* name;
        By by;
        MonterArmyType type;
        bool reduced, invincible, over, super, bound;
        // The draws are used in order, push first. A boss row scripts one draw fewer than the same
        // attacker needs against a sword monster.
        std::vector<uint64_t> draws;  // the warrior's push and death style
        float lost;
        // The battle's harm total is a whole number, so a loss of 7.5 HP adds 7.
        int32_t harm;
    };
    const std::vector<uint64_t> warriorDraws{RawFor(0, 10), RawFor(0, 10)};
    const Case cases[] = {
        {"a warrior's hit with its rate", By::Warrior, MonterArmyType::eArmySword_1, false, false, false,
         false, true, warriorDraws, 15.0f, 15},
        {"halved by the reduction", By::Warrior, MonterArmyType::eArmySword_1, true, false, false, false,
         true, warriorDraws, 7.5f, 7},
        {"an archer's hit with its rate",
         By::Archer,
         MonterArmyType::eArmySword_1,
         false,
         false,
         false,
         false,
         true,
         {},
         50.0f,
         50},
        {"a weapon without a unit",
         By::None,
         MonterArmyType::eArmySword_1,
         false,
         false,
         false,
         false,
         true,
         {},
         10.0f,
         10},
        {"a boss has no counter rate",
         By::Warrior,
         MonterArmyType::eArmyBoss_xingxing_6,
         false,
         false,
         false,
         false,
         true,
         {RawFor(0, 10)},
         10.0f,
         10},
        {"invincible",
         By::Warrior,
         MonterArmyType::eArmySword_1,
         false,
         true,
         false,
         false,
         true,
         {},
         0.0f,
         0},
        {"the fight is over",
         By::Warrior,
         MonterArmyType::eArmySword_1,
         false,
         false,
         true,
         false,
         true,
         {},
         0.0f,
         0},
        {"in a super attack",
         By::Warrior,
         MonterArmyType::eArmySword_1,
         false,
         false,
         false,
         true,
         true,
         {},
         0.0f,
         0},
        {"not bound yet",
         By::Warrior,
         MonterArmyType::eArmySword_1,
         false,
         false,
         false,
         false,
         false,
         {},
         0.0f,
         0},
    };
    auto warrior = Unit(ArmyType::eArmySword_1, 20.0f);
    auto archer = Unit(ArmyType::eArmyShooter_2, 20.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // IsEnd is true while the fight runs, as the row for a finished fight sets it to false. It
        // is put back here so that the next monster is made and bound in a running battle.
        Battle().IsEnd = true;
        auto monster = c.bound ? Sword(40.0f, 1.3f, c.type) : NewSword(40.0f, 1.3f, c.type);
        monster->Is_jianshang = c.reduced;
        monster->Is_wudi = c.invincible;
        // The super state sits on the behaviour and not on the monster, so a row that sets it
        // needs a bound monster.
        if (c.super) monster->GetMonterType()->isSuperState = true;
        Battle().IsEnd = !c.over;
        const int32_t harmBefore = Battle().harmEnd;
        // The script goes in only now, after the monster is made and bound, so that nothing before
        // the hit can use up its draws.
        Script(c.draws);
        PlayBase* attacker = c.by == By::Warrior  ? static_cast<PlayBase*>(warrior.get())
                             : c.by == By::Archer ? archer.get()
                                                  : nullptr;
        monster->Blood(10.0f, attacker);
        Random::SetSource(nullptr);
        EXPECT_FLOAT_EQ(100.0f - monster->Hp, c.lost);
        EXPECT_EQ(Battle().harmEnd - harmBefore, c.harm);
        EXPECT_EQ(Mode().Ismonter_blood, c.lost > 0.0f);
        // The flag stays on once a hit has cost HP; left set, it would fail the next row that
        // expects no loss.
        Mode().Ismonter_blood = false;
        Mode().monterBaseList.clear();
    }
}

TEST_F(MonterTest, AWarriorsHitPushesTheMonsterBackByItsDraw) {
    auto warrior = Unit(ArmyType::eArmySword_1, 20.0f);
    // Draws 5 and 6 lie on either side of the border between the short and the long push.
    for (const auto& [draw, push] : {std::pair{5, 0.5f}, std::pair{6, 1.0f}}) {
        auto monster = Sword(40.0f);
        // The second draw is for the death style, which a warrior's hit also picks even when the
        // monster survives.
        Script({RawFor(static_cast<uint64_t>(draw), 10), RawFor(0, 10)});
        monster->Blood(1.0f, warrior.get());
        Random::SetSource(nullptr);
        // The push goes towards +z, away from the player's side, so 40 becomes 40.5 or 41.
        EXPECT_FLOAT_EQ(monster->GetPos().z, 40.0f + push) << "draw " << draw;
    }
}

TEST_F(MonterTest, AMinerFleesAtAQuarterOfItsHpExceptOnASnatchLevel) {
    for (const auto level : {LevelAttackType::LevelAttack, LevelAttackType::LevelSnatch}) {
        LevelMessage::m_Instance()->mAttacktype = level;
        auto miner = Sword(40.0f, 1.3f, MonterArmyType::eArmyMill_4);
        // Of 100 HP this leaves 26, just above a quarter; the next hit of 1 leaves exactly 25,
        // which already counts. With no attacker there is no counter rate to change these numbers.
        miner->Blood(74.0f, nullptr);
        EXPECT_FALSE(miner->Is_kuangBingBreak);
        miner->Blood(1.0f, nullptr);
        EXPECT_EQ(miner->Is_kuangBingBreak, level != LevelAttackType::LevelSnatch) << "at exactly 25 %";
    }
}

TEST_F(MonterTest, TheLastHitChoosesTheDeathClip) {
    enum class By { Warrior, CrashingWarrior, ArcherBehind, ArcherAhead, Mage, Blast };
    struct Case {
        const char* name;
        By by;
        MonterArmyType type;
        // A crashing warrior needs only the push draw because the crash itself settles the clip.
        // Archers and blasts draw nothing.
        std::vector<uint64_t> draws;
        const char* clip;
    };
    const Case cases[] = {
        {"warrior, draw 5",
         By::Warrior,
         MonterArmyType::eArmySword_1,
         {RawFor(0, 10), RawFor(5, 10)},
         "Dead2"},
        {"warrior, draw 6",
         By::Warrior,
         MonterArmyType::eArmySword_1,
         {RawFor(0, 10), RawFor(6, 10)},
         "Dead"},
        {"crashing warrior", By::CrashingWarrior, MonterArmyType::eArmySword_1, {RawFor(0, 10)}, "Dead3"},
        {"archer from behind", By::ArcherBehind, MonterArmyType::eArmyShooter_2, {}, "Dead1"},
        {"archer ahead", By::ArcherAhead, MonterArmyType::eArmyShooter_2, {}, "Dead"},
        {"mage, draw 0", By::Mage, MonterArmyType::eArmyMaster_3, {RawFor(0, 10)}, "Dead2"},
        {"a blast", By::Blast, MonterArmyType::eArmySword_1, {}, "Dead1"},
        {"a boss always falls plainly", By::CrashingWarrior, MonterArmyType::eArmyBoss_jianshi_7, {}, "Dead"},
    };
    auto warrior = Unit(ArmyType::eArmySword_1, 20.0f);
    auto archer = Unit(ArmyType::eArmyShooter_2, 20.0f);
    auto mage = Unit(ArmyType::eArmyMaster_3, 20.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The type changes from row to row, but the fixture binds the same sword behaviour each
        // time, so the differences come from the type and the attacker.
        auto monster = Sword(40.0f, 1.3f, c.type);
        // The warrior is shared by all rows, so his state is set each time; a crash left over
        // would change the clip of a later row.
        warrior->stateType = c.by == By::CrashingWarrior ? PlayStateType::crash : PlayStateType::attack;
        // Monsters face the player's side (-z); an archer facing the same way shoots them from behind.
        archer->GetTrs()->SetRotation(
            Quaternion::Euler(0.0f, c.by == By::ArcherBehind ? 180.0f : 0.0f, 0.0f));
        Script(c.draws);
        switch (c.by) {
            case By::Warrior:
            case By::CrashingWarrior:
                // A hit of 1 does not kill, yet the clip is settled by then and can be read
                // without waiting for a death.
                monster->Blood(1.0f, warrior.get());
                break;
            case By::ArcherBehind:
            case By::ArcherAhead:
                monster->Blood(1.0f, archer.get());
                break;
            case By::Mage:
                monster->Blood(1.0f, mage.get());
                break;
            case By::Blast:
                monster->ZhaDanBlood(1.0f);
                break;
        }
        Random::SetSource(nullptr);
        EXPECT_EQ(monster->DeathClip(), c.clip);
    }
}

TEST_F(MonterTest, ADeadMonsterIsCountedBeyondZNineDissolvesAfterThreeSecondsAndIsPooledThreeSecondsLater) {
    for (const float z : {9.0f, 20.0f}) {
        SCOPED_TRACE(z);
        auto monster = Sword(z);
        // The second monster stays alive, so a list size of 1 shows that only the dead one was
        // taken out.
        auto other = Sword(45.0f);
        GameObject* body = monster->GetObj();
        const int32_t killsBefore = Mode().monterDeadNum;
        monster->Hp = 0.0f;
        // The second call must change nothing, or the kill would be counted twice.
        monster->MonterDead();
        monster->MonterDead();
        EXPECT_EQ(Mode().monterDeadNum - killsBefore, z > 9.0f ? 1 : 0) << "once, and only beyond z 9";
        EXPECT_EQ(Mode().monterBaseList.size(), 1u);
        // The clock is read on both sides of each border: 2.9 and 3.1 s for the start of the
        // dissolve, 5.8 and 6.1 s for the return to the pool.
        RunSeconds(2.9);
        EXPECT_EQ(DieOff(*monster), 0.0f);
        RunSeconds(0.2);
        EXPECT_GT(DieOff(*monster), 0.0f) << "dissolving from 3 s on";
        // While the dissolve runs, it is registered under the body, which is how a later owner of
        // the same object can be kept clear of it.
        EXPECT_EQ(GameManager::m_Instance()->coroutineDic.count(Ref<GameObject>(body)), 1u);
        RunSeconds(2.7);
        EXPECT_TRUE(body->ActiveSelf());
        RunSeconds(0.3);
        EXPECT_FALSE(body->ActiveSelf()) << "back in the pool at 6 s";
        EXPECT_EQ(body->GetTransform()->Position(), Monter::kParkedPos);
        // The dissolve value is still there after pooling, so a reused object would appear half
        // dissolved unless the next monster sets it back to 0.
        EXPECT_NEAR(DieOff(*monster), 0.91f, 1e-3f);

        // The next monster on the object is whole again.
        auto next = Sword(30.0f);
        EXPECT_EQ(next->GetObj(), body);
        EXPECT_EQ(DieOff(*next), 0.0f);
        EXPECT_EQ(GameManager::m_Instance()->coroutineDic.count(Ref<GameObject>(body)), 0u);
        Mode().monterBaseList.clear();
    }
}

TEST_F(MonterTest, ABigMonsterDissolvesHalfASecondAfterItsRemoval) {
    // The scale is the plain 1.3, at which a sword monster waits 3 s, so the early dissolve here
    // comes with the boss type.
    auto leader = Sword(30.0f, 1.3f, MonterArmyType::eArmyBoss_xingxing_6);
    leader->MonterDead();
    RunSeconds(0.45);
    EXPECT_EQ(DieOff(*leader), 0.0f);
    RunSeconds(0.1);
    EXPECT_GT(DieOff(*leader), 0.0f);
}

TEST_F(MonterTest, TheFirstThreeElitesTakeTheEliteSlotsAndLaterOnesKeepTheirOwn) {
    LevelMessage::m_Instance()->mAttacktype = LevelAttackType::LevelElite;
    Mode().jingYinv3 = {Vector3{1.0f, 0.0f, 60.0f}, Vector3{2.0f, 0.0f, 60.0f}, Vector3{3.0f, 0.0f, 60.0f}};
    std::vector<std::shared_ptr<Monter>> elites;
    for (int32_t i = 0; i < 4; ++i) {
        // NewSword is needed here because the slots are given out at binding: the end position set
        // below must be in place before that, so that the first three lose it and the fourth keeps
        // it.
        elites.push_back(NewSword(60.0f, Monter::kBigScale));
        elites.back()->mEndPos = {9.0f, 0.0f, 70.0f};
    }
    RunSeconds(0.12);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(elites[i]->mEndPos, Mode().jingYinv3[i]);
    EXPECT_EQ(elites[3]->mEndPos, (Vector3{9.0f, 0.0f, 70.0f}));
}

TEST_F(MonterTest, OnlyScaleOnePointEightMakesABigEliteWithDoubleAttackAndTwoAndAHalfTimesTheHp) {
    for (const float scale : {1.0f, 1.3f, Monter::kBigScale}) {
        SCOPED_TRACE(scale);
        auto monster = NewSword(40.0f, scale);
        // The scale has to equal kBigScale; 1.3 is larger than normal but still leaves attack at
        // 10 and HP at 100. At the big scale they become 20 and 250, and this holds before
        // binding.
        const bool big = scale == Monter::kBigScale;
        EXPECT_EQ(monster->Is_big, big);
        EXPECT_EQ(monster->Is_jingying, big);
        EXPECT_FLOAT_EQ(monster->mAttack, big ? 20.0f : 10.0f);
        EXPECT_FLOAT_EQ(monster->mMaxHp, big ? 250.0f : 100.0f);
        EXPECT_FLOAT_EQ(monster->Hp, monster->mMaxHp);
    }
}

TEST_F(MonterTest, ABlastAndTheAwardStrikeIgnoreTheDefencesButNotAFallenMonster) {
    auto monster = Sword(40.0f, 1.3f, MonterArmyType::eArmyMaster_3);
    monster->Is_wudi = true;
    monster->GetMonterType()->isSuperState = true;
    monster->ZhaDanBlood(30.0f);
    EXPECT_FLOAT_EQ(monster->Hp, 70.0f);
    // The strike takes the list by reference and removes the mark 0.1 s after the call has
    // returned, so the list has to live until then.
    std::vector<std::weak_ptr<MonterBase>> marks{monster};
    monster->GameAwardBlood(marks);
    // The attack is 10, so the strike takes 60 of the 70 HP left by the blast.
    EXPECT_FLOAT_EQ(monster->Hp, 10.0f) << "six times a mage's attack";
    RunSeconds(0.15);
    EXPECT_TRUE(marks.empty()) << "unmarked 0.1 s later";
    // At 0 HP neither call may push the HP below zero or add to the harm total.
    monster->Hp = 0.0f;
    const int32_t harm = Battle().harmEnd;
    monster->ZhaDanBlood(30.0f);
    monster->GameAwardBlood(marks);
    EXPECT_FLOAT_EQ(monster->Hp, 0.0f);
    EXPECT_EQ(Battle().harmEnd, harm);
}

}  // namespace

/*
 * Drives player units through building, the delayed binding of their behaviour, hits, deaths and
 * the return of their objects to the pool, and checks the state each step leaves. Tests build a
 * unit through the fixture, let simulated time pass with RunSeconds where a timer matters, then
 * call Blood, Dead or PlayDead directly. The battle mode's unit and monster lists, the player
 * level, the harm rates and the pool are shared state, so cases set the values they depend on
 * before acting. The later tests run on a second fixture that adds a started game and its HUD,
 * since a full death also relays the survivors and notifies the HUD.
 */
#include "battle/units/Play.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/enemies/MonsterTag.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/units/PlayType1.h"
#include "battle/units/UnitFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/LocalizationManager.h"

using namespace engine;

namespace {

class PlayTest : public UnitFixture {
protected:
    // A monster of `type` at depth z with an animator in `state`, facing the player's side.
    std::shared_ptr<Monter> AnimatedMonster(MonterArmyType type, float z, const char* state) {
        // The animator and its controller are in place before the Monter is built around the
        // object, and the state is played last, because death styles depend on the state the
        // attacker's animator is in when it hits.
        GameObject* obj = GameObject::Create("monster");
        obj->AddComponent<Animator>()->SetController(Controller());
        obj->GetTransform()->SetPosition({0.0f, 0.0f, z});
        auto monter = std::make_shared<Monter>(0, type, obj, std::make_shared<MonterType1>(), 1.0f, false);
        monter->GetAnimator()->Play(state, 0);
        Mode().monterBaseList.push_back(monter);
        return monter;
    }
};

TEST_F(PlayTest, IsBoundTenthOfASecondAfterItIsBuiltAndIgnoresHitsAndTicksBefore) {
    // Three units are built so that the third has index 2 and its front limit can be checked as
    // well as the first unit's binding.
    auto unit = NewUnit(ArmyType::eArmyShooter_2);
    NewUnit(ArmyType::eArmyShooter_2);
    auto third = NewUnit(ArmyType::eArmyShooter_2);
    auto behaviour = std::make_shared<RecordingBehaviour>();
    MonsterTag* tag = unit->GetObj()->GetComponent<MonsterTag>();
    ASSERT_NE(tag, nullptr);
    EXPECT_FALSE(tag->isMonster);
    EXPECT_EQ(tag->pb.lock(), unit);
    EXPECT_EQ(unit->GetTrigger()->m_playBase.lock(), unit);
    EXPECT_FALSE(unit->GetNavMeshAgent()->Enabled());

    // Half of the 0.1 s delay: the unit exists but has no behaviour yet, so both Blood and Run
    // have to cope with a null play type.
    RunSeconds(0.05);
    auto monster = AddMonster(MonterArmyType::eArmyShooter_2);
    unit->Blood(30.0f, monster.get());
    unit->Run(0.02f);
    EXPECT_EQ(unit->mHP, 100.0f) << "no hit lands before the binding";
    EXPECT_TRUE(Mode().Isplay_bloofd) << "but the side counts as hit";
    EXPECT_EQ(unit->GetPlayType(), nullptr);

    // 0.15 s in total, past the delay. The binding hands the unit to its behaviour, starts it once
    // in the guard state and switches on the nav agent that was off until now.
    RunSeconds(0.1);
    ASSERT_NE(unit->GetPlayType(), nullptr);
    RecordingBehaviour& bound = Recorder(*unit);
    EXPECT_EQ(bound.playBase.lock(), unit);
    EXPECT_EQ(bound.setEvents, 1);
    EXPECT_EQ(bound.starts, 1);
    EXPECT_EQ(bound.lastArmyStateType, ArmyStateType::eGuard);
    EXPECT_TRUE(unit->GetNavMeshAgent()->Enabled());
    EXPECT_FLOAT_EQ(unit->GetNavMeshAgent()->Radius(), 0.12f);
    EXPECT_EQ(third->SetIdex, 2);
    EXPECT_FLOAT_EQ(third->GetPlayType()->moveMaxZ, GameManager::m_Instance()->monterGuDingNum + 73.0f);
    // One explicit tick gives a count of exactly one, so RunSeconds has not ticked the behaviour
    // itself.
    unit->Run(0.02f);
    EXPECT_EQ(bound.runs, 1);
    // The same 30 damage that was ignored before the binding now takes 100 HP to 70, with no
    // attacker needed.
    unit->Blood(30.0f, nullptr);
    EXPECT_EQ(unit->mHP, 70.0f);
}

TEST_F(PlayTest, ABindingMadeForAUseThatEndedLeavesTheObjectsNextUserAlone) {
    auto unit = NewUnit(ArmyType::eArmySword_1);
    GameObject* obj = unit->GetObj();
    // The object goes back and out again before the 0.1 s are over, so the first use's binding is
    // still pending when the second use begins. The assertion on the same pointer matters: with a
    // different object the test would prove nothing.
    PoolManager::Instance()->Unspawn(obj);
    ASSERT_EQ(PoolManager::Instance()->Spawn(model_.get()), obj);
    // The old binding's time has passed. Had it run, the unit would have a play type and the agent
    // of the object's new user would be enabled.
    RunSeconds(0.15);
    EXPECT_EQ(unit->GetPlayType(), nullptr);
    EXPECT_FALSE(obj->GetComponent<NavMeshAgent>()->Enabled());
}

TEST_F(PlayTest, HitsTakeTheHarmRateOfTheAttackerAndTheLevelAndGuardRules) {
    BattleConfig* config = BattleConfig::Instance();
    // In the troop rates the unit that is hit comes first in the name: Army2ToArmy3 is used when a
    // mage monster hits an archer. In the boss rates the attacker comes first. Troop rates add to
    // the hit, 10 * (1 + 2) = 30, while boss rates multiply it, 10 * 3 = 30.
    config->mHarmRate_Army1ToArmy1 = 2.0f;
    config->mHarmRate_Army2ToArmy3 = 5.0f;
    config->mHarmRate_Army3ToArmy2 = -0.5f;
    config->mHarmRate_BossJianShi_7ToArmy1 = 3.0f;
    config->mHarmRate_BossXingXing_6ToArmy3 = 0.5f;
    struct Case {
        const char* what;
        ArmyType unit;
        // Cast to MonterArmyType below. 0 is a real type, the sword monster, so the missing
        // attacker needs a negative value.
        int monster;  // -1: no attacker named
        int32_t level;
        bool guarding;
        float loss;
    };
    // A negative troop rate shrinks the hit: 10 * (1 - 0.5) = 5. Guarding halves what the rate
    // gives, 30 to 15. Up to level 3 a flat 1 replaces the result, and guarding still halves that
    // to 0.5, so the halving comes after the level rule. Level 4 is the first with the full hit,
    // 10 * (1 + 5) = 60.
    const Case cases[] = {
        {"sword by sword monster: grows by the rate", ArmyType::eArmySword_1, 0, 5, false, 30.0f},
        {"archer by mage monster", ArmyType::eArmyShooter_2, 2, 5, false, 60.0f},
        {"mage by archer monster: a negative rate", ArmyType::eArmyMaster_3, 1, 5, false, 5.0f},
        {"sword by the blade-master boss: multiplied", ArmyType::eArmySword_1, 6, 5, false, 30.0f},
        {"mage by the ape boss: multiplied", ArmyType::eArmyMaster_3, 5, 5, false, 5.0f},
        {"sword by a miner monster: unchanged", ArmyType::eArmySword_1, 3, 5, false, 10.0f},
        {"sword by a leader: unchanged", ArmyType::eArmySword_1, 4, 5, false, 10.0f},
        {"miner by a boss: unchanged", ArmyType::eArmyMill_4, 6, 5, false, 10.0f},
        {"miner by a sword monster: unchanged", ArmyType::eArmyMill_4, 0, 5, false, 10.0f},
        {"no attacker named: plain", ArmyType::eArmySword_1, -1, 5, false, 10.0f},
        {"guarding halves the hit", ArmyType::eArmySword_1, 0, 5, true, 15.0f},
        {"level 3: exactly one", ArmyType::eArmySword_1, 0, 3, false, 1.0f},
        {"level 1 guarding: a half", ArmyType::eArmyShooter_2, 2, 1, true, 0.5f},
        {"level 4: the full hit", ArmyType::eArmyShooter_2, 2, 4, false, 60.0f},
    };
    for (const Case& c : cases) {
        // The level is static and outlives the unit, so each case sets its own.
        PlayerDate::mPlayLevel = c.level;
        auto unit = Unit(c.unit);
        if (c.guarding) unit->stateType = PlayStateType::graud;
        std::shared_ptr<Monter> monster;
        if (c.monster >= 0) monster = AddMonster(static_cast<MonterArmyType>(c.monster), 25.0f);
        unit->Blood(10.0f, monster.get());
        EXPECT_FLOAT_EQ(100.0f - unit->mHP, c.loss) << c.what;
    }
}

// These units lose no health, are not pushed and show no blood drop, yet the side is still marked
// as hit. The attacker is a sword monster because that is the type whose hit would otherwise move
// the unit.
TEST_F(PlayTest, AHitChangesNothingOnADyingUnitABomberOrAUnitInItsSuperState) {
    struct Case {
        const char* what;
        ArmyType type;
        float hp;
        bool super;
    };
    const Case cases[] = {{"at 0 HP", ArmyType::eArmySword_1, 0.0f, false},
                          {"a bomber", ArmyType::eArmyMill_5, 100.0f, false},
                          {"in its super state", ArmyType::eArmyShooter_2, 100.0f, true}};
    for (const Case& c : cases) {
        auto unit = Unit(c.type);
        unit->mHP = c.hp;
        unit->GetPlayType()->isSuperState = c.super;
        // Cleared for each case, since the previous case leaves it true and would hide a hit that
        // failed to set it.
        Mode().Isplay_bloofd = false;
        const Vector3 before = unit->GetPos();
        // The temporary shared pointer lives until the end of the full expression, so the raw
        // pointer stays valid throughout Blood.
        unit->Blood(10.0f, AddMonster(MonterArmyType::eArmySword_1, 25.0f).get());
        EXPECT_EQ(unit->mHP, c.hp) << c.what;
        EXPECT_EQ(unit->GetPos().z, before.z) << c.what;
        EXPECT_FALSE(Child(*unit, "effdiaoxue")->ActiveSelf()) << c.what;
        EXPECT_TRUE(Mode().Isplay_bloofd) << c.what;
    }
}

TEST_F(PlayTest, ASwordMonstersHitPushesTheUnitBackEvenWhenItKillsAndTheBloodDropShowsForASecond) {
    auto unit = Unit(ArmyType::eArmySword_1, 30.0f);
    // Less health than the damage, so the push is checked on the very hit that kills.
    unit->mHP = 5.0f;
    unit->Blood(10.0f, AddMonster(MonterArmyType::eArmySword_1, 31.0f).get());
    EXPECT_LE(unit->mHP, 0.0f);
    const float pushed = 30.0f - unit->GetPos().z;
    // The push is towards lower z and may be either 0.5 or 1.0; both are accepted, within a
    // rounding tolerance.
    EXPECT_TRUE(std::fabs(pushed - 0.5f) < 1e-4f || std::fabs(pushed - 1.0f) < 1e-4f) << pushed;
    EXPECT_TRUE(Child(*unit, "effdiaoxue")->ActiveSelf());
    // Just past the one second for which the drop is shown.
    RunSeconds(1.1);
    EXPECT_FALSE(Child(*unit, "effdiaoxue")->ActiveSelf());

    auto archerHit = Unit(ArmyType::eArmySword_1, 30.0f);
    archerHit->Blood(10.0f, AddMonster(MonterArmyType::eArmyShooter_2, 35.0f).get());
    EXPECT_FLOAT_EQ(archerHit->GetPos().z, 30.0f) << "only sword monsters push";
}

TEST_F(PlayTest, AMinerFleesAtHalfItsHealthExceptOnSnatchLevels) {
    for (const LevelAttackType level : {LevelAttackType::LevelAttack, LevelAttackType::LevelSnatch}) {
        LevelMessage::m_Instance()->mAttacktype = level;
        auto miner = Unit(ArmyType::eArmyMill_4);
        // 49 damage leaves 51 of 100 HP, just above half. One more point gives exactly 50, so the
        // threshold itself already counts as half.
        miner->Blood(49.0f, nullptr);
        EXPECT_FALSE(miner->Is_millBeak);
        miner->Blood(1.0f, nullptr);
        EXPECT_EQ(miner->Is_millBeak, level != LevelAttackType::LevelSnatch);
    }
}

TEST_F(PlayTest, SetMessageAppliesTheSuperEliteAndPreparationFactors) {
    struct Case {
        const char* what;
        bool goballistic;
        bool big;
        bool prepareHp;
        bool prepareAttack;
        float hp;
        float attack;
    };
    // From 100 HP and 10 attack, super gives 1.7x and 2x, elite gives 5x on both, and each
    // preparation gives 1.5x on its own value. Elite replaces super instead of stacking with it,
    // but preparation does stack: 10 * 5 * 1.5 = 75.
    const Case cases[] = {
        {"plain", false, false, false, false, 100.0f, 10.0f},
        {"super soldiers", true, false, false, false, 170.0f, 20.0f},
        {"elite", false, true, false, false, 500.0f, 50.0f},
        {"elite while super: 5x, not 8.5x", true, true, false, false, 500.0f, 50.0f},
        {"prepared health", false, false, true, false, 150.0f, 10.0f},
        {"prepared attack on an elite", false, true, false, true, 500.0f, 75.0f},
    };
    for (const Case& c : cases) {
        Battle().IsGoballistic = c.goballistic;
        Battle().mPrepareHp = c.prepareHp;
        Battle().mPrepareAttack = c.prepareAttack;
        GameObject* obj = PoolManager::Instance()->Spawn(model_.get());
        auto unit = Play::Create(1, ArmyType::eArmySword_1, obj, std::make_shared<PlayType1>(), 1.0f);
        // The arguments differ from one another, so the checks below can tell which one ended up
        // where: 4 as the agent's speed, 1.5 as the attack break, 2 as mCreatHaveCount.
        unit->SetMessage(4.0f, 1.2f, 10.0f, 1.5f, 6.0f, 100.0f, 2, 9, 7.0f, 8.0f, c.big);
        EXPECT_FLOAT_EQ(unit->mHP, c.hp) << c.what;
        EXPECT_FLOAT_EQ(unit->mMaxHP, c.hp) << c.what << ": starts at full health";
        EXPECT_FLOAT_EQ(unit->mAttack, c.attack) << c.what;
        EXPECT_EQ(unit->Is_jingying, c.big) << c.what;
        // Checked for false as well as true, because a pooled object may last have served an elite
        // and still carry its marker.
        EXPECT_EQ(Child(*unit, "eff_jingyingguai")->ActiveSelf(), c.big) << c.what;
        EXPECT_EQ(unit->mCreatHaveCount, 2);
        EXPECT_FLOAT_EQ(unit->GetAttackNoBreak(), 1.5f);
        EXPECT_FLOAT_EQ(unit->GetNavMeshAgent()->Speed(), 4.0f);
        PoolManager::Instance()->Unspawn(obj);
    }
}

// Blood records the style from the attacker's type, animator state, movement state and facing;
// Dead then turns it into an animator bool. A unit with no recorded style falls with Dead2, which
// is also what remains when an attacker leaves the style alone.
TEST_F(PlayTest, EachAttackerChoosesItsDeathStyleAndDeadPlaysItsClip) {
    struct Case {
        const char* what;
        int monster;  // -1: never hit by a monster
        const char* monsterState;
        bool crashing;
        bool sameFacing;
        ArmyType unit;
        const char* clip;
    };
    const Case cases[] = {
        {"never hit: the plain fall", -1, "Idle", false, false, ArmyType::eArmySword_1, "Dead2"},
        {"a charging sword monster throws it up", 0, "Idle", true, false, ArmyType::eArmySword_1, "Dead3"},
        {"an archer from behind", 1, "Idle", false, true, ArmyType::eArmySword_1, "Dead1"},
        {"an archer from the front", 1, "Idle", false, false, ArmyType::eArmySword_1, "Dead"},
        {"the ape in Attack1", 5, "Attack1", false, false, ArmyType::eArmySword_1, "Dead3"},
        {"the ape otherwise", 5, "Attack", false, false, ArmyType::eArmySword_1, "Dead2"},
        {"the fire breather in Attack", 7, "Attack", false, false, ArmyType::eArmySword_1, "Dead3"},
        {"the blade master leaves it", 6, "Attack", false, false, ArmyType::eArmySword_1, "Dead2"},
        {"a bomber always falls the same", 1, "Idle", false, true, ArmyType::eArmyMill_5, "Dead"},
    };
    for (const Case& c : cases) {
        auto unit = Unit(c.unit, 30.0f);
        if (c.monster >= 0) {
            auto monster = AnimatedMonster(static_cast<MonterArmyType>(c.monster), 32.0f, c.monsterState);
            // Set after the monster is built and before the hit, because the style is chosen
            // inside Blood.
            if (c.crashing) monster->stateType = PlayStateType::crash;
            if (c.sameFacing) monster->GetObj()->GetTransform()->SetLocalRotation(Quaternion::Identity());
            // One point of damage is enough to record the style while the unit stays alive; the
            // death itself is triggered by the direct call to Dead.
            unit->Blood(1.0f, monster.get());
        }
        unit->Dead();
        EXPECT_TRUE(unit->GetAnimator()->GetBool(c.clip)) << c.what;
        EXPECT_FALSE(unit->Is_dead) << c.what << ": the death is announced once";
    }
}

TEST_F(PlayTest, AMageOrSwordHitFallsPlainlyOrForwardAtRandom) {
    // A fixed seed makes the 40 draws repeatable, so the test cannot fail by chance on a run where
    // one style never comes up.
    Random::InitState(7);
    std::set<PlayDeath> seen;
    auto unit = Unit(ArmyType::eArmyShooter_2);
    auto mage = AddMonster(MonterArmyType::eArmyMaster_3, 22.0f);
    for (int i = 0; i < 40; ++i) {
        // Health is restored before each hit because a unit at 0 HP ignores hits and would stop
        // choosing a style.
        unit->mHP = 100.0f;
        unit->Blood(1.0f, mage.get());
        seen.insert(unit->GetPlayDeath);
    }
    // Set equality demands both that each of the two styles turned up and that no other did.
    EXPECT_EQ(seen, (std::set<PlayDeath>{PlayDeath::DeadPuTong, PlayDeath::Deadfoword}));
}

TEST_F(PlayTest, AfterTheTimeLimitAUnitFallsAnyPlainWayWithoutASound) {
    EnemyAttacked::m_Instance()->Is_LimtTime = true;
    Random::InitState(11);
    std::set<std::string> clips;
    LogCapture log;
    for (int i = 0; i < 30; ++i) {
        auto unit = Unit(ArmyType::eArmySword_1);
        // A style is stored on purpose to show that the time limit overrides it: Dead3, the clip
        // of a unit thrown up, must be missing from the collected clips.
        unit->GetPlayDeath = PlayDeath::DeadUp;
        unit->Dead();
        for (const char* clip : {"Dead", "Dead1", "Dead2", "Dead3"}) {
            if (unit->GetAnimator()->GetBool(clip)) clips.insert(clip);
        }
        EXPECT_FALSE(unit->Is_dead);
        PoolManager::Instance()->Unspawn(unit->GetObj());
    }
    EXPECT_EQ(clips, (std::set<std::string>{"Dead", "Dead1", "Dead2"}));
    EXPECT_FALSE(log.Has("soure_xiaorendead"));
}

TEST_F(PlayTest, DeadReindexesEveryUnitAndStaggersTheFrontLimitByTens) {
    std::vector<std::shared_ptr<Play>> units;
    // 26 units give indices 0 to 25, enough to cross two steps of ten after one is removed.
    for (int i = 0; i < 26; ++i)
        units.push_back(NewUnit(ArmyType::eArmySword_1));
    // The front limit is read from the play type, which is null until the binding has run.
    RunSeconds(0.15);
    // Erasing from the list alone leaves the stored indices stale; the call to Dead on another
    // unit is what renumbers them.
    Mode().playBaseList.erase(Mode().playBaseList.begin());
    units[1]->Dead();
    const float offset = GameManager::m_Instance()->monterGuDingNum;
    // The limit is 73 less one for each full ten in the index: index 24 gives 73 - 2 = 71, index 9
    // still gives 73 and index 10 gives 72. Old index 25 becomes 24, not 23, so the unit that died
    // still holds its place in the list here.
    EXPECT_EQ(units[25]->SetIdex, 24);
    EXPECT_FLOAT_EQ(units[25]->GetPlayType()->moveMaxZ, offset + 71.0f);
    EXPECT_FLOAT_EQ(units[10]->GetPlayType()->moveMaxZ, offset + 73.0f) << "index 9";
    EXPECT_FLOAT_EQ(units[11]->GetPlayType()->moveMaxZ, offset + 72.0f) << "index 10";
}

TEST_F(PlayTest, TheCounterHintFollowsTheLanguage) {
    for (const UseLanguage language : {UseLanguage::Chinese, UseLanguage::English}) {
        LocalizationManager::m_Instance()->useLanguage = language;
        auto unit = NewUnit(ArmyType::eArmySword_1);
        // The hint is there as soon as the unit is built, without waiting for the binding, and
        // starts hidden.
        ASSERT_NE(unit->Eff_KeZhi(), nullptr);
        EXPECT_EQ(unit->Eff_KeZhi()->Name(),
                  language == UseLanguage::Chinese ? "eff_kezhi_zhong" : "eff_kezhi_ying");
        EXPECT_FALSE(unit->Eff_KeZhi()->ActiveSelf());
    }
    // The language lives in a shared manager, so it is set to English again once the loop is done.
    LocalizationManager::m_Instance()->useLanguage = UseLanguage::English;
}

// Adds what a complete death needs: a started game, an open HUD that records the calls made to it,
// and a running battle with empty lists.
class PlayDeathTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        StartGame();
        ABUIManagerDepend::m_Instance()->OpenUI("KUI_GamePanel", true, nullptr, 1.0f, true, {});
        hud_ = KUI_GamePanel::Current();
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use the
        // pointer without checking it.
        ASSERT_NE(hud_, nullptr);
        // The HUD starts battles sped up; the times here are of an unhurried battle.
        engine::Time::SetTimeScale(1.0f);
        EnsureSceneServices();
        Battle().mCurMode = Battle().mModeMap.at(ModeType::nomalType);
        Battle().isGaming = true;
        Battle().IsEnd = true;
        // Emptied at the end of the setup, so that list sizes and slot numbers in the tests count
        // only the units they build themselves.
        Mode().playBaseList.clear();
        Mode().monterBaseList.clear();
    }

    KUI_GamePanel* hud_ = nullptr;
};

TEST_F(PlayDeathTest, RemovesTheUnitRelaysTheOthersThenDissolvesAfterFourSecondsAndReturnsAfterThreeMore) {
    auto first = Unit(ArmyType::eArmySword_1);
    auto fallen = Unit(ArmyType::eArmyShooter_2);
    auto third = Unit(ArmyType::eArmyShooter_2);
    // Drops whatever was recorded while the units were built, leaving only the calls that the
    // death causes.
    hud_->calls.clear();
    fallen->PlayDead();

    ASSERT_EQ(Mode().playBaseList.size(), 2u);
    EXPECT_EQ(Mode().playBaseList[0], first);
    EXPECT_EQ(Mode().playBaseList[1], third);
    // The slots are laid out for the two survivors, not for the original three, and are handed out
    // in list order.
    const std::vector<Vector3>& slots = GameManager::m_Instance()->posList;
    ASSERT_EQ(slots.size(), 2u);
    for (size_t i = 0; i < slots.size(); ++i)
        EXPECT_EQ(Mode().playBaseList[i]->mEndPos, slots[i]) << "unit " << i << " takes slot " << i;
    EXPECT_FALSE(fallen->GetNavMeshAgent()->Enabled());
    EXPECT_EQ(hud_->calls, (std::vector<std::string>{"UpdateTxt_HeroCount", "UpdateItemTipsWarnAnim"}));

    GameObject* body = fallen->GetObj();
    // Switched on by hand so that the check after the return shows the effect being switched off.
    Child(*fallen, "eff_dead")->SetActive(true);
    // Just short of 4 s: the dissolve amount is still 0 and no coroutine is registered for the
    // body.
    RunSeconds(3.9);
    EXPECT_EQ(DieOff(*fallen), 0.0f);
    EXPECT_EQ(GameManager::m_Instance()->coroutineDic.count(Ref<GameObject>(body)), 0u);
    // 4.2 s: the dissolve has begun, and its coroutine is registered under the body's object.
    RunSeconds(0.3);
    EXPECT_GT(DieOff(*fallen), 0.0f);
    EXPECT_EQ(GameManager::m_Instance()->coroutineDic.count(Ref<GameObject>(body)), 1u);
    EXPECT_TRUE(body->ActiveSelf());
    // 6.8 s, just before the return due at 4 + 3 = 7 s; the next wait reaches 7.1 s.
    RunSeconds(2.6);
    EXPECT_TRUE(body->ActiveSelf()) << "returned 3 s after the dissolve starts, not before";
    RunSeconds(0.3);
    EXPECT_FALSE(body->ActiveSelf());
    EXPECT_EQ(body->GetTransform()->Position(), Vector3::Zero());
    EXPECT_FALSE(Child(*fallen, "eff_dead")->ActiveSelf());
    // The returned object keeps its last dissolve amount, so its next use has to start again from
    // 0.
    EXPECT_NEAR(DieOff(*fallen), 0.91f, 0.006f);
}

TEST_F(PlayDeathTest, ABomberBlastsMonstersNearerThanTwoAndStaysForItsClipToReturn) {
    auto bomber = Unit(ArmyType::eArmyMill_5, 30.0f);
    // 1.9 away from the bomber, inside the blast, where it loses 40 of its 80 HP; the other
    // monster stands exactly on the limit of 2.
    auto near = AddMonster(MonterArmyType::eArmySword_1, 31.9f);
    auto atTwo = AddMonster(MonterArmyType::eArmySword_1, 32.0f);
    near->Hp = 80.0f;
    atTwo->Hp = 80.0f;
    bomber->PlayDead();
    EXPECT_FLOAT_EQ(near->Hp, 40.0f);
    EXPECT_FLOAT_EQ(atTwo->Hp, 80.0f) << "exactly 2 away is spared";
    // Only the visible parts are hidden. The object itself stays active so that its clip can play
    // on to the event that returns it.
    for (const char* part : {"Bip001", "Role_zhdan", "mode"})
        EXPECT_FALSE(Child(*bomber, part)->ActiveSelf()) << part;
    EXPECT_TRUE(Mode().playBaseList.empty());
    // Longer than the 4 + 3 s after which an ordinary body is returned, so a bomber is shown not
    // to use that timer.
    RunSeconds(8.0);
    EXPECT_TRUE(bomber->GetObj()->ActiveSelf()) << "its clip's \"GameFlase\" returns it";
}

TEST_F(PlayDeathTest, ABomberOrderedBackLeavesAtOnce) {
    auto bomber = Unit(ArmyType::eArmyMill_5, 30.0f);
    hud_->calls.clear();
    // Unlike PlayDead, this returns the object in the same call, and the HUD is asked only for the
    // new count, not for the warning.
    bomber->ZhaDanRenDead();
    EXPECT_TRUE(Mode().playBaseList.empty());
    EXPECT_FALSE(bomber->GetObj()->ActiveSelf());
    EXPECT_EQ(bomber->GetObj()->GetTransform()->Position(), Vector3::Zero());
    EXPECT_EQ(hud_->calls, (std::vector<std::string>{"UpdateTxt_HeroCount"}));
}

// A restart returns every pooled object while bodies dissolve; the next battle's units reuse them. What
// the old uses scheduled (the blood drop's hiding, the dissolve, the return) must not touch the new ones.
TEST_F(PlayDeathTest, ReusedObjectsAreNeverTouchedByTheDissolveReleaseOrReturnOfTheirLastUse) {
    std::vector<std::shared_ptr<Play>> fallen;
    for (int i = 0; i < 4; ++i)
        fallen.push_back(Unit(ArmyType::eArmySword_1, 20.0f + static_cast<float>(i)));
    auto wounded = Unit(ArmyType::eArmyShooter_2, 30.0f);
    for (const auto& unit : fallen)
        unit->PlayDead();
    // The deaths are at 0 s, so at 4.5 s the bodies are dissolving and their return is due at 7 s.
    RunSeconds(4.5);
    for (const auto& unit : fallen)
        ASSERT_GT(DieOff(*unit), 0.0f) << "mid-dissolve";
    // Hit at 4.5 s, so the hiding of this blood drop is due at 5.5 s, after the objects have been
    // given back at 5 s.
    wounded->Blood(1.0f, nullptr);
    RunSeconds(0.5);

    PoolManager::Instance()->UnspawnAll();
    Mode().playBaseList.clear();
    std::set<GameObject*> oldObjects;
    for (const auto& unit : fallen)
        oldObjects.insert(unit->GetObj());
    // Four fallen and one wounded make five old objects, matching the five new units, so each
    // leftover timer has a new user it could wrongly hit.
    oldObjects.insert(wounded->GetObj());
    std::vector<std::shared_ptr<Play>> fresh;
    for (int i = 0; i < 5; ++i)
        fresh.push_back(NewUnit(ArmyType::eArmySword_1, 40.0f + static_cast<float>(i)));
    // Past the binding delay, as a hit before it would be ignored and show no drop.
    RunSeconds(0.15);
    for (const auto& unit : fresh)
        ASSERT_EQ(oldObjects.count(unit->GetObj()), 1u) << "the pool hands the same objects out again";
    for (const auto& unit : fresh)
        unit->Blood(1.0f, nullptr);

    // About 5.75 s: the old hiding was due at 5.5 s, while the new drops, shown at 5.15 s, last
    // until 6.15 s. A drop that is missing now was hidden by the old timer.
    RunSeconds(0.6);
    for (const auto& unit : fresh)
        EXPECT_TRUE(Child(*unit, "effdiaoxue")->ActiveSelf()) << "the old drop's hiding passes it by";
    // About 8.75 s, beyond the old return at 7 s. A leftover return would have deactivated the
    // object and moved it to the origin, and a leftover dissolve would show as an amount above 0.
    RunSeconds(3.0);
    for (size_t i = 0; i < fresh.size(); ++i) {
        const Play& unit = *fresh[i];
        EXPECT_TRUE(unit.GetObj()->ActiveSelf()) << "unit " << i;
        EXPECT_EQ(DieOff(unit), 0.0f) << "unit " << i;
        EXPECT_FLOAT_EQ(unit.GetPos().z, 40.0f + static_cast<float>(i)) << "unit " << i;
        EXPECT_FALSE(Child(unit, "effdiaoxue")->ActiveSelf()) << "its own drop hides after 1 s";
    }
    EXPECT_EQ(Mode().playBaseList.size(), 5u);
}

}  // namespace

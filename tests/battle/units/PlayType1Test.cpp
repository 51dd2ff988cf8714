/*
 * Checks the behaviour of PlayType1, the sword unit, by putting a bound unit in a given state,
 * ticking its Run and calling the animation clip's events by hand. A tick chooses state,
 * destination and attackType; EventGamePlay then lands the blow that attackType selects, and
 * EventEnd frees Is_Attack for the next swing, so the events have to follow that order. Random
 * outcomes come from draws scripted beforehand in the order the unit takes them. Orders, upgrade
 * tier, boosts and skin bonuses sit in shared battle state, which a test has to write before the
 * unit reads it.
 */
#include "battle/units/PlayType1.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/EnemyAttacked.h"
#include "battle/enemies/MonterGuardTower.h"
#include "battle/interface/SkinBuffManager.h"
#include "battle/units/ArmyDraws.h"
#include "battle/units/HitsFixture.h"
#include "engine/content/AssetBundle.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class SwordTest : public HitsFixture {
protected:
    // These values live outside the fixture object, partly in singletons, so a tier or skin bonus
    // left behind would change the HP or attack of a sword in a later test.
    void TearDown() override {
        Random::SetSource(nullptr);
        Battle().BianQiangNum1 = 0;
        Battle().DoubleVideo_attack = false;
        Battle().PlayIsGraud = false;
        SkinBuffManager::m_Instance()->mSkinArmy0Crit = 0.0f;
        SkinBuffManager::m_Instance()->mSkinArmy0Hp = 0.0f;
        EnemyAttacked::m_Instance()->IsHarassType = false;
        HitsFixture::TearDown();
    }

    // A bound sword at depth z (attack 10, move speed 5, 100 HP).
    std::shared_ptr<Play> Sword(float z = 20.0f) {
        return Unit(ArmyType::eArmySword_1, z, std::make_shared<PlayType1>());
    }
    static PlayType1& B(const PlayBase& unit) { return *dynamic_cast<PlayType1*>(unit.GetPlayType()); }
    // Calls Run on the play type directly, so delays that run outside it do not pass here; tests
    // that wait for one use RunSeconds.
    static void Tick(PlayBase& unit, int frames = 1, float dt = kDt) {
        for (int i = 0; i < frames; ++i)
            unit.GetPlayType()->Run(dt);
    }
    static bool Flag(const PlayBase& unit, const char* flag) { return unit.GetAnimator()->GetBool(flag); }
    static Vector3 Dest(const PlayBase& unit) { return unit.GetNavMeshAgent()->Destination(); }
    void Order(ArmyStateType order) {
        Battle().armyStateType = order;
        Battle().monterStateType = MonterStateType::eAttack;
    }
    // The enemy base at z 72, bound to the unit.
    std::shared_ptr<RecordingEnemyBase> BaseFor(PlayBase& unit, float z = 72.0f) {
        auto base = EnemyBase();
        base->GetObj()->GetTransform()->SetPosition({0.0f, 0.0f, z});
        unit.mMonterGuardBase = base;
        return base;
    }
    // A wave template: a Radar on a tagged ball.
    static std::shared_ptr<PrefabAsset> WaveTemplate() {
        // The root's name matters: the pool that serves the wave is later looked up under the same
        // text.
        auto root = GameObject::CreateDetached("eff_attack6_army_0");
        root->SetTag("Special");
        root->AddComponent<SphereCollider>()->SetRadius(0.5f);
        root->AddComponent<Rigidbody>();
        root->AddComponent<Radar>();
        return std::make_shared<PrefabAsset>("eff_attack6_army_0", std::move(root));
    }
};

// Set-up works the tier, the doubling and the skin bonus into HP and attack. The doubling touches
// attack alone: without a tier, a skin bonus of 10 gives 110 HP while the attack goes from 10 to
// 20.
TEST_F(SwordTest, SetUpAppliesTheUpgradeTierTheDoubleAttackAndTheSkinBonus) {
    struct Case {
        int32_t tier;
        bool doubled;
        float skinHp;
        float hp;
        float attack;
    };
    for (const Case c : {Case{2, false, 0.0f, 100.0f, 10.0f}, Case{3, false, 0.0f, 110.0f, 10.0f},
                         Case{12, false, 0.0f, 125.0f, 10.0f}, Case{19, true, 0.0f, 130.0f, 20.0f},
                         Case{25, false, 20.0f, 180.0f, 10.0f}, Case{0, true, 10.0f, 110.0f, 20.0f}}) {
        SCOPED_TRACE(c.tier);
        // The three inputs have to be in place before Sword(), since binding the unit is what
        // reads them.
        Battle().BianQiangNum1 = c.tier;
        Battle().DoubleVideo_attack = c.doubled;
        SkinBuffManager::m_Instance()->mSkinArmy0Hp = c.skinHp;
        auto sword = Sword();
        EXPECT_NEAR(sword->mMaxHP, c.hp, 1e-3f);
        EXPECT_NEAR(sword->mHP, c.hp, 1e-3f);
        EXPECT_FLOAT_EQ(sword->mAttack, c.attack);
        EXPECT_FLOAT_EQ(B(*sword).star_attackNum, c.attack);
        EXPECT_FLOAT_EQ(B(*sword).attackMoveSpeed, 9.0f);
        EXPECT_FLOAT_EQ(B(*sword).graudMoveSpeed, 4.0f);
    }
}

// EventGamePlay draws in a fixed order: the crit roll out of 100, the hit sound out of 10, then
// for attack type 0 the outcome out of 10. The struck monster draws after that, so a changed order
// would shift the later values.
TEST_F(SwordTest, TheHitMomentRollsTheCritThenTheSwingsOutcome) {
    struct Case {
        const char* name;
        int32_t attackType;
        int32_t critRoll;  // crit when the skin's 30 % reaches it
        int32_t g;         // the outcome roll of attack type 0
        float damage;
        bool knocked;
        bool flying;
    };
    // A roll of at most the skin's 30 crits, so 30 does and 31 does not. A crit multiplies damage
    // by 1.5 and a knocking outcome by 1.5 again: 10 * 1.5 * 1.5 = 22.5 leaves the monster at 77.5
    // HP. Outcome 8 pushes back, 3 knocks flying, 4 and 5 add nothing; attack type 1 knocks flying
    // without an outcome roll.
    const Case cases[] = {
        {"crit, push-back", 0, 30, 8, 10.0f * 1.5f * 1.5f, true, false},
        {"plain, no reaction", 0, 31, 5, 10.0f, false, false},
        {"plain, knock-flying", 0, 99, 3, 15.0f, true, true},
        {"crit, no reaction", 0, 0, 4, 15.0f, false, false},
        {"heavy swing", 1, 50, -1, 15.0f, true, true},
    };
    SkinBuffManager::m_Instance()->mSkinArmy0Crit = 30.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sword = Sword();
        auto monster = Foe(MonterArmyType::eArmySword_1, 20.8f);
        sword->mMonterBase = monster;
        sword->mAttackRang = 1.0f;
        B(*sword).attackType = c.attackType;
        std::vector<std::pair<int32_t, int32_t>> draws{{c.critRoll, 100}, {0, 10}};
        // The heavy swing makes no outcome roll, so a pair for it would be handed to the monster's
        // push-back draw instead.
        if (c.g >= 0) draws.emplace_back(c.g, 10);
        // The struck monster's own draws: pushed back 0.5 by the warrior's hit, its death style.
        draws.emplace_back(0, 10);
        draws.emplace_back(0, 10);
        ArmyDraws::Script(draws);
        B(*sword).EventGamePlay();
        EXPECT_NEAR(monster->Hp, 100.0f - c.damage, 1e-3f);
        EXPECT_EQ(sword->Is_crit, c.critRoll <= 30);
        EXPECT_EQ(monster->stateType == PlayStateType::beatBack, c.knocked);
        if (c.knocked) {
            EXPECT_EQ(monster->IsJituiAndJifei, c.flying);
            // The monster is first moved from 20.8 to 21.3, and the vector is measured from the
            // sword at 20 afterwards, which gives 1.3 rather than 0.8.
            EXPECT_NEAR(monster->BreakV3.z, 0.8f + 0.5f, 1e-4f) << "away from the sword, after the push";
        }
    }
}

TEST_F(SwordTest, ASwingWhoseTargetDiedOrLeftReachDealsNothing) {
    auto sword = Sword();
    auto monster = Foe(MonterArmyType::eArmySword_1, 22.0f);
    sword->mAttackRang = 1.0f;
    B(*sword).attackType = 0;
    sword->mMonterBase = monster;
    ArmyDraws* draws = ArmyDraws::Script({{99, 100}});
    B(*sword).EventGamePlay();
    EXPECT_FLOAT_EQ(monster->Hp, 100.0f) << "out of reach: only the miss sound";
    // The one draw taken is the crit roll, which comes before the reach check.
    EXPECT_EQ(draws->Taken(), 1u) << "no hit-sound or outcome roll";
    // This empties the sword's link while the local pointer keeps the monster alive, so its HP can
    // still be read.
    sword->mMonterBase.reset();
    ArmyDraws::Script({{99, 100}});
    B(*sword).EventGamePlay();
    EXPECT_FLOAT_EQ(monster->Hp, 100.0f);
}

// Eattack_Attack first draws out of 2. An elite that gets 0 then draws out of 3, and result n
// starts Super n with attack type 100 + n; otherwise a draw out of 10 picks the swing. In the rows
// 0 and 5 give Attack4, 6 and 7 Attack1, and 9 the heavy Attack2 with type 1.
TEST_F(SwordTest, AStartedSwingIsChosenByItsRollAndAnEliteMayStartASuperSweep) {
    struct Case {
        bool elite;
        std::vector<std::pair<int32_t, int32_t>> draws;
        const char* flag;
        int32_t attackType;
        bool super;
    };
    const Case cases[] = {
        {false, {{0, 2}, {0, 10}}, "Attack4", 0, false}, {false, {{0, 2}, {5, 10}}, "Attack4", 0, false},
        {false, {{1, 2}, {6, 10}}, "Attack1", 0, false}, {false, {{0, 2}, {9, 10}}, "Attack2", 1, false},
        {true, {{1, 2}, {7, 10}}, "Attack1", 0, false},  {true, {{0, 2}, {0, 3}}, "Super0", 100, true},
        {true, {{0, 2}, {1, 3}}, "Super1", 101, true},   {true, {{0, 2}, {2, 3}}, "Super2", 102, true},
    };
    Order(ArmyStateType::eAttack);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        auto sword = Sword();
        sword->Is_jingying = c.elite;
        auto monster = Foe(MonterArmyType::eArmySword_1, 20.5f);
        sword->mMonterBase = monster;
        sword->mAttackRang = 1.0f;
        sword->stateType = PlayStateType::attack;
        B(*sword).ATTACK = true;
        // Is_Attack is the latch that lets a swing start: the start clears it and the clip's end
        // sets it again.
        B(*sword).Is_Attack = true;
        ArmyDraws::Script(c.draws);
        B(*sword).Eattack_Attack();
        EXPECT_TRUE(Flag(*sword, c.flag));
        EXPECT_EQ(B(*sword).attackType, c.attackType);
        EXPECT_EQ(B(*sword).isSuperState, c.super);
        EXPECT_FALSE(B(*sword).Is_Attack);
        B(*sword).EventEnd();
        EXPECT_TRUE(B(*sword).Is_Attack);
        EXPECT_FALSE(B(*sword).isSuperState) << "the clip's end clears the super state";
        EXPECT_EQ(sword->stateType, PlayStateType::charge);
    }
}

// The sweep is selected by attackType and needs no mMonterBase: it goes through the monsters
// around the sword and hits those within mAttackRang.
TEST_F(SwordTest, AnEliteSweepHitsEveryMonsterInReachOnceAndRestartsItsEffect) {
    auto sword = Sword();
    sword->mAttackRang = 1.0f;
    std::vector<std::shared_ptr<Monter>> near;
    // The outer monsters sit at an offset of (0.5, 0.5), about 0.71 away and so inside the reach
    // of 1.0.
    for (const float x : {-0.5f, 0.0f, 0.5f}) {
        auto m = Foe(MonterArmyType::eArmySword_1, 20.5f);
        m->GetObj()->GetTransform()->SetPosition({x, 0.0f, 20.5f});
        near.push_back(m);
    }
    auto far = Foe(MonterArmyType::eArmySword_1, 21.5f);
    AddChild(*sword->GetObj(), "eff_super_1", false);
    B(*sword).eff_super_1 = Ref<GameObject>(Child(*sword, "eff_super_1"));
    B(*sword).attackType = 101;
    ArmyDraws::Script({{99, 100}});
    B(*sword).EventGamePlay();
    for (const auto& m : near) {
        // An attack of 10 takes 12 HP here, so a second hit on the same monster would show as 76.
        EXPECT_NEAR(m->Hp, 88.0f, 1e-3f);
        EXPECT_EQ(m->stateType, PlayStateType::beatBack);
        EXPECT_FALSE(m->IsJituiAndJifei);
    }
    EXPECT_FLOAT_EQ(far->Hp, 100.0f);
    EXPECT_TRUE(B(*sword).eff_super_1->ActiveSelf());
    RunSeconds(1.6);
    EXPECT_FALSE(B(*sword).eff_super_1->ActiveSelf()) << "switched off 1.5 s later";
}

// A crash hits on the tick that finds its target in reach, and the sword then returns to charge.
TEST_F(SwordTest, ACrashLandsByOrderAndTargetKind) {
    struct Case {
        const char* name;
        ArmyStateType order;
        MonterArmyType type;
        bool big;
        int32_t roll;  // the guard order's damage roll of a plain target
        float damage;
        PlayStateType reaction;
    };
    // Under guard a plain target's roll out of 100 decides: 1 takes the whole 100 HP, 29 a fifth
    // of it, and 30 just the attack of 10. Under attack a plain target loses 50 without a roll.
    // Big targets take 10 and are pushed back under either order, while a leader also takes 10 but
    // is blown up under guard and pushed back under attack.
    const Case cases[] = {
        {"guard, big", ArmyStateType::eGuard, MonterArmyType::eArmySword_1, true, -1, 10.0f,
         PlayStateType::beatBack},
        {"guard, plain, whole HP", ArmyStateType::eGuard, MonterArmyType::eArmySword_1, false, 1, 100.0f,
         PlayStateType::blowUp},
        {"guard, plain, a fifth", ArmyStateType::eGuard, MonterArmyType::eArmySword_1, false, 29, 20.0f,
         PlayStateType::blowUp},
        {"guard, plain, attack", ArmyStateType::eGuard, MonterArmyType::eArmySword_1, false, 30, 10.0f,
         PlayStateType::blowUp},
        {"guard, leader", ArmyStateType::eGuard, MonterArmyType::eArmyLingTou_5, false, 99, 10.0f,
         PlayStateType::blowUp},
        {"attack, leader", ArmyStateType::eAttack, MonterArmyType::eArmyLingTou_5, false, -1, 10.0f,
         PlayStateType::beatBack},
        {"attack, big", ArmyStateType::eAttack, MonterArmyType::eArmyShooter_2, true, -1, 10.0f,
         PlayStateType::beatBack},
        {"attack, plain", ArmyStateType::eAttack, MonterArmyType::eArmyShooter_2, false, -1, 50.0f,
         PlayStateType::blowUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Order(c.order);
        auto sword = Sword();
        BaseFor(*sword);
        auto monster = Foe(c.type, 20.5f);
        monster->Is_big = c.big;
        sword->mMonterBase = monster;
        sword->stateType = PlayStateType::crash;
        // A roll of -1 marks a case that is expected to draw nothing, so its script stays empty.
        if (c.roll >= 0) {
            ArmyDraws::Script({{c.roll, 100}});
        } else {
            ArmyDraws::Script({});
        }
        Tick(*sword);
        EXPECT_NEAR(monster->Hp, 100.0f - c.damage, 1e-3f);
        EXPECT_EQ(monster->stateType, c.reaction);
        EXPECT_EQ(sword->stateType, PlayStateType::charge);
        // A running crash raises the agent to 9, so the walking speed has to be put back when it
        // ends.
        EXPECT_FLOAT_EQ(sword->GetNavMeshAgent()->Speed(), 5.0f);
    }
}

TEST_F(SwordTest, ACrashWithoutTargetChargesAndOneOutOfReachRunsAtItFaster) {
    Order(ArmyStateType::eGuard);
    auto sword = Sword();
    sword->stateType = PlayStateType::crash;
    Tick(*sword);
    EXPECT_EQ(sword->stateType, PlayStateType::charge);

    auto monster = Foe(MonterArmyType::eArmySword_1, 24.0f);
    sword->mMonterBase = monster;
    sword->stateType = PlayStateType::crash;
    Tick(*sword);
    EXPECT_EQ(sword->stateType, PlayStateType::crash);
    EXPECT_FLOAT_EQ(sword->GetNavMeshAgent()->Speed(), 9.0f);
    EXPECT_EQ(Dest(*sword), monster->GetPos());
    EXPECT_FLOAT_EQ(monster->Hp, 100.0f);
}

// Under the attack order a charging sword may turn its run into a crash by a draw out of 10: 0
// fails and 1 succeeds. IsCrash holds the chance and is used up by the roll either way, until a
// timer gives it back after 4 s. crashNum counts the tries and stops them at 3.
TEST_F(SwordTest, AttackOrderCrashTriesAreRearmedAfterFourSecondsAndEndAfterThree) {
    Order(ArmyStateType::eAttack);
    auto sword = Sword();
    BaseFor(*sword);
    auto monster = Foe(MonterArmyType::eArmySword_1, 30.0f);
    sword->mMonterBase = monster;
    sword->stateType = PlayStateType::charge;
    // A failed roll consumes the chance too.
    ArmyDraws::Script({{0, 10}});
    Tick(*sword);
    EXPECT_EQ(sword->stateType, PlayStateType::charge);
    EXPECT_EQ(B(*sword).crashNum, 1);
    EXPECT_FALSE(B(*sword).IsCrash);
    Tick(*sword, 10);
    EXPECT_EQ(B(*sword).crashNum, 1) << "no try before the re-arm";

    for (int tries = 2; tries <= 4; ++tries) {
        // The re-arm runs on a timer outside the play type's Run, so ticks alone would not bring
        // it.
        RunSeconds(4.1);
        sword->stateType = PlayStateType::charge;
        ArmyDraws::Script({{1, 10}});
        Tick(*sword);
        SCOPED_TRACE(tries);
        // Tries 2 and 3 succeed and raise the count. On the fourth pass the scripted roll would
        // succeed again, but the count of 3 blocks it.
        if (tries <= 3) {
            EXPECT_EQ(sword->stateType, PlayStateType::crash);
            EXPECT_EQ(B(*sword).crashNum, tries);
        } else {
            EXPECT_NE(sword->stateType, PlayStateType::crash) << "three tries until the unit sits in guard";
            EXPECT_EQ(B(*sword).crashNum, 3);
        }
    }
    Order(ArmyStateType::eGuard);
    sword->stateType = PlayStateType::sit;
    Tick(*sword);
    EXPECT_EQ(B(*sword).crashNum, 0);
}

// Each row checks the state after a single tick under the guard order. PlayIsGraud marks the zone
// as busy: it wakes a sitting sword, and without it a sword in graud sits down.
TEST_F(SwordTest, GuardOrderStates) {
    struct Case {
        const char* name;
        PlayStateType start;
        std::function<void(Play&)> setUp;
        PlayStateType after;
    };
    const auto none = [](Play&) {};
    const auto inZone = [this](Play&) { Battle().PlayIsGraud = true; };
    // The sword keeps a weak link to its target and the pointer returned by Foe is dropped here,
    // so the monster has to be owned elsewhere for the link to hold.
    const auto nearMonster = [this](Play& u) {
        u.mMonterBase = Foe(MonterArmyType::eArmySword_1, u.GetPos().z + 0.5f);
    };
    const auto farFromSlot = [](Play& u) { u.mEndPos = u.GetPos() + Vector3{0.0f, 0.0f, -2.0f}; };
    const auto atSlot = [](Play& u) { u.mEndPos = u.GetPos(); };
    // Steering among the others stops an agent a little short of its slot.
    const auto justShortOfSlot = [](Play& u) { u.mEndPos = u.GetPos() + Vector3{0.03f, 0.0f, -0.02f}; };
    // The offset of (0.03, -0.02) is about 0.036 from the slot and still counts as home. Without
    // that tolerance a sword stopped slightly short would stay in charge and not sit down.
    const Case cases[] = {
        {"graud, zone empty", PlayStateType::graud, none, PlayStateType::sit},
        {"graud, zone busy, no target", PlayStateType::graud, inZone, PlayStateType::graud},
        {"graud, zone busy, target", PlayStateType::graud,
         [&](Play& u) {
             inZone(u);
             nearMonster(u);
         },
         PlayStateType::charge},
        {"sit at the slot", PlayStateType::sit, atSlot, PlayStateType::sit},
        {"sit away from the slot", PlayStateType::sit, farFromSlot, PlayStateType::charge},
        {"sit, zone busy", PlayStateType::sit,
         [&](Play& u) {
             farFromSlot(u);
             inZone(u);
         },
         PlayStateType::graud},
        {"charge, home", PlayStateType::charge, atSlot, PlayStateType::sit},
        {"charge, just short of home", PlayStateType::charge, justShortOfSlot, PlayStateType::sit},
        {"charge, away", PlayStateType::charge, farFromSlot, PlayStateType::charge},
        {"charge, target in reach", PlayStateType::charge, nearMonster, PlayStateType::attack},
        {"charge, front row of the fifth formation", PlayStateType::charge,
         [&](Play& u) {
             GameManager::m_Instance()->formationType = FormationType::FormationFive;
             nearMonster(u);
         },
         PlayStateType::crash},
        {"attack, no target", PlayStateType::attack, none, PlayStateType::charge},
        {"attack, dead target", PlayStateType::attack,
         [&](Play& u) {
             nearMonster(u);
             u.mMonterBase.lock()->Hp = 0.0f;
         },
         PlayStateType::charge},
        {"failed", PlayStateType::failed, farFromSlot, PlayStateType::failed},
        {"special pick", PlayStateType::sit, [](Play& u) { u.Is_Special = true; }, PlayStateType::runAttack},
        {"mining", PlayStateType::mining, farFromSlot, PlayStateType::mining},
        {"blow-up", PlayStateType::blowUp, none, PlayStateType::blowUp},
    };
    Order(ArmyStateType::eGuard);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A row may have changed the formation or the zone flag, so both go back to their start
        // values, and clearing the list drops the swords of earlier rows.
        GameManager::m_Instance()->formationType = FormationType::FormationThree;
        Battle().PlayIsGraud = false;
        Mode().playBaseList.clear();
        auto sword = Sword();
        c.setUp(*sword);
        sword->stateType = c.start;
        ArmyDraws::Script({{0, 100}});
        Tick(*sword);
        EXPECT_EQ(sword->stateType, c.after);
    }
}

// The first sword turns to -x and the second to +x, so the two neighbours face opposite ways.
TEST_F(SwordTest, AGuardingSwordInTheFifthFormationsFrontRowFacesAlongTheRow) {
    Order(ArmyStateType::eGuard);
    GameManager::m_Instance()->formationType = FormationType::FormationFive;
    auto even = Sword();
    auto odd = Sword();
    for (const auto& u : {even, odd}) {
        // The sword has to stand at its slot, or a tick would send it from sit to charge instead
        // of turning it.
        u->mEndPos = u->GetPos();
        u->stateType = PlayStateType::sit;
    }
    Tick(*even, 120);
    Tick(*odd, 120);
    EXPECT_NEAR(even->GetTrs()->Forward().x, -1.0f, 1e-2f);
    EXPECT_NEAR(odd->GetTrs()->Forward().x, 1.0f, 1e-2f);
    EXPECT_TRUE(B(*even).IsBreak);
    EXPECT_TRUE(B(*even).Is_cashfangshou);
}

// After the tick attackType tells what the strike is aimed at: 2 for a barricade and 3 for the
// enemy base; a later test covers 5 for a tower.
TEST_F(SwordTest, AttackOrderStates) {
    struct Case {
        const char* name;
        PlayStateType start;
        std::function<void(Play&)> setUp;
        PlayStateType after;
        int32_t attackType;  // -1: no strike started
    };
    const auto none = [](Play&) {};
    const auto withBase = [this](Play& u) {
        LevelMessage::m_Instance()->EnemyIsTower = true;
        BaseFor(u);
    };
    const Case cases[] = {
        {"graud, target in reach", PlayStateType::graud,
         [this](Play& u) { u.mMonterBase = Foe(MonterArmyType::eArmySword_1, u.GetPos().z + 0.9f); },
         PlayStateType::attack, -1},
        {"graud, target ahead", PlayStateType::graud,
         [this](Play& u) { u.mMonterBase = Foe(MonterArmyType::eArmySword_1, u.GetPos().z + 3.0f); },
         PlayStateType::charge, -1},
        {"graud, no target", PlayStateType::graud, none, PlayStateType::sit, -1},
        {"attack, no base in the level, no target", PlayStateType::attack, none, PlayStateType::charge, -1},
        {"attack, barricade in reach", PlayStateType::attack,
         [&](Play& u) {
             withBase(u);
             u.playResist = Barricade(u.GetPos().z + 0.8f);
         },
         PlayStateType::attack, 2},
        {"attack, barricade beyond reach", PlayStateType::attack,
         [&](Play& u) {
             withBase(u);
             u.playResist = Barricade(u.GetPos().z + 3.0f);
         },
         PlayStateType::charge, -1},
        {"attack, enemy base in reach", PlayStateType::attack,
         [&](Play& u) {
             LevelMessage::m_Instance()->EnemyIsTower = true;
             BaseFor(u, u.GetPos().z + 1.0f);
         },
         PlayStateType::attack, 3},
        {"attack, enemy base beyond reach", PlayStateType::attack, withBase, PlayStateType::charge, -1},
        {"charge without an enemy base", PlayStateType::charge, none, PlayStateType::charge, -1},
        {"sit without a monster in sight", PlayStateType::sit, none, PlayStateType::sit, -1},
    };
    Order(ArmyStateType::eAttack);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelMessage::m_Instance()->EnemyIsTower = false;
        auto sword = Sword();
        c.setUp(*sword);
        sword->stateType = c.start;
        B(*sword).Is_Attack = true;
        // The strikes tested here use other values, so -1 after the tick shows that none was
        // started.
        B(*sword).attackType = -1;
        ArmyDraws::Script({{9, 10}});
        Tick(*sword);
        EXPECT_EQ(sword->stateType, c.after);
        EXPECT_EQ(B(*sword).attackType, c.attackType);
        if (c.attackType >= 0) {
            EXPECT_TRUE(Flag(*sword, "Attack4"));
        }
    }
}

// Run picks the target and stores the choice in attackType; EventGamePlay then strikes what that
// value names. The type is therefore asserted before the event is called.
TEST_F(SwordTest, StrikesOnTheEnemyBaseAndTowersHitWithTheAttack) {
    Order(ArmyStateType::eAttack);
    LevelMessage::m_Instance()->EnemyIsTower = true;
    auto sword = Sword(60.0f);
    auto base = BaseFor(*sword, 61.0f);
    sword->stateType = PlayStateType::attack;
    B(*sword).Is_Attack = true;
    ArmyDraws::Script({{99, 100}});
    Tick(*sword);
    ASSERT_EQ(B(*sword).attackType, 3);
    ArmyDraws::Script({{99, 100}});
    B(*sword).EventGamePlay();
    ASSERT_EQ(base->hits.size(), 1u);
    EXPECT_FLOAT_EQ(base->hits[0], 10.0f);

    // The tower is 0.5 ahead and the base 1.0, both in reach. The sword finds towers through
    // monterjian, so it is added there by hand.
    auto tower = Tower(1, 60.5f);
    Battle().monterjian.push_back(tower);
    // EventEnd was not called after the first strike, so the latch is still closed and has to be
    // opened by hand.
    sword->stateType = PlayStateType::attack;
    B(*sword).Is_Attack = true;
    Tick(*sword);
    EXPECT_EQ(B(*sword).attackType, 5) << "the tower comes before the base";
    EXPECT_TRUE(Flag(*sword, "Attack4"));
}

// Is_Special makes the next tick start the run-through with attack type 4. EventGamePlay releases
// the wave from a pool and sets IsRun_Attack, and EventEnd clears Is_Special. IsRun_Attack
// outlives that, so a second special no longer runs at its target.
TEST_F(SwordTest, TheSpecialRunThroughRunsAtItsTargetThenSendsTheWaveAndPlaysInPlaceNextTime) {
    Order(ArmyStateType::eAttack);
    auto sword = Sword();
    B(*sword).eff_attack6_armyGame = WaveTemplate();
    auto monster = Foe(MonterArmyType::eArmySword_1, 23.0f);
    // From the sword at (0, 0, 20) this is the offset (3, 0, 4) with length 5, so the wave's
    // direction is (0.6, 0, 0.8).
    monster->GetObj()->GetTransform()->SetPosition({3.0f, 0.0f, 24.0f});
    sword->mMonterBase = monster;
    sword->Is_Special = true;
    sword->stateType = PlayStateType::charge;
    Tick(*sword);
    EXPECT_EQ(sword->stateType, PlayStateType::runAttack);
    EXPECT_TRUE(Flag(*sword, "Attack3"));
    EXPECT_EQ(Dest(*sword), monster->GetPos());
    EXPECT_EQ(B(*sword).attackType, 4);

    ArmyDraws::Script({{99, 100}});
    B(*sword).EventGamePlay();
    EXPECT_TRUE(B(*sword).IsRun_Attack);
    TemplatePool* pool = PoolManager::Instance()->FindPool("eff_attack6_army_0");
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->m_objecs.size(), 1u);
    GameObject* wave = pool->m_objecs[0].Get();
    ASSERT_TRUE(wave->ActiveSelf());
    const Radar* radar = wave->GetComponent<Radar>();
    EXPECT_TRUE(radar->IsCollider);
    EXPECT_EQ(radar->PlayOwner(), sword);
    EXPECT_NEAR(radar->disPos.x, 0.6f, 1e-4f);
    EXPECT_NEAR(radar->disPos.z, 0.8f, 1e-4f);
    EXPECT_FLOAT_EQ(radar->SetGetAttack(), 10.0f);

    B(*sword).EventEnd();
    EXPECT_FALSE(sword->Is_Special);
    EXPECT_EQ(sword->stateType, PlayStateType::charge);
    RunSeconds(1.7);
    EXPECT_FALSE(wave->ActiveSelf()) << "back in the pool after 1.6 s";

    sword->Is_Special = true;
    // The target link is still set, so the standstill comes from IsRun_Attack and not from a
    // missing target.
    Tick(*sword);
    EXPECT_EQ(sword->stateType, PlayStateType::runAttack);
    EXPECT_EQ(Dest(*sword), sword->GetPos()) << "a sword that has run through once plays in place";
}

// Without a target there is no direction to take, so the walk and the wave both fall back to +z,
// the walk by one unit.
TEST_F(SwordTest, ASpecialWithoutTargetWalksAheadAndSendsTheWaveStraightOn) {
    Order(ArmyStateType::eAttack);
    auto sword = Sword();
    B(*sword).eff_attack6_armyGame = WaveTemplate();
    sword->Is_Special = true;
    Tick(*sword);
    EXPECT_EQ(Dest(*sword), sword->GetPos() + Vector3::Forward());
    ArmyDraws::Script({{99, 100}});
    B(*sword).EventGamePlay();
    GameObject* wave = PoolManager::Instance()->FindPool("eff_attack6_army_0")->m_objecs[0].Get();
    EXPECT_EQ(wave->GetComponent<Radar>()->disPos, Vector3::Forward());
    EXPECT_EQ(wave->GetTransform()->Forward(), Vector3::Forward());
}

// A missing template skips just the wave. If the end of the special depended on the wave, the
// sword would stay in runAttack.
TEST_F(SwordTest, ASpecialWhoseWaveTheContentLacksIsSkippedAndTheSwordFightsOn) {
    Order(ArmyStateType::eAttack);
    auto sword = Sword();
    B(*sword).eff_attack6_armyGame.reset();
    sword->Is_Special = true;
    Tick(*sword);
    ArmyDraws::Script({{99, 100}});
    B(*sword).EventGamePlay();
    EXPECT_TRUE(B(*sword).IsRun_Attack);
    B(*sword).EventEnd();
    EXPECT_FALSE(sword->Is_Special);
    EXPECT_EQ(sword->stateType, PlayStateType::charge);
}

// The stun is counted in Run's own time: 1 + 27 ticks make about 0.47 s, still short of 0.5, and 3
// more reach about 0.52.
TEST_F(SwordTest, AStunnedSwordStandsUntilItsStunTimeHasPassed) {
    for (const ArmyStateType order : {ArmyStateType::eGuard, ArmyStateType::eAttack}) {
        Order(order);
        auto sword = Sword();
        BaseFor(*sword);
        sword->vertigoTime = 0.5f;
        sword->stateType = PlayStateType::vertigo;
        Tick(*sword);
        EXPECT_TRUE(Flag(*sword, "Idle"));
        EXPECT_EQ(Dest(*sword), sword->GetPos());
        Tick(*sword, 27);
        EXPECT_EQ(sword->stateType, PlayStateType::vertigo);
        Tick(*sword, 3);
        EXPECT_EQ(sword->stateType, PlayStateType::charge);
        // A second stun starts its clock over.
        sword->stateType = PlayStateType::vertigo;
        Tick(*sword);
        EXPECT_EQ(sword->stateType, PlayStateType::vertigo);
    }
}

// A stun of 100 s cannot run out here, so the change to charge must come from the watchdog, in the
// same tick of 2.1 s that exceeds its limit.
TEST_F(SwordTest, TheWatchdogRunsFirstAndSendsAStuckSwordCharging) {
    Order(ArmyStateType::eGuard);
    auto sword = Sword();
    sword->vertigoTime = 100.0f;
    sword->stateType = PlayStateType::vertigo;
    Tick(*sword);
    B(*sword).BeginTimerForStateOB();
    Tick(*sword, 1, 2.1f);
    EXPECT_EQ(sword->stateType, PlayStateType::charge);
}

TEST_F(SwordTest, ReApplyingTheAnimationFollowsTheState) {
    struct Case {
        PlayStateType state;
        ArmyStateType order;
        const char* flag;  // null: every flag cleared
    };
    const Case cases[] = {
        {PlayStateType::graud, ArmyStateType::eGuard, "Idle"},
        {PlayStateType::sit, ArmyStateType::eGuard, nullptr},
        {PlayStateType::failed, ArmyStateType::eAttack, nullptr},
        {PlayStateType::charge, ArmyStateType::eAttack, "Move"},
        {PlayStateType::charge, ArmyStateType::eGuard, "Move"},
        {PlayStateType::blowUp, ArmyStateType::eGuard, "JiFei"},
        {PlayStateType::crash, ArmyStateType::eAttack, "Attack"},
        {PlayStateType::runAttack, ArmyStateType::eAttack, "Attack3"},
        {PlayStateType::vertigo, ArmyStateType::eGuard, "Idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        Order(c.order);
        auto sword = Sword();
        // Win belongs to none of the rows, so a call that did nothing would leave it set and fail,
        // also where no flag is expected.
        GameManager::m_Instance()->AnimtorSetBool("Win", nullptr, sword.get());
        sword->stateType = c.state;
        B(*sword).PauseTypeCut();
        for (const std::string& flag : GameManager::m_Instance()->AnimatorName)
            EXPECT_EQ(Flag(*sword, flag.c_str()), c.flag != nullptr && flag == c.flag) << flag;
    }
    auto sword = Sword();
    sword->stateType = PlayStateType::beatBack;
    sword->IsJituiAndJifei = false;
    B(*sword).PauseTypeCut();
    EXPECT_TRUE(Flag(*sword, "JiTui"));
    sword->stateType = PlayStateType::attack;
    // Closes the latch as if a swing had been cut off. Without the reset in PauseTypeCut the sword
    // would wait for an EventEnd that does not come.
    B(*sword).Is_Attack = false;
    B(*sword).PauseTypeCut();
    EXPECT_TRUE(B(*sword).Is_Attack) << "the next swing may start";
}

// The first tick under a new order starts delayed work that restores the walking speed and steps
// the agent's radius to that order's size: 0.25 for attack, 0.12 for guard.
TEST_F(SwordTest, AnOrderChangeResetsTheWalkingSpeedAndTheAgentsRadius) {
    Order(ArmyStateType::eAttack);
    auto sword = Sword();
    sword->mMoveSpeed = 1.0f;
    // From 0.2 the radius goes to 0.22 and 0.24, then stops at 0.25 rather than 0.26.
    sword->GetNavMeshAgent()->SetRadius(0.2f);
    Tick(*sword);
    EXPECT_FALSE(B(*sword).IsBreak);
    RunSeconds(1.3);
    EXPECT_FLOAT_EQ(sword->mMoveSpeed, 5.0f) << "restored from the speed captured at set-up";
    EXPECT_NEAR(sword->GetNavMeshAgent()->Radius(), 0.25f, 1e-4f) << "grown by 0.02 a step up to 0.25";
    Order(ArmyStateType::eGuard);
    Tick(*sword);
    RunSeconds(1.3);
    EXPECT_NEAR(sword->GetNavMeshAgent()->Radius(), 0.12f, 1e-4f);
}

TEST_F(SwordTest, TheSwordsDodgeRollTakesItsOwnNumber) {
    auto sword = Sword();
    for (const auto& [roll, dodged] : {std::pair{0, true}, std::pair{1, false}}) {
        ArmyDraws::Script({{roll, 100}});
        // Starts at the opposite of the expected answer, so a call that leaves the argument
        // untouched fails.
        bool isBlood = !dodged;
        B(*sword).Blood(isBlood);
        EXPECT_EQ(isBlood, dodged) << roll;
    }
}

}  // namespace

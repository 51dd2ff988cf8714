/*
 * Drives the bomber's behaviour frame by frame and stands in for its animation clip by sending the
 * clip's messages by hand. A throw runs through three steps: Run picks a target kind into
 * attackType and clears Is_Attack, Shout takes a bomb from the pool and sets its Radar target, and
 * NewShout sets Is_Attack so the next throw can start. Several tests enter this cycle midway by
 * writing attackType or stateType themselves. The bomb template and the latest enemy base live in
 * the fixture and are shared by its helpers.
 */
#include "battle/units/PlayType5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "battle/enemies/MonterGuardTower.h"
#include "battle/units/HitsFixture.h"
#include "engine/content/AssetBundle.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/PoolUse.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Bomber() replaces base_ on each call, so a test that builds several bombers can move only the
// latest one's base through it.
class BomberTest : public HitsFixture {
protected:
    // A bound bomber at depth z (attack 10, table range 1.5, so a reach of 1.2) with the bomb template and
    // the enemy base at z 72.
    std::shared_ptr<Play> Bomber(float z = 20.0f) {
        auto unit = Unit(ArmyType::eArmyMill_5, z, std::make_shared<PlayType5>());
        // Assigned after the unit is built, so a test can take it away again to model content
        // without a bomb.
        B(*unit).bowGame = bomb_;
        base_ = EnemyBase();
        // Far outside the reach of 1.2, so the base does not draw a throw unless a test moves it
        // closer or sets attackType by hand.
        base_->GetObj()->GetTransform()->SetPosition({0.0f, 0.0f, 72.0f});
        unit->mMonterGuardBase = base_;
        return unit;
    }
    void SetUp() override {
        HitsFixture::SetUp();
        auto root = GameObject::CreateDetached("zhadan_1");
        root->SetTag("zhadan1");
        root->AddComponent<SphereCollider>()->SetRadius(0.1f);
        root->AddComponent<Rigidbody>();
        root->AddComponent<Radar>();
        // Bombs() looks the pool up by this same name, so the two strings must change together.
        bomb_ = std::make_shared<PrefabAsset>("zhadan_1", std::move(root));
    }
    void TearDown() override {
        // Released before the base fixture tears down, in the reverse order of SetUp.
        bomb_.reset();
        HitsFixture::TearDown();
    }
    // The cast gives null for any other behaviour and is dereferenced at once, so pass only units
    // made by Bomber().
    static PlayType5& B(const PlayBase& unit) { return *dynamic_cast<PlayType5*>(unit.GetPlayType()); }
    // Calls Run directly instead of running the engine loop, so a monster stays where the test put
    // it between frames.
    static void Tick(PlayBase& unit, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            unit.GetPlayType()->Run(kDt);
    }
    static Vector3 Dest(const PlayBase& unit) { return unit.GetNavMeshAgent()->Destination(); }
    static bool Flag(const PlayBase& unit, const char* flag) { return unit.GetAnimator()->GetBool(flag); }
    // The bombs out now.
    std::vector<GameObject*> Bombs() const {
        std::vector<GameObject*> out;
        if (TemplatePool* pool = PoolManager::Instance()->FindPool("zhadan_1")) {
            for (const Ref<GameObject>& copy : pool->m_objecs) {
                // The pool's list also holds copies that were returned and wait inactive for
                // reuse; those are not bombs in flight.
                if (copy && copy->ActiveSelf()) out.push_back(copy.Get());
            }
        }
        return out;
    }
    // A throw at the clip's hit moment with the pending attack type.
    static void Shout(PlayBase& unit) { unit.GetObj()->SendMessage("Shout"); }

    std::shared_ptr<PrefabAsset> bomb_;
    std::shared_ptr<RecordingEnemyBase> base_;
};

TEST_F(BomberTest, SetUpShortensTheReachAndArmsTheFirstThrow) {
    auto bomber = Bomber();
    EXPECT_FLOAT_EQ(bomber->mAttackRang, 1.5f * 0.8f);
    // True means a throw may start. Starting one clears it, and it stays false until NewShout
    // arrives.
    EXPECT_TRUE(B(*bomber).Is_Attack);
    EXPECT_TRUE(Flag(*bomber, "Move"));
}

// Takes three frames per order: the first walks towards the monster 4 away, the second finds it
// within reach and switches to attack, the third starts the throw.
TEST_F(BomberTest, ABomberAdvancesOnItsTargetUnderEveryArmyOrder) {
    for (const ArmyStateType order : {ArmyStateType::eGuard, ArmyStateType::eAttack, ArmyStateType::eBack}) {
        SCOPED_TRACE(static_cast<int>(order));
        Battle().armyStateType = order;
        // Removes the monster of the previous pass, so it cannot be picked as a target in this
        // one.
        Mode().monterBaseList.clear();
        auto bomber = Bomber();
        auto monster = Foe(MonterArmyType::eArmySword_1, 24.0f);
        bomber->mMonterBase = monster;
        Tick(*bomber);
        EXPECT_EQ(bomber->stateType, PlayStateType::charge);
        EXPECT_EQ(Dest(*bomber), monster->GetPos());
        // Now 1.0 ahead of the bomber's starting depth, inside the reach of 1.2.
        monster->GetObj()->GetTransform()->SetPosition({0.0f, 0.0f, 21.0f});
        Tick(*bomber);
        EXPECT_EQ(bomber->stateType, PlayStateType::attack) << "stops within its reach";
        Tick(*bomber);
        EXPECT_EQ(B(*bomber).attackType, 0);
        EXPECT_TRUE(Flag(*bomber, "Attack"));
        EXPECT_FALSE(B(*bomber).Is_Attack);
    }
}

// The order of preference is monster (0), barricade (1), enemy base (2). Reach matters differently
// for the last two: a barricade 5 away still starts a throw though the state turns to charge,
// while a base 10 away starts none.
TEST_F(BomberTest, AThrowStartsAtTheFirstTargetKindThatApplies) {
    struct Case {
        const char* name;
        bool monster;
        float barricadeAt;  // 0: none
        float baseAt;
        int32_t attackType;  // -1: no throw started
        PlayStateType after;
    };
    const Case cases[] = {
        {"monster in reach, before a barricade", true, 21.0f, 72.0f, 0, PlayStateType::attack},
        {"barricade in reach", false, 21.0f, 72.0f, 1, PlayStateType::attack},
        {"barricade beyond reach still starts", false, 25.0f, 72.0f, 1, PlayStateType::charge},
        {"enemy base in reach", false, 0.0f, 21.0f, 2, PlayStateType::attack},
        {"enemy base beyond reach", false, 0.0f, 30.0f, -1, PlayStateType::charge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mode().resistBaseList.clear();
        auto bomber = Bomber();
        base_->GetObj()->GetTransform()->SetPosition({0.0f, 0.0f, c.baseAt});
        // At 0.5 away the monster is in reach together with the barricade at 1.0, so the first row
        // tests the preference and not the reach.
        if (c.monster) bomber->mMonterBase = Foe(MonterArmyType::eArmySword_1, 20.5f);
        if (c.barricadeAt > 0.0f) bomber->playResist = Barricade(c.barricadeAt);
        bomber->stateType = PlayStateType::attack;
        // A value no throw uses, so finding it unchanged shows that none was started.
        B(*bomber).attackType = -1;
        B(*bomber).ATTACK = true;
        B(*bomber).attackIs = true;
        B(*bomber).Eattack_Attack();
        EXPECT_EQ(B(*bomber).attackType, c.attackType);
        EXPECT_EQ(bomber->stateType, c.after);
        // Is_Attack is used up exactly when a throw started, even if the bomber went back to
        // charging.
        EXPECT_EQ(B(*bomber).Is_Attack, c.attackType < 0);
    }
}

TEST_F(BomberTest, AThrowAtAMonsterFliesToWhereItStandsAtTheHitMomentAndDropsItWhenOutOfReach) {
    auto bomber = Bomber();
    auto monster = Foe(MonterArmyType::eArmySword_1, 21.0f);
    bomber->mMonterBase = monster;
    bomber->stateType = PlayStateType::attack;
    Tick(*bomber);
    ASSERT_EQ(B(*bomber).attackType, 0);
    EXPECT_EQ(B(*bomber).enemyPos, monster->GetPos());
    // Moves the monster after the throw began. The bomb must use this position and not the stored
    // enemyPos, and at roughly 3.2 away the monster is beyond the reach of 1.2, so the bomber lets
    // it go.
    monster->GetObj()->GetTransform()->SetPosition({1.0f, 0.0f, 23.0f});
    Shout(*bomber);
    const auto bombs = Bombs();
    ASSERT_EQ(bombs.size(), 1u);
    const Radar* radar = bombs[0]->GetComponent<Radar>();
    EXPECT_EQ(radar->PlayOwner(), bomber);
    EXPECT_FLOAT_EQ(radar->SetGetAttack(), 10.0f);
    EXPECT_FLOAT_EQ(radar->target.x, 1.0f);
    EXPECT_LT(radar->target.z, 23.0f) << "a throw at a monster aims short of it";
    EXPECT_GT(radar->target.z, 22.5f);
    EXPECT_EQ(bomber->mMonterBase.lock(), nullptr);
    EXPECT_EQ(bomber->stateType, PlayStateType::charge);
    EXPECT_FALSE(B(*bomber).attackIs);
}

TEST_F(BomberTest, ABombWhoseTargetDiedFliesToWhereTheTargetStoodAtTheThrowStart) {
    auto bomber = Bomber();
    auto monster = Foe(MonterArmyType::eArmySword_1, 21.0f);
    monster->GetObj()->GetTransform()->SetPosition({-0.5f, 0.0f, 21.0f});
    bomber->mMonterBase = monster;
    bomber->stateType = PlayStateType::attack;
    Tick(*bomber);
    // With no target left to ask at the hit moment, the throw falls back on enemyPos, stored at x
    // -0.5 in the tick above. The later move to x 3 must not show in the bomb's target.
    bomber->mMonterBase.reset();
    monster->GetObj()->GetTransform()->SetPosition({3.0f, 0.0f, 30.0f});
    Shout(*bomber);
    const auto bombs = Bombs();
    ASSERT_EQ(bombs.size(), 1u);
    EXPECT_FLOAT_EQ(bombs[0]->GetComponent<Radar>()->target.x, -0.5f);
}

TEST_F(BomberTest, TheThreeSecondReturnTakesOnlyTheBombOfItsOwnThrow) {
    auto bomber = Bomber();
    bomber->mMonterBase = Foe(MonterArmyType::eArmySword_1, 21.0f);
    B(*bomber).attackType = 0;
    Shout(*bomber);
    GameObject* bomb = Bombs().at(0);
    // Identifies this one use of the copy. The pointer alone cannot tell two throws apart, because
    // the pool hands the same object out again.
    const PoolUse first = PoolUse::Of(bomb);
    RunSeconds(1.0);
    // The bomb landed; the next throw takes the same copy from the pool.
    PoolManager::Instance()->Unspawn(bomb);
    B(*bomber).attackType = 1;
    bomber->playResist = Barricade(21.0f);
    Shout(*bomber);
    ASSERT_EQ(Bombs().size(), 1u);
    // The test proves something only if the pool really reused the copy, so this is asserted
    // before the wait.
    ASSERT_EQ(Bombs()[0], bomb);
    ASSERT_NE(PoolUse::Of(bomb), first);
    // Brings the clock to 3.2 s after the first throw but only 2.2 s after the second. The first
    // return has come due by now, the second has not.
    RunSeconds(2.2);
    EXPECT_TRUE(bomb->ActiveSelf()) << "the first throw's return leaves the barricade bomb flying";
}

TEST_F(BomberTest, ABarricadeGoneByTheHitMomentThrowsNothingAndTheBomberCharges) {
    auto bomber = Bomber();
    // No barricade was assigned to this bomber, so the throw finds nothing to aim at.
    B(*bomber).attackType = 1;
    bomber->stateType = PlayStateType::attack;
    Shout(*bomber);
    EXPECT_TRUE(Bombs().empty());
    EXPECT_EQ(bomber->stateType, PlayStateType::charge);

    B(*bomber).attackType = 2;
    Shout(*bomber);
    ASSERT_EQ(Bombs().size(), 1u);
    EXPECT_FLOAT_EQ(Bombs()[0]->GetComponent<Radar>()->target.x, 0.0f);
    EXPECT_GT(Bombs()[0]->GetComponent<Radar>()->target.z, 72.0f) << "thrown at the enemy base";

    // Outside the three target kinds 0 to 2. The count stays at 1 because the base bomb is still
    // out.
    B(*bomber).attackType = 7;
    Shout(*bomber);
    EXPECT_EQ(Bombs().size(), 1u) << "another attack type throws nothing";
    B(*bomber).Is_Attack = false;
    bomber->GetObj()->SendMessage("NewShout");
    EXPECT_TRUE(B(*bomber).Is_Attack);
}

TEST_F(BomberTest, WithoutABombInTheContentAThrowIsSkippedAndTheBomberGoesOn) {
    auto bomber = Bomber();
    // Taking the template away must not stall the cycle: Shout still clears attackIs, and NewShout
    // still permits the next throw.
    B(*bomber).bowGame.reset();
    auto monster = Foe(MonterArmyType::eArmySword_1, 21.0f);
    bomber->mMonterBase = monster;
    bomber->stateType = PlayStateType::attack;
    Tick(*bomber);
    Shout(*bomber);
    EXPECT_TRUE(Bombs().empty());
    EXPECT_FALSE(B(*bomber).attackIs) << "the throw still counts";
    // Sets Is_Attack to true, so finding it false after the next tick proves that a new throw
    // began.
    bomber->GetObj()->SendMessage("NewShout");
    Tick(*bomber);
    EXPECT_EQ(bomber->stateType, PlayStateType::attack);
    EXPECT_FALSE(B(*bomber).Is_Attack) << "the next throw has started";
}

// A single frame turns sit, blowUp and beatBack into charge without moving the unit, while win,
// graud and crash keep their state.
TEST_F(BomberTest, KnocksAndSittingTurnIntoChargeWhileWinningDoesNothing) {
    struct Case {
        PlayStateType state;
        PlayStateType after;
    };
    for (const Case c :
         {Case{PlayStateType::sit, PlayStateType::charge}, Case{PlayStateType::blowUp, PlayStateType::charge},
          Case{PlayStateType::beatBack, PlayStateType::charge}, Case{PlayStateType::win, PlayStateType::win},
          Case{PlayStateType::graud, PlayStateType::graud},
          Case{PlayStateType::crash, PlayStateType::crash}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        auto bomber = Bomber();
        bomber->Is_playAudio = true;
        // A known destination to compare against afterwards. It is checked for win alone, since a
        // state that turns into charge may choose a new one.
        bomber->GetNavMeshAgent()->SetDestination({2.0f, 0.0f, 30.0f});
        const Vector3 before = bomber->GetPos();
        bomber->stateType = c.state;
        Tick(*bomber);
        EXPECT_EQ(bomber->stateType, c.after);
        EXPECT_EQ(bomber->GetPos(), before) << "never knocked about";
        const Vector3 kept{2.0f, 0.0f, 30.0f};
        if (c.state == PlayStateType::win) {
            EXPECT_EQ(Dest(*bomber), kept);
        }
        EXPECT_TRUE(bomber->Is_playAudio) << "a bomber never serves the voice request";
    }
}

TEST_F(BomberTest, ABreakingOffBomberWalksHomeAndLeavesBelowDepthSix) {
    auto far = Bomber(20.0f);
    // The sideways offset shows that the way home keeps the unit's own x and changes only the
    // depth, to 0.
    far->GetObj()->GetTransform()->SetPosition({1.5f, 0.0f, 20.0f});
    far->Is_zhaDanRenBreak = true;
    Tick(*far);
    const Vector3 home{1.5f, 0.0f, 0.0f};
    EXPECT_EQ(Dest(*far), home);
    const auto listed = [&](const std::shared_ptr<Play>& u) {
        return std::find(Mode().playBaseList.begin(), Mode().playBaseList.end(), u) !=
               Mode().playBaseList.end();
    };
    EXPECT_TRUE(listed(far));

    // Already below depth 6, so the same frame that sees the break flag takes it off the list and
    // deactivates its object.
    auto near = Bomber(5.0f);
    near->Is_zhaDanRenBreak = true;
    Tick(*near);
    EXPECT_FALSE(listed(near)) << "left the battle at once";
    EXPECT_FALSE(near->GetObj()->ActiveSelf());
}

TEST_F(BomberTest, ADeadBomberRunsItsDeathAndTheWatchdogSendsAStuckOneCharging) {
    auto bomber = Bomber();
    // A frame in the win state changes nothing by itself, so the later switch to charge can only
    // come from the watchdog.
    bomber->stateType = PlayStateType::win;
    Tick(*bomber);
    B(*bomber).BeginTimerForStateOB();
    // One long step of 2.1 s passes the watchdog's 2 s limit in a single call.
    bomber->GetPlayType()->Run(2.1f);
    EXPECT_EQ(bomber->stateType, PlayStateType::charge) << "the watchdog runs before the frame";

    bomber->mHP = 0.0f;
    Tick(*bomber);
    EXPECT_EQ(bomber->stateType, PlayStateType::death);
    EXPECT_FALSE(bomber->Is_dead) << "its death has begun";
}

// The sound is matched to the state on each Run, so a state change shows in it only after the next
// tick.
TEST_F(BomberTest, TheLoopingSoundPlaysOnlyWhileCharging) {
    auto bomber = Bomber();
    bomber->stateType = PlayStateType::win;
    Tick(*bomber);
    EXPECT_FALSE(bomber->GetAudio()->Enabled());
    bomber->stateType = PlayStateType::charge;
    Tick(*bomber);
    EXPECT_TRUE(bomber->GetAudio()->Enabled());
}

}  // namespace

/*
 * Takes an enemy bomb thrower through its throw and checks what leaves its hand. Eattack_Attack
 * picks a target and an attack type, EventGamePlay releases a pooled bomb whose Radar holds the
 * aim, the attack and the thrower, and EventEnd allows the next throw. The tests call these steps
 * by hand, in that order, so they can move or remove the target between them. The remaining cases
 * run whole frames to check the guard stance, knocks and death. Bombs are counted as the active
 * copies in one shared pool, so a case that throws again first returns the old bomb.
 */
#include "battle/enemies/MonterTypeZhaDan.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "battle/enemies/MonsterFixture.h"
#include "battle/units/PlayGuardTower.h"
#include "battle/units/Radar.h"
#include "battle/units/ResistBase.h"
#include "engine/core/Time.h"
#include "framework/ABManagerDepend.h"

using namespace engine;

namespace {

// Enemy bombers (attack 10, range 4, sight 8) on the monster model with the shipped bomb template, the
// player's headquarters at z 15.8, under the attack stance. Each frame is a world frame and then the
// monster's own Run.
class EnemyBomberTest : public MonsterFixture {
protected:
    void SetUp() override {
        MonsterFixture::SetUp();
        ABManagerDepend::m_Instance()->Init({});
        // Bomber passes hq_ to SetGuard, so the headquarters has to exist before the first bomber
        // is made.
        hq_ = PlayGuardTower::Create(GameObject::Create("hq"), 1000.0f, 100.0f, {0.0f, 0.0f, 15.8f});
        Battle().monterStateType = MonterStateType::eAttack;
    }
    void TearDown() override {
        // Fence fills this list, so this fixture empties it itself before the base teardown runs.
        Mode().resistBaseList.clear();
        MonsterFixture::TearDown();
    }

    // A bound bomber at depth z, ready to throw.
    std::shared_ptr<Monter> Bomber(float z, float hp = 40.0f) {
        GameObject* obj = PoolManager::Instance()->Spawn(monsterModel_.get());
        obj->GetTransform()->SetPosition({0.0f, 0.0f, z});
        auto monter = std::make_shared<Monter>(8, MonterArmyType::eArmyBoss_ZhaDanRen_9, obj,
                                               std::make_shared<MonterTypeZhaDan>(), 1.3f, false);
        Mode().monterBaseList.push_back(monter);
        monter->SetMonsterAttribute(3.0f, 1.0f, 10.0f, 4.0f, 8.0f, hp, 0, 1);
        monter->SetGuard(hq_, nullptr);
        RunSeconds(0.12);
        // Written after the 0.12 s of start-up, so that a delay set there cannot replace it. With
        // a delay of 0 the bomber need not wait before a throw.
        B(*monter).maxAttackTime = 0.0f;
        return monter;
    }
    std::shared_ptr<ResistBase> Fence(float z) {
        GameObject* obj = GameObject::Create("fence");
        obj->GetTransform()->SetPosition({0.0f, 0.0f, z});
        auto fence = std::make_shared<ResistBase>(obj, 100.0f, nullptr);
        // Being in the list does not make the fence a target here; a test that wants it attacked
        // also assigns playResist.
        Mode().resistBaseList.push_back(fence);
        return fence;
    }
    static MonterTypeZhaDan& B(const MonterBase& monter) {
        // The cast result is dereferenced unchecked, so the monster must carry a MonterTypeZhaDan,
        // as those made by Bomber do.
        return *dynamic_cast<MonterTypeZhaDan*>(monter.GetMonterType());
    }
    void Frames(MonterBase& monter, int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            // The world frame comes first, so that Run receives the time step of that same frame.
            RunFrames(1);
            monter.Run(Time::DeltaTime());
        }
    }
    static std::vector<GameObject*> Bombs() {
        std::vector<GameObject*> live;
        // The pool may not exist before the first throw, which counts as no bombs. Returned copies
        // stay in its list but are inactive, so they are left out.
        if (TemplatePool* pool = PoolManager::Instance()->FindPool("zhadan")) {
            for (const auto& copy : pool->m_objecs) {
                if (copy && copy->ActiveSelf()) live.push_back(copy.Get());
            }
        }
        return live;
    }
    // The throw begun now: ready, in the attack state.
    static void BeginThrow(MonterBase& monter) {
        monter.stateType = PlayStateType::attack;
        B(monter).ATTACK = true;
        B(monter).Is_Attack = true;
        // With a target in reach this raises the Attack flag and clears Is_Attack; with none it
        // puts the monster back to charge.
        B(monter).Eattack_Attack();
    }

    std::shared_ptr<PlayGuardTower> hq_;
};

TEST_F(EnemyBomberTest, ItsHPIsDoubledWhenItStarts) {
    for (const float hp : {40.0f, 125.0f}) {
        auto bomber = Bomber(60.0f, hp);
        // Both the current and the maximum value double, so 40 becomes 80 and 125 becomes 250, and
        // the bomber still starts at full health.
        EXPECT_FLOAT_EQ(bomber->Hp, 2.0f * hp);
        EXPECT_FLOAT_EQ(bomber->mMaxHp, 2.0f * hp);
        EXPECT_NE(B(*bomber).bowGame, nullptr) << "the bomb template is found";
    }
}

TEST_F(EnemyBomberTest, UnderTheGuardStanceItNeitherThrowsNorMovesOn) {
    Battle().monterStateType = MonterStateType::eGuard;
    auto unit = Unit(ArmyType::eArmySword_1, 59.0f);
    auto bomber = Bomber(60.0f);
    const Vector3 kept{3.0f, 0.0f, 65.0f};
    // A destination chosen by hand shows whether the behaviour touches the agent. It must survive
    // 180 frames even with an enemy unit only 1 away.
    bomber->GetNavMeshAgent()->SetDestination(kept);
    bomber->stateType = PlayStateType::attack;
    Frames(*bomber, 180);
    EXPECT_TRUE(Bombs().empty());
    EXPECT_FALSE(bomber->GetAnimator()->GetBool("Attack"));
    EXPECT_EQ(bomber->GetNavMeshAgent()->Destination(), kept);
    EXPECT_EQ(bomber->stateType, PlayStateType::attack);
}

TEST_F(EnemyBomberTest, ItThrowsAtTheUnitFirstThenABarricadeThenTheHeadquarters) {
    struct Case {
        const char* name;
        float bomberZ;
        std::optional<float> unitZ, fenceZ;
        int32_t attackType;  // -1: out of reach, it walks on
        float aimZ;
    };
    // The reach is 4. From z 19 the unit is 1 away, the near fence 2 and the headquarters 3.2;
    // from z 20 the headquarters is 4.2 away and out of reach. The fence at 14.5 is 4.5 away, and
    // while it is the bomber's barricade the bomber walks on, although the headquarters is close
    // enough to hit.
    const Case cases[] = {
        {"a unit and the headquarters in reach: the unit", 19.0f, 18.0f, std::nullopt, 0, 18.0f},
        {"a unit beside a barricade: the unit", 19.0f, 18.0f, 17.0f, 0, 18.0f},
        {"a barricade in reach", 19.0f, std::nullopt, 17.0f, 1, 17.0f},
        {"a barricade out of reach", 19.0f, std::nullopt, 14.5f, -1, 0.0f},
        {"the headquarters in reach", 19.0f, std::nullopt, std::nullopt, 2, 15.8f},
        {"the headquarters out of reach", 20.0f, std::nullopt, std::nullopt, -1, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mode().monterBaseList.clear();
        Mode().playBaseList.clear();
        Mode().resistBaseList.clear();
        // Bombs of earlier rows go back to the pool, so the single bomb counted below belongs to
        // this row.
        PoolManager::Instance()->UnspawnAll();
        auto bomber = Bomber(c.bomberZ);
        if (c.unitZ) bomber->mPlayBase = Unit(ArmyType::eArmySword_1, *c.unitZ);
        if (c.fenceZ) bomber->playResist = Fence(*c.fenceZ);
        BeginThrow(*bomber);
        if (c.attackType < 0) {
            EXPECT_EQ(bomber->stateType, PlayStateType::charge);
            EXPECT_FALSE(bomber->GetAnimator()->GetBool("Attack"));
            continue;
        }
        EXPECT_TRUE(bomber->GetAnimator()->GetBool("Attack"));
        EXPECT_EQ(B(*bomber).attackType, c.attackType);
        EXPECT_FALSE(B(*bomber).Is_Attack);
        // Raised by hand so that the check for false further down proves that EventGamePlay
        // cleared it.
        B(*bomber).attackIs = true;
        B(*bomber).EventGamePlay();
        const std::vector<GameObject*> bombs = Bombs();
        ASSERT_EQ(bombs.size(), 1u);
        const Radar* radar = bombs[0]->GetComponent<Radar>();
        // The aim lies 0.13 lower in z than the target, so a unit at 18 gives 17.87 and the
        // headquarters at 15.8 gives 15.67.
        EXPECT_NEAR(radar->target.z, c.aimZ - 0.13f, 1e-4f) << "aimed at the target, a little short";
        EXPECT_FLOAT_EQ(radar->SetGetAttack(), 10.0f);
        EXPECT_EQ(radar->monterBase(), bomber.get());
        EXPECT_FALSE(B(*bomber).attackIs) << "the readiness delay runs again";
        // Is_Attack has been false since the throw began. Only after this call can another one
        // start.
        B(*bomber).EventEnd();
        EXPECT_TRUE(B(*bomber).Is_Attack);
    }
}

TEST_F(EnemyBomberTest, ABombFollowsAUnitThatMovedAndFallsWhereAFallenOneStood) {
    auto unit = Unit(ArmyType::eArmySword_1, 18.0f);
    auto bomber = Bomber(19.0f);
    bomber->mPlayBase = unit;
    BeginThrow(*bomber);
    // The unit is now 7 away, beyond the reach of 4. The bomb still goes to its new place, because
    // the aim is read from the held target at release, but afterwards the bomber lets the target
    // go.
    unit->GetTrs()->SetPosition({0.0f, 0.0f, 12.0f});
    B(*bomber).EventGamePlay();
    ASSERT_EQ(Bombs().size(), 1u);
    EXPECT_NEAR(Bombs()[0]->GetComponent<Radar>()->target.z, 12.0f - 0.13f, 1e-4f);
    EXPECT_EQ(bomber->stateType, PlayStateType::charge) << "now out of reach";
    EXPECT_TRUE(bomber->mPlayBase.expired());

    PoolManager::Instance()->UnspawnAll();
    // The release above dropped the target, so it has to be assigned again before the second
    // throw.
    bomber->mPlayBase = unit;
    unit->GetTrs()->SetPosition({0.0f, 0.0f, 18.0f});
    BeginThrow(*bomber);
    unit->GetTrs()->SetPosition({0.0f, 0.0f, 17.0f});
    // With no target left at release, the aim falls back to the position stored when the throw
    // began: 18, not the 17 the unit has moved to since.
    bomber->mPlayBase.reset();
    B(*bomber).EventGamePlay();
    ASSERT_EQ(Bombs().size(), 1u);
    EXPECT_NEAR(Bombs()[0]->GetComponent<Radar>()->target.z, 18.0f - 0.13f, 1e-4f)
        << "where the target stood when the throw began";
}

TEST_F(EnemyBomberTest, AThrowsLateReturnLeavesTheBombAloneOnceItServesAnotherThrow) {
    auto bomber = Bomber(19.0f);
    BeginThrow(*bomber);
    ASSERT_EQ(B(*bomber).attackType, 2);
    B(*bomber).EventGamePlay();
    ASSERT_EQ(Bombs().size(), 1u);
    GameObject* first = Bombs()[0];
    // Timeline: the first bomb is thrown at 0 s and its copy thrown again at 1 s. At 3.2 s the
    // first throw's 3 s return has passed, but the bomb is only 2.2 s into its second flight and
    // must stay. At 4.2 s that flight is 3.2 s old, so the bomb is gone.
    RunSeconds(1.0);
    PoolManager::Instance()->Unspawn(first);  // it landed
    B(*bomber).EventGamePlay();
    ASSERT_EQ(Bombs().size(), 1u);
    EXPECT_EQ(Bombs()[0], first) << "the pool hands the same copy out again";
    RunSeconds(2.2);
    EXPECT_EQ(Bombs().size(), 1u) << "the first throw's return is not this throw's";
    RunSeconds(1.0);
    EXPECT_TRUE(Bombs().empty()) << "a bomb that never lands goes back after 3 s";
}

TEST_F(EnemyBomberTest, KnocksEndAtOnce) {
    for (const PlayStateType knocked : {PlayStateType::sit, PlayStateType::blowUp, PlayStateType::beatBack}) {
        SCOPED_TRACE(static_cast<int>(knocked));
        Mode().monterBaseList.clear();
        auto bomber = Bomber(40.0f);
        bomber->stateType = knocked;
        // One frame is enough: Run replaces each of the three knocked states with charge, so a
        // bomber is never held up by them.
        Frames(*bomber, 1);
        EXPECT_EQ(bomber->stateType, PlayStateType::charge);
    }
}

TEST_F(EnemyBomberTest, AKilledBomberPlaysItsDeathInEitherStance) {
    for (const MonterStateType stance : {MonterStateType::eAttack, MonterStateType::eGuard}) {
        SCOPED_TRACE(static_cast<int>(stance));
        Mode().monterBaseList.clear();
        Battle().monterStateType = stance;
        auto bomber = Bomber(40.0f);
        // A different death style is requested on purpose, since the Dead flag has to be raised
        // regardless of it.
        bomber->GetPlayDeath = PlayDeath::DeadBeak;
        bomber->Hp = 0.0f;
        // Setting Hp to 0 does nothing by itself; the next Run notices it. The guard stance, which
        // stops throwing and walking, must not stop this.
        Frames(*bomber, 1);
        EXPECT_EQ(bomber->stateType, PlayStateType::death);
        EXPECT_TRUE(bomber->GetAnimator()->GetBool("Dead")) << "whatever the death style";
    }
}

}  // namespace

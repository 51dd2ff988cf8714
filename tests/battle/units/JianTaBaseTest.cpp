/*
 * Runs arrow towers of both sides in a simulated battle and checks how they are built, aim, shoot,
 * take damage, fall and go back to their pool. A tower is taken from the pool, picks a target when
 * run, and turns a shot event on its bow into a pooled arrow that flies by itself. Calls to Run
 * and the attack callbacks test one decision at a time, while RunSeconds and RunFrames let delayed
 * calls and animation clips play out. Because objects are pooled, a new tower or arrow may get a
 * copy used before, and several tests check that the earlier user's pending timers don't touch it.
 */
#include "battle/units/JianTaBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "battle/enemies/Monter.h"
#include "battle/interface/SkinBuffManager.h"
#include "battle/units/JianMove.h"
#include "battle/units/PlayBase.h"
#include "battle/units/StructureFixture.h"
#include "engine/core/Time.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// The player's towers stand at z 26, the enemy's at 63 (the mode's tower places).
constexpr Vector3 kPlayTowerAt{2.2f, 0.0f, 26.0f};
constexpr Vector3 kEnemyTowerAt{2.2f, 0.0f, 63.0f};
// Arrows leave the bow and aim this much higher.
constexpr Vector3 kLift{0.0f, 0.5f, 0.0f};

// Both sides share these helpers: side 0 is the player's tower shooting at monsters, side 1 the
// enemy's shooting at units. The enemies are placed relative to their tower, so a test can speak
// in distances alone.
class JianTaBaseTest : public StructureFixture {
protected:
    // A tower of `side` (0 the player's) built as a battle start builds it and listed in its side's list.
    std::shared_ptr<JianTaBase> Tower(int32_t side, float hp = 1000.0f, float attack = 80.0f) {
        // The object comes from a pool, so a tower built after UnspawnAll can get the very copy an
        // earlier one used. The restart tests depend on this.
        GameObject* obj =
            PoolManager::Instance()->Spawn(side == 0 ? towerModel_.get() : enemyTowerModel_.get());
        // hp is passed twice, so the tower starts with full health and damage can be read directly
        // against the maximum.
        std::shared_ptr<JianTaBase> tower =
            JianTaBase::Create(obj, side, hp, hp, 0.8f, attack, side == 0 ? kPlayTowerAt : kEnemyTowerAt, 0);
        (side == 0 ? Battle().playjian : Battle().monterjian).push_back(tower);
        return tower;
    }
    // A living enemy of the tower `dz` along the lane from it (towards the other side).
    std::shared_ptr<Monter> MonsterAhead(float dz, float hp = 100.0f) {
        // AddMonster is given only a depth, so the position is set again on the tower's own x. The
        // distance is then exactly dz: 10 puts the monster at z 36.
        std::shared_ptr<Monter> monter = AddMonster(MonterArmyType::eArmySword_1, kPlayTowerAt.z + dz);
        monter->GetObj()->GetTransform()->SetPosition(kPlayTowerAt + Vector3{0.0f, 0.0f, dz});
        // Maximum and current health are set together, so hp 0 makes an enemy that is already dead
        // but still listed.
        monter->Hp = monter->mMaxHp = hp;
        return monter;
    }
    std::shared_ptr<PlayBase> UnitAhead(float dz, float hp = 100.0f) {
        // The enemy tower looks towards lower z, so dz is subtracted: 6 puts the unit at z 57.
        std::shared_ptr<PlayBase> unit = AddPlayer(ArmyType::eArmySword_1, kEnemyTowerAt.z - dz);
        unit->GetObj()->GetTransform()->SetPosition(kEnemyTowerAt - Vector3{0.0f, 0.0f, dz});
        unit->mHP = unit->mMaxHP = hp;
        return unit;
    }
    static bool BowAttacks(const JianTaBase& tower) { return tower.gong_animator->GetBool("Attack"); }
    // The arrows of `name` in flight.
    static std::vector<JianMove*> Arrows(const std::string& name) {
        std::vector<JianMove*> flying;
        // The pool may not exist before the first arrow of that name is shot; the result is then
        // empty, which the tests read as no shot.
        if (TemplatePool* pool = PoolManager::Instance()->FindPool(name)) {
            for (const engine::Ref<GameObject>& arrow : pool->m_objecs) {
                // The pool's list keeps returned copies too, so only active ones count as flying.
                if (arrow && arrow->ActiveSelf()) flying.push_back(arrow->GetComponent<JianMove>());
            }
        }
        return flying;
    }
};

TEST_F(JianTaBaseTest, ItIsBuiltHiddenAtItsPlaceWithItsSkinStatsAndBindsItsHitBoxAndBow) {
    // The skin bonuses are percentages added to the tower's base values: 2000 health with 10 gives
    // 2200, and 80 attack with 50 gives 120.
    SkinBuffManager::m_Instance()->mSkinArmy3Hp = 10.0f;
    SkinBuffManager::m_Instance()->mSkinArmy3Attack = 50.0f;
    struct Case {
        int32_t side;
        int32_t receiverType;
        float restYaw;
    };
    // The two sides differ in the receiver type on the bow, which decides the shot event it
    // answers, and in the resting yaw, which faces the other side.
    for (const Case c : {Case{0, 1, 0.0f}, Case{1, 2, 180.0f}}) {
        SCOPED_TRACE(c.side);
        std::shared_ptr<JianTaBase> tower = Tower(c.side, 2000.0f, 80.0f);
        GameObject* obj = tower->GetObj();
        EXPECT_EQ(tower->GetPos(), c.side == 0 ? kPlayTowerAt : kEnemyTowerAt);
        EXPECT_FLOAT_EQ(tower->mMaxHp, 2200.0f);
        EXPECT_FLOAT_EQ(tower->mhp, 2200.0f);
        EXPECT_FLOAT_EQ(tower->mAttack, 120.0f);
        EXPECT_TRUE(ChildOf(obj, "jianta")->ActiveSelf());
        for (const char* hidden : {"effdead", "HpShow", "eff_hudun", "gongjian"})
            EXPECT_FALSE(ChildOf(obj, hidden)->ActiveSelf()) << hidden;
        // The collider and the obstacle are off until ShowUp, so a tower that has not risen has no
        // active hit box and blocks no path.
        EXPECT_FALSE(obj->GetComponent<engine::BoxCollider>()->Enabled());
        EXPECT_FALSE(obj->GetComponent<engine::NavMeshObstacle>()->Enabled());
        EXPECT_EQ(obj->GetComponent<TriggerEnter>()->_JiantaBase.lock(), tower);
        const AnimationEvent* receiver = ChildOf(obj, "gongjian")->GetComponent<AnimationEvent>();
        EXPECT_EQ(receiver->GetType(), c.receiverType);
        EXPECT_TRUE(static_cast<bool>(receiver->AttackCall));
        EXPECT_NEAR(tower->targetAngels.EulerAngles().y, c.restYaw, 0.01f);
    }
    // The bow's return is a delayed call due 1 s after building; 0.9 s and then 1.1 s bracket it.
    RunSeconds(0.9);
    EXPECT_FALSE(ChildOf(Battle().playjian[0]->GetObj(), "gongjian")->ActiveSelf());
    RunSeconds(0.2);
    EXPECT_TRUE(ChildOf(Battle().playjian[0]->GetObj(), "gongjian")->ActiveSelf())
        << "the bow is back after 1 s";
    // The bonuses sit in a shared instance and not in the tower, so they are put back to 0 for
    // towers built later, whose tests count on plain values.
    SkinBuffManager::m_Instance()->mSkinArmy3Hp = 0.0f;
    SkinBuffManager::m_Instance()->mSkinArmy3Attack = 0.0f;
}

// The reach is inclusive, and list order beats distance: with enemies at 9 and 2, the one at 9 is
// chosen because it was added first.
TEST_F(JianTaBaseTest, ATargetIsTheFirstLivingEnemyAtMostTenAway) {
    struct Case {
        const char* name;
        std::vector<float> distances;  // of the enemies in list order
        std::vector<float> hps;
        int32_t chosen;  // index, -1 for none
    };
    const std::vector<Case> cases = {
        {"exactly at the radius", {10.0f}, {100.0f}, 0},
        {"just beyond it", {10.01f}, {100.0f}, -1},
        {"a dead one is passed over", {3.0f, 8.0f}, {0.0f, 100.0f}, 1},
        {"the first in list order, not the nearest", {9.0f, 2.0f}, {100.0f, 100.0f}, 0},
    };
    for (int32_t side : {0, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (side == 0 ? " (player tower)" : " (enemy tower)"));
            // Enemies of the previous case would stand earlier in the list and be chosen first, so
            // both lists start empty.
            Mode().playBaseList.clear();
            Mode().monterBaseList.clear();
            std::shared_ptr<JianTaBase> tower = Tower(side);
            // Plain addresses let one list hold monsters or units, whichever the tower's side
            // shoots at.
            std::vector<const void*> enemies;
            for (size_t i = 0; i < c.distances.size(); ++i) {
                if (side == 0) {
                    enemies.push_back(MonsterAhead(c.distances[i], c.hps[i]).get());
                } else {
                    enemies.push_back(UnitAhead(c.distances[i], c.hps[i]).get());
                }
            }
            tower->Run(0.02f);
            const void* target = side == 0 ? static_cast<const void*>(tower->GetMonterTarget().get())
                                           : static_cast<const void*>(tower->GetPlayTarget().get());
            EXPECT_EQ(target, c.chosen < 0 ? nullptr : enemies[static_cast<size_t>(c.chosen)]);
            // The bow's Attack flag follows the target in the same run, so the clip that shoots
            // plays only while there is one.
            EXPECT_EQ(BowAttacks(*tower), c.chosen >= 0);
        }
    }
}

// Losing a target and finding the next take two runs: the first only clears it, the second
// searches again.
TEST_F(JianTaBaseTest, ATargetThatWalksOffOrDiesLeavesTheTowerEmptyForAFrame) {
    std::shared_ptr<JianTaBase> tower = Tower(0);
    std::shared_ptr<Monter> first = MonsterAhead(10.0f);
    std::shared_ptr<Monter> second = MonsterAhead(5.0f);
    tower->Run(0.02f);
    ASSERT_EQ(tower->GetMonterTarget(), first);
    struct Step {
        const char* name;
        void (*change)(Monter&);
    };
    for (const Step s :
         {Step{"walks off",
               [](Monter& m) {
                   // This is just past the reach of 10, so the target is lost by distance alone
                   // while its health stays full.
                   m.GetObj()->GetTransform()->SetPosition(kPlayTowerAt + Vector3{0.0f, 0.0f, 10.02f});
               }},
          Step{"dies", [](Monter& m) { m.Hp = 0.0f; }}}) {
        SCOPED_TRACE(s.name);
        first->GetObj()->GetTransform()->SetPosition(kPlayTowerAt + Vector3{0.0f, 0.0f, 10.0f});
        first->Hp = 100.0f;
        // The previous step ended with the second monster as target. The first is put back by
        // hand, since losing it is what this step tests.
        tower->_monter = first;
        s.change(*first);
        tower->Run(0.02f);
        EXPECT_EQ(tower->GetMonterTarget(), nullptr);
        EXPECT_FALSE(BowAttacks(*tower));
        // A shot event in this frame fires nothing.
        tower->attackplayCall();
        EXPECT_TRUE(Arrows("fangyutagongjianplay").empty());
        tower->Run(0.02f);
        // The first monster is still out of reach or dead here, so the search passes over it
        // although it comes first in the list.
        EXPECT_EQ(tower->GetMonterTarget(), second);
    }
}

// Turning to a target takes a single run, while the way back to rest is given many.
TEST_F(JianTaBaseTest, TheBowTurnsToItsTargetAndBackToItsRest) {
    std::shared_ptr<JianTaBase> tower = Tower(1);
    RunSeconds(1.1);
    engine::Transform* bow = tower->gongjian->GetTransform();
    std::shared_ptr<PlayBase> unit = UnitAhead(6.0f);
    // Yaw 0 looks along +z, so a target straight towards -x needs 270, a quarter turn from the
    // enemy bow's rest at 180.
    unit->GetObj()->GetTransform()->SetPosition(kEnemyTowerAt + Vector3{-6.0f, 0.0f, 0.0f});
    tower->Run(0.02f);
    // Towards -x, level at the bow's own height.
    EXPECT_NEAR(bow->EulerAngles().y, 270.0f, 0.1f);
    EXPECT_NEAR(bow->EulerAngles().x, 0.0f, 0.1f);
    unit->mHP = 0.0f;
    // 200 runs of 0.02 s give the bow 4 s to settle at its rest.
    for (int32_t i = 0; i < 200; ++i)
        tower->Run(0.02f);
    EXPECT_NEAR(bow->EulerAngles().y, 180.0f, 0.5f) << "an enemy tower rests facing the player's side";
    EXPECT_FALSE(BowAttacks(*tower));
}

TEST_F(JianTaBaseTest, NothingRunsOnceTheBattleIsDecidedOrTheTowerHasFallen) {
    for (const bool fallen : {false, true}) {
        SCOPED_TRACE(fallen ? "fallen" : "battle decided");
        Mode().monterBaseList.clear();
        std::shared_ptr<JianTaBase> tower = Tower(0);
        MonsterAhead(4.0f);
        // IsEnd works the other way round from its name: false is the decided battle and true one
        // still going on. The second pass therefore keeps it true, so that only the fall can stop
        // the tower.
        Battle().IsEnd = fallen;
        if (fallen) tower->Blood(tower->mhp);
        tower->Run(0.02f);
        EXPECT_EQ(tower->GetMonterTarget(), nullptr);
        // Set back to true so that the state of a running battle is left behind after each pass.
        Battle().IsEnd = true;
    }
}

// The clip's event reaches the bow as a message by name, and the tower's callback then launches
// the arrow. Sending the message by hand tests that path without waiting for the animation.
TEST_F(JianTaBaseTest, AShotEventFiresAnArrowFromTheBowAtTheTargetCarryingTheTowersAttack) {
    struct Case {
        int32_t side;
        const char* event;
        const char* arrow;
    };
    for (const Case c :
         {Case{0, "Shout", "fangyutagongjianplay"}, Case{1, "ShoutMonter", "fangyutagongjianmonter"}}) {
        SCOPED_TRACE(c.event);
        std::shared_ptr<JianTaBase> tower = Tower(c.side, 1000.0f, 75.0f);
        RunSeconds(1.1);
        const Vector3 at = c.side == 0 ? MonsterAhead(6.0f)->GetPos() : UnitAhead(6.0f)->GetPos();
        // One run picks the target; without it the shot event would have nothing to aim at.
        tower->Run(0.02f);
        GameObject* bow = tower->gongjian.Get();
        // The other side's event does nothing on this bow.
        EXPECT_TRUE(bow->SendMessage(c.side == 0 ? "ShoutMonter" : "Shout"));
        // The message is delivered, as its true result shows, but the receiver's type does not
        // match it, so no arrow appears.
        EXPECT_TRUE(Arrows(c.arrow).empty());
        EXPECT_TRUE(bow->SendMessage(c.event));
        const std::vector<JianMove*> flying = Arrows(c.arrow);
        ASSERT_EQ(flying.size(), 1u);
        const JianMove& arrow = *flying[0];
        EXPECT_TRUE(arrow.Is_Attack);
        EXPECT_FLOAT_EQ(arrow.Attack, 75.0f);
        EXPECT_EQ(arrow.endPos, at + kLift);
        // dicv3 is the whole offset from bow to aim point, not a unit vector. Both ends are raised
        // by the same lift, so it cancels out of the direction.
        EXPECT_EQ(arrow.dicv3, arrow.endPos - (bow->GetTransform()->Position() + kLift));
        EXPECT_EQ(arrow.GetGameObject()->Tag(), c.side == 0 ? "playjianta" : "monterjianta");
        // An arrow refers to its target through the field of the side it was shot at, and the
        // other field stays empty.
        if (c.side == 0) {
            EXPECT_NE(arrow._monterBase.lock(), nullptr);
            EXPECT_EQ(arrow._playBase.lock(), nullptr);
        } else {
            EXPECT_NE(arrow._playBase.lock(), nullptr);
            EXPECT_EQ(arrow._monterBase.lock(), nullptr);
        }
        // Once the battle stops, no event fires.
        Battle().isGaming = false;
        bow->SendMessage(c.event);
        // The count is still 1, the arrow from before the stop.
        EXPECT_EQ(Arrows(c.arrow).size(), 1u);
        Battle().isGaming = true;
    }
}

// Here the animation itself fires the shots, so this covers the chain from target to Attack flag
// to clip event to arrow.
TEST_F(JianTaBaseTest, TheBowsClipShootsWhileATargetStaysInReach) {
    std::shared_ptr<JianTaBase> tower = Tower(0);
    tower->ShowUp();
    RunSeconds(1.1);
    // The huge health keeps the target alive for the whole run, so the bow never stops for want of
    // one.
    MonsterAhead(8.0f, 1.0e6f);
    // The battle tick's turn for the towers, once a frame.
    for (int32_t i = 0; i < 120; ++i) {
        tower->Run(engine::Time::DeltaTime());
        RunFrames(1);
    }
    // Two seconds of a 0.8 s clip with its shot a quarter in: two or three arrows.
    const size_t fired = PoolManager::Instance()->FindPool("fangyutagongjianplay") != nullptr
                             ? PoolManager::Instance()->FindPool("fangyutagongjianplay")->m_objecs.size()
                             : 0;
    // With the shot at 0.2 s of each 0.8 s loop, arrows are due near 0.2, 1.0 and 1.8 s. The last
    // may slip past the end, hence two or three. The pool's size can stand for the shots because
    // the 5 s return frees no copy this early.
    EXPECT_GE(fired, 2u);
    EXPECT_LE(fired, 3u);
}

TEST_F(JianTaBaseTest, AnArrowFliesStraightOnPastItsAimAndIsReturnedFiveSecondsAfterItsLaunch) {
    std::shared_ptr<JianTaBase> tower = Tower(0);
    // The shots are aimed by hand here: the battle tick's tower turn is left out.
    Battle().playjian.clear();
    RunSeconds(1.1);
    std::shared_ptr<Monter> monter = MonsterAhead(5.0f);
    // Aimed without a frame of the tower, so that its bow's clip fires no arrows of its own.
    tower->_monter = monter;
    tower->attackplayCall();
    ASSERT_EQ(Arrows("fangyutagongjianplay").size(), 1u);
    JianMove* arrow = Arrows("fangyutagongjianplay")[0];
    // Start and direction are noted at launch, before the target moves, so the expected path owes
    // nothing to where it goes later.
    const Vector3 from = arrow->GetTransform()->Position();
    const Vector3 direction = arrow->dicv3.Normalized();
    // The target dodges: the arrow does not follow it.
    monter->GetObj()->GetTransform()->SetPosition(kPlayTowerAt + Vector3{4.0f, 0.0f, 3.0f});
    const double launched = engine::Time::ElapsedPrecise();
    RunSeconds(1.0);
    // The arrow flies 20 units a second. The time is read from the clock because RunSeconds
    // advances in frames, and the 0.45 tolerance covers a little more than one frame of flight,
    // about 0.33 at 60 frames a second.
    const float flown = static_cast<float>(engine::Time::ElapsedPrecise() - launched) * 20.0f;
    EXPECT_NEAR(Vector3::Distance(arrow->GetTransform()->Position(), from + direction * flown), 0.0f, 0.45f);
    // After 1 s the arrow has flown about 20 units, while its aim point was only some 5 away.
    EXPECT_GT(Vector3::Distance(arrow->GetTransform()->Position(), from),
              Vector3::Distance(arrow->endPos, from))
        << "past its aim point";
    // This makes 4.9 s since launch, just before the return; the next 0.2 s pass it.
    RunSeconds(3.9);
    EXPECT_TRUE(arrow->GetGameObject()->ActiveSelf());
    RunSeconds(0.2);
    EXPECT_FALSE(arrow->GetGameObject()->ActiveSelf()) << "returned after 5 s";
    EXPECT_FALSE(arrow->Is_Attack);
}

TEST_F(JianTaBaseTest, ARelaunchedArrowStartsItsFiveSecondsAfresh) {
    std::shared_ptr<JianTaBase> tower = Tower(0);
    // The shots are aimed by hand here: the battle tick's tower turn is left out.
    Battle().playjian.clear();
    RunSeconds(1.1);
    tower->_monter = MonsterAhead(5.0f);
    tower->attackplayCall();
    JianMove* arrow = Arrows("fangyutagongjianplay")[0];
    // The first launch's return is still 1 s away when the arrow is taken back, so it would fall
    // inside the second flight.
    RunSeconds(4.0);
    // A hit takes it back early; the next shot gets the same copy.
    PoolManager::Instance()->Unspawn(arrow->GetGameObject());
    tower->attackplayCall();
    ASSERT_EQ(Arrows("fangyutagongjianplay").size(), 1u);
    // The check means something only if the pool hands out the same copy; another arrow would have
    // no old timer to outlive.
    ASSERT_EQ(Arrows("fangyutagongjianplay")[0], arrow);
    RunSeconds(4.0);
    // Only 4 s have passed since the second launch but 8 since the first, so an active arrow
    // proves that the old return did not take it.
    EXPECT_TRUE(arrow->GetGameObject()->ActiveSelf());
}

TEST_F(JianTaBaseTest, UnderTheTowerBuffAPlayerTowerIgnoresHitsAndItsFirstHitStartsTheShield) {
    std::shared_ptr<JianTaBase> tower = Tower(0, 1000.0f);
    // This tower is never hit; it shows that one hit raises the shield on the whole side.
    std::shared_ptr<JianTaBase> other = Tower(0, 1000.0f);
    std::shared_ptr<JianTaBase> enemy = Tower(1, 1000.0f);
    // mPrepareTower makes the player's towers ignore damage, and mStartPrepareTower records that
    // the first hit has started the countdown.
    Battle().mPrepareTower = true;
    Battle().mStartPrepareTower = false;
    tower->Blood(300.0f);
    EXPECT_FLOAT_EQ(tower->mhp, 1000.0f);
    EXPECT_TRUE(Battle().mStartPrepareTower);
    for (const auto& t : {tower, other})
        EXPECT_TRUE(t->mEffDef->ActiveSelf()) << "every player tower's shield";
    enemy->Blood(300.0f);
    EXPECT_FLOAT_EQ(enemy->mhp, 700.0f) << "the enemy's towers have no buff";
    // The protection runs out after 10 s, in the controller's update.
    for (int32_t i = 0; i < 11; ++i)
        Battle().Update(1.0f, 1.0f);
    // Eleven updates of 1 s carry the countdown past its 10 s. The buff then ends, the shield is
    // hidden and the same hit of 300 counts again.
    EXPECT_FALSE(Battle().mPrepareTower);
    EXPECT_FALSE(tower->mEffDef->ActiveSelf());
    tower->Blood(300.0f);
    EXPECT_FLOAT_EQ(tower->mhp, 700.0f);
}

TEST_F(JianTaBaseTest, HitsShrinkTheBarAndTheLastOneDestroysTheTower) {
    struct Case {
        const char* name;
        std::vector<float> hits;
        float hp;
        float fill;
        bool destroyed;
    };
    const std::vector<Case> cases = {
        {"a quarter off", {250.0f}, 750.0f, 0.75f, false},
        {"two hits", {100.0f, 400.0f}, 500.0f, 0.5f, false},
        {"exactly all", {1000.0f}, 0.0f, 0.0f, true},
        {"more than all, then more", {900.0f, 300.0f, 50.0f}, -200.0f, 0.0f, true},
    };
    for (const int32_t side : {0, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (side == 0 ? " (player tower)" : " (enemy tower)"));
            std::shared_ptr<JianTaBase> tower = Tower(side, 1000.0f);
            // A tower is built with its health bar and hit box off, so it is raised first;
            // otherwise the standing cases would look like ruins.
            tower->ShowUp();
            for (const float hit : c.hits)
                tower->Blood(hit);
            // Health is not clamped at 0: 1000 less 900 and 300 leaves -200. The further 50
            // changes nothing, since the tower has already fallen.
            EXPECT_FLOAT_EQ(tower->mhp, c.hp);
            GameObject* progress = ChildOf(tower->GetObj(), "HpShow/hpProgress");
            EXPECT_NEAR(progress->GetComponent<engine::SpriteRenderer>()->Size().x, c.fill * 2.0f, 1e-4f);
            // The bar is 2 wide and shrinks towards its left end: at 0.75 it is 1.5 wide and moves
            // by -0.25, so the left edge stays at -1. The fill stops at 0 even when health is
            // negative.
            EXPECT_NEAR(progress->GetTransform()->LocalPosition().x, (1.0f - c.fill) * -0.5f * 2.0f, 1e-4f);
            // Is_show is true once the tower is destroyed, not while it is visible.
            EXPECT_EQ(tower->Is_show, c.destroyed);
            const std::vector<std::shared_ptr<JianTaBase>>& list =
                side == 0 ? Battle().playjian : Battle().monterjian;
            // The fall takes the tower out of its side's list; the test's own pointer keeps it
            // alive for the checks that follow.
            EXPECT_EQ(std::find(list.begin(), list.end(), tower) != list.end(), !c.destroyed);
            GameObject* obj = tower->GetObj();
            EXPECT_EQ(ChildOf(obj, "effdead")->ActiveSelf(), c.destroyed);
            EXPECT_EQ(ChildOf(obj, "jianta")->ActiveSelf(), !c.destroyed);
            EXPECT_EQ(ChildOf(obj, "HpShow")->ActiveSelf(), !c.destroyed);
            EXPECT_EQ(obj->GetComponent<engine::BoxCollider>()->Enabled(), !c.destroyed);
            EXPECT_TRUE(obj->GetComponent<engine::NavMeshObstacle>()->Enabled())
                << "raised or ruined, it blocks";
        }
    }
}

TEST_F(JianTaBaseTest, AFallenTowerKeepsNoShieldAndIsReturnedAfterOneAndAHalfSeconds) {
    std::shared_ptr<JianTaBase> tower = Tower(0, 100.0f);
    tower->ShowUp();
    // The tower falls before its first second is over, so the bow's delayed return comes due on a
    // ruin and must not show the bow.
    tower->Blood(100.0f);
    tower->ShowEffDef(true);
    EXPECT_FALSE(tower->mEffDef->ActiveSelf());
    tower->ShowUp();
    EXPECT_FALSE(ChildOf(tower->GetObj(), "jianta")->ActiveSelf()) << "a fallen tower is not raised again";
    // The ruin stays for 1.5 s after the fall; 1.4 s and 1.6 s bracket its return to the pool.
    RunSeconds(1.4);
    EXPECT_TRUE(tower->GetObj()->ActiveSelf());
    EXPECT_TRUE(tower->GetObj()->GetComponent<engine::NavMeshObstacle>()->Enabled());
    RunSeconds(0.2);
    EXPECT_FALSE(tower->GetObj()->ActiveSelf());
    EXPECT_FALSE(ChildOf(tower->GetObj(), "gongjian")->ActiveSelf()) << "the bow stays down";
}

TEST_F(JianTaBaseTest, TheFallenTowersReturnLeavesATowerBuiltOnTheSameObjectAfterARestartAlone) {
    std::shared_ptr<JianTaBase> fallen = Tower(0, 100.0f);
    GameObject* obj = fallen->GetObj();
    fallen->Blood(100.0f);
    // The old tower's return is now due in 1 s, which falls within the new tower's life on the
    // same object.
    RunSeconds(0.5);
    // A restart returns everything and builds the towers anew, here on the same copy.
    PoolManager::Instance()->UnspawnAll();
    Battle().playjian.clear();
    std::shared_ptr<JianTaBase> rebuilt = Tower(0, 100.0f);
    // Without the same copy the old return could not reach the new tower, and the test would show
    // nothing.
    ASSERT_EQ(rebuilt->GetObj(), obj);
    rebuilt->ShowUp();
    // 1.2 s pass both the old return and the new bow's own delay of 1 s, so the object must be
    // active and its bow visible.
    RunSeconds(1.2);
    EXPECT_TRUE(obj->ActiveSelf()) << "the old tower's return came and went";
    EXPECT_TRUE(ChildOf(obj, "gongjian")->ActiveSelf());
}

TEST_F(JianTaBaseTest, TheBowOfATowerReplacedWithinASecondComesBackForTheNewTowerOnly) {
    std::shared_ptr<JianTaBase> first = Tower(0);
    GameObject* obj = first->GetObj();
    RunSeconds(0.5);
    PoolManager::Instance()->UnspawnAll();
    Battle().playjian.clear();
    // Unlike in the restart test above, the old tower is let go here while its bow call is still
    // waiting.
    first.reset();
    std::shared_ptr<JianTaBase> second = Tower(0);
    ASSERT_EQ(second->GetObj(), obj);
    // The first tower's call was due 0.5 s after the second was built and has now passed, while
    // the second's own comes at 1 s. The bow must still be hidden.
    RunSeconds(0.6);
    EXPECT_FALSE(ChildOf(obj, "gongjian")->ActiveSelf()) << "the first tower's bow call is spent";
    RunSeconds(0.5);
    EXPECT_TRUE(ChildOf(obj, "gongjian")->ActiveSelf());
}

TEST_F(JianTaBaseTest, ShowUpRaisesALivingTowerWithItsRiseAnimation) {
    std::shared_ptr<JianTaBase> tower = Tower(1);
    tower->ShowUp();
    GameObject* obj = tower->GetObj();
    EXPECT_TRUE(
        obj->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName("eff_jianta_chuxian"));
    EXPECT_TRUE(ChildOf(obj, "jianta")->ActiveSelf());
    EXPECT_TRUE(ChildOf(obj, "HpShow")->ActiveSelf());
    EXPECT_TRUE(obj->GetComponent<engine::BoxCollider>()->Enabled());
    EXPECT_TRUE(obj->GetComponent<engine::NavMeshObstacle>()->Enabled());
    // ShowDown on a living tower leaves its model standing.
    tower->ShowDown();
    EXPECT_TRUE(ChildOf(obj, "jianta")->ActiveSelf());
}

TEST_F(JianTaBaseTest, AHitThatIsNoNumberIsIgnored) {
    std::shared_ptr<JianTaBase> tower = Tower(0, 100.0f);
    // Subtracting a NaN would turn the health into NaN, and since every ordered comparison with
    // NaN is false, a check for health at or below 0 could not succeed again. The hit is dropped
    // with a warning instead.
    tower->Blood(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(tower->mhp, 100.0f);
    EXPECT_TRUE(Log().Has(engine::LogLevel::Warning, "is ignored"));
}

}  // namespace

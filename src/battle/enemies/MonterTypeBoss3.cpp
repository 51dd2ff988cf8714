/*
 * Supplies the three blows of a post-guarding boss, chosen by attackType when EventGamePlay fires.
 * The stomp and the sweep strike once on the event, while the pool blow only stores a centre and
 * raises Is_bossAttack1; Hold then ticks Burn around that centre until ClearHolds lowers the flag.
 */
#include "battle/enemies/MonterTypeBoss3.h"

#include "battle/enemies/BossKit.h"
#include "battle/enemies/MonterBase.h"
#include "battle/units/BehaviourKit.h"
#include "battle/units/PlayBase.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/CoroutineHelper.h"
#include "framework/PoolManager.h"

using namespace engine;

MonterTypeBoss3::MonterTypeBoss3()
    : MonterTypePostBoss({"MonterTypeBoss3", 2.0f, 1.5f, false, false, "Attack", 0}) {}

void MonterTypeBoss3::LoadTemplates() {
    bossAttack1Game = BehaviourKit::Template("penghuo_boss_attack1", bossAttack1Asset);
}

void MonterTypeBoss3::Hold(float /*SecTime*/) {
    if (Is_bossAttack1) CoroutineHelper::Timer(addTime, kBurnTick, [this] { Burn(); });
}

// The centre is the stored drop point, not the boss or its target, so units that walk out of the
// radius of 2.5 stop burning and the boss can move freely.
void MonterTypeBoss3::Burn() {
    const MonterBase* boss = GetMonterBase();
    if (boss == nullptr) return;
    MonterBase* attacker = GetMonterBase();
    const float attack = boss->mAttack;
    BossKit::UnitsNear(bossAttack1pos, kBurnRadius, [&](PlayBase& unit) { unit.Blood(attack, attacker); });
}

void MonterTypeBoss3::EventGamePlay() {
    switch (attackType) {
        case 0:
            Attack0();
            break;
        case 1:
            Attack1();
            break;
        case 2:
            Attack2();
            break;
        default:
            break;
    }
}

void MonterTypeBoss3::Attack0() {
    MonterBase* boss = GetMonterBase();
    // An event that arrives once the animator has left the Attack state does nothing, so a cut-off
    // stomp throws no one.
    if (boss == nullptr || BossKit::AnimState(*boss) != "Attack") return;
    const float damage = BossKit::kHeavyHit * boss->mAttack;
    BossKit::UnitsNear(boss->GetPos(), kStompRadius, [&](PlayBase& unit) {
        unit.Blood(damage, boss);
        BossKit::ThrowUp(unit, *boss);
    });
}

void MonterTypeBoss3::Attack1() {
    const MonterBase* boss = GetMonterBase();
    const std::shared_ptr<PlayBase> unit = boss != nullptr ? boss->mPlayBase.lock() : nullptr;
    // The burn runs only around a pool the player can see: without a target or a pool template there
    // is none.
    if (!unit || bossAttack1Game == nullptr) return;
    // The spawn comes before the position and the flag are touched: when it yields null, an
    // earlier burn keeps its own centre.
    GameObject* pool = PoolManager::Instance()->Spawn(bossAttack1Game);
    if (pool == nullptr) return;
    bossAttack1pos = unit->GetPos();
    pool->GetTransform()->SetPosition(bossAttack1pos);
    BehaviourKit::ReturnLater(pool, kPoolSeconds);
    Is_bossAttack1 = true;
}

void MonterTypeBoss3::Attack2() {
    MonterBase* boss = GetMonterBase();
    if (boss == nullptr) return;
    const float attack = boss->mAttack;
    BossKit::UnitsAhead(*boss, kSweepForward, kSweepSide, [&](PlayBase& unit) { unit.Blood(attack, boss); });
}

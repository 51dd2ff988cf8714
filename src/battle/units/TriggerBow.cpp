/*
 * Decides what becomes of a shot that enters the ground trigger, going by the tag of its object.
 * Tower arrows return to the pool at once, bow shots are marked spent and return after a delay,
 * and bombs go through Explode and then damage what stands near them. A bomb's position, attack
 * and owner are read from its Radar before it is unspawned. Delayed returns carry a PoolUse, which
 * ties them to one use of the object.
 */
#include "battle/units/TriggerBow.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/GameModeManager.h"
#include "battle/ModeLogicBase.h"
#include "battle/ModeLogicManager.h"
#include "battle/enemies/MonterBase.h"
#include "battle/enemies/MonterGuardTower.h"
#include "battle/units/PlayBase.h"
#include "battle/units/PlayGuardTower.h"
#include "battle/units/Radar.h"
#include "battle/units/ResistBase.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"
#include "framework/PoolManager.h"

using namespace engine;

namespace {

void LogOnce(const std::string& key, const std::string& text) {
    static std::set<std::string> logged;
    // insert reports true just for a new key, so repeats of the same problem stay silent.
    if (logged.insert(key).second) Log::Warning(text);
}

ModeLogicBase* Mode() {
    return ModeLogicManager::m_Instance()->mCurMode.get();
}

// Every barricade of `side` (1 the player's, 0 the enemy's) nearer than radius to pos takes damage.
void HurtBarricades(const Vector3& pos, float radius, int32_t side, float damage) {
    const ModeLogicBase* mode = Mode();
    if (mode == nullptr) return;
    // Works on a copy because a hit may take a barricade off the mode's list.
    const std::vector<std::shared_ptr<ResistBase>> barricades = mode->resistBaseList;
    for (const std::shared_ptr<ResistBase>& resist : barricades) {
        if (resist->GetTypeInt() == side && Vector3::Distance(pos, resist->GetPos()) < radius)
            resist->Blood(damage);
    }
}

}  // namespace

void TriggerBow::OnTriggerEnter(Collider* other) {
    if (other == nullptr) return;
    GameObject* shot = other->GetGameObject();
    // Tower arrows need no Radar here, so they are dealt with before the lookup.
    if (shot->CompareTag("playjianta") || shot->CompareTag("monterjianta")) {
        PoolManager::Instance()->Unspawn(shot);
        return;
    }
    const bool bow = shot->CompareTag("playBow") || shot->CompareTag("monterBow");
    const bool monsterBomb = shot->CompareTag("zhadan");
    const bool playerBomb = shot->CompareTag("zhadan1");
    if (!bow && !monsterBomb && !playerBomb) return;
    Radar* radar = shot->GetComponent<Radar>();
    if (radar == nullptr) {
        LogOnce("radar:" + shot->Tag(),
                "TriggerBow: a '" + shot->Tag() + "' object without a Radar reached the ground; skipped");
        return;
    }
    if (bow) {
        // A second contact of the same shot stops here, so one landing starts one timer.
        // TriggerEnter reads the same flag to ignore spent shots on most boxes.
        if (radar->SetGetIsEnd()) return;
        radar->SetGetIsEnd(true);
        StartCoroutine(BallFindFalse(PoolUse::Of(shot), kSpentSeconds));
    } else if (monsterBomb) {
        MonsterBomb(*radar);
    } else {
        PlayerBomb(*radar);
    }
}

Routine TriggerBow::BallFindFalse(PoolUse use, float seconds) {
    co_await WaitForSeconds(seconds);
    PoolManager::Instance()->Unspawn(use);
}

void TriggerBow::Explode(const Vector3& pos) {
    // The flag is static, so one failed lookup turns the visual off for all ground triggers, while
    // the sound below still plays.
    const GameObject* effect =
        explosionMissing_ ? nullptr : ModeLogicManager::m_Instance()->zhaDanBaoZhaGame();
    if (effect == nullptr) {
        // Looked up once: the controller has logged what is missing, the bombs go on without it.
        explosionMissing_ = true;
    } else if (GameObject* boom = PoolManager::Instance()->Spawn(effect)) {
        boom->GetTransform()->SetPosition(pos);
        StartCoroutine(BallFindFalse(PoolUse::Of(boom), kExplosionSeconds));
    }
    GameModeManager::m_Instance()->PlayAudio("soure_zhadanrenbaozha", pos, false, false, 0.1f);
}

// The bomb goes back to the pool before the damage is dealt, so nothing after the Unspawn may read
// from it.
void TriggerBow::MonsterBomb(Radar& bomb) {
    const Vector3 pos = bomb.GetTransform()->Position();
    const float attack = bomb.SetGetAttack();
    // Kept past the bomb's return, which lets go of it.
    const std::shared_ptr<MonterBase> owner = bomb.MonterOwner();
    Explode(pos);
    PoolManager::Instance()->Unspawn(bomb.GetGameObject());
    ModeLogicBase* mode = Mode();
    if (mode == nullptr) return;
    const std::vector<std::shared_ptr<PlayBase>> units = mode->playBaseList;
    for (const std::shared_ptr<PlayBase>& unit : units) {
        // The limit is strict: a unit at exactly 0.5 is spared, whereas the tower check below
        // includes its limit of 1.
        if (Vector3::Distance(pos, unit->GetPos()) < kMonsterBombRadius) unit->Blood(attack, owner.get());
    }
    HurtBarricades(pos, kMonsterBombRadius, 1, attack);
    if (const std::shared_ptr<PlayGuardTower> tower = mode->playTower) {
        if (Vector3::Distance(pos, tower->GetPos()) <= kMonsterBombBaseReach) tower->Blool(attack);
    }
}

// Monsters lose a share of their maximum HP; the bomb's own attack value counts for barricades and
// the base alone.
void TriggerBow::PlayerBomb(Radar& bomb) {
    const Vector3 pos = bomb.GetTransform()->Position();
    const float attack = bomb.SetGetAttack();
    const std::shared_ptr<PlayBase> owner = bomb.PlayOwner();
    Explode(pos);
    if (ModeLogicBase* mode = Mode()) {
        // Iterates over a copy, since Blood may end a monster and change the mode's list.
        const std::vector<std::shared_ptr<MonterBase>> monsters = mode->monterBaseList;
        for (const std::shared_ptr<MonterBase>& monster : monsters) {
            if (Vector3::Distance(pos, monster->GetPos()) >= kPlayerBombRadius) continue;
            // With 500 maximum HP, a monster whose type is at most eArmyMill_4 loses 100, and one
            // of a higher type 0.5.
            const float share =
                monster->type <= MonterArmyType::eArmyMill_4 ? kPlainMonsterShare : kOtherMonsterShare;
            monster->Blood(monster->mMaxHp * share, owner.get());
        }
        HurtBarricades(pos, kPlayerBombResistRadius, 0, attack);
        if (const std::shared_ptr<MonterGuardTower> base = mode->monsterTower) {
            if (Vector3::Distance(pos, base->GetPos()) <= kPlayerBombBaseReach) base->Blool(attack);
        }
    }
    // Outside the mode check, so the bomb returns to its pool even when no mode is running.
    PoolManager::Instance()->Unspawn(bomb.GetGameObject());
}

/*
 * Turns contacts on a hit box into damage for whoever owns the box. OnTriggerEnter copies the
 * other collider's tag and passes the contact to a route for each bound owner that is still alive;
 * the route compares the tag, reads the attack from a Radar, a JianMove or a boss's box, and calls
 * the owner's damage method. Arrows and bow shots that hit are unspawned, while melee, special and
 * boss colliders stay in play. Particle hits take a separate path and find their Radar on the
 * parent object. The effect template and its missing flag are static, shared by all boxes.
 */
#include "battle/units/TriggerEnter.h"

#include <set>

#include "battle/GameModeManager.h"
#include "battle/enemies/MonterBase.h"
#include "battle/enemies/MonterType.h"
#include "battle/units/GuardTowerBase.h"
#include "battle/units/JianMove.h"
#include "battle/units/JianTaBase.h"
#include "battle/units/PlayBase.h"
#include "battle/units/PlayType.h"
#include "battle/units/Radar.h"
#include "battle/units/ResistBase.h"
#include "engine/content/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"
#include "framework/ABManagerDepend.h"
#include "framework/PoolManager.h"

using namespace engine;

namespace {

constexpr const char* kEffKey = "single/prefab/eff";
constexpr float kEffLift = 0.25f;

// Logs a problem once per key: a template that lacks a part is named once, not on every hit.
void LogOnce(const std::string& key, const std::string& text) {
    static std::set<std::string> logged;
    if (logged.insert(key).second) Log::Warning(text);
}

// The shot's Radar, or null (logged once per tag) when a route that reads it meets a shot without one.
Radar* ShotOf(GameObject& shot, const std::string& tag) {
    Radar* radar = shot.GetComponent<Radar>();
    if (radar == nullptr)
        LogOnce("radar:" + tag, "TriggerEnter: a '" + tag + "' collider without a Radar hit a box; skipped");
    return radar;
}

// A shot that has not yet touched the ground.
Radar* LiveShot(GameObject& shot, const std::string& tag) {
    Radar* radar = ShotOf(shot, tag);
    // The ground trigger sets the end flag, so an arrow already lying there no longer hurts
    // whoever touches it.
    return radar != nullptr && !radar->SetGetIsEnd() ? radar : nullptr;
}

// Callers read what they need from the shot first, because a returned shot may let go of its
// owner.
void Return(GameObject& shot) {
    PoolManager::Instance()->Unspawn(&shot);
}

// The box of a boss's attack: the TriggerEnter on the first child of the collider's top-most ancestor.
TriggerEnter* BossBox(GameObject& attack) {
    // The collider may sit deep in the boss's hierarchy, so the search climbs to the root and then
    // takes child 0. The order of the root's children therefore matters: another object placed
    // first would hide the box.
    Transform* top = TriggerEnter::FindUpParent(attack.GetTransform());
    TriggerEnter* box =
        top->ChildCount() > 0 ? top->GetChild(0)->GetGameObject()->GetComponent<TriggerEnter>() : nullptr;
    if (box == nullptr)
        LogOnce(
            "boss:" + top->GetGameObject()->Name(),
            "TriggerEnter: boss attack of '" + top->GetGameObject()->Name() + "' has no boss box; skipped");
    return box;
}

}  // namespace

void TriggerEnter::playSetMessage(const std::shared_ptr<PlayBase>& playBase) {
    m_playBase = playBase;
    effGame = Ref<GameObject>(Eff());
}

void TriggerEnter::monterSetMessage(const std::shared_ptr<MonterBase>& monterBase) {
    m_monterBase = monterBase;
    // A snapshot, with 0 for a null monster; later changes to mAttack do not reach boss hits
    // through this field.
    ATTACK = monterBase ? monterBase->mAttack : 0.0f;
    effGame = Ref<GameObject>(Eff());
}

const GameObject* TriggerEnter::Eff() {
    if (eff_) return eff_->Template();
    // After one failure the content is not searched again until ForgetEff clears the flag.
    if (effMissing_) return nullptr;
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    // Tries what is already loaded first, and loads the bundle just when that finds nothing.
    eff_ = loader->GetResource<PrefabAsset>(kEffKey, "eff");
    if (!eff_) {
        loader->LoadAssetBundleWithKeyPath(kEffKey, false);
        eff_ = loader->GetResource<PrefabAsset>(kEffKey, "eff");
    }
    if (!eff_) {
        effMissing_ = true;
        Log::Error(std::string("TriggerEnter: ") + kEffKey + " has no effect 'eff'; hits show no effect");
        return nullptr;
    }
    return eff_->Template();
}

void TriggerEnter::ForgetEff() {
    eff_.reset();
    effMissing_ = false;
}

Transform* TriggerEnter::FindUpParent(Transform* t) {
    while (t != nullptr && t->Parent() != nullptr)
        t = t->Parent();
    return t;
}

// Reads the damage from JianMove because tower arrows are not handled through a Radar; a missing
// part gives 0, and the arrow is still returned by the caller.
float TriggerEnter::ArrowAttack(const GameObject& arrow) {
    if (const JianMove* move = arrow.GetComponent<JianMove>()) return move->Attack;
    LogOnce("arrow", "TriggerEnter: tower arrow '" + arrow.Name() + "' has no JianMove; it hits for 0");
    return 0.0f;
}

void TriggerEnter::OnTriggerEnter(Collider* other) {
    if (other == nullptr) return;
    GameObject& shot = *other->GetGameObject();
    // A copy, so the tag stays the same for later routes even if an earlier one has returned the
    // shot.
    const std::string tag = shot.Tag();
    GameObject* box = GetGameObject();
    // Each route may return the shot or end a victim; every one reads what it needs anew.
    if (box->CompareTag("jidi")) {
        if (const std::shared_ptr<ResistBase> resist = resistBase.lock()) RouteBarricade(*resist, shot, tag);
    }
    // The checks are independent, not exclusive: a box bound to two living owners would run both
    // routes. Each lock holds its owner until the route ends, even if the hit removes it from the
    // battle's lists.
    if (const std::shared_ptr<JianTaBase> tower = _JiantaBase.lock()) RouteTower(*tower, shot, tag);
    if (const std::shared_ptr<MonterBase> monster = m_monterBase.lock()) RouteMonster(*monster, shot, tag);
    if (const std::shared_ptr<PlayBase> unit = m_playBase.lock()) RouteUnit(*unit, shot, tag);
    if (box->CompareTag("playGuard") || box->CompareTag("monterGuard")) {
        if (const std::shared_ptr<GuardTowerBase> base = guardTiwerBase.lock()) RouteBase(*base, shot, tag);
    }
}

void TriggerEnter::RouteBarricade(ResistBase& resist, GameObject& shot, const std::string& tag) {
    // Side 1 is the player's, so its barricades react to monster shots and the others to player
    // shots; a shot from the same side passes through without effect.
    const bool players = resist.GetTypeInt() == 1;
    if (tag == (players ? "monterBow" : "playBow")) {
        if (Radar* radar = LiveShot(shot, tag)) {
            const float attack = radar->SetGetAttack();
            Return(shot);
            resist.Blood(attack);
        }
    } else if (players && tag == "bossAttack") {
        // The collider belongs to the boss itself, so it is not returned to a pool.
        if (const TriggerEnter* boss = BossBox(shot)) resist.Blood(boss->ATTACK);
    }
}

void TriggerEnter::RouteTower(JianTaBase& tower, GameObject& shot, const std::string& tag) {
    // A tower with a nonzero type is hurt by player bows, one with type 0 by monster bows.
    if (tag != (tower.type != 0 ? "playBow" : "monterBow")) return;
    if (Radar* radar = LiveShot(shot, tag)) {
        const float attack = radar->SetGetAttack();
        Return(shot);
        tower.Blood(attack);
    }
}

void TriggerEnter::RouteMonster(MonterBase& monster, GameObject& shot, const std::string& tag) {
    if (tag == "playjianta") {
        const float attack = ArrowAttack(shot);
        Return(shot);
        // No attacker is passed, since the arrow came from a tower and not from a unit.
        monster.Blood(attack, nullptr);
    } else if (tag == "playBow") {
        if (Radar* radar = LiveShot(shot, tag)) {
            // Held as a shared pointer so the attacker stays valid through Blood and the return of
            // the shot.
            const std::shared_ptr<PlayBase> owner = radar->PlayOwner();
            monster.Blood(radar->SetGetAttack(), owner.get());
            Return(shot);
            ShowHit();
        }
    } else if (tag == "Special") {
        // Neither the end flag nor the pool is involved, so the same collider can hurt again at
        // its next contact.
        if (Radar* radar = ShotOf(shot, tag)) monster.Blood(radar->SetGetAttack(), radar->playBase());
    } else if (tag == "playJian") {
        if (Radar* radar = ShotOf(shot, tag)) {
            monster.Blood(radar->SetGetAttack(), radar->playBase());
            const MonterType* behaviour = monster.GetMonterType();
            // A monster without a behaviour counts as not being in the super state and is knocked
            // back too.
            if (behaviour == nullptr || !behaviour->isSuperState) {
                // Points from the monster towards the weapon: a weapon at x = 3 and a monster at x
                // = 2 give +1 on x.
                monster.BreakV3 = shot.GetTransform()->Position() - monster.GetPos();
                monster.IsJituiAndJifei = false;
                monster.stateType = PlayStateType::beatBack;
            }
        }
    } else if (tag == "gongnu") {
        // A monster with no HP left neither takes the hit nor uses up the shot. Otherwise the
        // damage is half its maximum, for example 200 of 400, whatever its current HP.
        if (monster.Hp > 0.0f) {
            monster.ZhaDanBlood(monster.mMaxHp * 0.5f);
            Return(shot);
        }
    }
}

// Mirrors RouteMonster with the monsters' tags, but adds boss attacks and has no counterpart to
// the "gongnu" case.
void TriggerEnter::RouteUnit(PlayBase& unit, GameObject& shot, const std::string& tag) {
    if (tag == "monterjianta") {
        const float attack = ArrowAttack(shot);
        Return(shot);
        unit.Blood(attack, nullptr);
    } else if (tag == "monterBow") {
        if (Radar* radar = LiveShot(shot, tag)) {
            const std::shared_ptr<MonterBase> owner = radar->MonterOwner();
            unit.Blood(radar->SetGetAttack(), owner.get());
            Return(shot);
            ShowHit();
        }
    } else if (tag == "SpecialMonter") {
        if (Radar* radar = ShotOf(shot, tag)) unit.Blood(radar->SetGetAttack(), radar->monterBase());
    } else if (tag == "monterJian") {
        if (Radar* radar = ShotOf(shot, tag)) {
            unit.Blood(radar->SetGetAttack(), radar->monterBase());
            const PlayType* behaviour = unit.GetPlayType();
            // The super state prevents the knock-back, not the damage, which has already been
            // dealt above.
            if (behaviour == nullptr || !behaviour->isSuperState) {
                unit.BreakV3 = shot.GetTransform()->Position() - unit.GetPos();
                unit.IsJituiAndJifei = false;
                unit.stateType = PlayStateType::beatBack;
            }
        }
    } else if (tag == "bossAttack") {
        if (const TriggerEnter* boss = BossBox(shot)) {
            // If the boss's monster is already gone, the hit still lands, with a null attacker.
            const std::shared_ptr<MonterBase> attacker = boss->m_monterBase.lock();
            unit.Blood(boss->ATTACK, attacker.get());
        }
    }
}

void TriggerEnter::RouteBase(GuardTowerBase& base, GameObject& shot, const std::string& tag) {
    // The side comes from the tag on this box, not from the base object.
    const bool players = GetGameObject()->CompareTag("playGuard");
    if (tag == (players ? "monterBow" : "playBow")) {
        // A base is hit by spent shots too: arrows lying at its foot still count.
        if (Radar* radar = ShotOf(shot, tag)) {
            const float attack = radar->SetGetAttack();
            // Taken before the return so that the sound plays where the shot struck.
            const Vector3 at = shot.GetTransform()->Position();
            Return(shot);
            base.Blool(attack);
            GameModeManager::m_Instance()->PlayAudio("soure_jizhong", at, true, false, 1.0f);
        }
    } else if (players && tag == "bossAttack") {
        if (const TriggerEnter* boss = BossBox(shot)) base.Blool(boss->ATTACK);
    }
}

void TriggerEnter::ShowHit() {
    // Empty when the template was missing at binding time; hits then do their damage without a
    // spark.
    if (!effGame) return;
    GameObject* spark = PoolManager::Instance()->Spawn(effGame.Get());
    if (spark != nullptr)
        spark->GetTransform()->SetPosition(GetTransform()->Position() + Vector3{0.0f, kEffLift, 0.0f});
}

void TriggerEnter::OnParticleCollision(GameObject* other) {
    if (other == nullptr) return;
    const Transform* parent = other->GetTransform()->Parent();
    // The colliding object is the particle emitter, and the attack data sits one level above it.
    // Without a parent or a Radar there, the contact does nothing.
    Radar* radar = parent != nullptr ? parent->GetGameObject()->GetComponent<Radar>() : nullptr;
    if (const std::shared_ptr<MonterBase> monster = m_monterBase.lock()) {
        if (other->CompareTag("lizi") && radar != nullptr)
            monster->Blood(radar->SetGetAttack(), radar->playBase());
    }
    if (const std::shared_ptr<PlayBase> unit = m_playBase.lock()) {
        if (other->CompareTag("monterLizi") && radar != nullptr)
            unit->Blood(radar->SetGetAttack(), radar->monterBase());
    }
}

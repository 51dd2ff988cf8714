/*
 * Deals repeated area damage around a pooled effect object on behalf of the unit or monster that
 * owns it. A Set call stores the owner and the target kind, and StartTimer launches the coroutine
 * that later gives the object back. Meanwhile Update gathers frame time and runs the tick that
 * matches the bound owner, the monster being looked at first. Ticks take their victims from the
 * current mode's lists. Ending the zone drops the owner, which also stops Update from ticking.
 */
#include "battle/units/SkillMessage.h"

#include <utility>
#include <vector>

#include "battle/ModeLogicBase.h"
#include "battle/ModeLogicManager.h"
#include "battle/enemies/MonterBase.h"
#include "battle/enemies/MonterGuardTower.h"
#include "battle/enemies/MonterType.h"
#include "battle/units/JianTaBase.h"
#include "battle/units/PlayBase.h"
#include "battle/units/PlayGuardTower.h"
#include "battle/units/PlayType.h"
#include "battle/units/ResistBase.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/Transform.h"
#include "framework/PoolManager.h"

using namespace engine;

namespace {

ModeLogicBase* Mode() {
    return ModeLogicManager::m_Instance()->mCurMode.get();
}

// Calls hit(victim) for every member of `list` strictly nearer than radius to pos, over a copy of the
// list (a hit may end a victim and take it off the list).
template <class T, class Hit>
void WithinRadius(const std::vector<std::shared_ptr<T>>& list, const Vector3& pos, float radius, Hit&& hit) {
    // The copied shared pointers also keep a victim alive while the loop runs, so one removed by
    // an earlier hit is still visited.
    const std::vector<std::shared_ptr<T>> victims = list;
    for (const std::shared_ptr<T>& victim : victims) {
        if (Vector3::Distance(pos, victim->GetPos()) < radius) hit(*victim);
    }
}

}  // namespace

void SkillMessage::SetPlayBase(std::shared_ptr<PlayBase> play, int32_t kind) {
    type = kind;
    _playbase = std::move(play);
    jinengFanwei = kRadius;
}

void SkillMessage::SetMonterBase(std::shared_ptr<MonterBase> monter, int32_t kind) {
    type = kind;
    _monterBase = std::move(monter);
}

void SkillMessage::OnEnable() {
    StartTimer();
}

bool SkillMessage::ReceiveMessage(std::string_view name, const MessageArg& /*arg*/) {
    if (name != "OnSpawn") return false;
    StartTimer();
    return true;
}

// Reached from both OnEnable and "OnSpawn". The second call replaces the first timer with one
// holding the pool use that is current by then.
void SkillMessage::StartTimer() {
    // A life left from an earlier activation would end this one early.
    StopAllCoroutines();
    StartCoroutine(Life(Ref<SkillMessage>(this), PoolUse::Of(GetGameObject()), time));
}

// Static, with a Ref instead of `this`, so that after the wait it can test whether the zone still
// exists before touching it.
Routine SkillMessage::Life(Ref<SkillMessage> zone, PoolUse use, float seconds) {
    co_await WaitForSeconds(seconds);
    // If the object has gone back and been handed out again during the wait, this timer belongs to
    // the old use and must not end the new one.
    if (!use.IsCurrent() || !zone) co_return;
    PoolManager::Instance()->Unspawn(use);
    zone->Clear();
}

void SkillMessage::OnDisable() {
    Clear();
}

// Leaves type and jinengFanwei alone; SetPlayBase writes both again, while a monster's zone works
// with kRadius.
void SkillMessage::Clear() {
    _playbase.reset();
    _monterBase.reset();
    attatckTime = 0.0f;
    addAttackNum = 0.0f;
}

void SkillMessage::Update() {
    const float dt = Time::DeltaTime();
    if (_monterBase) {
        attatckTime += dt;
        if (attatckTime < kMonsterPeriod) return;
        // Growth comes before the hit, so with an attack of 100 the first tick deals 110 and the
        // second 120.
        addAttackNum += kGrowth;
        MonsterTick();
        attatckTime = 0.0f;
    } else if (_playbase) {
        attatckTime += dt;
        if (attatckTime < kPlayerPeriod) return;
        addAttackNum += kGrowth;
        PlayerTick();
        // Time beyond the period is dropped: with frames of 0.3 s the tick comes at 0.6 s and the
        // clock restarts from 0, not 0.1.
        attatckTime = 0.0f;
    }
}

void SkillMessage::MonsterTick() {
    // The owner stays alive through the tick even when a hit ends the zone.
    const std::shared_ptr<MonterBase> owner = _monterBase;
    ModeLogicBase* mode = Mode();
    if (mode == nullptr) return;
    // Read anew at each tick, so a change in the owner's attack shows in the next hit.
    const float a = owner->mAttack;
    const float d = a + a * addAttackNum;
    const Vector3 pos = GetTransform()->Position();
    const auto hurtUnits = [&] {
        WithinRadius(mode->playBaseList, pos, kRadius, [&](PlayBase& unit) { unit.Blood(d, owner.get()); });
    };
    switch (type) {
        case kFighters:
            hurtUnits();
            break;
        case kBase:
            // The tower is hit at whatever distance it stands. Once it is gone, this kind spares
            // the units nearby as well.
            if (const std::shared_ptr<PlayGuardTower> tower = owner->mPlayGuardTower.lock()) {
                tower->Blool(d);
                hurtUnits();
            }
            break;
        case kBarricades:
            // The owner's own barricade target merely opens the gate; the damage then goes to the
            // listed barricades in range, whichever side they are on.
            if (!owner->playResist.expired())
                WithinRadius(mode->resistBaseList, pos, kRadius,
                             [&](ResistBase& resist) { resist.Blood(d); });
            break;
        case kTower:
            if (const MonterType* behaviour = owner->GetMonterType()) {
                if (const std::shared_ptr<JianTaBase> tower = behaviour->playJianta.lock()) tower->Blood(d);
            }
            break;
        default:
            break;
    }
}

void SkillMessage::PlayerTick() {
    const std::shared_ptr<PlayBase> owner = _playbase;
    ModeLogicBase* mode = Mode();
    if (mode == nullptr) return;
    const float a = owner->mAttack;
    const float d = a + a * addAttackNum;
    const Vector3 pos = GetTransform()->Position();
    const auto hurtMonsters = [&] {
        // Uses the adjustable radius field, unlike the monster's tick, which keeps to kRadius.
        WithinRadius(mode->monterBaseList, pos, jinengFanwei,
                     [&](MonterBase& monster) { monster.Blood(d, owner.get()); });
    };
    switch (type) {
        case kFighters:
            hurtMonsters();
            break;
        case kBase:
            // The base takes the plain attack; the monsters around it the growing damage.
            if (const std::shared_ptr<MonterGuardTower> base = owner->mMonterGuardBase.lock()) base->Blool(a);
            // Runs even when the base no longer exists, unlike the same kind in MonsterTick.
            hurtMonsters();
            break;
        case kBarricades:
            if (!owner->playResist.expired())
                WithinRadius(mode->resistBaseList, pos, jinengFanwei,
                             [&](ResistBase& resist) { resist.Blood(d); });
            break;
        case kTower:
            // The arrow tower is a single target taken from the owner's behaviour, so neither the
            // zone's position nor its radius matters here.
            if (const PlayType* behaviour = owner->GetPlayType()) {
                if (const std::shared_ptr<JianTaBase> tower = behaviour->monterJianta.lock()) tower->Blood(d);
            }
            break;
        default:
            break;
    }
}

void SkillMessage::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    ReadField(fields, "time", time, context);
}

/*
 * Stateless helpers that a boss's behaviour calls while it runs: they steer the nav agent and
 * transform, switch effect children on and off, and pick the player units a blow reaches. What
 * they change lives in the boss, its behaviour, the HUD or the units. Missing pieces such as the
 * agent, transform, HUD or effect turn a call into a no-op. Steps that end later go through one
 * delayed helper tied to the current pool use of the model, so a reused model is left alone.
 */
#include "battle/enemies/BossKit.h"

#include <vector>

#include "battle/GameModeManager.h"
#include "battle/ModeLogicBase.h"
#include "battle/ModeLogicManager.h"
#include "battle/enemies/MonterBase.h"
#include "battle/enemies/MonterType.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/units/AnimationEvent.h"
#include "battle/units/BehaviourKit.h"
#include "battle/units/PlayBase.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/PoolUse.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "framework/CoroutineHelper.h"
#include "framework/Extension.h"

using namespace engine;

namespace {

// Share of the remaining turn per second: a frame of 0.02 s closes 5 × 0.02 = 0.1 of the angle
// left, so the turn slows as it nears its goal.
constexpr float kTurnRate = 5.0f;

// The facing that looks at p about the vertical axis; the current one when p is the boss's own place.
Quaternion LookAt(const Transform& trs, const Vector3& p) {
    Vector3 d = p - trs.Position();
    // Height is dropped so that the boss doesn't tilt toward a target above or below it.
    d.y = 0.0f;
    // A zero vector has no direction to look along, so the present rotation stands in for it.
    return d == Vector3::Zero() ? trs.Rotation() : Quaternion::LookRotation(d);
}

// Runs act on a boss's model later only while it still serves the same boss.
void WhileSameUse(const MonterBase& boss, float seconds, std::function<void()> act) {
    // The pool use is taken now, while the model surely belongs to this boss, and compared when
    // the delay ends. The boss itself isn't captured, as it may be gone by then.
    CoroutineHelper::Instance()->DelayRunByTime(seconds,
                                                [use = PoolUse::Of(boss.GetObj()), act = std::move(act)] {
                                                    if (use.IsCurrent()) act();
                                                });
}

}  // namespace

void BossKit::Stop(MonterBase& boss) {
    // Making its own place the destination ends the walk while the agent stays enabled, so a later
    // HeadFor works without further setup.
    HeadFor(boss, boss.GetPos());
}

void BossKit::HeadFor(MonterBase& boss, const Vector3& target) {
    if (NavMeshAgent* agent = boss.GetNavMeshAgent()) agent->SetDestination(target);
}

void BossKit::AgentSpeed(MonterBase& boss, float speed) {
    if (NavMeshAgent* agent = boss.GetNavMeshAgent()) agent->SetSpeed(speed);
}

void BossKit::Face(MonterBase& boss, const Vector3& target) {
    if (Transform* trs = boss.GetTrs()) trs->SetRotation(LookAt(*trs, target));
}

void BossKit::TurnTo(MonterBase& boss, const Vector3& target, float seconds) {
    // The tween gets its target angles once, here; a target that moves during the turn isn't
    // followed.
    if (Transform* trs = boss.GetTrs()) Tweens::EulerAngles(trs, LookAt(*trs, target).EulerAngles(), seconds);
}

void BossKit::TurnToward(MonterBase& boss, const Quaternion& facing) {
    if (Transform* trs = boss.GetTrs())
        trs->SetRotation(Quaternion::Slerp(trs->Rotation(), facing, kTurnRate * Time::DeltaTime()));
}

float BossKit::Distance(const MonterBase& boss, const Vector3& p) {
    return Vector3::Distance(boss.GetPos(), p);
}

void BossKit::Sound(const char* name, const MonterBase& boss) {
    GameModeManager::m_Instance()->PlayAudio(name, boss.GetPos(), true, false, 1.0f);
}

std::string BossKit::AnimState(const MonterBase& boss) {
    const Animator* anim = boss.GetAnimator();
    return anim != nullptr ? anim->GetCurrentAnimatorStateInfo(0).name : std::string();
}

Ref<GameObject> BossKit::Child(const MonterBase& boss, const char* owner, const char* name) {
    GameObject* obj = boss.GetObj();
    Transform* found = obj != nullptr ? Extension::ExtFindChild(obj, name) : nullptr;
    if (found == nullptr) {
        const std::string model = obj != nullptr ? obj->Name() : std::string("(none)");
        // The key joins owner, model and child name, so the same child missing from another model
        // still gets its own log entry.
        BehaviourKit::ErrorOnce(std::string(owner) + ":" + model + "/" + name,
                                std::string(owner) + ": model '" + model + "' has no effect '" + name +
                                    "'; the boss fights without it");
        // SetShown and ShowFor accept this empty reference and do nothing, so callers can keep it
        // without a check.
        return {};
    }
    return Ref<GameObject>(found->GetGameObject());
}

void BossKit::SetShown(const Ref<GameObject>& effect, bool shown) {
    if (effect) effect->SetActive(shown);
}

void BossKit::ShowFor(const MonterBase& boss, const Ref<GameObject>& effect, float seconds) {
    if (!effect) return;
    effect->SetActive(true);
    WhileSameUse(boss, seconds, [effect] { SetShown(effect, false); });
}

// Both checks are independent: when stance and state change in the same step, cut runs twice. Each
// value is stored after its cut, so cut can still read the previous one from the behaviour.
void BossKit::CutOnChange(MonterType& behaviour, const MonterBase& boss, const std::function<void()>& cut) {
    const MonterStateType stance = ModeLogicManager::m_Instance()->monterStateType;
    if (stance != behaviour.newLastArmStateType) {
        cut();
        behaviour.newLastArmStateType = stance;
    }
    if (boss.stateType != behaviour.lastPlayStateType) {
        cut();
        behaviour.lastPlayStateType = boss.stateType;
    }
}

// Needs behaviour.monterBase to be set, which Monter::Bind does before it calls SetEvent. The
// shared pointer handed to the events comes from the boss, because the behaviour arrives here as a
// plain reference.
void BossKit::BindClipEvents(const MonterType& behaviour) {
    const std::shared_ptr<MonterBase> boss = behaviour.monterBase.lock();
    if (!boss || boss->GetObj() == nullptr) return;
    if (AnimationEvent* events = boss->GetObj()->GetComponent<AnimationEvent>())
        events->setMessageMonter(boss->monterType);
}

void BossKit::InitBar(const MonterBase& boss) {
    if (KUI_GamePanel* hud = KUI_GamePanel::Current())
        hud->InitBossHp(boss.CreatHaveCount, static_cast<int32_t>(boss.mMaxHp));
}

// Is_wudi makes Monter::Blood return early; Is_jianshang, set when the shield falls, makes it
// halve the damage, so a hit of 10 then costs 5.
void BossKit::Enrage(MonterBase& boss, const Ref<GameObject>& shield, const Ref<GameObject>& rage) {
    boss.Is_wudi = true;
    SetShown(shield, true);
    if (KUI_GamePanel* hud = KUI_GamePanel::Current()) hud->ShowHint(GameHint::eBossBaoZou);
    const std::weak_ptr<MonterType> behaviour = boss.monterType;
    WhileSameUse(boss, kShieldSeconds, [behaviour, shield] {
        // The boss is reached again through its weakly held behaviour, since it may have been
        // destroyed during the wait. The shield is hidden before that check, so it goes off even
        // without a boss.
        const std::shared_ptr<MonterType> owner = behaviour.lock();
        MonterBase* monter = owner ? owner->GetMonterBase() : nullptr;
        SetShown(shield, false);
        if (monter == nullptr) return;
        monter->Is_wudi = false;
        monter->Is_jianshang = true;
    });
    SetShown(rage, true);
}

// The distance is measured in three dimensions and the limit is exclusive: with a radius of 3, a
// unit at exactly 3 isn't hit.
void BossKit::UnitsNear(const Vector3& centre, float radius, const std::function<void(PlayBase&)>& hit) {
    const ModeLogicBase* mode = ModeLogicManager::m_Instance()->mCurMode.get();
    if (mode == nullptr) return;
    const std::vector<std::shared_ptr<PlayBase>> units = mode->playBaseList;
    for (const std::shared_ptr<PlayBase>& unit : units)
        if (unit && unit->mHP > 0.0f && Vector3::Distance(unit->GetPos(), centre) < radius) hit(*unit);
}

void BossKit::UnitsAhead(const MonterBase& boss, float forward, float side,
                         const std::function<void(PlayBase&)>& hit) {
    const ModeLogicBase* mode = ModeLogicManager::m_Instance()->mCurMode.get();
    const Transform* trs = boss.GetTrs();
    if (mode == nullptr || trs == nullptr) return;
    const std::vector<std::shared_ptr<PlayBase>> units = mode->playBaseList;
    for (const std::shared_ptr<PlayBase>& unit : units)
        if (unit && unit->mHP > 0.0f && unit->GetTrs() != nullptr &&
            MonterType::RectAttackJudge(*trs, *unit->GetTrs(), forward, side))
            hit(*unit);
}

// Unlike the area hits, this doesn't look at HP, so a unit at 0 HP that is still listed counts
// too. Nothing here changes the list, so it is walked without a copy.
bool BossKit::AnyUnitNear(const MonterBase& boss, float radius) {
    const ModeLogicBase* mode = ModeLogicManager::m_Instance()->mCurMode.get();
    if (mode == nullptr) return false;
    for (const std::shared_ptr<PlayBase>& unit : mode->playBaseList)
        if (unit && Distance(boss, unit->GetPos()) < radius) return true;
    return false;
}

void BossKit::ThrowUp(PlayBase& unit, const MonterBase& boss) {
    // The vector isn't normalised: its length is the distance between the two, and it includes any
    // difference in height.
    unit.BreakV3 = unit.GetPos() - boss.GetPos();
    unit.stateType = PlayStateType::blowUp;
}

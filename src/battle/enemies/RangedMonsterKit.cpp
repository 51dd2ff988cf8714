/*
 * Supplies the frame steps and small actions that shooter and mage behaviours have in common. It
 * keeps no state of its own: clocks, stance memory and radii live in the behaviour passed in,
 * while HP, speed and state live in the monster. TickTargets updates state and targets at the head
 * of a frame; the stance step then calls GuardStanceBegins or SpreadOut when the stance differs
 * from the recorded one. Movement helpers do nothing for a monster without an agent.
 */
#include "battle/enemies/RangedMonsterKit.h"

#include <algorithm>
#include <memory>

#include "battle/GameManager.h"
#include "battle/GameModeManager.h"
#include "battle/units/BehaviourKit.h"
#include "battle/units/PlayBase.h"
#include "battle/units/PlayGuardTower.h"
#include "battle/units/PlayType.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/PoolUse.h"
#include "engine/scene/Transform.h"
#include "framework/CoroutineHelper.h"
#include "framework/Extension.h"
#include "framework/PoolManager.h"

using namespace engine;

namespace {

constexpr float kTurnRate = 5.0f;

}  // namespace

float RangedMonsterKit::Distance(const MonterBase& monter, const Vector3& p) {
    return Vector3::Distance(monter.GetPos(), p);
}

void RangedMonsterKit::Stop(MonterBase& monter) {
    if (NavMeshAgent* agent = monter.GetNavMeshAgent()) agent->SetDestination(monter.GetPos());
}

void RangedMonsterKit::HeadFor(MonterBase& monter, const Vector3& p) {
    if (NavMeshAgent* agent = monter.GetNavMeshAgent()) agent->SetDestination(p);
}

void RangedMonsterKit::AgentSpeed(MonterBase& monter, float speed) {
    if (NavMeshAgent* agent = monter.GetNavMeshAgent()) agent->SetSpeed(speed);
}

void RangedMonsterKit::RestoreSpeed(MonterType& behaviour, MonterBase& monter) {
    // Overwrites the walking speed first, then hands it to the agent. A temporary slow or boost
    // stored in mMoveSpeed ends here.
    monter.mMoveSpeed = behaviour._thisMoveSpeed;
    AgentSpeed(monter, monter.mMoveSpeed);
}

void RangedMonsterKit::AgentRadius(MonterBase& monter, float radius) {
    if (NavMeshAgent* agent = monter.GetNavMeshAgent()) agent->SetRadius(radius);
}

void RangedMonsterKit::Face(Transform* trs, const Vector3& p) {
    if (trs == nullptr) return;
    const Vector3 flat{p.x, trs->Position().y, p.z};
    // A point straight above or below gives no direction once flattened, so the facing is left
    // alone.
    if (flat != trs->Position()) trs->LookAt(flat);
}

// Eases rather than turning at a fixed speed, since the fraction applies to the angle still left:
// a frame of 0.02 s covers a tenth, so 90° shrinks by 9° and the next frame by about 8°.
void RangedMonsterKit::TurnToward(MonterBase& monter, const Quaternion& facing) {
    if (Transform* trs = monter.GetTrs())
        trs->SetRotation(Quaternion::Slerp(trs->Rotation(), facing, kTurnRate * Time::DeltaTime()));
}

Quaternion RangedMonsterKit::GuardFacing(int32_t playIdex) {
    const bool fifth = GameManager::m_Instance()->monterFormationType == FormationType::FormationFive;
    // In the fifth formation index 3 faces +90° and index 4 faces −90°, while index 8 falls
    // through to 180°.
    if (fifth && playIdex <= 7) return Quaternion::Euler(0.0f, playIdex % 2 == 1 ? 90.0f : -90.0f, 0.0f);
    return Quaternion::Euler(0.0f, 180.0f, 0.0f);
}

bool RangedMonsterKit::AtDestination(const MonterBase& monter) {
    const NavMeshAgent* agent = monter.GetNavMeshAgent();
    // An exact comparison without tolerance; a monster without an agent counts as not arrived.
    return agent != nullptr && monter.GetPos() == agent->Destination();
}

bool RangedMonsterKit::BaseStands(const MonterBase& monter) {
    const std::shared_ptr<PlayGuardTower> base = monter.mPlayGuardTower.lock();
    return base && base->GetObj() != nullptr;
}

bool RangedMonsterKit::InSuper(const PlayBase& unit) {
    const PlayType* behaviour = unit.GetPlayType();
    return behaviour != nullptr && behaviour->isSuperState;
}

// Only writes the knock onto the unit, as a vector from `from` to the unit, so it points away and
// grows with the distance. InSuper is not consulted here; that test belongs to the caller.
void RangedMonsterKit::KnockFlying(PlayBase& unit, const Vector3& from) {
    unit.BreakV3 = unit.GetPos() - from;
    unit.IsJituiAndJifei = true;
    unit.stateType = PlayStateType::beatBack;
}

void RangedMonsterKit::Sound(const char* name, const Vector3& p) {
    GameModeManager::m_Instance()->PlayAudio(name, p, true, false, 1.0f);
}

void RangedMonsterKit::ReportStats(const MonterBase& monter) {
    ModeLogicManager::m_Instance()->monterAttackHpSpeed(monter.type, static_cast<int32_t>(monter.mAttack),
                                                        static_cast<int32_t>(monter.mMaxHp),
                                                        monter.mAttackSpeed, monter.mMoveSpeed);
}

GameObject* RangedMonsterKit::EffectChild(const MonterBase& monter, const char* name, const char* kind) {
    GameObject* obj = monter.GetObj();
    if (obj == nullptr) return nullptr;
    if (Transform* found = Extension::ExtFindChild(obj, name)) return found->GetGameObject();
    // The key joins kind, model and effect name, so a second missing effect on the same model is
    // still logged.
    BehaviourKit::ErrorOnce(std::string(kind) + ":" + obj->Name() + "/" + name,
                            std::string(kind) + ": model '" + obj->Name() + "' has no effect '" + name +
                                "'; the attack plays without it");
    return nullptr;
}

void RangedMonsterKit::TickTargets(MonterType& behaviour, MonterBase& monter, float SecTime) {
    if (monter.Hp <= 0.0f) {
        monter.stateType = PlayStateType::death;
    } else {
        // The two clocks differ for a monster in the death state that still has HP: the unit clock
        // stands still while the barricade clock runs on.
        if (monter.stateType != PlayStateType::death) behaviour.time += SecTime;
        behaviour.newtime += SecTime;
    }
    behaviour.thisJianta();
    if (behaviour.newtime >= behaviour.newmaxTime) {
        behaviour.playResist();
        // Reset to zero instead of subtracting the period, so overshoot is dropped: a limit of 1.5
        // reached at 1.52 starts again from 0.
        behaviour.newtime = 0.0f;
    }
    if (behaviour.time >= behaviour.maxTime) {
        behaviour.thisMonter();
        behaviour.time = 0.0f;
    }
}

void RangedMonsterKit::GuardStanceBegins(MonterType& behaviour, MonterBase& monter, bool clearBreak) {
    AgentSpeed(monter, monter.mMoveSpeed);
    // Recording the stance makes this a first-frame step; without it the speed and radius would be
    // reset in each guard frame.
    behaviour.lastArmyStateType = MonterStateType::eGuard;
    AgentRadius(monter, behaviour.startRadius);
    if (clearBreak) behaviour.IsBreak = false;
}

void RangedMonsterKit::SpreadOut(MonterType& behaviour, MonterBase& monter) {
    // The monsters spread out as they set off, for the use of the monster's object that set off only.
    const std::weak_ptr<MonterBase> weak = behaviour.monterBase;
    const PoolUse use = PoolUse::Of(monter.GetObj());
    // Copied by value, so the delayed steps do not depend on the behaviour still being there.
    const float cap = behaviour.playRadius;
    CoroutineHelper::Instance()->NewDelayRunByTime(kRadiusEvery, kRadiusSteps, [weak, use, cap] {
        const std::shared_ptr<MonterBase> m = weak.lock();
        NavMeshAgent* agent = m && use.IsCurrent() ? m->GetNavMeshAgent() : nullptr;
        // From 0.30 with a cap of 0.38 the radius reaches the cap on the fourth step, and the last
        // two leave it unchanged.
        if (agent != nullptr) agent->SetRadius(std::min(agent->Radius() + kRadiusStep, cap));
    });
}

GameObject* RangedMonsterKit::Place(const GameObject* prefab, const Vector3& at) {
    GameObject* copy = prefab != nullptr ? PoolManager::Instance()->Spawn(prefab) : nullptr;
    // Sets the position alone; rotation is left to the caller.
    if (copy != nullptr) copy->GetTransform()->SetPosition(at);
    return copy;
}

int32_t RangedMonsterKit::LevelIndex(float monsterGrade, int32_t per, int32_t first, int32_t last,
                                     const char* what) {
    const int32_t n = static_cast<int32_t>(monsterGrade);
    // With per 5, first 1 and last 3, level 7 gives 7 / 5 + 1 = 2 and level 15 or more gives 3. A
    // level of −5 gives 0, which is logged and raised to 1. per must be positive, as it is the
    // divisor.
    const int32_t index = n < per * (last - first + 1) ? n / per + first : last;
    if (index >= first && index <= last) return index;
    BehaviourKit::ErrorOnce(std::string("level:") + what, std::string(what) + ": monster level " +
                                                              std::to_string(n) +
                                                              " names no template; the nearest is used");
    return std::clamp(index, first, last);
}

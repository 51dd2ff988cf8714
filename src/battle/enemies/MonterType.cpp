#include "battle/enemies/MonterType.h"

#include <limits>

#include "battle/GameManager.h"
#include "battle/ModeLogicBase.h"
#include "battle/enemies/MonterBase.h"
#include "battle/units/PlayBase.h"
#include "battle/units/PlayGuardTower.h"
#include "battle/units/ResistBase.h"
#include "engine/nav/NavMeshAgent.h"

using namespace engine;

namespace {

// What a fighting monster walks at: one of a player unit, a player barricade or the headquarters.
struct Target {
    std::shared_ptr<PlayBase> unit;
    std::shared_ptr<ResistBase> fence;
    PlayGuardTower* headquarters = nullptr;
    Vector3 pos;
    float reach = 0.0f;
    float distance = std::numeric_limits<float>::max();
};

bool Standing(const GameObject* obj) {
    return obj != nullptr && obj->ActiveInHierarchy();
}

// The nearest target of the monster; a tower assault knows only the headquarters.
Target Nearest(const MonterBase& monter, const ModeLogicBase& mode) {
    Target best;
    const Vector3 at = monter.GetPos();
    auto consider = [&](Target candidate) {
        candidate.distance = Vector3::Distance(at, candidate.pos);
        if (candidate.distance < best.distance) best = std::move(candidate);
    };
    if (!monter.Is_tuxi) {
        for (const std::shared_ptr<PlayBase>& unit : mode.playBaseList) {
            if (unit->mHP <= 0.0f || !Standing(unit->GetObj())) continue;
            consider({unit, nullptr, nullptr, unit->GetPos(), 0.0f});
        }
        for (const std::shared_ptr<ResistBase>& fence : mode.resistBaseList) {
            if (fence->GetTypeInt() != 1 || fence->IsDead() || !Standing(fence->GetObj())) continue;
            consider({nullptr, fence, nullptr, fence->GetPos(), MonterType::kStructureReach});
        }
    }
    PlayGuardTower* headquarters = mode.GetPlayGuardTower();
    if (headquarters != nullptr && headquarters->SetGetHp() > 0.0f)
        consider({nullptr, nullptr, headquarters, headquarters->GetPos(), MonterType::kStructureReach});
    return best;
}

}  // namespace

void MonterType::OnStateTimeOut() {
    if (MonterBase* monter = GetMonterBase()) monter->stateType = PlayStateType::charge;
}

void MonterType::Run(float SecTime) {
    UpdateForStateOB(SecTime);
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    if (!monter) return;
    if (monter->Hp <= 0.0f) {
        monter->stateType = PlayStateType::death;
        monter->Dead();
        // A model without an animator has no death clip whose event would remove the monster.
        if (monter->GetAnimator() == nullptr) monter->MonterDead();
        return;
    }
    const ModeLogicManager* battle = ModeLogicManager::m_Instance();
    NavMeshAgent* agent = monter->GetNavMeshAgent();
    if (monter->stateType == PlayStateType::win || monter->stateType == PlayStateType::failed ||
        !battle->IsEnd || !battle->mCurMode) {
        // The battle is decided: the monster stands where it is; its pose is the end sequence's, so the
        // next walk after a revive switches the animation again.
        clip_.clear();
        if (agent != nullptr && agent->Enabled()) agent->SetDestination(monter->GetPos());
        return;
    }
    const bool attacking = battle->monterStateType == MonterStateType::eAttack || monter->IsSaoRao ||
                           monter->Is_qixi || monter->Is_tuxi;
    if (attacking) {
        Fight(*monter, SecTime);
    } else {
        HoldSlot(*monter);
    }
}

void MonterType::HoldSlot(MonterBase& monter) {
    strikeTime_ = 0.0f;
    monter.mPlayBase.reset();
    monter.playResist.reset();
    NavMeshAgent* agent = monter.GetNavMeshAgent();
    if (agent != nullptr) {
        if (!agent->Enabled()) agent->SetEnabled(true);
        agent->SetSpeed(monter.mMoveSpeed);
        agent->SetDestination(monter.mEndPos);
    }
    const Vector3 at = monter.GetPos();
    const Vector3 slot{monter.mEndPos.x, at.y, monter.mEndPos.z};
    Play(monter, Vector3::Distance(at, slot) < kSlotReached ? "Idle" : "Move");
}

void MonterType::Fight(MonterBase& monter, float SecTime) {
    ModeLogicBase& mode = *ModeLogicManager::m_Instance()->mCurMode;
    const Target target = Nearest(monter, mode);
    monter.mPlayBase = target.unit;
    monter.playResist = target.fence;
    NavMeshAgent* agent = monter.GetNavMeshAgent();
    if (agent != nullptr && !agent->Enabled()) agent->SetEnabled(true);
    if (!target.unit && !target.fence && target.headquarters == nullptr) {
        HoldSlot(monter);
        return;
    }
    if (target.distance >= monter.mAttackRang + target.reach) {
        strikeTime_ = 0.0f;
        if (agent != nullptr) {
            agent->SetSpeed(monter.mMoveSpeed);
            agent->SetDestination(target.pos);
        }
        Play(monter, "Move");
        return;
    }
    if (agent != nullptr) agent->SetDestination(monter.GetPos());
    Play(monter, "Attack");
    strikeTime_ += SecTime;
    const float interval =
        monter.mAttackSpeed > 0.0f ? kAttackInterval / monter.mAttackSpeed : kAttackInterval;
    if (strikeTime_ < interval) return;
    strikeTime_ = 0.0f;
    if (target.unit) {
        target.unit->Blood(monter.mAttack, &monter);
    } else if (target.fence) {
        target.fence->Blood(monter.mAttack);
    } else {
        target.headquarters->Blool(monter.mAttack);
    }
}

void MonterType::Play(MonterBase& monter, const char* clip) {
    if (clip_ == clip) return;
    clip_ = clip;
    GameManager::m_Instance()->AnimtorSetBool(clip, &monter, nullptr);
}

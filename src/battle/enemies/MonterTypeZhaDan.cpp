/*
 * Walks a bomb thrower at the player's headquarters and turns its throwing clip into pooled bombs.
 * Game keeps the clocks and targets and, under the attack stance, hands over to attackGame, which
 * switches on stateType. A throw has two halves tied together by attackType: Eattack_Attack or
 * resistAttack starts the clip and records what it is aimed at, then EventGamePlay launches the
 * bomb through the matching Attack method. Is_Attack blocks a second clip until EventEnd, or a
 * fresh entry into the attack state, sets it again.
 */
#include "battle/enemies/MonterTypeZhaDan.h"

#include <algorithm>

#include "battle/GameManager.h"
#include "battle/enemies/MonterBase.h"
#include "battle/units/AnimationEvent.h"
#include "battle/units/BehaviourKit.h"
#include "battle/units/PlayBase.h"
#include "battle/units/PlayGuardTower.h"
#include "battle/units/Radar.h"
#include "battle/units/ResistBase.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/AssetBundle.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/PoolUse.h"
#include "engine/scene/Transform.h"
#include "framework/CoroutineHelper.h"
#include "framework/PoolManager.h"

using namespace engine;

namespace {

constexpr float kRadiusStep = 0.02f;
constexpr float kRadiusEvery = 0.2f;
// Six steps of 0.02 widen the agent by 0.12 at most, spread over roughly 1.2 s.
constexpr int32_t kRadiusSteps = 6;

float Distance(const MonterBase& monter, const Vector3& p) {
    return Vector3::Distance(monter.GetPos(), p);
}

// Halts by making the monster's own place the destination, which leaves the agent enabled for the
// next walk.
void Stop(MonterBase& monter) {
    if (NavMeshAgent* agent = monter.GetNavMeshAgent()) agent->SetDestination(monter.GetPos());
}

// Turns about the vertical axis to look at p.
void Face(MonterBase& monter, const Vector3& p) {
    Transform* trs = monter.GetTrs();
    if (trs == nullptr) return;
    const Vector3 flat{p.x, trs->Position().y, p.z};
    // With the target straight above or below, the flattened point is the monster's own position
    // and gives no direction to look in, so the facing is kept.
    if (flat != trs->Position()) trs->LookAt(flat);
}

}  // namespace

const GameObject* MonterTypeZhaDan::Monterflybow() {
    return BehaviourKit::Template("zhadan", _monterflybow);
}

const GameObject* MonterTypeZhaDan::Model() {
    // Static, so one handle serves the whole class and the model can be fetched without a live
    // bomber.
    static std::shared_ptr<PrefabAsset> model;
    return BehaviourKit::Template("monter_zhadanren", model);
}

void MonterTypeZhaDan::Start() {
    MonterBase* monter = GetMonterBase();
    if (monter == nullptr) return;
    Init();
    time = 0.0f;
    bowGame = Monterflybow();
    Is_Attack = true;
    // Current and maximum HP are doubled together, which keeps their ratio: 100 of 100 becomes 200
    // of 200. The values are multiplied in place, so Start counts on freshly set ones; run twice
    // on the same numbers it would give 400.
    monter->Hp *= 2.0f;
    monter->mMaxHp *= 2.0f;
    GameManager::m_Instance()->AnimtorSit(monter->GetAnimator());
}

void MonterTypeZhaDan::Run(float SecTime) {
    UpdateForStateOB(SecTime);
    Game(SecTime);
}

// Routes the model's clip events to this behaviour. The throw depends on them: EventGamePlay
// releases the bomb and EventEnd allows the next clip.
void MonterTypeZhaDan::SetEvent() {
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    if (!monter || monter->GetObj() == nullptr) return;
    if (AnimationEvent* events = monter->GetObj()->GetComponent<AnimationEvent>())
        events->setMessageMonter(monter->monterType);
}

void MonterTypeZhaDan::Game(float SecTime) {
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    if (!monter) return;
    // Checked before the stance split, so a bomber killed while guarding also reaches the death
    // state.
    if (monter->Hp <= 0.0f) {
        monter->stateType = PlayStateType::death;
    } else if (monter->stateType != PlayStateType::death) {
        time += SecTime;
    }
    // The unit and barricade choices share one clock and are renewed in the same frame.
    if (time >= maxTime) {
        thisMonter();
        playResist();
        time = 0.0f;
    }
    if (Animator* anim = monter->GetAnimator())
        anim->speed = monter->stateType == PlayStateType::attack ? monter->mAttackSpeed : 1.0f;
    ATTACK = AttackRandom(SecTime);
    // Drops a dead target here, whatever the state, so later steps of the frame see either a
    // living unit or none.
    if (const std::shared_ptr<PlayBase> unit = monter->mPlayBase.lock(); unit && unit->mHP <= 0.0f)
        monter->mPlayBase.reset();
    // The monster's audio source is enabled in the charge state alone and goes silent when it
    // stops to throw.
    if (AudioSource* audio = monter->GetAudio())
        audio->SetEnabled(monter->stateType == PlayStateType::charge);

    const MonterStateType stance = ModeLogicManager::m_Instance()->monterStateType;
    if (stance != MonterStateType::eAttack) {
        // The guarding bomber decides nothing, but a killed one still plays its death and blast.
        if (monter->stateType == PlayStateType::death) monter->Dead();
        return;
    }
    if (stance != lastArmyStateType) {
        if (NavMeshAgent* agent = monter->GetNavMeshAgent()) agent->SetSpeed(monter->mMoveSpeed);
        lastArmyStateType = stance;
        // The agent grows to its attack radius in six steps, for this use of the object only.
        const std::weak_ptr<MonterBase> weak = monter;
        const PoolUse use = PoolUse::Of(monter->GetObj());
        // Copied by value, because the delayed steps must not reach back into this behaviour,
        // which may be gone by then.
        const float cap = playRadius;
        CoroutineHelper::Instance()->NewDelayRunByTime(kRadiusEvery, kRadiusSteps, [weak, use, cap] {
            const std::shared_ptr<MonterBase> m = weak.lock();
            NavMeshAgent* agent = m && use.IsCurrent() ? m->GetNavMeshAgent() : nullptr;
            // The cap holds from the first step: a radius of 0.45 with a cap of 0.5 goes 0.47,
            // 0.49, 0.5 and stays there.
            if (agent != nullptr) agent->SetRadius(std::min(agent->Radius() + kRadiusStep, cap));
        });
    }
    attackGame();
}

void MonterTypeZhaDan::attackGame() {
    // Comes before the switch so that entering the attack state has armed Is_Attack by the time
    // Eattack_Attack reads it.
    PlayStateTypeCut();
    MonterBase* monter = GetMonterBase();
    if (monter == nullptr) return;
    switch (monter->stateType) {
        case PlayStateType::attack:
            Eattack_Attack();
            break;
        // Rest and knocks both turn into walking, which resumes in the next frame.
        case PlayStateType::sit:
        case PlayStateType::blowUp:
        case PlayStateType::beatBack:
            monter->stateType = PlayStateType::charge;
            break;
        case PlayStateType::death:
            monter->Dead();
            break;
        case PlayStateType::charge:
            // Walks only while the headquarters and its scene object exist; otherwise the state
            // stays as it is and no new order is given.
            if (const std::shared_ptr<PlayGuardTower> home = monter->mPlayGuardTower.lock();
                home && home->GetObj() != nullptr)
                Eattack_Charg();
            break;
        default:
            break;
    }
}

// Holds the monster in place and starts at most one clip. The first target present settles the
// step, even when Is_Attack says no throw may start yet, so a unit out of readiness time is not
// swapped for the headquarters.
void MonterTypeZhaDan::Eattack_Attack() {
    if (!ATTACK) return;
    MonterBase* monter = GetMonterBase();
    if (monter == nullptr) return;
    Stop(*monter);
    if (const std::shared_ptr<PlayBase> unit = monter->mPlayBase.lock()) {
        Face(*monter, unit->GetPos());
        if (unit->mHP <= 0.0f) {
            monter->mPlayBase.reset();
            monter->stateType = PlayStateType::charge;
        } else if (Is_Attack) {
            Anim("Attack");
            attackType = 0;
            // Remembered for Attack0, which throws at this spot if the unit is gone when the
            // throwing frame comes.
            enemyPos = unit->GetPos();
            Is_Attack = false;
        }
        return;
    }
    // True means a barricade target exists, not that a throw began, so the headquarters is left
    // alone even when the barricade is out of range.
    if (resistAttack()) return;
    const std::shared_ptr<PlayGuardTower> home = monter->mPlayGuardTower.lock();
    if (!home) return;
    // The limit itself counts as out of reach here, while resistAttack still throws at it: with a
    // range of 5, a distance of exactly 5 means walking on for the headquarters but a throw for a
    // barricade.
    if (Distance(*monter, home->GetPos()) >= monter->mAttackRang) {
        monter->stateType = PlayStateType::charge;
    } else if (Is_Attack) {
        Face(*monter, home->GetPos());
        Anim("Attack");
        Is_Attack = false;
        attackType = 2;
    }
}

bool MonterTypeZhaDan::resistAttack() {
    MonterBase* monter = GetMonterBase();
    const std::shared_ptr<ResistBase> fence = monter != nullptr ? monter->playResist.lock() : nullptr;
    if (!fence) return false;
    if (Distance(*monter, fence->GetPos()) > monter->mAttackRang) {
        monter->stateType = PlayStateType::charge;
    } else if (Is_Attack) {
        Face(*monter, fence->GetPos());
        Anim("Attack");
        attackType = 1;
        Is_Attack = false;
    }
    return true;
}

GameObject* MonterTypeZhaDan::Throw(const Vector3& aim) {
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    if (!monter || bowGame == nullptr) return nullptr;
    GameObject* bomb = PoolManager::Instance()->Spawn(bowGame);
    if (bomb == nullptr) return nullptr;
    // Aimed at the ground under the target: a barricade's centre stands above the bomber's hand, and a
    // shot aimed above its launch point never sets off.
    const Vector3 ground{aim.x, monter->GetPos().y, aim.z};
    // Start point and attack value are read at the throwing frame, so a change made since the clip
    // began counts.
    if (Radar* radar = bomb->GetComponent<Radar>())
        radar->setMessage(monter->GetPos(), ground, monter->mAttack, monter, nullptr, false);
    return bomb;
}

void MonterTypeZhaDan::Thrown(GameObject* bomb) {
    // Cleared even when Throw gave no bomb, so a failed spawn does not leave the flag set.
    attackIs = false;
    // Only this throw's bomb: one that has landed may already be out again for a later throw.
    BehaviourKit::ReturnLater(bomb, kBombLife);
}

void MonterTypeZhaDan::Attack0() {
    MonterBase* monter = GetMonterBase();
    if (monter == nullptr) return;
    const std::shared_ptr<PlayBase> unit = monter->mPlayBase.lock();
    // The unit vanished between the start of the clip and this frame; the bomb still flies, at its
    // last recorded place.
    if (!unit) {
        Thrown(Throw(enemyPos));
        return;
    }
    GameObject* bomb = Throw(unit->GetPos());
    // Tested after the launch: a throw under way is finished even if the unit has stepped out of
    // range, and then the target is dropped and the walk resumes.
    if (Distance(*monter, unit->GetPos()) > monter->mAttackRang) {
        monter->stateType = PlayStateType::charge;
        monter->mPlayBase.reset();
    }
    Thrown(bomb);
}

void MonterTypeZhaDan::Attack1() {
    const MonterBase* monter = GetMonterBase();
    const std::shared_ptr<ResistBase> fence = monter != nullptr ? monter->playResist.lock() : nullptr;
    // There is no remembered place for a barricade: if it is gone by now, the clip ends without a
    // bomb and EventEnd still re-arms the next one.
    if (fence) Thrown(Throw(fence->GetPos()));
}

void MonterTypeZhaDan::Attack2() {
    const MonterBase* monter = GetMonterBase();
    const std::shared_ptr<PlayGuardTower> home = monter != nullptr ? monter->mPlayGuardTower.lock() : nullptr;
    if (home) Thrown(Throw(home->GetPos()));
}

// Goes by the kind stored when the clip began, not by the targets of the moment, so a unit that
// comes into reach mid-clip does not redirect the bomb.
void MonterTypeZhaDan::EventGamePlay() {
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

void MonterTypeZhaDan::PlayStateTypeCut() {
    const MonterBase* monter = GetMonterBase();
    // Repeating the work for an unchanged state would set Is_Attack in each frame and restart the
    // clip before it ended.
    if (monter == nullptr || monter->stateType == lastPlayStateType) return;
    playCut();
    lastPlayStateType = monter->stateType;
}

// Also reached through PauseTypeCut without a change of state, so in the attack state a pause
// change arms the throw again.
void MonterTypeZhaDan::playCut() {
    const MonterBase* monter = GetMonterBase();
    if (monter == nullptr) return;
    switch (monter->stateType) {
        case PlayStateType::attack:
            Is_Attack = true;
            break;
        case PlayStateType::graud:
        case PlayStateType::sit:
        case PlayStateType::charge:
            GameManager::m_Instance()->AnimtorSit(monter->GetAnimator());
            break;
        default:
            break;
    }
}

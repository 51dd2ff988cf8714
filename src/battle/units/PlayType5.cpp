/*
 * Runs a bomb thrower from frame to frame. Run reaches Game, which updates health, timers and
 * targets and then lets attackGame act on the unit's stateType. The attack state only starts a
 * clip and notes the target kind in attackType; the bomb leaves later, when EventGamePlay arrives,
 * and EventEnd allows the next clip. Is_Attack is the latch between these steps, and the unit's
 * weak target references are locked again at each step because a target may vanish in between.
 */
#include "battle/units/PlayType5.h"

#include "battle/GameManager.h"
#include "battle/enemies/MonterBase.h"
#include "battle/enemies/MonterGuardTower.h"
#include "battle/units/AnimationEvent.h"
#include "battle/units/PlayBase.h"
#include "battle/units/Radar.h"
#include "battle/units/ResistBase.h"
#include "battle/units/UnitPrefab.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/AssetBundle.h"
#include "engine/core/Quaternion.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/PoolUse.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "framework/CoroutineHelper.h"
#include "framework/PoolManager.h"

using namespace engine;

namespace {

// Halts by making the unit's own position the destination, so the agent stays enabled.
void Stop(PlayBase& unit) {
    if (NavMeshAgent* agent = unit.GetNavMeshAgent()) agent->SetDestination(unit.GetPos());
}

void AgentOn(PlayBase& unit) {
    if (NavMeshAgent* agent = unit.GetNavMeshAgent(); agent != nullptr && !agent->Enabled())
        agent->SetEnabled(true);
}

// The flat direction from the unit to p; zero when p is straight above or below it.
Vector3 FlatToward(const PlayBase& unit, const Vector3& p) {
    const Vector3 here = unit.GetPos();
    return Vector3{p.x - here.x, 0.0f, p.z - here.z};
}

void Face(PlayBase& unit, const Vector3& p) {
    Transform* trs = unit.GetTrs();
    // The look-at point is raised or lowered to the unit's own height, so it turns without
    // tilting; with no flat direction it keeps its heading.
    if (trs != nullptr && FlatToward(unit, p) != Vector3::Zero())
        trs->LookAt(Vector3{p.x, trs->Position().y, p.z});
}

// Height counts here, unlike in FlatToward.
float Distance(const PlayBase& unit, const Vector3& p) {
    return Vector3::Distance(unit.GetPos(), p);
}

}  // namespace

const GameObject* PlayType5::Monterflybow() {
    if (!_monterflybow) _monterflybow = FindUnitPrefab("zhadan_1");
    return _monterflybow ? _monterflybow->Template() : nullptr;
}

void PlayType5::SetEvent() {
    const std::shared_ptr<PlayBase> unit = playBase.lock();
    if (!unit || unit->GetObj() == nullptr) return;
    if (AnimationEvent* events = unit->GetObj()->GetComponent<AnimationEvent>())
        events->setMessage(unit->playtype);
}

void PlayType5::Start() {
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr) return;
    time = 0.0f;
    Monterflybow();
    bowGame = _monterflybow;
    playResist();
    Is_Attack = true;
    GameManager* game = GameManager::m_Instance();
    game->AnimtorSit(unit->GetAnimator());
    // The share is multiplied into the unit's own field, so Start must run once per loaded range:
    // 10 becomes 8, and a second call would make it 6.4.
    unit->mAttackRang *= kReachShare;
    game->AnimtorSetBool("Move", nullptr, unit);
}

void PlayType5::Run(float SecTime) {
    PlayType::Run(SecTime);
    if (PlayBase* unit = GetPlayBase()) AgentOn(*unit);
    Game(SecTime);
}

void PlayType5::Game(float SecTime) {
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr) return;
    if (unit->mHP <= 0.0f) {
        unit->stateType = PlayStateType::death;
    } else if (unit->stateType != PlayStateType::death) {
        // The timer stands still once the unit is dead.
        time += SecTime;
    }
    if (time >= maxTime) {
        thisMonter();
        time = 0.0f;
    }
    // Clip events follow the animator's speed: at mAttackSpeed 2 the throw and the end of the clip
    // come in half the time.
    if (Animator* animator = unit->GetAnimator())
        animator->speed = unit->stateType == PlayStateType::attack ? unit->mAttackSpeed : 1.0f;
    ATTACK = AttackRandom(SecTime);
    if (unit->playResist.expired()) playResist();
    // Cleared after the check above, so playResist is asked for another barricade on the next
    // frame.
    if (const std::shared_ptr<ResistBase> resist = unit->playResist.lock(); resist && resist->mHp <= 0.0f)
        unit->playResist.reset();
    if (const std::shared_ptr<MonterBase> target = unit->mMonterBase.lock(); target && target->Hp <= 0.0f)
        unit->mMonterBase.reset();
    if (AudioSource* audio = unit->GetAudio()) audio->SetEnabled(unit->stateType == PlayStateType::charge);
    AgentOn(*unit);
    attackGame();
}

void PlayType5::attackGame() {
    // Comes first so that a changed state gets its set-up before its work; a change made in the
    // switch below is picked up on the next frame.
    PlayStateTypeCut();
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr) return;
    switch (unit->stateType) {
        case PlayStateType::attack:
            Eattack_Attack();
            break;
        // These states last until this step, which sends the unit back to charging.
        case PlayStateType::sit:
        case PlayStateType::blowUp:
        case PlayStateType::beatBack:
            unit->stateType = PlayStateType::charge;
            break;
        case PlayStateType::death:
            unit->Dead();
            break;
        case PlayStateType::charge: {
            const std::shared_ptr<MonterGuardTower> base = unit->mMonterGuardBase.lock();
            if (!base || base->GetObj() == nullptr) break;
            if (!unit->Is_zhaDanRenBreak) {
                playAttackMove();
                break;
            }
            // Keeps x and heads for depth 0, so the unit walks straight back; it leaves at
            // kLeaveZ, for example at 5.9, before arriving.
            if (NavMeshAgent* agent = unit->GetNavMeshAgent())
                agent->SetDestination({unit->GetPos().x, 0.0f, 0.0f});
            if (unit->GetPos().z < kLeaveZ) unit->ZhaDanRenDead();
            break;
        }
        default:
            break;
    }
}

// Picks one target in fixed order: monster, then barricade, then enemy base. No bomb is thrown
// here.
void PlayType5::Eattack_Attack() {
    const std::shared_ptr<PlayBase> unit = playBase.lock();
    if (!unit || !ATTACK) return;
    Stop(*unit);
    GameManager* game = GameManager::m_Instance();
    const float reach = unit->mAttackRang;
    if (const std::shared_ptr<MonterBase> target = unit->mMonterBase.lock()) {
        Face(*unit, target->GetPos());
        if (target->Hp <= 0.0f) {
            unit->mMonterBase.reset();
            unit->stateType = PlayStateType::charge;
            return;
        }
        // A clip is still running; the unit has turned to its target but must not start another.
        if (!Is_Attack) return;
        if (const Vector3 toward = FlatToward(*unit, target->GetPos()); toward != Vector3::Zero())
            Tweens::EulerAngles(unit->GetTrs(), Quaternion::LookRotation(toward).EulerAngles(), kTurnTime);
        game->AnimtorSetBool("Attack", nullptr, unit.get());
        attackType = 0;
        // Kept for Attack0, which throws here if the monster is gone when the clip reaches its
        // throw.
        enemyPos = target->GetPos();
        Is_Attack = false;
        return;
    }
    if (const std::shared_ptr<ResistBase> resist = unit->playResist.lock()) {
        if (Distance(*unit, resist->GetPos()) > reach) unit->stateType = PlayStateType::charge;
        if (!Is_Attack) return;
        game->AnimtorSetBool("Attack", nullptr, unit.get());
        Face(*unit, resist->GetPos());
        attackType = 1;
        Is_Attack = false;
        return;
    }
    const std::shared_ptr<MonterGuardTower> base = unit->mMonterGuardBase.lock();
    // At exactly the reach the base is still too far: with reach 8, a distance of 8 means charging
    // on.
    if (!base || Distance(*unit, base->GetPos()) >= reach) {
        unit->stateType = PlayStateType::charge;
    } else if (Is_Attack) {
        game->AnimtorSetBool("Attack", nullptr, unit.get());
        Face(*unit, base->GetPos());
        attackType = 2;
        Is_Attack = false;
    }
}

GameObject* PlayType5::Throw(const Vector3& point, bool IsSoldier) {
    const std::shared_ptr<PlayBase> unit = playBase.lock();
    const GameObject* bomb = bowGame ? bowGame->Template() : nullptr;
    if (!unit || bomb == nullptr) return nullptr;
    GameObject* obj = PoolManager::Instance()->Spawn(bomb);
    if (obj == nullptr) return nullptr;
    // The bomb shares ownership of the unit, so its damage source outlives the unit's removal; the
    // monster owner is null.
    if (Radar* radar = obj->GetComponent<Radar>())
        radar->setMessage(unit->GetPos(), point, unit->mAttack, nullptr, unit, IsSoldier);
    return obj;
}

void PlayType5::Attack0() {
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr) return;
    GameObject* bomb = nullptr;
    if (const std::shared_ptr<MonterBase> target = unit->mMonterBase.lock()) {
        // Thrown before the reach check, so the clip's bomb still flies at a monster that has just
        // stepped out of reach.
        bomb = Throw(target->GetPos(), false);
        if (Distance(*unit, target->GetPos()) > unit->mAttackRang) {
            unit->mMonterBase.reset();
            unit->stateType = PlayStateType::charge;
        }
    } else {
        bomb = Throw(enemyPos, false);
    }
    attackIs = false;
    if (bomb == nullptr) return;
    // Only this throw's bomb: one that has landed may already be out again as a later throw.
    CoroutineHelper::Instance()->DelayRunByTime(
        kBombLife, [use = PoolUse::Of(bomb)] { PoolManager::Instance()->Unspawn(use); });
}

void PlayType5::Attack1() {
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr) return;
    const std::shared_ptr<ResistBase> resist = unit->playResist.lock();
    // The barricade fell between the start of the clip and its throw, so no bomb is spent.
    if (!resist) {
        unit->stateType = PlayStateType::charge;
        return;
    }
    // No return timer is started here, unlike in Attack0; a bomb with a Radar ages out after
    // kMaxAge.
    Throw(resist->GetPos(), true);
}

void PlayType5::Attack2() {
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr) return;
    if (const std::shared_ptr<MonterGuardTower> base = unit->mMonterGuardBase.lock())
        Throw(base->GetPos(), true);
}

// Uses the type noted when the clip began, so a target found since then does not change this
// throw.
void PlayType5::EventGamePlay() {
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

void PlayType5::EventEnd() {
    Is_Attack = true;
}

// Runs the set-up once per change of state, by comparing with the state handled last.
void PlayType5::PlayStateTypeCut() {
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr || unit->stateType == lastPlayStateType) return;
    playCut();
    lastPlayStateType = unit->stateType;
}

// Skips that comparison, so the current state's set-up is applied again even though the state is
// the same.
void PlayType5::PauseTypeCut() {
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr) return;
    AgentOn(*unit);
    playCut();
}

void PlayType5::playCut() {
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr) return;
    switch (unit->stateType) {
        case PlayStateType::attack:
            // Arms the unit on entry, since a clip cut short may never have sent its end event.
            Is_Attack = true;
            return;
        case PlayStateType::death:
            return;
        case PlayStateType::charge:
            // The agent gets mMoveSpeed only at this point, so a later change to the field waits
            // for the next set-up.
            if (NavMeshAgent* agent = unit->GetNavMeshAgent()) agent->SetSpeed(unit->mMoveSpeed);
            break;
        default:
            break;
    }
    GameManager::m_Instance()->AnimtorSit(unit->GetAnimator());
}

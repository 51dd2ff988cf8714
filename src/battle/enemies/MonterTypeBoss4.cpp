/*
 * Drives a boss through a per-frame state machine whose handlers depend on the stance: Run calls
 * Game, which refreshes death, timers, view range and fence, then hands over to eGuardGame,
 * attackGame or Harass. Those read and write stateType on the MonterBase, so a state chosen in one
 * pass is mostly acted on in the next. The attack handlers start a clip and record attackType;
 * EventGamePlay later deals the damage for that kind, and EventEnd can raise Is_Attack for another
 * blow. Start must run first, since the stored radius, range and speeds come from there.
 */
#include "battle/enemies/MonterTypeBoss4.h"

#include <algorithm>
#include <memory>

#include "battle/GameManager.h"
#include "battle/enemies/BossKit.h"
#include "battle/enemies/MonterBase.h"
#include "battle/units/PlayBase.h"
#include "battle/units/PlayGuardTower.h"
#include "battle/units/ResistBase.h"
#include "data/LevelMessage.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/PoolUse.h"
#include "framework/CoroutineHelper.h"

using namespace engine;

namespace {

constexpr float kRadiusStep = 0.02f;
constexpr float kRadiusEvery = 0.2f;
constexpr int32_t kRadiusSteps = 6;
constexpr float kFarTargetZ = 65.0f;

void AgentRadius(MonterBase& boss, float radius) {
    if (NavMeshAgent* agent = boss.GetNavMeshAgent()) agent->SetRadius(radius);
}

// Knocks the unit back from the boss, flying or pushed.
void Knock(PlayBase& unit, const MonterBase& boss, bool flying) {
    unit.BreakV3 = unit.GetPos() - boss.GetPos();
    unit.IsJituiAndJifei = flying;
    unit.stateType = PlayStateType::beatBack;
}

}  // namespace

void MonterTypeBoss4::Start() {
    MonterType::Start();
    MonterBase* boss = GetMonterBase();
    if (boss == nullptr) return;
    time = 0.0f;
    startRadius = boss->start_Radius;
    playResist();
    // Game derives the current range from this stored value each frame; halving mRayDistans itself
    // would shrink it further with every pass.
    startRayDis = boss->mRayDistans;
    // The speeds are offsets from the move speed at this moment: 3 gives 5, 5.5 and 2. A later
    // change to mMoveSpeed does not reach them by itself.
    attackMoveSpeed = boss->mMoveSpeed + 2.0f;
    brakMoveSpeed = boss->mMoveSpeed + 2.5f;
    graudMoveSpeed = boss->mMoveSpeed - 1.0f;
    Is_win = true;
    Anim("Move");
    BossKit::InitBar(*boss);
}

void MonterTypeBoss4::Run(float SecTime) {
    UpdateForStateOB(SecTime);
    Game(SecTime);
}

void MonterTypeBoss4::SetEvent() {
    BossKit::BindClipEvents(*this);
}

void MonterTypeBoss4::Game(float SecTime) {
    const std::shared_ptr<MonterBase> boss = monterBase.lock();
    if (!boss) return;
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    // Checked ahead of the stance handlers, so death overrides whatever state was set before and
    // CommonState calls Dead in the same frame.
    if (boss->Hp <= 0.0f) {
        boss->stateType = PlayStateType::death;
    } else {
        time += SecTime;
    }
    if (time >= maxTime) {
        thisMonter();
        time = 0.0f;
    }
    if (Animator* anim = boss->GetAnimator())
        anim->speed = boss->stateType == PlayStateType::attack ? boss->mAttackSpeed : 1.0f;
    boss->mRayDistans = battle->armyStateType == ArmyStateType::eAttack ? startRayDis : startRayDis * 0.5f;
    ATTACK = AttackRandom(SecTime);
    // playResist runs only while no fence is held. A fence without HP is released after it, so the
    // handlers below see none this frame and the next frame calls playResist again.
    if (boss->playResist.expired()) playResist();
    if (const std::shared_ptr<ResistBase> fence = boss->playResist.lock(); fence && fence->GetHp() <= 0.0f)
        boss->playResist.reset();
    const MonterStateType stance = battle->monterStateType;
    if (stance == MonterStateType::eGuard) {
        if (boss->IsSaoRao) {
            Harass();
            return;
        }
        if (stance != lastArmyStateType) {
            BossKit::AgentSpeed(*boss, boss->mMoveSpeed);
            lastArmyStateType = stance;
            AgentRadius(*boss, startRadius);
            // Holds back pursuit: Eguard_Charg ignores units until sit has raised IsBreak again,
            // so after a change of stance the boss heads for its post first.
            IsBreak = false;
        }
        if (boss->GetPos().z < battle->monterGraudZ) boss->mPlayBase.reset();
        eGuardGame();
        return;
    }
    if (stance != lastArmyStateType) {
        lastArmyStateType = stance;
        SetOff(*boss);
    }
    attackGame();
}

// Runs once per stance change, as both callers record the new stance first. Restarting lastTime
// makes a spent crash wait the full kCrashRearm again.
void MonterTypeBoss4::SetOff(MonterBase& boss) {
    BossKit::AgentSpeed(boss, boss.mMoveSpeed);
    lastTime = Time::Elapsed();
    const std::weak_ptr<MonterBase> weak = monterBase;
    const PoolUse use = PoolUse::Of(boss.GetObj());
    const float cap = playRadius;
    // The delayed steps hold a weak pointer and a PoolUse taken now, so they neither keep the boss
    // alive nor widen an object that has since been reused from the pool. Six steps of 0.02 add at
    // most 0.12; a radius already above the cap is brought down to it by the first step.
    CoroutineHelper::Instance()->NewDelayRunByTime(kRadiusEvery, kRadiusSteps, [weak, use, cap] {
        const std::shared_ptr<MonterBase> m = weak.lock();
        NavMeshAgent* agent = m && use.IsCurrent() ? m->GetNavMeshAgent() : nullptr;
        if (agent != nullptr) agent->SetRadius(std::min(agent->Radius() + kRadiusStep, cap));
    });
}

void MonterTypeBoss4::Harass() {
    const std::shared_ptr<MonterBase> boss = monterBase.lock();
    if (!boss) return;
    const MonterStateType stance = ModeLogicManager::m_Instance()->monterStateType;
    if (stance != lastArmyStateType) {
        lastArmyStateType = stance;
        SetOff(*boss);
    }
    attackGame();
}

bool MonterTypeBoss4::CommonState(MonterBase& boss) {
    switch (boss.stateType) {
        case PlayStateType::death:
            boss.Dead();
            return true;
        case PlayStateType::win:
            winGame();
            return true;
        case PlayStateType::blowUp:
            BlowUp();
            return true;
        case PlayStateType::beatBack:
            BeatBack();
            return true;
        default:
            return false;
    }
}

void MonterTypeBoss4::attackGame() {
    const std::shared_ptr<MonterBase> boss = monterBase.lock();
    if (!boss) return;
    PlayStateTypeCut();
    if (!IsCrash && Time::Elapsed() - lastTime > kCrashRearm) {
        IsCrash = true;
        lastTime = Time::Elapsed();
    }
    switch (boss->stateType) {
        case PlayStateType::attack:
            Eattack_Attack();
            break;
        // No target leads to sit and, on the next pass, to charge. A unit at z 70 leads straight
        // to charge, while one at z 60 keeps the boss standing and turning.
        case PlayStateType::graud: {
            BossKit::TurnToward(*boss, targetAngels);
            const std::shared_ptr<PlayBase> unit = boss->mPlayBase.lock();
            if (!unit) {
                boss->stateType = PlayStateType::sit;
            } else if (unit->GetPos().z > kFarTargetZ) {
                boss->stateType = PlayStateType::charge;
            }
            break;
        }
        case PlayStateType::sit:
            boss->stateType = PlayStateType::charge;
            break;
        case PlayStateType::charge: {
            const std::shared_ptr<PlayGuardTower> base = boss->mPlayGuardTower.lock();
            if (!base || base->GetObj() == nullptr) break;
            Eattack_Charg();
            // The roll comes after Eattack_Charg, so a draw of 8 or more replaces any state that
            // call chose. Each roll spends IsCrash and counts towards kMaxCrashRolls whatever the
            // result, and the next has to wait for the rearm above.
            if (!boss->mPlayBase.expired() && IsCrash && boss->playIdex() < kCrashIndexBelow &&
                crashNum < kMaxCrashRolls) {
                if (Random::Range(0, 10) >= 8) boss->stateType = PlayStateType::crash;
                IsCrash = false;
                ++crashNum;
            }
            break;
        }
        case PlayStateType::crash:
            BossKit::AgentSpeed(*boss, attackMoveSpeed);
            CrashCharge(*boss, false);
            break;
        default:
            CommonState(*boss);
            break;
    }
}

void MonterTypeBoss4::eGuardGame() {
    const std::shared_ptr<MonterBase> boss = monterBase.lock();
    if (!boss) return;
    const ModeLogicManager* battle = ModeLogicManager::m_Instance();
    // This is the battle-wide static, distinct from the member IsBreak that sit raises for
    // Eguard_Charg.
    if (!boss->mPlayBase.expired()) ModeLogicManager::IsBreak = true;
    PlayStateTypeCut();
    switch (boss->stateType) {
        case PlayStateType::attack:
            Eguard_Attack();
            break;
        case PlayStateType::graud:
            BossKit::TurnToward(*boss, targetAngels);
            if (!battle->MonterIsGraud) {
                boss->stateType = PlayStateType::sit;
            } else if (!boss->mPlayBase.expired()) {
                BossKit::AgentSpeed(*boss, graudMoveSpeed);
                boss->stateType = PlayStateType::charge;
            }
            break;
        case PlayStateType::sit:
            IsBreak = true;
            crashNum = 0;
            BossKit::TurnToward(*boss, targetAngels);
            if (BossKit::Distance(*boss, boss->mEndPos) > BossKit::kPostSlack)
                boss->stateType = PlayStateType::charge;
            // Tested last so that standing guard wins over walking back to the post.
            if (battle->MonterIsGraud) boss->stateType = PlayStateType::graud;
            break;
        case PlayStateType::charge:
            Eguard_Charg();
            break;
        case PlayStateType::crash:
            CrashCharge(*boss, true);
            break;
        default:
            CommonState(*boss);
            break;
    }
}

// Contact is a distance strictly below mAttackRang; until then each pass only calls Crash. Under
// guard the blow is worth mAttack, otherwise the unit's whole remaining HP: with an attack of 50
// and a unit at 340, that is 50 against 340.
void MonterTypeBoss4::CrashCharge(MonterBase& boss, bool guard) {
    const std::shared_ptr<PlayBase> unit = boss.mPlayBase.lock();
    if (!unit) {
        boss.stateType = PlayStateType::charge;
        return;
    }
    Crash();
    if (BossKit::Distance(boss, unit->GetPos()) >= boss.mAttackRang) return;
    BossKit::ThrowUp(*unit, boss);
    unit->Blood(guard ? boss.mAttack : unit->mHP, &boss);
    boss.stateType = PlayStateType::charge;
    BossKit::AgentSpeed(boss, boss.mMoveSpeed);
}

// Targets are taken in the order unit, fence, tower, and a later one is considered only when the
// earlier is absent. Is_Attack is spent with each blow, so staying in the attack state does not
// restart the clip every frame.
void MonterTypeBoss4::Eattack_Attack() {
    if (!ATTACK) return;
    const std::shared_ptr<MonterBase> boss = monterBase.lock();
    if (!boss) return;
    BossKit::Stop(*boss);
    if (const std::shared_ptr<PlayBase> unit = boss->mPlayBase.lock()) {
        BossKit::Face(*boss, unit->GetPos());
        if (unit->mHP <= 0.0f) {
            boss->mPlayBase.reset();
            boss->stateType = PlayStateType::charge;
        } else if (Is_Attack) {
            attack();
            Is_Attack = false;
        }
        return;
    }
    if (const std::shared_ptr<ResistBase> fence = boss->playResist.lock()) {
        if (BossKit::Distance(*boss, fence->GetPos()) > boss->mAttackRang) {
            boss->stateType = PlayStateType::charge;
            return;
        }
        BossKit::Face(*boss, fence->GetPos());
        if (Is_Attack) {
            Anim("Attack4");
            attackType = 2;
            Is_Attack = false;
        }
        return;
    }
    const std::shared_ptr<PlayGuardTower> base = boss->mPlayGuardTower.lock();
    if (!base) return;
    if (BossKit::Distance(*boss, base->GetPos()) >= boss->mAttackRang) {
        boss->stateType = PlayStateType::charge;
    } else if (Is_Attack) {
        BossKit::Face(*boss, base->GetPos());
        Anim("Attack4");
        attackType = 3;
        Is_Attack = false;
    }
}

void MonterTypeBoss4::Eguard_Attack() {
    if (!ATTACK) return;
    const std::shared_ptr<MonterBase> boss = monterBase.lock();
    if (!boss) return;
    BossKit::Stop(*boss);
    const std::shared_ptr<PlayBase> unit = boss->mPlayBase.lock();
    if (!unit) {
        boss->stateType = PlayStateType::charge;
        return;
    }
    BossKit::Face(*boss, unit->GetPos());
    if (unit->mHP <= 0.0f) {
        boss->mPlayBase.reset();
        boss->stateType = PlayStateType::charge;
        return;
    }
    if (Is_Attack) {
        attack();
        Is_Attack = false;
        // For a unit out of reach attack() has already switched to charge; releasing it as well
        // makes Eguard_Charg head for the post instead of chasing.
        if (BossKit::Distance(*boss, unit->GetPos()) > boss->mAttackRang) boss->mPlayBase.reset();
    }
}

void MonterTypeBoss4::attack() {
    const std::shared_ptr<MonterBase> boss = monterBase.lock();
    const std::shared_ptr<PlayBase> unit = boss ? boss->mPlayBase.lock() : nullptr;
    if (!unit) return;
    if (BossKit::Distance(*boss, unit->GetPos()) > boss->mAttackRang) {
        boss->stateType = PlayStateType::charge;
        return;
    }
    // Draws of 8 and up give the kind 1 blow; 7 and everything below share kind 0 and differ only
    // in the clip. EventGamePlay reads attackType when the clip strikes, so clip and kind must be
    // set together.
    randomAttak = Random::Range(0, 10);
    if (randomAttak >= 8) {
        Anim("Attack2");
        attackType = 1;
    } else {
        Anim(randomAttak == 7 ? "Attack1" : "Attack4");
        attackType = 0;
    }
}

void MonterTypeBoss4::Eguard_Charg() {
    const std::shared_ptr<MonterBase> boss = monterBase.lock();
    if (!boss) return;
    BeakMoveSpeed();
    const NavMeshAgent* agent = boss->GetNavMeshAgent();
    // Read before HeadFor can change the destination, so it tells whether the previous order was
    // completed.
    const bool arrived = agent != nullptr && boss->GetPos() == agent->Destination();
    if (!LevelMessage::m_Instance()->EnemyIsTower && boss->GetPos().z >= maxAttackDistans) {
        BossKit::HeadFor(*boss, boss->mEndPos);
        // Sit is entered as soon as the agent has the post as its destination, not on arrival. Sit
        // then sends the boss back to charge while it is more than kPostSlack away, unless
        // MonterIsGraud is set.
        if (agent != nullptr && agent->Destination() == boss->mEndPos) boss->stateType = PlayStateType::sit;
        return;
    }
    const std::shared_ptr<PlayBase> unit = boss->mPlayBase.lock();
    if (unit && IsBreak) {
        BossKit::HeadFor(*boss, unit->GetPos());
        if (BossKit::Distance(*boss, unit->GetPos()) < boss->mAttackRang)
            boss->stateType = PlayStateType::attack;
        return;
    }
    BossKit::AgentSpeed(*boss, boss->mMoveSpeed);
    BossKit::HeadFor(*boss, boss->mEndPos);
    if (arrived) boss->stateType = PlayStateType::sit;
}

void MonterTypeBoss4::EventGamePlay() {
    const std::shared_ptr<MonterBase> boss = monterBase.lock();
    if (!boss) return;
    const std::shared_ptr<PlayBase> unit = boss->mPlayBase.lock();
    // Measured again when the blow lands, so a unit that has left the range since the clip began
    // takes nothing.
    const bool inReach = unit && BossKit::Distance(*boss, unit->GetPos()) <= boss->mAttackRang;
    switch (attackType) {
        case 0: {
            if (!inReach) break;
            // A second draw sets the outcome: 0 to 5 is a heavy hit that sends the unit flying, 6
            // to 8 a plain hit with no knock, 9 a heavy hit that pushes it.
            const int32_t r = Random::Range(0, 10);
            if (r >= 6 && r <= 8) {
                unit->Blood(boss->mAttack, boss.get());
            } else {
                unit->Blood(BossKit::kHeavyHit * boss->mAttack, boss.get());
                Knock(*unit, *boss, r <= 5);
            }
            break;
        }
        case 1:
            if (!inReach) break;
            unit->Blood(BossKit::kHeavyHit * boss->mAttack, boss.get());
            Knock(*unit, *boss, true);
            break;
        case 2:
            if (const std::shared_ptr<ResistBase> fence = boss->playResist.lock())
                fence->Blood(boss->mAttack);
            break;
        case 3:
            if (const std::shared_ptr<PlayGuardTower> base = boss->mPlayGuardTower.lock())
                base->Blool(boss->mAttack);
            break;
        default:
            break;
    }
}

void MonterTypeBoss4::EventEnd() {
    // Kinds 2 and 3 leave Is_Attack as it is; playCut raises it for the attack state.
    if (attackType == 0 || attackType == 1) Is_Attack = true;
}

void MonterTypeBoss4::PlayStateTypeCut() {
    if (const MonterBase* boss = GetMonterBase()) BossKit::CutOnChange(*this, *boss, [this] { playCut(); });
}

void MonterTypeBoss4::playCut() {
    MonterBase* boss = GetMonterBase();
    if (boss == nullptr) return;
    switch (boss->stateType) {
        case PlayStateType::attack:
            // Only arms the blow; the clip is picked later by the attack handlers, once ATTACK
            // lets them through.
            Is_Attack = true;
            break;
        case PlayStateType::graud:
            Anim("Idle");
            break;
        case PlayStateType::sit:
            GameManager::m_Instance()->AnimtorSit(boss->GetAnimator());
            break;
        case PlayStateType::charge:
            if (ModeLogicManager::m_Instance()->armyStateType != ArmyStateType::eAttack) {
                BeakMoveSpeed();
            } else {
                Anim("Move");
            }
            break;
        case PlayStateType::win:
            Anim("Win");
            break;
        case PlayStateType::blowUp:
            Anim("JiFei");
            break;
        case PlayStateType::beatBack:
            Anim("JiTui");
            break;
        case PlayStateType::crash:
            Anim("Attack");
            break;
        default:
            break;
    }
}

/*
 * Drives a boss that walks in to a post, rests there and strikes units in reach. Game is the frame
 * step: it settles death and the target, draws the attack gate and hands over to eGuardGame, which
 * switches on stateType. The handlers move the boss on by writing a new stateType, which a later
 * frame acts on. A blow has two halves: attack() raises an animator flag and notes the kind in
 * attackType, and EventEnd later re-arms Is_Attack and sends the boss back to charge. Derived
 * bosses add their part through the hooks called along the way.
 */
#include "battle/enemies/MonterTypePostBoss.h"

#include <memory>
#include <vector>

#include "battle/GameManager.h"
#include "battle/ModeLogicBase.h"
#include "battle/enemies/BossKit.h"
#include "battle/enemies/MonterBase.h"
#include "battle/units/PlayBase.h"
#include "battle/units/ResistBase.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/GameObject.h"
#include "framework/CoroutineHelper.h"

using namespace engine;

void MonterTypePostBoss::Start() {
    MonterType::Start();
    MonterBase* boss = GetMonterBase();
    if (boss == nullptr) return;
    time = 0.0f;
    coolingTime = traits_.cooldown;
    // The cooldown counts from here, so the first blow also waits a full coolingTime.
    startAttackTime = Time::Elapsed();
    Is_win = true;
    is_move = true;
    LoadTemplates();
    BossKit::InitBar(*boss);
    xiuXianTime = Time::Elapsed();
    // The rest before a flourish is drawn anew after each one, so its rhythm varies.
    xiuXianRandomTime = static_cast<float>(Random::Range(10, 20));
    kuangbaoGame = BossKit::Child(*boss, traits_.name, "eff_kuangbao");
    dunGame = BossKit::Child(*boss, traits_.name, "eff_dun");
    BossKit::SetShown(kuangbaoGame, false);
    Iswudi = true;
    boss->Is_jianshang = false;
}

void MonterTypePostBoss::Run(float SecTime) {
    UpdateForStateOB(SecTime);
    Game(SecTime);
}

void MonterTypePostBoss::SetEvent() {
    BossKit::BindClipEvents(*this);
}

void MonterTypePostBoss::Game(float SecTime) {
    const std::shared_ptr<MonterBase> boss = monterBase.lock();
    if (!boss) return;
    if (boss->Hp <= 0.0f) {
        boss->stateType = PlayStateType::death;
    } else {
        // The target clock stands still once HP is gone, so a dying boss does not come due for a
        // new target.
        time += SecTime;
    }
    if (time >= maxTime) {
        thisMonter();
        time = 0.0f;
    }
    if (Animator* anim = boss->GetAnimator())
        anim->speed = boss->stateType == PlayStateType::attack ? boss->mAttackSpeed : 1.0f;
    // Drawn before eGuardGame because Eguard_Attack reads ATTACK in the same frame.
    ATTACK = AttackRandom(SecTime);
    Hold(SecTime);
    eGuardGame();
    AfterGuard();
}

void MonterTypePostBoss::eGuardGame() {
    const std::shared_ptr<MonterBase> boss = monterBase.lock();
    if (!boss) return;
    if (!boss->mPlayBase.expired()) ModeLogicManager::IsBreak = true;
    // Runs ahead of the switch, so a state written last frame gets its animation and flags before
    // its first step.
    PlayStateTypeCut();
    // Iswudi is a one-time latch: healing back above the threshold does not bring a second enrage.
    // With 1000 maximum HP and the 30 % threshold it trips at 300, and an attack of 100 becomes
    // 150 at once.
    if (Iswudi && boss->Hp <= BossKit::kEnrageAt * boss->mMaxHp) {
        Iswudi = false;
        boss->mAttack *= kEnragedAttack;
        coolingTime = traits_.enragedCooldown;
        BossKit::Enrage(*boss, dunGame, kuangbaoGame);
    }
    const float now = Time::Elapsed();
    switch (boss->stateType) {
        case PlayStateType::attack:
            // Pushes the flourish clock forward while fighting, so the rest is counted from the
            // last attack frame.
            xiuXianTime = now;
            Eguard_Attack();
            break;
        case PlayStateType::graud:
            if (traits_.guardHoldsPost) BossKit::HeadFor(*boss, boss->mEndPos);
            break;
        case PlayStateType::sit:
            BossKit::HeadFor(*boss, boss->mEndPos);
            BossKit::TurnToward(*boss, targetAngels);
            if (BossKit::Distance(*boss, boss->mEndPos) > BossKit::kPostSlack)
                boss->stateType = PlayStateType::charge;
            if (!boss->mPlayBase.expired()) boss->stateType = PlayStateType::charge;
            // Checked last, so a flourish that is due wins over a charge chosen just above.
            if (now - xiuXianTime >= xiuXianRandomTime) {
                boss->stateType = PlayStateType::crash;
                xiuXianTime = now;
                xiuXianRandomTime = static_cast<float>(Random::Range(10, 20));
                OnFlourish();
            }
            break;
        case PlayStateType::death:
            boss->Dead();
            break;
        case PlayStateType::charge:
            Eguard_Charg();
            break;
        case PlayStateType::win:
            winGame();
            break;
        // A knock does not hold this boss: it is walking again from the next frame.
        case PlayStateType::blowUp:
        case PlayStateType::beatBack:
            boss->stateType = PlayStateType::charge;
            break;
        // The crash state stands for the idle flourish here, not for a charge at a unit.
        case PlayStateType::crash: {
            Anim(traits_.flourishFlag);
            attackType = traits_.flourishKind;
            MonterBase* raw = boss.get();
            CoroutineHelper::Instance()->TimeOver(BossKit::kFlourishSeconds,
                                                  [raw] { raw->stateType = PlayStateType::sit; });
            break;
        }
        default:
            break;
    }
}

// One step of the attack state. A missing or dead target ends it with a return to charge;
// otherwise a blow is decided when the last clip has ended and the cooldown has run out.
void MonterTypePostBoss::Eguard_Attack() {
    if (!ATTACK) return;
    const std::shared_ptr<MonterBase> boss = monterBase.lock();
    if (!boss) return;
    // The destination stays the post during a fight; walking after a unit is left to Eguard_Charg.
    BossKit::HeadFor(*boss, boss->mEndPos);
    const std::shared_ptr<PlayBase> unit = boss->mPlayBase.lock();
    if (!unit || unit->mHP <= 0.0f) {
        boss->mPlayBase.reset();
        boss->stateType = PlayStateType::charge;
        return;
    }
    const float now = Time::Elapsed();
    // Both conditions are needed: Is_Attack keeps a running clip from being cut short, and the
    // clock spaces the decisions. With a cooldown of 3 s, a decision at 10 s allows the next one
    // after 13 s.
    if (Is_Attack && now - startAttackTime > coolingTime) {
        if (traits_.facesTarget && BossKit::AnimState(*boss) != "Idle") {
            // A decision outside "Idle" is spent: the next one waits a whole cooldown.
            Is_Attack = false;
            startAttackTime = now;
            return;
        }
        if (traits_.facesTarget) {
            BossKit::Face(*boss, unit->GetPos());
            OnFaced();
        }
        attack();
        Is_Attack = false;
        startAttackTime = now;
    }
    // Tested after the blow, so a decision already made stands. The next step that passes the gate
    // finds no target and returns to charge.
    if (BossKit::Distance(*boss, unit->GetPos()) > boss->mAttackRang) boss->mPlayBase.reset();
}

// Picks the blow from one draw and from whether a unit stands within kNearRadius. A draw of 5
// gives Attack2 with a unit near but Attack1 with none; 0 to 3 gives Attack with one near, and 8
// or more gives Attack1 either way.
void MonterTypePostBoss::attack() {
    const std::shared_ptr<MonterBase> boss = monterBase.lock();
    const std::shared_ptr<PlayBase> unit = boss ? boss->mPlayBase.lock() : nullptr;
    if (!unit) return;
    if (BossKit::Distance(*boss, unit->GetPos()) > boss->mAttackRang) {
        boss->stateType = PlayStateType::charge;
        return;
    }
    randomAttak = Random::Range(0, 10);
    if (!BossKit::AnyUnitNear(*boss, kNearRadius) || randomAttak >= 8) {
        Anim("Attack1");
        attackType = 1;
    } else if (randomAttak <= 3) {
        Anim("Attack");
        attackType = 0;
    } else {
        Anim("Attack2");
        attackType = 2;
    }
}

void MonterTypePostBoss::Eguard_Charg() {
    const std::shared_ptr<MonterBase> boss = monterBase.lock();
    if (!boss) return;
    NavMeshAgent* agent = boss->GetNavMeshAgent();
    const std::shared_ptr<PlayBase> unit = boss->mPlayBase.lock();
    // is_move holds from Start until the first sit, so a target seen on the walk in does not draw
    // the boss away from its post.
    if (!is_move && unit) {
        BossKit::HeadFor(*boss, unit->GetPos());
        if (BossKit::Distance(*boss, unit->GetPos()) < boss->mAttackRang)
            boss->stateType = PlayStateType::attack;
        return;
    }
    if (!is_move || (agent != nullptr && agent->Enabled())) BossKit::HeadFor(*boss, boss->mEndPos);
    // Arrival is an exact match of position and destination, with no tolerance. The sit state that
    // follows clears is_move through playCut.
    if (agent != nullptr && boss->GetPos() == agent->Destination()) boss->stateType = PlayStateType::sit;
}

void MonterTypePostBoss::EventEnd() {
    ClearHolds();
    Is_Attack = true;
    // Charge is the hub between blows: it goes straight back to attack if the target is still in
    // range. A boss out of HP is set to death again by Game before the next switch.
    if (MonterBase* boss = GetMonterBase()) boss->stateType = PlayStateType::charge;
}

void MonterTypePostBoss::EventAttackEnd() {
    const std::shared_ptr<MonterBase> boss = monterBase.lock();
    const ModeLogicBase* mode = ModeLogicManager::m_Instance()->mCurMode.get();
    if (!boss || mode == nullptr) return;
    // Iterates over a copy, so the loop stays valid if a barricade leaves the mode's list while
    // taking damage.
    const std::vector<std::shared_ptr<ResistBase>> fences = mode->resistBaseList;
    for (const std::shared_ptr<ResistBase>& fence : fences)
        if (fence && fence->GetTypeInt() == 1 && BossKit::Distance(*boss, fence->GetPos()) < kBumpRadius)
            fence->Blood(boss->mAttack);
}

void MonterTypePostBoss::PlayStateTypeCut() {
    const MonterBase* boss = GetMonterBase();
    if (boss == nullptr || boss->stateType == lastPlayStateType) return;
    // Recorded before playCut, so the entry work runs once for a change of state and not in each
    // frame.
    lastPlayStateType = boss->stateType;
    playCut();
}

void MonterTypePostBoss::playCut() {
    MonterBase* boss = GetMonterBase();
    if (boss == nullptr) return;
    switch (boss->stateType) {
        case PlayStateType::attack:
            // Entering the attack state re-arms the blow even if the previous clip was cut off
            // before its EventEnd. The cooldown still applies.
            Is_Attack = true;
            break;
        case PlayStateType::sit:
            is_move = false;
            GameManager::m_Instance()->AnimtorSit(boss->GetAnimator());
            break;
        case PlayStateType::charge:
            GameManager::m_Instance()->AnimtorSit(boss->GetAnimator());
            break;
        default:
            break;
    }
}

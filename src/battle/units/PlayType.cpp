/*
 * Decides what a player unit aims at and how it moves, as steps shared by the army behaviours. The
 * searches (thisMonter, thisJianta, playResist) store weak targets in the unit or in monterJianta;
 * playAttackMove reads them, steers the nav agent and switches the unit's stateType. UpdateIdex
 * supplies moveMaxZ, the front limit that playAttackMove respects on levels without an enemy base.
 * The knock movements slide the transform themselves, at a speed taken from the animation's
 * progress. Methods that need the unit return early when it is gone, since playBase is weak.
 */
#include "battle/units/PlayType.h"

#include <algorithm>

#include "battle/GameManager.h"
#include "battle/ModeLogicBase.h"
#include "battle/enemies/MonterBase.h"
#include "battle/enemies/MonterGuardTower.h"
#include "battle/units/JianTaBase.h"
#include "battle/units/PlayBase.h"
#include "battle/units/ResistBase.h"
#include "data/LevelMessage.h"
#include "engine/anim/Animator.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "framework/Extension.h"

using namespace engine;

namespace {

// Null while no mode is set, so callers test the pointer before they read a list from it.
ModeLogicBase* Mode() {
    return ModeLogicManager::m_Instance()->mCurMode.get();
}

// Levels without an enemy base hold their units at a staggered front line.
bool NoEnemyBase() {
    return !LevelMessage::m_Instance()->EnemyIsTower;
}

// The agent's destination becomes the unit's own place.
void Stop(PlayBase& unit) {
    if (NavMeshAgent* agent = unit.GetNavMeshAgent()) agent->SetDestination(unit.GetPos());
}

void HeadFor(PlayBase& unit, const Vector3& target) {
    if (NavMeshAgent* agent = unit.GetNavMeshAgent()) agent->SetDestination(target);
}

// How far the animator's current state on layer 0 has played, clamped to 0..1.
float StateProgress(const PlayBase& unit) {
    const Animator* animator = unit.GetAnimator();
    // Progress 0 means the start of the animation to the knock movements, so a unit without an
    // animator is pushed at full speed throughout.
    if (animator == nullptr) return 0.0f;
    return Mathf::Clamp01(animator->GetCurrentAnimatorStateInfo(0).normalizedTime);
}

// Moves the unit toward target by speed × this frame's seconds.
void Slide(PlayBase& unit, const Vector3& target, float speed) {
    Transform* trs = unit.GetTrs();
    if (trs == nullptr) return;
    trs->SetPosition(Vector3::MoveTowards(trs->Position(), target, speed * Time::DeltaTime()));
}

// The monster type that a unit type counters; none for miners and bombers.
bool CounteredType(ArmyType type, MonterArmyType& countered) {
    // The counters form a ring: sword goes for mage, mage for shooter, shooter for sword. When the
    // result is false, countered is left as it was.
    switch (type) {
        case ArmyType::eArmySword_1:
            countered = MonterArmyType::eArmyMaster_3;
            return true;
        case ArmyType::eArmyShooter_2:
            countered = MonterArmyType::eArmySword_1;
            return true;
        case ArmyType::eArmyMaster_3:
            countered = MonterArmyType::eArmyShooter_2;
            return true;
        default:
            return false;
    }
}

// The player units whose barricade target is b.
float PlayerAttackers(const ResistBase& b) {
    return b.GetCount(true);
}

}  // namespace

// The lock ends with this statement, so the raw pointer does not keep the unit alive. Use it
// within the call and do not store it; the searches lock playBase themselves for that reason.
PlayBase* PlayType::GetPlayBase() const {
    return playBase.lock().get();
}

Vector3 PlayType::mAttackPoint() {
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr) return Vector3::Zero();
    // A found bone is kept. While none is found, the search is repeated on each call and the
    // unit's own position is returned.
    if (!_mAttackPoint && unit->GetObj() != nullptr)
        _mAttackPoint = Ref<Transform>(Extension::ExtFindChild(unit->GetObj(), kWeaponBone));
    return _mAttackPoint ? _mAttackPoint->Position() : unit->GetPos();
}

void PlayType::UpdateIdex() {
    PlayBase* unit = GetPlayBase();
    const ModeLogicBase* mode = Mode();
    if (unit == nullptr) return;
    if (mode != nullptr) {
        const auto& list = mode->playBaseList;
        const auto found = std::find_if(
            list.begin(), list.end(), [unit](const std::shared_ptr<PlayBase>& p) { return p.get() == unit; });
        // A unit that is not in the list keeps its former index, and the limit below is then
        // worked out from that.
        if (found != list.end()) unit->SetIdex = static_cast<int32_t>(found - list.begin());
    }
    // The integer division puts units in rows of ten, each row one unit of length further back:
    // indexes 0 to 9 stop at monterGuDingNum + 73, index 25 at + 71.
    moveMaxZ = GameManager::m_Instance()->monterGuDingNum + static_cast<float>(73 - unit->SetIdex / 10);
}

// With maxAttackTime 1 and steps of 0.4 the third call opens the gate (1.2), and the excess 0.2 is
// dropped. Nothing here closes it again: attackIs must be cleared before the next wait can begin.
bool PlayType::AttackRandom(float SecTime) {
    if (attackIs) return true;
    attackTime += SecTime;
    if (attackTime < maxAttackTime) return false;
    attackTime = 0.0f;
    attackIs = true;
    return true;
}

// Works in two stages. A unit with a target first looks for a better one and then keeps or drops
// the result; only a unit without a target, or one whose target has just failed the keep test,
// goes on to the fresh pick below.
void PlayType::thisMonter() {
    const std::shared_ptr<PlayBase> unit = playBase.lock();
    const ModeLogicBase* mode = Mode();
    if (!unit || mode == nullptr) return;
    const ModeLogicManager* battle = ModeLogicManager::m_Instance();
    const GameManager* game = GameManager::m_Instance();
    const float sight = unit->mRayDistans;
    const float zLimit = game->monterGuDingNum + 82.0f;
    const Vector3 here = unit->GetPos();
    const auto distance = [&](const MonterBase& m) { return Vector3::Distance(here, m.GetPos()); };
    // Lower is better, and each attacker weighs as much as one unit of distance, which spreads
    // units over the monsters. At distance 6 with 3 attackers the score is 9, which beats distance
    // 8 with 2 attackers (10).
    const auto score = [&](const MonterBase& m) { return distance(m) + static_cast<float>(m.GetNum()); };
    const bool guard = battle->armyStateType == ArmyStateType::eGuard;
    // A copy: a monster's damage or death may change the list while it is walked.
    const std::vector<std::shared_ptr<MonterBase>> monsters = mode->monterBaseList;

    if (std::shared_ptr<MonterBase> target = unit->mMonterBase.lock()) {
        // The target is dropped without a new search in this call.
        if (game->formationType == FormationType::FormationFive && guard && !battle->Is_Surround) {
            unit->mMonterBase.reset();
            return;
        }
        for (const std::shared_ptr<MonterBase>& m : monsters) {
            if (m == target || m->GetPos().z >= zLimit || score(*m) >= score(*target)) continue;
            // A better score only triggers the change: the unit takes a monster of its counter
            // type if one is in sight, and m otherwise. Later monsters are compared with the new
            // target.
            std::shared_ptr<MonterBase> counter;
            swithType(counter);
            target = counter ? counter : m;
        }
        // The target must be alive and not beyond zLimit. Out of sight it is still kept while
        // fewer than kMaxAttackers units are on it.
        const bool keep = target->Hp > 0.0f && target->GetPos().z <= zLimit &&
                          (distance(*target) < sight || target->GetNum() < kMaxAttackers);
        if (keep) {
            // In guard, a unit whose IsBreak is false lets even a good target go.
            if (guard && !IsBreak) {
                unit->mMonterBase.reset();
            } else {
                unit->mMonterBase = target;
            }
            return;
        }
        unit->mMonterBase.reset();
    }

    // The first eligible monster in list order decides, not the nearest. The loop returns after it
    // even when pick is null, so the orders can leave the unit without a target although monsters
    // are in reach.
    for (const std::shared_ptr<MonterBase>& m : monsters) {
        if (distance(*m) >= sight || m->Hp <= 0.0f || m->GetNum() >= kMaxAttackers || m->GetPos().z >= zLimit)
            continue;
        const bool fifth = game->formationType == FormationType::FormationFive ||
                           game->monterFormationType == FormationType::FormationFive;
        const bool eitherGuards = guard || battle->monterStateType == MonterStateType::eGuard;
        std::shared_ptr<MonterBase> pick;
        if (fifth && eitherGuards) {
            if (battle->Is_Surround) {
                swithType(pick);
                if (!pick) pick = m;
            }
        } else if (guard) {
            if (IsBreak) pick = m;
        } else {
            pick = m;
        }
        unit->mMonterBase = pick;
        return;
    }
    unit->mMonterBase.reset();
}

void PlayType::swithType(std::shared_ptr<MonterBase>& base) {
    // The list is rebuilt on each call, and base is overwritten in every case; whatever the caller
    // passed in is lost.
    dicList.clear();
    const std::shared_ptr<PlayBase> unit = playBase.lock();
    const ModeLogicBase* mode = Mode();
    if (!unit || mode == nullptr) {
        base.reset();
        return;
    }
    for (const std::shared_ptr<MonterBase>& m : mode->monterBaseList) {
        if (Vector3::Distance(unit->GetPos(), m->GetPos()) <= unit->mRayDistans) dicList.push_back(m);
    }
    base = _play(unit->type, dicList);
}

std::shared_ptr<MonterBase> PlayType::_play(ArmyType type,
                                            const std::vector<std::weak_ptr<MonterBase>>& monterbase) {
    MonterArmyType countered{};
    if (!CounteredType(type, countered)) return nullptr;
    // Takes the first match in list order, so a nearer monster of the same type may be passed
    // over.
    for (const std::weak_ptr<MonterBase>& weak : monterbase) {
        std::shared_ptr<MonterBase> m = weak.lock();
        if (m && m->type == countered) return m;
    }
    return nullptr;
}

void PlayType::thisJianta() {
    const std::shared_ptr<PlayBase> unit = playBase.lock();
    const ModeLogicManager* battle = ModeLogicManager::m_Instance();
    if (!unit || battle->armyStateType == ArmyStateType::eGuard) return;
    const float sight = unit->mRayDistans;
    const auto distance = [&](const JianTaBase& t) { return Vector3::Distance(unit->GetPos(), t.GetPos()); };
    // A tower that is destroyed, out of sight or has Is_show set is released, and a replacement is
    // picked on the next call at the earliest.
    if (const std::shared_ptr<JianTaBase> current = monterJianta.lock()) {
        if (current->mhp <= 0.0f || distance(*current) > sight || current->Is_show) {
            monterJianta.reset();
            return;
        }
    }
    // This also runs while the current tower is still valid, so the first suitable tower in the
    // list takes over from one further down.
    for (const std::shared_ptr<JianTaBase>& tower : battle->monterjian) {
        if (tower->mhp > 0.0f && distance(*tower) <= sight && !tower->Is_show) {
            monterJianta = tower;
            return;
        }
    }
}

void PlayType::playResist() {
    const std::shared_ptr<PlayBase> unit = playBase.lock();
    const ModeLogicBase* mode = Mode();
    if (!unit || mode == nullptr) return;
    const auto distance = [&](const ResistBase& b) { return Vector3::Distance(unit->GetPos(), b.GetPos()); };
    std::vector<std::shared_ptr<ResistBase>> candidates;
    for (const std::shared_ptr<ResistBase>& b : mode->resistBaseList) {
        if (b->GetTypeInt() == 0 && b->mHp > 0.0f) candidates.push_back(b);
    }
    if (const std::shared_ptr<ResistBase> current = unit->playResist.lock()) {
        if (current->mHp <= 0.0f) {
            unit->playResist.reset();
            return;
        }
        // Attackers and distance count alike. A barricade 4 away with 3 attackers holds 7, so
        // another 5 away with 1 attacker (6) replaces it.
        const float held = PlayerAttackers(*current) + distance(*current);
        for (const std::shared_ptr<ResistBase>& b : candidates) {
            // The first better barricade is taken, not the best. The strict comparison keeps the
            // current one from replacing itself.
            if (distance(*b) + PlayerAttackers(*b) < held) {
                unit->playResist = b;
                return;
            }
        }
        return;
    }
    for (const std::shared_ptr<ResistBase>& b : candidates) {
        // A first choice ignores distance: it is the first intact barricade in the list with a
        // count below 2.
        if (b->GetNum() < 2) {
            unit->playResist = b;
            return;
        }
    }
}

// The goals have a fixed order: the monster when a barricade target is held too, then the
// barricade, the arrow tower, the monster alone and last the enemy base. Each branch sets the
// destination before it tests the range, because an arrival may then overwrite it with the unit's
// own place.
void PlayType::playAttackMove() {
    const std::shared_ptr<PlayBase> unit = playBase.lock();
    if (!unit) return;
    if (NavMeshAgent* agent = unit->GetNavMeshAgent(); agent != nullptr && !agent->Enabled())
        agent->SetEnabled(true);
    const bool noBase = NoEnemyBase();
    const bool isMage = unit->type == ArmyType::eArmyMaster_3;
    // Returns true when the unit has reached its front limit and now sits; the caller must then
    // return, or a new destination would carry it past the limit.
    const auto atFront = [&] {
        if (!noBase || unit->GetPos().z < moveMaxZ) return false;
        unit->stateType = PlayStateType::sit;
        return true;
    };
    // A mage waits in guard until its cooling time has passed.
    const auto mageChoice = [&] {
        // With mAttackSpeed 2 and coolingTime 10, a mage arriving at 11.5 s still guards (1.5 <=
        // 2), and at 12.5 s it attacks.
        unit->stateType = Time::Elapsed() - coolingTime <= unit->mAttackSpeed ? PlayStateType::graud
                                                                              : PlayStateType::attack;
    };
    const auto monsterArrival = [&] {
        if (isMage) {
            mageChoice();
        } else {
            unit->stateType = PlayStateType::attack;
        }
        Stop(*unit);
    };
    // Differs from monsterArrival for mages: they change state but keep the structure as their
    // destination.
    const auto structureArrival = [&] {
        if (isMage) {
            mageChoice();
            return;
        }
        unit->stateType = PlayStateType::attack;
        Stop(*unit);
    };
    const auto distance = [&](const Vector3& p) { return Vector3::Distance(unit->GetPos(), p); };

    const std::shared_ptr<ResistBase> resist = unit->playResist.lock();
    const std::shared_ptr<MonterBase> monster = unit->mMonterBase.lock();
    if (resist && monster) {
        // Here the limit holds the unit only if the monster is beyond it as well; a monster in
        // front of the limit may still be chased.
        if (noBase && monster->GetPos().z >= moveMaxZ && unit->GetPos().z >= moveMaxZ) {
            unit->stateType = PlayStateType::sit;
            return;
        }
        HeadFor(*unit, monster->GetPos());
        if (distance(monster->GetPos()) < unit->mAttackRang) monsterArrival();
        return;
    }
    if (resist) {
        if (atFront()) return;
        HeadFor(*unit, resist->GetPos());
        // On levels without an enemy base the unit walks to the barricade, but this branch does
        // not switch it to attack.
        if (distance(resist->GetPos()) <= unit->mAttackRang && !noBase) structureArrival();
        return;
    }
    if (atFront()) return;
    if (const std::shared_ptr<JianTaBase> tower = monterJianta.lock()) {
        HeadFor(*unit, tower->GetPos());
        if (distance(tower->GetPos()) < unit->mAttackRang) structureArrival();
    } else if (monster) {
        HeadFor(*unit, monster->GetPos());
        if (distance(monster->GetPos()) < unit->mAttackRang) monsterArrival();
    } else if (const std::shared_ptr<MonterGuardTower> base = unit->mMonterGuardBase.lock()) {
        HeadFor(*unit, base->GetPos());
        if (distance(base->GetPos()) < unit->mAttackRang) structureArrival();
    }
}

void PlayType::playAttackSit() {
    const std::shared_ptr<PlayBase> unit = playBase.lock();
    // Sitting exists only on levels without an enemy base; elsewhere this leaves the unit
    // untouched.
    if (!unit || !NoEnemyBase()) return;
    Stop(*unit);
    const std::shared_ptr<MonterBase> monster = unit->mMonterBase.lock();
    if (!monster || Vector3::Distance(unit->GetPos(), monster->GetPos()) >= unit->mRayDistans) return;
    // Swords go on guard, while shooters and mages attack from where they sit. Other types stay
    // seated.
    if (unit->type == ArmyType::eArmySword_1) {
        unit->stateType = PlayStateType::graud;
    } else if (unit->type == ArmyType::eArmyShooter_2 || unit->type == ArmyType::eArmyMaster_3) {
        unit->stateType = PlayStateType::attack;
    }
}

void PlayType::BeakMoveSpeed() {
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr || unit->GetTrs() == nullptr) return;
    // Less than 90 degrees from the world's forward axis counts as facing forward. The same flag
    // picks both animation and speed, so the two cannot disagree.
    const bool facingForward = Vector3::Angle(unit->GetTrs()->Forward(), Vector3::Forward()) < 90.0f;
    const bool walk = facingForward || unit->IsRondomMoveBeak;
    GameManager::m_Instance()->AnimtorSetBool(walk ? "Move" : "Move1", nullptr, unit);
    if (NavMeshAgent* agent = unit->GetNavMeshAgent())
        agent->SetSpeed(walk ? unit->mMoveSpeed : brakMoveSpeed);
}

void PlayType::WinGame() {
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr) return;
    Stop(*unit);
    // The unit is stopped on each call, but the pose is set once; setting it again would need
    // Is_win back at true.
    if (!Is_win) return;
    const char* pose = "Win2";
    if (unit->type == ArmyType::eArmySword_1) pose = "Win";
    if (unit->type == ArmyType::eArmyShooter_2) pose = "Win1";
    GameManager::m_Instance()->AnimtorSetBool(pose, nullptr, unit);
    Is_win = false;
}

void PlayType::BlowUp() {
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr) return;
    Stop(*unit);
    const float t = StateProgress(*unit);
    // The target is worked out afresh from the present position, so it moves ahead of the unit and
    // in effect gives only a direction. Halfway through the animation the speed is 3.5.
    Slide(*unit, unit->GetPos() + unit->BreakV3 * 20.0f, Mathf::Lerp(5.0f, 2.0f, t));
}

void PlayType::BeatBack() {
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr) return;
    Stop(*unit);
    const float t = StateProgress(*unit);
    const Vector3 target =
        unit->IsJituiAndJifei ? unit->GetPos() + unit->BreakV3 : unit->GetPos() - Vector3{0.0f, 0.0f, 10.0f};
    // The product of the two falling factors makes the push die out smoothly: 6 at the start, 1.5
    // at half time and 0 at the end.
    Slide(*unit, target, Mathf::Lerp(3.0f, 0.0f, t) * Mathf::Lerp(2.0f, 0.0f, t));
}

void PlayType::Crash() {
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr) return;
    // Without a monster target the agent keeps the destination it already has.
    if (const std::shared_ptr<MonterBase> monster = unit->mMonterBase.lock())
        HeadFor(*unit, monster->GetPos());
}

void PlayType::JifeiTui() {
    if (PlayBase* unit = GetPlayBase()) unit->stateType = PlayStateType::charge;
}

void PlayType::StopForStateOB() {
    // The base stops the watchdog first; only then is a new attack allowed.
    ActionStateWatch::StopForStateOB();
    Is_Attack = true;
}

void PlayType::OnStateTimeOut() {
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr) return;
    unit->stateType = PlayStateType::charge;
    // Writing every listed flag, not just "Move", clears the one that belonged to the stuck state,
    // so it cannot hold the animator there.
    for (const std::string& flag : GameManager::m_Instance()->AnimatorName)
        unit->SetAnimtorParamter(flag, flag == "Move");
}

/*
 * Holds the steps from which a monster's behaviour is built: walking to a target, knock-back,
 * choice of pose and target search. They meet in the monster's own fields: a search stores a
 * target, a movement step reads it and changes stateType, and the agent receives the destination.
 * PlainMonterType is a complete behaviour with its own simpler search: each frame its Run chooses
 * between death, standing still, holding the formation slot and fighting the nearest target.
 * Targets are held weakly between frames and locked before use, so one that has been removed
 * simply reads as none.
 */
#include "battle/enemies/MonterType.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "battle/GameManager.h"
#include "battle/ModeLogicBase.h"
#include "battle/enemies/MonterBase.h"
#include "battle/units/AnimationEvent.h"
#include "battle/units/JianTaBase.h"
#include "battle/units/PlayBase.h"
#include "battle/units/PlayGuardTower.h"
#include "battle/units/ResistBase.h"
#include "engine/anim/Animator.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"

using namespace engine;

namespace {

ModeLogicBase* Mode() {
    return ModeLogicManager::m_Instance()->mCurMode.get();
}

void SetDestination(MonterBase& monter, const Vector3& to) {
    if (NavMeshAgent* agent = monter.GetNavMeshAgent()) agent->SetDestination(to);
}

float Distance(const MonterBase& monter, const Vector3& to) {
    return Vector3::Distance(monter.GetPos(), to);
}

// In range: the state becomes attack, or for a mage still cooling down, guard.
void AttackOrCool(MonterBase& monter, const MonterType& behaviour) {
    // For a mage, mAttackSpeed is a pause in seconds after the moment coolingTime: with
    // coolingTime 10 and mAttackSpeed 3 it guards until the clock has passed 13. Other types
    // attack at once.
    if (monter.type == MonterArmyType::eArmyMaster_3 &&
        Time::Elapsed() - behaviour.coolingTime <= monter.mAttackSpeed) {
        monter.stateType = PlayStateType::graud;
        return;
    }
    monter.stateType = PlayStateType::attack;
}

}  // namespace

void MonterType::OnStateTimeOut() {
    if (MonterBase* monter = GetMonterBase()) monter->stateType = PlayStateType::charge;
}

void MonterType::Anim(const char* name) {
    if (MonterBase* monter = GetMonterBase())
        GameManager::m_Instance()->AnimtorSetBool(name, monter, nullptr);
}

// Clamped because the knock-back steps use it as a blend factor. Without an animator it stays 0,
// so those steps keep their starting speed.
float MonterType::AnimProgress() const {
    const MonterBase* monter = GetMonterBase();
    const Animator* anim = monter != nullptr ? monter->GetAnimator() : nullptr;
    return anim != nullptr ? Mathf::Clamp01(anim->GetCurrentAnimatorStateInfo(0).normalizedTime) : 0.0f;
}

void MonterType::Init() {
    // A random wait below half a second in steps of 0.02 s, so monsters that arrive together do
    // not all strike in the same frame.
    maxAttackTime = static_cast<float>(Random::Range(0, 20)) / 50.0f;
}

// Answers true once the wait has run out, and from then on without counting, until attackIs is
// cleared elsewhere. With a wait of 0.25 and frames of 0.1 s the third call is the first true one.
bool MonterType::AttackRandom(float SecTime) {
    if (attackIs) return true;
    attackTime += SecTime;
    if (maxAttackTime <= attackTime) {
        attackTime = 0.0f;
        attackIs = true;
        return true;
    }
    return false;
}

// Takes the first target that exists in a fixed order: player unit, tower, barricade,
// headquarters. Distance does not affect this order, so a held unit hides a nearer tower. With no
// target at all the agent keeps its last destination.
void MonterType::Eattack_Charg() {
    MonterBase* monter = GetMonterBase();
    if (monter == nullptr) return;
    Vector3 to;
    bool inRange = false;
    if (const std::shared_ptr<PlayBase> unit = monter->mPlayBase.lock()) {
        to = unit->GetPos();
        SetDestination(*monter, to);
        if (Distance(*monter, to) < monter->mAttackRang) {
            AttackOrCool(*monter, *this);
            // The monster's own position as destination is how these steps stop the agent. It
            // replaces the walk to the unit ordered a few lines above.
            SetDestination(*monter, monter->GetPos());
        }
        return;
    }
    if (const std::shared_ptr<JianTaBase> tower = playJianta.lock()) {
        to = tower->GetPos();
        inRange = Distance(*monter, to) < monter->mAttackRang;
    } else if (const std::shared_ptr<ResistBase> fence = monter->playResist.lock()) {
        to = fence->GetPos();
        inRange = Distance(*monter, to) <= monter->mAttackRang;
    } else if (const std::shared_ptr<PlayGuardTower> base = monter->mPlayGuardTower.lock()) {
        to = base->GetPos();
        inRange = Distance(*monter, to) < monter->mAttackRang;
    } else {
        return;
    }
    SetDestination(*monter, to);
    // Unlike with a unit, the structure stays the destination after the state has changed.
    if (inRange) AttackOrCool(*monter, *this);
}

// The assault on the headquarters passes over units, towers and barricades, and it attacks without
// the mage's cooling test.
void MonterType::TuxiMove() {
    MonterBase* monter = GetMonterBase();
    const std::shared_ptr<PlayGuardTower> base = monter != nullptr ? monter->mPlayGuardTower.lock() : nullptr;
    if (!base) return;
    SetDestination(*monter, base->GetPos());
    if (Distance(*monter, base->GetPos()) < monter->mAttackRang) monter->stateType = PlayStateType::attack;
}

void MonterType::BlowUp() {
    MonterBase* monter = GetMonterBase();
    Transform* trs = monter != nullptr ? monter->GetTrs() : nullptr;
    if (trs == nullptr) return;
    // The agent is held at the current spot each frame so that it does not walk against the push,
    // which moves the transform directly.
    SetDestination(*monter, monter->GetPos());
    const Vector3 at = trs->Position();
    // The push slows from 6 to 2 units a second over the clip. Halfway it is 4, which moves the
    // monster 0.08 in a frame of 0.02 s. The goal lies 20 knock vectors ahead, so normally the
    // speed sets the step; a zero vector gives no movement.
    const float speed = Mathf::Lerp(6.0f, 2.0f, AnimProgress());
    trs->SetPosition(Vector3::MoveTowards(at, at + monter->BreakV3 * 20.0f, speed * Time::DeltaTime()));
}

void MonterType::BeatBack() {
    MonterBase* monter = GetMonterBase();
    Transform* trs = monter != nullptr ? monter->GetTrs() : nullptr;
    if (trs == nullptr) return;
    SetDestination(*monter, monter->GetPos());
    const Vector3 at = trs->Position();
    // Without a knock vector the monster goes straight back along +z, towards its own base.
    const Vector3 to = monter->IsJituiAndJifei ? at + monter->BreakV3 : at + Vector3{0.0f, 0.0f, 10.0f};
    const float t = AnimProgress();
    // The two factors multiply, so the push fades faster than in BlowUp: 3 x 2 = 6 at the start,
    // 1.5 x 1 = 1.5 halfway, and 0 at the end of the clip.
    const float speed = Mathf::Lerp(3.0f, 0.0f, t) * Mathf::Lerp(2.0f, 0.0f, t);
    trs->SetPosition(Vector3::MoveTowards(at, to, speed * Time::DeltaTime()));
}

// Only steers: there is no range test and no change of state here, and without a unit the last
// destination stands.
void MonterType::Crash() {
    MonterBase* monter = GetMonterBase();
    if (monter == nullptr) return;
    if (const std::shared_ptr<PlayBase> unit = monter->mPlayBase.lock())
        SetDestination(*monter, unit->GetPos());
}

void MonterType::JifeiTui() {
    if (MonterBase* monter = GetMonterBase()) monter->stateType = PlayStateType::charge;
}

void MonterType::BeakMoveSpeed() {
    MonterBase* monter = GetMonterBase();
    if (monter == nullptr || monter->GetTrs() == nullptr) return;
    // The player's side lies along -z, so an angle below 90 degrees means that the monster faces
    // forward. When it faces away it uses the clip "Move1" at brakMoveSpeed, unless
    // IsRondomMoveBeak allows the normal walk.
    const bool advancing = Vector3::Angle(monter->GetTrs()->Forward(), Vector3{0.0f, 0.0f, -1.0f}) < 90.0f;
    NavMeshAgent* agent = monter->GetNavMeshAgent();
    if (advancing || monter->IsRondomMoveBeak) {
        Anim("Move");
        if (agent != nullptr) agent->SetSpeed(monter->mMoveSpeed);
    } else {
        Anim("Move1");
        if (agent != nullptr) agent->SetSpeed(brakMoveSpeed);
    }
}

void MonterType::winGame() {
    MonterBase* monter = GetMonterBase();
    if (monter == nullptr) return;
    SetDestination(*monter, monter->GetPos());
    // The stop above is repeated on each call, but the pose is chosen once: Is_win is cleared at
    // the end, also for types that have no pose here.
    if (!Is_win) return;
    switch (monter->type) {
        case MonterArmyType::eArmySword_1:
            Anim("Win");
            break;
        case MonterArmyType::eArmyShooter_2:
            Anim("Win1");
            break;
        case MonterArmyType::eArmyMaster_3:
        case MonterArmyType::eArmyMill_4:
            Anim("Win2");
            break;
        case MonterArmyType::eArmyBoss_xingxing_6:
            Anim("JiFei");
            break;
        default:
            break;
    }
    Is_win = false;
}

// True for a target inside a box in front of the attacker. rightDistance is measured to each side,
// so the box is twice as wide: with 5 and 1, a target 4 ahead and 0.5 aside is hit, and one 4
// ahead and 1 aside is not. A target level with the attacker or behind it fails.
bool MonterType::RectAttackJudge(const Transform& attacker, const Transform& attacked, float forwardDistance,
                                 float rightDistance) {
    const Vector3 d = attacked.Position() - attacker.Position();
    const float ahead = Vector3::Dot(attacker.Forward(), d);
    return ahead > 0.0f && ahead <= forwardDistance &&
           std::fabs(Vector3::Dot(attacker.Right(), d)) < rightDistance;
}

// Picks by counter type: a swordsman looks for mages, a shooter for swordsmen, a mage for
// shooters; other types get null. It returns the first match in list order, not the nearest, so
// the caller passes a list already limited to sight.
std::shared_ptr<PlayBase> MonterType::_play(MonterArmyType type,
                                            const std::vector<std::shared_ptr<PlayBase>>& list) const {
    ArmyType preferred;
    switch (type) {
        case MonterArmyType::eArmySword_1:
            preferred = ArmyType::eArmyMaster_3;
            break;
        case MonterArmyType::eArmyShooter_2:
            preferred = ArmyType::eArmySword_1;
            break;
        case MonterArmyType::eArmyMaster_3:
            preferred = ArmyType::eArmyShooter_2;
            break;
        default:
            return nullptr;
    }
    for (const std::shared_ptr<PlayBase>& unit : list)
        if (unit->type == preferred) return unit;
    return nullptr;
}

// play is an output: its old value is dropped, and it is null afterwards when no unit of the
// preferred type is in sight. Health and depth are not tested here.
void MonterType::swithType(std::shared_ptr<PlayBase>& play) {
    dicList.clear();
    const MonterBase* monter = GetMonterBase();
    const ModeLogicBase* mode = Mode();
    if (monter == nullptr || mode == nullptr) {
        play.reset();
        return;
    }
    for (const std::shared_ptr<PlayBase>& unit : mode->playBaseList)
        if (Distance(*monter, unit->GetPos()) <= monter->mRayDistans) dicList.push_back(unit);
    play = _play(monter->type, dicList);
}

// Works in two stages. A held target is first weighed against the other units and kept or
// exchanged if it passes the final tests; otherwise it is dropped and the list is searched for a
// new one. Which targets the second stage may take depends on the formations and guard states of
// both armies.
void MonterType::thisMonter() {
    MonterBase* monter = GetMonterBase();
    const ModeLogicBase* mode = Mode();
    if (monter == nullptr || mode == nullptr) return;
    const ModeLogicManager* battle = ModeLogicManager::m_Instance();
    const GameManager* game = GameManager::m_Instance();
    const float zLimit = monter->maxDistans;
    const float sight = monter->mRayDistans;
    // The monsters on each player unit (PlayBase::GetNum), counted once for the whole search: nothing
    // changes a target while it runs.
    attackerTally_.clear();
    // This monster is in the list as well, so a target it already holds has it in its count.
    for (const std::shared_ptr<MonterBase>& other : mode->monterBaseList) {
        const PlayBase* on = other->mPlayBase.lock().get();
        if (on == nullptr) continue;
        const auto found = std::find_if(attackerTally_.begin(), attackerTally_.end(),
                                        [on](const auto& entry) { return entry.first == on; });
        if (found != attackerTally_.end()) {
            ++found->second;
        } else {
            attackerTally_.emplace_back(on, 1);
        }
    }
    const auto attackers = [&](PlayBase& unit) {
        const auto found = std::find_if(attackerTally_.begin(), attackerTally_.end(),
                                        [&unit](const auto& entry) { return entry.first == &unit; });
        // The count is also written to the unit, which brings its mPlayNum up to date as a side
        // effect of the search.
        unit.mPlayNum = found != attackerTally_.end() ? found->second : 0;
        return unit.mPlayNum;
    };
    // Each attacker weighs as much as one unit of distance, which spreads the monsters out: a unit
    // 6 away with 3 attackers weighs 9 and loses to a free one 8 away.
    const auto weight = [&](PlayBase& unit) {
        return Distance(*monter, unit.GetPos()) + static_cast<float>(attackers(unit));
    };
    if (std::shared_ptr<PlayBase> target = monter->mPlayBase.lock()) {
        // An army guarding in this formation does not chase: the target is dropped and no new one
        // is sought until the player is surrounded or the order changes.
        if (game->monterFormationType == FormationType::FormationFive &&
            battle->monterStateType == MonterStateType::eGuard && !battle->Is_Surround) {
            monter->mPlayBase.reset();
            return;
        }
        // The target of the moment's weight is kept while it stays the target, and the preferred
        // counter type in sight (which does not depend on the unit scanned) is looked up once.
        float targetWeight = weight(*target);
        bool preferenceKnown = false;
        std::shared_ptr<PlayBase> preferred;
        for (const std::shared_ptr<PlayBase>& unit : mode->playBaseList) {
            if (unit->GetPos().z <= zLimit || unit == target || weight(*unit) >= targetWeight) continue;
            if (!preferenceKnown) {
                swithType(preferred);
                preferenceKnown = true;
            }
            // A lighter unit only triggers the exchange. If the preferred counter type is in
            // sight, that unit is taken instead, even when it is heavier, and the following
            // comparisons use its weight.
            target = preferred ? preferred : unit;
            targetWeight = weight(*target);
        }
        // Applied to the final choice, because a preferred unit comes from swithType without any
        // test of health, depth or attackers. On failure the search below starts without a target.
        if (target->mHP > 0.0f && target->GetPos().z >= zLimit &&
            Distance(*monter, target->GetPos()) <= sight && attackers(*target) < kMaxAttackers) {
            monter->mPlayBase = target;
            return;
        }
        monter->mPlayBase.reset();
    }
    std::shared_ptr<PlayBase> found;
    // Takes the first suitable unit in list order, not the nearest. The limits are strict here,
    // while a held target may stand exactly on the depth limit or at the edge of sight.
    for (const std::shared_ptr<PlayBase>& unit : mode->playBaseList) {
        if (Distance(*monter, unit->GetPos()) < sight && unit->mHP > 0.0f && unit->GetPos().z > zLimit &&
            !unit->Is_wushi && attackers(*unit) < kMaxAttackers) {
            found = unit;
            break;
        }
    }
    if (!found) return;
    // A find is taken freely if neither army uses the fifth formation or neither is guarding. In
    // the remaining cases a monster gets a target only while Is_Surround is set, and then the
    // preferred counter type goes first.
    const bool noFifth = game->monterFormationType != FormationType::FormationFive &&
                         game->formationType != FormationType::FormationFive;
    const bool noGuard =
        battle->monterStateType != MonterStateType::eGuard && battle->armyStateType != ArmyStateType::eGuard;
    if (noFifth || noGuard) {
        monter->mPlayBase = found;
    } else if (battle->Is_Surround) {
        std::shared_ptr<PlayBase> preferred;
        swithType(preferred);
        monter->mPlayBase = preferred ? preferred : found;
    }
}

void MonterType::thisJianta() {
    const MonterBase* monter = GetMonterBase();
    if (monter == nullptr) return;
    const float sight = monter->mRayDistans;
    if (const std::shared_ptr<JianTaBase> held = playJianta.lock()) {
        // A tower that is destroyed, out of sight or marked Is_show is released, and the search
        // for another waits for the next call.
        if (held->mhp <= 0.0f || Distance(*monter, held->GetPos()) > sight || held->Is_show) {
            playJianta.reset();
            return;
        }
    }
    for (const std::shared_ptr<JianTaBase>& tower : ModeLogicManager::m_Instance()->playjian) {
        if (tower && tower->mhp > 0.0f && Distance(*monter, tower->GetPos()) <= sight && !tower->Is_show) {
            playJianta = tower;
            return;
        }
    }
}

void MonterType::playResist() {
    MonterBase* monter = GetMonterBase();
    const ModeLogicBase* mode = Mode();
    if (monter == nullptr || mode == nullptr) return;
    const auto& fences = mode->resistBaseList;
    if (monter->IsSaoRao) {
        for (const std::shared_ptr<ResistBase>& fence : fences) {
            if (fence->GetTypeInt() == 1) {
                monter->playResist = fence;
                return;
            }
        }
    }
    if (const std::shared_ptr<ResistBase> target = monter->playResist.lock()) {
        if (target->GetHp() <= 0.0f) {
            // The fallen barricade is only released here; a new one is chosen at the next call.
            monter->playResist.reset();
            return;
        }
        // A barricade's weight is its distance plus the monsters already going for it. The counts do not
        // change during one choice, so they are made in one pass over the monsters rather than one pass per
        // barricade.
        std::vector<int32_t> going(fences.size(), 0);
        // The inner loop ends at the first match because a monster goes for at most one barricade.
        for (const std::shared_ptr<MonterBase>& other : mode->monterBaseList) {
            const ResistBase* aim = other->playResist.lock().get();
            if (aim == nullptr) continue;
            for (size_t i = 0; i < fences.size(); ++i) {
                if (fences[i].get() == aim) {
                    ++going[i];
                    break;
                }
            }
        }
        const auto weightAt = [&](size_t i) {
            return Distance(*monter, fences[i]->GetPos()) + static_cast<float>(going[i]);
        };
        // A held barricade may have left the list while something still owns it. It then has no
        // index into going, so its own count is used.
        const auto held = std::find(fences.begin(), fences.end(), target);
        const float targetWeight = held != fences.end()
                                       ? weightAt(static_cast<size_t>(held - fences.begin()))
                                       : Distance(*monter, target->GetPos()) + target->GetCount(false);
        for (size_t i = 0; i < fences.size(); ++i) {
            const std::shared_ptr<ResistBase>& fence = fences[i];
            // Stops at the first barricade lighter than the held one, which need not be the
            // lightest of all.
            if (fence->GetTypeInt() == 1 && fence->GetHp() > 0.0f && weightAt(i) < targetWeight) {
                monter->playResist = fence;
                return;
            }
        }
    }
    for (const std::shared_ptr<ResistBase>& fence : fences) {
        if (fence->GetTypeInt() == 1 && fence->GetHp() > 0.0f) {
            monter->playResist = fence;
            return;
        }
    }
}

namespace {

// What a plainly fighting monster walks at: one of a player unit, a player barricade or the headquarters.
struct Target {
    // At most one of unit, fence and headquarters is set. With all three empty there is nothing to
    // attack, and pos and distance mean nothing.
    std::shared_ptr<PlayBase> unit;
    std::shared_ptr<ResistBase> fence;
    // A plain pointer, used only within the frame in which Nearest found it.
    PlayGuardTower* headquarters = nullptr;
    Vector3 pos;
    // Added to the attack range, because a structure's position lies deeper than the edge at which
    // it can be hit; 0 for a unit.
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
    // A tie keeps the earlier candidate, so at equal distance units go before barricades and
    // barricades before the headquarters. Reach plays no part in the comparison.
    auto consider = [&](Target candidate) {
        candidate.distance = Vector3::Distance(at, candidate.pos);
        if (candidate.distance < best.distance) best = std::move(candidate);
    };
    if (!monter.Is_tuxi) {
        for (const std::shared_ptr<PlayBase>& unit : mode.playBaseList) {
            // A unit whose object is missing or inactive is passed over even with health left, so
            // the monster does not walk to a body that is not in the scene.
            if (unit->mHP <= 0.0f || !Standing(unit->GetObj())) continue;
            consider({unit, nullptr, nullptr, unit->GetPos(), 0.0f});
        }
        for (const std::shared_ptr<ResistBase>& fence : mode.resistBaseList) {
            if (fence->GetTypeInt() != 1 || fence->IsDead() || !Standing(fence->GetObj())) continue;
            consider({nullptr, fence, nullptr, fence->GetPos(), PlainMonterType::kStructureReach});
        }
    }
    PlayGuardTower* headquarters = mode.GetPlayGuardTower();
    // Fallen headquarters are no target. If nothing else stands, the result stays empty and Fight
    // sends the monster to its slot.
    if (headquarters != nullptr && headquarters->SetGetHp() > 0.0f)
        consider({nullptr, nullptr, headquarters, headquarters->GetPos(), PlainMonterType::kStructureReach});
    return best;
}

}  // namespace

// Connects the model's animation events to this behaviour. It needs the monster's object and its
// monterType to be in place, and does nothing without the object or its AnimationEvent.
void PlainMonterType::SetEvent() {
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    if (!monter || monter->GetObj() == nullptr) return;
    if (AnimationEvent* events = monter->GetObj()->GetComponent<AnimationEvent>())
        events->setMessageMonter(monter->monterType);
}

void PlainMonterType::Run(float SecTime) {
    MonterType::Run(SecTime);
    // This strong reference keeps the monster alive for the whole call, even if MonterDead takes
    // it off the list that owns it.
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    if (!monter) return;
    // Death is tested before the decided battle on purpose: when the enemy base explodes, IsEnd is
    // already false and the monsters have 0 HP, and in the other order they would stay standing.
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
    // The army holds its formation unless it is ordered to attack. Each of the three flags lets a
    // single monster fight regardless of that order.
    const bool attacking = battle->monterStateType == MonterStateType::eAttack || monter->IsSaoRao ||
                           monter->Is_qixi || monter->Is_tuxi;
    if (attacking) {
        Fight(*monter, SecTime);
    } else {
        HoldSlot(*monter);
    }
}

void PlainMonterType::HoldSlot(MonterBase& monter) {
    // A new fight starts with a full interval before the first blow. Dropping both targets also
    // takes this monster out of the attacker counts on them.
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
    // The slot is compared at the monster's own height: standing at (3, 0.5, 40) with the slot (3,
    // 0, 40) counts as arrived, although the full distance is 0.5.
    const Vector3 slot{monter.mEndPos.x, at.y, monter.mEndPos.z};
    Play(monter, Vector3::Distance(at, slot) < kSlotReached ? "Idle" : "Move");
}

// The target is chosen afresh each frame, so the monster turns to whatever has come nearest. It
// then holds its slot, walks or strikes.
void PlainMonterType::Fight(MonterBase& monter, float SecTime) {
    ModeLogicBase& mode = *ModeLogicManager::m_Instance()->mCurMode;
    const Target target = Nearest(monter, mode);
    // Both are stored even when empty, so a monster going for the headquarters no longer counts as
    // an attacker of its last unit or barricade.
    monter.mPlayBase = target.unit;
    monter.playResist = target.fence;
    NavMeshAgent* agent = monter.GetNavMeshAgent();
    if (agent != nullptr && !agent->Enabled()) agent->SetEnabled(true);
    if (!target.unit && !target.fence && target.headquarters == nullptr) {
        HoldSlot(monter);
        return;
    }
    // With a range of 1.5 and a reach of 2 the monster walks until it is closer than 3.5. Walking
    // resets the strike timer, so a target that steps out of range costs the monster the time
    // already waited.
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
    // Here mAttackSpeed is a rate: 2 halves the interval and 0.5 doubles it. A value of 0 or less
    // uses the plain interval, which also avoids a division by zero.
    const float interval =
        monter.mAttackSpeed > 0.0f ? kAttackInterval / monter.mAttackSpeed : kAttackInterval;
    if (strikeTime_ < interval) return;
    // The surplus is dropped, so a long frame gives one blow and no more. The first blow lands a
    // full interval after the monster came into range.
    strikeTime_ = 0.0f;
    if (target.unit) {
        // target holds the unit strongly, so it outlives this call even if the blow removes it
        // from the mode's list.
        target.unit->Blood(monter.mAttack, &monter);
    } else if (target.fence) {
        target.fence->Blood(monter.mAttack);
    } else {
        target.headquarters->Blool(monter.mAttack);
    }
}

void PlainMonterType::Play(MonterBase& monter, const char* clip) {
    // The animator is told only when the clip changes, since this is called every frame. Code that
    // sets another pose in between has to clear clip_, as Run does, or the next request for the
    // same clip is skipped.
    if (clip_ == clip) return;
    clip_ = clip;
    GameManager::m_Instance()->AnimtorSetBool(clip, &monter, nullptr);
}

/*
 * Drives a ranged unit with a per-frame state machine and releases its shots from animation clip
 * events. Run leads to Game, which refreshes targets and timing, then hands the frame to the guard
 * or the attack branch; both go through Head and then act on the unit's stateType. A shot takes
 * two steps: a state handler raises an animation flag, stores attackType and clears Is_Attack, and
 * later EventGamePlay launches the shot that attackType names. EventEnd, or entering an attacking
 * state anew, sets Is_Attack again. Start has to run first, because it stores templates and the
 * base radius that later steps read.
 */
#include "battle/units/PlayType2.h"

#include <algorithm>
#include <string>
#include <vector>

#include "battle/GameManager.h"
#include "battle/GameModeManager.h"
#include "battle/ModeLogicBase.h"
#include "battle/enemies/MonterBase.h"
#include "battle/enemies/MonterGuardTower.h"
#include "battle/interface/SkinBuffManager.h"
#include "battle/units/BehaviourKit.h"
#include "battle/units/FightTool.h"
#include "battle/units/JianTaBase.h"
#include "battle/units/Radar.h"
#include "battle/units/ResistBase.h"
#include "board/NewCompositeManager.h"
#include "data/LevelMessage.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/Extension.h"
#include "framework/PoolManager.h"

using namespace engine;

namespace {

// Heights above the unit at which super shots and volleys start.
constexpr float kSuperLift = 0.2f;
constexpr float kVolleyLift = 0.3f;

GameManager* Manager() {
    return GameManager::m_Instance();
}

ModeLogicManager* Battle() {
    return ModeLogicManager::m_Instance();
}

void Flag(const char* name, PlayBase& unit) {
    Manager()->AnimtorSetBool(name, nullptr, &unit);
}

// A pooled copy of `prefab` carrying a shot; null (and the copy given back) when the template has no
// shot, which is logged once.
Radar* SpawnShot(const GameObject* prefab, GameObject*& copy) {
    // A null prefab leaves copy null, so past the next check both pointers can be dereferenced.
    // Callers touch copy only after the returned Radar has proved non-null.
    copy = prefab != nullptr ? PoolManager::Instance()->Spawn(prefab) : nullptr;
    if (copy == nullptr) return nullptr;
    if (Radar* radar = copy->GetComponent<Radar>()) return radar;
    BehaviourKit::ErrorOnce("shot:" + prefab->Name(), "PlayType2: the template '" + prefab->Name() +
                                                          "' carries no shot; that attack is skipped");
    // Giving the copy back here keeps a template without a shot from taking one more object out of
    // the pool at each attempt.
    PoolManager::Instance()->Unspawn(copy);
    copy = nullptr;
    return nullptr;
}

}  // namespace

// One step per 15 levels: level 14 gives 0 + 1 = 1, level 15 gives 2 and level 30 gives 3. The
// clamp lifts a negative level such as -20, which computes to 0, up to 1, so the result fits one
// of the three template names.
int32_t PlayType2::VolleyNumber(int32_t armyLevel) {
    if (armyLevel >= 45) return 3;
    return std::clamp(armyLevel / 15 + 1, 1, 3);
}

const GameObject* PlayType2::Bow() {
    return BehaviourKit::Template("bow", _bow);
}

// Start stores the result in Special_attackGame and Attack3 fires from that pointer, so a level
// change after Start does not alter this unit's volley.
const GameObject* PlayType2::Bow_army2() {
    const int32_t level = NewCompositeManager::m_Instance()->itemMaxLevelAryToGame[1];
    return BehaviourKit::Template("bow_army" + std::to_string(VolleyNumber(level)), _bowArmy);
}

const GameObject* PlayType2::MonterSkillSuper0() {
    return BehaviourKit::Template("eff_super_play2_0", _monterSuper0);
}

const GameObject* PlayType2::MonterSkillSuper1() {
    return BehaviourKit::Template("eff_super_play2_1", _monterSuper1);
}

GameObject* PlayType2::MonterSkillSuper2() {
    PlayBase* unit = GetPlayBase();
    // Only a found child is remembered. While the unit has no object or no such child, each call
    // searches again and returns null, which callers must check.
    if (!_monterSuper2 && unit != nullptr && unit->GetObj() != nullptr) {
        if (Transform* found = Extension::ExtFindChild(unit->GetObj(), "eff_super_2"))
            _monterSuper2 = Ref<GameObject>(found->GetGameObject());
    }
    return _monterSuper2.Get();
}

void PlayType2::Start() {
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr) return;
    // Kept because ApplyOrder replaces the agent's radius under the attack order and needs this
    // value to restore it under the guard order.
    startRadius = unit->start_Radius;
    time = 0.0f;
    bowGame = Bow();
    // The speeds are offsets from the unit's own: a move speed of 3 gives 4, 5 and 2, while
    // _thisMoveSpeed keeps the 3.
    attackMoveSpeed = unit->mMoveSpeed + 1.0f;
    brakMoveSpeed = unit->mMoveSpeed + 2.0f;
    graudMoveSpeed = unit->mMoveSpeed - 1.0f;
    _thisMoveSpeed = unit->mMoveSpeed;
    Is_win = true;
    Is_Attack = true;
    const ModeLogicManager* battle = Battle();
    if (battle->CurModeType == ModeType::nomalType) {
        // The factors are multiplied into the unit's own fields, so running Start twice on one
        // unit would compound them.
        unit->mAttackRang *= BehaviourKit::TierFactor(battle->BianQiangNum2, kRangeTiers);
        if (battle->DoubleVideo_attack) unit->mAttack *= 2.0f;
    }
    Flag("Move", *unit);
    Special_attackGame = Bow_army2();
    timeAttack = 0.0f;
    timeAttackRandom = Random::Range(0.0f, kMaxAttackDelay);
    // The skin bonus is a percentage applied after the doubling: an attack of 50 doubled to 100,
    // with a skin value of 10, becomes 100 * 110 / 100 = 110.
    unit->mAttack = unit->mAttack * (100.0f + SkinBuffManager::m_Instance()->mSkinArmy1Attack) / 100.0f;
}

void PlayType2::Run(float SecTime) {
    UpdateForStateOB(SecTime);
    PlayBase* unit = GetPlayBase();
    // This check also covers Game and the state handlers below it, several of which use the unit
    // without testing it.
    if (unit == nullptr) return;
    BehaviourKit::SwitchAgentOn(*unit);
    Game(SecTime);
}

void PlayType2::Game(float SecTime) {
    PlayBase* unit = GetPlayBase();
    BehaviourKit::TickTargets(*this, *unit, SecTime);
    // Clip events follow the animator, so mAttackSpeed also sets how soon a shot leaves the bow.
    // The volley runs in runAttack, not attack, and therefore plays at normal speed.
    if (Animator* animator = unit->GetAnimator())
        animator->speed = unit->stateType == PlayStateType::attack ? unit->mAttackSpeed : 1.0f;
    ATTACK = AttackRandom(SecTime);
    // A dead target is dropped before the state machine runs, so the handlers can fall through to
    // the next kind of target in this same frame.
    if (const std::shared_ptr<MonterBase> monster = unit->mMonterBase.lock(); monster && monster->Hp <= 0.0f)
        unit->mMonterBase.reset();
    BehaviourKit::Voice(*unit, "sound_shaonian1");
    BehaviourKit::LoopWhileCharging(*unit);
    BehaviourKit::WinWhenBaseFalls(*unit);

    const ArmyStateType order = Battle()->armyStateType;
    // Under other orders the upkeep above still runs but no state is handled. Such an order is not
    // recorded in lastArmyStateType, so going from guard to another order and back does not run
    // ApplyOrder again.
    if (order != ArmyStateType::eGuard && order != ArmyStateType::eAttack) return;
    if (order != lastArmyStateType) ApplyOrder(order);
    unit->mAttackRang = unit->attackNoBreakRang;
    if (order == ArmyStateType::eGuard) {
        // A guarding unit beyond this z gives up its monster, so Eguard_Charg sends it back to its
        // slot instead of letting the chase go on.
        if (unit->GetPos().z > Battle()->playGraudZ) unit->mMonterBase.reset();
        eGuardGame();
    } else {
        attackGame();
    }
}

void PlayType2::ApplyOrder(ArmyStateType order) {
    PlayBase* unit = GetPlayBase();
    NavMeshAgent* agent = unit->GetNavMeshAgent();
    if (agent != nullptr) agent->SetSpeed(unit->mMoveSpeed);
    lastArmyStateType = order;
    if (order == ArmyStateType::eGuard) {
        if (agent != nullptr) agent->SetRadius(startRadius);
        return;
    }
    // Clearing IsBreak makes Eguard_Charg, if the guard order returns, go for the slot and ignore
    // a held monster until the flag is set again.
    if (agent != nullptr) agent->SetRadius(playRadius);
    IsBreak = false;
}

void PlayType2::Head() {
    // While Is_Special is set, this forces runAttack on each frame over whatever state was chosen,
    // stun and knock-back included, with death the one exception. EventEnd has to clear the flag,
    // or the volley would start again.
    PlayBase* unit = GetPlayBase();
    if (unit->Is_Special && unit->stateType != PlayStateType::death)
        unit->stateType = PlayStateType::runAttack;
    PlayStateTypeCut();
}

void PlayType2::eGuardGame() {
    // Head may change stateType and starts the matching animation, so the switch has to read the
    // state after it.
    Head();
    PlayBase* unit = GetPlayBase();
    switch (unit->stateType) {
        case PlayStateType::attack:
            Eguard_Attack();
            break;
        case PlayStateType::sit:
            BehaviourKit::HoldSlot(*this, *unit);
            break;
        case PlayStateType::charge:
            Eguard_Charg();
            break;
        default:
            CommonState();
            break;
    }
}

void PlayType2::attackGame() {
    Head();
    PlayBase* unit = GetPlayBase();
    switch (unit->stateType) {
        case PlayStateType::attack:
            Eattack_Attack();
            break;
        case PlayStateType::sit:
            playAttackSit();
            break;
        case PlayStateType::charge:
            if (BehaviourKit::EnemyBaseStands(*unit)) playAttackMove();
            break;
        default:
            CommonState();
            break;
    }
}

bool PlayType2::CommonState() {
    PlayBase* unit = GetPlayBase();
    switch (unit->stateType) {
        case PlayStateType::death:
            unit->Dead();
            return true;
        case PlayStateType::win:
            WinGame();
            return true;
        case PlayStateType::blowUp:
            BlowUp();
            return true;
        case PlayStateType::beatBack:
            BeatBack();
            return true;
        case PlayStateType::runAttack:
            Volley();
            return true;
        case PlayStateType::failed:
            BehaviourKit::Stop(*unit);
            return true;
        case PlayStateType::vertigo:
            Vertigo();
            return true;
        default:
            return false;
    }
}

void PlayType2::Vertigo() {
    PlayBase* unit = GetPlayBase();
    BehaviourKit::Stop(*unit);
    // playCut zeroes this counter on entering the stun. Without that, a second stun would inherit
    // the full count of the first and end on its first frame.
    xuanYunTime += Time::DeltaTime();
    if (xuanYunTime >= unit->vertigoTime) unit->stateType = PlayStateType::charge;
}

void PlayType2::Volley() {
    PlayBase* unit = GetPlayBase();
    // Runs once per volley; on later frames Is_Attack is false and the unit merely stands. The
    // turn matters beyond looks, because Attack3 aims the volley along the unit's own forward
    // direction.
    if (Is_Attack) {
        Flag("Attack", *unit);
        if (Transform* trs = unit->GetTrs()) trs->SetRotation(Quaternion::LookRotation(Vector3::Forward()));
        Is_Attack = false;
        attackType = kVolley;
    }
    BehaviourKit::Stop(*unit);
}

void PlayType2::Eattack_Attack() {
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr) return;
    // The unit halts even on frames where ATTACK is false, so it does not drift on while waiting
    // for its next shot.
    BehaviourKit::Stop(*unit);
    if (!ATTACK) return;
    const std::shared_ptr<MonterBase> monster = unit->mMonterBase.lock();
    // Without a monster the unit walks on, unless the level sets EnemyIsTower; only then are the
    // arrow tower, the barricade and the base below considered.
    if (!LevelMessage::m_Instance()->EnemyIsTower && !monster) {
        unit->stateType = PlayStateType::charge;
        return;
    }
    const auto inRange = [&](const Vector3& p) {
        return Vector3::Distance(unit->GetPos(), p) < unit->mAttackRang;
    };
    // Targets are tried in a fixed order: monster, arrow tower, barricade, base. The first that
    // exists decides the frame, so a tower out of range sends the unit walking even if a barricade
    // stands within reach.
    if (monster) {
        BehaviourKit::Face(*unit, monster->GetPos());
        if (monster->Hp <= 0.0f) {
            unit->mMonterBase.reset();
            unit->stateType = PlayStateType::charge;
        } else if (Is_Attack) {
            enemyPos = monster->GetPos();
            Attack(kShotMonster);
        }
    } else if (const std::shared_ptr<JianTaBase> tower = monterJianta.lock()) {
        // The limit itself counts as out of range here: with a range of 6, a tower at exactly 6
        // makes the unit walk on, while a barricade at exactly 6 does not.
        if (!inRange(tower->GetPos())) {
            unit->stateType = PlayStateType::charge;
        } else if (Is_Attack) {
            BehaviourKit::Face(*unit, tower->GetPos());
            Manager()->AnimtorSetBool("Attack", unit->GetAnimator());
            Is_Attack = false;
            attackType = kShotTower;
        }
    } else if (const std::shared_ptr<ResistBase> resist = unit->playResist.lock()) {
        // Out of reach it walks on, and shoots all the same.
        if (Vector3::Distance(unit->GetPos(), resist->GetPos()) > unit->mAttackRang)
            unit->stateType = PlayStateType::charge;
        if (Is_Attack) {
            Flag("Attack", *unit);
            BehaviourKit::Face(*unit, resist->GetPos());
            attackType = kShotBarricade;
            _playResistPos = resist->GetPos();
            Is_Attack = false;
        }
    } else {
        const std::shared_ptr<MonterGuardTower> base = unit->mMonterGuardBase.lock();
        if (!base || !inRange(base->GetPos())) {
            unit->stateType = PlayStateType::charge;
        } else if (Is_Attack) {
            Flag("Attack", *unit);
            BehaviourKit::Face(*unit, base->GetPos());
            Is_Attack = false;
            attackType = kShotBase;
        }
    }
}

void PlayType2::Eguard_Attack() {
    PlayBase* unit = GetPlayBase();
    // Here the ATTACK test comes before Stop, so until it passes the agent keeps the destination
    // Eguard_Charg gave it.
    if (unit == nullptr || !ATTACK) return;
    BehaviourKit::Stop(*unit);
    const std::shared_ptr<MonterBase> monster = unit->mMonterBase.lock();
    if (!monster) {
        unit->stateType = PlayStateType::charge;
        return;
    }
    BehaviourKit::Face(*unit, monster->GetPos());
    if (monster->Hp <= 0.0f) {
        unit->mMonterBase.reset();
        unit->stateType = PlayStateType::charge;
    } else if (Is_Attack) {
        // Saved so that Attack0 still has a point to aim at when the monster is gone by the clip's
        // hit moment.
        enemyPos = monster->GetPos();
        Attack(kShotMonster);
    }
}

void PlayType2::Eguard_Charg() {
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr) return;
    BeakMoveSpeed();
    if (const std::shared_ptr<MonterBase> monster = unit->mMonterBase.lock()) {
        BehaviourKit::RestoreSpeed(*this, *unit);
        // A monster alone is not enough: without IsBreak the unit falls through to ReturnToSlot
        // and leaves the monster be.
        if (IsBreak) {
            BehaviourKit::HeadFor(*unit, monster->GetPos());
            if (Vector3::Distance(unit->GetPos(), monster->GetPos()) < unit->mAttackRang) {
                // The delay counts the frame's game seconds.
                timeAttack += Time::DeltaTime();
                // With a drawn delay of 0.25 s and frames of 0.1 s, the third frame reaches 0.3
                // and starts the attack. A fresh delay is then drawn, which keeps a row of units
                // from shooting in step.
                if (timeAttack >= timeAttackRandom) {
                    unit->stateType = PlayStateType::attack;
                    timeAttack = 0.0f;
                    timeAttackRandom = Random::Range(0.0f, kMaxAttackDelay);
                }
            }
            return;
        }
    }
    BehaviourKit::ReturnToSlot(*this, *unit);
}

void PlayType2::Attack(int32_t type) {
    PlayBase* unit = GetPlayBase();
    // The draw is 0, 1 or 2, so an elite unit swaps about one shot in three for a super attack and
    // the passed type is dropped. The draw is made for ordinary units too.
    if (Random::Range(0, 3) == 0 && unit->Is_jingying) {
        StartSuperAttack();
    } else {
        if (const std::shared_ptr<MonterBase> monster = unit->mMonterBase.lock())
            BehaviourKit::Face(*unit, monster->GetPos());
        Flag("Attack", *unit);
        attackType = type;
    }
    Is_Attack = false;
}

void PlayType2::StartSuperAttack() {
    // Yields 100, 101 or 102, so the three super constants must stay consecutive. They share one
    // animation flag, and attackType alone tells them apart at the hit moment.
    attackType = kSuperStun + Random::Range(0, 3);
    Flag("Super0", *GetPlayBase());
}

void PlayType2::EventGamePlay() {
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr) return;
    // The sound comes before the dispatch, so it plays even when the target has vanished and no
    // shot follows.
    GameModeManager::m_Instance()->PlayAudio("soure_gongjiansheji", unit->GetPos(), true, false, 1.0f);
    switch (attackType) {
        case kShotMonster:
            Attack0();
            break;
        case kShotBarricade:
            Attack1();
            break;
        case kShotBase:
            Attack2();
            break;
        case kVolley:
            Attack3();
            break;
        case kShotTower:
            Attack4();
            break;
        case kSuperStun:
        case kSuperShot:
            AttackSuperSkill(attackType);
            break;
        case kSuperFan:
            AttackSuperSkill2();
            break;
        default:
            break;
    }
}

void PlayType2::Shoot(const Vector3& from, const Vector3& to) {
    GameObject* copy = nullptr;
    Radar* radar = SpawnShot(bowGame, copy);
    if (radar == nullptr) return;
    // Damage is read at release, so a change to mAttack during the draw of the bow counts for this
    // arrow.
    radar->setMessage(from, to, GetPlayBase()->mAttack, nullptr, playBase.lock(), true);
}

void PlayType2::Attack0() {
    PlayBase* unit = GetPlayBase();
    const std::shared_ptr<MonterBase> monster = unit->mMonterBase.lock();
    if (!monster) {
        Shoot(unit->GetPos(), enemyPos);
        return;
    }
    // The arrow flies before the range test: a monster that stepped out during the clip is still
    // shot at once, then dropped, and the unit resumes walking.
    Shoot(unit->GetPos(), monster->GetPos());
    if (Vector3::Distance(unit->GetPos(), monster->GetPos()) > unit->mAttackRang) {
        unit->stateType = PlayStateType::charge;
        unit->mMonterBase.reset();
    }
}

void PlayType2::Attack1() {
    PlayBase* unit = GetPlayBase();
    if (const std::shared_ptr<ResistBase> resist = unit->playResist.lock()) {
        Shoot(mAttackPoint(), resist->GetPos());
        return;
    }
    // The barricade fell during the clip, so the arrow goes to its remembered place and the unit
    // moves on.
    Shoot(mAttackPoint(), _playResistPos);
    unit->stateType = PlayStateType::charge;
}

void PlayType2::Attack2() {
    PlayBase* unit = GetPlayBase();
    if (const std::shared_ptr<MonterGuardTower> base = unit->mMonterGuardBase.lock())
        Shoot(unit->GetPos(), base->GetPos());
}

void PlayType2::Attack3() {
    PlayBase* unit = GetPlayBase();
    GameObject* copy = nullptr;
    Radar* radar = SpawnShot(Special_attackGame, copy);
    if (radar == nullptr) return;
    Transform* trs = copy->GetTransform();
    trs->SetPosition(unit->GetPos() + Vector3{0.0f, kVolleyLift, 0.0f});
    // No target is passed on; position and rotation alone decide where the volley goes, so both
    // are set before the shot is started.
    if (const Transform* own = unit->GetTrs()) trs->SetRotation(Quaternion::LookRotation(own->Forward()));
    radar->SetLiziMessage(playBase.lock());
    BehaviourKit::ReturnLater(copy, kVolleyReturn);
}

void PlayType2::Attack4() {
    if (const std::shared_ptr<JianTaBase> tower = monterJianta.lock())
        Shoot(GetPlayBase()->GetPos(), tower->GetPos());
}

void PlayType2::AttackSuperSkill(int32_t type) {
    CreateSuperSkill(type == kSuperStun ? MonterSkillSuper0() : MonterSkillSuper1());
}

void PlayType2::CreateSuperSkill(const GameObject* prefab) {
    PlayBase* unit = GetPlayBase();
    GameObject* copy = nullptr;
    Radar* radar = SpawnShot(prefab, copy);
    if (radar == nullptr) return;
    Transform* trs = copy->GetTransform();
    trs->SetPosition(unit->GetPos() + Vector3::Up() * kSuperLift);
    // Used when there is no monster, and also when the monster stands exactly on the unit, where
    // the difference has no length to normalise.
    Vector3 direction{0.0f, 0.0f, -1.0f};
    if (const std::shared_ptr<MonterBase> monster = unit->mMonterBase.lock()) {
        const Vector3 at = monster->GetPos();
        BehaviourKit::Face(*unit, at);
        // The aim point takes the shot's own height so the model does not tilt, which is why the
        // position is set first. The flight direction does keep a height difference: from (0, 0,
        // 10) to (3, 0, 14) it is (0.6, 0, 0.8).
        const Vector3 level{at.x, trs->Position().y, at.z};
        if (level != trs->Position()) trs->LookAt(level);
        if (at != unit->GetPos()) direction = (at - unit->GetPos()).Normalized();
    } else {
        trs->SetRotation(Quaternion::LookRotation(Vector3::Back()));
    }
    radar->SetCollider(playBase.lock(), direction);
    radar->SetShooterSuperState(attackType, 2.0f, false);
    BehaviourKit::ReturnLater(copy, kSuperReturn);
}

void PlayType2::AttackSuperSkill2() {
    PlayBase* unit = GetPlayBase();
    if (GameObject* effect = MonterSkillSuper2()) {
        // Switching it off first makes the next call a real activation, even if the effect is
        // still on from an earlier blast.
        effect->SetActive(false);
        effect->SetActive(true);
    }
    const ModeLogicBase* mode = Battle()->mCurMode.get();
    if (mode == nullptr) return;
    // An attack of 100 deals 120 to each monster in the fan. Towers and barricades are not in this
    // list, so the blast passes them by.
    const float damage = unit->mAttack * kFanShare;
    // A copy: a hit may kill a monster and take it off the list.
    const std::vector<std::shared_ptr<MonterBase>> monsters = mode->monterBaseList;
    for (const std::shared_ptr<MonterBase>& m : monsters) {
        if (FightTool::FanShapeCheck(unit->GetTrs(), m->GetPos(), kFanReach, kFanAngle))
            m->Blood(damage, unit);
    }
}

void PlayType2::EventEnd() {
    // Done for each clip, ahead of the early returns, because no handler starts another shot while
    // this is false.
    Is_Attack = true;
    if (attackType != kVolley) return;
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr) return;
    unit->Is_Special = false;
    Manager()->AnimtorSit(unit->GetAnimator());
    unit->stateType = PlayStateType::charge;
}

void PlayType2::SetEvent() {
    if (PlayBase* unit = GetPlayBase()) BehaviourKit::BindClipEvents(*unit);
}

void PlayType2::Blood(bool& Is_blood) {
    // A miss value of 30 beats the draws 0 to 29, so about 30 of 100 hits are evaded. At 0 no draw
    // is beaten, and at 100 each one is.
    Is_blood = !(SkinBuffManager::m_Instance()->mSkinArmy1Miss > static_cast<float>(Random::Range(0, 100)));
}

void PlayType2::playCut() {
    PlayBase* unit = GetPlayBase();
    // A unit without health gets no new animation here, so a late state change cannot cover its
    // death.
    if (unit == nullptr || unit->mHP <= 0.0f) return;
    const auto hideSuper = [this] {
        if (GameObject* effect = MonterSkillSuper2()) effect->SetActive(false);
    };
    switch (unit->stateType) {
        case PlayStateType::attack:
        case PlayStateType::runAttack:
            // A clip cut short may never reach EventEnd, so entering the state re-arms the shot.
            // The handlers raise the attack flag themselves when they start one.
            Is_Attack = true;
            break;
        case PlayStateType::graud:
        case PlayStateType::sit:
        case PlayStateType::failed:
            Manager()->AnimtorSit(unit->GetAnimator());
            break;
        case PlayStateType::charge:
            if (Battle()->armyStateType == ArmyStateType::eAttack) {
                Flag("Move", *unit);
            } else {
                BeakMoveSpeed();
            }
            break;
        case PlayStateType::blowUp:
            // Being thrown interrupts the clip, so the fan effect is hidden rather than left
            // playing on a flying unit.
            Flag("JiFei", *unit);
            hideSuper();
            break;
        case PlayStateType::beatBack:
            if (unit->IsJituiAndJifei) {
                Flag("JiFei", *unit);
                hideSuper();
            } else {
                Flag("JiTui", *unit);
            }
            break;
        case PlayStateType::vertigo:
            Flag("Idle", *unit);
            xuanYunTime = 0.0f;
            break;
        default:
            break;
    }
}

void PlayType2::PlayStateTypeCut() {
    if (PlayBase* unit = GetPlayBase()) BehaviourKit::CutOnChange(*this, *unit, [this] { playCut(); });
}

void PlayType2::PauseTypeCut() {
    // Applies the state without waiting for a change. In a stun this also zeroes xuanYunTime, so
    // the stun is counted from the start again.
    playCut();
}

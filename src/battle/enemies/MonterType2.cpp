/*
 * Drives an archer monster through a split shot: a state step aims, starts the clip and notes the
 * kind in attackType, and EventGamePlay later reads that kind to launch the arrow or super. Each
 * frame Run goes through Game, which refreshes targets and gates before one of the two stances
 * steps the state. ATTACK decides whether the attack steps may act in this frame, while Is_Attack
 * keeps a running clip from being started twice. EventEnd opens Is_Attack again, and so does
 * entering the attack state. Start must run first, since it picks the arrow templates and the
 * speeds the later steps use.
 */
#include "battle/enemies/MonterType2.h"

#include <cmath>
#include <string>
#include <vector>

#include "battle/GameManager.h"
#include "battle/ModeLogicBase.h"
#include "battle/enemies/MonterBase.h"
#include "battle/enemies/RangedMonsterKit.h"
#include "battle/units/AnimationEvent.h"
#include "battle/units/BehaviourKit.h"
#include "battle/units/FightTool.h"
#include "battle/units/JianTaBase.h"
#include "battle/units/PlayBase.h"
#include "battle/units/PlayGuardTower.h"
#include "battle/units/Radar.h"
#include "battle/units/ResistBase.h"
#include "data/LevelIncreNumManager.h"
#include "data/LevelMessage.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/AssetBundle.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/PoolUse.h"
#include "engine/scene/Transform.h"
#include "framework/CoroutineHelper.h"

using namespace engine;
using Kit = RangedMonsterKit;

namespace {

// Arrows of the tower and the special arrow start this far above the monster's feet, the supers this far.
constexpr float kArrowLift = 0.3f;
constexpr float kSuperLift = 0.2f;

void AnimatorOnly(MonterBase& monter, const char* name) {
    GameManager::m_Instance()->AnimtorSetBool(name, monter.GetAnimator());
}

}  // namespace

// Callers subtract 1 from the result to index their template arrays, so the lower bound of 1 must
// stay, and the arrays need a slot for the upper bound of 3.
int32_t MonterType2::TemplateIndex(float monsterGrade) {
    return Kit::LevelIndex(monsterGrade, 15, 1, 3, "MonterType2");
}

const GameObject* MonterType2::Monterflybow() {
    return BehaviourKit::Template("monterflybow", _bowGame);
}

// The name counts from 1 and the slot from 0: index 2 gives "monterflybow2" kept in _special[1].
const GameObject* MonterType2::Monterflybow2() {
    const int32_t j = TemplateIndex(LevelIncreNumManager::m_Instance()->MonsterGrade);
    return BehaviourKit::Template("monterflybow" + std::to_string(j), _special[static_cast<size_t>(j - 1)]);
}

// Asked for at every elite shot, so it follows the current monster level, whereas the special
// arrow is chosen once in Start.
const GameObject* MonterType2::MonterJingFly() {
    const int32_t j = TemplateIndex(LevelIncreNumManager::m_Instance()->MonsterGrade);
    return BehaviourKit::Template("jingyingguai_gongjian_" + std::to_string(j),
                                  _monterJingGuaiFly[static_cast<size_t>(j - 1)]);
}

const GameObject* MonterType2::MonterSkillSuper0() {
    return BehaviourKit::Template("eff_super_monster2_0", _monterSuper0);
}

const GameObject* MonterType2::MonterSkillSuper1() {
    return BehaviourKit::Template("eff_super_monster2_1", _monterSuper1);
}

// The flag is set before the search, so a failed search is remembered too and later calls return
// null without looking again. Callers must therefore accept null.
GameObject* MonterType2::MonterSkillSuper2() {
    if (!superTwoLooked_) {
        superTwoLooked_ = true;
        if (const MonterBase* monter = GetMonterBase())
            _monterSuper2 = Ref<GameObject>(Kit::EffectChild(*monter, "eff_super_2", "MonterType2"));
    }
    return _monterSuper2.Get();
}

// The wait of a monster that has come into range before it turns to attack. Start draws the first
// one and RaidApproach draws a new one each time a wait has run out.
float MonterType2::RaidDelay() {
    // Drawn from [0, 0.5): the closed draw's upper end is taken just below it.
    return std::min(Random::Range(0.0f, kRaidDelay), std::nextafter(kRaidDelay, 0.0f));
}

// Copies its settings from the monster, so the monster must be attached and filled in beforehand;
// without one, nothing here is set.
void MonterType2::Start() {
    MonterBase* monter = GetMonterBase();
    if (monter == nullptr) return;
    startRadius = monter->start_Radius;
    time = 0.0f;
    // The cast comes before the division: a draw of 10 gives 0.2, where integer division would
    // give 0 for every draw.
    maxAttackTime = static_cast<float>(Random::Range(0, 20)) / 50.0f;
    bowGame = Monterflybow();
    // The stance speeds are offsets from the monster's own speed: 3 gives 5 for attack and break,
    // and 2 for guard.
    const float move = monter->mMoveSpeed;
    attackMoveSpeed = move + 2.0f;
    brakMoveSpeed = move + 2.0f;
    graudMoveSpeed = move - 1.0f;
    _thisMoveSpeed = move;
    Is_win = true;
    Is_Attack = true;
    Anim("Move");
    Special_attackGame = Monterflybow2();
    timeAttack = 0.0f;
    timeAttackRandom = RaidDelay();
    jing_yingAttack = false;
    // Elites are marked special at once, but jing_yingAttack holds SpecialRule back until playCut
    // clears it on entering the attack state. Their special arrow therefore waits until they have
    // first engaged a target.
    if (monter->Is_big || monter->Is_jingying) {
        monter->Is_Special = true;
        jing_yingAttack = true;
    }
    Kit::ReportStats(*monter);
}

void MonterType2::Run(float SecTime) {
    UpdateForStateOB(SecTime);
    Game(SecTime);
}

// The monster's object must already exist. With no object, or no AnimationEvent on it, this does
// nothing and reports nothing.
void MonterType2::SetEvent() {
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    if (!monter || monter->GetObj() == nullptr) return;
    if (AnimationEvent* events = monter->GetObj()->GetComponent<AnimationEvent>())
        events->setMessageMonter(monter->monterType);
}

// The order matters: targets are refreshed and a dead unit dropped before the stance step, which
// also relies on this frame's ATTACK and attack range. The local shared pointer keeps the monster
// alive until the step is over.
void MonterType2::Game(float SecTime) {
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    if (!monter) return;
    Kit::TickTargets(*this, *monter, SecTime);
    // Attack speed scales the clips only in the attack state; every other state goes back to 1, so
    // walking and knock-back clips keep their normal pace.
    if (Animator* anim = monter->GetAnimator())
        anim->speed = monter->stateType == PlayStateType::attack ? monter->mAttackSpeed : 1.0f;
    // Zero HP already counts as dead. Clearing the target here keeps the stances from reacting to
    // a fallen unit.
    if (const std::shared_ptr<PlayBase> unit = monter->mPlayBase.lock(); unit && unit->mHP <= 0.0f)
        monter->mPlayBase.reset();
    ATTACK = AttackRandom(SecTime);
    if (AudioSource* audio = monter->GetAudio())
        audio->SetEnabled(monter->stateType == PlayStateType::charge);
    // The range is set again every frame before the stance uses it. Harass enters attackGame
    // without passing here and so repeats this line.
    monter->mAttackRang = monter->attackNoBreakRang;
    Kit::Stances(
        *this, *monter, true, [this] { eGuardGame(); }, [this] { attackGame(); });
}

// While Is_Special lasts, this puts runAttack back every frame over any state but death, so a
// knock-back or stun does not hold. EventEnd ends it by clearing the flag. It must run before
// PlayStateTypeCut so that the new state gets its clip in the same step.
void MonterType2::SpecialRule(MonterBase& monter) {
    if (monter.Is_Special && monter.stateType != PlayStateType::death && !jing_yingAttack)
        monter.stateType = PlayStateType::runAttack;
}

// Handles the states that mean the same in both stances and returns false for a state it does not
// know. The stances call it from their default branch, after their own cases.
bool MonterType2::CommonState(MonterBase& monter) {
    switch (monter.stateType) {
        case PlayStateType::death:
            monter.Dead();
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
        case PlayStateType::runAttack:
            // The special arrow: down the lane toward the player's side, once per attack clip.
            if (Is_Attack) {
                Anim("Attack");
                // A yaw of 180 faces down negative z, and Attack3 copies this rotation onto the
                // arrow, so the turn has to come before the shot.
                if (Transform* trs = monter.GetTrs()) trs->SetRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f));
                Is_Attack = false;
                // Kind 3 makes EventGamePlay launch the special arrow and tells EventEnd to leave
                // this state. If an ordinary clip is still running, Is_Attack is false and its
                // kind stays in place until that clip's EventEnd.
                attackType = 3;
            }
            Kit::Stop(monter);
            return true;
        case PlayStateType::failed:
            Kit::Stop(monter);
            return true;
        case PlayStateType::vertigo:
            Kit::Stop(monter);
            // Counts up from the zero set by playCut on entering the state; with a vertigoTime of
            // 2, the monster charges again once the sum reaches 2 seconds.
            xuanYunTime += Time::DeltaTime();
            if (xuanYunTime >= monter.vertigoTime) monter.stateType = PlayStateType::charge;
            return true;
        default:
            return false;
    }
}

// The special rule comes first, then the clip for a changed state, then the state's own step. A
// state set inside the switch is noticed by PlayStateTypeCut only on the next step.
void MonterType2::attackGame() {
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    if (!monter) return;
    SpecialRule(*monter);
    PlayStateTypeCut();
    switch (monter->stateType) {
        case PlayStateType::attack:
            Eattack_Attack();
            break;
        // Sitting belongs to the guard stance, so a monster that arrives here sitting is sent
        // forward at once.
        case PlayStateType::sit:
            monter->stateType = PlayStateType::charge;
            break;
        case PlayStateType::charge:
            if (Kit::BaseStands(*monter)) Eattack_Charg();
            break;
        default:
            CommonState(*monter);
            break;
    }
}

void MonterType2::eGuardGame() {
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    if (!monter) return;
    SpecialRule(*monter);
    PlayStateTypeCut();
    // This flag is a static of the mode manager, so one guard holding a unit target raises it for
    // everyone who reads it.
    if (!monter->mPlayBase.expired()) ModeLogicManager::IsBreak = true;
    switch (monter->stateType) {
        case PlayStateType::attack:
            Eguard_Attack();
            break;
        case PlayStateType::sit:
            // Having reached its post, the guard may now leave it: Eguard_Charg goes after a unit
            // only once IsBreak is set.
            IsBreak = true;
            targetAngels = Kit::GuardFacing(monter->playIdex());
            Kit::TurnToward(*monter, targetAngels);
            if (!monter->mPlayBase.expired()) monter->stateType = PlayStateType::charge;
            // A guard that is no longer at its destination, for example after a knock-back, walks
            // back through the charge state.
            if (!Kit::AtDestination(*monter)) monter->stateType = PlayStateType::charge;
            break;
        case PlayStateType::charge:
            Eguard_Charg();
            break;
        default:
            CommonState(*monter);
            break;
    }
}

// Targets are taken in a fixed order: unit, tower, fence, base. The first one present settles the
// step even if no shot starts, so a tower out of range sends the monster charging although a fence
// may be near. A unit's range is not tested here but in Attack0, after the arrow has left.
void MonterType2::Eattack_Attack() {
    if (!ATTACK) return;
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    if (!monter) return;
    Kit::Stop(*monter);
    if (const std::shared_ptr<PlayBase> unit = monter->mPlayBase.lock()) {
        Kit::Face(monter->GetTrs(), unit->GetPos());
        if (unit->mHP <= 0.0f) {
            monter->mPlayBase.reset();
            monter->stateType = PlayStateType::charge;
        } else if (Is_Attack) {
            AnimatorOnly(*monter, "Attack");
            attackType = 0;
            // Remembered because the unit may be gone when the arrow is released; Attack0 then
            // shoots at this spot.
            enemyPos = unit->GetPos();
            Is_Attack = false;
        }
        return;
    }
    if (const std::shared_ptr<JianTaBase> tower = playJianta.lock()) {
        // Exactly at range counts as too far here and for the base, while resistAttack still
        // shoots a fence at that distance.
        if (Kit::Distance(*monter, tower->GetPos()) >= monter->mAttackRang) {
            monter->stateType = PlayStateType::charge;
        } else if (Is_Attack) {
            Kit::Face(monter->GetTrs(), tower->GetPos());
            AnimatorOnly(*monter, "Attack");
            Is_Attack = false;
            attackType = 4;
        }
        return;
    }
    if (!monter->playResist.expired()) {
        resistAttack();
        return;
    }
    const std::shared_ptr<PlayGuardTower> base = monter->mPlayGuardTower.lock();
    if (!base) return;
    if (Kit::Distance(*monter, base->GetPos()) >= monter->mAttackRang) {
        monter->stateType = PlayStateType::charge;
    } else if (Is_Attack) {
        Kit::Face(monter->GetTrs(), base->GetPos());
        AnimatorOnly(*monter, "Attack");
        Is_Attack = false;
        attackType = 2;
    }
}

// Starts a shot at the fence, or goes back to charging when it is beyond range. It closes
// Is_Attack like the other attack steps, so it waits for EventEnd before the next clip.
void MonterType2::resistAttack() {
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    const std::shared_ptr<ResistBase> fence = monter ? monter->playResist.lock() : nullptr;
    if (!fence) return;
    if (Kit::Distance(*monter, fence->GetPos()) > monter->mAttackRang) {
        monter->stateType = PlayStateType::charge;
    } else if (Is_Attack) {
        Kit::Face(monter->GetTrs(), fence->GetPos());
        Anim("Attack");
        attackType = 1;
        // Attack1 falls back on this position if the fence is gone or no longer within range at
        // release.
        _playResistPos = fence->GetPos();
        Is_Attack = false;
    }
}

void MonterType2::Eguard_Attack() {
    if (!ATTACK) return;
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    if (!monter) return;
    // Raiders use the attack stance's full target order even while the side is guarding. Other
    // guards fight units only and charge again without one.
    if (monter->Is_qixi) {
        Eattack_Attack();
        return;
    }
    Kit::Stop(*monter);
    const std::shared_ptr<PlayBase> unit = monter->mPlayBase.lock();
    if (!unit) {
        monter->stateType = PlayStateType::charge;
        return;
    }
    Kit::Face(monter->GetTrs(), unit->GetPos());
    if (unit->mHP <= 0.0f) {
        monter->mPlayBase.reset();
        monter->stateType = PlayStateType::charge;
    } else if (Is_Attack) {
        Attack(0);
        enemyPos = unit->GetPos();
    }
}

// Big monsters always use a super and elites only when the draw is 0; everyone else takes the
// plain shot of the given kind. Is_Attack closes on either path, so callers need not do it.
void MonterType2::Attack(int32_t kind) {
    MonterBase* monter = GetMonterBase();
    if (monter == nullptr) return;
    const int32_t d = Random::Range(0, 3);
    if ((d == 0 && monter->Is_jingying) || monter->Is_big) {
        StartSuperAttack();
    } else {
        if (const std::shared_ptr<PlayBase> unit = monter->mPlayBase.lock())
            Kit::Face(monter->GetTrs(), unit->GetPos());
        Anim("Attack");
        attackType = kind;
    }
    Is_Attack = false;
}

// All three supers share one clip, so attackType alone tells EventGamePlay which to release: 100
// and 101 send a projectile, 102 strikes a fan.
void MonterType2::StartSuperAttack() {
    attackType = 100 + Random::Range(0, 3);
    Anim("Super0");
}

// Walks toward one point but measures range to another, which matters for the base. The wait grows
// only while in range and is kept if the monster drifts out: with a delay of 0.25 and frames of
// 0.1 seconds, the third frame in range switches to attack.
void MonterType2::RaidApproach(MonterBase& monter, const Vector3& to, const Vector3& reach) {
    Kit::HeadFor(monter, to);
    if (Kit::Distance(monter, reach) >= monter.mAttackRang) return;
    timeAttack += Time::DeltaTime();
    if (timeAttack < timeAttackRandom) return;
    monter.stateType = PlayStateType::attack;
    timeAttack = 0.0f;
    timeAttackRandom = RaidDelay();
}

void MonterType2::Eguard_Charg() {
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    if (!monter) return;
    BeakMoveSpeed();
    // At or past this z, unless the level gives the enemy a tower, everyone walks to the end
    // position first, raiders included, and targets are ignored.
    if (!LevelMessage::m_Instance()->EnemyIsTower && monter->GetPos().z >= maxAttackDistans) {
        Kit::HeadFor(*monter, monter->mEndPos);
    } else {
        const std::shared_ptr<PlayBase> unit = monter->mPlayBase.lock();
        if (monter->Is_qixi || monter->Is_tuxi) {
            if (unit) {
                RaidApproach(*monter, unit->GetPos(), unit->GetPos());
            } else if (const std::shared_ptr<ResistBase> fence = monter->playResist.lock()) {
                RaidApproach(*monter, fence->GetPos(), fence->GetPos());
            } else if (const std::shared_ptr<PlayGuardTower> base = monter->mPlayGuardTower.lock()) {
                // Walks at its own end position's x up to the base's z, so it advances in its lane
                // instead of closing on the base's centre; range is still measured to the base
                // itself.
                RaidApproach(*monter, {monter->mEndPos.x, 0.0f, base->GetPos().z}, base->GetPos());
            }
            return;
        }
        Kit::RestoreSpeed(*this, *monter);
        if (unit && IsBreak) {
            RaidApproach(*monter, unit->GetPos(), unit->GetPos());
            return;
        }
        Kit::HeadFor(*monter, monter->mEndPos);
    }
    // Only the walks to the end position get this far, since every pursuit returns earlier.
    // Arriving turns the guard to sit, where eGuardGame sets IsBreak.
    if (Kit::AtDestination(*monter)) monter->stateType = PlayStateType::sit;
}

// The release point of every attack, picked by the kind noted when the clip began. The sound plays
// for any kind, even if the chosen method then finds no target and launches nothing.
void MonterType2::EventGamePlay() {
    const MonterBase* monter = GetMonterBase();
    if (monter == nullptr) return;
    Kit::Sound("soure_gongjiansheji", monter->GetPos());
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
        case 3:
            Attack3();
            break;
        case 4:
            Attack4();
            break;
        case 100:
        case 101:
            AttackSuperSkill(attackType);
            break;
        case 102:
            AttackSuperSkill2();
            break;
        default:
            break;
    }
}

// The arrow appears at the lifted point, but Radar is given the monster's feet as the start.
// Returns false when no arrow or no Radar is available.
bool MonterType2::Shoot(MonterBase& monter, const Vector3& to, float lift) {
    const Vector3 from = monter.GetPos() + Vector3{0.0f, lift, 0.0f};
    GameObject* arrow = Kit::Place(bowGame, from);
    Radar* radar = arrow != nullptr ? arrow->GetComponent<Radar>() : nullptr;
    if (radar == nullptr) return false;
    radar->setMessage(monter.GetPos(), to, monter.mAttack, monterBase.lock(), nullptr, false);
    return true;
}

// Carries no target: it flies by its rotation, copied from the shooter, who was turned toward the
// unit when the clip began. Without a unit the copy keeps the rotation it was placed with. The
// monster must not be null.
void MonterType2::EliteArrow(const std::shared_ptr<MonterBase>& monter, bool turned) {
    GameObject* arrow = Kit::Place(MonterJingFly(), monter->GetPos());
    if (arrow == nullptr) return;
    if (turned) arrow->GetTransform()->SetRotation(monter->GetTrs()->Rotation());
    if (Radar* radar = arrow->GetComponent<Radar>()) radar->SetLiziMonter(monter);
    BehaviourKit::ReturnLater(arrow, kEliteArrowSeconds);
}

// A living target pointer gives the unit's current position, and a lost one falls back on
// enemyPos, so a started plain shot is still released. Elites send their own arrow in both cases.
void MonterType2::Attack0() {
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    if (!monter) return;
    const bool elite = monter->Is_big || monter->Is_jingying;
    if (const std::shared_ptr<PlayBase> unit = monter->mPlayBase.lock()) {
        if (elite) {
            EliteArrow(monter, true);
        } else {
            Shoot(*monter, unit->GetPos());
        }
        // Out of range by now: the arrow still flies, and the shooter closes in again.
        if (Kit::Distance(*monter, unit->GetPos()) > monter->mAttackRang) {
            monter->mPlayBase.reset();
            monter->stateType = PlayStateType::charge;
        }
    } else if (elite) {
        EliteArrow(monter, false);
    } else {
        Shoot(*monter, enemyPos);
    }
    attackIs = false;
}

void MonterType2::Attack1() {
    MonterBase* monter = GetMonterBase();
    if (monter == nullptr) return;
    const std::shared_ptr<ResistBase> fence = monter->playResist.lock();
    // The test includes the null check, so the fence is dereferenced below only when it still
    // stands.
    const bool near = fence && Kit::Distance(*monter, fence->GetPos()) < monter->mAttackRang;
    Shoot(*monter, near ? fence->GetPos() : _playResistPos);
    attackIs = false;
}

// Unlike the shots at units and fences, this one has no remembered position: if the base is gone
// or out of range at release, no arrow flies.
void MonterType2::Attack2() {
    MonterBase* monter = GetMonterBase();
    if (monter == nullptr) return;
    const std::shared_ptr<PlayGuardTower> base = monter->mPlayGuardTower.lock();
    if (!base || Kit::Distance(*monter, base->GetPos()) >= monter->mAttackRang) return;
    Shoot(*monter, base->GetPos());
    attackIs = false;
}

void MonterType2::Attack3() {
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    if (!monter) return;
    GameObject* arrow = Kit::Place(Special_attackGame, monter->GetPos() + Vector3{0.0f, kArrowLift, 0.0f});
    if (arrow == nullptr) return;
    arrow->GetTransform()->SetRotation(monter->GetTrs()->Rotation());
    if (Radar* radar = arrow->GetComponent<Radar>()) radar->SetLiziMonter(monter);
    BehaviourKit::ReturnLater(arrow, kSpecialArrowSeconds);
}

// Range was tested when the clip began and is not tested again; only the tower's disappearance
// cancels the shot.
void MonterType2::Attack4() {
    MonterBase* monter = GetMonterBase();
    if (monter == nullptr) return;
    const std::shared_ptr<JianTaBase> tower = playJianta.lock();
    if (!tower) return;
    Shoot(*monter, tower->GetPos(), kArrowLift);
    attackIs = false;
}

// Turns the monster and the projectile toward the unit, or sends the projectile straight down
// negative z when there is none. Returns null if the monster is gone or no copy could be placed,
// which callers must check.
GameObject* MonterType2::CreateSuperSkill(const GameObject* prefab) {
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    if (!monter) return nullptr;
    GameObject* copy = Kit::Place(prefab, monter->GetPos() + Vector3{0.0f, kSuperLift, 0.0f});
    if (copy == nullptr) return nullptr;
    Transform* trs = copy->GetTransform();
    Vector3 direction{0.0f, 0.0f, -1.0f};
    if (const std::shared_ptr<PlayBase> unit = monter->mPlayBase.lock()) {
        Kit::Face(monter->GetTrs(), unit->GetPos());
        Kit::Face(trs, unit->GetPos());
        const Vector3 toward = unit->GetPos() - monter->GetPos();
        // A unit standing exactly on the monster gives no direction, so the default of negative z
        // is kept.
        if (toward != Vector3::Zero()) direction = toward.Normalized();
    } else {
        trs->SetRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f));
    }
    if (Radar* radar = copy->GetComponent<Radar>()) radar->SetMonterCollider(monter, direction);
    return copy;
}

void MonterType2::AttackSuperSkill(int32_t kind) {
    GameObject* copy = CreateSuperSkill(kind == 100 ? MonterSkillSuper0() : MonterSkillSuper1());
    if (copy == nullptr) return;
    if (Radar* radar = copy->GetComponent<Radar>()) radar->SetShooterSuperState(kind, 2.0f, true);
    BehaviourKit::ReturnLater(copy, kSuperSeconds);
}

// Does nothing when the monster has no flash child. playCut also calls this to put the flash out
// when the monster is knocked flying.
void MonterType2::SwitchFanFlash(bool on) {
    if (GameObject* flash = MonterSkillSuper2()) flash->SetActive(on);
}

// Strikes at once instead of sending a projectile: every listed unit inside the fan takes damage
// scaled from the monster's attack. The flash is only for show, so a missing one does not stop the
// damage.
void MonterType2::AttackSuperSkill2() {
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    const ModeLogicBase* mode = ModeLogicManager::m_Instance()->mCurMode.get();
    if (!monter || mode == nullptr) return;
    // Switching off first gives a flash still lit from an earlier strike a fresh activation.
    SwitchFanFlash(false);
    SwitchFanFlash(true);
    // The flash goes out again for this use of the monster's object only.
    if (GameObject* flash = MonterSkillSuper2()) {
        // The callback holds only the flash reference and the pool mark, not this object or the
        // monster, because either may be gone when the delay ends.
        CoroutineHelper::Instance()->DelayRunByTime(
            kFanFlashSeconds, [flash = Ref<GameObject>(flash), use = PoolUse::Of(monter->GetObj())] {
                if (flash && use.IsCurrent()) flash->SetActive(false);
            });
    }
    // A copy: a hit may take a unit out of the list.
    const std::vector<std::shared_ptr<PlayBase>> units = mode->playBaseList;
    for (const std::shared_ptr<PlayBase>& unit : units)
        if (FightTool::FanShapeCheck(monter->GetTrs(), unit->GetPos(), kFanReach, kFanAngle))
            unit->Blood(kSuperHit * monter->mAttack, monter.get());
}

// Opens the gate for the next clip after any attack. Only the special arrow needs more: Is_Special
// must be cleared before charging, or SpecialRule would force runAttack again on the next step.
void MonterType2::EventEnd() {
    Is_Attack = true;
    if (attackType != 3) return;
    if (MonterBase* monter = GetMonterBase()) {
        monter->Is_Special = false;
        GameManager::m_Instance()->AnimtorSit(monter->GetAnimator());
        monter->stateType = PlayStateType::charge;
    }
}

void MonterType2::PlayStateTypeCut() {
    if (MonterBase* monter = GetMonterBase()) Kit::CutOnChange(*this, *monter, [this] { playCut(); });
}

// Does the entry work of the current state, so counters and gates are reset here and not in the
// state steps, which run every frame.
void MonterType2::playCut() {
    MonterBase* monter = GetMonterBase();
    if (monter == nullptr) return;
    switch (monter->stateType) {
        case PlayStateType::attack:
            // No clip starts here, as the attack step does that once it has a target. Opening the
            // gate frees a monster whose last clip was interrupted before its EventEnd.
            Is_Attack = true;
            jing_yingAttack = false;
            break;
        case PlayStateType::graud:
        case PlayStateType::sit:
        case PlayStateType::failed:
            GameManager::m_Instance()->AnimtorSit(monter->GetAnimator());
            break;
        case PlayStateType::charge:
            // Outside the all-out attack, BeakMoveSpeed takes the place of the plain walking clip.
            if (ModeLogicManager::m_Instance()->armyStateType != ArmyStateType::eAttack) {
                BeakMoveSpeed();
            } else {
                Anim("Move");
            }
            break;
        case PlayStateType::blowUp:
            Anim("JiFei");
            SwitchFanFlash(false);
            break;
        case PlayStateType::beatBack:
            // The flag turns a push back into a flight, so the flash goes out as it does for
            // blowUp.
            if (monter->IsJituiAndJifei) {
                Anim("JiFei");
                SwitchFanFlash(false);
            } else {
                Anim("JiTui");
            }
            break;
        case PlayStateType::runAttack:
            Anim("Attack");
            break;
        case PlayStateType::vertigo:
            Anim("Idle");
            // Without this reset, a second stun would start from the old sum and end on its first
            // frame.
            xuanYunTime = 0.0f;
            break;
        default:
            break;
    }
}

// Runs the attack stance's step directly, so it sets range and speed itself. It does not roll
// ATTACK, and the attack step uses the value already there.
void MonterType2::Harass() {
    MonterBase* monter = GetMonterBase();
    if (monter == nullptr) return;
    monter->mAttackRang = monter->attackNoBreakRang;
    Kit::RestoreSpeed(*this, *monter);
    attackGame();
}

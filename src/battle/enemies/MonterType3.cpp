/*
 * Drives a monster that casts area fire at units, towers, barricades and the headquarters, and
 * adds three super skills under the guard stance. Each frame Run refreshes the targets, then one
 * of the two stance steps acts on the monster's stateType: charge moves and picks targets, attack
 * starts a swing, graud waits out the cooldown. Starting a swing deals no damage; it stores a kind
 * in attackType, clears Is_Attack and plays the animation. EventGamePlay later reads attackType to
 * place the fire or super, and EventEnd sets Is_Attack again and returns to charge. The kinds
 * written at swing start must therefore match the cases in EventGamePlay.
 */
#include "battle/enemies/MonterType3.h"

#include <string>
#include <vector>

#include "battle/GameManager.h"
#include "battle/ModeLogicBase.h"
#include "battle/enemies/MonterBase.h"
#include "battle/enemies/RangedMonsterKit.h"
#include "battle/units/AnimationEvent.h"
#include "battle/units/BehaviourKit.h"
#include "battle/units/JianTaBase.h"
#include "battle/units/PlayBase.h"
#include "battle/units/PlayGuardTower.h"
#include "battle/units/Radar.h"
#include "battle/units/ResistBase.h"
#include "battle/units/SkillMessage.h"
#include "data/LevelIncreNumManager.h"
#include "data/LevelMessage.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/AssetBundle.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/CoroutineHelper.h"

using namespace engine;
using Kit = RangedMonsterKit;

namespace {

void AnimatorOnly(MonterBase& monter, const char* name) {
    GameManager::m_Instance()->AnimtorSetBool(name, monter.GetAnimator());
}

// Reads the current monster grade on each call, so a template picked through it follows the grade
// of that moment.
int32_t Level() {
    return MonterType3::TemplateIndex(LevelIncreNumManager::m_Instance()->MonsterGrade);
}

}  // namespace

int32_t MonterType3::TemplateIndex(float monsterGrade) {
    return Kit::LevelIndex(monsterGrade, 10, 0, 4, "MonterType3");
}

// Start stores the result in bowGame, so ordinary fire keeps the template picked then.
const GameObject* MonterType3::FireEffect() {
    return BehaviourKit::Template("effskillmonster_" + std::to_string(Level()), _bowGame);
}

// Looked up at each cast by the current level. k both names the template and indexes its cache
// slot, so the range TemplateIndex returns must fit the _jingYingGame array.
const GameObject* MonterType3::jingYingGame() {
    const int32_t k = Level();
    return BehaviourKit::Template("jingyingguai_fashi_" + std::to_string(k),
                                  _jingYingGame[static_cast<size_t>(k)]);
}

const GameObject* MonterType3::MonterSkillSuper0() {
    return BehaviourKit::Template("eff_super_monster3_0", _monterSuper0);
}

const GameObject* MonterType3::MonterSkillSuper1() {
    return BehaviourKit::Template("eff_super_monster3_1", _monterSuper1);
}

const GameObject* MonterType3::MonterSkillSuper2() {
    return BehaviourKit::Template("eff_super_monster3_2", _monterSuper2);
}

// True once strictly more than mAttackSpeed has passed since coolingTime. With a swing stamped at
// 10 and mAttackSpeed 2, a check at 12 still fails and one at 12.1 passes, so a larger
// mAttackSpeed means slower attacks.
bool MonterType3::Cooled() const {
    const MonterBase* monter = GetMonterBase();
    return monter != nullptr && Time::Elapsed() - coolingTime > monter->mAttackSpeed;
}

// Called once a target is in range: a mage still cooling goes to graud, and CommonState sends it
// back to charge when the wait is over.
void MonterType3::AttackOrWait(MonterBase& monter) const {
    monter.stateType = Cooled() ? PlayStateType::attack : PlayStateType::graud;
}

// Leaders and elites share the elite fire; other mages use the template cached by Start.
const GameObject* MonterType3::FireFor(const MonterBase& monter) {
    return monter.Is_big || monter.Is_jingying ? jingYingGame() : bowGame;
}

void MonterType3::Start() {
    MonterBase* monter = GetMonterBase();
    if (monter == nullptr) return;
    startRadius = monter->start_Radius;
    time = 0.0f;
    bowGame = FireEffect();
    if (Animator* anim = monter->GetAnimator()) anim->speed = 1.0f;
    // The stance speeds derive from the monster's own speed: a move speed of 3 gives 5 for
    // attackMoveSpeed and brakMoveSpeed, 2 for graudMoveSpeed and 3 for _thisMoveSpeed.
    const float move = monter->mMoveSpeed;
    attackMoveSpeed = move + 2.0f;
    brakMoveSpeed = move + 2.0f;
    graudMoveSpeed = move - 1.0f;
    _thisMoveSpeed = move;
    Is_win = true;
    Is_Attack = true;
    Anim("Move");
    Kit::ReportStats(*monter);
}

void MonterType3::Run(float SecTime) {
    UpdateForStateOB(SecTime);
    Game(SecTime);
}

// Gives the AnimationEvent component the monster's type object; a model without that component is
// skipped.
void MonterType3::SetEvent() {
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    if (!monter || monter->GetObj() == nullptr) return;
    if (AnimationEvent* events = monter->GetObj()->GetComponent<AnimationEvent>())
        events->setMessageMonter(monter->monterType);
}

void MonterType3::Game(float SecTime) {
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    if (!monter) return;
    Kit::TickTargets(*this, *monter, SecTime);
    // Gates this frame's attack: Eattack_Attack and Eguard_Attack return at once while ATTACK is
    // false. It must be set before the stance step runs.
    ATTACK = AttackRandom(SecTime);
    // The audio source is enabled only while charging, judged by the state before this frame's
    // stance step changes it.
    if (AudioSource* audio = monter->GetAudio())
        audio->SetEnabled(monter->stateType == PlayStateType::charge);
    // Restored each frame before the stance step, because the range checks below all read
    // mAttackRang.
    monter->mAttackRang = monter->attackNoBreakRang;
    Kit::Stances(
        *this, *monter, false, [this] { eGuardGame(); }, [this] { attackGame(); });
}

// Covers the states that behave alike in both stances. It returns false for attack, sit and
// charge, which the callers handle in their own switch before falling through to here.
bool MonterType3::CommonState(MonterBase& monter) {
    switch (monter.stateType) {
        case PlayStateType::graud:
            // The cooldown wait.
            Kit::Stop(monter);
            // Goes back to charge, not straight to attack, so target and range are checked again
            // after the wait.
            if (Cooled()) monter.stateType = PlayStateType::charge;
            return true;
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
        case PlayStateType::failed:
            Kit::Stop(monter);
            return true;
        case PlayStateType::vertigo:
            Kit::Stop(monter);
            // Counts up from the zero that playCut sets for this state. With a vertigoTime of 1.5,
            // the frame that brings the sum to 1.5 or more releases the monster to charge.
            xuanYunTime += Time::DeltaTime();
            if (xuanYunTime >= monter.vertigoTime) monter.stateType = PlayStateType::charge;
            return true;
        default:
            return false;
    }
}

void MonterType3::attackGame() {
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    if (!monter) return;
    // Runs before the switch so that playCut prepares the state first, for example by setting
    // Is_Attack for a new attack. A state changed inside the switch gets its animation on the next
    // step.
    PlayStateTypeCut();
    switch (monter->stateType) {
        case PlayStateType::attack:
            Eattack_Attack();
            break;
        case PlayStateType::sit:
            // This stance has no holding post, so a monster left sitting by the guard stance
            // starts moving again.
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

void MonterType3::eGuardGame() {
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    if (!monter) return;
    // Having a unit target under the guard stance raises this battle-wide flag; nothing in this
    // function lowers it.
    if (!monter->mPlayBase.expired()) ModeLogicManager::IsBreak = true;
    PlayStateTypeCut();
    switch (monter->stateType) {
        case PlayStateType::attack:
            Eguard_Attack();
            break;
        case PlayStateType::sit:
            // While holding its post the mage turns to the guard facing, and leaves for charge
            // when it gains a unit target or is no longer at its destination.
            targetAngels = Kit::GuardFacing(monter->playIdex());
            Kit::TurnToward(*monter, targetAngels);
            if (!monter->mPlayBase.expired()) monter->stateType = PlayStateType::charge;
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

// Serves one target in a fixed order: unit, arrow tower, barricade, headquarters. Each branch
// returns, so a lower target is considered only when those above it are gone. Is_Attack limits
// this to one swing until EventEnd or a new entry into attack sets it again.
void MonterType3::Eattack_Attack() {
    if (!ATTACK) return;
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    if (!monter) return;
    Kit::Stop(*monter);
    if (const std::shared_ptr<PlayBase> unit = monter->mPlayBase.lock()) {
        Kit::Face(monter->GetTrs(), unit->GetPos());
        // A dead unit is released here so the next charge step can choose another target.
        if (unit->mHP <= 0.0f) {
            monter->mPlayBase.reset();
            monter->stateType = PlayStateType::charge;
        } else if (Is_Attack) {
            AnimatorOnly(*monter, "Attack");
            attackType = 0;
            coolingTime = Time::Elapsed();
            Is_Attack = false;
        }
        return;
    }
    if (const std::shared_ptr<JianTaBase> tower = playJianta.lock()) {
        // At exactly mAttackRang the tower counts as out of reach, and the mage goes back to
        // charge to close in.
        if (Kit::Distance(*monter, tower->GetPos()) >= monter->mAttackRang) {
            monter->stateType = PlayStateType::charge;
        } else if (Is_Attack) {
            // An attack on a tower leaves the cooldown as it was.
            Kit::Face(monter->GetTrs(), tower->GetPos());
            AnimatorOnly(*monter, "Attack");
            Is_Attack = false;
            attackType = 4;
        }
        return;
    }
    // Range to the barricade is checked in Attack2, when the fire is cast, not at the start of the
    // swing.
    if (!monter->playResist.expired()) {
        resistAttack();
        return;
    }
    const std::shared_ptr<PlayGuardTower> base = monter->mPlayGuardTower.lock();
    if (!base) return;
    if (Kit::Distance(*monter, base->GetPos()) >= monter->mAttackRang) {
        monter->stateType = PlayStateType::charge;
    } else if (Is_Attack) {
        AnimatorOnly(*monter, "Attack");
        attackType = 1;
        coolingTime = Time::Elapsed();
        Is_Attack = false;
    }
}

// Does nothing while a swing is still running, so the facing and the cooldown stamp change only
// when a new one starts.
void MonterType3::resistAttack() {
    MonterBase* monter = GetMonterBase();
    const std::shared_ptr<ResistBase> fence = monter != nullptr ? monter->playResist.lock() : nullptr;
    if (!fence || !Is_Attack) return;
    Kit::Face(monter->GetTrs(), fence->GetPos());
    Anim("Attack");
    attackType = 2;
    coolingTime = Time::Elapsed();
    Is_Attack = false;
}

void MonterType3::Eguard_Attack() {
    if (!ATTACK) return;
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    if (!monter) return;
    // Raiding mages use the full target order; otherwise the guard stance attacks only a unit and
    // returns to charge without one.
    if (monter->Is_qixi || monter->Is_tuxi) {
        Eattack_Attack();
        return;
    }
    Kit::Stop(*monter);
    if (!monter->mPlayBase.expired()) {
        Attack(0);
    } else {
        monter->stateType = PlayStateType::charge;
    }
}

// Chooses between a super and an ordinary swing of the given kind. A leader gets the super
// whatever the draw; an elite gets it only when the draw is 0.
void MonterType3::Attack(int32_t kind) {
    MonterBase* monter = GetMonterBase();
    if (monter == nullptr) return;
    const int32_t d = Random::Range(0, 3);
    if ((d == 0 && monter->Is_jingying) || monter->Is_big) {
        // Is_Attack stays: while the state stays attack the super is drawn again each frame.
        StartSuperAttack();
        return;
    }
    const std::shared_ptr<PlayBase> unit = monter->mPlayBase.lock();
    if (!unit) return;
    Kit::Face(monter->GetTrs(), unit->GetPos());
    if (unit->mHP <= 0.0f) {
        monter->mPlayBase.reset();
        monter->stateType = PlayStateType::charge;
    } else if (Is_Attack) {
        Anim("Attack");
        attackType = kind;
        coolingTime = Time::Elapsed();
        Is_Attack = false;
    }
}

void MonterType3::StartSuperAttack() {
    // Yields a kind that EventGamePlay passes on to AttackSuperSkill: a draw of 0 gives 100, the
    // blast, and a draw of 2 gives 102, a projectile. coolingTime is not stamped, so a super
    // leaves the cooldown as it was.
    attackType = 100 + Random::Range(0, 3);
    Anim("Attack");
}

// Movement under the guard stance, decided by the first case that applies: far up the lane,
// raiding, behind the hold line, army falling back, then the normal approach. The order matters,
// since the early cases return before any unit target is considered.
void MonterType3::Eguard_Charg() {
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    if (!monter) return;
    BeakMoveSpeed();
    // Unless the enemy is a tower, a mage at or beyond maxAttackDistans walks to its end position
    // and ignores its targets until z drops below that limit.
    if (!LevelMessage::m_Instance()->EnemyIsTower && monter->GetPos().z >= maxAttackDistans) {
        Kit::HeadFor(*monter, monter->mEndPos);
        if (Kit::AtDestination(*monter)) monter->stateType = PlayStateType::sit;
        return;
    }
    const std::shared_ptr<PlayBase> unit = monter->mPlayBase.lock();
    if (monter->Is_qixi || monter->Is_tuxi) {
        if (unit) {
            Kit::HeadFor(*monter, unit->GetPos());
            // A raider attacks a unit as soon as it is in range, with no cooldown check; barricade
            // and headquarters go through AttackOrWait below.
            if (Kit::Distance(*monter, unit->GetPos()) < monter->mAttackRang)
                monter->stateType = PlayStateType::attack;
            return;
        }
        const std::shared_ptr<ResistBase> fence = monter->playResist.lock();
        const std::shared_ptr<PlayGuardTower> base = monter->mPlayGuardTower.lock();
        if (!fence && !base) return;
        // A barricade comes before the headquarters. Towards the headquarters the mage keeps the x
        // of its own end position: with an end x of 3 and a base at z -10 it heads for (3, 0,
        // -10). Range is still measured to the base itself.
        Kit::HeadFor(*monter, fence ? fence->GetPos() : Vector3{monter->mEndPos.x, 0.0f, base->GetPos().z});
        if (Kit::Distance(*monter, fence ? fence->GetPos() : base->GetPos()) < monter->mAttackRang)
            AttackOrWait(*monter);
        return;
    }
    if (monter->GetPos().z < kHoldZ) {
        Kit::HeadFor(*monter, monter->mEndPos);
        if (monter->GetPos() == monter->mEndPos) monter->stateType = PlayStateType::sit;
        return;
    }
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    if (battle->armyStateType == ArmyStateType::eBack) {
        // While the army falls back, a unit that has gone below kHoldZ is given up, so the mage
        // does not chase it past the line.
        if (unit && unit->GetPos().z < kHoldZ) monter->mPlayBase.reset();
        return;
    }
    Kit::RestoreSpeed(*this, *monter);
    if (unit) {
        Kit::HeadFor(*monter, unit->GetPos());
        if (Kit::Distance(*monter, unit->GetPos()) < monter->mAttackRang) {
            AttackOrWait(*monter);
        } else {
            // A unit out of range is dropped after one step towards it; unless it is targeted
            // again, the next step heads for the end position.
            monter->mPlayBase.reset();
        }
        return;
    }
    Kit::HeadFor(*monter, monter->mEndPos);
    if (Kit::AtDestination(*monter)) monter->stateType = PlayStateType::sit;
}

// Carries out the swing that was started earlier. Most handlers look up their target afresh,
// because it may have died or moved since then, in which case the cast may come to nothing.
void MonterType3::EventGamePlay() {
    switch (attackType) {
        case 0:
            Attack();
            break;
        case 1:
            Attack1();
            break;
        case 2:
            Attack2();
            break;
        case 4:
            Attack4();
            break;
        case 100:
        case 101:
        case 102:
            AttackSuperSkill(attackType);
            break;
        default:
            break;
    }
}

// Places a copy of the effect and tells its damage zone who cast it and which kind of target it is
// for. Returns null when no copy could be made; a copy without a zone is reported once and still
// returned.
GameObject* MonterType3::CastZone(const GameObject* prefab, const Vector3& at, int32_t kind) {
    GameObject* copy = Kit::Place(prefab, at);
    if (copy == nullptr) return nullptr;
    if (SkillMessage* zone = copy->GetComponent<SkillMessage>()) {
        zone->SetMonterBase(monterBase.lock(), kind);
    } else {
        BehaviourKit::ErrorOnce(
            "MonterType3:zone:" + prefab->Name(),
            "MonterType3: the fire effect '" + prefab->Name() + "' carries no damage zone");
    }
    return copy;
}

void MonterType3::Attack() {
    MonterBase* monter = GetMonterBase();
    const std::shared_ptr<PlayBase> unit = monter != nullptr ? monter->mPlayBase.lock() : nullptr;
    // Range is tested again at cast time, so a unit that walked out during the swing is spared.
    // The fire lands where the unit stands now.
    if (!unit || Kit::Distance(*monter, unit->GetPos()) > monter->mAttackRang) return;
    CastZone(FireFor(*monter), unit->GetPos(), SkillMessage::kFighters);
}

// Strikes the headquarters directly and also splashes the units around the point of impact. If the
// fire cannot be placed, neither takes damage from here.
void MonterType3::Attack1() {
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    const std::shared_ptr<PlayGuardTower> base = monter ? monter->mPlayGuardTower.lock() : nullptr;
    if (!base) return;
    const bool elite = monter->Is_big || monter->Is_jingying;
    // A leader's or elite's fire reaches the headquarters from anywhere; an ordinary mage's only in range.
    if (!elite && Kit::Distance(*monter, base->GetPos()) > monter->mAttackRang) return;
    GameObject* fire = CastZone(FireFor(*monter), base->GetPos(), SkillMessage::kBase);
    if (fire == nullptr) return;
    const Vector3 at = fire->GetTransform()->Position();
    base->Blool(monter->mAttack);
    if (const ModeLogicBase* mode = ModeLogicManager::m_Instance()->mCurMode.get()) {
        // Iterates over a copy for the same reason as Skill0Blood: Blood may change the list
        // during the loop.
        const std::vector<std::shared_ptr<PlayBase>> units = mode->playBaseList;
        for (const std::shared_ptr<PlayBase>& unit : units)
            if (Vector3::Distance(unit->GetPos(), at) < kBaseStrikeRadius)
                unit->Blood(monter->mAttack, monter.get());
    }
    Kit::Sound("soure_huoyanmufa", at);
}

void MonterType3::Attack2() {
    MonterBase* monter = GetMonterBase();
    const std::shared_ptr<ResistBase> fence = monter != nullptr ? monter->playResist.lock() : nullptr;
    if (!fence || Kit::Distance(*monter, fence->GetPos()) > monter->mAttackRang) return;
    if (GameObject* fire = CastZone(FireFor(*monter), fence->GetPos(), SkillMessage::kBarricades))
        Kit::Sound("soure_huoyanmufa", fire->GetTransform()->Position());
}

// Leaders and elites also use the ordinary fire on a tower.
void MonterType3::Attack4() {
    if (const std::shared_ptr<JianTaBase> tower = playJianta.lock())
        CastZone(bowGame, tower->GetPos(), SkillMessage::kTower);
}

// The copy starts at the origin, so the caller has to position it. bow keeps a reference to the
// latest one only.
GameObject* MonterType3::CreateSuperSkill(const GameObject* prefab) {
    GameObject* copy = Kit::Place(prefab, Vector3::Zero());
    bow = Ref<GameObject>(copy);
    return copy;
}

// Kind 100 is a delayed blast at a fixed point; 101 and 102 are projectiles whose Radar gets the
// caster and a direction. All of them work without a unit target, by falling back to the mage's
// own position or straight down the lane.
void MonterType3::AttackSuperSkill(int32_t kind) {
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    if (!monter) return;
    const std::shared_ptr<PlayBase> unit = monter->mPlayBase.lock();
    if (kind == 100) {
        GameObject* blast = CreateSuperSkill(MonterSkillSuper0());
        if (blast == nullptr) return;
        const Vector3 at = unit ? unit->GetPos() : monter->GetPos();
        blast->GetTransform()->SetPosition(at);
        // The blast lands where its effect was placed, whatever the effect's copy serves by then.
        CoroutineHelper::Instance()->DelayRunByTime(
            kBlastDelay, [weak = monterBase, at, from = monter->GetPos()] {
                if (const std::shared_ptr<MonterBase> m = weak.lock()) {
                    if (auto* mage = dynamic_cast<MonterType3*>(m->GetMonterType()))
                        mage->Skill0Blood(at, from);
                }
            });
        return;
    }
    GameObject* shot = CreateSuperSkill(kind == 101 ? MonterSkillSuper1() : MonterSkillSuper2());
    if (shot == nullptr) return;
    Transform* trs = shot->GetTransform();
    const Transform* self = monter->GetTrs();
    trs->SetPosition(monter->GetPos() + self->Forward() * kShotAhead);
    trs->SetRotation(self->Rotation());
    Vector3 direction{0.0f, 0.0f, -1.0f};
    if (unit) {
        const Vector3 toward = unit->GetPos() - monter->GetPos();
        // Normalized so distance does not affect the direction: an offset of (3, 0, -4) becomes
        // (0.6, 0, -0.8). When the unit stands exactly on the mage there is no direction to take,
        // so the default along negative z stays.
        if (toward != Vector3::Zero()) direction = toward.Normalized();
    }
    if (Radar* radar = shot->GetComponent<Radar>()) {
        radar->SetMonterCollider(monter, direction);
        radar->SetMasterSuperState(kind, true);
    }
}

// Hits the units closer to `at` than kBlastRadius at the moment the delay ends, so one that has
// left in time escapes. Those hit are thrown relative to `from`, the mage's position at the cast,
// unless they are in their super state.
void MonterType3::Skill0Blood(const Vector3& at, const Vector3& from) {
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    const ModeLogicBase* mode = ModeLogicManager::m_Instance()->mCurMode.get();
    if (!monter || mode == nullptr) return;
    // A copy: a hit may take a unit out of the list.
    const std::vector<std::shared_ptr<PlayBase>> units = mode->playBaseList;
    for (const std::shared_ptr<PlayBase>& unit : units) {
        if (Vector3::Distance(unit->GetPos(), at) >= kBlastRadius) continue;
        unit->Blood(kSuperHit * monter->mAttack, monter.get());
        if (!Kit::InSuper(*unit)) Kit::KnockFlying(*unit, from);
    }
}

// Ends a swing: without Is_Attack set again, the next pass through attack could not start another.
// Returning to charge makes the mage check target and range anew.
void MonterType3::EventEnd() {
    Is_Attack = true;
    if (MonterBase* monter = GetMonterBase()) monter->stateType = PlayStateType::charge;
}

void MonterType3::PlayStateTypeCut() {
    if (MonterBase* monter = GetMonterBase()) Kit::CutOnChange(*this, *monter, [this] { playCut(); });
}

void MonterType3::playCut() {
    MonterBase* monter = GetMonterBase();
    if (monter == nullptr) return;
    if (monter->stateType != PlayStateType::charge) {
        if (AudioSource* audio = monter->GetAudio()) audio->Stop();
    }
    switch (monter->stateType) {
        // No animation starts here, only permission for one swing; the attack functions play it
        // once they have a target.
        case PlayStateType::attack:
            Is_Attack = true;
            break;
        case PlayStateType::graud:
        case PlayStateType::sit:
        case PlayStateType::failed:
            GameManager::m_Instance()->AnimtorSit(monter->GetAnimator());
            break;
        case PlayStateType::charge:
            // Outside the army's attack stance BeakMoveSpeed takes the place of the plain move
            // animation.
            if (ModeLogicManager::m_Instance()->armyStateType != ArmyStateType::eAttack) {
                BeakMoveSpeed();
            } else {
                Anim("Move");
            }
            break;
        case PlayStateType::blowUp:
            Anim("JiFei");
            break;
        case PlayStateType::beatBack:
            Anim(monter->IsJituiAndJifei ? "JiFei" : "JiTui");
            break;
        case PlayStateType::vertigo:
            Anim("Idle");
            // The stun clock starts from zero here, or time left from an earlier stun would
            // shorten this one.
            xuanYunTime = 0.0f;
            break;
        default:
            break;
    }
}

// Runs the attack stance's step directly, whatever stance the army is in, after restoring the
// range and speed that step relies on.
void MonterType3::Harass() {
    MonterBase* monter = GetMonterBase();
    if (monter == nullptr) return;
    monter->mAttackRang = monter->attackNoBreakRang;
    Kit::RestoreSpeed(*this, *monter);
    attackGame();
}

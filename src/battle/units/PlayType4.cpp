/*
 * Drives a mage frame by frame: targets and the attack gate are refreshed, then the handler of the
 * current army order acts on the unit's state and moves it between charge, attack and graud. A
 * cast has two halves. The frame code faces the target, picks attackType, sets the Attack
 * animation and clears Is_Attack; later the clip's events place the spell through EventGamePlay
 * and allow the next cast through EventEnd. Targets are weak references locked anew in each half,
 * so a plain spell whose target has gone in between is dropped. coolingTime, stamped as a cast
 * starts, spaces the casts out.
 */
#include "battle/units/PlayType4.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "battle/GameManager.h"
#include "battle/GameModeManager.h"
#include "battle/ModeLogicBase.h"
#include "battle/enemies/MonterBase.h"
#include "battle/enemies/MonterGuardTower.h"
#include "battle/enemies/MonterType.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/interface/SkinBuffManager.h"
#include "battle/interface/TutorialManager.h"
#include "battle/units/BehaviourKit.h"
#include "battle/units/JianTaBase.h"
#include "battle/units/Radar.h"
#include "battle/units/ResistBase.h"
#include "battle/units/SkillMessage.h"
#include "data/LevelMessage.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/CoroutineHelper.h"
#include "framework/PoolManager.h"

using namespace engine;

namespace {

ModeLogicManager* Battle() {
    return ModeLogicManager::m_Instance();
}

void Flag(const char* name, PlayBase& unit) {
    GameManager::m_Instance()->AnimtorSetBool(name, nullptr, &unit);
}

// Calls hit(monster) for every monster strictly nearer than radius to pos, over a copy of the list (a
// hit may end a monster and take it off the list).
template <class Hit>
void MonstersNear(const Vector3& pos, float radius, Hit&& hit) {
    const ModeLogicBase* mode = Battle()->mCurMode.get();
    if (mode == nullptr) return;
    // The copied shared pointers also keep each monster alive until the loop ends, so one that an
    // earlier hit ended is still visited.
    const std::vector<std::shared_ptr<MonterBase>> monsters = mode->monterBaseList;
    for (const std::shared_ptr<MonterBase>& m : monsters) {
        if (Vector3::Distance(pos, m->GetPos()) < radius) hit(*m);
    }
}

// The agent radius of the unit, eased by `step` toward its new value six times 0.2 s apart.
void EaseRadius(const std::weak_ptr<PlayBase>& weak, std::function<float(float)> step) {
    // The timer holds only a weak reference, so it doesn't prolong the unit's life, and each step
    // fetches the agent again because unit or agent may be gone by then. `step` maps the current
    // radius to the next one.
    CoroutineHelper::Instance()->NewDelayRunByTime(
        PlayType4::kRadiusInterval, PlayType4::kRadiusSteps, [weak, step = std::move(step)] {
            const std::shared_ptr<PlayBase> unit = weak.lock();
            NavMeshAgent* agent = unit ? unit->GetNavMeshAgent() : nullptr;
            if (agent != nullptr) agent->SetRadius(step(agent->Radius()));
        });
}

}  // namespace

int32_t PlayType4::SpellSkin() {
    const TutorialManager* tutorial = TutorialManager::m_Instance();
    int32_t skin = 0;
    // The tutorial skin applies in tutorial steps 0 to 5; from step 6 on the HUD decides. Without
    // a HUD panel the skin stays 0.
    if (tutorial->isTutorial && tutorial->mCurtTutorialStep < kTutorialSteps) {
        skin = kTutorialSkin;
    } else if (const KUI_GamePanel* hud = KUI_GamePanel::Current()) {
        skin = hud->mCurArmyLevel[2];
    }
    if (skin >= 0 && skin <= kMaxSkin) return skin;
    // An outlying number takes the nearest skin that has an effect: 11 casts skin 8's spell, -2
    // casts skin 0's. The static flag limits the warning to the first such call, whichever mage
    // makes it.
    const int32_t kept = std::clamp(skin, 0, kMaxSkin);
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log::Warning("PlayType4: mage skin " + std::to_string(skin) + " has no spell effect; casting skin " +
                     std::to_string(kept) + "'s");
    }
    return kept;
}

const GameObject* PlayType4::MonterSkillSuper0() {
    return BehaviourKit::Template("eff_super_play3_0", _monterSuper0);
}

const GameObject* PlayType4::MonterSkillSuper1() {
    return BehaviourKit::Template("eff_super_play3_1", _monterSuper1);
}

const GameObject* PlayType4::MonterSkillSuper2() {
    return BehaviourKit::Template("eff_super_play3_2", _monterSuper2);
}

// Scales the HP and attack the unit already holds, so it expects base values and must run once per
// unit life; a second run on the same values would multiply the bonuses again.
void PlayType4::Start() {
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr) return;
    time = 0.0f;
    // Kept so that the guard order can restore this radius after the attack order has widened it.
    startRadius = unit->start_Radius;
    if (Animator* animator = unit->GetAnimator()) animator->speed = 1.0f;
    brakMoveSpeed = unit->mMoveSpeed + 2.0f;
    _thisMoveSpeed = unit->mMoveSpeed;
    bowGame = BehaviourKit::Template("effskill_" + std::to_string(SpellSkin()), _bowGame);
    Is_win = true;
    Is_Attack = true;
    const ModeLogicManager* battle = Battle();
    if (battle->CurModeType == ModeType::nomalType) {
        // The factors multiply one another. With an attack of 100, a tier factor of 1.1, the
        // double-attack boost and a skin bonus of 10, the result is 100 × 1.1 × 2 × 1.1 = 242.
        // Tier and boost count only in the normal mode, the skin bonus in every mode.
        unit->mAttack *= BehaviourKit::TierFactor(battle->BianQiangNum4, kAttackTiers);
        if (battle->DoubleVideo_attack) unit->mAttack *= 2.0f;
    }
    Flag("Move", *unit);
    const SkinBuffManager* skins = SkinBuffManager::m_Instance();
    // Skin bonuses are percentages: 20 turns 500 HP into 600. The current HP is filled afterwards,
    // so the mage starts with the raised maximum.
    unit->mMaxHP = unit->mMaxHP * (100.0f + skins->mSkinArmy2Hp) / 100.0f;
    unit->mHP = unit->mMaxHP;
    unit->mAttack = unit->mAttack * (100.0f + skins->mSkinArmy2Attack) / 100.0f;
}

// The null check here also covers Game and the order handlers below it, several of which use the
// unit without testing it.
void PlayType4::Run(float SecTime) {
    PlayType::Run(SecTime);
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr) return;
    BehaviourKit::SwitchAgentOn(*unit);
    Game(SecTime);
}

void PlayType4::Game(float SecTime) {
    PlayBase* unit = GetPlayBase();
    BehaviourKit::TickTargets(*this, *unit, SecTime);
    // The gate for this frame: while it is false, both attack handlers return before they turn,
    // cast or change state.
    ATTACK = AttackRandom(SecTime);
    BehaviourKit::Voice(*unit, "sound_zhengtai1");
    BehaviourKit::LoopWhileCharging(*unit);
    BehaviourKit::WinWhenBaseFalls(*unit);

    const ArmyStateType order = Battle()->armyStateType;
    // Under any other order no state handler runs, so the unit's state stays as it is.
    if (order != ArmyStateType::eGuard && order != ArmyStateType::eAttack) return;
    // Must come before the handlers, which rely on the state and IsBreak that a new order sets.
    if (order != lastArmyStateType) ApplyOrder(order);
    if (order == ArmyStateType::eGuard) {
        // A guarding mage that has gone beyond the guard line forgets its monster, so its charge
        // state takes it back to the slot instead of further out.
        if (unit->GetPos().z > Battle()->playGraudZ) unit->mMonterBase.reset();
        unit->mAttackRang = unit->GetAttackNoBreak();
        eGuardGame();
    } else {
        unit->mAttackRang = unit->GetAttackNoBreak();
        attackGame();
    }
}

void PlayType4::ApplyOrder(ArmyStateType order) {
    PlayBase* unit = GetPlayBase();
    if (NavMeshAgent* agent = unit->GetNavMeshAgent()) agent->SetSpeed(unit->mMoveSpeed);
    lastArmyStateType = order;
    if (order == ArmyStateType::eGuard) {
        // This step ignores the current radius: the first run already restores the starting value
        // and the later ones repeat it.
        EaseRadius(playBase, [radius = startRadius](float) { return radius; });
        // Whatever the mage was doing, charge makes it choose again between a chase and its slot.
        unit->stateType = PlayStateType::charge;
        return;
    }
    IsBreak = false;
    // Grows by 0.02 per step up to playRadius, at most 0.12 in all. From 0.30 with a limit of 0.35
    // the steps give 0.32, 0.34, 0.35 and then stay there.
    EaseRadius(playBase,
               [limit = playRadius](float radius) { return std::min(radius + kRadiusGrowth, limit); });
}

bool PlayType4::Cooled() const {
    // mAttackSpeed is the wait between casts, not a rate, so a larger value makes a slower mage.
    // The time counts from the start of the last cast, not from its end.
    return Time::Elapsed() - coolingTime > GetPlayBase()->mAttackSpeed;
}

void PlayType4::attackGame() {
    // Runs before the switch, so a state set by a handler in the previous frame gets its animation
    // before it is acted on.
    PlayStateTypeCut();
    PlayBase* unit = GetPlayBase();
    switch (unit->stateType) {
        case PlayStateType::attack:
            Eattack_Attack();
            break;
        case PlayStateType::graud:
            BehaviourKit::Stop(*unit);
            // Waiting leads back to charge rather than straight to attack, so the target and its
            // distance are judged again before the next cast.
            if (Cooled()) unit->stateType = PlayStateType::charge;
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

void PlayType4::eGuardGame() {
    PlayStateTypeCut();
    PlayBase* unit = GetPlayBase();
    switch (unit->stateType) {
        case PlayStateType::attack:
            Eguard_Attack();
            break;
        case PlayStateType::graud:
            // Without a target there is nothing to wait for, so the mage leaves at once, even if
            // its interval is still running.
            if (unit->mMonterBase.expired()) {
                unit->stateType = PlayStateType::charge;
            } else {
                BehaviourKit::Stop(*unit);
                if (Cooled()) unit->stateType = PlayStateType::charge;
            }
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

void PlayType4::CommonState() {
    PlayBase* unit = GetPlayBase();
    switch (unit->stateType) {
        case PlayStateType::death:
            unit->Dead();
            break;
        case PlayStateType::win:
            WinGame();
            break;
        case PlayStateType::blowUp:
            BlowUp();
            break;
        case PlayStateType::beatBack:
            BeatBack();
            break;
        case PlayStateType::failed:
            BehaviourKit::Stop(*unit);
            break;
        default:
            break;
    }
}

// Chooses the target in a fixed order: monster, arrow tower, barricade, enemy base. The first one
// present decides the frame, even when it is out of range or a cast is still running; later ones
// are then not looked at.
void PlayType4::Eattack_Attack() {
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr || !ATTACK) return;
    BehaviourKit::Stop(*unit);
    const auto inRange = [&](const Vector3& p) {
        return Vector3::Distance(unit->GetPos(), p) < unit->mAttackRang;
    };
    if (const std::shared_ptr<MonterBase> monster = unit->mMonterBase.lock()) {
        BehaviourKit::Face(*unit, monster->GetPos());
        // A monster can be out of HP and still exist, so a successful lock alone doesn't make it a
        // target.
        if (monster->Hp <= 0.0f) {
            unit->mMonterBase.reset();
            unit->stateType = PlayStateType::charge;
        } else if (Is_Attack) {
            Attack(kSpellMonster);
        }
        return;
    }
    // Structures are targets only in levels with EnemyIsTower set; elsewhere a mage without a
    // monster goes back to charging.
    if (!LevelMessage::m_Instance()->EnemyIsTower) {
        unit->stateType = PlayStateType::charge;
        return;
    }
    if (const std::shared_ptr<JianTaBase> tower = monterJianta.lock()) {
        if (!inRange(tower->GetPos())) {
            unit->stateType = PlayStateType::charge;
        } else if (Is_Attack) {
            BehaviourKit::Face(*unit, tower->GetPos());
            GameManager::m_Instance()->AnimtorSetBool("Attack", unit->GetAnimator());
            Is_Attack = false;
            attackType = kSpellTower;
        }
        return;
    }
    bool cast = false;
    // The barricade is cast on without a distance test here, unlike the tower and the base.
    if (const std::shared_ptr<ResistBase> resist = unit->playResist.lock()) {
        if (Is_Attack) {
            Flag("Attack", *unit);
            BehaviourKit::Face(*unit, resist->GetPos());
            attackType = kSpellBarricade;
            cast = true;
        }
    } else {
        const std::shared_ptr<MonterGuardTower> base = unit->mMonterGuardBase.lock();
        // A base that is gone or out of range sends the mage back to charge, to walk closer.
        if (!base || !inRange(base->GetPos())) {
            unit->stateType = PlayStateType::charge;
        } else if (Is_Attack) {
            Flag("Attack", *unit);
            BehaviourKit::Face(*unit, base->GetPos());
            attackType = kSpellBase;
            cast = true;
        }
    }
    if (cast) {
        // Common to the barricade and base casts; a monster cast does the same in Attack(type).
        // Is_Attack stays false until the clip ends, which keeps later frames from starting a
        // second cast over the first.
        coolingTime = Time::Elapsed();
        Is_Attack = false;
    }
}

// Under the guard order monsters are the only targets; a dead or missing one ends the attack.
void PlayType4::Eguard_Attack() {
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr || !ATTACK) return;
    BehaviourKit::Stop(*unit);
    const std::shared_ptr<MonterBase> monster = unit->mMonterBase.lock();
    if (monster && monster->Hp > 0.0f) {
        BehaviourKit::Face(*unit, monster->GetPos());
        if (Is_Attack) Attack(kSpellMonster);
        return;
    }
    unit->mMonterBase.reset();
    unit->stateType = PlayStateType::charge;
}

void PlayType4::Eguard_Charg() {
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr) return;
    BeakMoveSpeed();
    if (unit->mMonterBase.expired()) {
        // Each chase starts with a full allowance, since the clock is cleared whenever there is no
        // target.
        eGuardTime = 0.0f;
    } else {
        // Counted per tick, not per second: a chase lasts 100 ticks whatever the frame rate.
        eGuardTime += kChaseStep;
        if (eGuardTime >= kChaseLimit) {
            // With the target dropped, the lock below yields null and the mage turns back to its
            // slot in this same tick.
            unit->mMonterBase.reset();
            eGuardTime = 0.0f;
        }
    }
    const std::shared_ptr<MonterBase> monster = unit->mMonterBase.lock();
    // Having a target isn't enough: while IsBreak is false the mage keeps to its slot.
    if (monster && IsBreak) {
        BehaviourKit::RestoreSpeed(*this, *unit);
        BehaviourKit::HeadFor(*unit, monster->GetPos());
        // In range, the interval decides. With mAttackSpeed at 2 and the last cast 1.5 ago, the
        // mage stands in graud; once more than 2 have passed it returns to charge and, if still in
        // range, attacks.
        if (Vector3::Distance(unit->GetPos(), monster->GetPos()) < unit->mAttackRang)
            unit->stateType = Cooled() ? PlayStateType::attack : PlayStateType::graud;
        return;
    }
    BehaviourKit::ReturnToSlot(*this, *unit);
}

void PlayType4::Attack(int32_t type) {
    PlayBase* unit = GetPlayBase();
    const std::shared_ptr<MonterBase> monster = unit->mMonterBase.lock();
    if (!monster) return;
    BehaviourKit::Face(*unit, monster->GetPos());
    if (monster->Hp <= 0.0f) {
        unit->mMonterBase.reset();
        unit->stateType = PlayStateType::charge;
        return;
    }
    Flag("Attack", *unit);
    coolingTime = Time::Elapsed();
    Is_Attack = false;
    // The elite test comes first, so only elite mages draw a number. The super spell replaces the
    // plain one and uses the same interval and the same clip events.
    if (unit->Is_jingying && Random::Range(0, 3) == 0) {
        StartSuperAttack();
    } else {
        attackType = type;
    }
}

void PlayType4::StartSuperAttack() {
    // The draw is added to 100 and gives 100, 101 or 102, so the three super constants must stay
    // consecutive and in this order.
    attackType = kSuperBlast + Random::Range(0, 3);
    Flag("Attack", *GetPlayBase());
}

void PlayType4::EventGamePlay() {
    if (GetPlayBase() == nullptr) return;
    // attackType was fixed when the cast started, so the spell matches that choice even if the
    // mage's targets have changed since. A value without a case casts nothing.
    switch (attackType) {
        case kSpellMonster:
            Attack();
            break;
        case kSpellBase:
            Attack1();
            break;
        case kSpellBarricade:
            Attack2();
            break;
        case kSpellTower:
            Attack4();
            break;
        case kSuperBlast:
        case kSuperShot1:
        case kSuperShot2:
            AttackSuperSkill(attackType);
            break;
        default:
            break;
    }
}

GameObject* PlayType4::CastZone(const Vector3& at, int32_t kind) {
    GameObject* copy = bowGame != nullptr ? PoolManager::Instance()->Spawn(bowGame) : nullptr;
    if (copy == nullptr) return nullptr;
    copy->GetTransform()->SetPosition(at);
    if (SkillMessage* zone = copy->GetComponent<SkillMessage>()) {
        zone->SetPlayBase(playBase.lock(), kind);
    } else {
        // The effect's name is part of the key, so each faulty effect is reported once. The copy
        // is still returned and the sound still plays, only without a zone.
        BehaviourKit::ErrorOnce("zone:" + bowGame->Name(), "PlayType4: the spell effect '" + bowGame->Name() +
                                                               "' carries no damage zone");
    }
    GameModeManager::m_Instance()->PlayAudio("soure_leidianmofa", at, true, false, 1.0f);
    return copy;
}

void PlayType4::Attack() {
    PlayBase* unit = GetPlayBase();
    const std::shared_ptr<MonterBase> monster = unit->mMonterBase.lock();
    if (!monster) return;
    // The spell is placed where the monster stands now, before the range test, so a monster that
    // ran out of range during the cast is still struck at and only then given up.
    CastZone(monster->GetPos(), SkillMessage::kFighters);
    if (Vector3::Distance(unit->GetPos(), monster->GetPos()) > unit->mAttackRang) {
        unit->mMonterBase.reset();
        unit->stateType = PlayStateType::charge;
    }
}

void PlayType4::Attack1() {
    PlayBase* unit = GetPlayBase();
    const std::shared_ptr<MonterGuardTower> base = unit->mMonterGuardBase.lock();
    if (!base) return;
    const GameObject* effect = CastZone(base->GetPos(), SkillMessage::kBase);
    // The strike is centred on the placed effect; when none could be spawned, the base's position
    // serves, so nearby monsters are hit either way.
    const Vector3 at = effect != nullptr ? effect->GetTransform()->Position() : base->GetPos();
    const float attack = unit->mAttack;
    // A direct hit with the full attack, dealt at once and separately from the effect's zone.
    MonstersNear(at, kBaseStrikeRadius, [&](MonterBase& m) { m.Blood(attack, unit); });
}

void PlayType4::Attack2() {
    if (const std::shared_ptr<ResistBase> resist = GetPlayBase()->playResist.lock())
        CastZone(resist->GetPos(), SkillMessage::kBarricades);
}

void PlayType4::Attack4() {
    PlayBase* unit = GetPlayBase();
    const std::shared_ptr<JianTaBase> tower = monterJianta.lock();
    if (!tower) return;
    CastZone(tower->GetPos(), SkillMessage::kTower);
    // As with a monster, the spell is placed first; a tower now out of range is then released and
    // the mage charges again.
    if (Vector3::Distance(unit->GetPos(), tower->GetPos()) > unit->mAttackRang) {
        monterJianta.reset();
        unit->stateType = PlayStateType::charge;
    }
}

void PlayType4::AttackSuperSkill(int32_t type) {
    const std::shared_ptr<PlayBase> unit = playBase.lock();
    const GameObject* prefab = type == kSuperBlast   ? MonterSkillSuper0()
                               : type == kSuperShot1 ? MonterSkillSuper1()
                                                     : MonterSkillSuper2();
    GameObject* copy = prefab != nullptr ? PoolManager::Instance()->Spawn(prefab) : nullptr;
    if (copy == nullptr) return;
    // Must be set before Skill1Blood, which takes the shot from `bow` rather than as a parameter.
    bow = Ref<GameObject>(copy);
    Transform* trs = copy->GetTransform();
    if (type == kSuperBlast) {
        const std::shared_ptr<MonterBase> monster = unit->mMonterBase.lock();
        // If the target vanished during the cast, the blast goes off at the mage's own position.
        trs->SetPosition(monster ? monster->GetPos() : unit->GetPos());
        // The blast lands where the effect was placed, whatever its target does in the meantime.
        CoroutineHelper::Instance()->DelayRunByTime(kBlastDelay, [unit, at = trs->Position()] {
            const float damage = unit->mAttack * kBlastShare;
            MonstersNear(at, kBlastRadius, [&](MonterBase& m) {
                m.Blood(damage, unit.get());
                const MonterType* behaviour = m.GetMonterType();
                // Monsters in a super state take the damage but aren't knocked back.
                if (behaviour != nullptr && behaviour->isSuperState) return;
                // Points from the mage to the monster, so the push leads away from the mage and
                // not from the centre of the blast.
                m.BreakV3 = m.GetPos() - unit->GetPos();
                m.IsJituiAndJifei = true;
                m.stateType = PlayStateType::beatBack;
            });
        });
        return;
    }
    if (const Transform* own = unit->GetTrs()) {
        // Two units ahead along the mage's facing and turned the same way.
        trs->SetPosition(own->Position() + own->Forward() * kShotAhead);
        trs->SetRotation(own->Rotation());
    }
    Skill1Blood();
}

void PlayType4::Skill1Blood() {
    const std::shared_ptr<PlayBase> unit = playBase.lock();
    Radar* radar = bow ? bow->GetComponent<Radar>() : nullptr;
    if (radar == nullptr) {
        BehaviourKit::ErrorOnce("shot:" + (bow ? bow->Name() : std::string()),
                                "PlayType4: the super shot carries no shot component; it does nothing");
        return;
    }
    // The fallback heading, towards -z, serves when there is no target or it stands exactly on the
    // mage, where the difference is a zero vector with no direction to normalise.
    Vector3 direction{0.0f, 0.0f, -1.0f};
    if (const std::shared_ptr<MonterBase> monster = unit->mMonterBase.lock();
        monster && monster->GetPos() != unit->GetPos())
        direction = (monster->GetPos() - unit->GetPos()).Normalized();
    radar->SetCollider(unit, direction);
    radar->SetMasterSuperState(attackType, false);
}

// Charge is the common way out of every cast: there the mage finds out again whether to walk, wait
// or attack.
void PlayType4::EventEnd() {
    Is_Attack = true;
    if (PlayBase* unit = GetPlayBase()) unit->stateType = PlayStateType::charge;
}

void PlayType4::EndGame() {
    Is_Attack = true;
}

void PlayType4::SetEvent() {
    if (PlayBase* unit = GetPlayBase()) BehaviourKit::BindClipEvents(*unit);
}

void PlayType4::playCut() {
    PlayBase* unit = GetPlayBase();
    // A unit without HP keeps its pose, so a late state change or a resume can't animate it.
    if (unit == nullptr || unit->mHP <= 0.0f) return;
    switch (unit->stateType) {
        case PlayStateType::attack:
            // Entering attack only permits a cast; the animation is set by the cast itself. This
            // also frees a mage whose previous cast was broken off before its end event.
            Is_Attack = true;
            break;
        case PlayStateType::graud:
        case PlayStateType::sit:
        case PlayStateType::failed:
            GameManager::m_Instance()->AnimtorSit(unit->GetAnimator());
            break;
        case PlayStateType::charge:
            if (Battle()->armyStateType == ArmyStateType::eAttack) {
                Flag("Move", *unit);
            } else {
                BeakMoveSpeed();
            }
            break;
        case PlayStateType::blowUp:
            Flag("JiFei", *unit);
            break;
        case PlayStateType::beatBack:
            // A monster hit that both pushes and lifts uses the same clip as blowUp; a plain push
            // has its own.
            Flag(unit->IsJituiAndJifei ? "JiFei" : "JiTui", *unit);
            break;
        default:
            break;
    }
}

void PlayType4::PlayStateTypeCut() {
    if (PlayBase* unit = GetPlayBase()) BehaviourKit::CutOnChange(*this, *unit, [this] { playCut(); });
}

void PlayType4::PauseTypeCut() {
    // Skips the change test of PlayStateTypeCut, because after a pause the state is the same but
    // its animation has to be set again.
    playCut();
}

/*
 * Drives a monster that fights with close blows. Run advances the watchdog and then Game, which
 * refreshes the targets, reach and speeds and hands the frame to attackGame or eGuardGame by
 * stance. Those two switch on the monster's stateType and move it on; PlayStateTypeCut compares it
 * with the state last seen and starts the matching clip. The clip then reports back: StartEvent
 * shows the effect, EventGamePlay lands the hit, EventEnd frees the next swing. attackType ties
 * the two halves together, so it must be set whenever an attack clip is requested. Start has to
 * run first, because later frames work from the speeds, radius and ray distance it records.
 */
#include "battle/enemies/MonterType1.h"

#include <string>
#include <vector>

#include "battle/GameManager.h"
#include "battle/GameModeManager.h"
#include "battle/ModeLogicBase.h"
#include "battle/enemies/MonterBase.h"
#include "battle/units/AnimationEvent.h"
#include "battle/units/BehaviourKit.h"
#include "battle/units/JianTaBase.h"
#include "battle/units/PlayBase.h"
#include "battle/units/PlayGuardTower.h"
#include "battle/units/PlayType.h"
#include "battle/units/Radar.h"
#include "battle/units/ResistBase.h"
#include "data/LevelIncreNumManager.h"
#include "data/LevelMessage.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/PoolUse.h"
#include "engine/scene/Transform.h"
#include "framework/CoroutineHelper.h"
#include "framework/Extension.h"
#include "framework/PoolManager.h"

using namespace engine;

namespace {

// Multiplied by the frame time to give the Slerp fraction: at 0.02 s a frame, a monster turns 10 %
// of the angle still left, so it slows as it nears the heading.
constexpr float kTurnRate = 5.0f;
// A sitting monster pushed farther than this from mEndPos walks back; a smaller shift is
// tolerated, so slight jostling does not restart the walk.
constexpr float kSlotSlack = 0.4f;
// A guarding monster chases a unit no deeper than this into the player's half.
constexpr float kChaseUntilZ = 50.0f;
// A guarding monster leaves a unit target that stands beyond this for the charge.
constexpr float kFarTargetZ = 65.0f;
// Six steps of 0.02, one each 0.2 s, add at most 0.12 to the agent radius in about 1.2 s.
constexpr float kRadiusStep = 0.02f;
constexpr float kRadiusEvery = 0.2f;
constexpr int32_t kRadiusSteps = 6;
// Both factors multiply mAttack: with an attack of 100, a super hit takes 120 and a heavy one 150.
constexpr float kSuperHit = 1.2f;
constexpr float kHeavyHit = 1.5f;

// The sword monster's eleven effect children (field, child name).
struct EffectChild {
    // A pointer to member, so Start can fill the fields in one loop; a new effect needs its field
    // and one more row in the table.
    Ref<GameObject> MonterType1::*field;
    const char* name;
};
constexpr EffectChild kEffects[] = {
    {&MonterType1::eff_attack1, "eff_attack"},  {&MonterType1::eff_attack1_1, "eff_attack_1"},
    {&MonterType1::eff_attack6, "eff_attack6"}, {&MonterType1::eff_attack6_1, "eff_attack6_1"},
    {&MonterType1::eff_attack7, "eff_attack7"}, {&MonterType1::eff_attack7_1, "eff_attack7_1"},
    {&MonterType1::eff_attack8, "eff_attack8"}, {&MonterType1::eff_attack8_1, "eff_attack8_1"},
    {&MonterType1::eff_super_0, "eff_super_0"}, {&MonterType1::eff_super_1, "eff_super_1"},
    {&MonterType1::eff_super_2, "eff_super_2"},
};

float Distance(const MonterBase& monter, const Vector3& p) {
    return Vector3::Distance(monter.GetPos(), p);
}

// Halts the monster by making its own position the destination. The agent stays enabled, so a
// later HeadFor takes effect without AgentOn.
void Stop(MonterBase& monter) {
    if (NavMeshAgent* agent = monter.GetNavMeshAgent()) agent->SetDestination(monter.GetPos());
}

void HeadFor(MonterBase& monter, const Vector3& p) {
    if (NavMeshAgent* agent = monter.GetNavMeshAgent()) agent->SetDestination(p);
}

void AgentSpeed(MonterBase& monter, float speed) {
    if (NavMeshAgent* agent = monter.GetNavMeshAgent()) agent->SetSpeed(speed);
}

void AgentOn(MonterBase& monter) {
    if (NavMeshAgent* agent = monter.GetNavMeshAgent(); agent != nullptr && !agent->Enabled())
        agent->SetEnabled(true);
}

void AgentRadius(MonterBase& monter, float radius) {
    if (NavMeshAgent* agent = monter.GetNavMeshAgent()) agent->SetRadius(radius);
}

// Turns about the vertical axis to look at p.
void Face(Transform* trs, const Vector3& p) {
    if (trs == nullptr) return;
    // The target's height is replaced by the transform's own, so the model does not tilt toward a
    // higher or lower target.
    const Vector3 flat{p.x, trs->Position().y, p.z};
    // A point that coincides with the transform gives no direction to look in, so the rotation is
    // kept.
    if (flat != trs->Position()) trs->LookAt(flat);
}

void Sound(const char* name, const MonterBase& monter) {
    GameModeManager::m_Instance()->PlayAudio(name, monter.GetPos(), true, false, 1.0f);
}

// The hit sound of a blow: "soure_jizhong" for a draw 0-5 of 0-9, "soure_pengzhuang" otherwise.
void HitSound(const MonterBase& monter) {
    Sound(Random::Range(0, 10) <= 5 ? "soure_jizhong" : "soure_pengzhuang", monter);
}

// A unit in its super state still takes damage, but the callers use this to spare it the flying
// knock. A unit without a behaviour counts as not in super.
bool InSuper(const PlayBase& unit) {
    const PlayType* behaviour = unit.GetPlayType();
    return behaviour != nullptr && behaviour->isSuperState;
}

// Knocks the unit back from the monster: flying along the knock vector, or a short push.
void Knock(PlayBase& unit, const MonterBase& monter, bool flying) {
    // The vector runs from the monster to the unit, so it points away from the blow. Both kinds of
    // knock share the beatBack state; IsJituiAndJifei is what tells them apart.
    unit.BreakV3 = unit.GetPos() - monter.GetPos();
    unit.IsJituiAndJifei = flying;
    unit.stateType = PlayStateType::beatBack;
}

// Headquarters count as gone once the weak pointer has expired or the model is missing; a charging
// monster in attackGame then stops advancing.
bool BaseStands(const MonterBase& monter) {
    const std::shared_ptr<PlayGuardTower> base = monter.mPlayGuardTower.lock();
    return base && base->GetObj() != nullptr;
}

// Switches an effect on and off again `seconds` later; `restart` switches it off first.
void ShowFor(const Ref<GameObject>& effect, float seconds, bool restart) {
    if (!effect) return;
    // Switching off first makes an effect still showing from the previous swing begin again;
    // without it SetActive(true) would change nothing.
    if (restart) effect->SetActive(false);
    effect->SetActive(true);
    // The lambda holds its own copy of the reference and tests it again, because the model may be
    // gone when the delay ends.
    CoroutineHelper::Instance()->DelayRunByTime(seconds, [effect] {
        if (effect) effect->SetActive(false);
    });
}

}  // namespace

// Maps the level to a template in bands of 15 after dropping the fraction: 14 gives 0, 29.9 gives
// 29 / 15 = 1, and 30 and above give 2.
int32_t MonterType1::TemplateIndex(float monsterGrade) {
    const int32_t n = static_cast<int32_t>(monsterGrade);
    const int32_t index = n < 45 ? n / 15 : 2;
    // Integer division rounds toward zero, so -14 still gives 0; from -15 down the index is
    // negative, which is reported and replaced by 0.
    if (index < 0 || index > 2) {
        BehaviourKit::ErrorOnce("MonterType1:grade",
                                "MonterType1: monster level " + std::to_string(n) +
                                    " gives no run-through template; the nearest is used");
        return index < 0 ? 0 : 2;
    }
    return index;
}

// Start stores the result, so a grade that rises later does not change the template of a monster
// already started.
const GameObject* MonterType1::Eff_attack6_monster() {
    const int32_t i = TemplateIndex(LevelIncreNumManager::m_Instance()->MonsterGrade);
    return BehaviourKit::Template("eff_attack6_monster_" + std::to_string(i), _eff_attack6_monster);
}

void MonterType1::Start() {
    MonterBase* monter = GetMonterBase();
    if (monter == nullptr) return;
    time = 0.0f;
    startRadius = monter->start_Radius;
    // Kept as the unscaled value: Game overwrites mRayDistans each frame, so the original must be
    // taken before the first one.
    startRayDis = monter->mRayDistans;
    // The speeds derive from the monster's own: a move speed of 5 gives 9 for the crash, 7 for
    // brakMoveSpeed, 4 for graudMoveSpeed and 5 as the value to restore.
    const float move = monter->mMoveSpeed;
    attackMoveSpeed = move + 4.0f;
    brakMoveSpeed = move + 2.0f;
    graudMoveSpeed = move - 1.0f;
    _thisMoveSpeed = move;
    Is_win = true;
    Anim("Move");
    IsRun_Attack = false;
    eff_attack6_armyGame = Eff_attack6_monster();
    GameObject* obj = monter->GetObj();
    for (const EffectChild& child : kEffects) {
        Transform* found = obj != nullptr ? Extension::ExtFindChild(obj, child.name) : nullptr;
        // A missing child leaves the field empty, which ShowFor accepts; the fight itself does not
        // depend on the effects.
        if (found == nullptr && obj != nullptr)
            BehaviourKit::ErrorOnce("MonterType1:" + obj->Name() + "/" + child.name,
                                    "MonterType1: model '" + obj->Name() + "' has no effect '" + child.name +
                                        "'; the attack plays without it");
        this->*child.field = Ref<GameObject>(found != nullptr ? found->GetGameObject() : nullptr);
        if (const Ref<GameObject>& effect = this->*child.field) effect->SetActive(false);
    }
    jing_yingAttack = false;
    Is_cashfangshou = true;
    isSuperState = false;
    // These monsters are marked for a run-through, but jing_yingAttack holds it back until they
    // first enter the attack state, where playCut clears the flag. Without it RunThroughRule would
    // fire on the first frame.
    if (monter->Is_big || monter->Is_jingying) {
        monter->Is_Special = true;
        jing_yingAttack = true;
    }
    ModeLogicManager::m_Instance()->monterAttackHpSpeed(monter->type, static_cast<int32_t>(monter->mAttack),
                                                        static_cast<int32_t>(monter->mMaxHp),
                                                        monter->mAttackSpeed, monter->mMoveSpeed);
}

void MonterType1::Run(float SecTime) {
    UpdateForStateOB(SecTime);
    Game(SecTime);
}

void MonterType1::SetEvent() {
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    if (!monter || monter->GetObj() == nullptr) return;
    if (AnimationEvent* events = monter->GetObj()->GetComponent<AnimationEvent>())
        events->setMessageMonter(monter->monterType);
}

void MonterType1::Game(float SecTime) {
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    if (!monter) return;
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    // Checked ahead of the state machines, so a state that a knock or a target change wrote since
    // the last frame cannot keep a monster without health alive. Its two retarget clocks stop as
    // well.
    if (monter->Hp <= 0.0f) {
        monter->stateType = PlayStateType::death;
    } else {
        if (monter->stateType != PlayStateType::death) time += SecTime;
        newtime += SecTime;
    }
    thisJianta();
    // The barricade is chosen less often than the unit. The clock goes back to zero rather than
    // carrying the excess over, so the real interval is 1.5 s rounded up to a frame.
    if (newtime >= newmaxTime) {
        playResist();
        newtime = 0.0f;
    }
    if (time >= maxTime) {
        thisMonter();
        time = 0.0f;
    }
    // Attack speed scales the clip, and with it the moments of the hit and end events. Other
    // states need the reset to 1, or walking and knock clips would keep the attack's pace.
    if (Animator* anim = monter->GetAnimator())
        anim->speed = monter->stateType == PlayStateType::attack ? monter->mAttackSpeed : 1.0f;
    // Computed from startRayDis each time, so the halving does not pile up: 20 becomes 10 and
    // stays 10 until the player's army attacks.
    monter->mRayDistans = battle->armyStateType != ArmyStateType::eAttack ? startRayDis * 0.5f : startRayDis;
    // Taken once per frame and read by both attack handlers, which do nothing until it is true.
    ATTACK = AttackRandom(SecTime);
    // Reach is 1 while a unit or barricade is targeted and 1.5 otherwise, which covers the arrow
    // tower and the headquarters.
    monter->mAttackRang = !monter->mPlayBase.expired() || !monter->playResist.expired() ? 1.0f : 1.5f;
    if (AudioSource* audio = monter->GetAudio())
        audio->SetEnabled(monter->stateType == PlayStateType::charge);

    const MonterStateType stance = battle->monterStateType;
    if (stance == MonterStateType::eGuard) {
        // A harasser ignores the guard stance and fights through attackGame. It returns before the
        // stance comparison, so lastArmyStateType stays as it was.
        if (monter->IsSaoRao) {
            Harass();
            return;
        }
        // True for the first guard frame after an attack stance. A new monster starts with eGuard
        // recorded, so it skips this block.
        if (stance != lastArmyStateType) {
            AgentSpeed(*monter, monter->mMoveSpeed);
            lastArmyStateType = stance;
            AgentRadius(*monter, startRadius);
            // Makes Eguard_Charg ignore unit targets until the monster has sat down in its slot,
            // so the line re-forms before it chases again.
            IsBreak = false;
        }
        // A guard that has gone below monterGraudZ lets its unit go and so turns back; an Is_qixi
        // monster keeps it.
        if (monter->GetPos().z < battle->monterGraudZ && !monter->Is_qixi) monter->mPlayBase.reset();
        eGuardGame();
        return;
    }
    if (stance != lastArmyStateType) {
        AgentSpeed(*monter, monter->mMoveSpeed);
        lastArmyStateType = stance;
        // Restarts the crash clock, so the waiting time counts from the moment the attack stance
        // begins.
        lastTime = Time::Elapsed();
        // The monsters spread out as they set off: the agent grows to its attack radius in six steps.
        const std::weak_ptr<MonterBase> weak = monter;
        // The model is pooled and may serve another monster before the six steps are over; the use
        // token stops the growth then. The weak pointer keeps the timer from prolonging the
        // monster's life.
        const PoolUse use = PoolUse::Of(monter->GetObj());
        const float cap = playRadius;
        CoroutineHelper::Instance()->NewDelayRunByTime(kRadiusEvery, kRadiusSteps, [weak, use, cap] {
            const std::shared_ptr<MonterBase> m = weak.lock();
            NavMeshAgent* agent = m && use.IsCurrent() ? m->GetNavMeshAgent() : nullptr;
            // The cap can cut the growth short: from 0.20 with a cap of 0.25 the radius goes 0.22,
            // 0.24, 0.25 and stays there.
            if (agent != nullptr) agent->SetRadius(std::min(agent->Radius() + kRadiusStep, cap));
        });
    }
    // A fleeing monster uses the guard handling even under the attack stance, so it heads for its
    // slot with the small radius instead of the enemy.
    if (monter->IsRunAway) {
        AgentRadius(*monter, startRadius);
        eGuardGame();
    } else {
        attackGame();
    }
}

// Forces the run-through on each frame while Is_Special holds, overriding whatever state was set,
// knocks included; EventEnd ends it by clearing the flag. It is called before PlayStateTypeCut so
// the change is seen in the same frame.
void MonterType1::RunThroughRule(MonterBase& monter) {
    if (monter.Is_Special && monter.stateType != PlayStateType::death && !jing_yingAttack)
        monter.stateType = PlayStateType::runAttack;
}

void MonterType1::TurnToTarget(MonterBase& monter) {
    if (Transform* trs = monter.GetTrs())
        trs->SetRotation(Quaternion::Slerp(trs->Rotation(), targetAngels, kTurnRate * Time::DeltaTime()));
}

// Handles the states that look the same under both stances and returns whether it knew the state.
// Death calls Dead again on each frame the state lasts.
bool MonterType1::CommonState(MonterBase& monter, float SecTime) {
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
            Anim("Attack3");
            // The goal is always one unit ahead toward negative z, so renewing it each frame keeps
            // the monster running. Once Attack4 has launched the shot, the goal becomes its own
            // position and it stands.
            HeadFor(monter, IsRun_Attack ? monter.GetPos() : monter.GetPos() - Vector3{0.0f, 0.0f, 1.0f});
            // Lets EventGamePlay launch the shot and lets EventEnd recognise the end of the
            // run-through.
            attackType = 4;
            return true;
        case PlayStateType::failed:
            Stop(monter);
            return true;
        case PlayStateType::vertigo:
            Stop(monter);
            // playCut sets this clock to zero on entry to vertigo, so each stun lasts its full
            // vertigoTime before the monster charges again.
            xuanYunTime += SecTime;
            if (xuanYunTime >= monter.vertigoTime) monter.stateType = PlayStateType::charge;
            return true;
        default:
            return false;
    }
}

void MonterType1::attackGame() {
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    if (!monter) return;
    RunThroughRule(*monter);
    PlayStateTypeCut();
    // The crash is rearmed at most once per kCrashRearm seconds. The clock runs from the last
    // rearming, not from the last crash, so an unused crash stays ready without adding up.
    if (!IsCrash && Time::Elapsed() - lastTime > kCrashRearm) {
        IsCrash = true;
        lastTime = Time::Elapsed();
    }
    switch (monter->stateType) {
        case PlayStateType::attack:
            Eattack_Attack();
            break;
        case PlayStateType::graud: {
            TurnToTarget(*monter);
            const std::shared_ptr<PlayBase> unit = monter->mPlayBase.lock();
            // A monster left in graud by the guard stance with no unit passes through sit and
            // reaches charge on the next frame.
            if (!unit) {
                monter->stateType = PlayStateType::sit;
            } else if (unit->GetPos().z > kFarTargetZ) {
                monter->stateType = PlayStateType::charge;
            }
            break;
        }
        case PlayStateType::sit:
            monter->stateType = PlayStateType::charge;
            break;
        case PlayStateType::charge:
            // With the headquarters gone there is nothing to advance on, so no new goal is set.
            if (!BaseStands(*monter)) break;
            if (monter->Is_tuxi) {
                TuxiMove();
                break;
            }
            Eattack_Charg();
            // Comes after Eattack_Charg on purpose: a crash overrides an attack state that call
            // may just have set.
            if (!monter->mPlayBase.expired() &&
                ModeLogicManager::m_Instance()->CurModeType == ModeType::nomalType && IsCrash) {
                // Nine draws in ten start the crash. A draw of 0 keeps the plain charge, yet the
                // chance is spent either way and must be rearmed.
                if (Random::Range(0, 10) >= 1) monter->stateType = PlayStateType::crash;
                IsCrash = false;
            }
            break;
        case PlayStateType::crash:
            CrashCharge(*monter, false);
            break;
        default:
            CommonState(*monter, Time::DeltaTime());
            break;
    }
}

void MonterType1::eGuardGame() {
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    if (!monter) return;
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    RunThroughRule(*monter);
    // This is the shared flag of ModeLogicManager, not this behaviour's own IsBreak: one guard
    // with a target raises it for the whole battle.
    if (!monter->mPlayBase.expired()) ModeLogicManager::IsBreak = true;
    PlayStateTypeCut();
    const bool fifth = GameManager::m_Instance()->monterFormationType == FormationType::FormationFive;
    switch (monter->stateType) {
        case PlayStateType::attack:
            Eguard_Attack();
            break;
        case PlayStateType::graud:
            TurnToTarget(*monter);
            if (!battle->MonterIsGraud) {
                monter->stateType = PlayStateType::sit;
            } else if (!monter->mPlayBase.expired()) {
                AgentSpeed(*monter, graudMoveSpeed);
                monter->stateType = PlayStateType::charge;
            }
            break;
        case PlayStateType::sit: {
            // Back in the slot, the monster may chase units again; Eguard_Charg tests this flag.
            IsBreak = true;
            const int32_t index = monter->playIdex();
            // In the fifth formation the slots up to 7 face sideways, odd ones at 90 degrees and
            // even ones at -90: slot 3 turns to 90, slot 4 to -90. Others face 180, toward the
            // player's side.
            targetAngels = fifth && index <= 7
                               ? Quaternion::Euler(0.0f, index % 2 == 1 ? 90.0f : -90.0f, 0.0f)
                               : Quaternion::Euler(0.0f, 180.0f, 0.0f);
            TurnToTarget(*monter);
            if (Distance(*monter, monter->mEndPos) > kSlotSlack) monter->stateType = PlayStateType::charge;
            // Placed after the distance test so that graud wins when both apply, even for a
            // monster that is out of its slot.
            if (battle->MonterIsGraud) monter->stateType = PlayStateType::graud;
            Is_cashfangshou = true;
            break;
        }
        case PlayStateType::charge:
            Eguard_Charg();
            // One crash per stay in the slot: the flag is spent here and given back by sit, so a
            // later target in the same sortie is met with a plain charge.
            if (!monter->mPlayBase.expired() && fifth && monter->playIdex() <= 7 && Is_cashfangshou) {
                Is_cashfangshou = false;
                monter->stateType = PlayStateType::crash;
            }
            break;
        case PlayStateType::crash:
            CrashCharge(*monter, true);
            break;
        default:
            CommonState(*monter, Time::DeltaTime());
            break;
    }
}

// Picks the victim in a fixed order: unit, arrow tower, barricade, headquarters. An Is_tuxi
// monster skips straight to the headquarters. Is_Attack limits it to one swing per clip: playCut
// sets it on entry, a swing clears it and EventEnd sets it again.
void MonterType1::Eattack_Attack() {
    if (!ATTACK) return;
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    if (!monter) return;
    Stop(*monter);
    if (!monter->Is_tuxi) {
        if (const std::shared_ptr<PlayBase> unit = monter->mPlayBase.lock()) {
            Face(monter->GetTrs(), unit->GetPos());
            if (unit->mHP <= 0.0f) {
                monter->mPlayBase.reset();
                monter->stateType = PlayStateType::charge;
            } else if (Is_Attack) {
                // attack may find the unit out of reach and switch to charge without a swing.
                // Clearing Is_Attack does no harm then, as entering the attack state again sets
                // it.
                attack();
                Is_Attack = false;
            }
            return;
        }
        if (const std::shared_ptr<JianTaBase> tower = playJianta.lock()) {
            if (Distance(*monter, tower->GetPos()) >= monter->mAttackRang) {
                monter->stateType = PlayStateType::charge;
            } else if (Is_Attack) {
                Face(monter->GetTrs(), tower->GetPos());
                Anim("Attack4");
                Is_Attack = false;
                // The three structures share the clip "Attack4", so attackType alone decides who
                // is hurt at the hit frame: 5 the tower, 2 the barricade, 3 the headquarters.
                attackType = 5;
            }
            return;
        }
        if (const std::shared_ptr<ResistBase> fence = monter->playResist.lock()) {
            if (Distance(*monter, fence->GetPos()) > monter->mAttackRang) {
                monter->stateType = PlayStateType::charge;
                return;
            }
            Face(monter->GetTrs(), fence->GetPos());
            if (Is_Attack) {
                Anim("Attack4");
                Is_Attack = false;
                attackType = 2;
            }
            return;
        }
    }
    const std::shared_ptr<PlayGuardTower> base = monter->mPlayGuardTower.lock();
    if (!base) return;
    // An Is_tuxi monster does not fall back to charge here, whatever its distance; TuxiMove
    // decides when it may start to attack.
    if (!monter->Is_tuxi && Distance(*monter, base->GetPos()) >= monter->mAttackRang) {
        monter->stateType = PlayStateType::charge;
    } else if (Is_Attack) {
        Face(monter->GetTrs(), base->GetPos());
        Anim("Attack4");
        Is_Attack = false;
        attackType = 3;
    }
}

void MonterType1::Eguard_Attack() {
    if (!ATTACK) return;
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    if (!monter) return;
    // These monsters may also strike structures, so they use the full target order; an ordinary
    // guard fights units alone.
    if (monter->Is_tuxi || monter->Is_qixi) {
        Eattack_Attack();
        return;
    }
    AgentOn(*monter);
    Stop(*monter);
    const std::shared_ptr<PlayBase> unit = monter->mPlayBase.lock();
    if (!unit) {
        monter->stateType = PlayStateType::charge;
        return;
    }
    Face(monter->GetTrs(), unit->GetPos());
    if (unit->mHP <= 0.0f) {
        monter->mPlayBase.reset();
        monter->stateType = PlayStateType::charge;
    } else if (Is_Attack) {
        attack();
        Is_Attack = false;
    }
    // A guard does not pursue from the attack state: a unit out of reach is released, and with
    // none left the next pass returns to charge. The pointer is locked anew because the dead-unit
    // branch above may have cleared it.
    if (const std::shared_ptr<PlayBase> held = monter->mPlayBase.lock();
        held && Distance(*monter, held->GetPos()) > monter->mAttackRang)
        monter->mPlayBase.reset();
}

void MonterType1::Eguard_Charg() {
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    if (!monter) return;
    BeakMoveSpeed();
    // Targets count only once the monster is below maxAttackDistans, or on levels with
    // EnemyIsTower; farther back it just walks to its slot.
    if (LevelMessage::m_Instance()->EnemyIsTower || monter->GetPos().z < maxAttackDistans) {
        if (monter->Is_tuxi) {
            TuxiMove();
            return;
        }
        const std::shared_ptr<PlayBase> unit = monter->mPlayBase.lock();
        if (monter->Is_qixi) {
            const std::shared_ptr<ResistBase> fence = monter->playResist.lock();
            const std::shared_ptr<PlayGuardTower> base = monter->mPlayGuardTower.lock();
            if (!unit && !fence && !base) return;
            // Unit first, then barricade, then headquarters. For the last, the monster keeps the x
            // of its slot and takes only the z of the building, so a group advances in parallel
            // columns.
            const Vector3 to = unit    ? unit->GetPos()
                               : fence ? fence->GetPos()
                                       : Vector3{monter->mEndPos.x, 0.0f, base->GetPos().z};
            // Reach is measured to the building itself, not to the point walked to in the
            // monster's own column.
            const Vector3 reach = unit || fence ? to : base->GetPos();
            HeadFor(*monter, to);
            if (Distance(*monter, reach) < monter->mAttackRang) monter->stateType = PlayStateType::attack;
            return;
        }
        monter->mMoveSpeed = _thisMoveSpeed;
        AgentSpeed(*monter, monter->mMoveSpeed);
        // IsBreak is false while the monster returns to its slot, so a unit target is then passed
        // over and the code falls through to the walk home.
        if (unit && IsBreak) {
            AgentOn(*monter);
            HeadFor(*monter, unit->GetPos());
            if (Distance(*monter, unit->GetPos()) < monter->mAttackRang)
                monter->stateType = PlayStateType::attack;
            // The attack state set just above still stands in this frame; the cleared flag takes
            // effect the next time the monster charges, and lasts until it sits.
            if (monter->GetPos().z < kChaseUntilZ) IsBreak = false;
            return;
        }
        if (!unit) AgentOn(*monter);
    }
    HeadFor(*monter, monter->mEndPos);
    const NavMeshAgent* agent = monter->GetNavMeshAgent();
    // Arrival is judged by the agent's own destination, not by mEndPos, and switches to sit.
    if (agent != nullptr && monter->GetPos() == agent->Destination()) monter->stateType = PlayStateType::sit;
}

void MonterType1::attack() {
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    const std::shared_ptr<PlayBase> unit = monter ? monter->mPlayBase.lock() : nullptr;
    if (!unit) return;
    if (Distance(*monter, unit->GetPos()) > monter->mAttackRang) {
        monter->stateType = PlayStateType::charge;
        return;
    }
    isSuperState = false;
    // A draw of 0 or 1: an Is_jingying monster makes a super attack half the time, an Is_big one
    // each time.
    const int32_t d = Random::Range(0, 2);
    if ((d == 0 && monter->Is_jingying) || monter->Is_big) {
        StartSuperAttack();
        return;
    }
    // Draws 8-9 give the heavy blow (2 in 10), 5-7 "Attack1" (3 in 10) and 0-4 "Attack4" (5 in
    // 10). The last two differ in the clip alone, as both land through Attack0.
    const int32_t r = Random::Range(0, 10);
    if (r >= 8) {
        Anim("Attack2");
        attackType = 1;
    } else if (r >= 5) {
        Anim("Attack1");
        attackType = 0;
    } else {
        Anim("Attack4");
        attackType = 0;
    }
}

void MonterType1::StartSuperAttack() {
    static constexpr const char* kSupers[] = {"Super0", "Super1", "Super2"};
    const int32_t d = Random::Range(0, 3);
    Anim(kSupers[d]);
    // 100, 101 or 102 match "Super0" to "Super2"; EventGamePlay switches on these numbers, so
    // another super needs a case there too.
    attackType = 100 + d;
    isSuperState = true;
}

// Runs at the hit frame, some time after the swing was chosen, so the attack methods look up their
// target again and do nothing to one that is gone.
void MonterType1::EventGamePlay() {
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
        case 5:
            Attack5();
            break;
        case 100:
            AttackSuper0Blood();
            break;
        case 101:
        case 102:
            AttackSuper1Blood();
            break;
        default:
            break;
    }
}

void MonterType1::Blow(bool heavy) {
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    const std::shared_ptr<PlayBase> unit = monter ? monter->mPlayBase.lock() : nullptr;
    if (!unit) return;
    // The unit may have walked off since the swing began; then a miss sound plays and no damage is
    // done.
    if (Distance(*monter, unit->GetPos()) > monter->mAttackRang) {
        Sound("soure_daohuiji", *monter);
        return;
    }
    HitSound(*monter);
    // A heavy blow fixes the draw at 0 and so lands in the last branch. Otherwise 9 gives 1.5
    // times damage and a short push, 6-8 plain damage without a knock, and 0-5 1.5 times damage
    // and a flying knock. With an attack of 40, that is 60, 40 and 60.
    const int32_t g = heavy ? 0 : Random::Range(0, 10);
    if (g == 9) {
        unit->Blood(kHeavyHit * monter->mAttack, monter.get());
        Knock(*unit, *monter, false);
    } else if (g >= 6) {
        unit->Blood(monter->mAttack, monter.get());
    } else {
        unit->Blood(kHeavyHit * monter->mAttack, monter.get());
        if (!InSuper(*unit)) Knock(*unit, *monter, true);
    }
}

void MonterType1::Attack0() {
    Blow(false);
}

void MonterType1::Attack1() {
    Blow(true);
}

void MonterType1::Attack2() {
    const MonterBase* monter = GetMonterBase();
    if (monter == nullptr) return;
    if (const std::shared_ptr<ResistBase> fence = monter->playResist.lock()) fence->Blood(monter->mAttack);
}

void MonterType1::Attack3() {
    const MonterBase* monter = GetMonterBase();
    if (monter == nullptr) return;
    if (const std::shared_ptr<PlayGuardTower> base = monter->mPlayGuardTower.lock())
        base->Blool(monter->mAttack);
}

void MonterType1::Attack5() {
    const MonterBase* monter = GetMonterBase();
    if (monter == nullptr) return;
    if (const std::shared_ptr<JianTaBase> tower = playJianta.lock()) tower->Blood(monter->mAttack);
}

void MonterType1::Attack4() {
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    if (!monter) return;
    Sound("soure_daorenjinqi", *monter);
    // Set before the template is checked, so the monster stops running even when no shot can be
    // spawned.
    IsRun_Attack = true;
    GameObject* shot =
        eff_attack6_armyGame != nullptr ? PoolManager::Instance()->Spawn(eff_attack6_armyGame) : nullptr;
    if (shot == nullptr) return;
    Transform* trs = shot->GetTransform();
    trs->SetPosition(monter->GetPos());
    // Without a unit target the shot flies straight toward negative z, the direction of the run
    // itself.
    Vector3 direction{0.0f, 0.0f, -1.0f};
    if (const std::shared_ptr<PlayBase> unit = monter->mPlayBase.lock()) {
        Face(monter->GetTrs(), unit->GetPos());
        Face(trs, unit->GetPos());
        const Vector3 toward = unit->GetPos() - monter->GetPos();
        // A unit on the very same point gives a zero vector, which has no direction; the straight
        // default is kept.
        if (toward != Vector3::Zero()) direction = toward.Normalized();
    } else {
        trs->SetRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f));
    }
    if (Radar* radar = shot->GetComponent<Radar>()) {
        radar->IsCollider = true;
        radar->SetMonterCollider(monter, direction);
    }
    // The shot came from the pool and goes back there after its flight time instead of being
    // destroyed.
    BehaviourKit::ReturnLater(shot, kRunThroughSeconds);
}

// Strikes the units within reach on every side, not just the current target, by 1.2 times the
// attack. Both super handlers end here.
void MonterType1::SuperBlood() {
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    const ModeLogicBase* mode = ModeLogicManager::m_Instance()->mCurMode.get();
    if (!monter || mode == nullptr) return;
    // A copy: a hit may take a unit out of the list.
    const std::vector<std::shared_ptr<PlayBase>> units = mode->playBaseList;
    for (const std::shared_ptr<PlayBase>& unit : units) {
        if (Distance(*monter, unit->GetPos()) >= monter->mAttackRang) continue;
        unit->Blood(kSuperHit * monter->mAttack, monter.get());
        if (!InSuper(*unit)) Knock(*unit, *monter, true);
    }
}

void MonterType1::AttackSuper0Blood() {
    SuperBlood();
}

void MonterType1::AttackSuper1Blood() {
    SuperBlood();
}

// Chases the unit at the raised speed and hits once on contact. Losing the unit ends the chase;
// the speed is then put back by PlayStateTypeCut when it sees the new state.
void MonterType1::CrashCharge(MonterBase& monter, bool guard) {
    AgentSpeed(monter, attackMoveSpeed);
    const std::shared_ptr<PlayBase> unit = monter.mPlayBase.lock();
    if (!unit) {
        monter.stateType = PlayStateType::charge;
        return;
    }
    Crash();
    if (Distance(monter, unit->GetPos()) >= monter.mAttackRang) return;
    unit->stateType = PlayStateType::blowUp;
    unit->BreakV3 = unit->GetPos() - monter.GetPos();
    // Under guard the damage is fixed at half the unit's maximum: 100 of 200.
    float damage = unit->mMaxHP * 0.5f;
    if (!guard) {
        // A draw of 0 or 1 in 0-99 takes the health the unit has left, and 2-29 a fifth of its
        // maximum, so 40 of 200.
        const int32_t c = Random::Range(0, 100);
        damage = c <= 1 ? unit->mHP : c <= 29 ? unit->mMaxHP / 5.0f : unit->mAttack;
    }
    unit->Blood(damage, &monter);
    // Leaving the state at the first contact keeps the crash from hitting again on the next frame.
    monter.stateType = PlayStateType::charge;
    AgentSpeed(monter, monter.mMoveSpeed);
}

void MonterType1::StartEvent() {
    const MonterBase* monter = GetMonterBase();
    const Animator* anim = monter != nullptr ? monter->GetAnimator() : nullptr;
    if (anim == nullptr) return;
    // Compared with the names of the animator's states, which differ from the flags passed to
    // Anim; an unknown name shows no effect.
    const std::string state = anim->GetCurrentAnimatorStateInfo(0).name;
    const bool elite = monter->Is_jingying;
    if (state == "MonterAttack1") {
        ShowFor(elite ? eff_attack1_1 : eff_attack1, 1.0f, false);
    } else if (state == "MonterAttack6") {
        ShowFor(elite ? eff_attack6 : eff_attack6_1, 1.0f, false);
    } else if (state == "MonterAttack_7") {
        ShowFor(elite ? eff_attack7 : eff_attack7_1, 1.0f, false);
    } else if (state == "MonterAttack_8") {
        ShowFor(elite ? eff_attack8_1 : eff_attack8, 1.0f, false);
    } else if (state == "Super_0_0") {
        ShowFor(eff_super_0, 3.0f, true);
    } else if (state == "Super_0_1") {
        ShowFor(eff_super_1, 1.5f, true);
    } else if (state == "Super_0_2") {
        ShowFor(eff_super_2, 1.5f, true);
    }
}

void MonterType1::EventEnd() {
    // Frees the next swing. If this event did not arrive, a monster staying in the attack state
    // would not strike again.
    Is_Attack = true;
    if (attackType == 4) {
        if (MonterBase* monter = GetMonterBase()) {
            // Ends the run-through: with the flag still set, RunThroughRule would force it back on
            // the next frame.
            monter->Is_Special = false;
            monter->stateType = PlayStateType::charge;
        }
    }
    isSuperState = false;
}

// Called before the state switch, so a state set inside that switch gets its clip on the following
// frame. Clips thus start on a change and not on each frame.
void MonterType1::PlayStateTypeCut() {
    MonterBase* monter = GetMonterBase();
    if (monter == nullptr) return;
    // Undoes a speed that the previous state set, such as the crash speed; CrashCharge raises it
    // again later in the same frame.
    const auto restore = [&] {
        monter->mMoveSpeed = _thisMoveSpeed;
        AgentSpeed(*monter, monter->mMoveSpeed);
    };
    const MonterStateType stance = ModeLogicManager::m_Instance()->monterStateType;
    // A new stance replays the clip even if the state is unchanged, since the charge clip depends
    // on how the battle stands.
    if (stance != newLastArmStateType) {
        playCut();
        newLastArmStateType = stance;
        restore();
    }
    if (monter->stateType != lastPlayStateType) {
        playCut();
        lastPlayStateType = monter->stateType;
        restore();
    }
}

void MonterType1::playCut() {
    MonterBase* monter = GetMonterBase();
    if (monter == nullptr) return;
    switch (monter->stateType) {
        case PlayStateType::attack:
            // Lets the first swing start without waiting for an EventEnd.
            Is_Attack = true;
            // From the first attack on, RunThroughRule may act on a monster marked Is_Special.
            jing_yingAttack = false;
            break;
        case PlayStateType::graud:
            Anim("Idle");
            break;
        case PlayStateType::sit:
        case PlayStateType::failed:
            GameManager::m_Instance()->AnimtorSit(monter->GetAnimator());
            break;
        case PlayStateType::charge:
            // While the player's army is not attacking, BeakMoveSpeed picks both the clip and the
            // speed; the speed is then overwritten by the restore that follows playCut.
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
            Anim(monter->IsJituiAndJifei ? "JiFei" : "JiTui");
            break;
        case PlayStateType::crash:
            Anim("Attack");
            break;
        case PlayStateType::vertigo:
            Anim("Idle");
            xuanYunTime = 0.0f;
            break;
        default:
            break;
    }
}

// The base speed is set again each frame before attackGame, so a crash begun there can still raise
// it for the frame.
void MonterType1::Harass() {
    MonterBase* monter = GetMonterBase();
    if (monter == nullptr) return;
    monter->mMoveSpeed = _thisMoveSpeed;
    AgentSpeed(*monter, monter->mMoveSpeed);
    attackGame();
}

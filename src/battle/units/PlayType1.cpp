/*
 * Drives one sword unit frame by frame as a state machine whose state lives in
 * PlayBase::stateType. Run leads to Game, which refreshes targets, sight and reach, then hands
 * over to eGuardGame or attackGame according to the army order. A swing is split in time: the
 * attack states choose a clip and store attackType, EventGamePlay later deals the damage of that
 * type, and EventEnd sets Is_Attack so that another swing may begin. Start must come first,
 * because speeds, sight and attack are later recomputed from the base values it records.
 */
#include "battle/units/PlayType1.h"

#include <algorithm>
#include <string>
#include <vector>

#include "battle/EnemyAttacked.h"
#include "battle/GameManager.h"
#include "battle/GameModeManager.h"
#include "battle/ModeLogicBase.h"
#include "battle/enemies/MonterBase.h"
#include "battle/enemies/MonterGuardTower.h"
#include "battle/enemies/MonterType.h"
#include "battle/interface/GameChatManager.h"
#include "battle/interface/SkinBuffManager.h"
#include "battle/units/AnimationEvent.h"
#include "battle/units/BehaviourKit.h"
#include "battle/units/JianTaBase.h"
#include "battle/units/PlayBase.h"
#include "battle/units/Radar.h"
#include "battle/units/ResistBase.h"
#include "battle/units/UnitPrefab.h"
#include "board/NewCompositeManager.h"
#include "data/LevelMessage.h"
#include "engine/anim/Animator.h"
#include "engine/content/AssetBundle.h"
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

// How a struck monster reacts after its damage.
enum class Reaction { None, PushBack, KnockFly, BlowUp };

// Halts by making the current position the destination, so the agent stays enabled and a later
// HeadFor is enough to move it again.
void Stop(PlayBase& unit) {
    if (NavMeshAgent* agent = unit.GetNavMeshAgent()) agent->SetDestination(unit.GetPos());
}

void HeadFor(PlayBase& unit, const Vector3& target) {
    if (NavMeshAgent* agent = unit.GetNavMeshAgent()) agent->SetDestination(target);
}

void SetAgentSpeed(PlayBase& unit, float speed) {
    if (NavMeshAgent* agent = unit.GetNavMeshAgent()) agent->SetSpeed(speed);
}

void AgentOn(PlayBase& unit) {
    if (NavMeshAgent* agent = unit.GetNavMeshAgent(); agent != nullptr && !agent->Enabled())
        agent->SetEnabled(true);
}

// Turns the unit about the vertical axis to look at p.
void Face(PlayBase& unit, const Vector3& p) {
    Transform* trs = unit.GetTrs();
    if (trs == nullptr) return;
    // The point is lifted or lowered to the unit's own height so that only the heading turns. When
    // it then coincides with the unit there is no direction to look in, and the rotation is left
    // alone.
    const Vector3 flat{p.x, trs->Position().y, p.z};
    if (flat != trs->Position()) trs->LookAt(flat);
}

void Request(const char* flag, PlayBase& unit) {
    GameManager::m_Instance()->AnimtorSetBool(flag, nullptr, &unit);
}

void Sound3d(const char* name, const PlayBase& unit) {
    GameModeManager::m_Instance()->PlayAudio(name, unit.GetPos(), true, false, 1.0f);
}

float Distance(const PlayBase& unit, const Vector3& p) {
    return Vector3::Distance(unit.GetPos(), p);
}

// The damage first, then the reaction.
void Strike(MonterBase& monster, PlayBase& unit, float damage, Reaction reaction) {
    // Blood runs before the state is written, so the reaction chosen here is the state the monster
    // has when Strike returns.
    monster.Blood(damage, &unit);
    if (reaction == Reaction::None) return;
    // The vector runs from the unit to the monster and is not normalized: a unit at z 2 and a
    // monster at z 3 give (0, 0, 1), and a wider gap gives a longer vector.
    monster.BreakV3 = monster.GetPos() - unit.GetPos();
    if (reaction == Reaction::BlowUp) {
        monster.stateType = PlayStateType::blowUp;
        return;
    }
    // Push-back and knock-fly share the beatBack state, and this flag alone tells them apart. It
    // is written for both, so a value left by an earlier hit cannot linger.
    monster.IsJituiAndJifei = reaction == Reaction::KnockFly;
    monster.stateType = PlayStateType::beatBack;
}

bool EnemyBaseStands(const PlayBase& unit) {
    const std::shared_ptr<MonterGuardTower> base = unit.mMonterGuardBase.lock();
    return base && base->GetObj() != nullptr;
}

// Switches an effect off and on (restarting it), and off again `seconds` later.
void Flash(GameObject* effect, float seconds) {
    if (effect == nullptr) return;
    effect->SetActive(false);
    effect->SetActive(true);
    // The delayed call holds a Ref and tests it, because the effect may be destroyed before the
    // time is up.
    CoroutineHelper::Instance()->DelayRunByTime(seconds, [ref = Ref<GameObject>(effect)] {
        if (ref) ref->SetActive(false);
    });
}

}  // namespace

// The thresholds are tested from the highest down, so the first match is the right one: tier 9
// fails 20, 15 and 10, passes 8 and gets 1.2. Reordering the tests would give high tiers a low
// factor.
float PlayType1::HpTierFactor(int32_t tier) {
    if (tier >= 20) return 1.5f;
    if (tier >= 15) return 1.3f;
    if (tier >= 10) return 1.25f;
    if (tier >= 8) return 1.2f;
    if (tier >= 5) return 1.15f;
    if (tier >= 3) return 1.1f;
    return 1.0f;
}

const GameObject* PlayType1::Eff_attack6_army() {
    const int32_t level = NewCompositeManager::m_Instance()->itemMaxLevelAryToGame[0];
    // Fifteen levels share one wave: 0 to 14 give 0, 15 to 29 give 1, and 30 upward give 2.
    // Negative levels count as 0, and the cap keeps level 45 and above from asking for a fourth
    // prefab.
    const int32_t n = level < 45 ? std::max(level, 0) / 15 : 2;
    // The member keeps the prefab handle for Attack4, which spawns from it without looking the
    // name up again.
    eff_attack6_armyGame = FindUnitPrefab("eff_attack6_army_" + std::to_string(n));
    return eff_attack6_armyGame ? eff_attack6_armyGame->Template() : nullptr;
}

void PlayType1::Start() {
    const std::shared_ptr<PlayBase> unit = playBase.lock();
    if (!unit) return;
    const ModeLogicManager* battle = ModeLogicManager::m_Instance();
    startRadius = unit->start_Radius;
    lastArmyStateType = ArmyStateType::eGuard;
    time = 0.0f;
    Is_cashfangshou = true;
    if (battle->CurModeType == ModeType::nomalType) {
        if (battle->BianQiangNum1 > 2) {
            // The tier factor and the skin bonus further down multiply each other: 100 HP at tier
            // 10 becomes 125, and a skin bonus of 20 makes it 150.
            unit->mMaxHP *= HpTierFactor(battle->BianQiangNum1);
            unit->mHP = unit->mMaxHP;
        }
        if (battle->DoubleVideo_attack) unit->mAttack *= 2.0f;
    }
    // Game derives the sight range from this stored value on each frame, so it has to be taken
    // before Game first runs.
    startRayDis = unit->mRayDistans;
    attackMoveSpeed = unit->mMoveSpeed + 4.0f;
    brakMoveSpeed = unit->mMoveSpeed + 2.0f;
    graudMoveSpeed = unit->mMoveSpeed - 1.0f;
    // This is the walking speed RestoreSpeed goes back to. The attack, guard and break speeds are
    // offsets from the same starting value, so a change to mMoveSpeed after Start reaches none of
    // them.
    _thisMoveSpeed = unit->mMoveSpeed;
    Is_win = true;
    Is_Attack = false;
    Request("Move", *unit);
    IsRun_Attack = false;
    Eff_attack6_army();
    // Looks up a child of the unit's object by name and yields an empty Ref when the object or the
    // child is missing, so users of the effects must test them.
    const auto child = [&](const char* name) {
        Transform* found =
            unit->GetObj() != nullptr ? Extension::ExtFindChild(unit->GetObj(), name) : nullptr;
        return Ref<GameObject>(found != nullptr ? found->GetGameObject() : nullptr);
    };
    eff_super_0 = child("eff_super_0");
    eff_super_1 = child("eff_super_1");
    eff_super_2 = child("eff_super_2");
    Is_fangShou = true;
    // Taken after the possible doubling, so the doubled attack is the base. EventGamePlay rewrites
    // mAttack from it at each hit event, which discards changes made to mAttack alone.
    star_attackNum = unit->mAttack;
    unit->mMaxHP = unit->mMaxHP * (100.0f + SkinBuffManager::m_Instance()->mSkinArmy0Hp) / 100.0f;
    unit->mHP = unit->mMaxHP;
    for (const Ref<GameObject>& effect : {eff_super_0, eff_super_1, eff_super_2}) {
        if (effect) effect->SetActive(false);
    }
    isSuperState = false;
}

void PlayType1::Run(float SecTime) {
    UpdateForStateOB(SecTime);
    // The agent is enabled before Game because the states run there set its speed and destination.
    if (PlayBase* unit = GetPlayBase()) AgentOn(*unit);
    Game(SecTime);
}

void PlayType1::SetEvent() {
    const std::shared_ptr<PlayBase> unit = playBase.lock();
    if (!unit || unit->GetObj() == nullptr) return;
    if (AnimationEvent* events = unit->GetObj()->GetComponent<AnimationEvent>())
        events->setMessage(unit->playtype);
}

void PlayType1::Blood(bool& Is_blood) {
    // The comparison includes hedgeNum itself: a value of 9 dodges on the ten draws 0 to 9.
    Is_blood = Random::Range(0, 100) <= hedgeNum;
}

void PlayType1::Game(float SecTime) {
    const std::shared_ptr<PlayBase> unit = playBase.lock();
    if (!unit) return;
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    if (unit->mHP <= 0.0f) {
        // Written before the order is dispatched, so the death branch can run in this same frame.
        // Head does not let the special pick replace it, and the two search timers stop growing.
        unit->stateType = PlayStateType::death;
    } else {
        time += SecTime;
        newTime += SecTime;
    }
    thisJianta();
    // The two timers spread the target refreshes out instead of running them on each frame. Both
    // restart from zero, so time beyond the limit is dropped and not carried over.
    if (newTime >= newMaxTime) {
        playResist();
        newTime = 0.0f;
    }
    if (time >= maxTime) {
        thisMonter();
        time = 0.0f;
    }
    // Only the attack state plays at the unit's attack speed. Leaving it puts the animator back to
    // 1, so walking and knock clips keep their normal pace.
    if (Animator* animator = unit->GetAnimator())
        animator->speed = unit->stateType == PlayStateType::attack ? unit->mAttackSpeed : 1.0f;
    const bool fullSight =
        battle->monterStateType == MonterStateType::eAttack || EnemyAttacked::m_Instance()->IsHarassType;
    // Computed from the stored start value and not from mRayDistans itself, which would halve
    // again on each frame. A start value of 10 gives 5 for as long as the sight is reduced.
    unit->mRayDistans = fullSight ? startRayDis : startRayDis * 0.5f;
    if (unit->Is_playAudio) {
        GameModeManager::m_Instance()->PlayAudio("sound_qingnian1", unit->GetPos(), false, false, 1.0f);
        GameChatManager::m_Instance()->StartSoundChat(unit.get());
        unit->Is_playAudio = false;
    }
    // While this is false, Eattack_Attack and Eguard_Attack return at once, so no swing starts and
    // the target is not checked.
    ATTACK = AttackRandom(SecTime);
    // Reach is 1 while a monster or barricade is held and 1.5 otherwise. The attack states, the
    // crash and the hit check all read it, so it has to be set before the order is dispatched.
    unit->mAttackRang = !unit->mMonterBase.expired() || !unit->playResist.expired() ? 1.0f : 1.5f;
    if (const std::shared_ptr<MonterGuardTower> base = unit->mMonterGuardBase.lock();
        base && base->IsJiDiBaoZha)
        unit->stateType = PlayStateType::win;

    const ArmyStateType order = battle->armyStateType;
    const std::weak_ptr<PlayBase> weak = unit;
    if (order == ArmyStateType::eGuard) {
        // Runs once per change of order. Start sets lastArmyStateType to eGuard, so a unit that
        // begins under the guard order skips this block.
        if (order != lastArmyStateType) {
            SetAgentSpeed(*unit, unit->mMoveSpeed);
            lastArmyStateType = order;
            // The delayed call holds only a weak pointer, so it neither keeps the unit alive nor
            // touches one that is gone.
            CoroutineHelper::Instance()->NewDelayRunByTime(0.2f, 6, [weak, radius = startRadius] {
                if (const std::shared_ptr<PlayBase> u = weak.lock(); u && u->GetNavMeshAgent() != nullptr)
                    u->GetNavMeshAgent()->SetRadius(radius);
            });
        }
        eGuardGame(SecTime);
    } else if (order == ArmyStateType::eAttack) {
        if (order != lastArmyStateType) {
            SetAgentSpeed(*unit, unit->mMoveSpeed);
            lastArmyStateType = order;
            // Restarts the wait for the next crash chance and drops the guard order's permission
            // to chase. A chance already armed in IsCrash is kept.
            lastTime = Time::Elapsed();
            IsBreak = false;
            CoroutineHelper::Instance()->NewDelayRunByTime(0.2f, 6, [weak, limit = playRadius] {
                const std::shared_ptr<PlayBase> u = weak.lock();
                NavMeshAgent* agent = u ? u->GetNavMeshAgent() : nullptr;
                // Each call widens the agent by 0.02 and stops at playRadius: with a limit of 0.5,
                // a radius of 0.49 becomes 0.5 and not 0.51.
                if (agent != nullptr) agent->SetRadius(std::min(agent->Radius() + 0.02f, limit));
            });
        }
        attackGame(SecTime);
    }
}

void PlayType1::Head() {
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr) return;
    // Repeated on each frame while Is_Special is set, so other states give way to the run-through
    // until EventEnd clears the flag. It precedes PlayStateTypeCut so that the animation matches
    // the state just forced.
    if (unit->Is_Special && unit->stateType != PlayStateType::death)
        unit->stateType = PlayStateType::runAttack;
    PlayStateTypeCut();
}

void PlayType1::TurnToFormation(float SecTime) {
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr || unit->GetTrs() == nullptr) return;
    Transform* trs = unit->GetTrs();
    // Covers a share of the remaining angle, so the turn slows as it nears the target: a frame of
    // 0.02 s closes a tenth of what is left.
    trs->SetRotation(Quaternion::Slerp(trs->Rotation(), targetAngels, 5.0f * SecTime));
}

void PlayType1::eGuardGame(float SecTime) {
    const std::shared_ptr<PlayBase> unit = playBase.lock();
    if (!unit) return;
    Head();
    const ModeLogicManager* battle = ModeLogicManager::m_Instance();
    const GameManager* game = GameManager::m_Instance();
    switch (unit->stateType) {
        case PlayStateType::attack:
            Eguard_Attack();
            break;
        case PlayStateType::graud:
            // PlayStateTypeCut sets this flag on a change of state, so the chat is rolled once per
            // entry and not on each frame. Draws 91 to 99 speak, nine in a hundred.
            if (Is_fangShou) {
                if (Random::Range(0, 100) >= 91)
                    GameChatManager::m_Instance()->StartSoloChat(unit.get(), SoloChatType::SoloDef);
                Is_fangShou = false;
            }
            TurnToFormation(SecTime);
            if (!battle->PlayIsGraud) {
                unit->stateType = PlayStateType::sit;
            } else if (!unit->mMonterBase.expired()) {
                SetAgentSpeed(*unit, graudMoveSpeed);
                unit->stateType = PlayStateType::charge;
            }
            break;
        case PlayStateType::sit: {
            // Sitting under the guard order renews what a fight uses up: the single guard crash,
            // the permission to chase a monster, and the attack order's count of crash tries.
            Is_cashfangshou = true;
            IsBreak = true;
            crashNum = 0;
            const int32_t index = unit->playIdex();
            float yaw = 0.0f;
            // In this formation the slots 0 to 7 look sideways, odd ones to 90 degrees and even
            // ones to -90: slot 3 gets 90 and slot 4 gets -90. Slots from 8 up, and all slots of
            // other formations, look along yaw 0.
            if (game->formationType == FormationType::FormationFive && index < 8)
                yaw = index % 2 == 1 ? 90.0f : -90.0f;
            targetAngels = Quaternion::AngleAxis(yaw, Vector3::Up());
            TurnToFormation(SecTime);
            if (Distance(*unit, unit->mEndPos) > kSlotSlack) unit->stateType = PlayStateType::charge;
            // Tested last, so the guard stance wins over walking back to the slot when both
            // conditions hold.
            if (battle->PlayIsGraud) unit->stateType = PlayStateType::graud;
            break;
        }
        case PlayStateType::death:
            unit->Dead();
            break;
        case PlayStateType::charge:
            Eguard_Charg();
            // Follows Eguard_Charg, so a crash replaces the attack that call may just have chosen.
            // Only the sideways-facing slots crash, and only once until the unit sits again.
            if (!unit->mMonterBase.expired() && game->formationType == FormationType::FormationFive &&
                unit->playIdex() <= 7 && Is_cashfangshou) {
                Is_cashfangshou = false;
                unit->stateType = PlayStateType::crash;
            }
            break;
        default:
            SharedState(unit->stateType, true, SecTime);
            break;
    }
}

void PlayType1::attackGame(float SecTime) {
    const std::shared_ptr<PlayBase> unit = playBase.lock();
    if (!unit) return;
    Head();
    // The wait counts from the last arming or the last switch to the attack order. Chances do not
    // pile up: an unused one simply stays armed.
    if (!IsCrash && Time::Elapsed() - lastTime > kCrashRearm) {
        IsCrash = true;
        lastTime = Time::Elapsed();
    }
    switch (unit->stateType) {
        case PlayStateType::attack:
            Eattack_Attack();
            break;
        case PlayStateType::graud:
            if (const std::shared_ptr<MonterBase> target = unit->mMonterBase.lock()) {
                Stop(*unit);
                TurnToFormation(SecTime);
                if (Distance(*unit, target->GetPos()) <= unit->mAttackRang) {
                    unit->stateType = PlayStateType::attack;
                } else if (target->GetPos().z < moveMaxZ) {
                    unit->stateType = PlayStateType::charge;
                }
            } else {
                unit->stateType = PlayStateType::sit;
            }
            break;
        case PlayStateType::sit:
            playAttackSit();
            break;
        case PlayStateType::death:
            unit->Dead();
            break;
        case PlayStateType::charge:
            // Without a standing enemy base this state does nothing, neither moving nor rolling
            // for a crash.
            if (!EnemyBaseStands(*unit)) break;
            playAttackMove();
            if (!unit->mMonterBase.expired() && IsCrash && crashNum < kMaxCrashTries) {
                // Draws 1 to 9 of 0 to 9 crash, nine in ten. A failed draw still spends the chance
                // and one of the three tries.
                if (Random::Range(0, 10) >= 1) unit->stateType = PlayStateType::crash;
                IsCrash = false;
                ++crashNum;
            }
            break;
        default:
            SharedState(unit->stateType, false, SecTime);
            break;
    }
}

void PlayType1::SharedState(PlayStateType state, bool guardOrder, float SecTime) {
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr) return;
    // Receives the states that the two order machines do not handle themselves. Anything not
    // listed here passes through with no action.
    switch (state) {
        case PlayStateType::win:
            WinGame();
            break;
        case PlayStateType::blowUp:
            BlowUp();
            break;
        case PlayStateType::beatBack:
            BeatBack();
            break;
        case PlayStateType::crash:
            CrashState(guardOrder);
            break;
        case PlayStateType::runAttack:
            RunAttack();
            break;
        case PlayStateType::failed:
            Stop(*unit);
            break;
        case PlayStateType::vertigo:
            Vertigo(SecTime);
            break;
        default:
            break;
    }
}

void PlayType1::Vertigo(float SecTime) {
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr) return;
    Stop(*unit);
    // playCut zeroes this count when the unit enters the state. It also does so when the army
    // order changes during the stun, which makes the stun run its full length again.
    xuanYunTime += SecTime;
    if (xuanYunTime >= unit->vertigoTime) unit->stateType = PlayStateType::charge;
}

void PlayType1::RunAttack() {
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr) return;
    Request("Attack3", *unit);
    if (IsRun_Attack) {
        Stop(*unit);
    } else if (const std::shared_ptr<MonterBase> target = unit->mMonterBase.lock()) {
        HeadFor(*unit, target->GetPos());
    } else {
        HeadFor(*unit, unit->GetPos() + Vector3::Forward());
    }
    // Routes the clip's hit moment to Attack4 and lets EventEnd recognise the run-through and
    // clear Is_Special.
    attackType = 4;
}

void PlayType1::CrashState(bool guardOrder) {
    const std::shared_ptr<PlayBase> unit = playBase.lock();
    if (!unit) return;
    // Comes after Head in the frame, because Head puts the walking speed back when the crash state
    // is entered.
    SetAgentSpeed(*unit, attackMoveSpeed);
    const std::shared_ptr<MonterBase> target = unit->mMonterBase.lock();
    if (!target) {
        unit->stateType = PlayStateType::charge;
        return;
    }
    Crash();
    // The unit stays in the crash state and runs on until the monster is within reach, so the
    // strike below happens once per crash.
    if (Distance(*unit, target->GetPos()) >= unit->mAttackRang) return;
    // Big and elite monsters are pushed back instead of blown up, and take only the plain attack
    // damage. The type limit applies under the attack order alone.
    const bool heavy =
        target->Is_big || target->Is_jingying || (!guardOrder && static_cast<int32_t>(target->type) >= 4);
    if (heavy) {
        Strike(*target, *unit, unit->mAttack, Reaction::PushBack);
    } else if (guardOrder) {
        const int32_t r = Random::Range(0, 100);
        // Draws 0 and 1 take all the remaining HP, 2 to 29 take a fifth of the maximum and 30 to
        // 99 deal the plain attack: 2, 28 and 70 in a hundred.
        const float damage = r <= 1 ? target->Hp : r <= 29 ? target->mMaxHp * 0.2f : unit->mAttack;
        Strike(*target, *unit, damage, Reaction::BlowUp);
    } else {
        // Under the attack order there is no roll: a lighter monster loses half its maximum HP, so
        // 200 gives 100 whatever the unit's attack is.
        Strike(*target, *unit, target->mMaxHp * 0.5f, Reaction::BlowUp);
    }
    unit->stateType = PlayStateType::charge;
    SetAgentSpeed(*unit, unit->mMoveSpeed);
}

void PlayType1::Eattack_Attack() {
    const std::shared_ptr<PlayBase> unit = playBase.lock();
    if (!unit || !ATTACK) return;
    const std::shared_ptr<MonterBase> target = unit->mMonterBase.lock();
    // Without a monster, only a level with EnemyIsTower set goes on to the structures below. They
    // are tried in a fixed order: arrow tower, barricade, enemy base.
    if (!LevelMessage::m_Instance()->EnemyIsTower && !target) {
        unit->stateType = PlayStateType::charge;
        return;
    }
    Stop(*unit);
    const float reach = unit->mAttackRang;
    if (target) {
        Face(*unit, target->GetPos());
        if (target->Hp <= 0.0f) {
            unit->mMonterBase.reset();
            unit->stateType = PlayStateType::charge;
        } else if (Is_Attack) {
            // One call per clip, since Is_Attack stays false until EventEnd. If attack finds the
            // monster out of reach and switches to charge, playCut sets the flag again on the next
            // entry into the attack state.
            attack();
            Is_Attack = false;
        }
        return;
    }
    if (const std::shared_ptr<JianTaBase> tower = monterJianta.lock()) {
        if (Distance(*unit, tower->GetPos()) < reach) {
            if (Is_Attack) {
                Face(*unit, tower->GetPos());
                GameManager::m_Instance()->AnimtorSetBool("Attack4", unit->GetAnimator());
                Is_Attack = false;
                attackType = 5;
            }
        } else {
            unit->stateType = PlayStateType::charge;
        }
        return;
    }
    if (const std::shared_ptr<ResistBase> resist = unit->playResist.lock()) {
        if (Distance(*unit, resist->GetPos()) > reach) {
            unit->stateType = PlayStateType::charge;
            return;
        }
        Face(*unit, resist->GetPos());
        if (Is_Attack) {
            Request("Attack4", *unit);
            Is_Attack = false;
            attackType = 2;
        }
        return;
    }
    const std::shared_ptr<MonterGuardTower> base = unit->mMonterGuardBase.lock();
    if (base && Distance(*unit, base->GetPos()) < reach) {
        if (Is_Attack) {
            Face(*unit, base->GetPos());
            Request("Attack4", *unit);
            Is_Attack = false;
            attackType = 3;
        }
    } else {
        unit->stateType = PlayStateType::charge;
    }
}

void PlayType1::Eguard_Attack() {
    const std::shared_ptr<PlayBase> unit = playBase.lock();
    if (!unit || !ATTACK) return;
    Stop(*unit);
    const std::shared_ptr<MonterBase> target = unit->mMonterBase.lock();
    // The guard order fights monsters only. With none held the unit goes back to charge, which
    // leads it to its slot.
    if (!target) {
        unit->stateType = PlayStateType::charge;
        return;
    }
    Face(*unit, target->GetPos());
    if (target->Hp <= 0.0f) {
        unit->mMonterBase.reset();
        unit->stateType = PlayStateType::charge;
    } else if (Is_Attack) {
        attack();
        Is_Attack = false;
    }
}

void PlayType1::attack() {
    const std::shared_ptr<PlayBase> unit = playBase.lock();
    const std::shared_ptr<MonterBase> target = unit ? unit->mMonterBase.lock() : nullptr;
    if (!target) return;
    if (Distance(*unit, target->GetPos()) > unit->mAttackRang) {
        unit->stateType = PlayStateType::charge;
        return;
    }
    isSuperState = false;
    // An elite unit takes an area sweep on one draw of two. Other units fall through to the
    // ordinary swings whatever the draw is.
    if (Random::Range(0, 2) == 0 && unit->Is_jingying) {
        StartSuperAttack();
        return;
    }
    const int32_t r = Random::Range(0, 10);
    // Draws 0 to 5 play one clip, 6 and 7 a second and 8 and 9 a third. Clip names and attackType
    // are separate numberings: the clip "Attack4" here leads to Attack0, while type 4 belongs to
    // the run-through.
    if (r <= 5) {
        Request("Attack4", *unit);
        attackType = 0;
    } else if (r <= 7) {
        Request("Attack1", *unit);
        attackType = 0;
    } else {
        Request("Attack2", *unit);
        attackType = 1;
    }
}

void PlayType1::StartSuperAttack() {
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr) return;
    switch (Random::Range(0, 3)) {
        case 0:
            Request("Super0", *unit);
            attackType = 100;
            // This sweep's effect is timed from the start of the swing. The other two sweeps show
            // theirs at the hit moment, through AttackSuper1Blood.
            CoroutineHelper::Instance()->DelayRunByTime(
                0.4f, [effect = eff_super_0] { Flash(effect.Get(), 2.0f); });
            break;
        case 1:
            Request("Super1", *unit);
            attackType = 101;
            break;
        default:
            Request("Super2", *unit);
            attackType = 102;
            break;
    }
    isSuperState = true;
}

void PlayType1::EventGamePlay() {
    const std::shared_ptr<PlayBase> unit = playBase.lock();
    if (!unit) return;
    const int32_t r = Random::Range(0, 100);
    const bool crit = SkinBuffManager::m_Instance()->mSkinArmy0Crit + static_cast<float>(attackStrike) >=
                      static_cast<float>(r);
    // Starts from the recorded base, so crits do not build on each other: a base of 20 gives 30 on
    // a crit, and a swing with factor 1.5 then deals 45. The value stays in mAttack until the next
    // hit event.
    unit->mAttack = crit ? star_attackNum * 1.5f : star_attackNum;
    unit->Is_crit = crit;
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
            AttackSuper1Blood(eff_super_1.Get());
            break;
        case 102:
            AttackSuper1Blood(eff_super_2.Get());
            break;
        default:
            break;
    }
}

// Checks the target again at the hit moment, as it may have moved or gone since the swing began. A
// true result means unit and monster both exist, and Attack0 and Attack1 rely on that by using
// them untested.
bool PlayType1::SwingLands() {
    const std::shared_ptr<PlayBase> unit = playBase.lock();
    const std::shared_ptr<MonterBase> target = unit ? unit->mMonterBase.lock() : nullptr;
    if (!target) return false;
    if (Distance(*unit, target->GetPos()) > unit->mAttackRang) {
        Sound3d("soure_daohuiji", *unit);
        return false;
    }
    Sound3d(Random::Range(0, 10) <= 5 ? "soure_jizhong" : "soure_pengzhuang", *unit);
    return true;
}

void PlayType1::Attack0() {
    if (!SwingLands()) return;
    const std::shared_ptr<PlayBase> unit = playBase.lock();
    const std::shared_ptr<MonterBase> target = unit->mMonterBase.lock();
    const MonterType* behaviour = target->GetMonterType();
    const bool steady = behaviour != nullptr && behaviour->isSuperState;
    const int32_t g = Random::Range(0, 10);
    // Draws 7 to 9 push back, 4 to 6 deal plain damage and 0 to 3 knock the monster flying. A
    // monster in its super state takes the same damage but keeps its own state.
    if (g >= 7) {
        Strike(*target, *unit, unit->mAttack * 1.5f, steady ? Reaction::None : Reaction::PushBack);
    } else if (g >= 4) {
        Strike(*target, *unit, unit->mAttack, Reaction::None);
    } else {
        Strike(*target, *unit, unit->mAttack * 1.5f, steady ? Reaction::None : Reaction::KnockFly);
    }
}

void PlayType1::Attack1() {
    if (!SwingLands()) return;
    const std::shared_ptr<PlayBase> unit = playBase.lock();
    const std::shared_ptr<MonterBase> target = unit->mMonterBase.lock();
    const MonterType* behaviour = target->GetMonterType();
    const bool steady = behaviour != nullptr && behaviour->isSuperState;
    Strike(*target, *unit, unit->mAttack * 1.5f, steady ? Reaction::None : Reaction::KnockFly);
}

void PlayType1::Attack2() {
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr) return;
    // The barricade is looked up at the hit moment and no distance is tested, so nothing happens
    // if it has gone since the swing began.
    if (const std::shared_ptr<ResistBase> resist = unit->playResist.lock()) resist->Blood(unit->mAttack);
}

void PlayType1::Attack3() {
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr) return;
    if (const std::shared_ptr<MonterGuardTower> base = unit->mMonterGuardBase.lock())
        base->Blool(unit->mAttack);
}

void PlayType1::Attack5() {
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr) return;
    if (const std::shared_ptr<JianTaBase> tower = monterJianta.lock()) tower->Blood(unit->mAttack);
}

void PlayType1::Attack4() {
    const std::shared_ptr<PlayBase> unit = playBase.lock();
    if (!unit) return;
    Sound3d("soure_daorenjinqi", *unit);
    // Set before the wave is spawned, so RunAttack stops the unit even when there is no wave to
    // show.
    IsRun_Attack = true;
    const GameObject* wave = eff_attack6_armyGame ? eff_attack6_armyGame->Template() : nullptr;
    GameObject* effect = wave != nullptr ? PoolManager::Instance()->Spawn(wave) : nullptr;
    if (effect == nullptr) return;
    Transform* trs = effect->GetTransform();
    trs->SetPosition(unit->GetPos());
    // Straight ahead in world space is the fallback, used without a target or when the target
    // stands exactly on the unit, where normalizing would have no direction to give.
    Vector3 direction = Vector3::Forward();
    if (const std::shared_ptr<MonterBase> target = unit->mMonterBase.lock()) {
        Face(*unit, target->GetPos());
        const Vector3 flat{target->GetPos().x, trs->Position().y, target->GetPos().z};
        if (flat != trs->Position()) trs->LookAt(flat);
        const Vector3 toward = target->GetPos() - unit->GetPos();
        if (toward != Vector3::Zero()) direction = toward.Normalized();
    } else {
        trs->SetRotation(Quaternion::Identity());
    }
    if (Radar* radar = effect->GetComponent<Radar>()) {
        // No damage is dealt in this method. The wave's Radar receives the unit and the direction
        // of travel instead.
        radar->IsCollider = true;
        radar->SetCollider(unit, direction);
    }
    // The wave comes from the pool, so it has to go back through Unspawn and must not be
    // destroyed.
    CoroutineHelper::Instance()->DelayRunByTime(
        kWaveTime, [use = PoolUse::Of(effect)] { PoolManager::Instance()->Unspawn(use); });
}

void PlayType1::AttackSuper0Blood() {
    const std::shared_ptr<PlayBase> unit = playBase.lock();
    const ModeLogicBase* mode = ModeLogicManager::m_Instance()->mCurMode.get();
    if (!unit || mode == nullptr) return;
    // A copy: a hit may remove its monster from the list.
    const std::vector<std::shared_ptr<MonterBase>> monsters = mode->monterBaseList;
    for (const std::shared_ptr<MonterBase>& m : monsters) {
        // Hits whatever stands within reach, not just the held target, and pushes back even
        // monsters in their super state. A base attack of 20 deals 24, or 36 on a crit.
        if (Distance(*unit, m->GetPos()) < unit->mAttackRang)
            Strike(*m, *unit, unit->mAttack * 1.2f, Reaction::PushBack);
    }
}

void PlayType1::AttackSuper1Blood(GameObject* effect) {
    AttackSuper0Blood();
    Flash(effect, 1.5f);
}

void PlayType1::EventEnd() {
    PlayBase* unit = GetPlayBase();
    Is_Attack = true;
    if (unit != nullptr) {
        // Without this, Head would force the run-through again on the next frame.
        if (attackType == 4) unit->Is_Special = false;
        // Overwrites whatever state the unit is in. For a unit out of HP this does not last, since
        // Game writes death again on its next frame.
        unit->stateType = PlayStateType::charge;
    }
    isSuperState = false;
}

void PlayType1::RestoreSpeed() {
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr) return;
    unit->mMoveSpeed = _thisMoveSpeed;
    SetAgentSpeed(*unit, unit->mMoveSpeed);
}

void PlayType1::PlayStateTypeCut() {
    const std::shared_ptr<PlayBase> unit = playBase.lock();
    if (!unit) return;
    const ArmyStateType order = ModeLogicManager::m_Instance()->armyStateType;
    // A new order replays the animation even when the state is unchanged, because the charge state
    // moves differently under each order.
    if (order != newLastArmStateType) {
        playCut();
        newLastArmStateType = order;
        const std::weak_ptr<PlayBase> weak = unit;
        CoroutineHelper::Instance()->NewDelayRunByTime(0.2f, 6, [weak] {
            const std::shared_ptr<PlayBase> u = weak.lock();
            // By the time this runs the unit may carry another behaviour, so the cast is tested
            // before the speed is restored.
            if (auto* self = u ? dynamic_cast<PlayType1*>(u->GetPlayType()) : nullptr) self->RestoreSpeed();
        });
    }
    if (unit->stateType != lastPlayStateType) {
        playCut();
        Is_fangShou = true;
        lastPlayStateType = unit->stateType;
        RestoreSpeed();
    }
}

void PlayType1::PauseTypeCut() {
    playCut();
}

void PlayType1::playCut() {
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr) return;
    GameManager* game = GameManager::m_Instance();
    switch (unit->stateType) {
        case PlayStateType::attack:
            // Lets the first swing start as soon as the state is entered. No clip is requested
            // here, because the swing itself picks one.
            Is_Attack = true;
            break;
        case PlayStateType::graud:
            Request("Idle", *unit);
            break;
        case PlayStateType::sit:
        case PlayStateType::failed:
            game->AnimtorSit(unit->GetAnimator());
            break;
        case PlayStateType::charge:
            if (ModeLogicManager::m_Instance()->armyStateType == ArmyStateType::eAttack) {
                Request("Move", *unit);
            } else {
                BeakMoveSpeed();
            }
            break;
        case PlayStateType::blowUp:
            Request("JiFei", *unit);
            break;
        case PlayStateType::beatBack:
            Request(unit->IsJituiAndJifei ? "JiFei" : "JiTui", *unit);
            break;
        case PlayStateType::crash:
            Request("Attack", *unit);
            break;
        case PlayStateType::runAttack:
            Request("Attack3", *unit);
            break;
        case PlayStateType::vertigo:
            Request("Idle", *unit);
            xuanYunTime = 0.0f;
            break;
        default:
            break;
    }
}

void PlayType1::Eguard_Charg() {
    const std::shared_ptr<PlayBase> unit = playBase.lock();
    if (!unit) return;
    BeakMoveSpeed();
    if (const std::shared_ptr<MonterBase> target = unit->mMonterBase.lock()) {
        HeadFor(*unit, target->GetPos());
        unit->mMoveSpeed = _thisMoveSpeed;
        SetAgentSpeed(*unit, unit->mMoveSpeed);
        // IsBreak is the leash of the guard order. While it holds, the unit chases the monster and
        // returns here, so the slot destination below does not replace the target.
        if (IsBreak) {
            if (Distance(*unit, target->GetPos()) < unit->mAttackRang)
                unit->stateType = PlayStateType::attack;
            // Past z 50 the chase ends: from the next frame the unit heads for its slot, and only
            // after sitting there under the guard order may it chase again.
            if (unit->GetPos().z > 50.0f) IsBreak = false;
            return;
        }
        // Replaces the destination set above, so a unit that has lost its leash walks home
        // although it still holds a monster.
        HeadFor(*unit, unit->mEndPos);
    } else {
        AgentOn(*unit);
        HeadFor(*unit, unit->mEndPos);
        RestoreSpeed();
    }
    // Reached only when the destination is the slot, so arriving at a chased monster does not make
    // the unit sit.
    if (BehaviourKit::AtDestination(*unit)) unit->stateType = PlayStateType::sit;
}

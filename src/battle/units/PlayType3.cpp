/*
 * Runs a worker that mines a field, carries the gold home and hands it to the battle, with two
 * interruptions: sheltering while Is_millBeak is set and putting up barricades while Is_zao is
 * set. Game picks a field through lookAtOlifield and, once one is held, passes control to
 * GameMove, whose charge state does the walking. The animation events do the work itself:
 * EventGamePlay adds gold or raises a barricade, and EventEnd sends a full worker off. GoldNum,
 * Idex and the unit's stateType tie these steps together between frames.
 */
#include "battle/units/PlayType3.h"

#include <memory>
#include <vector>

#include "battle/GameManager.h"
#include "battle/GameModeManager.h"
#include "battle/ModeLogicBase.h"
#include "battle/enemies/MonterBase.h"
#include "battle/enemies/MonterGuardTower.h"
#include "battle/interface/GameChatManager.h"
#include "battle/units/AnimationEvent.h"
#include "battle/units/FieldBase.h"
#include "battle/units/PlayBase.h"
#include "battle/units/PlayGuardTower.h"
#include "battle/units/ResistBase.h"
#include "data/ArmyInfo.h"
#include "data/ArmyManager.h"
#include "data/LevelMessage.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"

using namespace engine;

namespace {

// Null when no mode is running, so callers test it before reading the unit and field lists.
ModeLogicBase* Mode() {
    return ModeLogicManager::m_Instance()->mCurMode.get();
}

void HeadFor(PlayBase& unit, const Vector3& target) {
    if (NavMeshAgent* agent = unit.GetNavMeshAgent()) agent->SetDestination(target);
}

void Stop(PlayBase& unit) {
    // Stopping means making the unit's own place its destination; the agent stays enabled and
    // takes the next order directly.
    HeadFor(unit, unit.GetPos());
}

// Turns the unit about its vertical axis to face target.
void Face(PlayBase& unit, Vector3 target) {
    // Target is a local copy, so levelling it leaves the caller's point alone. A point equal to
    // the unit's own place gives no direction and is ignored.
    Transform* trs = unit.GetTrs();
    if (trs == nullptr) return;
    target.y = trs->Position().y;
    if (target == trs->Position()) return;
    trs->LookAt(target);
}

// Where the unit's agent is heading; its own place without an agent.
Vector3 Destination(const PlayBase& unit) {
    const NavMeshAgent* agent = unit.GetNavMeshAgent();
    return agent != nullptr ? agent->Destination() : unit.GetPos();
}

bool LevelSnatch() {
    return LevelMessage::m_Instance()->mAttacktype == LevelAttackType::LevelSnatch;
}

// The miner type's id in the army table.
constexpr int32_t kMinerArmyId = static_cast<int32_t>(ArmyType::eArmyMill_4);

}  // namespace

// The thresholds are tested from the highest down, so the first match is the right one: tier 9
// fails 20, 15 and 10 and gets 1.2. Below 3 the factor is neutral.
float PlayType3::TierFactor(int32_t tier) {
    if (tier >= 20) return 1.5f;
    if (tier >= 15) return 1.3f;
    if (tier >= 10) return 1.25f;
    if (tier >= 8) return 1.2f;
    if (tier >= 5) return 1.15f;
    if (tier >= 3) return 1.1f;
    return 1.0f;
}

void PlayType3::Start() {
    PlayType::Start();
    const std::shared_ptr<PlayBase> unit = playBase.lock();
    if (!unit) return;
    unit->Is_millBeak = false;
    // Whole seconds from 5 to 9, drawn once per Start; this is how long the unit sits in its
    // shelter before it starts to wander.
    randomRotateMaxTime = static_cast<float>(Random::Range(5, 10));
    Is_win = true;
    GameManager::m_Instance()->AnimtorSetBool("Move", nullptr, unit.get());
    const ModeLogicManager* battle = ModeLogicManager::m_Instance();
    if (battle->CurModeType == ModeType::nomalType) {
        unit->mAttack *= TierFactor(battle->BianQiangNum3);
        if (battle->DoubleVideo_attack) unit->mAttack *= 2.0f;
    }
    // The load at which the unit turns home, so it must follow the multipliers above. An attack of
    // 12 gives 48, reached in four hits. An attack of 12.5 gives 50, but each hit adds only 12, so
    // it takes a fifth.
    OnfildNum = 4.0f * unit->mAttack;
    Idex = 0;
}

void PlayType3::Run(float SecTime) {
    PlayType::Run(SecTime);
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr) return;
    if (NavMeshAgent* agent = unit->GetNavMeshAgent(); agent != nullptr && !agent->Enabled())
        agent->SetEnabled(true);
    Game(SecTime);
}

void PlayType3::SetEvent() {
    PlayType::SetEvent();
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr || unit->GetObj() == nullptr) return;
    if (AnimationEvent* events = unit->GetObj()->GetComponent<AnimationEvent>())
        events->setMessage(unit->playtype);
}

void PlayType3::Game(float SecTime) {
    const std::shared_ptr<PlayBase> unit = playBase.lock();
    if (!unit) return;
    // TurnForward and the sitting timer in GameMove read this, so it is stored before either can
    // run.
    frameSeconds_ = SecTime;
    const ModeLogicManager* battle = ModeLogicManager::m_Instance();
    if (unit->mHP <= 0.0f) unit->stateType = PlayStateType::death;

    if (Animator* animator = unit->GetAnimator()) {
        const bool mining = unit->stateType == PlayStateType::attack;
        if (!battle->isBuff) {
            animator->speed = mining ? unit->mAttackSpeed : 1.0f;
        } else if (mining) {
            const std::shared_ptr<ArmyInfo> info = ArmyManager::m_Instance()->GetArmyInfo(kMinerArmyId);
            // Mining at an attack speed of 1.2 runs at 1.8 from above level 4, and at 2.4 up to
            // level 4 or when the army entry is missing.
            animator->speed = unit->mAttackSpeed * (info && info->Level() > 4.0f ? 1.5f : 2.0f);
        } else {
            animator->speed = 2.0f;
        }
    }

    if (unit->Is_playAudio) {
        GameModeManager::m_Instance()->PlayAudio("sound_dashu1", unit->GetPos(), false, false, 1.0f);
        GameChatManager::m_Instance()->StartSoundChat(unit.get());
        unit->Is_playAudio = false;
    }
    lookAtOlifield();
    ATTACK = AttackRandom(SecTime);
    if (AudioSource* audio = unit->GetAudio()) {
        const bool walking = unit->stateType == PlayStateType::charge;
        // The looping source is on only while the unit walks, and is written only when that
        // changes.
        if (audio->Enabled() != walking) audio->SetEnabled(walking);
    }
    const std::shared_ptr<MonterGuardTower> enemyBase = unit->mMonterGuardBase.lock();
    if (enemyBase && enemyBase->IsJiDiBaoZha) unit->stateType = PlayStateType::win;

    if (battle->armyStateType == ArmyStateType::eBack) return;
    // The field found a few lines up is used in this same frame. Without one, the unit walks
    // toward the enemy base until a field comes within reach, or goes to its end position when
    // Is_Break says too many fields are full.
    if (unit->mField.lock()) {
        GameMove();
    } else if (!Is_Break) {
        if (enemyBase) HeadFor(*unit, enemyBase->GetPos());
    } else {
        HeadFor(*unit, unit->mEndPos);
        if (unit->GetPos() == Destination(*unit)) unit->stateType = PlayStateType::sit;
    }
}

void PlayType3::lookAtOlifield() {
    PlayBase* unit = GetPlayBase();
    const ModeLogicBase* mode = Mode();
    // A held field ends the search here, so the unit stays with it until the field object is gone.
    if (unit == nullptr || mode == nullptr || unit->mField.lock()) return;
    breakNum = 0;
    modeNum = kModeNum;
    // A copy: the counts walk the unit lists, never the fields, but a field may leave its list later.
    const std::vector<std::shared_ptr<FieldBase>> fields = mode->fieldList;
    std::vector<int32_t> workers;
    workers.reserve(fields.size());
    for (const std::shared_ptr<FieldBase>& field : fields) {
        workers.push_back(field->GetModeNum());
        // A field counts as full only above the limit: with a limit of 2, a field with 2 workers
        // still takes one more and a field with 3 does not.
        if (workers.back() > modeNum) ++breakNum;
    }
    // In a snatch level Is_Break keeps its value, so full fields do not send the unit back.
    if (!LevelSnatch()) Is_Break = breakNum > kMaxFullFields;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (workers[i] > modeNum) continue;
        const FieldBase& field = *fields[i];
        // The first match in list order wins, not the nearest one.
        if (Vector3::Distance(unit->GetPos(), field.GetPos()) <= unit->mRayDistans &&
            field.GetfieldType() == 0) {
            unit->mField = fields[i];
            return;
        }
    }
}

void PlayType3::MillAttack() {
    PlayBase* unit = GetPlayBase();
    const ModeLogicBase* mode = Mode();
    if (unit == nullptr || mode == nullptr || !unit->Is_millBeak) return;
    for (const std::shared_ptr<MonterBase>& monter : mode->monterBaseList) {
        // One monster below kSafeZ is enough to keep the alarm. An empty list ends it at once.
        // This method only clears the flag and never raises it.
        if (monter->GetPos().z < kSafeZ) return;
    }
    unit->Is_millBeak = false;
}

const Vector3* PlayType3::Slot() const {
    const std::vector<Vector3>& slots = ModeLogicManager::m_Instance()->playzhalanV3List;
    if (slots.empty()) return nullptr;
    // Idex is forced into the list: with 5 slots, 7 reads slot 4 and -1 reads slot 0. The pointer
    // reaches into the battle's own list, so use it at once and do not keep it across changes to
    // that list.
    const size_t at = Idex < 0 ? 0 : static_cast<size_t>(Idex);
    return &slots[at < slots.size() ? at : slots.size() - 1];
}

void PlayType3::GameMove() {
    const std::shared_ptr<PlayBase> unit = playBase.lock();
    if (!unit) return;
    const std::shared_ptr<FieldBase> field = unit->mField.lock();
    if (!field) return;
    // The alarm is updated before the state is handled, so a unit whose danger has passed can
    // leave its shelter in this frame.
    MillAttack();
    PlayStateTypeCut();
    switch (unit->stateType) {
        case PlayStateType::attack:
            // Until ATTACK is true nothing in this state happens, the switch to shelter included.
            if (!ATTACK) break;
            Stop(*unit);
            if (unit->Is_zao) {
                if (const Vector3* slot = Slot()) Face(*unit, *slot);
            } else {
                Face(*unit, field->GetPos());
                if (unit->Is_millBeak) unit->stateType = PlayStateType::charge;
            }
            break;
        case PlayStateType::sit:
            if (unit->Is_millBeak) {
                TurnForward();
                rotateTime += frameSeconds_;
                if (rotateTime >= randomRotateMaxTime) {
                    // This makes Charge choose the wandering branch instead of walking to the
                    // shelter again.
                    SetGetRotate(true);
                    rotateTime = 0.0f;
                    unit->stateType = PlayStateType::charge;
                }
            } else {
                SetGetRotate(false);
                unit->stateType = PlayStateType::charge;
                TurnForward();
            }
            break;
        case PlayStateType::death:
            unit->Dead();
            break;
        case PlayStateType::charge:
            Charge();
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
            Stop(*unit);
            break;
        default:
            break;
    }
}

void PlayType3::TurnForward() {
    PlayBase* unit = GetPlayBase();
    Transform* trs = unit != nullptr ? unit->GetTrs() : nullptr;
    if (trs == nullptr) return;
    // Closes a share of the remaining angle on each call: at 0.02 s per frame that is 5 * 0.02 =
    // 10 percent, so the turn slows as it nears the end.
    trs->SetRotation(Quaternion::Slerp(trs->Rotation(), Quaternion::Identity(), 5.0f * frameSeconds_));
}

void PlayType3::Charge() {
    const std::shared_ptr<PlayBase> unit = playBase.lock();
    const std::shared_ptr<FieldBase> field = unit ? unit->mField.lock() : nullptr;
    if (!field) return;
    const Vector3 here = unit->GetPos();
    const std::shared_ptr<PlayGuardTower> home = unit->mPlayGuardBase.lock();
    ModeLogicManager* battle = ModeLogicManager::m_Instance();

    // The branches are ranked: barricade work first, then the alarm, then mining, then the trip
    // home. Each returns, so one call gives one destination.
    if (unit->Is_zao) {
        const Vector3* slot = Slot();
        if (slot == nullptr) {
            Log::Warning("PlayType3: the player's barricade row has no slots; the miner mines instead");
            // Clearing the flag lets the next frame fall through to mining; otherwise the unit
            // would stop here and log again on each frame.
            unit->Is_zao = false;
            return;
        }
        HeadFor(*unit, *slot);
        if (Vector3::Distance(here, *slot) < kArrival) unit->stateType = PlayStateType::attack;
        return;
    }
    if (unit->Is_millBeak && SetGetRotate()) {
        // Mills about behind the headquarters: x from -2 to 1, z from 11 to 12.
        const float x = static_cast<float>(Random::Range(-2, 2));
        // A new point is drawn on each call in this state, so the destination keeps changing while
        // the unit wanders.
        const float z = static_cast<float>(Random::Range(11, 13));
        HeadFor(*unit, {x, 0.0f, z});
        return;
    }
    if (unit->Is_millBeak) {
        const Vector3 shelter{unit->mEndPos.x, 0.0f, kShelterZ};
        HeadFor(*unit, shelter);
        // Gold already carried is handed over on the way, as soon as the unit passes the
        // headquarters' z. GoldNum is zeroed, so the frames after that add 0.
        if (home && here.z <= home->GetPos().z) {
            battle->AddGold(GoldNum, true);
            GoldNum = 0;
        }
        if (here == shelter) unit->stateType = PlayStateType::sit;
        return;
    }
    if (OnfildNum > static_cast<float>(GoldNum)) {
        HeadFor(*unit, field->GetPos());
        if (Vector3::Distance(here, field->GetPos()) < kArrival) unit->stateType = PlayStateType::attack;
        return;
    }
    // Without a headquarters the gold is kept and no new destination is set.
    if (!home) return;
    HeadFor(*unit, home->GetPos());
    // Only z is compared, so passing anywhere along the front within 1 unit counts as delivery.
    // With GoldNum at 0 the next call heads for the field again.
    if (here.z <= home->GetPos().z + 1.0f) {
        battle->AddGold(GoldNum, true);
        GoldNum = 0;
    }
}

void PlayType3::EventGamePlay() {
    const std::shared_ptr<PlayBase> unit = playBase.lock();
    const ModeLogicBase* mode = Mode();
    if (!unit || mode == nullptr) return;
    if (unit->Is_zao) {
        const std::vector<Vector3>& slots = ModeLogicManager::m_Instance()->playzhalanV3List;
        // The barricades already exist as inactive objects; building one means activating those
        // close to the current slot.
        if (const Vector3* slot = Slot()) {
            for (const std::shared_ptr<ResistBase>& barricade : mode->resistBaseList) {
                if (barricade->GetObj() != nullptr &&
                    Vector3::Distance(barricade->GetPos(), *slot) < kSlotRadius)
                    barricade->GetObj()->SetActive(true);
            }
        }
        ++Idex;
        // With 3 slots the third hit raises Idex to 3, which is above 2, so it goes back to 2 and
        // the job ends. The size is cast to signed before the subtraction, so an empty list gives
        // -1 rather than wrapping around.
        if (Idex > static_cast<int32_t>(slots.size()) - 1) {
            Idex = slots.empty() ? 0 : static_cast<int32_t>(slots.size()) - 1;
            unit->Is_zao = false;
        }
        unit->stateType = PlayStateType::charge;
        return;
    }
    if (const std::shared_ptr<FieldBase> field = unit->mField.lock()) {
        // The fraction is cut off at each hit, so an attack of 12.5 adds 12.
        GoldNum += static_cast<int32_t>(unit->mAttack);
        field->Blood(GoldNum);
    }
    GameModeManager::m_Instance()->PlayAudio("soure_qiaojishuijing", unit->GetPos(), true, false, 1.0f);
}

void PlayType3::EventEnd() {
    PlayType::EventEnd();
    PlayBase* unit = GetPlayBase();
    // The opposite of the test in Charge: once the load is reached, the charge state takes the
    // unit home instead of back to the field.
    if (unit != nullptr && OnfildNum <= static_cast<float>(GoldNum)) unit->stateType = PlayStateType::charge;
}

void PlayType3::PlayStateTypeCut() {
    PlayType::PlayStateTypeCut();
    PlayBase* unit = GetPlayBase();
    // A unit without health also leaves lastPlayStateType untouched, so the change is still
    // pending if it regains health.
    if (unit == nullptr || unit->stateType == lastPlayStateType || unit->mHP <= 0.0f) return;
    ApplyAnimation(unit->stateType, false);
    lastPlayStateType = unit->stateType;
}

void PlayType3::PauseTypeCut() {
    PlayType::PauseTypeCut();
    if (PlayBase* unit = GetPlayBase()) ApplyAnimation(unit->stateType, true);
}

void PlayType3::ApplyAnimation(PlayStateType state, bool resumed) {
    PlayBase* unit = GetPlayBase();
    if (unit == nullptr) return;
    GameManager* game = GameManager::m_Instance();
    const auto flag = [&](const char* name) { game->AnimtorSetBool(name, nullptr, unit); };
    switch (state) {
        case PlayStateType::attack:
            flag("Attack");
            break;
        case PlayStateType::sit:
            game->AnimtorSit(unit->GetAnimator());
            break;
        case PlayStateType::failed:
            // A failed unit is not put into the sitting pose a second time on resume, unlike one
            // whose state is sit.
            if (!resumed) game->AnimtorSit(unit->GetAnimator());
            break;
        case PlayStateType::charge:
            flag("Move");
            break;
        case PlayStateType::win:
            flag("Win");
            break;
        case PlayStateType::blowUp:
            flag("JiFei");
            break;
        case PlayStateType::beatBack:
            flag(unit->IsJituiAndJifei ? "JiFei" : "JiTui");
            break;
        default:
            break;
    }
}

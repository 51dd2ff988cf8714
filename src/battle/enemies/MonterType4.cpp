/*
 * Steps the enemy's miner once a frame: Run calls Game, which settles death, animator speed and
 * the field search, then GameMove, which acts by state while a field is held. The charge state
 * chooses where to walk and turns to attack on arrival; the attack state merely stands and faces
 * its work. The work itself is done in EventGamePlay, as a building or a mining stroke, and a full
 * load or a finished barricade point leads back to charge. GoldNum, the load, and Idex, the
 * barricade point, tie strokes and walks together. Start has to run first, since it sets the load
 * capacity.
 */
#include "battle/enemies/MonterType4.h"

#include <memory>
#include <vector>

#include "battle/GameManager.h"
#include "battle/GameModeManager.h"
#include "battle/ModeLogicBase.h"
#include "battle/enemies/MonterBase.h"
#include "battle/enemies/MonterGuardTower.h"
#include "battle/units/AnimationEvent.h"
#include "battle/units/BehaviourKit.h"
#include "battle/units/FieldBase.h"
#include "battle/units/PlayBase.h"
#include "battle/units/PlayGuardTower.h"
#include "battle/units/ResistBase.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

// Share of the remaining turn made per second: a frame of 0.02 s turns 5 × 0.02 = 0.1 of what is
// left, so the turn slows as it ends.
constexpr float kTurnRate = 5.0f;

// May be null, so callers test it. The manager keeps ownership; fetch it again rather than storing
// it.
ModeLogicBase* Mode() {
    return ModeLogicManager::m_Instance()->mCurMode.get();
}

float EnemyDepth() {
    return GameManager::m_Instance()->monterGuDingNum;
}

// A monster without an agent gets no order and no error.
void HeadFor(MonterBase& monter, const Vector3& p) {
    if (NavMeshAgent* agent = monter.GetNavMeshAgent()) agent->SetDestination(p);
}

// Halts by making the present position the destination, so the next HeadFor sets it walking
// without any flag to undo.
void Stop(MonterBase& monter) {
    HeadFor(monter, monter.GetPos());
}

// Turns about the vertical axis to look at p.
void Face(MonterBase& monter, const Vector3& p) {
    Transform* trs = monter.GetTrs();
    if (trs == nullptr) return;
    // The target is taken at the monster's own height, so it does not tilt toward higher or lower
    // points.
    const Vector3 flat{p.x, trs->Position().y, p.z};
    // A point straight above, below or at the monster gives no direction to look in, so the
    // heading stays.
    if (flat != trs->Position()) trs->LookAt(flat);
}

// Takes the load by reference and empties it with the payment, so a repeated call on the next
// frame adds 0 instead of paying twice.
void PayIn(int32_t& load) {
    ModeLogicManager::m_Instance()->MonterAddGold(load);
    load = 0;
}

}  // namespace

void MonterType4::Start() {
    MonterBase* monter = GetMonterBase();
    if (monter == nullptr) return;
    if (Animator* anim = monter->GetAnimator()) anim->speed = monter->mAttackSpeed;
    lookAtOlifield();
    randomRotateMaxTime = static_cast<float>(Random::Range(3, 5));
    Is_win = true;
    Anim("Move");
    // With an attack of 10 the capacity is 40, reached in four strokes. With 10.5 it is 42, but
    // strokes load a truncated 10, so the fifth stroke fills it at 50.
    OnfildNum = 4.0f * monter->mAttack;
    monter->Is_kuangBingBreak = false;
    ModeLogicManager::m_Instance()->monterAttackHpSpeed(monter->type, static_cast<int32_t>(monter->mAttack),
                                                        static_cast<int32_t>(monter->mMaxHp),
                                                        monter->mAttackSpeed, monter->mMoveSpeed);
    Idex = 0;
}

void MonterType4::Run(float SecTime) {
    UpdateForStateOB(SecTime);
    Game(SecTime);
}

void MonterType4::SetEvent() {
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    if (!monter || monter->GetObj() == nullptr) return;
    if (AnimationEvent* events = monter->GetObj()->GetComponent<AnimationEvent>())
        events->setMessageMonter(monter->monterType);
}

void MonterType4::Game(float SecTime) {
    // The shared pointer keeps the monster alive to the end of the step, even if its death
    // releases other owners.
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    if (!monter) return;
    // GameMove and its helpers take no time argument and read this instead, so it must be set
    // before they run.
    frameSeconds_ = SecTime;
    // Tested on every step before the moves, so death overrides whatever state a stroke or a hit
    // left behind.
    if (monter->Hp <= 0.0f) monter->stateType = PlayStateType::death;
    // Strokes play at the attack speed; other clips go back to normal speed.
    if (Animator* anim = monter->GetAnimator())
        anim->speed = monter->stateType == PlayStateType::attack ? monter->mAttackSpeed : 1.0f;
    lookAtOlifield();
    ATTACK = AttackRandom(SecTime);
    if (AudioSource* audio = monter->GetAudio()) {
        const bool walking = monter->stateType == PlayStateType::charge;
        // Switched only on a change, so the walking sound is not set again on each frame.
        if (audio->Enabled() != walking) audio->SetEnabled(walking);
    }
    const std::shared_ptr<FieldBase> field = monter->mField.lock();
    if (field) {
        // Another miner may have emptied the field. Letting it go ends this step, and the search
        // above looks for a new one on the next.
        if (field->GetMfieldNum() <= 0) {
            monter->mField.reset();
            return;
        }
        GameMove();
        return;
    }
    // A miner killed on its way to a field still plays its death: the moves below wait for a field.
    if (monter->stateType == PlayStateType::death) {
        monter->Dead();
        return;
    }
    // Without a field the miner walks toward this tower, while the search repeats each frame and
    // can still give it a field on the way.
    if (const std::shared_ptr<PlayGuardTower> home = monter->mPlayGuardTower.lock())
        HeadFor(*monter, home->GetPos());
}

void MonterType4::lookAtOlifield() {
    MonterBase* monter = GetMonterBase();
    const ModeLogicBase* mode = Mode();
    if (monter == nullptr || mode == nullptr || monter->mField.lock()) return;
    for (const std::shared_ptr<FieldBase>& field : mode->fieldList) {
        // The first match in list order wins, not the nearest. A field at exactly the sight
        // distance still counts.
        if (field->GetfieldType() != 1 ||
            Vector3::Distance(monter->GetPos(), field->GetPos()) > monter->mRayDistans)
            continue;
        // A spent field stays listed until a stroke removes it; it is no field to walk to.
        if (field->GetMfieldNum() <= 0 || field->GetModeNum() >= kMaxWorkers) continue;
        monter->mField = field;
        return;
    }
}

void MonterType4::monterMillAttack() {
    MonterBase* monter = GetMonterBase();
    const ModeLogicBase* mode = Mode();
    if (monter == nullptr || mode == nullptr || !monter->Is_kuangBingBreak) return;
    // One unit beyond the line is enough to keep the flight going; with no units in the list it
    // ends at once. GameMove calls this before its switch, so the states see the new flag in the
    // same step.
    for (const std::shared_ptr<PlayBase>& unit : mode->playBaseList) {
        if (unit->GetPos().z > kSafeZ) return;
    }
    monter->Is_kuangBingBreak = false;
}

const Vector3* MonterType4::Point() const {
    const std::vector<Vector3>& points = ModeLogicManager::m_Instance()->monterzhalanV3List;
    if (points.empty()) return nullptr;
    // Holds the index inside the list: with three points, -1 gives the first and 5 gives the last.
    // The result points into the manager's list, so copy it if the list may change.
    const size_t at = Idex < 0 ? 0 : static_cast<size_t>(Idex);
    return &points[at < points.size() ? at : points.size() - 1];
}

// A true result guarantees that Point() is not null, which callers rely on when they dereference
// it. A false one for lack of points also clears Is_zao, so the miner stays a miner.
bool MonterType4::Builds(MonterBase& monter) {
    if (!monter.Is_zao) return false;
    if (Point() != nullptr) return true;
    BehaviourKit::ErrorOnce(
        "MonterType4:points",
        "MonterType4: the enemy's barricade row has no points; the builder mines instead");
    monter.Is_zao = false;
    return false;
}

void MonterType4::GameMove() {
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    const std::shared_ptr<FieldBase> field = monter ? monter->mField.lock() : nullptr;
    if (!field) return;
    // Clips are cut before the switch, so a state entered below gets its clip on the next step.
    PlayStateTypeCut();
    monterMillAttack();
    switch (monter->stateType) {
        case PlayStateType::attack:
            // Until AttackRandom allows it, the miner neither stops nor turns to its work.
            if (!ATTACK) break;
            if (monter->Is_kuangBingBreak) {
                monter->stateType = PlayStateType::charge;
                break;
            }
            Stop(*monter);
            if (Builds(*monter)) {
                Face(*monter, *Point());
            } else {
                Face(*monter, field->GetPos());
            }
            break;
        case PlayStateType::sit:
            TurnAround(*monter);
            if (!monter->Is_kuangBingBreak) {
                SetGetRotate(false);
                monter->stateType = PlayStateType::charge;
                break;
            }
            rotateTime += frameSeconds_;
            // After the drawn wait the rotate flag makes Flee choose random points instead of the
            // fixed shelter.
            if (rotateTime >= randomRotateMaxTime) {
                SetGetRotate(true);
                rotateTime = 0.0f;
                monter->stateType = PlayStateType::charge;
            }
            break;
        case PlayStateType::death:
            monter->Dead();
            break;
        case PlayStateType::charge:
            Charge(*monter);
            break;
        case PlayStateType::win:
            winGame();
            break;
        case PlayStateType::blowUp:
            BlowUp();
            break;
        case PlayStateType::beatBack:
            BeatBack();
            break;
        case PlayStateType::failed:
            Stop(*monter);
            break;
        case PlayStateType::vertigo:
            Stop(*monter);
            // Counts from zero, because PlayStateTypeCut clears the timer when the state is
            // entered.
            xuanYunTime += frameSeconds_;
            if (xuanYunTime >= monter->vertigoTime) monter->stateType = PlayStateType::charge;
            break;
        default:
            break;
    }
}

void MonterType4::TurnAround(MonterBase& monter) {
    if (Transform* trs = monter.GetTrs())
        trs->SetRotation(Quaternion::Slerp(trs->Rotation(), targetAngels, kTurnRate * frameSeconds_));
}

// Tries building, flight, delivery and mining in that order; the first that applies ends the step.
void MonterType4::Charge(MonterBase& monter) {
    const std::shared_ptr<FieldBase> field = monter.mField.lock();
    if (!field) return;
    const Vector3 here = monter.GetPos();
    // With a single point the builder goes to its field, where its first stroke raises that point.
    if (Builds(monter) && ModeLogicManager::m_Instance()->monterzhalanV3List.size() >= 2) {
        const Vector3 point = *Point();
        HeadFor(monter, point);
        if (Vector3::Distance(here, point) < kAtPoint) monter.stateType = PlayStateType::attack;
        return;
    }
    if (monter.Is_kuangBingBreak) {
        Flee(monter);
        return;
    }
    const std::shared_ptr<MonterGuardTower> base = monter.mMonterGuardBase.lock();
    // Delivery stays in the charge state. Once the load is paid in, this test fails on the next
    // step and the walk back to the field begins.
    if (static_cast<float>(GoldNum) >= OnfildNum) {
        if (!base) return;
        HeadFor(monter, base->GetPos());
        // Within one unit in front of the base is near enough: with the base at z 80, the load is
        // paid in from z 79 on.
        if (here.z >= base->GetPos().z - 1.0f) PayIn(GoldNum);
        return;
    }
    HeadFor(monter, field->GetPos());
    if (Vector3::Distance(here, field->GetPos()) < kAtField) monter.stateType = PlayStateType::attack;
}

void MonterType4::Flee(MonterBase& monter) {
    const float depth = EnemyDepth();
    // In this phase a new point is drawn on each step, so the miner keeps changing direction. With
    // a depth offset of 10, z lies between 94 and 96.
    if (SetGetRotate()) {
        const float x = static_cast<float>(Random::Range(-2, 2));
        const float z = Random::Range(depth + kShelterZ, depth + kShelterFarZ);
        HeadFor(monter, {x, 0.0f, z});
        return;
    }
    const Vector3 shelter{monter.mEndPos.x, 0.0f, depth + kShelterZ};
    HeadFor(monter, shelter);
    const std::shared_ptr<MonterGuardTower> base = monter.mMonterGuardBase.lock();
    if (base && monter.GetPos().z <= base->GetPos().z) PayIn(GoldNum);
    if (monter.GetPos() == shelter) monter.stateType = PlayStateType::sit;
}

void MonterType4::EventGamePlay() {
    const std::shared_ptr<MonterBase> monter = monterBase.lock();
    if (!monter) return;
    if (Builds(*monter)) {
        BuildStroke(*monter);
    } else {
        MineStroke(*monter);
    }
}

// Call it only after Builds has returned true: the point is dereferenced, and the last index needs
// a list that is not empty.
void MonterType4::BuildStroke(MonterBase& monter) {
    const std::vector<Vector3>& points = ModeLogicManager::m_Instance()->monterzhalanV3List;
    if (const ModeLogicBase* mode = Mode()) {
        const Vector3 point = *Point();
        for (const std::shared_ptr<ResistBase>& barricade : mode->resistBaseList) {
            if (barricade->GetObj() != nullptr &&
                Vector3::Distance(barricade->GetPos(), point) <= kPointRadius)
                barricade->GetObj()->SetActive(true);
        }
    }
    // With three points the strokes work at 0, 1 and 2. The third makes Idex 3, which is held at
    // 2, and building ends.
    ++Idex;
    const int32_t last = static_cast<int32_t>(points.size()) - 1;
    if (Idex > last) {
        Idex = last;
        monter.Is_zao = false;
    }
    monter.stateType = PlayStateType::charge;
}

void MonterType4::MineStroke(MonterBase& monter) {
    const std::shared_ptr<FieldBase> field = monter.mField.lock();
    if (!field) return;
    // The fraction of the attack is dropped on each stroke. With an attack of 10, four strokes
    // pass 10, 20, 30 and 40 to the field, as the load grows.
    GoldNum += static_cast<int32_t>(monter.mAttack);
    field->Blood(GoldNum);
    if (field->GetMfieldNum() <= 0) {
        // The local pointer keeps the field alive through Dead. The load is kept, so the miner
        // goes on filling it at its next field.
        field->Dead();
        monter.mField.reset();
    }
    GameModeManager::m_Instance()->PlayAudio("soure_qiaojishuijing", monter.GetPos(), true, false, 1.0f);
}

void MonterType4::EventEnd() {
    // Below capacity the state stays attack, and the miner goes on with another stroke.
    MonterBase* monter = GetMonterBase();
    if (monter != nullptr && OnfildNum <= static_cast<float>(GoldNum))
        monter->stateType = PlayStateType::charge;
}

void MonterType4::PlayStateTypeCut() {
    MonterBase* monter = GetMonterBase();
    // A dead miner returns here, so no clip is cut for the death state.
    if (monter == nullptr || monter->stateType == lastPlayStateType || monter->Hp <= 0.0f) return;
    GameManager* game = GameManager::m_Instance();
    switch (monter->stateType) {
        case PlayStateType::attack:
            Anim("Attack");
            break;
        case PlayStateType::sit:
        case PlayStateType::failed:
            game->AnimtorSit(monter->GetAnimator());
            break;
        case PlayStateType::charge:
            Anim("Move");
            // The walking speed is set again on entering charge, so a changed mMoveSpeed takes
            // effect then.
            if (NavMeshAgent* agent = monter->GetNavMeshAgent()) agent->SetSpeed(monter->mMoveSpeed);
            break;
        case PlayStateType::blowUp:
            Anim("JiFei");
            break;
        case PlayStateType::beatBack:
            Anim(monter->IsJituiAndJifei ? "JiFei" : "JiTui");
            break;
        case PlayStateType::vertigo:
            Anim("Idle");
            xuanYunTime = 0.0f;
            break;
        default:
            break;
    }
    // Recorded for states without a clip too, so coming back from one of them plays the earlier
    // state's clip again.
    lastPlayStateType = monter->stateType;
}

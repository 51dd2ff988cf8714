/*
 * Moves a shot's object and deals the hits of super shots. A set-up method stores the damage, the
 * owner and the data of one kind of movement; Update then ages the shot and, while a battle runs,
 * chooses the mover from the kind flags, super before collider before ballistic. Particle shots
 * only age. The owner is in either _monter or _play, and OnDisable releases both.
 */
#include "battle/units/Radar.h"

#include <utility>

#include "battle/ModeLogicManager.h"
#include "battle/enemies/MonsterTag.h"
#include "battle/enemies/MonterBase.h"
#include "battle/units/PlayBase.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/PoolManager.h"

using namespace engine;

namespace {

// The start height above the launch point and the aim point's offsets.
constexpr float kLaunchLift = 0.15f;
constexpr float kAimLift = 0.1f;
// Added for IsSoldier and subtracted otherwise: a point at z 20 is aimed at as 20.13 or 19.87.
constexpr float kAimDepth = 0.13f;
// A super shot's hit: its share of the owner's attack and the stun it gives.
constexpr float kSuperShare = 1.2f;
constexpr float kStunSeconds = 2.0f;

// Seconds since set-up, within [0, 1]: how far a slide has slowed down.
float SlowDown(float since) {
    // Gives 0 at set-up, 0.5 after half a second and 1 from one second on.
    return Mathf::Min(Mathf::Max(Time::Elapsed() - since, 0.0f), 1.0f);
}

}  // namespace

void Radar::setMessage(const Vector3& pos, const Vector3& dis, float attack, std::shared_ptr<MonterBase> mon,
                       std::shared_ptr<PlayBase> play, bool IsSoldier) {
    times = 0.0f;
    gameRemoveTime = 0.0f;
    IsEnd = false;
    Attatk = attack;
    _monter = std::move(mon);
    _play = std::move(play);
    isStartMove = true;

    Transform* trs = GetTransform();
    const Vector3 start = pos + Vector3{0.0f, kLaunchLift, 0.0f};
    trs->SetPosition(start);
    target = {dis.x, dis.y + kAimLift, dis.z + (IsSoldier ? kAimDepth : -kAimDepth)};

    const float distance = Vector3::Distance(start, target);
    // Forward speed is constant, so the rise gets half the flight and the fall the other half.
    // Over 11 units at speed 11, halfTime is 0.5, verticalSpeed 14.4, angle about 52.6 degrees and
    // angleSpeed about 105 degrees per second.
    const float halfTime = distance / speed * 0.5f;
    verticalSpeed = halfTime * t;
    if (target != start) trs->LookAt(target);
    angle = Mathf::Atan(verticalSpeed / speed) * Mathf::kRad2Deg;
    // Must follow LookAt, which sets the whole rotation; only the pitch is replaced, and the
    // heading stays.
    SetPitch(-angle);
    // A shot launched at its own start point has no arc to pitch along.
    angleSpeed = halfTime > 0.0f ? angle / halfTime : 0.0f;
    moveDirection = target - start;
}

void Radar::SetCollider(std::shared_ptr<PlayBase> play, const Vector3& dis) {
    // Read before the move below empties the pointer.
    const float attack = play ? play->mAttack : 0.0f;
    _play = std::move(play);
    StartSlide(attack, dis);
}

void Radar::SetMonterCollider(std::shared_ptr<MonterBase> monter, const Vector3& dis) {
    const float attack = monter ? monter->mAttack : 0.0f;
    _monter = std::move(monter);
    StartSlide(attack, dis);
}

void Radar::StartSlide(float attack, const Vector3& dis) {
    Attatk = attack;
    // A moment on the game clock, not an age: SlowDown subtracts it from the current time.
    time = Time::Elapsed();
    disPos = dis;
    gameRemoveTime = 0.0f;
}

void Radar::SetShooterSuperState(int32_t id, float superSpeed, bool monsterMade) {
    // An id other than these two clears both flags, so Update treats the object as one of the
    // other kinds.
    StartSuper(id == 100, id == 101, monsterMade, superSpeed);
}

void Radar::SetMasterSuperState(int32_t id, bool monsterMade) {
    // Speed 0 makes the step in Update zero, which holds the shot in place.
    StartSuper(id == 101, id == 102, monsterMade, 0.0f);
}

void Radar::StartSuper(bool stun, bool damage, bool monsterMade, float superSpeed) {
    IsSuper0Collider = stun;
    IsSuper1Collider = damage;
    // A pooled object may meet the same victims in a later use, so the record of hits starts
    // empty.
    haveEffectMonsterHashSet.clear();
    haveEffectPlayHashSet.clear();
    isMonsterCreate = monsterMade;
    mSuperSpeed = superSpeed;
    gameRemoveTime = 0.0f;
}

void Radar::SetLiziMessage(std::shared_ptr<PlayBase> play) {
    Attatk = play ? play->mAttack : 0.0f;
    _play = std::move(play);
    Is_lizi = true;
    gameRemoveTime = 0.0f;
}

void Radar::SetLiziMonter(std::shared_ptr<MonterBase> monter) {
    Attatk = monter ? monter->mAttack : 0.0f;
    _monter = std::move(monter);
    Is_lizi = true;
    gameRemoveTime = 0.0f;
}

void Radar::Update() {
    const float dt = Time::DeltaTime();
    // Ageing comes before the isGaming check, so shots also expire while no battle runs.
    gameRemoveTime += dt;
    if (gameRemoveTime >= kMaxAge) {
        gameRemoveTime = 0.0f;
        PoolManager::Instance()->Unspawn(GetGameObject());
        return;
    }
    if (!ModeLogicManager::m_Instance()->isGaming) return;
    if (IsSuper0Collider || IsSuper1Collider) {
        // Falls from 15 to 1 times mSuperSpeed within a second: at 10 that is 150, then 80 at half
        // a second, then 10.
        Slide((15.0f - 14.0f * SlowDown(time)) * mSuperSpeed, dt);
    } else if (IsCollider) {
        Slide(10.0f - 5.0f * SlowDown(time), dt);
    } else if (!Is_lizi && isStartMove) {
        BallisticStep(dt);
    }
}

void Radar::BallisticStep(float dt) {
    Transform* trs = GetTransform();
    // Sunk below its aim point: it hangs there until something touches it or it grows old.
    if (trs->Position().y < target.y) return;
    times += dt;
    // World space keeps the object's own pitch from bending the path.
    trs->Translate(moveDirection.Normalized() * speed * dt, Space::World);
    trs->Translate(Vector3{0.0f, verticalSpeed - t * times, 0.0f} * dt, Space::World);
    // Runs from -angle through 0 at the top of the arc, where times equals halfTime, to +angle at
    // the end.
    SetPitch(angleSpeed * times - angle);
}

void Radar::Slide(float unitsPerSecond, float dt) {
    Transform* trs = GetTransform();
    const Vector3 from = trs->Position();
    // The goal is set anew from the current position, so the slide goes on, but one step is never
    // longer than disPos: with unit length, 150 per second over 0.02 s moves 1, not 3.
    trs->SetPosition(Vector3::MoveTowards(from, from + disPos, unitsPerSecond * dt));
}

void Radar::SetPitch(float pitch) {
    Transform* trs = GetTransform();
    const Vector3 euler = trs->EulerAngles();
    trs->SetEulerAngles({pitch, euler.y, euler.z});
}

void Radar::OnTriggerEnter(Collider* other) {
    if (!IsSuper0Collider && !IsSuper1Collider) return;
    const MonsterTag* tag = other->GetGameObject()->GetComponentInParent<MonsterTag>();
    if (tag == nullptr) return;
    // Taken from the tag's object, so several colliders below one tag count as one victim.
    const int32_t victimId = tag->GetGameObject()->GetInstanceID();
    const bool stun = IsSuper0Collider;
    if (tag->isMonster) {
        const std::shared_ptr<MonterBase> monster = tag->mb.lock();
        // Checked before the insert, so a touch that is turned away does not use up the victim's
        // single hit.
        if (isMonsterCreate || !monster || !_play) return;
        if (!haveEffectMonsterHashSet.insert(victimId).second) return;
        if (stun) {
            // Set before Blood, so a state that Blood sets is the one that stands.
            monster->vertigoTime = kStunSeconds;
            monster->stateType = PlayStateType::vertigo;
        }
        // Uses the owner's attack at the moment of the hit, not Attatk: 100 deals 120.
        monster->Blood(_play->mAttack * kSuperShare, _play.get());
    } else {
        const std::shared_ptr<PlayBase> unit = tag->pb.lock();
        if (!isMonsterCreate || !unit || !_monter) return;
        if (!haveEffectPlayHashSet.insert(victimId).second) return;
        if (stun) {
            unit->vertigoTime = kStunSeconds;
            unit->stateType = PlayStateType::vertigo;
        }
        unit->Blood(_monter->mAttack * kSuperShare, _monter.get());
    }
}

void Radar::OnDisable() {
    _monter.reset();
    _play.reset();
}

bool Radar::ReceiveMessage(std::string_view name, const MessageArg& /*arg*/) {
    if (name != "OnSpawn") return false;
    gameRemoveTime = 0.0f;
    return true;
}

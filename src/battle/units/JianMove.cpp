/*
 * Flies a pooled arrow in a straight line and returns it to its pool when its time is up. Setplay
 * or SetMonter records the target and starts the flight through Launch, and Update then moves the
 * arrow until Is_Attack goes false. The arrow must already stand at its starting place when
 * launched, because the direction is measured from there.
 */
#include "battle/units/JianMove.h"

#include "battle/enemies/MonterBase.h"
#include "battle/units/PlayBase.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/PoolManager.h"

using namespace engine;

void JianMove::Setplay(const Vector3& pos, const std::shared_ptr<MonterBase>& monter, float attack) {
    _monterBase = monter;
    // The object is reused, so a target of the other side left from an earlier flight is cleared.
    _playBase.reset();
    Launch(pos, attack);
}

void JianMove::SetMonter(const Vector3& pos, const std::shared_ptr<PlayBase>& play, float attack) {
    _playBase = play;
    _monterBase.reset();
    Launch(pos, attack);
}

void JianMove::Launch(const Vector3& pos, float attack) {
    Is_Attack = true;
    endPos = pos;
    // Every launch starts the arrow's age afresh, also on a copy that a hit returned early.
    startTime = Time::ElapsedPrecise();
    Attack = attack;
    dicv3 = endPos - GetTransform()->Position();
    LookAtEnd();
}

void JianMove::LookAtEnd() {
    const Vector3 towards = endPos - GetTransform()->Position();
    // Within 0.0001 of the end point there is no usable direction, so the rotation stays as it is.
    if (towards.SqrMagnitude() > 1e-8f) GetTransform()->SetRotation(Quaternion::LookRotation(towards));
}

void JianMove::Update() {
    if (!Is_Attack) return;
    LookAtEnd();
    Transform* t = GetTransform();
    // Normalizing makes the speed independent of the aim distance: at 20 a second, a frame of 0.02
    // s moves the arrow 0.4.
    t->SetPosition(t->Position() + dicv3.Normalized() * moveSpeed * Time::DeltaTime());
    if (Time::ElapsedPrecise() - startTime > kLifeSeconds) {
        Is_Attack = false;
        PoolManager::Instance()->Unspawn(GetGameObject());
    }
}

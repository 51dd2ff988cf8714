#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/routine/Routine.h"

namespace engine {
class Animator;
class GameObject;
class Material;
class NavMeshAgent;
}  // namespace engine

// One fighter of the home screen's decorative skirmish: it wraps a pooled unit model, walks it from its
// start to its end point, loops its attack animations, and on its death shows the type-advantage effect,
// dissolves the model and returns it to the pool. The home panel creates the fighters, runs them once per
// frame and retires them; nothing of it does anything while ModeLogicManager::Is_CompoundPanel is false.
//
// Fighters are owned by std::shared_ptr (ModeLogicManager::AttackAnimBaseList); each delayed step holds
// its fighter until it has run, so a step still pending when the show stops runs as scheduled.
class AttackAnimBase : public std::enable_shared_from_this<AttackAnimBase> {
public:
    // The model must have a child "mode" (its sprite), an Animator and a NavMeshAgent.
    AttackAnimBase(int32_t typeId, bool isPlay, engine::GameObject* obj);

    // Places the fighter at its start and starts the walk.
    void EnterUpdatePos();
    // The per-frame step, called by the home panel with the frame seconds.
    void Run(float SecTime);
    // Ends the fighter: death animation, type-advantage effect, dissolve after 1 s, back to the pool
    // after 3 s.
    void Dead();
    engine::GameObject* GetObj() const { return mObj.Get(); }
    // The type-advantage effect child of the current language, found once.
    engine::GameObject* Eff_KeZhi();

    void ChangeMove();
    void ChangeAttack();
    void Attack();
    void Type0Attack();
    void Type1Attack();
    void Type2Attack();
    // Plays the attack flag `animName` for `time` seconds of scaled time, then attacks again.
    void WaitTimeChangeAttack(float time, const std::string& animName);
    void StopAnim();
    void PlayAnim(const std::string& animName, bool isPlay);
    void Hide();
    // The dissolve: "_Die_off" from 0.01 up by 0.01 each 0.01 s (at least a frame) until past 0.9.
    static engine::Routine mMaterialFloat(std::shared_ptr<engine::Material> material);

    // The dissolve material of a model's child "mode": its sprite renderer's own copy of the bundle's
    // kDissolveMaterial (or of a bare "Dissolve" material when the bundle lacks it), given to the
    // renderer on the model's first use and kept with it across uses; the renderer draws the dissolve
    // of its "_Die_off".
    static std::shared_ptr<engine::Material> ModeMaterial(engine::GameObject* mode);

    // The show's ground, the root object "AttackShow" (also while inactive); null when the scene has none.
    // The walk's start and end points lie on its local z axis, so the scene places and turns the show.
    static engine::GameObject* ShowHost();
    // A point of the show's ground in the world, and back; the world's own frame without a ground.
    static engine::Vector3 StageToWorld(const engine::Vector3& point);
    static engine::Vector3 WorldToStage(const engine::Vector3& point);
    static void SetDieOff(engine::Material& material, float value);
    // Shows or hides a model's pictures without stopping it: the home hides the show behind its pop-ups
    // while the fighters go on. A model goes back to its pool visible.
    static void SetModelVisible(engine::GameObject* model, bool visible);
    static constexpr const char* kDissolveMaterial = "unit_dissolve";
    static constexpr const char* kDieOff = "_Die_off";

    // The army type: 0 sword, 1 shooter, 2 mage.
    int32_t mType = 0;
    bool isPlayer = false;
    engine::Ref<engine::GameObject> mObj;
    engine::Ref<engine::NavMeshAgent> mNavMesh;
    engine::Ref<engine::Animator> mAnimtor;
    float Pos_StartZ = 0.0f;
    float Pos_EndZ = 0.0f;
    engine::Vector3 Pos_StartAttackAnim;
    engine::Vector3 Pos_EndAttackAnim;
    float Speed_StartAttack = 5.0f;
    std::shared_ptr<engine::Material> mMaterial;
    // Seconds since the fighter started walking.
    float mTime = 0.0f;
    bool Is_Dead = false;
    float mMaxDeadTime = 999.0f;
    std::string mDeadName = "Dead";
    bool Is_Move = false;
    bool Is_Attack = false;
    // An attack animation is playing and must not be restarted.
    bool isPlayAttack = false;
    engine::Ref<engine::GameObject> _kezhi;

private:
    engine::GameObject* Mode() const;
    // This fighter as its owners hold it; null (logged) when it is not owned by a shared_ptr.
    std::shared_ptr<AttackAnimBase> Self();
};

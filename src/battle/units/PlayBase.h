#pragma once

#include <cstdint>
#include <memory>

#include "battle/ModeLogicManager.h"
#include "battle/units/Character.h"
#include "engine/core/Vector3.h"

namespace engine {
class AudioSource;
class Material;
class NavMeshAgent;
class Transform;
}  // namespace engine

class FieldBase;
class MonterBase;
class MonterGuardTower;
class PlayGuardTower;
class PlayType;
class ResistBase;
class TriggerEnter;

// The base of a player unit: every field the battle reads or writes on a unit, its seven virtual
// operations (empty here; the player unit overrides them) and a few queries. The battle mode's
// playBaseList owns the units; everything else holds them weakly.
class PlayBase : public Character {
public:
    explicit PlayBase(engine::GameObject* obj);

    virtual void InitGame() {}
    virtual void Run(float /*SecTime*/) {}
    virtual void EndGame() {}
    virtual void Dead() {}
    virtual void Blood(float /*num*/, MonterBase* /*monter*/) {}
    virtual void PlayDead() {}
    virtual void ZhaDanRenDead() {}

    engine::NavMeshAgent* GetNavMeshAgent() const;
    // The hit box of the unit's object.
    TriggerEnter* GetTrigger() const;
    engine::AudioSource* GetAudio() const;
    // The descendant "eff_dead", found on first use.
    engine::GameObject* mEffDead();
    engine::Vector3 GetPos() const;
    engine::Transform* GetTrs() const;
    engine::Animator* GetAnimator() const { return CachedAnimator.Get(); }
    PlayType* GetPlayType() const { return playtype.get(); }
    // The monsters whose target is this unit; stored in mPlayNum.
    int32_t GetNum();
    // This unit's index in the mode's playBaseList; 0 when it is not there.
    int32_t playIdex() const;
    float GetAttackNoBreak() const { return attackNoBreakRang; }

    int32_t id = 0;
    ArmyType type = ArmyType::eArmySword_1;
    PlayStateType stateType = PlayStateType::charge;
    float mAttack = 0.0f;
    float mMoveSpeed = 0.0f;
    float mAttackSpeed = 0.0f;
    float mAttackRang = 0.0f;
    float mRayDistans = 0.0f;
    float mHP = 0.0f;
    float mMaxHP = 0.0f;
    int32_t mCreatHaveCount = 0;
    // The formation slot, the destination under the guard order.
    engine::Vector3 mEndPos;
    float start_Radius = 0.12f;
    std::weak_ptr<MonterBase> mMonterBase;
    std::shared_ptr<PlayType> playtype;
    std::weak_ptr<PlayGuardTower> mPlayGuardBase;
    std::weak_ptr<MonterGuardTower> mMonterGuardBase;
    int32_t mPlayNum = 0;
    std::weak_ptr<FieldBase> mField;
    std::weak_ptr<ResistBase> playResist;
    float attackNoBreakRang = 0.0f;
    engine::Ref<engine::GameObject> _effDead;
    std::shared_ptr<engine::Material> mMaterial;
    float vertigoTime = 0.0f;
    bool IsRondomMoveBeak = true;
    bool IsJituiAndJifei = false;
    int32_t SetIdex = 0;
    bool Is_Special = false;
    bool Is_playAudio = false;
    bool Is_zhaDanRenBreak = false;
    bool Is_crit = false;
    float Injury = 1.0f;
    bool Is_millBeak = false;
    bool Is_zao = false;
    bool Is_jingying = false;
    PlayDeath GetPlayDeath = PlayDeath::DeadPuTong;
    engine::Vector3 BreakV3;
    bool Is_wushi = false;
    bool Is_injury = false;
};

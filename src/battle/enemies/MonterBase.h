#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/ModeLogicManager.h"
#include "battle/units/Character.h"
#include "engine/core/Vector3.h"

namespace engine {
class AudioSource;
class Material;
class NavMeshAgent;
}  // namespace engine

class FieldBase;
class JianTaBase;
class MonterGuardTower;
class MonterType;
class PlayBase;
class PlayGuardTower;
class ResistBase;
class TriggerEnter;

// The base of a monster: its numbers, its flags and targets, and the slots its unit overrides. The battle
// mode's monterBaseList owns the monsters; everything else holds them weakly. Monter is the one concrete
// monster; the slots here do nothing but for the award strike, which every monster takes alike.
class MonterBase : public Character {
public:
    explicit MonterBase(engine::GameObject* obj) : Character(obj) {}

    // Slots in their order.
    virtual void InitGame() {}
    virtual void Run(float /*SecTime*/) {}
    virtual void EndGame() {}
    // One frame of the death animation.
    virtual void Dead() {}
    // num damage from the player unit `attacker` (null for a weapon without a unit).
    virtual void Blood(float /*num*/, PlayBase* /*attacker*/) {}
    // The award strike on a monster the caller marked in mMarkList: three times the monster's attack
    // (six for a mage), its hit flash, and the monster leaves the list 0.1 s later.
    virtual void GameAwardBlood(std::vector<std::weak_ptr<MonterBase>>& mMarkList);
    // Removal at the end of the death clip.
    virtual void MonterDead() {}
    // The bomb thrower's explosion at the end of its death clip.
    virtual void ZhadanRenDead() {}
    // Blast damage: no attacker, no resistance, no counter rate.
    virtual void ZhaDanBlood(float /*num*/) {}
    virtual void TuXi() {}

    engine::Vector3 GetPos() const {
        return mObj ? mObj->GetTransform()->Position() : engine::Vector3::Zero();
    }
    engine::Transform* GetTrs() const { return mObj ? mObj->GetTransform() : nullptr; }
    engine::Animator* GetAnimator() const { return CachedAnimator.Get(); }
    // The navigation agent on the monster's object, or null.
    engine::NavMeshAgent* GetNavMeshAgent() const;
    // The hit box on the monster's object, or null.
    TriggerEnter* GetTrigger() const;
    engine::AudioSource* GetAudio() const;
    MonterType* GetMonterType() const { return monterType.get(); }
    // The children "eff_jinbi" and "eff_dead", looked up once.
    engine::GameObject* EffCoin();
    engine::GameObject* mEffDead();
    // The player units whose target is this monster, kept in mPlayNum; 0 without counting for leaders,
    // bosses and the bomb thrower, whom any number may attack.
    int32_t GetNum() const;
    // This monster's index in the live monster list; 0 when it is not there.
    int32_t playIdex() const;
    float GetAttackNoBreak() const { return attackNoBreakRang; }
    // Stores the player's headquarters and the enemy base for the monster's targeting; either may be
    // missing.
    void SetGuard(const std::shared_ptr<PlayGuardTower>& Play,
                  const std::shared_ptr<MonterGuardTower>& monter) {
        mPlayGuardTower = Play;
        mMonterGuardBase = monter;
    }
    // Sets the play state that the monster's behaviour reads each frame.
    void SetGetPlayStateType(PlayStateType state) { stateType = state; }

    int32_t id = 0;
    MonterArmyType type = MonterArmyType::eArmySword_1;
    PlayStateType stateType = PlayStateType::charge;
    engine::Ref<engine::GameObject> m_EffCoin;
    float mAttack = 0.0f;
    float mMoveSpeed = 0.0f;
    float mAttackSpeed = 0.0f;
    float mAttackRang = 0.0f;
    float mRayDistans = 0.0f;
    float Hp = 0.0f;
    float mMaxHp = 0.0f;
    // The population the monster takes in the enemy's head count (for a boss also its bar's lines).
    int32_t CreatHaveCount = 0;
    // The formation slot.
    engine::Vector3 mEndPos;
    std::weak_ptr<PlayBase> mPlayBase;
    std::shared_ptr<MonterType> monterType;
    std::weak_ptr<PlayGuardTower> mPlayGuardTower;
    std::weak_ptr<MonterGuardTower> mMonterGuardBase;
    mutable int32_t mPlayNum = 0;
    std::weak_ptr<FieldBase> mField;
    // The agent radius of the guard stance.
    float start_Radius = 0.13f;
    std::weak_ptr<ResistBase> playResist;
    float attackNoBreakRang = 0.0f;
    engine::Ref<engine::GameObject> _effDead;
    // The body's own material: its "_Die_off" dissolves it.
    std::shared_ptr<engine::Material> mMaterial;
    engine::Ref<engine::GameObject> effdiaoxueGame;
    float vertigoTime = 0.0f;
    // The z below which player units are neither taken nor kept as targets.
    float maxDistans = 17.0f;
    engine::Vector3 BreakV3;
    bool IsRunAway = false;
    bool IsRondomMoveBeak = true;
    bool IsJituiAndJifei = false;
    int32_t SetIdex = 0;
    // The death style the last hit chose.
    PlayDeath GetPlayDeath = PlayDeath::DeadPuTong;
    bool Is_Special = false;
    bool Is_big = false;
    bool Is_jingying = false;
    bool Is_qixi = false;
    bool Is_tuxi = false;
    bool Is_YinShen = false;
    bool Is_wudi = false;
    bool Is_jianshang = false;
    bool Is_kuangBingBreak = false;
    // The miner that builds the enemy's barricades.
    bool Is_zao = false;
    bool IsSaoRao = false;
};

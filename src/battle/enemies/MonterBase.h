#pragma once

#include <cstdint>
#include <memory>

#include "battle/ModeLogicManager.h"
#include "battle/units/Character.h"
#include "engine/core/Vector3.h"

class FieldBase;
class JianTaBase;
class MonterType;
class PlayBase;
class PlayGuardTower;
class ResistBase;
class TriggerEnter;

// The base of a monster: the fields and queries that the battle core reads and writes on a monster. The
// battle mode's monterBaseList owns the monsters; everything else holds them weakly.
class MonterBase : public Character {
public:
    explicit MonterBase(engine::GameObject* obj) : Character(obj) {}

    virtual void Run(float /*SecTime*/) {}
    // Takes num damage from the attacking player unit (null for tower arrows): ignored at 0 HP or less,
    // once the battle is decided and while the behaviour is in its super state; otherwise the HP drops
    // by num, the damage counts toward the battle's total and the mode notes a hit on the monsters.
    virtual void Blood(float num, PlayBase* attacker);
    // The same hit without the attacker's rates (bombs and bolts).
    void ZhaDanBlood(float num) { Blood(num, nullptr); }
    virtual void MonterDead() {}
    virtual void ZhadanRenDead() {}

    engine::Vector3 GetPos() const {
        return mObj ? mObj->GetTransform()->Position() : engine::Vector3::Zero();
    }
    engine::Animator* GetAnimator() const { return CachedAnimator.Get(); }
    // The hit box on the monster's object, or null.
    TriggerEnter* GetTrigger() const;
    MonterType* GetMonterType() const { return monterType.get(); }
    // The player units whose target is this monster; 0 for leaders, bosses and the bomb thrower, whom any
    // number may attack.
    int32_t GetNum() const;
    // Sets the play state that the monster's behaviour reads each frame.
    void SetGetPlayStateType(PlayStateType state) { stateType = state; }

    int32_t id = 0;
    MonterArmyType type = MonterArmyType::eArmySword_1;
    PlayStateType stateType = PlayStateType::charge;
    float Hp = 0.0f;
    float mMaxHp = 0.0f;
    float mAttack = 0.0f;
    float mMoveSpeed = 0.0f;
    float mAttackSpeed = 0.0f;
    float mAttackRang = 0.0f;
    float mRayDistans = 0.0f;
    int32_t CreatHaveCount = 0;
    // The formation slot.
    engine::Vector3 mEndPos;
    int32_t SetIdex = 0;
    std::weak_ptr<PlayBase> mPlayBase;
    std::weak_ptr<PlayGuardTower> mPlayGuardTower;
    std::weak_ptr<ResistBase> playResist;
    std::weak_ptr<FieldBase> mField;
    std::shared_ptr<MonterType> monterType;
    bool IsRunAway = false;
    bool IsRondomMoveBeak = true;
    bool Is_Special = false;
    bool Is_qixi = false;
    bool Is_tuxi = false;
    bool IsSaoRao = false;
    bool Is_big = false;
    bool Is_jingying = false;
    engine::Vector3 BreakV3;
    bool IsJituiAndJifei = false;
    float vertigoTime = 0.0f;
};

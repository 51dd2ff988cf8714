#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/ModeLogicManager.h"
#include "battle/units/ActionStateWatch.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {
class Transform;
}  // namespace engine

class JianTaBase;
class MonterBase;
class PlayBase;

// The behaviour of a player unit: what it decides each frame. The unit holds its behaviour; the behaviour
// refers back to its unit weakly. This base holds what every army behaviour shares: the target searches
// with the counter-type preference, the barricade choice, the charge under the attack order, the sit at
// the front limit, the walk back, the knock movements, the victory pose, the attack gate, the list index
// with its front limit, and the watchdog that sends a stuck unit back to charging. Each army type has its
// subclass (PlayType1 to PlayType5), which overrides the virtual operations it needs.
class PlayType : public ActionStateWatch {
public:
    PlayType() = default;

    // The 24 virtual operations, in slot order; the base's are empty unless said otherwise.
    virtual void Start() {}
    // Runs the watchdog.
    virtual void Run(float SecTime) { UpdateForStateOB(SecTime); }
    virtual void EndGame() {}
    virtual void PlayStateTypeCut() {}
    virtual void PauseTypeCut() {}
    // The hit moment of an attack (clip event "Shout").
    virtual void EventGamePlay() {}
    // The end of an attack (clip event "NewShout").
    virtual void EventEnd() {}
    // Binds the clip events of the unit's model to this behaviour.
    virtual void SetEvent() {}
    virtual void Eattack_Attack() {}
    virtual void Eguard_Attack() {}
    virtual void Eback_Attack() {}
    virtual void Eguard_Charg() {}
    virtual void Ebreak_Charg() {}
    virtual void BreezeUp(int32_t /*level*/) {}
    // Told of every hit on the unit; Is_blood starts false.
    virtual void Blood(bool& /*Is_blood*/) {}
    virtual void PlayReboundDamage(MonterBase* /*Base*/, float /*num*/) {}
    virtual void KuangBingAddHp() {}
    virtual void KuangBingAddAttack() {}
    // Knocked up: toward position + 20 × BreakV3 at Lerp(5, 2, t).
    virtual void BlowUp();
    // Knocked back: toward position + BreakV3 when flying, else 10 toward the player's side, at
    // 6 × (1 − t)².
    virtual void BeatBack();
    // Charging through: the agent heads for the monster target.
    virtual void Crash();
    void BeginTimerForStateOB() override { ActionStateWatch::BeginTimerForStateOB(); }
    void UpdateForStateOB(float SecTime) override { ActionStateWatch::UpdateForStateOB(SecTime); }
    // Stops the watchdog, ends the super state and allows a new attack.
    void StopForStateOB() override;

    PlayBase* GetPlayBase() const;
    // The world position of the weapon bone "Bip01/Bip01 Prop1/R_weapon" (found on first use); the
    // unit's own position when its model lacks the bone.
    engine::Vector3 mAttackPoint();
    bool SetGetRotate() const { return IsMoveRotate; }
    void SetGetRotate(bool value) { IsMoveRotate = value; }

    // The unit's list index and its front limit monterGuDingNum + 73 − index / 10.
    void UpdateIdex();
    // The attack gate: opens once maxAttackTime has passed, then stays open.
    bool AttackRandom(float SecTime);
    // The monster target search (every 0.2 s by the fighters).
    void thisMonter();
    // The counter pick: the first monster within sight of the type this unit counters, written to base
    // (null when none).
    void swithType(std::shared_ptr<MonterBase>& base);
    std::shared_ptr<MonterBase> _play(ArmyType type,
                                      const std::vector<std::weak_ptr<MonterBase>>& monterbase);
    // The enemy arrow-tower target search.
    void thisJianta();
    // The barricade choice.
    void playResist();
    // The charge under the attack order.
    void playAttackMove();
    // The sit state at the front limit.
    void playAttackSit();
    // The walk back: "Move" at mMoveSpeed facing forward (or on a random retreat), else "Move1".
    void BeakMoveSpeed();
    // The victory pose, set once.
    void WinGame();
    // The end of a knock animation: back to charge.
    void JifeiTui();

    std::weak_ptr<PlayBase> playBase;
    engine::Ref<engine::Transform> _mAttackPoint;
    float attackTime = 0.0f;
    float coolingTime = 0.0f;
    int32_t attackType = 0;
    bool attackIs = false;
    float maxAttackTime = 0.0f;
    bool ATTACK = false;
    float rotateTime = 0.0f;
    float randomRotateMaxTime = 0.0f;
    bool IsMoveRotate = false;
    float time = 0.0f;
    float maxTime = 0.2f;
    float newTime = 0.0f;
    float newMaxTime = 2.0f;
    float moveMaxZ = 73.0f;
    float eGuardTime = 0.0f;
    float attackMoveSpeed = 0.0f;
    float brakMoveSpeed = 0.0f;
    float graudMoveSpeed = 0.0f;
    float _thisMoveSpeed = 0.0f;
    ArmyStateType lastArmyStateType = ArmyStateType::eGuard;
    ArmyStateType newLastArmStateType = ArmyStateType::eGuard;
    PlayStateType lastPlayStateType = PlayStateType::charge;
    engine::Quaternion targetAngels = engine::Quaternion::Identity();
    float playRadius = 0.25f;
    float startRadius = 0.0f;
    bool IsBreak = true;
    bool Is_win = true;
    bool Is_Attack = false;
    // The stun clock: seconds stunned so far.
    float xuanYunTime = 0.0f;
    int32_t zizpiqijian = 0;
    std::weak_ptr<JianTaBase> monterJianta;
    std::vector<std::weak_ptr<MonterBase>> dicList;

    // The weapon bone of every unit model.
    static constexpr const char* kWeaponBone = "Bip01/Bip01 Prop1/R_weapon";
    // Attackers at which a monster out of sight is dropped and is no longer picked.
    static constexpr int32_t kMaxAttackers = 5;

protected:
    // A stuck unit charges again and walks.
    void OnStateTimeOut() override;
};

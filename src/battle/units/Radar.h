#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_set>

#include "engine/core/Vector3.h"
#include "engine/scene/MessageArg.h"
#include "engine/scene/Script.h"

class MonterBase;
class PlayBase;

// The shot on a projectile or weapon object of either side: it carries the damage and the owner of the
// shot and moves its object as one of four kinds: a ballistic arrow or bomb, a sliding hit collider, a
// super shot that hits each victim once, or a particle shot that never moves. A template serves one
// kind only, since each set-up writes only its own fields and the kind flags stay set.
// The owner is held in shared ownership for as long as the shot is out: a shot still flying when its
// owner dies hits with the owner's last stats. The shot lets go of its owner when its object is switched
// off (given back to its pool), and its age starts over with every spawn and set-up.
class Radar : public engine::Script {
    LANEKEEP_COMPONENT(Radar)

public:
    // A ballistic shot from pos at the point dis, carrying attack, owned by mon or play. IsSoldier picks
    // the sign of the aim point's z offset (the player's archers pass true).
    void setMessage(const engine::Vector3& pos, const engine::Vector3& dis, float attack,
                    std::shared_ptr<MonterBase> mon, std::shared_ptr<PlayBase> play, bool IsSoldier);
    // A sliding hit collider (IsCollider set by the caller) of a unit or a monster along the unit-length
    // direction dis, carrying the owner's current attack.
    void SetCollider(std::shared_ptr<PlayBase> play, const engine::Vector3& dis);
    void SetMonterCollider(std::shared_ptr<MonterBase> monter, const engine::Vector3& dis);
    // After SetCollider/SetMonterCollider: an archer's super shot (101 damages, 100 stuns and damages)
    // or a mage's, which stays where it was placed (102 damages, 101 stuns and damages).
    void SetShooterSuperState(int32_t id, float speed, bool isMonsterCreate);
    void SetMasterSuperState(int32_t id, bool isMonsterCreate);
    // A particle shot of a unit or a monster, carrying the owner's current attack.
    void SetLiziMessage(std::shared_ptr<PlayBase> play);
    void SetLiziMonter(std::shared_ptr<MonterBase> monter);

    float SetGetAttack() const { return Attatk; }
    bool SetGetIsEnd() const { return IsEnd; }
    void SetGetIsEnd(bool value) { IsEnd = value; }
    MonterBase* monterBase() const { return _monter.get(); }
    PlayBase* playBase() const { return _play.get(); }
    const std::shared_ptr<MonterBase>& MonterOwner() const { return _monter; }
    const std::shared_ptr<PlayBase>& PlayOwner() const { return _play; }

    // The frame step: the age, then the move of the shot's kind while a battle runs.
    void Update() override;
    // A super shot's hits on the units or monsters it passes through.
    void OnTriggerEnter(engine::Collider* other) override;
    void OnDisable() override;
    // "OnSpawn": a new use starts young.
    bool ReceiveMessage(std::string_view name, const engine::MessageArg& arg) override;

    // Seconds after which a shot goes back to its pool by itself.
    static constexpr float kMaxAge = 3.0f;
    // The gravity of ballistic shots.
    static constexpr float t = 28.8f;

    bool IsEnd = false;
    float Attatk = 0.0f;
    std::shared_ptr<MonterBase> _monter;
    std::shared_ptr<PlayBase> _play;
    bool Is_lizi = false;
    bool IsCollider = false;
    bool IsSuper0Collider = false;
    bool IsSuper1Collider = false;
    float mSuperSpeed = 10.0f;
    engine::Vector3 target;
    float speed = 11.0f;
    float verticalSpeed = 0.0f;
    engine::Vector3 moveDirection;
    float angleSpeed = 0.0f;
    float angle = 0.0f;
    float times = 0.0f;
    float time = 0.0f;
    engine::Vector3 disPos;
    float gameRemoveTime = 0.0f;
    // The instance ids of the monsters' and the units' objects that a super shot has hit.
    std::unordered_set<int32_t> haveEffectMonsterHashSet;
    std::unordered_set<int32_t> haveEffectPlayHashSet;
    bool isMonsterCreate = false;
    bool isStartMove = false;

private:
    void StartSlide(float attack, const engine::Vector3& dis);
    void StartSuper(bool stun, bool damage, bool monsterMade, float superSpeed);
    void BallisticStep(float dt);
    void Slide(float unitsPerSecond, float dt);
    void SetPitch(float pitch);
};

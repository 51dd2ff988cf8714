#pragma once

#include <string_view>

#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/PoolUse.h"
#include "engine/scene/Script.h"

class MonterBase;
class PlayBase;

// A mage's damage zone on a pooled effect object: for `time` seconds after its object becomes active it
// hurts what its target kind names around it, every 0.5 s (a unit's zone) or 0.4 s (a monster's), each
// tick 0.1 of the owner's current attack harder than the one before. The zone holds its owner in shared
// ownership, so a zone whose mage has died goes on with the mage's last stats; it lets go of the owner,
// its tick clock and its growth when its object is switched off (given back to its pool).
class SkillMessage : public engine::Script {
    LANEKEEP_COMPONENT(SkillMessage)

public:
    // Target kinds: the other side's fighters, the other side's base and fighters, barricades, the
    // owner's arrow-tower target. Any other kind is harmless.
    static constexpr int32_t kFighters = 0;
    static constexpr int32_t kBase = 1;
    static constexpr int32_t kBarricades = 2;
    static constexpr int32_t kTower = 4;
    // The tick periods and the growth before every tick.
    static constexpr float kPlayerPeriod = 0.5f;
    static constexpr float kMonsterPeriod = 0.4f;
    static constexpr float kGrowth = 0.1f;
    // The radius of a monster's zone, and of a unit's as set up.
    static constexpr float kRadius = 1.3f;

    // Binds a unit's zone: its kind, its owner and the radius 1.3.
    void SetPlayBase(std::shared_ptr<PlayBase> play, int32_t kind);
    // Binds a monster's zone: its kind and its owner.
    void SetMonterBase(std::shared_ptr<MonterBase> monter, int32_t kind);

    // Starts the zone's life.
    void OnEnable() override;
    // "OnSpawn": the timer starts over for the use that begins (a copy made for it woke before the
    // pool counted the use).
    bool ReceiveMessage(std::string_view name, const engine::MessageArg& arg) override;
    // The tick.
    void Update() override;
    void OnDisable() override;
    // "time".
    void LoadFields(const nlohmann::json& fields, const engine::LoadContext& context) override;

    float time = 2.0f;
    std::shared_ptr<PlayBase> _playbase;
    std::shared_ptr<MonterBase> _monterBase;
    float attatckTime = 0.0f;
    float addAttackNum = 0.0f;
    int32_t type = 0;
    float jinengFanwei = kRadius;

private:
    void StartTimer();
    void Clear();
    void PlayerTick();
    void MonsterTick();
    static engine::Routine Life(engine::Ref<SkillMessage> zone, engine::PoolUse use, float seconds);
};

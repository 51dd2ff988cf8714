#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/PoolUse.h"
#include "engine/scene/Script.h"

// The timer of a one-shot effect (hit sparks, explosions and the like): `time` seconds of game time after
// its object becomes active, the object goes back to its pool (isPool) or is switched off. The timer
// belongs to that one use: an object handed out again meanwhile is left to its new use.
class Skill : public engine::Script {
    LANEKEEP_COMPONENT(Skill)

public:
    void OnEnable() override;
    // "OnSpawn": the timer starts over for the use that begins (a copy made for it woke before the
    // pool counted the use).
    bool ReceiveMessage(std::string_view name, const engine::MessageArg& arg) override;
    // Returns the object to its pool at once.
    void SetMessage();
    // "time" and "isPool".
    void LoadFields(const nlohmann::json& fields, const engine::LoadContext& context) override;

    float time = 1.0f;
    bool isPool = true;

private:
    void StartTimer();
    static engine::Routine Expire(engine::Ref<Skill> skill, engine::PoolUse use, float seconds);
};

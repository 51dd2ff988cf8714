#pragma once

#include <memory>

#include "battle/enemies/MonterTypePostBoss.h"
#include "engine/core/Vector3.h"

namespace engine {
class GameObject;
class PrefabAsset;
}  // namespace engine

// The fire-breathing boss: a post guard on the swordsman's scheme. It stomps units near it up into the
// air, drops a fire pool at its target that burns every unit inside at 0.3 s ticks until the clip ends,
// and sweeps a short box in front. Blow decisions are more than 2 s apart, 1.5 s after the enrage.
class MonterTypeBoss3 : public MonterTypePostBoss {
public:
    MonterTypeBoss3();

    void EventGamePlay() override;
    // The stomp, the fire pool and the sweep.
    void Attack0();
    void Attack1();
    void Attack2();
    // One tick of the burn around the last pool.
    void Burn();

    const engine::GameObject* bossAttack1Game = nullptr;
    std::shared_ptr<engine::PrefabAsset> bossAttack1Asset;
    engine::Vector3 bossAttack1pos;
    bool Is_bossAttack1 = false;
    float addTime = 0.0f;

    static constexpr float kStompRadius = 2.0f;
    static constexpr float kBurnRadius = 2.5f;
    static constexpr float kBurnTick = 0.3f;
    static constexpr float kPoolSeconds = 1.5f;
    static constexpr float kSweepForward = 3.0f;
    static constexpr float kSweepSide = 1.5f;

protected:
    void Hold(float SecTime) override;
    void ClearHolds() override { Is_bossAttack1 = false; }
    void LoadTemplates() override;
};

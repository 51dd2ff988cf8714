#pragma once

#include "battle/enemies/MonterTypePostBoss.h"
#include "engine/core/Vector3.h"

// The swordsman boss: guards its post and fights units in sight. Its blows raise a held area (a broad
// 4 × 4 box in front, a long 15 × 1.5 sweep, or a ring of radius 2) that hurts every unit inside at
// 0.5 s ticks until 1.5 s of hold have run on the shared accumulator or the clip ends. Blow decisions
// are more than 3 s apart, 2 s after the enrage, and keep the facing of the decision.
class MonterTypeBoss2 : public MonterTypePostBoss {
public:
    MonterTypeBoss2();

    // Raises the held area of the current blow kind.
    void EventGamePlay() override;
    // One tick of the held area of blow kind 0, 1 or 2.
    void HitArea(int32_t kind);

    bool Is_bossAttack = false;
    bool Is_bossAttack1 = false;
    bool Is_bossAttack2 = false;
    float AddTime = 0.0f;
    // The facing held while the animator is not idle; down the lane until the first decision.
    engine::Vector3 monterLookat{0.0f, 180.0f, 0.0f};

    static constexpr float kHoldSeconds = 1.5f;
    static constexpr float kTickSeconds = 0.5f;

protected:
    void Hold(float SecTime) override;
    void AfterGuard() override;
    void OnFlourish() override { monterLookat = {0.0f, 180.0f, 0.0f}; }
    void OnFaced() override;
    void ClearHolds() override { Is_bossAttack = Is_bossAttack1 = Is_bossAttack2 = false; }
};

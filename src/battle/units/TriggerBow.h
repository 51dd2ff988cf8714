#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/PoolUse.h"
#include "engine/scene/Script.h"

class Radar;

// The trigger on the ground of a battlefield: arrow-tower arrows that reach it go back to their pool,
// arrows and other shots lie there spent for half a second before they go, and bombs explode, hurting
// the other side around them.
class TriggerBow : public engine::Script {
    LANEKEEP_COMPONENT(TriggerBow)

public:
    void OnTriggerEnter(engine::Collider* other) override;

    // Returns the shot of `use` to its pool after `seconds` of game time, unless its object has been
    // handed out again meanwhile.
    static engine::Routine BallFindFalse(engine::PoolUse use, float seconds);

    // How long a spent shot lies on the ground, and how long an explosion shows.
    static constexpr float kSpentSeconds = 0.5f;
    static constexpr float kExplosionSeconds = 2.0f;
    // The monster bomb hurts units and player barricades nearer than 0.5 and the headquarters at most 1
    // away; the player bomb monsters nearer than 1, enemy barricades nearer than 0.5 and the enemy base
    // at most 2 away.
    static constexpr float kMonsterBombRadius = 0.5f;
    static constexpr float kMonsterBombBaseReach = 1.0f;
    static constexpr float kPlayerBombRadius = 1.0f;
    static constexpr float kPlayerBombResistRadius = 0.5f;
    static constexpr float kPlayerBombBaseReach = 2.0f;
    // The share of a monster's maximum HP that a player bomb takes: plain monsters and the others.
    static constexpr float kPlainMonsterShare = 0.2f;
    static constexpr float kOtherMonsterShare = 0.001f;

private:
    void MonsterBomb(Radar& bomb);
    void PlayerBomb(Radar& bomb);
    // The explosion effect and its sound at pos; the effect goes back to its pool 2 s later.
    void Explode(const engine::Vector3& pos);

    static inline bool explosionMissing_ = false;
};

#pragma once

#include "battle/units/GuardTowerBase.h"

// The player's headquarters at the player's end of the lane.
class PlayGuardTower : public GuardTowerBase {
public:
    // Builds the headquarters on go: shown, with its model, shield hidden and destruction effect off,
    // at pos.
    PlayGuardTower(engine::GameObject* go, float hp, float time, const engine::Vector3& pos);

    // Shows or hides the shield ("eff_hudun").
    void ShowEffDef(bool isShow);
};

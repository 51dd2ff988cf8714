#pragma once

#include <cstdint>

#include "battle/units/GuardTowerBase.h"

// The enemy base at the monsters' end of the lane.
class MonterGuardTower : public GuardTowerBase {
public:
    // Builds the enemy base on go with hp and a gold period of `time` seconds, at z monterGuDingNum + 82.
    MonterGuardTower(engine::GameObject* go, float hp, float time);

    // Shows or hides its shield effect.
    void ShowEffDef(bool isShow);
    // Adds num to the enemy's budget.
    void AddGoid(int32_t num) override;
};

#pragma once

#include "framework/Single.h"

// The named balance values with their built-in defaults and the override the platform delivers.
class CombatData : public Single<CombatData> {
public:
    // Applies the defaults, or the platform's override when network time is known; called once at start-up.
    void LevelDataInfo();
};

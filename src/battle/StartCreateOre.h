#pragma once

#include <cstdint>

#include "framework/Single.h"

// The opening production of miners of both sides, which the battle tick runs: so far the state that the
// battle start arms and the tick advances. A plain singleton until the battle scene carries it.
class StartCreateOre : public Single<StartCreateOre> {
public:
    // Arms both sides' opening production: indexes 0, flags set, timers at 0.5 s.
    void IntiCreateOre() {
        OreIndex = 0;
        EnemyIndex = 0;
        IsOreSoldier = true;
        IsEnemySoldier = true;
        solidProdoctTime = kFirstWait;
        enemyProdoctTime = kFirstWait;
    }
    // Stops both sides' opening production.
    void ClearCreateOre() {
        IsOreSoldier = false;
        IsEnemySoldier = false;
        OreIndex = 0;
        EnemyIndex = 0;
    }

    bool IsOreSoldier = false;
    float solidProdoctTime = 0.0f;
    int32_t OreIndex = 0;
    bool IsEnemySoldier = false;
    float enemyProdoctTime = 0.0f;
    int32_t EnemyIndex = 0;

    // The first miner of each side comes 0.5 s after the start, the others 1 s apart.
    static constexpr float kFirstWait = 0.5f;
};

#pragma once

#include <cstdint>

#include "framework/Monsigle.h"

// The scene-object singleton holding the opening production of miners of both sides, which the battle
// tick runs: the battle start arms it, the tick advances it and the end of a battle clears it.
class StartCreateOre : public Monsigle<StartCreateOre> {
    LANEKEEP_COMPONENT(StartCreateOre)

public:
    // The scene's instance; when the scene lacks one (logged once) it is made on an object of its own,
    // so a battle still runs its opening.
    static StartCreateOre* m_Instance();

    // Arms both sides' opening production in the normal battle mode: indexes 0, flags set, timers at
    // 0.5 s. In any other mode both stay off with their timers at 0.
    void IntiCreateOre();
    // Stops both sides' opening production.
    void ClearCreateOre();

    bool IsOreSoldier = false;
    float solidProdoctTime = 0.0f;
    int32_t OreIndex = 0;
    bool IsEnemySoldier = false;
    float enemyProdoctTime = 0.0f;
    int32_t EnemyIndex = 0;

    // The first miner of each side comes 0.5 s after the start, the others 1 s apart.
    static constexpr float kFirstWait = 0.5f;
};

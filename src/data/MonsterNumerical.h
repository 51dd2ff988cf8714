#pragma once

#include <array>
#include <cstdint>

#include "framework/BaseManager.h"

// The monsters' base values copied from the monster table at each battle start, and two counters of
// the adaptive difficulty in the preferences store. Nothing reads the arrays or calls the counters.
class MonsterNumerical : public BaseManager<MonsterNumerical> {
public:
    std::array<float, 4> MonsterBaseAtt{};
    std::array<float, 4> MonsterBaseHp{};
    int32_t PercentNumber = 7;

    // Copies attack and MaxHp of monster rows 0 to 3 (a missing row leaves its entry).
    void IntoBaseNumerical();
    // On a new stage of ten levels raises "LevelDefNumber" (up to 3) and resets "Percent".
    void DYDefeatedLowerNum();
    // Raises "Percent" by 1, at most 10.
    void VictoryReduceNum();
};

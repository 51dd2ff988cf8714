#pragma once

#include <cstdint>

// Counts the framework derives from the player's level.
class NumberHelper {
public:
    // 15 below level 4, then one more every 4 levels up to 18 at level 15, then one more every 5 levels
    // from 19 at level 16 up to 31 at level 80 and above.
    static int32_t GetPeopleNum(int32_t level);
};

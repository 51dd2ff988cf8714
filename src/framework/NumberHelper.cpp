/*
 * Maps a level to a count that never falls as levels rise.
 */
#include "framework/NumberHelper.h"

int32_t NumberHelper::GetPeopleNum(int32_t level) {
    if (level < 4) return 15;
    // Integer division makes the steps: level 8 gives 16 + 4 / 4 = 17.
    if (level <= 15) return 16 + (level - 4) / 4;
    if (level <= 80) return 19 + (level - 16) / 5;
    return 31;
}

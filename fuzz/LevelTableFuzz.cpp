// Level tables (content/resources/LevelAttackConfig*.txt): parsed, made the current table, and every
// level of it (and some beyond it, which wrap) loaded and asked what the battle asks.

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "data/LevelMessage.h"
#include "data/PlayerDate.h"

// Parses the input into a level table, installs it in the shared LevelMessage, then loads level
// numbers inside and outside the table and runs the battle's queries on each. Results are dropped,
// so a run shows just that the calls get through. mPlayLevel is shared too and goes back to 1
// before the next input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog quiet;
    const std::string_view text = fuzz::AsText(data, size);
    LevelMessage& levels = *LevelMessage::m_Instance();
    levels.IntiLevelInfo(LevelMessage::ParseTable(text, "fuzz", 8));
    int64_t lastId = 1;
    for (const auto& row : levels.mLevelCountList)
        lastId = std::max<int64_t>(lastId, row->LevelID);
    // The probes are 64-bit because 2 * lastId + 3 can leave the 32-bit range: a lastId of
    // 2000000000 gives 4000000003, which the clamp turns into INT32_MAX.
    const int64_t probes[] = {-1, 0, 1, 2, lastId, lastId + 1, 2 * lastId + 3, INT32_MIN, INT32_MAX};
    for (const int64_t probe : probes) {
        const auto level = static_cast<int32_t>(std::clamp<int64_t>(probe, INT32_MIN, INT32_MAX));
        PlayerDate::mPlayLevel = level;
        levels.loadLevel(level);
        levels.GetLevelTypeByID(level);
        levels.GetLevelAttackType();
        levels.GetCurrentWaiteTime();
        levels.GetCurArmyBaseGoldCount();
        levels.GetCurMonsterBaseGoldCount();
        for (int32_t i = -1; i < 4; ++i) {
            levels.GetLevelAtkTypeByIndex(i);
            levels.GetCurArmySpe(i);
        }
        levels.GetRandLevelFormation(levels.mAttacktype);
    }
    PlayerDate::mPlayLevel = 1;
    return 0;
}

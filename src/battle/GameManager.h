#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Coroutine.h"
#include "framework/BaseManager.h"

namespace engine {
class GameObject;
}  // namespace engine

// Battle support: the mercenary mission tables, the arrow-tower formulas and the animator flag names
// that every unit uses.
class GameManager : public BaseManager<GameManager> {
public:
    using TierTable = std::array<int32_t, 3>;

    // Attack and HP of the player's arrow towers at `level`.
    float JianTaAttack(float level) const;
    float JianTaHP(float level) const;
    // Raises the arrow-tower level by `add` and saves its record at once.
    void SaveJianTaLevel(int32_t add);
    // The mission durations in seconds per tier of mission `levelId` (1 to 4). Another id gives the
    // table of the last call with a known id, and nothing before the first such call.
    std::optional<TierTable> GetLevelTimeLegth(int32_t levelId);
    // The mission rewards per tier, with the same rule for other ids.
    std::optional<TierTable> GetjiangliNumCount(int32_t levelId);

    // The board type that the end-of-battle rewards "Unit Lv +1" and "Unit Lv +2" raise.
    int32_t PromoteId = 0;
    // The boolean flags of the units' animation state machines.
    std::vector<std::string> AnimatorName = {"Idle",    "Move",    "Move1", "Attack", "Attack1", "Attack2",
                                             "Attack3", "Attack4", "Dead",  "Dead1",  "Dead2",   "Dead3",
                                             "Win",     "Win1",    "Win2",  "Win3",   "JiTui",   "JiFei",
                                             "Super0",  "Super1",  "Super2"};
    // The dissolve routine of each dying skirmish fighter (hosted on Utils), keyed by its model; the entry
    // stays until the model is placed again, which stops the routine if it still runs. Never iterated.
    std::unordered_map<engine::Ref<engine::GameObject>, engine::Coroutine> routineDic;

private:
    std::optional<TierTable> levelTimeLegth_;
    std::optional<TierTable> jiangliNumCount_;
};

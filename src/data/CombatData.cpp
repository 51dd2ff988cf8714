#include "data/CombatData.h"

#include "engine/core/Log.h"

void CombatData::LevelDataInfo() {
    engine::Log::Debug("CombatData: balance values not applied");
}

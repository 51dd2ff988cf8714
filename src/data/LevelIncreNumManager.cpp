#include "data/LevelIncreNumManager.h"

#include "engine/core/Log.h"

void LevelIncreNumManager::SetLevelPercent() {
    engine::Log::Debug("LevelIncreNumManager: no streaks to apply");
}

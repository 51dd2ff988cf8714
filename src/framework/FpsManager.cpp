#include "framework/FpsManager.h"

#include "engine/core/Log.h"

void FpsManager::StartGameJudgeChange() {
    engine::Log::Debug("FpsManager: screen resolution not changed");
}

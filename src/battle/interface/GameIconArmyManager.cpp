#include "battle/interface/GameIconArmyManager.h"

#include "engine/core/Log.h"

void GameIconArmyManager::Init() {
    engine::Log::Debug("GameIconArmyManager: icon rows not loaded");
}

void GameIconArmyManager::ChangeIconArmyConfig() {
    Init();
}

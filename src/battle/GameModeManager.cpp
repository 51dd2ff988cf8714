#include "battle/GameModeManager.h"

#include "engine/core/Log.h"

using namespace engine;

void GameModeManager::Init() {
    Log::Debug("GameModeManager: scene sets not loaded");
}

void GameModeManager::PlayAudio(const std::string& name, const Vector3& /*pos*/, bool /*Is3d*/,
                                bool /*Is_yanchi*/, float /*volume*/) {
    Log::Debug("GameModeManager: sound '" + name + "' not played");
}

bool GameModeManager::IsPlayOnclick() {
    return true;
}

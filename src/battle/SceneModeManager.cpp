#include "battle/SceneModeManager.h"

#include <string>

#include "battle/ModeLogicManager.h"
#include "engine/core/Log.h"

using namespace engine;

int32_t SceneModeManager::GetSceneId(int32_t level) const {
    if (mChangeSceneByLevel <= 0 || mMaxSceneCount <= 0) {
        Log::Warning("SceneModeManager: " + std::to_string(mChangeSceneByLevel) + " levels per set and " +
                     std::to_string(mMaxSceneCount) + " sets give no scene set; using set 0");
        return 0;
    }
    if (level < 1) {
        Log::Warning("SceneModeManager: level " + std::to_string(level) + " has no scene set; using set 0");
        return 0;
    }
    return (level - 1) / mChangeSceneByLevel % mMaxSceneCount;
}

void SceneModeManager::ChangeHallScene(int32_t sceneID) {
    if (ModeLogicManager::m_Instance()->CurModeType != ModeType::nomalType) return;
    Log::Debug("SceneModeManager: hall of scene set " + std::to_string(sceneID) + " not shown");
}

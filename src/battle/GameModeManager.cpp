#include "battle/GameModeManager.h"

#include "battle/SceneModeManager.h"

#include "engine/content/AssetBundle.h"
#include "engine/core/Log.h"
#include "framework/ABManagerDepend.h"
#include "framework/PoolManager.h"

using namespace engine;

void GameModeManager::Init() {
    SceneModeManager::m_Instance()->LoadSceneMode();
}

void GameModeManager::PlayAudio(const std::string& name, const Vector3& /*pos*/, bool /*Is3d*/,
                                bool /*Is_yanchi*/, float /*volume*/) {
    Log::Debug("GameModeManager: sound '" + name + "' not played");
}

bool GameModeManager::IsPlayOnclick() {
    return true;
}

GameObject* GameModeManager::GetObj(int32_t modeId, bool isPlayer, int32_t /*skin*/, bool /*flag*/) {
    const std::string name = std::string(isPlayer ? "ArmyPlayer_" : "ArmyEnemy_") + std::to_string(modeId);
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    // Locked: the pool copies its templates from this bundle for as long as the game runs.
    const std::string key = loader->LoadAssetBundle(kModelBundle, true, true);
    const std::shared_ptr<PrefabAsset> prefab = loader->GetResource<PrefabAsset>(key, name);
    if (!prefab || prefab->Template() == nullptr) {
        Log::Error("GameModeManager.GetObj: " + key + " has no unit model '" + name + "'");
        return nullptr;
    }
    return PoolManager::Instance()->Spawn(prefab->Template());
}

#include "battle/interface/SkinBuffManager.h"

#include <string>

#include "engine/core/Log.h"

void SkinBuffManager::GetTotalSkinArmyBuffInfo(int32_t pageId) {
    engine::Log::Debug("SkinBuffManager: skin buffs of page " + std::to_string(pageId) + " not computed");
}

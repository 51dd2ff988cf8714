#include "data/ArmyManager.h"

#include "engine/core/Log.h"

bool ArmyManager::Init(const ParamArray& pParas) {
    engine::Log::Debug("ArmyManager: unit tables not loaded");
    return BaseManager<ArmyManager>::Init(pParas);
}

#include "battle/interface/GreySetManager.h"

#include "engine/core/Log.h"

void GreySetManager::IntiGreyInfo() {
    engine::Log::Debug("GreySetManager: grey screen not created");
}

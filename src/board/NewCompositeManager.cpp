#include "board/NewCompositeManager.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

using namespace engine;

void NewCompositeManager::SetInGameTime() {
    PlayerPrefs::SetLong("inGameTime", inGameTime);
}

void NewCompositeManager::SetOutlineTime() {
    PlayerPrefs::SetLong("outlineTime", outlineTime);
}

void NewCompositeManager::SelectItemReback() {
    Log::Debug("NewCompositeManager: no held card to drop back");
}

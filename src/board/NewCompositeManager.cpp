#include "board/NewCompositeManager.h"

#include "data/PlayerDate.h"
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

int32_t NewCompositeManager::GetAllItemPower() {
    Log::Debug("NewCompositeManager: board power not counted");
    return 0;
}

int32_t NewCompositeManager::GetAttackOrHpByType(NewCompositeType /*type*/, bool /*isAttack*/) {
    return 0;
}

bool NewCompositeManager::GetIsUnlockByType(NewCompositeType type) {
    return PlayerDate::GetCurArmyCountForShop() >= static_cast<int32_t>(type);
}

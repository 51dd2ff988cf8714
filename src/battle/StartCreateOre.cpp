/*
 * Finds or makes the production component and switches its ore and enemy soldier lanes on and off
 * together around a battle.
 */
#include "battle/StartCreateOre.h"

#include "battle/ModeLogicManager.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

StartCreateOre* StartCreateOre::m_Instance() {
    if (StartCreateOre* ore = Instance()) return ore;
    static bool logged = false;
    if (!logged) engine::Log::Warning("StartCreateOre: the scene has none; one is made on its own object");
    logged = true;
    return engine::GameObject::Create("StartCreateOre")->AddComponent<StartCreateOre>();
}

void StartCreateOre::IntiCreateOre() {
    OreIndex = 0;
    EnemyIndex = 0;
    // Other modes get both flags off and zero timers, so calling this also stops production there.
    const bool normal = ModeLogicManager::m_Instance()->CurModeType == ModeType::nomalType;
    IsOreSoldier = normal;
    IsEnemySoldier = normal;
    solidProdoctTime = normal ? kFirstWait : 0.0f;
    enemyProdoctTime = normal ? kFirstWait : 0.0f;
}

// The two timers keep their values; IntiCreateOre sets them again.
void StartCreateOre::ClearCreateOre() {
    IsOreSoldier = false;
    IsEnemySoldier = false;
    OreIndex = 0;
    EnemyIndex = 0;
}

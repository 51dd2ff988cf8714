#include "battle/enemies/MonterGuardTower.h"

#include "battle/GameManager.h"
#include "battle/ModeLogicManager.h"
#include "framework/Extension.h"

using namespace engine;

MonterGuardTower::MonterGuardTower(GameObject* go, float hp, float time) : GuardTowerBase(go, hp, time) {
    if (go == nullptr) return;
    go->GetTransform()->SetPosition({0.0f, 0.0f, GameManager::m_Instance()->monterGuDingNum + 82.0f});
}

void MonterGuardTower::ShowEffDef(bool isShow) {
    if (GameObject* shield = Child("eff_hudun")) shield->SetActive(isShow);
}

void MonterGuardTower::AddGoid(int32_t num) {
    GuardTowerBase::AddGoid(num);
    ModeLogicManager::m_Instance()->MonterAddGold(num);
}

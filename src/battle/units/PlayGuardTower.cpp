#include "battle/units/PlayGuardTower.h"

#include "data/PlayerDate.h"

using namespace engine;

PlayGuardTower::PlayGuardTower(GameObject* go, float hp, float time, const Vector3& pos)
    : GuardTowerBase(go, hp, time) {
    if (go == nullptr) return;
    go->SetActive(true);
    mGoldNum = PlayerDate::mPlayLevel + 19;
    if (GameObject* model = Child("mode")) model->SetActive(true);
    ShowEffDef(false);
    if (GameObject* effect = Child("effdead")) effect->SetActive(false);
    go->GetTransform()->SetPosition(pos);
    AudioTip = true;
    Is_lime = false;
}

void PlayGuardTower::ShowEffDef(bool isShow) {
    if (GameObject* shield = Child("eff_hudun")) shield->SetActive(isShow);
}

#include "battle/enemies/Monter.h"

#include "battle/enemies/MonsterTag.h"
#include "battle/enemies/MonterType.h"

using namespace engine;

Monter::Monter(int32_t monterId, MonterArmyType armyType, GameObject* obj, std::shared_ptr<MonterType> play,
               float scaleNum, bool /*isSpe*/)
    : MonterBase(obj) {
    id = monterId;
    type = armyType;
    this->monterType = std::move(play);
    Is_big = scaleNum == kBigScale;
    Is_jingying = Is_big;
    if (obj == nullptr) return;
    MonsterTag* tag = obj->GetComponent<MonsterTag>();
    if (tag == nullptr) tag = obj->AddComponent<MonsterTag>();
    tag->isMonster = true;
    obj->SetLayer(kMonsterLayer);
    obj->GetTransform()->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    obj->GetTransform()->SetLocalScale({scaleNum, scaleNum, scaleNum});
}

#include "battle/enemies/Monter.h"

#include "battle/enemies/MonsterTag.h"
#include "battle/enemies/MonterType.h"
#include "battle/units/TriggerEnter.h"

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

void Monter::SetMonsterAttribute(float moveSpeed, float attackSpeed, float attack, float attackRang,
                                 float rayDistans, float hp, int32_t /*maxNum*/, int32_t creatHaveCount) {
    const bool strong = Is_big || Is_jingying;
    mMoveSpeed = moveSpeed;
    mAttackSpeed = attackSpeed;
    mAttackRang = attackRang;
    mRayDistans = rayDistans;
    mAttack = strong ? attack * 2.0f : attack;
    mMaxHp = strong ? hp * 2.5f : hp;
    Hp = mMaxHp;
    CreatHaveCount = creatHaveCount;
    const std::shared_ptr<MonterBase> self = std::static_pointer_cast<MonterBase>(weak_from_this().lock());
    if (!self || !mObj) return;
    if (MonsterTag* tag = mObj->GetComponent<MonsterTag>()) tag->mb = self;
    if (TriggerEnter* box = GetTrigger()) box->monterSetMessage(self);
}

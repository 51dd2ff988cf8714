#include "battle/units/JianTaBase.h"

#include "battle/interface/SkinBuffManager.h"

using namespace engine;

namespace {

GameObject* DirectChild(GameObject* obj, const char* name) {
    if (obj == nullptr) return nullptr;
    Transform* found = obj->GetTransform()->Find(name);
    return found != nullptr ? found->GetGameObject() : nullptr;
}

}  // namespace

JianTaBase::JianTaBase(GameObject* obj, int32_t towerType, float /*hp*/, float maxHp, float /*attackSpeed*/,
                       float attack, const Vector3& pos, int32_t mid)
    : Character(obj), type(towerType), mIndex(mid) {
    const SkinBuffManager* skins = SkinBuffManager::m_Instance();
    mMaxHp = maxHp * (skins->mSkinArmy3Hp + 100.0f) / 100.0f;
    mhp = mMaxHp;
    mAttack = attack * (skins->mSkinArmy3Attack + 100.0f) / 100.0f;
    if (obj == nullptr) return;
    Transform* t = obj->GetTransform();
    t->SetPosition(pos);
    for (int32_t i = 0; i < t->ChildCount(); ++i)
        t->GetChild(i)->GetGameObject()->SetActive(false);
    if (GameObject* model = DirectChild(obj, "jianta")) model->SetActive(true);
}

Vector3 JianTaBase::GetPos() const {
    return mObj ? mObj->GetTransform()->Position() : Vector3::Zero();
}

void JianTaBase::ShowUp() {
    if (mhp <= 0.0f || !mObj) return;
    mObj->SetActive(true);
    if (GameObject* model = DirectChild(mObj.Get(), "jianta")) model->SetActive(true);
    if (GameObject* bar = DirectChild(mObj.Get(), "HpShow")) bar->SetActive(true);
}

void JianTaBase::ShowEffDef(bool isShow) {
    if (type != 0) return;
    if (GameObject* shield = DirectChild(mObj.Get(), "eff_hudun")) shield->SetActive(isShow && !Is_show);
}

#include "battle/units/GuardTowerBase.h"

#include "framework/Extension.h"

using namespace engine;

GuardTowerBase::GuardTowerBase(GameObject* go, float hp, float time)
    : GuardTowerGame(go), Hp(hp), mMaxHP(hp), mGoldTime(time) {}

Vector3 GuardTowerBase::GetPos() const {
    return GuardTowerGame ? GuardTowerGame->GetTransform()->Position() : Vector3::Zero();
}

GameObject* GuardTowerBase::Child(const std::string& path) const {
    if (!GuardTowerGame) return nullptr;
    Transform* found = Extension::ExtFindChild(GuardTowerGame.Get(), path);
    return found != nullptr ? found->GetGameObject() : nullptr;
}

GameObject* GuardTowerBase::GetModeGame() const {
    if (!GuardTowerGame) return nullptr;
    Transform* found = GuardTowerGame->GetTransform()->Find("mode");
    return found != nullptr ? found->GetGameObject() : nullptr;
}

Vector3 GuardTowerBase::mHpShowPoint() const {
    if (GameObject* point = Child("HpShowPoint")) return point->GetTransform()->Position();
    return GetPos();
}

GameModeHpShow* GuardTowerBase::HpShow() {
    if (!hpShow_) hpShow_ = std::make_unique<GameModeHpShow>(Child("HpShow"), Child("HpShow/hpProgress"));
    return hpShow_.get();
}

void GuardTowerBase::HideHpShow() {
    HpShow()->ShowHp(false);
}

#include "battle/units/ResistBase.h"

#include "framework/Extension.h"

using namespace engine;

namespace {

GameObject* Child(GameObject* root, const char* path) {
    if (root == nullptr) return nullptr;
    Transform* found = Extension::ExtFindChild(root, path);
    return found != nullptr ? found->GetGameObject() : nullptr;
}

}  // namespace

ResistBase::ResistBase(GameObject* obj, float hp, GameObject* eff)
    : mObj(obj), mEff(eff), mHp(hp), mMaxHp(hp) {}

GameModeHpShow* ResistBase::HpShow() {
    if (!hpShow_)
        hpShow_ = std::make_unique<GameModeHpShow>(Child(mObj.Get(), "HpShow"),
                                                   Child(mObj.Get(), "HpShow/hpProgress"));
    return hpShow_.get();
}

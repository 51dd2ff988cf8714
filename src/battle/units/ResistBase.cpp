#include "battle/units/ResistBase.h"

#include "battle/ModeLogicBase.h"
#include "battle/enemies/MonterBase.h"
#include "battle/units/PlayBase.h"
#include "framework/Extension.h"

using namespace engine;

namespace {

// The fighters of a live list whose barricade target is `resist`.
template <class List>
int32_t Targeting(const List& list, const ResistBase* resist) {
    int32_t count = 0;
    for (const auto& fighter : list) {
        if (fighter->playResist.lock().get() == resist) ++count;
    }
    return count;
}

GameObject* Child(GameObject* root, const char* path) {
    if (root == nullptr) return nullptr;
    Transform* found = Extension::ExtFindChild(root, path);
    return found != nullptr ? found->GetGameObject() : nullptr;
}

}  // namespace

ResistBase::ResistBase(GameObject* obj, float hp, GameObject* eff)
    : mObj(obj), mEff(eff), mHp(hp), mMaxHp(hp) {
    type = obj != nullptr && obj->GetTransform()->Position().z < 50.0f ? 1 : 0;
}

Vector3 ResistBase::GetPos() const {
    return mObj ? mObj->GetTransform()->Position() : Vector3::Zero();
}

float ResistBase::GetCount(bool IsPlay) const {
    const ModeLogicBase* mode = ModeLogicManager::m_Instance()->mCurMode.get();
    if (mode == nullptr) return 0.0f;
    return static_cast<float>(IsPlay ? Targeting(mode->playBaseList, this)
                                     : Targeting(mode->monterBaseList, this));
}

int32_t ResistBase::GetNum() {
    playNum = static_cast<int32_t>(GetCount(true) + GetCount(false));
    return playNum;
}

GameModeHpShow* ResistBase::HpShow() {
    if (!hpShow_)
        hpShow_ = std::make_unique<GameModeHpShow>(Child(mObj.Get(), "HpShow"),
                                                   Child(mObj.Get(), "HpShow/hpProgress"));
    return hpShow_.get();
}

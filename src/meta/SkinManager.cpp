#include "meta/SkinManager.h"

#include "data/PlayerDate.h"
#include "engine/core/Log.h"

void SkinManager::Update(float /*SecTime*/, float /*unscaledDeltaTime*/) {}

void SkinManager::CheckCurChooseSkin() {
    engine::Log::Debug("SkinManager: skin choice not checked");
}

int32_t SkinManager::GetSkinItemState(int32_t armyId, int32_t index) const {
    const std::array<const std::array<int32_t, 9>*, 4> pages{&mSkinItem0State, &mSkinItem1State,
                                                             &mSkinItem2State, &mSkinItem3State};
    if (armyId < 0 || armyId > 3 || index < 0 || index >= 9) return eLock;
    return (*pages[static_cast<size_t>(armyId)])[static_cast<size_t>(index)];
}

void SkinManager::SaveEndBoxSkinItemState() {
    mSkinItem0State[1] = eUnLock;
    PlayerDate::ChangeSkinItem0StateInfo(mSkinItem0State);
}

void SkinManager::CheckTrialYellowSkinTime() {
    // The least form the task day change needs: the day's gold-skin trials are over.
    List_mTrialYellowSkin.clear();
}

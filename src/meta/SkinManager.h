#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "framework/BaseManager.h"

// The army skins: the choice per army type, the slot states and the skin trials.
class SkinManager : public BaseManager<SkinManager> {
public:
    // Driven by Global.Update every frame; counts the skin trials down.
    void Update(float SecTime, float unscaledDeltaTime) override;
    // Falls back to the previous choice for every army type whose chosen skin is locked.
    void CheckCurChooseSkin();
    // The task day changed: the day's gold-skin trials end.
    void CheckTrialYellowSkinTime();
    // The rarity class (0-3) of a skin id: two skins a class, every skin from 8 on in class 3.
    static int32_t GetBgIndex(int32_t skin) { return skin < 8 ? skin / 2 : 3; }

    // The state of skin slot `index` of army page `armyId`; eLock for a page or slot that does not exist.
    enum SkinState : int32_t { eLock = 0, eUnLock = 1, eLimit = 2 };
    int32_t GetSkinItemState(int32_t armyId, int32_t index) const;
    // The results screen's skin chest: unlocks skin 1 of army page 0 and saves the page's states.
    void SaveEndBoxSkinItemState();

    // The skin chosen per army type now and before.
    std::array<int32_t, 4> mCurChooseSkin{};
    std::array<int32_t, 4> mLastChooseSkin{};
    // SkinState per skin slot of army types 0 to 3: 0 locked, 1 unlocked, 2 on trial, -1 no slot.
    std::array<int32_t, 9> mSkinItem0State{1, 0, 0, 0, 0, 0, 0, 0, 0};
    std::array<int32_t, 9> mSkinItem1State{};
    std::array<int32_t, 9> mSkinItem2State{};
    std::array<int32_t, 9> mSkinItem3State{1, 0, 0, 0, 0, -1, -1, -1, -1};
    engine::DateTime mCurTrialYellowSkinTime;
    // Each entry: an army id, "_" and a skin slot id.
    std::vector<std::string> List_mTrialYellowSkin;
};

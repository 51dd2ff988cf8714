#pragma once

#include <cstdint>

#include "framework/Single.h"

// The skin buffs of the battle: per army type two totals computed from that type's skin states.
class SkinBuffManager : public Single<SkinBuffManager> {
public:
    // Recomputes the two skin-buff totals of army type `pageId` (0 to 3).
    void GetTotalSkinArmyBuffInfo(int32_t pageId);

    // The bonus totals of the owned skins, in percent; 0 while no skin is owned.
    float mSkinArmy0Crit = 0.0f;
    float mSkinArmy0Hp = 0.0f;
    float mSkinArmy1Attack = 0.0f;
    float mSkinArmy1Miss = 0.0f;
    float mSkinArmy2Hp = 0.0f;
    float mSkinArmy2Attack = 0.0f;
    float mSkinArmy3Hp = 0.0f;
    float mSkinArmy3Attack = 0.0f;
};

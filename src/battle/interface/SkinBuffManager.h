#pragma once

#include <cstdint>

#include "framework/Single.h"

// The skin buffs of the battle: per army type two totals computed from that type's skin states.
class SkinBuffManager : public Single<SkinBuffManager> {
public:
    // Recomputes the two skin-buff totals of army type `pageId` (0 to 3).
    void GetTotalSkinArmyBuffInfo(int32_t pageId);
};

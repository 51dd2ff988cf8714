#pragma once

#include <cstdint>

#include "engine/json/JsonRecord.h"

// Skin fragments owned by the player.
class FragmentItem {
public:
    int32_t Number = 0;
};
LANEKEEP_RECORD(FragmentItem, Number);

// The extension record: the blind box's timer, purchases and jackpot, and the skin fragments. One instance
// lives in PlayerDate::extenSaveData; it is stored nested under "mExtenSaveData".
class ExtenSaveData {
public:
    // Seconds of the blind-box timer.
    double TotalSeconds = 0.0;
    // Blind boxes bought; the blind-box price rises with it.
    int64_t TotalShopCount = 0;
    int32_t repeatCount = 0;
    FragmentItem TotalSkinFragment;
    // Army type and skin of the current jackpot prize.
    int32_t PrizeUnitID = 0;
    int32_t PrizeItemID = 0;
    // Seconds stamp of the last jackpot draw.
    double LastPrizeTime = 0.0;
    bool AwardReceived = false;
};
LANEKEEP_RECORD(ExtenSaveData, TotalSeconds, TotalShopCount, repeatCount, TotalSkinFragment, PrizeUnitID,
                PrizeItemID, LastPrizeTime, AwardReceived);

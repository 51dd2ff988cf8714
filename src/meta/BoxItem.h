#pragma once

#include <cstdint>

// One blind-box card: the skin it hides (army number 1-4, skin index 0-8), its coin price, whether it
// was drawn as a new skin (or as the jackpot) rather than as a repeat, and whether it was opened.
struct BoxItem {
    int32_t ItemType = 0;
    int32_t UnitID = 1;
    int32_t ItemID = 0;
    double Price = 0.0;
    bool NewItem = false;
    bool Invalid = false;
};

#pragma once

#include <cstdint>

// What an amount of UIStringCounter::GetCoinsByFormulaPurpose is for.
enum class FormulaPurpose : int32_t {
    // Card price.
    UseConsumeByLevel = 0,
    // Card income.
    UseEarningByLevel = 1,
    // Upgrade price.
    ShopUpLvCoins = 2,
    SalaryCoins = 3,
    // Airdrop coins.
    ExpressShopCoins = 4,
    // Offline coins.
    OutLineCoins = 5,
    // Not-enough-coins gift.
    NoEnoughCoin = 6,
    // Upgrade price without its fixed part.
    UseShopUpAgain = 7,
};

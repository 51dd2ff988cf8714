/*
 * Holds fixed tuning values in one place, with no object needed to read them. Numbers are
 * compile-time constants, while currency amounts are kept as decimal text and have to be converted
 * before any arithmetic. The two boost lengths differ: they are functions that write a shared
 * static field on the way out, so their callers cannot use them in constant expressions.
 */
#pragma once

#include <cstdint>

// The game's constants; the two properties store 200 into their fields and return it on every read.
struct StaticData {
    static constexpr float Mask_alpha = 0.6f;
    static constexpr int32_t Item_Max_Level = 150;
    static constexpr int32_t UpStageLevel = 15;
    static constexpr int32_t ROLE_LEVEL_COUNT = 5;
    static constexpr int32_t ROLE_BG_SPRITE_COUNT = 3;
    static constexpr int32_t MAX_GRID_COUNT = 16;
    static constexpr int32_t ROLE_TYPE_COUNT = 4;
    static constexpr int32_t FreeUpLevelCount = 2;
    static constexpr int32_t UpLevelRuleCount = 15;
    static constexpr int32_t DoubleCoinsCount = 5;
    static constexpr float ShopOtherCountDown = 600.0f;
    static constexpr float ShopFYTcountDown = 10800.0f;
    static constexpr float ExpressShowTimes = 3.0f;
    static constexpr float ShopFreeTimer = 3.0f;
    static constexpr int32_t BeyondShopItemLevel = 3;
    static constexpr int32_t BeyondSpawnBtnLevel = 4;
    static constexpr int32_t UpLevelSkipCount = 40;
    static constexpr int32_t InfluceGamePowerCount = 0;
    static constexpr int32_t ShowSalaryLeveCount = 5;
    static constexpr float FactorChangeCount = 0.0f;
    // Decimal amounts in the digit-text currency form.
    static constexpr const char* UpLevelBaseCount = "4000";
    static constexpr const char* UpLevelJiantaCount = "3000";
    static constexpr const char* SystemSpawnBaseCount = "100";
    static constexpr const char* FactorShopOtherCalculate = "3600";
    static constexpr const char* FactorExpressCalculate = "3000";
    static constexpr const char* FactorSalaryCalculate = "1000";
    static constexpr const char* NoEnoughCoinsCount = "1000";
    static constexpr const char* OutLineChangeTime = "5";

    // Seconds of the double-coins boost.
    static int32_t DoubleTimeMin() {
        // The store comes before the return, so a value put into the field from elsewhere is lost
        // at the next read; the literal here is what decides the length.
        _doubleTimeMin = 200;
        return _doubleTimeMin;
    }
    // Seconds of the automatic-merge boost.
    static int32_t AutoCompositeTimes() {
        _autoCompositeTimes = 200;
        return _autoCompositeTimes;
    }

    // Both fields hold 0 until their accessor has run once, so a direct read before that gives 0
    // instead of 200.
    static inline int32_t _doubleTimeMin = 0;
    static inline int32_t _autoCompositeTimes = 0;
};

#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "board/CoinUnit.h"
#include "board/FormulaPurpose.h"
#include "framework/Single.h"

// Every price and reward amount of the game, as DigitAmount texts: card prices, sale values and
// incomes, upgrade prices, advertisement, offline, online and battle-end coins, buff, skin and
// blind-box prices, the HP of the enemy fence and crystal, and the glyph texts of the bitmap font of
// floating numbers. A formula either scales a base amount by a multiplier text on the digits (so big
// bases stay exact) or computes a single-precision number and writes its integer part. The card and
// upgrade exponents depend on the distribution channel (GameMain::_android). An amount whose digits
// are all cut away reads "0".
class UIStringCounter : public Single<UIStringCounter> {
public:
    UIStringCounter();

    // The last value of the not-enough-coins and airdrop stage formulas, and the last exponent of the
    // card price; nothing reads them.
    float tempStr = 0.0f;
    float index = 0.0f;
    // Glyph letters of the bitmap font: three coin rows, the damage glyphs, the level glyphs.
    std::array<std::array<char, 11>, 3> stageArys{};
    std::array<char, 11> downHpChars{};
    std::array<char, 15> levelsChars{};

    // The amount of `formulaPurpose` from a base amount and a level or stage; "0" for a value outside
    // the enumeration.
    DigitAmount GetCoinsByFormulaPurpose(std::string_view baseCount, float radix, bool isAddBasic,
                                         FormulaPurpose formulaPurpose, float influceFactor);
    // The banded hero, tower and upgrade price; "0" for a level of 0 or below.
    DigitAmount GetStrCoinsUpgrades(float level);
    // The approximate mean of the amounts (the sum scaled by 1 / count rounded to two places).
    DigitAmount GetAverageStrAry(std::span<const DigitAmount> strs);
    DigitAmount GetAverageStr(std::string_view strContent, int32_t count);
    // The price after `purchases` counted purchases; the step factor is 0, so the value itself.
    DigitAmount GetValue(std::string_view value, int32_t purchases);
    // Battle-end coins and the coin price of a pre-battle buff at a stage.
    DigitAmount EndCoin(int32_t playLevel);
    DigitAmount PrepareBuffCion(int32_t playLevel);
    // Rewards of the mean army level: an advertisement offer, one hour offline, `time` seconds online.
    // With isConvert the short display text (12.3K) instead of the digits.
    std::string CoinAD(bool isConvert);
    std::string CoinOffLine(bool isConvert);
    std::string OnlineRewards(float time, bool isConvert);
    // The coin base of the gem-for-coins offers.
    float ShopDiamondforCoin();
    // Skin prices by price class, "0" for another class.
    DigitAmount SkinCoin(int32_t id);
    DigitAmount SkinDiamond(int32_t id);
    // The blind-box coin price by the count of boxes bought.
    double BuyBlindBox();
    // HP of the enemy fence and crystal in battle.
    int32_t GetZhalanHP();
    int32_t GetShuijingHP();
    // Glyph texts of a decimal text; a character that is not a digit is left out (logged).
    std::string GetBitMapStrForUpCoin(std::string_view strContent);
    std::string GetBitMapStrForDownHp(std::string_view strContent);
    std::string GetBitMapStrByStage(std::string_view strContent, int32_t stage);
    std::string GetBitMapStrForLevels(std::string_view strContent);
    // The amount times a random 80 to 120 percent.
    DigitAmount GetStrFloat(std::string_view str);

    // Offered with the model and called by nothing.
    DigitAmount GetStrTimeFloat(std::string_view strCount, float time);
    DigitAmount GetEarnings(int32_t& itemCount);
    DigitAmount GetCountByEarnings(std::string_view strIndex, bool isFloat);
    DigitAmount GetStrCoinsUnLock(int32_t unlockIndex);

    // The mean of the four army levels (locked types included), the input of the reward formulas.
    static float AverageArmyLevel();
    // The multiplier text of x: k × x rounded to one decimal (a half to even), without decimals.
    static std::string MultiplierText(double x, double k);

private:
    DigitAmount GetConin(std::string_view baseCount, float level);
    DigitAmount GetConinShopUp(std::string_view baseCount, float level);
    DigitAmount GetCoinByFormule2(std::string_view baseCount, float level);
    float GetCoinByFormule6(int32_t stage);
    float getIOSCons(int32_t stage);
};

/*
 * Works out coin prices, rewards and hit points from army levels and stage numbers, and turns
 * digits into glyph texts. Amounts travel as digit texts: a floating-point curve gives either a
 * whole amount or a percentage, and the CoinUnit arithmetic multiplies by that percentage and cuts
 * two digits. GetCoinsByFormulaPurpose selects the formula for a purpose, while several rewards
 * start from the upgrade table at the mean army level. Levels, stage and purchase counts are read
 * from shared game state on each call, so the same arguments can give other results later.
 */
#include "board/UIStringCounter.h"

#include <cmath>
#include <optional>
#include <vector>

#include "board/NewCompositeManager.h"
#include "data/PlayerDate.h"
#include "data/TableMath.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Random.h"
#include "framework/GameMain.h"
#include "framework/StaticData.h"
#include "framework/Utils.h"

using namespace engine;

namespace {

// Powers of the single-precision formulas: the float operands widened, the result rounded to float.
float PowF(float value, float exponent) {
    return static_cast<float>(std::pow(static_cast<double>(value), static_cast<double>(exponent)));
}

// The integer part of a single-precision amount as a digit text.
DigitAmount IntegerText(float value) {
    // The fraction is dropped, not rounded.
    return std::to_string(TableMath::TruncToLong(value));
}

// An empty text is how the digit arithmetic writes an amount whose digits were all cut away.
DigitAmount OrZero(DigitAmount amount) {
    return amount.empty() ? DigitAmount("0") : amount;
}

bool Taptap() {
    return GameMain::_android == Android_TYPE::taptap;
}

// One band of ten levels of the upgrade table: a bracket with the in-band step m, then the band's
// factor (linear bands) or power, coefficient and offset (power bands).
struct Band {
    // Both limits are exclusive. Neighbouring bands overlap so that whole levels such as 10 are
    // not left out: 10 fails the first band's upper limit but lies above the second band's 9.
    float above;
    float below;
    bool linear;
    // Amount added per step in a linear band, exponent in a power band.
    float stepOrExponent;
    // Start value of the bracket in a linear band, multiplier of the power in a power band.
    float baseOrCoefficient;
    // Multiplies the bracket in a linear band, is added at the end in a power band.
    float factorOrOffset;
};

// Close to the largest float, so an ordinary level passes the upper limit of the last row.
constexpr float kOpen = 3.0e38f;
// Row order matters because the first match wins: level 9.5 fits the first two rows and belongs to
// the first.
constexpr Band kBands[] = {
    {0.0f, 10.0f, true, 40.0f, 600.0f, 3.0f},         {9.0f, 20.0f, true, 40.0f, 1600.0f, 2.0f},
    {19.0f, 30.0f, true, 60.0f, 2800.0f, 1.5f},       {29.0f, 40.0f, true, 60.0f, 3600.0f, 1.5f},
    {39.0f, 50.0f, false, 1.5f, 80.0f, 6400.0f},      {49.0f, 60.0f, false, 2.0f, 160.0f, 10000.0f},
    {59.0f, 70.0f, false, 2.3f, 240.0f, 32000.0f},    {69.0f, 80.0f, false, 2.3f, 320.0f, 106753.0f},
    {79.0f, 90.0f, false, 2.3f, 400.0f, 203864.0f},   {89.0f, 100.0f, false, 2.3f, 480.0f, 325253.0f},
    {99.0f, 110.0f, false, 2.3f, 560.0f, 470920.0f},  {109.0f, 120.0f, false, 2.5f, 640.0f, 640864.0f},
    {119.0f, 130.0f, false, 2.5f, 720.0f, 960116.0f}, {129.0f, 140.0f, false, 2.5f, 800.0f, 1319274.0f},
    {139.0f, kOpen, false, 2.5f, 880.0f, 1718338.0f},
};
constexpr size_t kTowerBand = 7;  // the band above 69 and below 80

// The band of `level`, first match in table order; `firstBandFromZero` lets 0 into the first band.
const Band* BandOf(float level, bool firstBandFromZero, size_t* position = nullptr) {
    // Level 0 matches no band unless firstBandFromZero is set; negative levels and NaN match none
    // and give null.
    for (size_t i = 0; i < std::size(kBands); ++i) {
        const Band& band = kBands[i];
        const bool aboveLow = (i == 0 && firstBandFromZero) ? level >= band.above : level > band.above;
        if (aboveLow && level < band.below) {
            if (position != nullptr) *position = i;
            return &band;
        }
    }
    return nullptr;
}

// For the first band at step 5 this is (5 + 2) * 40 + 600 = 880.
float Bracket(const Band& band, float step) {
    return (step + 2.0f) * band.stepOrExponent + band.baseOrCoefficient;
}

// Level 5 gives 880 * 3 = 2640 in the first band. Level 45 lies in the first power band with step
// 5: 7 to the power 1.5 is about 18.52, times 80 plus 6400 makes about 7881.6.
float BandAmount(const Band& band, float step) {
    if (band.linear) return Bracket(band, step) * band.factorOrOffset;
    return PowF(step + 2.0f, band.stepOrExponent) * band.baseOrCoefficient + band.factorOrOffset;
}

// The card price exponent by level, mailiang and taptap.
float CardExponent(float level, bool taptap) {
    struct Step {
        float upTo;
        float mailiang;
        float taptap;
    };
    static constexpr Step kSteps[] = {{3, 0.8f, 0.75f},  {10, 1.6f, 1.65f},    {25, 1.75f, 1.7f},
                                      {30, 1.85f, 1.8f}, {35, 1.95f, 1.95f},   {41, 2.1f, 2.15f},
                                      {45, 2.1f, 2.35f}, {kOpen, 2.25f, 2.35f}};
    // Limits are inclusive and tested upwards, so level 3 uses the first row and 3.5 the second.
    for (const Step& step : kSteps) {
        if (level <= step.upTo) return taptap ? step.taptap : step.mailiang;
    }
    // Repeats the last row for a level that no comparison accepts, such as NaN.
    return taptap ? 2.35f : 2.25f;
}

// The upgrade price exponent by level, mailiang (k 90) and taptap (k 85).
float UpgradeExponent(float level, bool taptap) {
    struct Step {
        float upTo;
        float mailiang;
        float taptap;
    };
    static constexpr Step kSteps[] = {
        {3, 0.75f, 1.3f}, {10, 1.6f, 1.3f},  {25, 1.65f, 1.6f}, {30, 1.8f, 1.75f},  {35, 1.85f, 1.9f},
        {41, 1.9f, 2.0f}, {45, 1.9f, 2.15f}, {46, 2.0f, 2.15f}, {70, 1.95f, 2.15f}, {kOpen, 2.0f, 2.15f}};
    // Same search as in CardExponent, with finer steps: level 45 ends one row and level 46 has a
    // row of its own.
    for (const Step& step : kSteps) {
        if (level <= step.upTo) return taptap ? step.taptap : step.mailiang;
    }
    return taptap ? 2.15f : 2.0f;
}

// The stage tables of the not-enough-coins gift and the mailiang airdrop (which differ between 61 and 95).
float StageBase(int32_t stage, bool airdrop) {
    // The curves run on the stage less one: stage 7 gives 6 to the power 2.65, about 115.4, plus
    // 400.
    const float s = static_cast<float>(stage - 1);
    // Must be tested before the next range, which also covers stages 5 and 6.
    if (stage == 5 || stage == 6) return 350.0f;
    // Stage 1 belongs here only for the airdrop, at 300; for the gift it falls to the last line,
    // where the power is 0 and 400 remains.
    if (stage > (airdrop ? 0 : 1) && stage <= 6) return 300.0f;
    if (stage > 6 && stage <= 14) return PowF(s, 2.65f) + 400.0f;
    if (stage >= 15 && stage <= 60) return PowF(s, 2.3f) + 1000.0f;
    if (stage >= 61 && stage <= 95) return PowF(s, airdrop ? 2.3f : 2.2f) + 8000.0f;
    if (stage >= 96 && stage <= 133) return PowF(s, 2.2f) + 16000.0f;
    if (stage >= 134 && stage <= 235) return PowF(s, 2.1f) + 31000.0f;
    // Takes stages above 235 and those that no test above accepted.
    return PowF(s, 2.08f) + 400.0f;
}

// Goes through the digit text, so the amount is already whole; a text that does not parse counts
// as 0.
float UpgradeAmountOfMeanLevel() {
    const DigitAmount text =
        UIStringCounter::m_Instance()->GetStrCoinsUpgrades(UIStringCounter::AverageArmyLevel());
    return ParseFloat(text).value_or(0.0f);
}

// Plain digits suit callers that calculate further, the converted form is for display.
std::string Reward(float amount, bool isConvert) {
    const DigitAmount digits = IntegerText(amount);
    return isConvert ? CoinUnit::UnitConversion(digits, true) : digits;
}

// The glyph of each digit of `text` from `glyphs`; other characters are left out with one log line.
template <size_t N>
std::string Glyphs(std::string_view text, const std::array<char, N>& glyphs, const char* what) {
    std::string out;
    bool warned = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            // Digit d takes entry d, so the table needs at least ten entries.
            out += glyphs[static_cast<size_t>(c - '0')];
        } else if (!warned) {
            warned = true;
            Log::Warning(std::string("UIStringCounter: ") + what + " of '" + std::string(text) +
                         "' leaves out what is not a digit");
        }
    }
    return out;
}

}  // namespace

// Fills the glyph tables. Entries 0 to 9 of each row stand for the digits, and each literal must
// hold as many characters as its loop reads.
UIStringCounter::UIStringCounter() {
    const char* rows[3] = {"ABCDEFGHIJK", "abcdefghijk", "pqrstuvwxyz"};
    for (size_t r = 0; r < 3; ++r) {
        for (size_t i = 0; i < 11; ++i)
            stageArys[r][i] = rows[r][i];
    }
    const char* down = "PQRSTUVWXYZ";
    for (size_t i = 0; i < 11; ++i)
        downHpChars[i] = down[i];
    const char* levels = "0123456789ABCDE";
    for (size_t i = 0; i < 15; ++i)
        levelsChars[i] = levels[i];
}

// Divides by four whether or not each type is unlocked, so a locked army's level counts too.
float UIStringCounter::AverageArmyLevel() {
    float sum = 0.0f;
    for (int32_t level : NewCompositeManager::m_Instance()->itemMaxLevelAry)
        sum += static_cast<float>(level);
    return sum / 4.0f;
}

// Rounds x to one decimal before scaling: x = 1.26 with k = 90 becomes 1.3 * 90 = 117, which acts
// as a factor of 1.17 once the caller cuts two digits.
std::string UIStringCounter::MultiplierText(double x, double k) {
    return FormatFixed(k * TableMath::RoundHalfEven(x, 1), 0);
}

// Level 6 outside taptap has exponent 1.6: 2 to that power is about 3.03, rounded to 3.0, times 90
// gives "270", so a base of 10 costs 27.
DigitAmount UIStringCounter::GetConin(std::string_view baseCount, float level) {
    const bool taptap = Taptap();
    const float exponent = CardExponent(level, taptap);
    // The member is updated outside taptap only; on taptap it keeps its earlier value.
    if (!taptap) index = exponent;
    const float x = PowF(level / 3.0f, exponent);
    return CoinUnit::GetStringMultiplyDecimal(baseCount, MultiplierText(x, 90.0), 2);
}

// Same shape as GetConin with its own exponents and, on taptap, a scale of 85. At level 3 the
// power is 1 whatever the exponent.
DigitAmount UIStringCounter::GetConinShopUp(std::string_view baseCount, float level) {
    const bool taptap = Taptap();
    const float x = PowF(level / 3.0f, UpgradeExponent(level, taptap));
    return CoinUnit::GetStringMultiplyDecimal(baseCount, MultiplierText(x, taptap ? 85.0 : 90.0), 2);
}

// Level 10 gives about 6.31, rounded to 6.3, so the multiplier is 630 and a base of 10 earns 63.
DigitAmount UIStringCounter::GetCoinByFormule2(std::string_view baseCount, float level) {
    return CoinUnit::GetStringMultiplyDecimal(baseCount, MultiplierText(PowF(level, 0.8f), 100.0), 2);
}

// Leaves its result in tempStr, which getIOSCons overwrites too, so the member holds the value of
// whichever ran last.
float UIStringCounter::GetCoinByFormule6(int32_t stage) {
    tempStr = StageBase(stage, false);
    return tempStr;
}

float UIStringCounter::getIOSCons(int32_t stage) {
    tempStr = StageBase(stage, true);
    return tempStr;
}

// The meaning of `radix` depends on the purpose; ExpressShopCoins and NoEnoughCoin ignore it and
// read the current stage. `influceFactor` matters to OutLineCoins alone.
DigitAmount UIStringCounter::GetCoinsByFormulaPurpose(std::string_view baseCount, float radix,
                                                      bool isAddBasic, FormulaPurpose formulaPurpose,
                                                      float influceFactor) {
    const int32_t priceSteps = NewCompositeManager::m_Instance()->UpCoinsPriceCount;
    switch (formulaPurpose) {
        case FormulaPurpose::UseConsumeByLevel: {
            DigitAmount value = GetConin(baseCount, radix);
            // Added before GetValue, so the rise per purchase applies to this 100 as well.
            if (isAddBasic) value = CoinUnit::GetStringAdd(value, "100");
            return OrZero(GetValue(value, priceSteps));
        }
        case FormulaPurpose::UseEarningByLevel: {
            DigitAmount value = GetCoinByFormule2(baseCount, radix);
            if (isAddBasic) value = CoinUnit::GetStringAdd(value, "100");
            return OrZero(value);
        }
        // The 700 is added after the purchase rise of the inner call, so it stays fixed.
        case FormulaPurpose::ShopUpLvCoins:
            return CoinUnit::GetStringAdd(
                "700",
                GetCoinsByFormulaPurpose(baseCount, radix, isAddBasic, FormulaPurpose::UseShopUpAgain, 1.0f));
        case FormulaPurpose::SalaryCoins:
            // The random factor adds up to a tenth, so each call can return another amount; a
            // caller that shows and then pays it must keep the text.
            return IntegerText(700.0f * PowF(radix, 1.55f) * Random::Range(1.0f, 1.1f));
        case FormulaPurpose::ExpressShopCoins: {
            const int32_t stage = PlayerDate::mPlayLevel;
            // On taptap, stage 2 gives 280 * 1 + 1000 = 1280, and the quarter added below makes
            // 1600.
            const float base = Taptap() ? 280.0f * PowF(static_cast<float>(stage) * 0.5f, 1.55f) + 1000.0f
                                        : getIOSCons(stage);
            return IntegerText(base * 1.25f);
        }
        case FormulaPurpose::OutLineCoins:
            return IntegerText(PowF(radix * 0.5f, 1.2f) * influceFactor * Random::Range(1.0f, 1.1f));
        case FormulaPurpose::NoEnoughCoin:
            // Stage 5 has a base of 350 and gives 1050.
            return IntegerText(GetCoinByFormule6(PlayerDate::mPlayLevel) * 3.0f);
        case FormulaPurpose::UseShopUpAgain: {
            DigitAmount value = GetConinShopUp(baseCount, radix);
            if (isAddBasic) value = CoinUnit::GetStringAdd(value, "100");
            return OrZero(GetValue(value, priceSteps));
        }
    }
    // Reached when the purpose is none of the listed values.
    return "0";
}

DigitAmount UIStringCounter::GetStrCoinsUpgrades(float level) {
    // Written as a negation so that NaN is turned away together with zero and negative levels.
    if (!(level > 0.0f)) return "0";
    const Band* band = BandOf(level, false);
    if (band == nullptr) return "0";
    // The step is the level within its ten: level 10 is step 0 of the second band, so (2 * 40 +
    // 1600) * 2 = 3360.
    return IntegerText(BandAmount(*band, std::fmod(level, 10.0f)));
}

// Divides by multiplying with a whole percentage, so the share is approximate: a count of 3 uses
// 33 percent, and 900 gives 297. A count of 0 or less gives "0" and avoids dividing by zero.
DigitAmount UIStringCounter::GetAverageStr(std::string_view strContent, int32_t count) {
    if (count <= 0) return "0";
    const float share = 1.0f / static_cast<float>(count);
    const double percent = TableMath::RoundHalfEven(static_cast<double>(share), 2) * 100.0;
    return OrZero(CoinUnit::GetStringMultiplyDecimal(strContent, FormatFixed(percent, 0), 2));
}

// An empty span gives "0" through the count check of GetAverageStr.
DigitAmount UIStringCounter::GetAverageStrAry(std::span<const DigitAmount> strs) {
    DigitAmount sum = "0";
    for (const DigitAmount& amount : strs)
        sum = CoinUnit::GetStringAdd(sum, amount);
    return GetAverageStr(sum, static_cast<int32_t>(strs.size()));
}

// Raises a price by a fixed share per purchase, reckoned on the starting price and not compounded:
// with a share of 0.05, three purchases add 15 percent and 200 becomes 230.
DigitAmount UIStringCounter::GetValue(std::string_view value, int32_t purchases) {
    const double stepPercent = static_cast<double>(purchases) * StaticData::FactorChangeCount * 100.0;
    const DigitAmount step = CoinUnit::GetStringMultiplyDecimal(value, FormatFixed(stepPercent, 0), 2);
    return CoinUnit::GetStringAdd(value, step);
}

// Three stages make one table level. Stage 1 is level 1, step 1: (3 * 40 + 600) * 0.25 * 3 = 540,
// doubled to 1080.
DigitAmount UIStringCounter::EndCoin(int32_t playLevel) {
    const float level = static_cast<float>(playLevel - 1) / 3.0f + 1.0f;
    const float step = std::fmod(level, 10.0f);
    int64_t amount = 0;
    if (const Band* band = BandOf(level, true)) {
        if (band->linear) {
            amount = TableMath::TruncToLong(Bracket(*band, step) * 0.25f * band->factorOrOffset);
        } else {
            // Here the amount is cut to a whole number before the quarter is taken, whereas the
            // linear case takes the quarter first.
            amount = TableMath::TruncToLong(BandAmount(*band, step)) / 4;
        }
    }
    return CoinUnit::GetStringMultiply(std::to_string(amount), "2");
}

DigitAmount UIStringCounter::PrepareBuffCion(int32_t playLevel) {
    const float stage = static_cast<float>(playLevel - 1) / 3.0f;
    // Stage 1 ends here, since a third of 0 is 0.
    if (!(stage > 0.0f)) return "0";
    size_t position = 0;
    const Band* band = BandOf(stage, false, &position);
    if (band == nullptr) return "0";
    // The step comes from a coarser count than the band. Stage 16 gives 5, the first band, and
    // tier 1, so (3 * 40 + 600) * 3 = 2160. The band at kTowerBand uses a third of the stage
    // number: 220 gives 73 and step 3.
    const int64_t tier =
        position == kTowerBand ? playLevel / 3 : TableMath::TruncToLong(std::floor(stage / 3.0f));
    return IntegerText(BandAmount(*band, static_cast<float>(tier % 10)));
}

std::string UIStringCounter::CoinAD(bool isConvert) {
    float amount = UpgradeAmountOfMeanLevel();
    // Players below the skin unlock stage get half.
    if (PlayerDate::mPlayLevel < PlayerDate::mUnLockSkinLevel) amount *= 0.5f;
    return Reward(amount, isConvert);
}

// Pays 1.4 times the upgrade amount, whatever the length of the absence.
std::string UIStringCounter::CoinOffLine(bool isConvert) {
    return Reward(UpgradeAmountOfMeanLevel() * 4.0f * 0.35f, isConvert);
}

// Grows in proportion to time: 1800 pays 30 percent of the upgrade amount and 3600 pays 60, with
// no upper limit here.
std::string UIStringCounter::OnlineRewards(float time, bool isConvert) {
    return Reward(time / 1800.0f * (UpgradeAmountOfMeanLevel() * 0.3f), isConvert);
}

// Asks for plain digits because a converted text may not parse as a number. The halving is in
// whole coins, so an odd one is dropped.
float UIStringCounter::ShopDiamondforCoin() {
    const int64_t coins = ParseLong(CoinAD(false)).value_or(0);
    return static_cast<float>(coins / 2);
}

// Id 4 has a diamond price in SkinDiamond but gets "0" here, as unknown ids do.
DigitAmount UIStringCounter::SkinCoin(int32_t id) {
    switch (id) {
        case 1:
            return "64800";
        case 2:
            return "288000";
        case 3:
            return "256000";
        default:
            return "0";
    }
}

DigitAmount UIStringCounter::SkinDiamond(int32_t id) {
    switch (id) {
        case 1:
            return "45";
        case 2:
            return "90";
        case 3:
            return "270";
        case 4:
            return "540";
        default:
            return "0";
    }
}

// The price depends on the boxes bought so far, tested from the top: 24 still costs 4500 and 25
// costs 7000.
double UIStringCounter::BuyBlindBox() {
    const int64_t bought = PlayerDate::extenSaveData.TotalShopCount;
    if (bought >= 60) return 17000.0;
    if (bought >= 50) return 14000.0;
    if (bought >= 35) return 10000.0;
    if (bought >= 25) return 7000.0;
    if (bought >= 0) return 4500.0;
    return 0.0;
}

// A mean level of 10 gives 5000 plus about 398.1, cut to 5398.
int32_t UIStringCounter::GetZhalanHP() {
    const float mean = AverageArmyLevel();
    return TableMath::TruncToInt(mean * 500.0f + PowF(mean, 2.6f));
}

// Steeper than GetZhalanHP: a mean level of 10 gives 30000 + 1000 = 31000.
int32_t UIStringCounter::GetShuijingHP() {
    const float mean = AverageArmyLevel();
    return TableMath::TruncToInt(mean * 3000.0f + PowF(mean, 3.0f));
}

std::string UIStringCounter::GetBitMapStrForUpCoin(std::string_view strContent) {
    return Glyphs(strContent, stageArys[1], "the coin glyphs");
}

// Entry 10 is no digit; it is put in front of the text, even when the text is empty.
std::string UIStringCounter::GetBitMapStrForDownHp(std::string_view strContent) {
    return std::string(1, downHpChars[10]) + Glyphs(strContent, downHpChars, "the damage glyphs");
}

std::string UIStringCounter::GetBitMapStrByStage(std::string_view strContent, int32_t stage) {
    if (stage < 0) return "";
    // Stages past the last row share that row, so the index stays in range.
    const size_t row = std::min(static_cast<size_t>(stage), stageArys.size() - 1);
    return Glyphs(strContent, stageArys[row], "the stage glyphs");
}

std::string UIStringCounter::GetBitMapStrForLevels(std::string_view strContent) {
    return Glyphs(strContent, levelsChars, "the level glyphs");
}

// Varies an amount by up to a fifth either way in whole percent: a draw of 0.874 becomes 87
// percent.
DigitAmount UIStringCounter::GetStrFloat(std::string_view str) {
    const float share = Random::Range(0.8f, 1.2f);
    const double percent = TableMath::RoundHalfEven(static_cast<double>(share), 2) * 100.0;
    return OrZero(CoinUnit::GetStringMultiplyDecimal(str, FormatFixed(percent, 0), 2));
}

// Multiplies by 200 before the random spread; the time argument has no effect.
DigitAmount UIStringCounter::GetStrTimeFloat(std::string_view strCount, float /*time*/) {
    return GetStrFloat(CoinUnit::GetStringMultiply(strCount, "200"));
}

// Adds up the earnings of the unlocked types at their army levels and reports their number in
// itemCount, which GetCountByEarnings needs for the mean.
DigitAmount UIStringCounter::GetEarnings(int32_t& itemCount) {
    NewCompositeManager* board = NewCompositeManager::m_Instance();
    const Utils* utils = Utils::Instance();
    const std::string basis = std::to_string(utils != nullptr ? utils->compositeUpCoinsBasis : 10);
    itemCount = 0;
    DigitAmount sum = "0";
    for (int32_t type = 0; type < 4; ++type) {
        if (!board->GetIsUnlockByType(static_cast<NewCompositeType>(type))) continue;
        ++itemCount;
        const auto level = static_cast<float>(board->itemMaxLevelAry[static_cast<size_t>(type)]);
        sum = CoinUnit::GetStringAdd(
            sum, GetCoinsByFormulaPurpose(basis, level, false, FormulaPurpose::UseEarningByLevel, 1.0f));
    }
    return sum;
}

DigitAmount UIStringCounter::GetCountByEarnings(std::string_view strIndex, bool isFloat) {
    int32_t itemCount = 0;
    const DigitAmount earnings = GetEarnings(itemCount);
    const DigitAmount mean = CoinUnit::GetStringMultiply(GetAverageStr(earnings, itemCount), strIndex);
    const Utils* utils = Utils::Instance();
    const float timer = utils != nullptr ? utils->compositeUpCoinsTimer : 6.0f;
    // Dividing by the timer is done as a whole percentage: 6 gives 0.17, so 17 percent, and an
    // amount of 300 becomes 51. A timer of 0 or less gives "0" instead of a division by zero.
    const double percent =
        timer > 0.0f ? TableMath::RoundHalfEven(1.0 / static_cast<double>(timer), 2) * 100.0 : 0.0;
    const DigitAmount amount = OrZero(CoinUnit::GetStringMultiplyDecimal(mean, FormatFixed(percent, 0), 2));
    return isFloat ? GetStrFloat(amount) : amount;
}

// Indexes start at 1: 1 costs 1500 and 18 costs 2500000. The limit in the check must match the
// length of the table.
DigitAmount UIStringCounter::GetStrCoinsUnLock(int32_t unlockIndex) {
    static constexpr const char* kPrices[] = {
        "1500",   "3500",   "9500",   "15500",  "21000",   "36000",   "60000",   "120000",  "180000",
        "300000", "450000", "600000", "800000", "1200000", "1500000", "1800000", "2100000", "2500000"};
    if (unlockIndex < 1 || unlockIndex > 18) return "0";
    return kPrices[unlockIndex - 1];
}

// Read-only queries over the army levels and the board: unit stats per type, power, the type to
// promote, income bases and card names, plus the end-coin formulas offered with the model.

#include <algorithm>
#include <cmath>

#include "battle/GameManager.h"
#include "board/NewCompositeItem.h"
#include "board/NewCompositeManager.h"
#include "data/ArmyManager.h"
#include "data/PlayerDate.h"
#include "data/TableMath.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "framework/Utils.h"

using namespace engine;

namespace {

// Bounds the loops over army types and the checks before an enum value is used as an array index.
constexpr int32_t kTypeCount = 4;

// An enum can carry a value outside 0 to 3, so callers test it here before indexing with it.
bool IsCardType(NewCompositeType type) {
    const int32_t index = static_cast<int32_t>(type);
    return index >= 0 && index < kTypeCount;
}

// The unit-table row of a board type; null (logged by the table) when the row is missing.
std::shared_ptr<ArmyInfo> UnitRow(NewCompositeType type) {
    // The range check must come before the mItemList lookup, which would otherwise read past its
    // entries.
    if (!IsCardType(type)) return nullptr;
    return ArmyManager::m_Instance()->GetArmyInfo(PlayerDate::mItemList[static_cast<size_t>(type)]);
}

}  // namespace

// Types unlock in number order and the test includes equality, so a count of 1 opens types 0 and
// 1, and a count of 2 adds type 2.
bool NewCompositeManager::GetIsUnlockByType(NewCompositeType type) const {
    return PlayerDate::GetCurArmyCountForShop() >= static_cast<int32_t>(type);
}

// Attack and HP are cut to whole numbers while speed keeps two decimals; without a row the zero
// texts have the same shapes, so a label can show them unchanged.
RoleInfoTexts NewCompositeManager::GetRoleInfoByType(NewCompositeType type, int32_t level) const {
    const std::shared_ptr<ArmyInfo> row = UnitRow(type);
    if (!row) return {"0", "0.00", "0"};
    const auto fLevel = static_cast<float>(level);
    return {std::to_string(TableMath::TruncToInt(row->mCurAttack(fLevel))),
            FormatFixed(row->mCurAttackSpeed(fLevel), 2),
            std::to_string(TableMath::TruncToInt(row->mCurHp(fLevel)))};
}

// Numeric form of the query above. Both outputs are zeroed first, so a missing row leaves 0 and
// not the caller's old values.
void NewCompositeManager::GetRoleInfoByType(NewCompositeType type, int32_t level, int32_t& _attack,
                                            int32_t& _MaxHp) const {
    _attack = 0;
    _MaxHp = 0;
    const std::shared_ptr<ArmyInfo> row = UnitRow(type);
    if (!row) return;
    const auto fLevel = static_cast<float>(level);
    _attack = TableMath::TruncToInt(row->mCurAttack(fLevel));
    _MaxHp = TableMath::TruncToInt(row->mCurHp(fLevel));
}

// Attack and HP are truncated before they are added: 10.7 and 20.6 give 30, not 31. A type without
// a row counts as 0.
int32_t NewCompositeManager::GetItemPowerByType(NewCompositeType type, int32_t level) const {
    int32_t attack = 0;
    int32_t hp = 0;
    GetRoleInfoByType(type, level, attack, hp);
    return attack + hp;
}

// Locked types are skipped, and each scaled power is truncated before it joins the sum, so
// fractions are lost per type: two types at 10.6 add up to 20, not 21.
int32_t NewCompositeManager::GetAllItemPower() const {
    int32_t power = 0;
    for (int32_t t = 0; t < kTypeCount; ++t) {
        const auto type = static_cast<NewCompositeType>(t);
        if (!GetIsUnlockByType(type)) continue;
        const auto index = static_cast<size_t>(t);
        const int32_t typePower = GetItemPowerByType(type, itemMaxLevelAry[index]);
        power += TableMath::TruncToInt(static_cast<float>(typePower) * itemPowerScale[index]);
    }
    return power;
}

// Unlike GetAllItemPower, this counts locked types too, applies no scale and keeps the fractions.
float NewCompositeManager::GetAllRoleOnePower() const {
    float power = 0.0f;
    for (int32_t t = 0; t < kTypeCount; ++t) {
        const std::shared_ptr<ArmyInfo> row = UnitRow(static_cast<NewCompositeType>(t));
        if (!row) continue;
        const auto level = static_cast<float>(itemMaxLevelAry[static_cast<size_t>(t)]);
        power += row->mCurAttack(level) + row->mCurHp(level);
    }
    return power;
}

// The search starts from 0, so the result is at least 0.
int32_t NewCompositeManager::GetMaxLevel() const {
    int32_t highest = 0;
    for (int32_t level : itemMaxLevelAry)
        highest = std::max(highest, level);
    return highest;
}

// Takes all entries into account, the miner and locked types included, unlike GetMinLevelId.
int32_t NewCompositeManager::GetMinLevel() const {
    return *std::min_element(itemMaxLevelAry.begin(), itemMaxLevelAry.end());
}

// Besides returning the type it stores it in GameManager::PromoteId, so calling this const query
// changes game state.
int32_t NewCompositeManager::GetMinLevelId() const {
    // The miner is never promoted; ties go to the lowest type number.
    auto chosen = static_cast<int32_t>(NewCompositeType::Civilian);
    int32_t lowest = itemMaxLevelAry[static_cast<size_t>(chosen)];
    for (int32_t t = static_cast<int32_t>(NewCompositeType::Guner); t < kTypeCount; ++t) {
        if (itemMaxLevelAry[static_cast<size_t>(t)] < lowest) {
            lowest = itemMaxLevelAry[static_cast<size_t>(t)];
            chosen = t;
        }
    }
    GameManager::m_Instance()->PromoteId = chosen;
    return chosen;
}

// Multiplying by 0.25 divides by four however many types are open, so a locked type weighs as
// level 0. Open levels 20, 16 and 12 give 48 * 0.25 - 3 = 9; low results are raised to 1.
float NewCompositeManager::GetMaxLevelAveraLV() const {
    int32_t sum = 0;
    for (int32_t t = 0; t < kTypeCount; ++t) {
        if (GetIsUnlockByType(static_cast<NewCompositeType>(t)))
            sum += itemMaxLevelAry[static_cast<size_t>(t)];
    }
    return std::max(static_cast<float>(sum) * 0.25f - 3.0f, 1.0f);
}

int32_t NewCompositeManager::GetAttackOrHpByType(NewCompositeType type, bool isAttack) const {
    // What board cards add to the HP is not settled; the HP form adds nothing.
    if (!isAttack) return 0;
    // Each matching card adds by its level band: cards of level 3 and 12 have index 0 and 2 and
    // add 5 + 7 = 12.
    int32_t sum = 0;
    for (const NewCompositeItem* cell : Cells()) {
        if (cell != nullptr && cell->ItemCompositeType() == type)
            sum += GetConvertAttack(cell->ItemLevel() / 5);
    }
    return sum;
}

// The caller passes level / 5, so level 49 gives index 9 and 14 points, while level 50 gives index
// 10 and nothing.
int32_t NewCompositeManager::GetConvertAttack(int32_t index) {
    // Levels 0 to 49 (index 0 to 9) add 5 plus a point per five levels; higher levels add nothing.
    if (index < 0 || index > 9) return 0;
    return 5 + index;
}

// The fraction is cut before the text is shortened, so the value must fit a 64-bit integer.
std::string NewCompositeManager::GetPowerTxtShow(float value) {
    return CoinUnit::UnitConversion(std::to_string(static_cast<int64_t>(value)), false);
}

// Marks a type whose army level is not 1; a mark already set stays until ResetIsCompositeAry.
void NewCompositeManager::SetIsCompositeAry(NewCompositeType type) {
    if (!IsCardType(type)) return;
    const auto index = static_cast<size_t>(type);
    // The vector may still be shorter than four, so it grows before the indexed write; resize
    // keeps the marks already there.
    if (isCompositeAry.size() < static_cast<size_t>(kTypeCount)) isCompositeAry.resize(kTypeCount, 0);
    if (itemMaxLevelAry[index] != 1) isCompositeAry[index] = 1;
}

// Sets the length to four as well as clearing the marks, so SetIsCompositeAry need not grow it
// afterwards.
void NewCompositeManager::ResetIsCompositeAry() {
    isCompositeAry.assign(kTypeCount, 0);
}

// A third of basis plus type number, cut to a whole coin: with basis 10, type 0 gives 10 / 3 = 3
// and type 2 gives 12 / 3 = 4.
int32_t NewCompositeManager::GetBaseCoinsCount(NewCompositeType type) const {
    const Utils* utils = Utils::Instance();
    const int32_t basis = utils != nullptr ? utils->compositeUpCoinsBasis : 10;
    const int32_t x = basis + static_cast<int32_t>(type);
    // Integer division would turn these sums into 0, so they pay 1 instead.
    if (x >= -2 && x <= 2) return 1;
    return x / 3;
}

// Rebuilds getRandomTypeList with the distinct types of the cards at spawnBtnLevel, in the order
// the cells show them; it ends up empty when no card has that level.
void NewCompositeManager::GetSameTypeItemAry() {
    getRandomTypeList.clear();
    for (const NewCompositeItem* cell : Cells()) {
        if (cell == nullptr || cell->ItemIsIdle() || cell->ItemLevel() != spawnBtnLevel) continue;
        if (std::find(getRandomTypeList.begin(), getRandomTypeList.end(), cell->ItemCompositeType()) ==
            getRandomTypeList.end()) {
            getRandomTypeList.push_back(cell->ItemCompositeType());
        }
    }
}

// One name covers 15 levels: levels 1 to 15 use entry 0 and level 16 starts entry 1. A type or
// level without a name gives an empty text and a warning, except None, which returns quietly.
std::string NewCompositeManager::ChangeNameByLevelType(int32_t _mitemLevel,
                                                       NewCompositeType _itemCompositeType) {
    const std::vector<std::string>* names = nullptr;
    switch (_itemCompositeType) {
        case NewCompositeType::Miner:
            names = &PlayerDate::MinerTypeNames;
            break;
        case NewCompositeType::Civilian:
            names = &PlayerDate::CivilianTypeNames;
            break;
        case NewCompositeType::Guner:
            names = &PlayerDate::GunerTypeNames;
            break;
        case NewCompositeType::Sorcerer:
            names = &PlayerDate::SorcererTypeNames;
            break;
        case NewCompositeType::None:
            return "";
    }
    const int32_t index = (_mitemLevel - 1) / 15;
    // Level 0 also yields index 0, because -1 / 15 truncates to 0, so the level needs its own
    // test. The null test must come before names->size().
    if (names == nullptr || _mitemLevel < 1 || static_cast<size_t>(index) >= names->size()) {
        Log::Warning("NewCompositeManager: no card name for type " +
                     std::to_string(static_cast<int32_t>(_itemCompositeType)) + " at level " +
                     std::to_string(_mitemLevel));
        return "";
    }
    return (*names)[static_cast<size_t>(index)];
}

// One curve per id: ids 0, 1 and 3 rise with level, id 2 falls. Id 1 at level 50 gives 1 + 1.05 =
// 2.05 and id 2 at level 10 gives 5.28 - 1 = 4.28. The level must not be negative, as a fractional
// power of a negative number is NaN.
float NewCompositeManager::mCurAttackSpeed(float level, int32_t id) {
    const double l = level;
    switch (id) {
        case 0:
            return static_cast<float>(std::pow(l / 38.0, 0.6) + 0.89);
        case 1:
            return static_cast<float>(std::pow(l / 50.0, 0.48) + 1.05);
        case 2:
            return static_cast<float>(5.28 - std::pow(l / 10.0, 0.545));
        case 3:
            return static_cast<float>(std::pow(l / 17.0, 0.59) + 0.22);
        default:
            return (level - 1.0f) * 0.01f + 1.0f;
    }
}

// The exponent shrinks as stages go up: n is the stage less one, so stage 110 still uses 1.1 and
// stage 111 the first lower value.
float NewCompositeManager::GetLevelParameter() const {
    const int32_t n = PlayerDate::mPlayLevel - 1;
    if (n < 110) return 1.1f;
    if (n < 220) return 0.98f;
    return 0.95f;
}

// Stage 1 gives 0, since n is 0 there; stage 11 gives 10 to the power 1.1, about 12.59, times
// mBaseLevelCount.
int32_t NewCompositeManager::GetLevelCoin() const {
    const double n = PlayerDate::mPlayLevel - 1;
    return TableMath::TruncToInt(std::pow(n, static_cast<double>(GetLevelParameter())) * mBaseLevelCount);
}

// Same curve as GetLevelCoin with another factor, truncated on its own before mEndBaseCoinCount
// adds the two.
int32_t NewCompositeManager::GetGameStateCoin() const {
    const double n = PlayerDate::mPlayLevel - 1;
    return TableMath::TruncToInt(std::pow(n, static_cast<double>(GetLevelParameter())) * mGameStateCount);
}

// Upper bounds are inclusive: a time of exactly 60 keeps the full factor, and anything above 180
// halves the coins.
float NewCompositeManager::GetTimeParameter() const {
    if (mGameTime <= 60.0f) return 1.0f;
    if (mGameTime <= 100.0f) return 0.95f;
    if (mGameTime <= 140.0f) return 0.9f;
    if (mGameTime <= 180.0f) return 0.85f;
    return 0.5f;
}

// The time factor applies to the sum of the two whole amounts, then the result is cut again: 100 +
// 51 at 0.95 is 143.45, so 143.
int32_t NewCompositeManager::mEndBaseCoinCount() const {
    return TableMath::TruncToInt(static_cast<float>(GetLevelCoin() + GetGameStateCoin()) *
                                 GetTimeParameter());
}

// Thresholds are tested from the top, so 39 gives 2, 12 gives 1 and 11 gives 0.
int32_t NewCompositeManager::GteCountTest(int32_t num) {
    if (num >= 40) return 3;
    if (num >= 20) return 2;
    if (num >= 12) return 1;
    return 0;
}

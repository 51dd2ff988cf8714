/*
 * Computes a boss's attack, attack speed, HP and population count from the level number, and
 * builds the boss table from JSON. Attack, HP and count grow by tier, one step per ten levels,
 * while attack speed follows the level itself. Loading hands back a config object even for bad
 * input: a wrong member is logged and its list stays empty.
 */
#include "data/BossInfo.h"

#include <cmath>

#include "battle/EnemyAttacked.h"
#include "data/TableMath.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

bool HasLevelFormulas(int32_t bossId) {
    return bossId >= 0 && bossId <= 3;
}

// The boss tier: ten levels per step, integer division truncating toward zero.
double Tier(int32_t level) {
    return static_cast<double>(level / 10);
}

// 10 to the power 1.2, the divisor of the offered variants.
constexpr double kTenToThePowerOnePointTwo = 15.8489336647576;

}  // namespace

// GetRangNum is called for its effect on the enemy director, so it stays ahead of the BossID check
// and runs on the fallback path too. Levels 10 to 19 give 1 * 1600 + 600 = 2200; levels 0 to 9
// give 0.
float BossInfo::mCurAttack(int32_t level) const {
    EnemyAttacked::m_Instance()->GetRangNum();
    if (!HasLevelFormulas(BossID)) return static_cast<float>(level + 100);
    const double n = Tier(level);
    // The exponent is 1.2f widened to double, slightly above 1.2; writing plain 1.2 could move a
    // result across a whole number.
    return static_cast<float>(
        TableMath::TruncToInt(std::pow(n, static_cast<double>(1.2f)) * 1600.0 + n * 600.0));
}

float BossInfo::mCurAttackSpeed(int32_t level) const {
    if (!HasLevelFormulas(BossID)) return 0.0f;
    return static_cast<float>(level) * 0.01f + 1.0f;
}

// Tier 0 leaves the base of 20000 and tier 1 gives 120000. At level -10 and below the tier is
// negative and pow returns NaN.
float BossInfo::mCurHp(int32_t level) const {
    if (!HasLevelFormulas(BossID)) return 0.0f;
    const double n = Tier(level);
    return static_cast<float>(TableMath::TruncToInt(std::pow(n, 1.5) * 100000.0 + 20000.0));
}

// Does not depend on BossID. Levels 0 to 9 give 4; level 160 is tier 16 and gives 8 + 4 = 12.
int32_t BossInfo::mCurEveryCount(int32_t level) const {
    return TableMath::TruncToInt(std::pow(Tier(level), 0.75) + 4.0);
}

float BossInfo::hGetBossAttack(int32_t level) const {
    EnemyAttacked::m_Instance()->GetRangNum();
    if (!HasLevelFormulas(BossID)) return static_cast<float>(level + 100);
    const double n = Tier(level);
    // The factor 10 comes after the truncation, so results are multiples of ten: tier 1 gives
    // about 85.6, then 85, then 850.
    return static_cast<float>(TableMath::TruncToInt(n * 1.2 / kTenToThePowerOnePointTwo * 470.0 + 50.0) * 10);
}

float BossInfo::hGetBossHP(int32_t level) const {
    if (!HasLevelFormulas(BossID)) return 0.0f;
    const double n = Tier(level);
    return static_cast<float>(TableMath::TruncToInt(n * 1.5 * 56400.0 / kTenToThePowerOnePointTwo) * 10);
}

std::shared_ptr<BossInfoConfig> BossInfoConfig::FromJson(const nlohmann::json& data,
                                                         std::string_view assetName) {
    auto config = std::make_shared<BossInfoConfig>();
    const std::string name(assetName);
    if (!data.is_object()) {
        Log::Error(name + ": expects an object with BossCountList, EventDateList and levelDateList");
        return config;
    }
    if (auto list = data.find("BossCountList"); list != data.end() && list->is_array()) {
        for (size_t i = 0; i < list->size(); ++i) {
            // Each array element gets a row, whatever FromJson makes of it: the position is the
            // boss type, so a skipped row would shift the later ones.
            auto row = std::make_shared<BossInfo>();
            ::FromJson((*list)[i], *row, name + ".BossCountList[" + std::to_string(i) + "]");
            config->BossCountList.push_back(std::move(row));
        }
    } else {
        Log::Error(name + ": member 'BossCountList' expects an array; no boss rows");
    }
    for (const char* member : {"EventDateList", "levelDateList"}) {
        auto list = data.find(member);
        if (list == data.end() || !list->is_array()) {
            Log::Error(name + ": member '" + member + "' expects an array; it is empty");
            continue;
        }
        (std::string_view(member) == "EventDateList" ? config->EventDateList : config->levelDateList) = *list;
    }
    return config;
}

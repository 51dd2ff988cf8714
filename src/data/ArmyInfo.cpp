/*
 * Turns a table row into the stats a unit fights with. Attack and HP for player units and monsters
 * come from the scene's BattleConfig, chosen by the row's ID, while attack speed is a power curve
 * computed here from the kind and level. Endless mode has its own linear formulas; its enemy stats
 * are those values times CountPercent, which reads and writes the player preferences and leaves
 * its result in the shared row. The table reader at the end builds the rows in list order.
 */
#include "data/ArmyInfo.h"

#include <algorithm>
#include <cmath>

#include "board/NewCompositeManager.h"
#include "data/BattleConfig.h"
#include "data/PlayerDate.h"
#include "data/TableMath.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

using namespace engine;

namespace {

// The stat formulas live on the main scene's BattleConfig; without one (a scene that lacks it) every
// stat is 0 and the missing object is logged once.
BattleConfig* Config() {
    BattleConfig* config = BattleConfig::Instance();
    static bool warned = false;
    if (config == nullptr && !warned) {
        warned = true;
        Log::Error("ArmyInfo: no BattleConfig in the scene; unit stats are 0");
    }
    return config;
}

// A quotient of a level, as the curves take it: single precision, a negative level counting as 0
// (a fractional power of a negative number has no value).
double LevelQuotient(float level, float divisor) {
    return static_cast<double>(std::max(level / divisor, 0.0f));
}

// The endless multiplier of one band (A, B or C) at the last digit of endless level e.
float BandPercent(int band, int32_t e, float b) {
    // Per band: {multiple of 20, digit 0 or 1, 2, 3, 4 or 5, 6, 7, 8, 9}; a flag marks the values that
    // do not subtract the allowance.
    struct Entry {
        float value;
        bool minusAllowance;
    };
    // Columns follow `slot` below, rows follow `band`. Endless level 12 in band 0 takes slot 2, so
    // an allowance of 0.25 gives 1.1 - 0.25 = 0.85; level 17 takes slot 6 and stays 1.0 whatever
    // the allowance.
    static constexpr Entry kBands[3][9] = {
        {{1.0f, true},
         {0.9f, true},
         {1.1f, true},
         {1.2f, true},
         {1.3f, true},
         {1.35f, true},
         {1.0f, false},
         {1.4f, true},
         {1.0f, true}},
        {{1.15f, true},
         {1.1f, true},
         {1.3f, true},
         {1.35f, true},
         {1.4f, true},
         {1.45f, true},
         {1.2f, false},
         {1.5f, true},
         {1.1f, true}},
        {{1.05f, true},
         {1.0f, true},
         {1.3f, true},
         {1.1f, true},
         {1.4f, true},
         {1.15f, true},
         {1.55f, true},
         {1.25f, false},
         {1.25f, true}},
    };
    int slot = 0;
    // Multiples of 20 are singled out first because their last digit is also 0: level 20 uses slot
    // 0, level 30 uses slot 1.
    if (e % 20 != 0) {
        switch (e % 10) {
            case 0:
            case 1:
                slot = 1;
                break;
            case 2:
                slot = 2;
                break;
            case 3:
                slot = 3;
                break;
            case 4:
            case 5:
                slot = 4;
                break;
            case 6:
                slot = 5;
                break;
            case 7:
                slot = 6;
                break;
            case 8:
                slot = 7;
                break;
            default:
                slot = 8;
                break;
        }
    }
    const Entry& entry = kBands[band][slot];
    return entry.minusAllowance ? entry.value - b : entry.value;
}

}  // namespace

float ArmyInfo::Level() const {
    // The ID indexes an array after a cast to an unsigned type, where a negative value would
    // become a huge index.
    if (ID < 0 || ID > 3) return 0.0f;
    return static_cast<float>(
        NewCompositeManager::m_Instance()->itemMaxLevelAryToGame[static_cast<size_t>(ID)]);
}

float ArmyInfo::mCurAttack(float level) const {
    BattleConfig* config = Config();
    if (config == nullptr) return 0.0f;
    const float value = config->GetCurAttack(ID, level, false);
    // The test is on the truncated value, so an attack of 0.9 also falls back. With the default
    // constants, a level 0 archer on player level 4 gets 20 × 4 × 1 = 80.
    if (TableMath::TruncToInt(value) != 0) return value;
    return config->GetCurAttack(0, static_cast<float>(PlayerDate::mPlayLevel), false);
}

float ArmyInfo::mCurHp(float level) const {
    BattleConfig* config = Config();
    return config != nullptr ? config->GetCurHp(ID, level, false) : 0.0f;
}

float ArmyInfo::mCurAttackSpeed(float level) const {
    return AttackSpeedCurve(ID, level);
}

float ArmyInfo::mCurMonsterAttack(float level) const {
    BattleConfig* config = Config();
    if (config == nullptr) return 0.0f;
    const float value = config->GetCurAttack(ID, level, true);
    if (TableMath::TruncToInt(value) != 0) return value;
    // This is the product GetCurAttack computes for monster kind 0, so the fallback changes the
    // result only for other kinds. At monster level 1 the defaults give 1 × 50 × 1.1 = 55.
    return config->mMonsterLevel * config->mBaseAttack_Monster1 * config->mRateMonsterAttack;
}

float ArmyInfo::mCurMonsterHp(float level) const {
    BattleConfig* config = Config();
    return config != nullptr ? config->GetCurHp(ID, level, true) : 0.0f;
}

float ArmyInfo::mCurMonsterAttackSpeed(float level) const {
    return AttackSpeedCurve(ID, level);
}

float ArmyInfo::AttackSpeedCurve(int32_t id, float level) {
    // Quotient in single precision, power and sum in double, the sum rounded to single before the bound.
    const bool firstLevel = PlayerDate::mPlayLevel == 1;
    switch (id) {
        case 0:
            if (firstLevel) return 2.0f;
            // At level 30 the quotient is 1, giving 1.15 + 1 = 2.15; the cap of 2.5 takes over at
            // about level 64.
            return std::min(static_cast<float>(1.15 + std::pow(LevelQuotient(level, 30.0f), 0.4)), 2.5f);
        case 1:
            if (firstLevel) return 2.0f;
            return std::min(static_cast<float>(1.2 + std::pow(LevelQuotient(level, 50.0f), 0.35)), 2.1f);
        case 2:
            if (firstLevel) return 2.0f;
            // Kind 2 falls with level where the others rise, so its bound is a floor: level 25
            // gives 3.0, and level 50 gives about 2.26, raised to 2.4.
            return std::max(static_cast<float>(4.0 - std::pow(LevelQuotient(level, 25.0f), 0.8)), 2.4f);
        case 3:
            return std::min(static_cast<float>(0.8 + std::pow(LevelQuotient(level, 30.0f), 0.9)), 2.3f);
        default:
            return 0.0f;
    }
}

float ArmyInfo::hGetArmyAttack(float level) const {
    // Counting from level 1 makes the added constants below the level 1 stats: kind 0 has 150
    // attack at level 1 and 10 × 20 + 150 = 350 at level 11.
    const float l = level - 1.0f;
    switch (ID) {
        case 0:
            return l * 20.0f + 150.0f;
        case 1:
            return l * 22.5f + 250.0f;
        case 2:
            return l * 20.0f + 100.0f;
        case 3:
            return TableMath::RoundHalfEven(l + 25.0f);
        default:
            return 0.0f;
    }
}

float ArmyInfo::hGetArmyHP(float level) const {
    const float l = level - 1.0f;
    switch (ID) {
        case 0:
            return l * 26.5f + 1000.0f;
        case 1:
            return l * 24.5f + 1200.0f;
        case 2:
            return l * 25.0f + 1200.0f;
        case 3:
            return l * 24.5f + 1000.0f;
        default:
            return 0.0f;
    }
}

float ArmyInfo::hGetArmySpeed(float level) const {
    return AttackSpeedCurve(ID, level);
}

float ArmyInfo::CountPercent(float /*level*/) {
    // The allowance is refreshed from the defeat count before it is read back, so a new defeat
    // counts on the next call. A negative count writes nothing and the stored allowance stays in
    // force.
    const int32_t defeats = PlayerPrefs::GetInt("EndlessDefeat");
    if (defeats == 0) {
        PlayerPrefs::SetFloat("EndlessBasePrcent", 0.0f);
    } else if (defeats == 1) {
        PlayerPrefs::SetFloat("EndlessBasePrcent", 0.15f);
    } else if (defeats > 1) {
        PlayerPrefs::SetFloat("EndlessBasePrcent", 0.25f);
    }
    const float b = PlayerPrefs::GetFloat("EndlessBasePrcent");
    const int32_t e = PlayerDate::mEndLessPlayLevel;
    const float armyLevel = Level();

    float percent;
    // Up to endless level 10 the multiplier is fixed and ignores both the allowance and the army
    // level.
    if (e <= 1) {
        percent = 0.7f;
    } else if (e == 2) {
        percent = 0.9f;
    } else if (e == 3) {
        percent = 0.95f;
    } else if (e <= 6) {
        percent = 1.1f;
    } else if (e <= 10) {
        // The order matters: an army level of 31 or more also passes this test, so up to endless
        // level 30 it gets band 0, and band 1 serves levels 31 to 50. Everything else falls to
        // band 2, such as an army level of 5 at endless level 12: 1.3 - 0.25 = 1.05 after two
        // defeats.
        percent = 1.25f;
    } else if (e <= 30 && armyLevel >= 11.0f) {
        percent = BandPercent(0, e, b);
    } else if (e <= 50 && armyLevel >= 31.0f) {
        percent = BandPercent(1, e, b);
    } else {
        percent = BandPercent(2, e, b);
    }
    minPercent = percent;
    return percent;
}

// Each enemy stat call runs CountPercent again, so it may rewrite the stored allowance and
// replaces minPercent for everyone holding this row.
float ArmyInfo::hGetEnemyAttack(float level) {
    return hGetArmyAttack(level) * CountPercent(level);
}

float ArmyInfo::hGetEnemyHP(float level) {
    return hGetArmyHP(level) * CountPercent(level);
}

float ArmyInfo::hGetEnemySpeed(float level) {
    // The multiplier comes after the curve's bound, so the result can pass it: a capped 2.5 at
    // endless level 10 becomes 3.125.
    return hGetArmySpeed(level) * CountPercent(level);
}

std::shared_ptr<ArmyInfoConfig> ArmyInfoConfig::FromJson(const nlohmann::json& data,
                                                         std::string_view assetName) {
    auto config = std::make_shared<ArmyInfoConfig>();
    auto list = data.is_object() ? data.find("armyList") : data.end();
    // The end check must precede is_array, which dereferences the iterator. A wrong shape returns
    // an empty table, not null.
    if (!data.is_object() || list == data.end() || !list->is_array()) {
        Log::Error(std::string(assetName) + ": expects {\"armyList\": [rows]}; the table is empty");
        return config;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        // The `::` below is needed because an unqualified FromJson would find this class's own
        // member. The row is appended whatever was read, since skipping one would shift the lookup
        // ids after it.
        auto row = std::make_shared<ArmyInfo>();
        ::FromJson((*list)[i], *row, std::string(assetName) + ".armyList[" + std::to_string(i) + "]");
        config->armyList.push_back(std::move(row));
    }
    return config;
}

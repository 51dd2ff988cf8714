#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json/JsonRecord.h"

// One row of the boss table: the boss's fixed ranges and speeds, and its attack, attack speed, HP and
// population count computed from the level number.
class BossInfo {
public:
    // Boss kind; 0 to 3 select the level formulas, any other value the fallbacks.
    int32_t BossID = 0;
    std::string BossName;
    int32_t BossAttack = 0;
    int32_t BossHp = 0;
    float BossAttackSpeed = 0.0f;
    int32_t BossAttackRange = 0;
    int32_t BossAttackRayDistion = 0;
    float BossMoveSpeed = 0.0f;
    int32_t CreatHaveCount = 0;
    int32_t BossTargetCount = 0;
    int32_t BossHpEveryCount = 0;

    // The battle passes the player's level number. mCurAttack first lets the enemy director set its
    // eased level digits (EnemyAttacked::GetRangNum), which the battle relies on when a boss is placed.
    float mCurAttack(int32_t level) const;
    float mCurAttackSpeed(int32_t level) const;
    float mCurHp(int32_t level) const;
    int32_t mCurEveryCount(int32_t level) const;

    // Variants offered with the model and called by nothing.
    float hGetBossAttack(int32_t level) const;
    float hGetBossHP(int32_t level) const;
    float mGetBossSpeed(int32_t level) const { return mCurAttackSpeed(level); }
};

LANEKEEP_RECORD(BossInfo, BossID, BossName, BossAttack, BossHp, BossAttackSpeed, BossAttackRange,
                BossAttackRayDistion, BossMoveSpeed, CreatHaveCount, BossTargetCount, BossHpEveryCount);

// The boss table asset "BossInfoConfig": the boss rows (position = the battle's boss type), then the
// random-event table and the seed rows of the mercenary missions, which their own managers read as the
// JSON arrays they are.
class BossInfoConfig {
public:
    std::vector<std::shared_ptr<BossInfo>> BossCountList;
    nlohmann::json EventDateList = nlohmann::json::array();
    nlohmann::json levelDateList = nlohmann::json::array();

    static std::shared_ptr<BossInfoConfig> FromJson(const nlohmann::json& data, std::string_view assetName);
};

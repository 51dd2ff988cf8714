#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json/JsonRecord.h"

// One row of a unit or monster table: the fixed properties of one army kind and the level-dependent
// stats the battle core gives a unit when it creates one. Rows are shared by every caller and their
// stored fields never change; only UIIndex and minPercent are written at run time.
class ArmyInfo {
public:
    // Army kind with the values of ArmyType: 0 sword, 1 archer, 2 mage, 3 miner.
    int32_t ID = 0;
    std::string Name;
    int32_t Price = 0;
    float attack = 0.0f;
    float attackSpeed = 0.0f;
    float AttackRange = 0.0f;
    float AttackRayDistance = 0.0f;
    float MoveSpeed = 0.0f;
    // Recruit cool-down in seconds.
    float MaskTime = 0.0f;
    float MaxHp = 0.0f;
    // Population one unit takes against the unit cap.
    int32_t CreatHaveCount = 0;
    int32_t TargetCount = 0;
    // Recruit-bar slot index, set by the recruit button that shows the row; not stored in the table.
    int32_t UIIndex = 0;
    // The last result of CountPercent; not stored in the table.
    float minPercent = 0.9f;

    // The army level of the row's kind as the board reports it for battles; 0 outside kinds 0 to 3.
    float Level() const;

    // Player units at unit level `level`. An attack that truncates to 0 falls back to the sword
    // formula at the player's level number.
    float mCurAttack(float level) const;
    float mCurHp(float level) const;
    float mCurAttackSpeed(float level) const;
    // Monsters: the formulas use the battle's monster level, not `level` (the attack-speed curve does
    // use it). An attack that truncates to 0 falls back to the sword monster's constants.
    float mCurMonsterAttack(float level) const;
    float mCurMonsterHp(float level) const;
    float mCurMonsterAttackSpeed(float level) const;

    // The attack-speed curve of army kind `id` at level `level`: 2.0 for kinds 0 to 2 while the player
    // is on level 1, a capped or floored power curve otherwise, 0 for kinds outside 0 to 3.
    static float AttackSpeedCurve(int32_t id, float level);

    // Endless-mode scaling offered by the rows.
    float hGetArmyAttack(float level) const;
    float hGetArmyHP(float level) const;
    float hGetArmySpeed(float level) const;
    // The endless multiplier (ignores `level`): from the endless level, the row's army level and the
    // defeat allowance; also stored in minPercent.
    float CountPercent(float level);
    float hGetEnemyAttack(float level);
    float hGetEnemyHP(float level);
    float hGetEnemySpeed(float level);
};

LANEKEEP_RECORD(ArmyInfo, ID, Name, Price, attack, attackSpeed, AttackRange, AttackRayDistance, MoveSpeed,
                MaskTime, MaxHp, CreatHaveCount, TargetCount);

// A unit or monster table asset ("ArmyInfoConfig", "MonsterInfoConfig"): the rows, a row's position
// being its lookup id.
class ArmyInfoConfig {
public:
    std::vector<std::shared_ptr<ArmyInfo>> armyList;

    // Reads {"armyList": [rows]}; a malformed row member keeps its default and is logged with the asset
    // name, a member that is not an array gives an empty table (logged).
    static std::shared_ptr<ArmyInfoConfig> FromJson(const nlohmann::json& data, std::string_view assetName);
};

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/ModeLogicManager.h"
#include "framework/BaseManager.h"

// The battle type of a level-table row.
enum class LevelAttackType : int32_t {
    LevelAttack = 0,
    LevelDefemd = 1,
    LevelAwave = 2,
    LevelBoss = 3,
    LevelElite = 4,
    LevelStrike = 5,
    LevelSnatch = 6,
    LevelDomination = 7,
    None = 8,
};

// A monster entry of a level; the battle spawns it as the monster army type of the same number.
enum class MonsterType : int32_t { TypeZero = 0, TypeOne = 1, TypeTwo = 2, TypeThree = 3, None = 4 };

struct MonsterLV {
    MonsterType monsterType = MonsterType::None;
};

// One defence wave.
struct WavesMonster {
    std::vector<std::shared_ptr<MonsterLV>> monsterInfoList;
};

// A special army that joins at a given second of the battle.
struct SpeArmy {
    int32_t mModeId = 0;
    int32_t mSkillLevel = 0;
    float mShowUpTime = 0.0f;
};

// One row of a level table.
struct LevelAttack {
    int32_t LevelID = 0;
    LevelAttackType type = LevelAttackType::None;
    float attackWaiteTime = 0.0f;
    float limitTime = 0.0f;
    float bossLimitTime = 0.0f;
    int32_t armyGoldCount = 0;
    int32_t monsterGoldCount = 0;
    std::array<int32_t, 4> restraintTips{};
    std::vector<std::shared_ptr<MonsterLV>> monsterLVList;
    // Exactly five for a LevelDefemd row, empty otherwise.
    std::vector<std::shared_ptr<WavesMonster>> wavesMonsterList;
    std::vector<std::shared_ptr<MonsterLV>> awaveTypeList;
    std::vector<std::shared_ptr<SpeArmy>> speArmyList;
};

// A parsed level table: the rows in file order.
struct LevelAttackConfig {
    std::vector<std::shared_ptr<LevelAttack>> LevelCountList;
};

// The level table and the current level's state that the battle reads. The table is the built-in text
// resource "LevelAttackConfig" + mLevelAttackConfigId: CR LF lines, a header line, then one row per
// line of comma-separated fields (empty fields dropped): LevelID, type, attackWaiteTime, limitTime,
// bossLimitTime, armyGoldCount, monsterGoldCount, restraintTips (a_b_c_d), then the monster entries
// (numbers joined by "_").
class LevelMessage : public BaseManager<LevelMessage> {
public:
    static inline const std::string kTablePrefix = "LevelAttackConfig";

    std::shared_ptr<LevelAttackConfig> mLevelAttackConfig;
    std::vector<std::shared_ptr<LevelAttack>> mLevelCountList;
    // The current level: attack monsters, defence waves, wave monsters and special armies.
    std::vector<std::shared_ptr<MonsterLV>> mAttackTypeList;
    std::vector<std::shared_ptr<WavesMonster>> mDefemdTypeList;
    FormationType FormationShortLevelType = FormationType::FormationOne;
    std::vector<std::shared_ptr<MonsterLV>> mAwaveTypeList;
    std::vector<std::shared_ptr<SpeArmy>> mSpeArmyList;
    // Wait before the enemy's first attack: half the row's attackWaiteTime.
    float mAttackWaiteTime = 0.0f;
    float mCreatMonsterTime = 0.0f;
    // The time limits left, in seconds; 0 or less means none.
    float limitTime = 0.0f;
    float bossLimitTime = 0.0f;
    LevelAttackType mAttacktype = LevelAttackType::None;
    bool EnemyIsTower = false;
    FormationType FormationLevelType = FormationType::FormationOne;
    // The limits minus 3 s, restored at a revive.
    float StartLimit = 0.0f;
    float StartBossLimit = 0.0f;
    std::string mLevelAttackConfigId = "0";
    // Position of the first monster field of a row.
    int32_t mMonterStartId = 8;

    // Reads and parses the table with the current identifier. A missing table gives no rows; a row
    // that does not follow the format is left out; both are logged with the table and line.
    std::shared_ptr<LevelAttackConfig> GetLevelAttackConfig();
    // Parses a table text; `tableName` names it in log lines.
    static std::shared_ptr<LevelAttackConfig> ParseTable(std::string_view text, std::string_view tableName,
                                                         int32_t firstMonsterField = 8);
    // True when `id` is a plain identifier (letters, digits, underscore) of a table that exists.
    static bool IsUsableTableId(std::string_view id);

    // Keeps the rows, sets PlayerDate::mMaxLevelInfo to their count and empties the current-level lists.
    void IntiLevelInfo(std::shared_ptr<LevelAttackConfig> levelMapConfig);
    // Parses the table again with the current identifier.
    void UpdateConfigInfo();
    void Start();

    // Makes the rows with LevelID `levelId` the current level. A level beyond the table's last LevelID
    // wraps onto the table like PlayerDate::GetCurLevel (a remainder of 0 gives the last LevelID).
    void loadLevel(int32_t levelId);
    // The type of the first row with that LevelID, or None.
    LevelAttackType GetLevelTypeByID(int32_t levelId) const;
    // The same for the player's level, wrapped onto the table.
    LevelAttackType GetLevelAttackType() const;
    // attackWaiteTime (not halved) of the player's level, wrapped onto the table; 0 without a row.
    float GetCurrentWaiteTime() const;
    // The monster type of attack entry `index`: 0 outside the list, -1 for a type outside 0 to 3.
    int32_t GetLevelAtkTypeByIndex(int32_t index) const;
    static int32_t GetType(int32_t type);
    static int32_t GetLevelDefTypeByIndex(int32_t index);
    // The formation of a battle type (also kept in FormationShortLevelType).
    FormationType GetRandLevelFormation(LevelAttackType type);
    // Starting gold of both sides: the row at (level number − 1) modulo the row count, in file order;
    // 0 without rows.
    int32_t GetCurArmyBaseGoldCount() const;
    int32_t GetCurMonsterBaseGoldCount() const;
    // Special army `index` of that row, or null past the end of its list.
    std::shared_ptr<SpeArmy> GetCurArmySpe(int32_t index) const;

    // The formation of battle type `type`: {0, 1, 2, 1, 3, 0} for types 0 to 5, FormationFour otherwise.
    static FormationType FormationOf(LevelAttackType type);

private:
    // The row the gold and special-army lookups read; null without rows.
    const LevelAttack* RowOfPlayLevel() const;
    // `levelId` itself when a row has it or it is not beyond the last LevelID; otherwise wrapped.
    int32_t WrapLevelId(int32_t levelId) const;
};

/*
 * Turns the level table, a text resource, into rows and copies the row of a chosen level into the
 * members that describe the coming battle. UpdateConfigInfo reads and parses the table and must
 * run first; until then the lookups find no rows. loadLevel then fills the battle lists and times
 * for one level. Levels beyond the table repeat it in two ways: level type, wait and battle data
 * go by LevelID through WrapLevelId, while gold and special armies go by position through
 * RowOfPlayLevel.
 */
#include "data/LevelMessage.h"

#include <algorithm>
#include <cmath>

#include "data/PlayerDate.h"
#include "engine/content/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/StringUtil.h"

using namespace engine;

namespace {

// The table's lines: CR LF separated; a bare LF also ends a line, so a table saved with plain line
// ends still reads. Empty lines are dropped; each keeps its line number (1-based) for messages.
struct Line {
    int32_t number;
    // A view into the table text, which must outlive the lines.
    std::string_view text;
};

std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    int32_t number = 0;
    for (std::string_view line : SplitViews(text, '\n')) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Counted before empty lines are dropped, so messages name the line as an editor shows it.
        ++number;
        if (!line.empty()) lines.push_back({number, line});
    }
    return lines;
}

std::optional<float> ParseFiniteFloat(std::string_view text) {
    std::optional<float> value = ParseFloat(text);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

// The numbers of one "_"-joined entry; nothing when a part is not an integer (or, for the show-up
// time of a special army, the fourth part is not a number).
struct Entry {
    std::vector<int32_t> ints;
    std::optional<float> time;
};

std::optional<Entry> ParseEntry(std::string_view field) {
    Entry entry;
    const std::vector<std::string_view> parts = SplitViews(field, '_', SplitOptions::RemoveEmptyEntries);
    // ParseRow reads the first two numbers unchecked, so an entry with fewer parts is refused
    // here.
    if (parts.size() < 2) return std::nullopt;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i == 3) {
            entry.time = ParseFiniteFloat(parts[i]);
            if (!entry.time) return std::nullopt;
            // The fourth part goes to time; the 0 holds its place, so the size still tells how
            // many parts there were. 10_2_3_4.5 gives 10, 2, 3, 0 and a time of 4.5.
            entry.ints.push_back(0);
            continue;
        }
        std::optional<int32_t> value = ParseInt(parts[i]);
        if (!value) return std::nullopt;
        entry.ints.push_back(*value);
    }
    return entry;
}

constexpr int32_t kSpecialArmyMark = 10;
constexpr size_t kDefenceWaves = 5;

std::shared_ptr<MonsterLV> Monster(int32_t type) {
    auto monster = std::make_shared<MonsterLV>();
    monster->monsterType = static_cast<MonsterType>(type);
    return monster;
}

// Parses one row; the reason when it does not follow the format.
std::shared_ptr<LevelAttack> ParseRow(std::string_view text, int32_t firstMonsterField, std::string& reason) {
    // Empty fields are dropped, so a blank column moves the later ones to the left; each column
    // before the monsters needs a value.
    const std::vector<std::string_view> fields = SplitViews(text, ',', SplitOptions::RemoveEmptyEntries);
    if (fields.size() < 8) {
        reason = "has " + std::to_string(fields.size()) + " fields, needs at least 8";
        return nullptr;
    }
    auto row = std::make_shared<LevelAttack>();
    const std::optional<int32_t> levelId = ParseInt(fields[0]);
    const std::optional<int32_t> type = ParseInt(fields[1]);
    const std::optional<float> wait = ParseFiniteFloat(fields[2]);
    const std::optional<float> limit = ParseFiniteFloat(fields[3]);
    const std::optional<float> bossLimit = ParseFiniteFloat(fields[4]);
    const std::optional<int32_t> armyGold = ParseInt(fields[5]);
    const std::optional<int32_t> monsterGold = ParseInt(fields[6]);
    if (!levelId || !type || !wait || !limit || !bossLimit || !armyGold || !monsterGold) {
        reason = "has a field among the first seven that is not a number";
        return nullptr;
    }
    // Tested before the cast, so no number outside 0 to 7 becomes a battle type.
    if (*type < static_cast<int32_t>(LevelAttackType::LevelAttack) ||
        *type > static_cast<int32_t>(LevelAttackType::LevelDomination)) {
        reason = "has the battle type " + std::to_string(*type) + ", not one of 0 to 7";
        return nullptr;
    }
    row->LevelID = *levelId;
    row->type = static_cast<LevelAttackType>(*type);
    row->attackWaiteTime = *wait;
    row->limitTime = *limit;
    row->bossLimitTime = *bossLimit;
    row->armyGoldCount = *armyGold;
    row->monsterGoldCount = *monsterGold;

    const std::vector<std::string_view> tips = SplitViews(fields[7], '_', SplitOptions::RemoveEmptyEntries);
    if (tips.size() < 4) {
        reason = "has restraintTips '" + std::string(fields[7]) + "', needs four numbers";
        return nullptr;
    }
    for (size_t i = 0; i < 4; ++i) {
        const std::optional<int32_t> tip = ParseInt(tips[i]);
        if (!tip) {
            reason = "has restraintTips '" + std::string(fields[7]) + "' with a part that is not a number";
            return nullptr;
        }
        row->restraintTips[i] = *tip;
    }

    std::vector<std::shared_ptr<WavesMonster>> waves;
    const bool defence = row->type == LevelAttackType::LevelDefemd;
    if (defence) {
        // All five waves exist from the start, so an entry can go straight to its wave and a wave
        // without entries stays empty.
        for (size_t i = 0; i < kDefenceWaves; ++i)
            waves.push_back(std::make_shared<WavesMonster>());
    }
    // Fields between the tips and this start are passed over unread; ParseTable keeps the start at
    // 8 or above, so the tips are not taken for an entry.
    for (size_t i = static_cast<size_t>(firstMonsterField); i < fields.size(); ++i) {
        const std::optional<Entry> entry = ParseEntry(fields[i]);
        if (!entry) {
            reason = "has the entry '" + std::string(fields[i]) + "', which is not numbers joined by '_'";
            return nullptr;
        }
        const int32_t first = entry->ints[0];
        const bool special = first == kSpecialArmyMark;
        if (special && entry->ints.size() < 4) {
            reason = "has the special army '" + std::string(fields[i]) + "', needs 10_mode_skill_time";
            return nullptr;
        }
        if (defence) {
            // In a defence row the first number is the wave, 0 to 4: 2_1 puts type 1 into the
            // third wave. Any other first number, the special mark 10 too, adds no monster. The
            // sign is tested before the cast, which would turn a negative number into a huge one.
            if (first >= 0 && static_cast<size_t>(first) < kDefenceWaves) {
                waves[static_cast<size_t>(first)]->monsterInfoList.push_back(Monster(entry->ints[1]));
            }
        } else if (row->type == LevelAttackType::LevelAwave) {
            row->awaveTypeList.push_back(Monster(entry->ints[1]));
        } else {
            row->monsterLVList.push_back(Monster(entry->ints[1]));
        }
        // A special entry outside a defence row has already added a monster whose type is its
        // second number; the army comes on top.
        if (special) {
            auto army = std::make_shared<SpeArmy>();
            army->mModeId = entry->ints[1];
            army->mSkillLevel = entry->ints[2];
            // Reading time needs no test, because the check for four parts above means ParseEntry
            // has set it.
            army->mShowUpTime = *entry->time;
            row->speArmyList.push_back(std::move(army));
        }
    }
    row->wavesMonsterList = std::move(waves);
    return row;
}

// Admits letters, digits and underscores, so an id cannot bring dots or slashes into the resource
// name.
bool IsPlainIdentifier(std::string_view id) {
    if (id.empty()) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

}  // namespace

std::shared_ptr<LevelAttackConfig> LevelMessage::ParseTable(std::string_view text, std::string_view tableName,
                                                            int32_t firstMonsterField) {
    auto config = std::make_shared<LevelAttackConfig>();
    const std::vector<Line> lines = SplitLines(text);
    // Starts at 1 because the first line that is not empty is passed over as the heading.
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string reason;
        std::shared_ptr<LevelAttack> row = ParseRow(lines[i].text, std::max(firstMonsterField, 8), reason);
        if (!row) {
            Log::Warning(std::string(tableName) + " line " + std::to_string(lines[i].number) + ": " + reason +
                         "; the row is left out");
            continue;
        }
        config->LevelCountList.push_back(std::move(row));
    }
    return config;
}

bool LevelMessage::IsUsableTableId(std::string_view id) {
    return IsPlainIdentifier(id) && Resources::LoadText(kTablePrefix + std::string(id)).has_value();
}

std::shared_ptr<LevelAttackConfig> LevelMessage::GetLevelAttackConfig() {
    const std::string name = kTablePrefix + mLevelAttackConfigId;
    std::optional<std::string> text;
    if (IsPlainIdentifier(mLevelAttackConfigId)) text = Resources::LoadText(name);
    if (!text) {
        Log::Error("LevelMessage: no level table '" + name + "'; the table has no rows");
        // Callers get a table without rows instead of null, so they can walk its list without a
        // test.
        return std::make_shared<LevelAttackConfig>();
    }
    std::shared_ptr<LevelAttackConfig> config = ParseTable(*text, name, mMonterStartId);
    if (config->LevelCountList.empty()) Log::Warning("LevelMessage: level table '" + name + "' has no rows");
    return config;
}

void LevelMessage::IntiLevelInfo(std::shared_ptr<LevelAttackConfig> levelMapConfig) {
    if (!levelMapConfig) levelMapConfig = std::make_shared<LevelAttackConfig>();
    mLevelCountList = levelMapConfig->LevelCountList;
    PlayerDate::mMaxLevelInfo = static_cast<int32_t>(mLevelCountList.size());
    // The battle lists were filled from the old table, so they stay empty until loadLevel fills
    // them again.
    mAttackTypeList.clear();
    mDefemdTypeList.clear();
    mAwaveTypeList.clear();
    mSpeArmyList.clear();
}

void LevelMessage::UpdateConfigInfo() {
    mLevelAttackConfig = GetLevelAttackConfig();
    IntiLevelInfo(mLevelAttackConfig);
}

void LevelMessage::Start() {
    UpdateConfigInfo();
}

int32_t LevelMessage::WrapLevelId(int32_t levelId) const {
    int32_t lastId = 0;
    for (const auto& row : mLevelCountList) {
        if (row->LevelID == levelId) return levelId;
        lastId = std::max(lastId, row->LevelID);
    }
    // With 60 as the highest id, 61 becomes 1 and 125 becomes 5; 120 leaves a remainder of 0 and
    // becomes 60. An id below the highest that has no row comes back as it is, and loadLevel then
    // reports it. The test for a lastId below 1 also keeps the remainder from dividing by zero.
    if (lastId < 1 || levelId <= lastId) return levelId;
    const int32_t wrapped = levelId % lastId;
    return wrapped == 0 ? lastId : wrapped;
}

FormationType LevelMessage::FormationOf(LevelAttackType type) {
    // Indexed by the number of the battle type, 0 to 5, so the order must follow that enum. Types
    // 6 and 7 take the fallback below.
    static constexpr FormationType kByType[] = {
        FormationType::FormationOne, FormationType::FormationTwo,  FormationType::FormationThree,
        FormationType::FormationTwo, FormationType::FormationFour, FormationType::FormationOne,
    };
    const auto index = static_cast<int32_t>(type);
    if (index < 0 || index > 5) return FormationType::FormationFour;
    return kByType[index];
}

void LevelMessage::loadLevel(int32_t levelId) {
    mAttackTypeList.clear();
    mDefemdTypeList.clear();
    mAwaveTypeList.clear();
    mSpeArmyList.clear();
    const int32_t id = WrapLevelId(levelId);
    bool found = false;
    for (const auto& row : mLevelCountList) {
        // The loop does not stop at the first match: rows with the same id add their entries
        // together, while the single values come from the last one.
        if (row->LevelID != id) continue;
        found = true;
        // The battle uses half the wait of the table: 8 becomes 4. GetCurrentWaiteTime returns the
        // full 8.
        mAttackWaiteTime = row->attackWaiteTime * 0.5f;
        mAttacktype = row->type;
        FormationLevelType = FormationOf(row->type);
        FormationShortLevelType = FormationLevelType;
        limitTime = row->limitTime;
        StartLimit = row->limitTime - 3.0f;
        bossLimitTime = row->bossLimitTime;
        StartBossLimit = row->bossLimitTime - 3.0f;
        ModeLogicManager::m_Instance()->CurModeType = ModeType::nomalType;
        EnemyIsTower = row->type != LevelAttackType::LevelDefemd &&
                       row->type != LevelAttackType::LevelAwave && row->type != LevelAttackType::LevelBoss;
        mAttackTypeList.insert(mAttackTypeList.end(), row->monsterLVList.begin(), row->monsterLVList.end());
        mDefemdTypeList.insert(mDefemdTypeList.end(), row->wavesMonsterList.begin(),
                               row->wavesMonsterList.end());
        mAwaveTypeList.insert(mAwaveTypeList.end(), row->awaveTypeList.begin(), row->awaveTypeList.end());
        mSpeArmyList.insert(mSpeArmyList.end(), row->speArmyList.begin(), row->speArmyList.end());
    }
    // The lists are empty by now, but times, type and formation keep the values of the level
    // loaded before.
    if (!found) Log::Warning("LevelMessage: no level " + std::to_string(levelId) + " in the level table");
}

LevelAttackType LevelMessage::GetLevelTypeByID(int32_t levelId) const {
    for (const auto& row : mLevelCountList) {
        // Takes the id as given; wrapping is up to the caller, as GetLevelAttackType does.
        if (row->LevelID == levelId) return row->type;
    }
    return LevelAttackType::None;
}

LevelAttackType LevelMessage::GetLevelAttackType() const {
    return GetLevelTypeByID(WrapLevelId(PlayerDate::mPlayLevel));
}

float LevelMessage::GetCurrentWaiteTime() const {
    const int32_t id = WrapLevelId(PlayerDate::mPlayLevel);
    for (const auto& row : mLevelCountList) {
        if (row->LevelID == id) return row->attackWaiteTime;
    }
    return 0.0f;
}

int32_t LevelMessage::GetLevelAtkTypeByIndex(int32_t index) const {
    // An index outside the list gives 0, while a monster type outside 0 to 3 gives -1.
    if (index < 0 || static_cast<size_t>(index) >= mAttackTypeList.size()) return 0;
    return GetType(static_cast<int32_t>(mAttackTypeList[static_cast<size_t>(index)]->monsterType));
}

int32_t LevelMessage::GetType(int32_t type) {
    return type >= 0 && type <= 3 ? type : -1;
}

int32_t LevelMessage::GetLevelDefTypeByIndex(int32_t /*index*/) {
    return 0;
}

FormationType LevelMessage::GetRandLevelFormation(LevelAttackType type) {
    // Changes the short formation alone; FormationLevelType stays as loadLevel set it. The same
    // type gives the same formation each time.
    FormationShortLevelType = FormationOf(type);
    return FormationShortLevelType;
}

const LevelAttack* LevelMessage::RowOfPlayLevel() const {
    if (mLevelCountList.empty()) return nullptr;
    const auto count = static_cast<int64_t>(mLevelCountList.size());
    // With 60 rows, levels 1 and 61 give index 0. Level 0 gives -1, since the remainder keeps the
    // sign, and moves to 59. The subtraction in 64 bits cannot overflow.
    int64_t index = (static_cast<int64_t>(PlayerDate::mPlayLevel) - 1) % count;
    if (index < 0) index += count;
    // The row stays owned by the list, so the pointer must not be kept across UpdateConfigInfo.
    return mLevelCountList[static_cast<size_t>(index)].get();
}

int32_t LevelMessage::GetCurArmyBaseGoldCount() const {
    const LevelAttack* row = RowOfPlayLevel();
    return row != nullptr ? row->armyGoldCount : 0;
}

int32_t LevelMessage::GetCurMonsterBaseGoldCount() const {
    const LevelAttack* row = RowOfPlayLevel();
    return row != nullptr ? row->monsterGoldCount : 0;
}

std::shared_ptr<SpeArmy> LevelMessage::GetCurArmySpe(int32_t index) const {
    const LevelAttack* row = RowOfPlayLevel();
    // Null covers an empty table as well as an index outside the row's armies, so callers must
    // test the result.
    if (row == nullptr || index < 0 || static_cast<size_t>(index) >= row->speArmyList.size()) return nullptr;
    return row->speArmyList[static_cast<size_t>(index)];
}

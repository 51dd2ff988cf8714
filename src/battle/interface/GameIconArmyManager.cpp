/*
 * Turns the icon text table into rows and answers lookups by army type and level step. Init loads
 * the text, ParseRows cuts it into lines and fields, and the results are appended to one list that
 * GetGameIconArmyInfo scans from the front. Returned pointers refer into that list, so a reload
 * through ChangeIconArmyConfig invalidates them.
 */
#include "battle/interface/GameIconArmyManager.h"

#include <string>

#include "data/ArmyManager.h"
#include "engine/core/Log.h"

namespace {

constexpr size_t kFields = 7;

// Empty pieces are kept, so "a||b" split at "|" gives three parts and a text without the separator
// gives one. The separator must not be empty, or the search would stop advancing. The parts are
// views into `text`, which has to outlive them.
std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        parts.push_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + separator.size();
    }
}

// Builds an owned string, so a finished row no longer depends on the table text.
std::string Pair(std::string_view label, std::string_view value) {
    return std::string(label) + ":" + std::string(value);
}

}  // namespace

std::vector<GameIconArmyInfo> GameIconArmyManager::ParseRows(std::string_view text,
                                                             std::string_view tableName) {
    std::vector<std::string_view> lines;
    // Empty lines are dropped before numbering, so a line break at the end of the text or a blank
    // line in between does not shift the type and level of later lines.
    for (std::string_view line : Split(text, "\r\n"))
        if (!line.empty()) lines.push_back(line);
    std::vector<GameIconArmyInfo> rows;
    // Line 0 is the header; line k keeps its place in the army-type turn even when a line before it was
    // skipped, so one bad line never shifts the others' types.
    for (size_t k = 1; k < lines.size(); ++k) {
        const std::vector<std::string_view> fields = Split(lines[k], "|");
        if (fields.size() < kFields) {
            engine::Log::Warning(std::string(tableName) + ": line " + std::to_string(k) + " has " +
                                 std::to_string(fields.size()) + " fields, fewer than 7; skipped");
            continue;
        }
        // For k = 5 the type index is 4 mod 3 = 1 and the level step is 4 div 3 = 1.
        const auto type = static_cast<::ArmyType>(mGameIconArmyInfoId[(k - 1) % mGameIconArmyInfoId.size()]);
        rows.emplace_back(Pair(fields[1], fields[2]), Pair(fields[3], fields[4]), Pair(fields[5], fields[6]),
                          type, static_cast<int32_t>((k - 1) / mGameIconArmyInfoId.size()));
    }
    return rows;
}

void GameIconArmyManager::Init() {
    const std::optional<std::string> text = ArmyManager::LoadConfigText(kTableName);
    if (!text) {
        engine::Log::Warning(std::string("GameIconArmyManager: no table \"") + kTableName +
                             "\" in the bundle \"config\"; no icon rows");
        return;
    }
    std::vector<GameIconArmyInfo> rows = ParseRows(*text, kTableName);
    mGameIconArmyInfoList.insert(mGameIconArmyInfoList.end(), std::make_move_iterator(rows.begin()),
                                 std::make_move_iterator(rows.end()));
}

void GameIconArmyManager::ChangeIconArmyConfig() {
    // Init appends, so without this clear a reload would leave the old rows in front, where the
    // lookup finds them first. If the reload finds no table, the list stays empty and lookups
    // return null.
    mGameIconArmyInfoList.clear();
    Init();
}

const GameIconArmyInfo* GameIconArmyManager::GetGameIconArmyInfo(::ArmyType armyType, int32_t id) const {
    for (const GameIconArmyInfo& row : mGameIconArmyInfoList)
        if (row.ArmyType() == armyType && row.LevelId() == id) return &row;
    return mGameIconArmyInfoList.empty() ? nullptr : &mGameIconArmyInfoList.front();
}

#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "data/GameIconArmyInfo.h"
#include "framework/BaseManager.h"

// The army icon texts of the battle interface, one row per line of the text "GameIconArmyConfig" of
// the bundle "config": after a header line, each line is split at '|'; fields 1 to 6 are three
// "label:value" pairs, and line k describes army type mGameIconArmyInfoId[(k - 1) mod 3] at level step
// (k - 1) div 3.
class GameIconArmyManager : public BaseManager<GameIconArmyManager> {
public:
    using BaseManager<GameIconArmyManager>::Init;

    static constexpr const char* kTableName = "GameIconArmyConfig";
    // The army types given to the lines in turn: warrior, archer, mage.
    static constexpr std::array<int32_t, 3> mGameIconArmyInfoId{0, 1, 2};

    // The rows of a table text. A line with fewer than seven fields is skipped with a log line naming
    // the table and the line.
    static std::vector<GameIconArmyInfo> ParseRows(std::string_view text, std::string_view tableName);

    // Loads the icon rows and appends them; called once by the start-up sequence. A missing table is
    // logged and leaves the list as it was. Does not mark the manager initialised.
    void Init();
    // Reloads the rows after a language switch.
    void ChangeIconArmyConfig();
    // The first row of that army type and level step, else the first row; null while there are none.
    const GameIconArmyInfo* GetGameIconArmyInfo(::ArmyType armyType, int32_t id) const;

    std::vector<GameIconArmyInfo> mGameIconArmyInfoList;
};

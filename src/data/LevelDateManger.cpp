/*
 * Keeps the mission list in memory and its JSON copy in the preferences, and passes time to each
 * mission. A first run writes the seed missions and reads them back, so both kinds of start go
 * through the same parsing. LoadLevel replaces the list, which ends pointers from FindLevel.
 */
#include "data/LevelDateManger.h"

#include "data/ArmyManager.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

using namespace engine;

namespace {

// The seed rows are records of the same kind as the saved missions; each becomes a fresh mission.
std::vector<LevelDate> SeedMissions() {
    std::vector<LevelDate> seeds;
    const auto config = ArmyManager::LoadConfigData("BossInfoConfig");
    if (!config) return seeds;
    const auto& list = config->Data().find("levelDateList");
    if (list == config->Data().end() || !list->is_array()) {
        Log::Error("BossInfoConfig: levelDateList is missing; no mercenary missions");
        return seeds;
    }
    for (const auto& row : *list) {
        LevelDate seed;
        FromJson(row, seed, "BossInfoConfig.levelDateList");
        // The constructor gives the mission its full duration and a new stamp; times in the row
        // are not taken over.
        seeds.emplace_back(seed.LevelName, seed.LevelMiaoshu, seed.LevelId, seed.levelCount, seed.Is_start,
                           seed.PlayId);
    }
    return seeds;
}

}  // namespace

void LevelDateManger::Init() {
    LoadLevel();
    IOS_UpdateTime();
}

void LevelDateManger::LoadLevel() {
    if (!PlayerPrefs::HasKey(levelDatekey)) {
        for (LevelDate& seed : SeedMissions())
            useLevel.useLevelList.push_back(std::move(seed));
        SaveLevel();
    }
    const std::string text = PlayerPrefs::GetString(levelDatekey);
    if (text.empty()) return;
    // Parsed into a local first, so a bad text cannot leave the list half filled.
    UseLevel loaded;
    if (FromJsonText(text, loaded, levelDatekey)) useLevel = std::move(loaded);
}

void LevelDateManger::SaveLevel() {
    const std::string text = ToJsonText(useLevel);
    if (!text.empty()) PlayerPrefs::SetString(levelDatekey, text);
}

void LevelDateManger::IOS_UpdateTime() {
    for (LevelDate& level : useLevel.useLevelList)
        level.updateTime();
    RowsChanged();
}

void LevelDateManger::Run(float SecTime) {
    // Index and size are checked anew each turn because a listener called from Run may reload the
    // list, which would invalidate iterators.
    for (size_t i = 0; i < useLevel.useLevelList.size(); ++i)
        useLevel.useLevelList[i].Run(SecTime);
}

LevelDate* LevelDateManger::FindLevel(int32_t levelId) {
    for (LevelDate& level : useLevel.useLevelList) {
        if (level.LevelId == levelId) return &level;
    }
    return nullptr;
}

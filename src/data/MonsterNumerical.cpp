/*
 * Copies monster attack and health out of the army table into plain arrays, and keeps the
 * adaptive-difficulty counters in PlayerPrefs, so the counters outlast a run while the arrays need
 * IntoBaseNumerical to be filled.
 */
#include "data/MonsterNumerical.h"

#include <algorithm>

#include "data/ArmyManager.h"
#include "data/PlayerDate.h"
#include "engine/prefs/PlayerPrefs.h"

using namespace engine;

void MonsterNumerical::IntoBaseNumerical() {
    ArmyManager* tables = ArmyManager::m_Instance();
    for (int32_t i = 0; i < 4; ++i) {
        std::shared_ptr<ArmyInfo> row = tables->GetMonterArmyInfo(i);
        if (!row) continue;
        MonsterBaseAtt[static_cast<size_t>(i)] = row->attack;
        MonsterBaseHp[static_cast<size_t>(i)] = row->MaxHp;
    }
}

void MonsterNumerical::DYDefeatedLowerNum() {
    const int32_t stage = PlayerDate::mPlayLevel / 10;
    // Integer division puts levels 10 to 19 in stage 1. A stage no higher than the stored one ends
    // the call, so each new stage counts once.
    if (PlayerPrefs::GetInt("LevelStage") >= stage) return;
    PlayerPrefs::SetInt("LevelStage", stage);
    const int32_t defeats = PlayerPrefs::GetInt("LevelDefNumber");
    if (defeats + 1 <= 3) {
        PlayerPrefs::SetInt("LevelDefNumber", defeats + 1);
        PlayerPrefs::SetInt("Percent", PercentNumber);
    }
}

void MonsterNumerical::VictoryReduceNum() {
    PlayerPrefs::SetInt("Percent", std::min(PlayerPrefs::GetInt("Percent") + 1, 10));
}

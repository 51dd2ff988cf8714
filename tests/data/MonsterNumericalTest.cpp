/*
 * Checks the monster base figures taken from the army table and the stage and victory counters
 * kept in the preferences. Both tests work on the MonsterNumerical singleton, and the second reads
 * its results back through PlayerPrefs.
 */
#include "data/MonsterNumerical.h"

#include <gtest/gtest.h>

#include "data/ArmyManager.h"
#include "data/PlayerDate.h"
#include "engine/content/ContentRoot.h"
#include "engine/prefs/PlayerPrefs.h"

using engine::PlayerPrefs;

namespace {

TEST(MonsterBaseValues, AreCopiedFromTheFirstFourMonsterRows) {
    ASSERT_TRUE(engine::ContentRoot::Locate());
    ArmyManager::m_Instance()->Init({});
    MonsterNumerical* numbers = MonsterNumerical::m_Instance();
    numbers->IntoBaseNumerical();
    for (int32_t id = 0; id < 4; ++id) {
        const auto row = ArmyManager::m_Instance()->GetMonterArmyInfo(id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(numbers->MonsterBaseAtt[static_cast<size_t>(id)], row->attack) << id;
        EXPECT_EQ(numbers->MonsterBaseHp[static_cast<size_t>(id)], row->MaxHp) << id;
    }
}

TEST(MonsterCounters, ANewStageRaisesTheDefeatCountUpToThreeAndAVictoryRaisesThePercentUpToTen) {
    PlayerPrefs::Use(nullptr);
    MonsterNumerical* numbers = MonsterNumerical::m_Instance();
    for (int32_t stage = 1; stage <= 5; ++stage) {
        // The level is ten times the stage, so level 30 must be stored as LevelStage 3.
        PlayerDate::mPlayLevel = stage * 10;
        numbers->DYDefeatedLowerNum();
        numbers->DYDefeatedLowerNum();  // the same stage counts once
        EXPECT_EQ(PlayerPrefs::GetInt("LevelStage"), stage);
        EXPECT_EQ(PlayerPrefs::GetInt("LevelDefNumber"), std::min(stage, 3));
    }
    EXPECT_EQ(PlayerPrefs::GetInt("Percent"), 7);
    // Percent stands at 7 here; five more single steps would give 12, so the expected 10 shows the
    // cap.
    for (int i = 0; i < 5; ++i)
        numbers->VictoryReduceNum();
    EXPECT_EQ(PlayerPrefs::GetInt("Percent"), 10);
}

}  // namespace

#include "battle/SceneModeManager.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

struct LevelCase {
    int32_t level;
    int32_t sceneId;
};

TEST(SceneModeManager, GivesTenLevelsToEachSceneSetInACycle) {
    // A level that is a multiple of ten belongs to the set of the nine levels before it.
    const LevelCase cases[] = {{1, 0},  {9, 0},  {10, 0}, {11, 1}, {20, 1}, {21, 2},  {30, 2},
                               {31, 3}, {40, 3}, {41, 0}, {50, 0}, {51, 1}, {300, 1}, {301, 2}};
    const SceneModeManager* scenes = SceneModeManager::m_Instance();
    for (const LevelCase& c : cases) {
        EXPECT_EQ(scenes->GetSceneId(c.level), c.sceneId) << "level " << c.level;
    }
}

TEST(SceneModeManager, FollowsTheLevelsPerSetAndTheNumberOfSets) {
    SceneModeManager* scenes = SceneModeManager::m_Instance();
    scenes->mChangeSceneByLevel = 5;
    scenes->mMaxSceneCount = 3;
    EXPECT_EQ(scenes->GetSceneId(5), 0);
    EXPECT_EQ(scenes->GetSceneId(6), 1);
    EXPECT_EQ(scenes->GetSceneId(15), 2);
    EXPECT_EQ(scenes->GetSceneId(16), 0);
}

TEST(SceneModeManager, ALevelBelowOneLogsAndGivesTheFirstSet) {
    engine::LogCapture log;
    const SceneModeManager* scenes = SceneModeManager::m_Instance();
    EXPECT_EQ(scenes->GetSceneId(0), 0);
    EXPECT_EQ(scenes->GetSceneId(-25), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "level -25"));
}

TEST(SceneModeManager, NoSetsAtAllLogsAndGivesTheFirstSetInsteadOfDividingByZero) {
    engine::LogCapture log;
    SceneModeManager* scenes = SceneModeManager::m_Instance();
    scenes->mMaxSceneCount = 0;
    EXPECT_EQ(scenes->GetSceneId(12), 0);
    scenes->mMaxSceneCount = 4;
    scenes->mChangeSceneByLevel = 0;
    EXPECT_EQ(scenes->GetSceneId(12), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
}

}  // namespace

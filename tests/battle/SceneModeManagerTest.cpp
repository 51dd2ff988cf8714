/*
 * Checks how a player level is mapped to a scene set and how the objects of the sets are shown,
 * shared and reused. The first tests call GetSceneId directly, changing its two divisors or
 * capturing its log. The later ones run in a headless world, where a fixture loads four sets
 * before each test, and then switch between battle and home scenes and look at which instances are
 * active.
 */
#include "battle/SceneModeManager.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

struct LevelCase {
    int32_t level;
    int32_t sceneId;
};

// The expected ids fit (level - 1) / 10 % 4 in whole numbers: level 41 gives 40 / 10 = 4, which
// wraps to 0, and level 300 gives 29, which wraps to 1.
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
    // With 5 levels per set and 3 sets, (16 - 1) / 5 is 3, which wraps to 0.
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
    // The set count is made valid again, so the second warning can only come from the zero levels
    // per set.
    scenes->mMaxSceneCount = 4;
    scenes->mChangeSceneByLevel = 0;
    EXPECT_EQ(scenes->GetSceneId(12), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
}

}  // namespace

#include "battle/ModeLogicManager.h"
#include "data/PlayerDate.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/HeadlessWorld.h"

namespace {

// The scene sets from the shipped bundles, below a root "GameModelRoot".
class SceneModeManagerSets : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        engine::GameObject::Create(SceneModeManager::kRootName);
        scenes_ = SceneModeManager::m_Instance();
        // Level 11 falls in set 1, the id that LoadSceneMode stores and the start-up test reads
        // first.
        PlayerDate::mPlayLevel = 11;
        scenes_->LoadSceneMode();
        for (int32_t id = 0; id < 4; ++id)
            scenes_->LoadOnceMode(id);
    }
    SceneModeManager* scenes_ = nullptr;
};

TEST_F(SceneModeManagerSets, SharedTemplatesShareOneInstanceAndOnlyTheSceneShowsAfterEntering) {
    scenes_->ChangeGameScene(1);
    // Template numbers do not follow set ids: set 1 shows scene2, while set 3 shows scene1.
    engine::GameObject* scene2 = scenes_->Instance("scene2");
    ASSERT_NE(scene2, nullptr);
    EXPECT_TRUE(scene2->ActiveSelf());
    engine::GameObject* headquarters = scenes_->GetCurShowTowerArmy();
    ASSERT_EQ(headquarters, scenes_->Instance("scene1_tower_army"));
    EXPECT_FALSE(headquarters->ActiveSelf());
    EXPECT_FALSE(scenes_->GetCurShowTowerMonster()->ActiveSelf());
    EXPECT_TRUE(scenes_->GetCurShowObsArmy()->ActiveSelf()) << "asking for a barricade activates it";
    scenes_->ChangeGameScene(3);
    EXPECT_TRUE(scenes_->Instance("scene1")->ActiveSelf());
    EXPECT_FALSE(scene2->ActiveSelf());
    EXPECT_EQ(scenes_->GetCurShowTowerArmy(), headquarters);
    EXPECT_EQ(scenes_->GetCurShowSceneID(), 3);
    // The home backdrop of set 0 hides the battle set; entering set 3 again changes nothing.
    scenes_->ChangeHallScene(0);
    EXPECT_TRUE(scenes_->Instance("scene0")->ActiveSelf());
    EXPECT_FALSE(scenes_->Instance("scene1")->ActiveSelf());
    // A caller coming back from the home backdrop to the set it left cannot rely on this call to
    // show that set again.
    scenes_->ChangeGameScene(3);
    EXPECT_FALSE(scenes_->Instance("scene1")->ActiveSelf());
}

TEST_F(SceneModeManagerSets, TheOilFieldsOfASetAreMadeOnce) {
    scenes_->ChangeGameScene(2);
    SceneModeManager::Oilfields* first = scenes_->Getoilfield();
    ASSERT_NE(first, nullptr);
    // The handles are copied because Getoilfield returns a pointer to a member of the manager.
    // Comparing through both pointers would compare that member with itself and miss a second
    // creation.
    const auto copies = *first;
    for (const auto& field : copies) {
        ASSERT_TRUE(field);
        EXPECT_FALSE(field->ActiveSelf());
    }
    SceneModeManager::Oilfields* second = scenes_->Getoilfield();
    EXPECT_EQ(second, &scenes_->scene3_oilfield);
    for (size_t i = 0; i < copies.size(); ++i)
        EXPECT_EQ((*second)[i].Get(), copies[i].Get());
}

TEST_F(SceneModeManagerSets, TheStartUpKeepsAStoredSetIdAndStoresTheFirstOne) {
    EXPECT_EQ(engine::PlayerPrefs::GetInt(SceneModeManager::kCurModeIdKey, -1), 1);
    engine::PlayerPrefs::SetInt(SceneModeManager::kCurModeIdKey, 3);
    // Level 1 would give set 0, so a 3 that survives the reload shows that the stored id is not
    // overwritten.
    PlayerDate::mPlayLevel = 1;
    scenes_->LoadSceneMode();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(SceneModeManager::kCurModeIdKey, -1), 3);
}

TEST_F(SceneModeManagerSets, ATemplateTheBundleLacksIsLoggedByNameAndRegisteredEmpty) {
    engine::LogCapture log;
    scenes_->mSceneNameList[0][SceneModeManager::kScene] = "scene_missing";
    scenes_->InitMode(0);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "scene_missing"));
    // The count is checked before the lookup below, because operator[] would itself insert a null
    // entry for an absent name and let that check pass.
    ASSERT_EQ(scenes_->mSceneModeInfoDictionary.count("scene_missing"), 1u);
    EXPECT_EQ(scenes_->mSceneModeInfoDictionary["scene_missing"], nullptr);
    scenes_->ChangeHallScene(0);
    EXPECT_EQ(scenes_->Instance("scene_missing"), nullptr);
}

}  // namespace

#include "battle/ModeLogicManager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/PlayerPrefs.h"

using engine::PlayerPrefs;

namespace {

struct CountdownKey {
    const char* key;
    int32_t initial;
};

constexpr CountdownKey kKeys[] = {
    {"SetDoubleTime", 180}, {"SetNewDoubleTime", 180}, {"SetRenWuNum", 0},   {"SetBianQiang1", 0},
    {"SetBianQiang2", 0},   {"SetBianQiang3", 0},      {"SetBianQiang4", 0},
};

class ModeLogicManagerInit : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::Use(nullptr); }
};

TEST_F(ModeLogicManagerInit, CreatesTheBoostCountdownsOnAFirstLaunch) {
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    EXPECT_TRUE(battle->Init({}));
    EXPECT_TRUE(battle->CheckIsInit());
    for (const CountdownKey& k : kKeys) {
        SCOPED_TRACE(k.key);
        ASSERT_TRUE(PlayerPrefs::HasKey(k.key));
        EXPECT_EQ(PlayerPrefs::GetInt(k.key, -1), k.initial);
    }
}

TEST_F(ModeLogicManagerInit, KeepsCountdownsThatAreAlreadyStored) {
    // A countdown that ran down to 0 must not be refilled by the next start.
    PlayerPrefs::SetInt("SetDoubleTime", 0);
    PlayerPrefs::SetInt("SetNewDoubleTime", 42);
    PlayerPrefs::SetInt("SetBianQiang3", 7);
    ModeLogicManager::m_Instance()->Init({});
    EXPECT_EQ(PlayerPrefs::GetInt("SetDoubleTime", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("SetNewDoubleTime", -1), 42);
    EXPECT_EQ(PlayerPrefs::GetInt("SetBianQiang3", -1), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("SetBianQiang4", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("SetRenWuNum", -1), 0);
}

TEST(ModeLogicManager, StartsInTheCampaignWithNoBattleRunning) {
    const ModeLogicManager* battle = ModeLogicManager::m_Instance();
    EXPECT_EQ(battle->CurModeType, ModeType::nomalType);
    EXPECT_EQ(static_cast<int32_t>(ModeLogicManager::GameResult::BackHome), 2);
    EXPECT_FALSE(battle->isGaming);
    EXPECT_FALSE(battle->Is_CompoundPanel);
}

}  // namespace

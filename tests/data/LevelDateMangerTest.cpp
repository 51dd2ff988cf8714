/*
 * Checks the timed missions: how they are seeded, started, counted down, caught up after a restart
 * and claimed. A start stamps the mission with the current network time in milliseconds and saves
 * it; a later Init subtracts the time passed since then from the seconds left. While the game
 * runs, frames reach the manager through Run and take off whole seconds. A claim pays coins, a
 * ticket or army levels, moves the mission to its next tier and saves at once. The network clock
 * and PlayerPrefs are shared state, so tests set the clock before the step that reads it.
 */
#include "data/LevelDateManger.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "battle/ModeLogicManager.h"
#include "board/NewCompositeManager.h"
#include "data/LevelDate.h"
#include "data/PlayerDate.h"
#include "engine/core/DateTime.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "services/SDKManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// The starting network time in milliseconds. Mission durations are in seconds, so tests multiply
// by 1000 before adding them to it.
constexpr int64_t kNetworkNow = 1'773'480'600'000;

class LevelDateMangerTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        // Set before Init, because seeding stamps the new missions with this time.
        SDKManager::Synchronised_time = kNetworkNow;
        manager->Init();
        manager->CoinReward.Add([this](int32_t coins) { coinsGranted.push_back(coins); });
        manager->TicketReward.Add([this] { ++ticketsShown; });
    }

    // Looks the mission up again on every call, so a test need not keep a reference across Reopen.
    // Pass an id that exists: a missing one is reported as a failure, but the reference is still
    // formed.
    LevelDate& Mission(int32_t id) {
        LevelDate* level = manager->FindLevel(id);
        EXPECT_NE(level, nullptr) << "mission " << id;
        return *level;
    }
    // As a restart of the game does: the list comes back from the store and catches up.
    void Reopen() { manager->Init(); }
    static nlohmann::json Saved() {
        return nlohmann::json::parse(PlayerPrefs::GetString(LevelDateManger::levelDatekey));
    }
    // An id that is not stored gives a JSON null, and reading a field of that gives null again, so
    // a comparison fails with a message instead of throwing.
    static nlohmann::json SavedMission(int32_t id) {
        const nlohmann::json saved = Saved();
        for (const auto& row : saved["useLevelList"]) {
            if (row["LevelId"] == id) return row;
        }
        return nullptr;
    }

    LevelDateManger* manager = LevelDateManger::m_Instance();
    std::vector<int32_t> coinsGranted;
    int ticketsShown = 0;
};

TEST_F(LevelDateMangerTest, AFirstLoadSeedsTheFourMissionsReadyAndSavesThem) {
    ASSERT_EQ(manager->useLevel.useLevelList.size(), 4u);
    const int32_t durations[] = {10, 300, 3600, 10800};
    for (int32_t id = 1; id <= 4; ++id) {
        const LevelDate& level = Mission(id);
        EXPECT_EQ(level.levelCount, 1);
        EXPECT_EQ(level.EndTime, durations[id - 1]);
        EXPECT_EQ(level.levelTime, durations[id - 1]);
        EXPECT_FALSE(level.Is_start);
        EXPECT_FALSE(level.IsLingqu);
        EXPECT_EQ(level.synchronisedTime, kNetworkNow);
    }
    EXPECT_EQ(Saved()["useLevelList"].size(), 4u);
    EXPECT_FALSE(Saved()["useLevelList"][0].contains("_time"));
}

TEST_F(LevelDateMangerTest, CatchesUpTheTimeSpentClosedOnTheNextLoad) {
    struct Case {
        int64_t closedSeconds;
        int32_t levelTime;
        bool finished;
    };
    // Mission 1 lasts 60 seconds at tier 2. After 59 seconds closed 1 is left, at exactly 60 it is
    // finished, and 100 stops at 0 instead of going negative.
    const Case cases[] = {{0, 60, false}, {30, 30, false}, {59, 1, false}, {60, 0, true}, {100, 0, true}};
    for (const Case& c : cases) {
        SDKManager::Synchronised_time = kNetworkNow;
        // The tier has to be set before the start, which takes the duration from it. Starting
        // again also clears the finished state left by the previous case.
        Mission(1).levelCount = 2;
        Mission(1).OnclickStart();
        SDKManager::Synchronised_time = kNetworkNow + c.closedSeconds * 1000;
        Reopen();
        EXPECT_EQ(Mission(1).levelTime, c.levelTime) << c.closedSeconds;
        EXPECT_EQ(Mission(1).IsLingqu, c.finished) << c.closedSeconds;
        EXPECT_EQ(Mission(1).Is_start, !c.finished) << c.closedSeconds;
    }
}

TEST_F(LevelDateMangerTest, SavesTheStartStampInMilliseconds) {
    SDKManager::Synchronised_time = kNetworkNow + 5000;
    Mission(2).OnclickStart();
    EXPECT_EQ(SavedMission(2)["synchronisedTime"], kNetworkNow + 5000);
    EXPECT_EQ(SavedMission(2)["Is_start"], true);
    EXPECT_EQ(Mission(2).levelTime, 300);
}

TEST_F(LevelDateMangerTest, DoesNotCatchUpWhileTheClockIsUnsynchronised) {
    Mission(1).levelCount = 2;
    Mission(1).OnclickStart();
    // Zero means that no network time is known yet, so the reload leaves the full 60 seconds.
    SDKManager::Synchronised_time = 0;
    Reopen();
    EXPECT_TRUE(Mission(1).Is_start);
    EXPECT_EQ(Mission(1).levelTime, 60);

    SDKManager::Synchronised_time = kNetworkNow + 100'000;
    // A known time is not enough: without a connection the reload does not catch up either.
    Device().SetReachability(NetworkReachability::NotReachable);
    Reopen();
    EXPECT_TRUE(Mission(1).Is_start);

    // The mission finishes now, as 100 seconds exceed the 60 it needed. That works only because
    // the two skipped reloads left the original start stamp in place.
    Device().SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    Reopen();
    EXPECT_TRUE(Mission(1).IsLingqu);
}

TEST_F(LevelDateMangerTest, InTheTestModeRunsOnTheDeviceClockInTheSameUnit) {
    // With this flag set, stamps and catch-up use the device clock instead of Synchronised_time.
    // It is static, so it is put back at the end.
    PlayerDate::mIsShowInfo = true;
    Mission(1).levelCount = 2;
    Mission(1).OnclickStart();
    EXPECT_EQ(SavedMission(1)["synchronisedTime"], DateTime::Now().ToUnixMilliseconds());
    // 45 of the 60 seconds pass, which leaves 15. A mix of seconds and milliseconds would give a
    // quite different number.
    Clock().Advance(TimeSpan::FromSeconds(45));
    Reopen();
    EXPECT_EQ(Mission(1).levelTime, 15);
    PlayerDate::mIsShowInfo = false;
}

TEST_F(LevelDateMangerTest, CountsDownOneSecondPerFullSecondOfFrames) {
    std::vector<int32_t> shown;
    manager->MerTimeChanged.Add([&](int32_t id, int32_t left) {
        if (id == 1) shown.push_back(left);
    });
    Mission(1).OnclickStart();
    // Drops what the start itself announced, so only the countdown is compared.
    shown.clear();
    int frames = 0;
    // The limit of 1000 frames keeps a mission that does not finish from hanging the test.
    while (!Mission(1).IsLingqu && frames < 1000) {
        ModeLogicManager::m_Instance()->Update(1.0f / 60.0f, 1.0f / 60.0f);
        ++frames;
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    // Ten seconds at 60 frames each make 600. Summing 1/60 as a float can fall just short of a
    // second and need one more frame, hence up to 610.
    EXPECT_GE(frames, 600);
    EXPECT_LE(frames, 610);
    EXPECT_FALSE(Mission(1).Is_start);
}

TEST_F(LevelDateMangerTest, ALongFrameCountsOneSecondAndDropsTheRest) {
    Mission(1).OnclickStart();
    // Only one second is counted and the remaining 0.7 is dropped. Had it been kept, the next 0.5
    // would reach 1.2 and tick; instead it takes two halves to bring 9 down to 8.
    manager->Run(1.7f);
    EXPECT_EQ(Mission(1).levelTime, 9);
    manager->Run(0.5f);
    EXPECT_EQ(Mission(1).levelTime, 9);
    manager->Run(0.5f);
    EXPECT_EQ(Mission(1).levelTime, 8);
}

TEST_F(LevelDateMangerTest, ANotStartedMissionDoesNotTick) {
    manager->Run(5.0f);
    EXPECT_EQ(Mission(1).levelTime, 10);
}

TEST_F(LevelDateMangerTest, ClaimsCoinsAndATicketWhileFewerThanThreeAreHeld) {
    struct Case {
        int32_t levelId;
        int32_t tier;
        int32_t ticketsBefore;
        bool isDouble;
        int32_t coins;
        int32_t ticketsAfter;
    };
    // Doubling applies to the coins but not to the ticket: mission 2 at tier 3 pays 5000 or 10000
    // coins and one ticket either way. The ticket count goes from 2 to 3, but a player who already
    // holds 3 gets coins only.
    const Case cases[] = {
        {1, 1, 0, false, 300, 0},  {1, 3, 0, true, 1400, 0},  {2, 2, 0, false, 3000, 0},
        {2, 3, 2, false, 5000, 3}, {2, 3, 3, false, 5000, 3}, {2, 3, 0, true, 10000, 1},
    };
    for (const Case& c : cases) {
        coinsGranted.clear();
        ticketsShown = 0;
        PlayerPrefs::SetInt("ticketTcount", c.ticketsBefore);
        // Set for every case, because the claim before it moved the mission on to another tier.
        Mission(c.levelId).levelCount = c.tier;
        Mission(c.levelId).SureOnclick(c.isDouble);
        EXPECT_EQ(coinsGranted, (std::vector<int32_t>{c.coins})) << c.levelId << "/" << c.tier;
        EXPECT_EQ(PlayerPrefs::GetInt("ticketTcount"), c.ticketsAfter) << c.levelId << "/" << c.tier;
        EXPECT_EQ(ticketsShown, c.ticketsAfter - c.ticketsBefore) << c.levelId << "/" << c.tier;
        EXPECT_EQ(Mission(c.levelId).PlayId, 0);
    }
}

TEST_F(LevelDateMangerTest, ATrainingClaimRaisesTheNamedArmyUpToTheLevelCap) {
    struct Case {
        int32_t levelId;
        int32_t playId;
        int32_t tier;
        bool isDouble;
        NewCompositeType type;
        int32_t before;
        int32_t after;
    };
    // PlayId picks which of the mission's two armies is raised. Tier 3 gives 2 levels and doubling
    // makes that 4, so 10 becomes 14, while 148 would become 152 and is held at 150.
    const Case cases[] = {
        {3, 1, 1, false, NewCompositeType::Miner, 10, 11},
        {3, 2, 3, true, NewCompositeType::Civilian, 10, 14},
        {3, 2, 3, true, NewCompositeType::Civilian, 148, 150},
        {4, 1, 2, true, NewCompositeType::Guner, 5, 7},
        {4, 2, 3, false, NewCompositeType::Sorcerer, 1, 3},
    };
    auto& levels = NewCompositeManager::m_Instance()->itemMaxLevelAry;
    for (const Case& c : cases) {
        levels = {1, 1, 1, 1};
        levels[static_cast<size_t>(c.type)] = c.before;
        std::vector<std::pair<NewCompositeType, int32_t>> raised;
        auto connection = manager->ArmyReward.Add(
            [&](NewCompositeType type, int32_t amount) { raised.emplace_back(type, amount); });
        Mission(c.levelId).PlayId = c.playId;
        Mission(c.levelId).levelCount = c.tier;
        Mission(c.levelId).SureOnclick(c.isDouble);
        EXPECT_EQ(levels[static_cast<size_t>(c.type)], c.after) << c.levelId << "/" << c.playId;
        // Stored at once, and the battles' copy follows.
        std::string expected;
        for (int32_t level : levels)
            expected += (expected.empty() ? "" : "|") + std::to_string(level);
        EXPECT_EQ(engine::PlayerPrefs::GetString("itemMaxLevel"), expected);
        // The copy used in battle keeps the armies in another order, so the index has to go
        // through switchIntAry.
        const auto battleIndex =
            static_cast<size_t>(NewCompositeManager::m_Instance()->switchIntAry[static_cast<size_t>(c.type)]);
        EXPECT_EQ(NewCompositeManager::m_Instance()->itemMaxLevelAryToGame[battleIndex], c.after);
        ASSERT_EQ(raised.size(), 1u);
        EXPECT_EQ(raised[0].first, c.type);
        // The claim also draws the army for the next round, which must again be 1 or 2.
        const int32_t playId = Mission(c.levelId).PlayId;
        EXPECT_TRUE(playId == 1 || playId == 2);
        // The handler refers to raised, which ends with this pass of the loop, so it must be
        // disconnected first.
        connection.Disconnect();
    }
}

TEST_F(LevelDateMangerTest, ATrainingClaimWithoutAnArmyOnlyDrawsOne) {
    // Zero means that no army has been drawn yet, so there is nothing to raise.
    Mission(3).PlayId = 0;
    Mission(3).SureOnclick(false);
    EXPECT_EQ(NewCompositeManager::m_Instance()->itemMaxLevelAry, (std::array<int32_t, 4>{1, 1, 1, 1}));
    const int32_t playId = Mission(3).PlayId;
    EXPECT_TRUE(playId == 1 || playId == 2);
}

TEST_F(LevelDateMangerTest, AClaimMovesToTheNextTierAndSavesItAtOnce) {
    // Mission 1 starts at tier 1, so four claims lead to 2, 3, back to 1 and then 2, with the
    // duration following the tier.
    const int32_t expectedTier[] = {2, 3, 1, 2};
    const int32_t expectedDuration[] = {60, 300, 10, 60};
    for (int i = 0; i < 4; ++i) {
        // The clock moves on by a second for each claim, so an old stamp would be noticed.
        SDKManager::Synchronised_time = kNetworkNow + i * 1000;
        Mission(1).IsLingqu = true;
        Mission(1).SureOnclick(false);
        EXPECT_EQ(SavedMission(1)["levelCount"], expectedTier[i]);
        EXPECT_EQ(SavedMission(1)["levelTime"], expectedDuration[i]);
        EXPECT_EQ(SavedMission(1)["IsLingqu"], false);
        EXPECT_EQ(SavedMission(1)["synchronisedTime"], kNetworkNow + i * 1000);
        Reopen();
        EXPECT_EQ(Mission(1).levelCount, expectedTier[i]);
        EXPECT_FALSE(Mission(1).Is_start);
    }
}

TEST_F(LevelDateMangerTest, AnUnreadableSavedListIsLoggedAndTheListKept) {
    PlayerPrefs::SetString(LevelDateManger::levelDatekey, "{not json");
    Log().Clear();
    manager->LoadLevel();
    EXPECT_EQ(manager->useLevel.useLevelList.size(), 4u);
    EXPECT_EQ(Log().Count(LogLevel::Warning), 1);
}

// Separate from the fixture above, which sets a network time before Init and so could not show
// seeding without one.
class LevelDateBeforeNetworkTime : public HeadlessWorld {};

TEST_F(LevelDateBeforeNetworkTime, MissionsSeededBeforeTheFirstReplyAreStampedWhenItArrives) {
    SDKManager* hub = GameObject::Create("SDKManager")->AddComponent<SDKManager>();
    SDKManager::Synchronised_time = 0;
    LevelDateManger* manager = LevelDateManger::m_Instance();
    manager->Init();
    ASSERT_EQ(manager->useLevel.useLevelList.size(), 4u);
    for (const LevelDate& level : manager->useLevel.useLevelList)
        EXPECT_EQ(level.synchronisedTime, 0);

    // The reply reaches the missions that already exist and replaces their zero stamps. Without
    // that, the first catch-up would have no real start to count from.
    hub->ReceiveNetworkTime(kNetworkNow);
    for (const LevelDate& level : manager->useLevel.useLevelList)
        EXPECT_EQ(level.synchronisedTime, kNetworkNow);
}

}  // namespace

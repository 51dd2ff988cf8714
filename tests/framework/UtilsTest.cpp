/*
 * Drives a Utils component through its chest countdown, its focus, pause and quit notices and its
 * static helpers. UtilsTest adds the component to a world where the game has not been started and
 * calls the notices directly, while PlayTimeOfARun starts the game and sends them through the
 * World. Results are read from the static PlayerDate fields and from PlayerPrefs. Because that
 * state and SDKManager::Synchronised_time are shared, the tests set the values they depend on
 * before they act.
 */
#include "framework/Utils.h"

#include <gtest/gtest.h>

#include <set>

#include "board/NewCompositeManager.h"
#include "data/PlayerDate.h"
#include "engine/core/DateTime.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/SDKManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

class UtilsTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        utils = GameObject::Create("Utils")->AddComponent<Utils>();
    }
    Utils* utils = nullptr;
};

int64_t NowMs() {
    return DateTime::UtcNow().ToUnixMilliseconds();
}

}  // namespace

TEST_F(UtilsTest, RegistersItselfWhenCreated) {
    EXPECT_EQ(Utils::Instance(), utils);
}

TEST_F(UtilsTest, AChestInStockCountsDownAndWaitsToBeOpenedAtZero) {
    PlayerDate::mBoxProp0Count = 1;
    PlayerDate::mBoxProp0CurTime = 3.0f;
    PlayerDate::mBoxProp1Count = 0;
    PlayerDate::mBoxProp1CurTime = 3.0f;
    RunSeconds(2.0);
    EXPECT_NEAR(PlayerDate::mBoxProp0CurTime, 1.0f, 0.02f);
    EXPECT_FALSE(PlayerDate::mBoxProp0WaitOpen);
    // 3.1 s have now run against a countdown of 3 s; the exact 0 below shows that the surplus does
    // not take the time negative.
    RunSeconds(1.1);
    EXPECT_EQ(PlayerDate::mBoxProp0CurTime, 0.0f);
    EXPECT_TRUE(PlayerDate::mBoxProp0WaitOpen);
    EXPECT_EQ(PlayerDate::mBoxProp1CurTime, 3.0f) << "a chest out of stock does not count down";
    RunSeconds(1.0);
    EXPECT_EQ(PlayerDate::mBoxProp0CurTime, 0.0f) << "a waiting chest no longer counts";
}

TEST_F(UtilsTest, TimeAwayFromFocusComesOffBothChestsButNotBelowZero) {
    // Integer division and multiplication cut the stamp to a whole second, so the 100 s added
    // below is the exact difference between the two focus notices.
    SDKManager::Synchronised_time = NowMs() / 1000 * 1000;
    PlayerDate::mBoxProp0CurTime = 3000.0f;
    PlayerDate::mBoxProp1CurTime = 50.0f;
    utils->OnApplicationFocus(false);
    // The stamp is in milliseconds, so this is 100 s: 3000 becomes 2900, while 50 would become -50
    // and stops at 0.
    SDKManager::Synchronised_time += 100 * 1000;
    utils->OnApplicationFocus(true);
    EXPECT_NEAR(PlayerDate::mBoxProp0CurTime, 2900.0f, 0.01f);
    EXPECT_EQ(PlayerDate::mBoxProp1CurTime, 0.0f);
}

TEST_F(UtilsTest, AFocusRegainedWithoutAnEarlierLossChangesNothing) {
    PlayerDate::mBoxProp0CurTime = 3000.0f;
    // With no focus loss before it there is no starting stamp, and so no time away to take off.
    utils->OnApplicationFocus(true);
    EXPECT_EQ(PlayerDate::mBoxProp0CurTime, 3000.0f);
}

TEST_F(UtilsTest, TheCatchUpMeasuresBothEndsWithTheSameClock) {
    // Focus lost before the first network-time reply: the game clock read the 1970 epoch then.
    SDKManager::Synchronised_time = 0;
    PlayerDate::mBoxProp0CurTime = 3000.0f;
    utils->OnApplicationFocus(false);
    // Only 100 s pass on the device clock. Measuring from the zero network time to the later real
    // one would give the whole span since 1970 and empty the chest.
    Clock().Advance(TimeSpan::FromSeconds(100));
    SDKManager::Synchronised_time = NowMs();
    utils->OnApplicationFocus(true);
    EXPECT_NEAR(PlayerDate::mBoxProp0CurTime, 2900.0f, 1.0f);
}

TEST_F(UtilsTest, PausingStoresTheOfflineStampAndThePlayTime) {
    NewCompositeManager* board = NewCompositeManager::m_Instance();
    board->inGameTime = 0;
    // Sets the start of the current play span 50 s back; pausing adds that span to inGameTime,
    // here 0 + 50.
    board->intoGameTier = Utils::GetNowTimeStampSeconds() - 50;
    utils->OnApplicationPause(true);
    EXPECT_EQ(PlayerPrefs::GetLong("outlineTime"), Utils::GetNowTimeStampSeconds());
    EXPECT_EQ(PlayerPrefs::GetLong("inGameTime"), 50);
}

TEST_F(UtilsTest, PausingAndThenQuittingCountsThePlayTimeOnce) {
    NewCompositeManager* board = NewCompositeManager::m_Instance();
    board->inGameTime = 0;
    board->intoGameTier = Utils::GetNowTimeStampSeconds() - 50;
    utils->OnApplicationPause(true);
    // The pause has already counted the 50 s span, so a quit that follows directly must add
    // nothing.
    utils->OnApplicationQuit();
    EXPECT_EQ(PlayerPrefs::GetLong("inGameTime"), 50);
    Clock().Advance(TimeSpan::FromSeconds(30));
    // Coming back opens a new play span. Without that the quit below would count from the old
    // start and store 100 instead of 50 + 20.
    utils->OnApplicationPause(false);
    Clock().Advance(TimeSpan::FromSeconds(20));
    utils->OnApplicationQuit();
    EXPECT_EQ(PlayerPrefs::GetLong("inGameTime"), 70) << "the 30 s away are no play time";
}

TEST_F(UtilsTest, StoresStampsBeyond2038Whole) {
    // A signed 32-bit count of seconds ends at 2147483647 in January 2038; this date is
    // 2208988800, so it has to be stored as 64 bits.
    Clock().SetUtcNow(DateTime(2040, 1, 1, 0, 0, 0, DateTimeKind::Utc));
    utils->OnApplicationPause(true);
    EXPECT_EQ(PlayerPrefs::GetLong("outlineTime"),
              DateTime(2040, 1, 1, 0, 0, 0, DateTimeKind::Utc).ToUnixSeconds());
}

// A real start of the game, then the application notices as the platform sends them: the play span
// begins when the game starts, not in 1970.
class PlayTimeOfARun : public HeadlessWorld {};

TEST_F(PlayTimeOfARun, TheFirstPauseCountsOnlyTheSecondsSinceTheGameStarted) {
    StartGame();
    Clock().Advance(TimeSpan::FromSeconds(40));
    World::Current().SendApplicationPause(true);
    // The start itself runs a few hundred frames of scripted time at most.
    EXPECT_GE(PlayerPrefs::GetLong("inGameTime"), 40);
    // Leaves 20 s for the start-up frames on top of the 40 s, yet is far below what a span counted
    // from 1970 would give.
    EXPECT_LE(PlayerPrefs::GetLong("inGameTime"), 60);
}

TEST_F(PlayTimeOfARun, QuittingWithoutAPauseCountsOnlyTheSecondsSinceTheGameStarted) {
    StartGame();
    Clock().Advance(TimeSpan::FromSeconds(40));
    World::Current().SendApplicationQuit();
    EXPECT_GE(PlayerPrefs::GetLong("inGameTime"), 40);
    EXPECT_LE(PlayerPrefs::GetLong("inGameTime"), 60);
}

TEST(UtilsHelpers, RandomIntIncludesBothEnds) {
    std::set<int32_t> seen;
    // With 300 draws from three values the chance of missing one is practically nil, so the
    // unscripted source does not make the test flaky.
    for (int i = 0; i < 300; ++i)
        seen.insert(Utils::GetRandomInt(1, 3));
    EXPECT_EQ(seen, (std::set<int32_t>{1, 2, 3}));
}

TEST(UtilsHelpers, FindsTheIndexOfTheLargestPositiveValue) {
    struct Case {
        std::vector<int32_t> values;
        int32_t index;
    };
    // On a tie the first index wins, so {0, 5, 5} gives 1. When no value is above zero, or the
    // list is empty, the result is 0, which callers cannot tell from a real maximum at index 0.
    for (const Case& c : {Case{{0, 5, 5}, 1}, Case{{-1, 0}, 0}, Case{{}, 0}, Case{{3, 9, 2}, 1}}) {
        EXPECT_EQ(Utils::GetMaxValueInAry(c.values), c.index);
    }
}

TEST(UtilsHelpers, RectanglesThatOnlyTouchDoNotOverlap) {
    const Rect box{0, 0, 10, 10};
    EXPECT_FALSE(Utils::IsRectTransformOverlap({0, 0, 0}, {10, 0, 0}, box, box));
    EXPECT_TRUE(Utils::IsRectTransformOverlap({0, 0, 0}, {9.9f, 0, 0}, box, box));
    EXPECT_FALSE(Utils::IsRectTransformOverlap({0, 0, 0}, {0, 10, 0}, box, box));
}

TEST(StaticDataConstants, TheBoostPropertiesAlwaysRead200) {
    EXPECT_EQ(StaticData::DoubleTimeMin(), 200);
    EXPECT_EQ(StaticData::_doubleTimeMin, 200);
    EXPECT_EQ(StaticData::AutoCompositeTimes(), 200);
}

// The sign-in's day count and tile states against an injected game clock: the first week, the
// later-week rewrite, the day change and the attribution of each claim.
#include "meta/SignInManager.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "data/PlayerDate.h"
#include "engine/core/DateTime.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/Global.h"
#include "services/SDKManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

DateTime LocalTime(int32_t year, int32_t month, int32_t day, int32_t hour) {
    return DateTime(year, month, day, hour, 0, 0, DateTimeKind::Local);
}

class SignInManagerTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        signIn = SignInManager::m_Instance();
        Device().SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        SetGameClock(LocalTime(2025, 3, 3, 9));
        PlayerDate::mSignInHaveList = {};
    }
    void SetGameClock(DateTime local) {
        Clock().SetUtcNow(local);
        SDKManager::Synchronised_time =
            DateTime::SpecifyKind(local.ToUniversalTime(), DateTimeKind::Utc).ToUnixMilliseconds();
    }
    std::array<int32_t, 7> States() {
        std::array<int32_t, 7> states{};
        for (int32_t i = 0; i < 7; ++i)
            states[static_cast<size_t>(i)] = signIn->Row(i) != nullptr ? signIn->Row(i)->BtnState() : -9;
        return states;
    }

    SignInManager* signIn = nullptr;
};

}  // namespace

TEST_F(SignInManagerTest, RowsHoldTheSevenCoinRewardsAndNoStateUntilRead) {
    ASSERT_EQ(signIn->mFirstSigninInfo.size(), 7u);
    ASSERT_EQ(signIn->mSigninInfo.size(), 7u);
    const std::array<int32_t, 7> coins{1500, 5000, 20000, 50000, 75000, 100000, 200000};
    for (size_t i = 0; i < 7; ++i) {
        for (const auto* rows : {&signIn->mFirstSigninInfo, &signIn->mSigninInfo}) {
            EXPECT_EQ((*rows)[i]->Id, static_cast<int32_t>(i));
            EXPECT_EQ((*rows)[i]->PorpId, SignInType::eCoin);
            EXPECT_EQ((*rows)[i]->Count, coins[i]);
        }
    }
    // Before any network time the manager stays empty and the red dot is on.
    SDKManager::Synchronised_time = 0;
    signIn->Update(0.016f, 0.016f);
    EXPECT_FALSE(signIn->mInitStartSignIn);
    EXPECT_FALSE(signIn->CheckSignInFinish());
}

// BtnState: 2 for an unclaimed tile before today, else the stored value.
TEST_F(SignInManagerTest, TileStatesFollowTheStoredValuesAndTheDayCount) {
    struct Case {
        int32_t days;
        std::array<int32_t, 7> have;
        std::array<int32_t, 7> states;
    };
    for (const Case& c : {
             Case{0, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}},
             Case{0, {1, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0}},
             Case{3, {1, 0, 0, 0, 0, 0, 0}, {1, 2, 2, 0, 0, 0, 0}},
             Case{3, {1, 1, 0, 1, 0, 0, 0}, {1, 1, 2, 1, 0, 0, 0}},
             Case{6, {0, 2, 1, 0, 0, 0, 0}, {2, 2, 1, 2, 2, 2, 0}},
         }) {
        SCOPED_TRACE(c.days);
        signIn->mSignInFirstDateTime = LocalTime(2025, 3, 3, 9).AddDays(-c.days);
        PlayerDate::mSignInHaveList = c.have;
        signIn->Init();
        EXPECT_EQ(signIn->mSignInCount, c.days);
        EXPECT_EQ(States(), c.states);
        // The stored values of the first week stay as they are.
        EXPECT_EQ(PlayerDate::mSignInHaveList, c.have);
        EXPECT_EQ(signIn->CheckCurtSignInState(), c.states[static_cast<size_t>(c.days)] == 0);
    }
}

// From day 7 on: today's tile reads the last claim's day and month (not the year), later tiles start
// again, earlier unclaimed ones become make-ups and earlier claims stay.
TEST_F(SignInManagerTest, LaterWeeksRewriteTheStoredValuesFromTheLastClaim) {
    struct Case {
        const char* what;
        int32_t days;
        DateTime lastClaim;
        std::array<int32_t, 7> before;
        std::array<int32_t, 7> after;
    };
    const DateTime today = LocalTime(2025, 3, 3, 9);
    for (const Case& c : {
             Case{"day 7, claimed earlier today",
                  7,
                  LocalTime(2025, 3, 3, 8),
                  {1, 1, 1, 1, 1, 1, 1},
                  {1, 0, 0, 0, 0, 0, 0}},
             Case{"day 7, last claim yesterday",
                  7,
                  LocalTime(2025, 3, 2, 20),
                  {1, 1, 1, 1, 1, 1, 1},
                  {0, 0, 0, 0, 0, 0, 0}},
             Case{"same day and month a year ago",
                  7,
                  LocalTime(2024, 3, 3, 20),
                  {0, 0, 0, 0, 0, 0, 0},
                  {1, 0, 0, 0, 0, 0, 0}},
             Case{"day 10 keeps earlier claims",
                  10,
                  LocalTime(2025, 3, 1, 9),
                  {1, 0, 2, 1, 1, 0, 0},
                  {1, 2, 2, 0, 0, 0, 0}},
         }) {
        SCOPED_TRACE(c.what);
        signIn->mSignInFirstDateTime = today.AddDays(-c.days);
        signIn->mSignInLastDateTime = c.lastClaim;
        PlayerDate::mSignInHaveList = c.before;
        signIn->Init();
        EXPECT_EQ(PlayerDate::mSignInHaveList, c.after);
        EXPECT_EQ(States(), c.after);
        EXPECT_EQ(signIn->mSignIninfoList[0], signIn->mSigninInfo[0]);
    }
}

TEST_F(SignInManagerTest, ADayChangeAdvancesByOneOnlyOnceTheRowHasStarted) {
    signIn->Init();
    signIn->ResetSignTimeInfo();
    EXPECT_EQ(signIn->mSignInCount, 0) << "no first sign-in yet: the count stays 0";
    signIn->SaveFirstSignIn();
    EXPECT_EQ(signIn->mSignInFirstDateTime.Day(), 3);
    signIn->SaveSignIn();
    EXPECT_TRUE(signIn->CheckSignInFinish());
    SetGameClock(LocalTime(2025, 3, 6, 9));
    signIn->ResetSignTimeInfo();
    EXPECT_EQ(signIn->mSignInCount, 1) << "one step per day change, whatever the days passed";
    EXPECT_FALSE(signIn->CheckSignInFinish());
    // A restart counts the days from the dates again.
    signIn->Init();
    EXPECT_EQ(signIn->mSignInCount, 3);
    EXPECT_EQ(States(), (std::array<int32_t, 7>{1, 2, 2, 0, 0, 0, 0}));
    // A first sign-in of a later second than the clock (the clock set back) starts at today.
    signIn->mSignInFirstDateTime = LocalTime(2025, 3, 9, 9);
    signIn->Init();
    EXPECT_EQ(signIn->mSignInCount, 0);
}

TEST_F(SignInManagerTest, EachClaimCountsSignCountAndSavesTheListWithTheClock) {
    signIn->Init();
    signIn->SaveFirstSignIn();
    EXPECT_EQ(PlayerPrefs::GetInt("SignCount", 0), 0);
    signIn->SaveSignIn();
    EXPECT_EQ(PlayerPrefs::GetInt("SignCount", 0), 1);
    EXPECT_EQ(PlayerDate::mSignInHave, "1|0|0|0|0|0|0|");
    SetGameClock(LocalTime(2025, 3, 6, 9));
    signIn->Init();
    signIn->SaveRepairSignIn(2);
    EXPECT_EQ(PlayerPrefs::GetInt("SignCount", 0), 2);
    EXPECT_EQ(PlayerDate::mSignInHave, "1|0|1|0|0|0|0|");
    EXPECT_EQ(signIn->Row(2)->BtnState(), 1);
    EXPECT_EQ(signIn->Row(1)->BtnState(), 2);
    // The make-up leaves the last claim in memory at the first day.
    EXPECT_EQ(signIn->mSignInLastDateTime.Day(), 3);
}

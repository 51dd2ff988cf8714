#include "battle/EnemyAttacked.h"

#include <gtest/gtest.h>

#include "data/PlayerDate.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"

using engine::PlayerPrefs;
using engine::Time;

namespace {

// The stopwatch reads the real-time clock; each step here is one frame of that many real seconds.
class OnlineStopwatch : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::Use(nullptr);
        Time::Reset();
    }
    static void PassRealSeconds(double seconds) { Time::BeginFrame(0.0, seconds); }
    static int32_t Stored() { return PlayerPrefs::GetInt("OnlineTime", -1); }
    EnemyAttacked& director_ = *EnemyAttacked::m_Instance();
};

TEST_F(OnlineStopwatch, StartCreatesTheTotalAsZeroOnAFirstLaunch) {
    director_.StartIntiOnlinetime();
    EXPECT_TRUE(PlayerPrefs::HasKey("OnlineTime"));
    EXPECT_EQ(Stored(), 0);
}

TEST_F(OnlineStopwatch, StopAddsTheWholeSecondsToTheStoredTotal) {
    PlayerPrefs::SetInt("OnlineTime", 100);
    director_.StartIntiOnlinetime();
    PassRealSeconds(2.9);
    director_.StopTime();
    EXPECT_EQ(Stored(), 102);
}

TEST_F(OnlineStopwatch, TwoStopsWithoutAStartStoreTheSameTotalTwice) {
    director_.StartIntiOnlinetime();
    PassRealSeconds(5.0);
    director_.StopTime();
    PassRealSeconds(30.0);
    director_.StopTime();
    EXPECT_EQ(Stored(), 5);
}

TEST_F(OnlineStopwatch, AStartWithoutAStopDiscardsTheTimeMeasuredSinceThePreviousStart) {
    director_.StartIntiOnlinetime();
    PassRealSeconds(40.0);
    director_.StartIntiOnlinetime();
    PassRealSeconds(3.0);
    director_.StopTime();
    EXPECT_EQ(Stored(), 3);
}

TEST_F(OnlineStopwatch, PeriodsAddUpAcrossStopsAndStarts) {
    director_.StartIntiOnlinetime();
    PassRealSeconds(10.5);
    director_.StopTime();
    PassRealSeconds(600.0);
    director_.StartIntiOnlinetime();
    PassRealSeconds(4.5);
    director_.StopTime();
    EXPECT_EQ(Stored(), 14);
}

TEST_F(OnlineStopwatch, StopBeforeAnyStartStoresNothing) {
    director_.StopTime();
    EXPECT_FALSE(PlayerPrefs::HasKey("OnlineTime"));
    PlayerPrefs::SetInt("OnlineTime", 77);
    director_.StopTime();
    EXPECT_EQ(Stored(), 77);
}

TEST(EnemyAttackedRangNum, SetsTheEasedDigitsOnlyOnMultiplesOfTen) {
    EnemyAttacked* director = EnemyAttacked::m_Instance();
    PlayerDate::mPlayLevel = 15;
    director->GetRangNum();
    EXPECT_EQ(director->rangNumOne, 0);
    EXPECT_EQ(director->rangNumTwo, 0);
    PlayerDate::mPlayLevel = 30;
    director->GetRangNum();
    EXPECT_EQ(director->rangNumOne, 1);
    EXPECT_EQ(director->rangNumTwo, 2);
}

}  // namespace

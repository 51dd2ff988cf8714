// The double-attack boost and the upgrade tiers kept in the preferences store: what a start-up reads,
// the video reward's grant and cap, the countdown that stores every whole second and switches the boost
// off when it runs out.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "battle/ModeLogicManager.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::PlayerPrefs;

namespace {

// The manager is a singleton that outlives each test, so SetUp swaps in an empty preferences store
// and TearDown switches the boost off by hand. Without that, a boost left running would count on
// into the next test.
class TimedBoostsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::Use(nullptr);
        battle_ = ModeLogicManager::m_Instance();
        battle_->isGaming = false;
    }
    void TearDown() override {
        battle_->DoubleVideo_attack = false;
        battle_->double_videoInt = 0;
        battle_->double_videoTime = 0.0f;
    }

    // Frames of the application's driver outside a battle, `seconds` each.
    void Frames(int32_t count, float seconds) {
        // Both time arguments get the same value, so these tests do not tell which of the two
        // drives the countdown.
        for (int32_t i = 0; i < count; ++i)
            battle_->Update(seconds, seconds);
    }
    // The default -99 is a number no test stores or expects, so a missing key cannot pass for a
    // stored 0 or 180.
    static int32_t Stored(const char* key) { return PlayerPrefs::GetInt(key, -99); }

    ModeLogicManager* battle_ = nullptr;
};

TEST_F(TimedBoostsTest, StartUpTurnsTheBoostOnOnlyWhenItWasStoredOnWithSecondsLeft) {
    struct Case {
        const char* name;
        // An empty optional leaves the key out of the store, which is a different case from a
        // stored 0.
        std::optional<int32_t> seconds;
        std::optional<int32_t> on;
        bool expectOn;
        int32_t expectSeconds;
        bool logged;
    };
    // The boost comes on only for an on value of exactly 1 together with 1 to 180 seconds. Seconds
    // outside 0 to 180 also log a warning, while a stored 0 is an ordinary run-out and stays
    // quiet.
    const Case cases[] = {
        {"first launch", std::nullopt, std::nullopt, false, 0, false},
        // Saves written before the on/off key read as off, as they always did at 180.
        {"old save, full", 180, std::nullopt, false, 0, false},
        {"old save, mid-way", 90, std::nullopt, false, 0, false},
        {"a capped grant before its first second", 180, 1, true, 180, false},
        {"mid-way", 90, 1, true, 90, false},
        {"the last second", 1, 1, true, 1, false},
        {"run out", 0, 0, false, 0, false},
        {"run out but marked on", 0, 1, false, 0, false},
        {"switched off", 90, 0, false, 0, false},
        {"an unknown on value", 90, 2, false, 0, false},
        {"above the cap", 181, 1, false, 0, true},
        {"negative", -5, 1, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::Use(nullptr);
        if (c.seconds) PlayerPrefs::SetInt("SetDoubleTime", *c.seconds);
        if (c.on) PlayerPrefs::SetInt("SetDoubleTimeOn", *c.on);
        // Both fields start out wrong, the flag as the opposite of the expected one and the
        // seconds at 77, so a row passes only if Init writes them.
        battle_->DoubleVideo_attack = !c.expectOn;
        battle_->double_videoInt = 77;
        LogCapture log;
        battle_->Init({});
        EXPECT_EQ(battle_->DoubleVideo_attack, c.expectOn);
        EXPECT_EQ(battle_->double_videoInt, c.expectSeconds);
        EXPECT_EQ(log.Has(LogLevel::Warning, "SetDoubleTime"), c.logged);
        // A missing key is written as 180 even though the boost stays off with 0 seconds in the
        // field. Refused values such as 181 or -5 stay in the store as they were.
        EXPECT_EQ(Stored("SetDoubleTime"), c.seconds.value_or(180)) << "start-up writes only a missing key";
    }
}

TEST_F(TimedBoostsTest, GrantsAddTwoMinutesUpToThreeAndAreStoredAsOn) {
    battle_->Init({});
    ASSERT_FALSE(battle_->DoubleVideo_attack);
    struct Step {
        int32_t seconds;
    };
    // The first grant gives 0 + 120 = 120, the second would give 240 and is cut to 180, and the
    // third stays at 180.
    const Step steps[] = {{120}, {180}, {180}};
    for (const Step& step : steps) {
        battle_->Double_attackCallBreak();
        EXPECT_TRUE(battle_->DoubleVideo_attack);
        EXPECT_EQ(battle_->double_videoInt, step.seconds);
        EXPECT_EQ(Stored("SetDoubleTime"), step.seconds);
        EXPECT_EQ(Stored("SetDoubleTimeOn"), 1);
    }
    // Restarted before the first counted second: the full boost is still on.
    battle_->DoubleVideo_attack = false;
    // With the flag cleared, only the stored 180 and 1 can bring the boost back.
    battle_->Init({});
    EXPECT_TRUE(battle_->DoubleVideo_attack);
    EXPECT_EQ(battle_->double_videoInt, 180);
}

TEST_F(TimedBoostsTest, CountsDownOnTheHomeScreenStoringEverySecondAndSwitchesOffWhenSpent) {
    battle_->Init({});
    battle_->Double_attackCallBreak();
    // The grant gave 120 seconds; field and store are both cut to 3 so that the whole countdown
    // fits in twelve frames.
    battle_->double_videoInt = 3;
    PlayerPrefs::SetInt("SetDoubleTime", 3);

    // A quarter second is exact in binary, so three frames make 0.75 and the fourth reaches
    // exactly 1.0 with nothing left over in double_videoTime. A step like 0.1 could miss the
    // border by rounding.
    Frames(3, 0.25f);
    EXPECT_EQ(Stored("SetDoubleTime"), 3) << "no whole second yet";
    Frames(1, 0.25f);
    EXPECT_EQ(battle_->double_videoInt, 2);
    EXPECT_EQ(Stored("SetDoubleTime"), 2);
    EXPECT_FLOAT_EQ(battle_->double_videoTime, 0.0f);
    Frames(4, 0.25f);
    EXPECT_EQ(Stored("SetDoubleTime"), 1);
    EXPECT_TRUE(battle_->DoubleVideo_attack);

    // The last second takes the count from 1 to 0, and the same frame has to clear the flag and
    // store the off mark.
    Frames(4, 0.25f);
    EXPECT_FALSE(battle_->DoubleVideo_attack);
    EXPECT_EQ(battle_->double_videoInt, 0);
    EXPECT_EQ(Stored("SetDoubleTime"), 0);
    EXPECT_EQ(Stored("SetDoubleTimeOn"), 0);

    // Off, nothing counts; a restart reads the spent boost as off.
    Frames(8, 0.25f);
    EXPECT_EQ(Stored("SetDoubleTime"), 0);
    battle_->Init({});
    EXPECT_FALSE(battle_->DoubleVideo_attack);
}

TEST_F(TimedBoostsTest, AGrantAfterARunOutStartsFromNothing) {
    // This is the store as a run-out leaves it, with 0 seconds and the off mark.
    PlayerPrefs::SetInt("SetDoubleTime", 0);
    PlayerPrefs::SetInt("SetDoubleTimeOn", 0);
    battle_->Init({});
    battle_->Double_attackCallBreak();
    EXPECT_EQ(battle_->double_videoInt, 120);
    Frames(1, 1.0f);
    EXPECT_EQ(Stored("SetDoubleTime"), 119);
    battle_->Init({});
    EXPECT_TRUE(battle_->DoubleVideo_attack);
    EXPECT_EQ(battle_->double_videoInt, 119);
}

TEST_F(TimedBoostsTest, LoadsTheFourUpgradeTiersReadingANegativeOneAsZero) {
    struct Case {
        std::optional<int32_t> stored;
        int32_t expected;
        bool logged;
    };
    const Case cases[] = {{std::nullopt, 0, false}, {0, 0, false}, {3, 3, false}, {-2, 0, true}};
    const char* keys[] = {"SetBianQiang1", "SetBianQiang2", "SetBianQiang3", "SetBianQiang4"};
    // The member pointers run parallel to the keys, so one index picks a tier's key and its field;
    // keep both lists in the same order.
    int32_t ModeLogicManager::*const fields[] = {
        &ModeLogicManager::BianQiangNum1, &ModeLogicManager::BianQiangNum2, &ModeLogicManager::BianQiangNum3,
        &ModeLogicManager::BianQiangNum4};
    for (const Case& c : cases) {
        for (size_t tier = 0; tier < std::size(keys); ++tier) {
            SCOPED_TRACE(std::string(keys[tier]) + " stored " +
                         (c.stored ? std::to_string(*c.stored) : "none"));
            PlayerPrefs::Use(nullptr);
            if (c.stored) PlayerPrefs::SetInt(keys[tier], *c.stored);
            // Only the tier under test is spoiled with 55. The other three have no key in the
            // fresh store and must read 0, which shows that no key feeds a wrong field.
            battle_->*fields[tier] = 55;
            LogCapture log;
            battle_->Init({});
            EXPECT_EQ(battle_->*fields[tier], c.expected);
            EXPECT_EQ(log.Has(LogLevel::Warning, keys[tier]), c.logged);
            for (size_t other = 0; other < std::size(keys); ++other) {
                if (other != tier) {
                    EXPECT_EQ(battle_->*fields[other], 0) << keys[other];
                }
            }
            // The negative tier reads as 0 but stays -2 in the store, whereas a missing key is
            // written as 0.
            EXPECT_EQ(Stored(keys[tier]), c.stored.value_or(0));
        }
    }
}

}  // namespace

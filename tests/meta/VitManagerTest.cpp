/*
 * Checks the stamina points: what is paid for time away, what is refilled during play, and the
 * tuning record that sets the cap and the periods. The singleton keeps the working values while
 * PlayerPrefs holds the saved ones, so tests write the store first and then call IntiCurrentVit to
 * load it. Time comes from a scripted clock that moves when a test tells it to. The first two
 * tests install their own device or clock, and the others take theirs from the fixture.
 */
#include "meta/VitManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceServices.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "meta/TaskManager.h"
#include "services/SDKManager.h"
#include "support/HeadlessWorld.h"

using engine::DateTime;
using engine::DateTimeKind;
using engine::NetworkReachability;
using engine::PlayerPrefs;
using engine::TimeSpan;

namespace {

// `expected` is true when network time is missing, so true is the negative answer here.
struct NetworkCase {
    NetworkReachability reachability;
    int64_t synchronisedTime;
    bool expected;
};

TEST(VitManagerNetworkTime, IsTrueUntilThereIsNetworkAndANetworkTime) {
    // Both conditions are needed: a stored time without a connection and a connection with time 0
    // each still give true.
    const NetworkCase cases[] = {
        {NetworkReachability::NotReachable, 0, true},
        {NetworkReachability::NotReachable, 1'600'000'000'000, true},
        {NetworkReachability::ReachableViaLocalAreaNetwork, 0, true},
        {NetworkReachability::ReachableViaLocalAreaNetwork, 1'600'000'000'000, false},
        {NetworkReachability::ReachableViaCarrierDataNetwork, 1'600'000'000'000, false},
    };
    auto device = std::make_unique<engine::ScriptedDeviceServices>();
    // The reference is taken before the pointer is moved away. The object itself stays where it is
    // under its new owner, so the reference can still script it.
    engine::ScriptedDeviceServices& scripted = *device;
    engine::Application::Use(std::move(device));
    for (const NetworkCase& c : cases) {
        scripted.SetReachability(c.reachability);
        SDKManager::Synchronised_time = c.synchronisedTime;
        SCOPED_TRACE(c.synchronisedTime);
        EXPECT_EQ(VitManager::m_Instance()->GetNetWorkTime(), c.expected);
        // Two managers answer the same question, and stamina and tasks would disagree about being
        // online if one of them changed alone.
        EXPECT_EQ(TaskManager::m_Instance()->CheckServerTime(), c.expected);
    }
    // The network time is static, so it is put back to 0 for the tests that follow.
    SDKManager::Synchronised_time = 0;
}

TEST(VitManagerStamps, CountSecondsFromTheLocalEpochOnTheLocalClock) {
    // At +08:00 the local epoch is 1970-01-01 08:00, so a local 08:00:30 that day is 30 s.
    engine::ScriptedClock& clock = engine::Clocks::UseScripted(
        DateTime(2020, 9, 13, 12, 0, 0, DateTimeKind::Utc), TimeSpan::FromHours(8));
    VitManager* stamina = VitManager::m_Instance();
    EXPECT_EQ(stamina->GetCurDateTime(DateTime(1970, 1, 1, 8, 0, 30, DateTimeKind::Local)), 30);
    // 20:26:40 at +08:00 is 12:26:40 UTC, which is Unix second 1,600,000,000.
    EXPECT_EQ(stamina->GetCurDateTime(DateTime(2020, 9, 13, 20, 26, 40, DateTimeKind::Local)), 1'600'000'000);
    // This stamp drops the fraction, so 999 ms do not reach the next second, unlike the rounding
    // of GetNowTimeStamp below.
    EXPECT_EQ(stamina->GetCurDateTime(DateTime(2020, 9, 13, 20, 26, 40, 999, DateTimeKind::Local)),
              1'600'000'000);
    // Times before the local epoch give negative stamps rather than being clamped: 07:59:00 is one
    // minute before 08:00.
    EXPECT_EQ(stamina->GetCurDateTime(DateTime(1970, 1, 1, 7, 59, 0, DateTimeKind::Local)), -60);
    // The UTC stamp rounds to the nearest second and ignores the zone.
    clock.SetUtcNow(DateTime(2020, 9, 13, 12, 26, 40, 600, DateTimeKind::Utc));
    EXPECT_EQ(stamina->GetNowTimeStamp(), 1'600'000'001);
    // Removes the scripted clock, so later tests do not keep running on this frozen time.
    engine::Clocks::Use(nullptr);
}

// A fresh store and a scripted device clock; no scene, so the refill is driven by hand.
class VitRulesTest : public HeadlessWorld {
protected:
    // The start is a whole second, so the rounding in GetNowTimeStamp cannot shift the period
    // limits the tests measure.
    void SetUp() override {
        HeadlessWorld::SetUp();
        Clock().SetUtcNow(DateTime(2025, 3, 3, 1, 0, 0, DateTimeKind::Utc));
        vit = VitManager::m_Instance();
    }
    int64_t Now() { return vit->GetNowTimeStamp(); }
    VitManager* vit = nullptr;
};

// An empty optional means the key is not written at all, which is a different start from a stored
// 0. A negative `leftAgo` puts the leave stamp in the future.
struct StartCase {
    const char* name;
    std::optional<int32_t> stored;   // "currentVit" before the start; empty: missing
    std::optional<int64_t> leftAgo;  // seconds since the stored leave stamp; empty: no stamp
    int32_t expected;
};

TEST_F(VitRulesTest, StartUpPaysTheOfflineStepsUpToTheCap) {
    // Each full 300 s away pays 1 point. 3000 s give 10, so 60 becomes 70. 7000 s give 23, and 83
    // is cut to the cap of 80. 299 s are no full step and pay nothing.
    const StartCase cases[] = {
        {"first start", std::nullopt, std::nullopt, 80},
        {"3000 s away at 60", 60, 3000, 70},
        {"7000 s away at 60 stops at the cap", 60, 7000, 80},
        {"299 s away pays nothing", 60, 299, 60},
        {"at the cap nothing is stored", 80, std::nullopt, 80},
        {"a clock set back pays nothing", 60, -1000, 60},
        {"a stored value above a lowered cap", 95, std::nullopt, 80},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before the case writes its values, so a missing key is really missing and not
        // left over from the previous case.
        PlayerPrefs::DeleteAll();
        if (c.stored) PlayerPrefs::SetInt("currentVit", *c.stored);
        if (c.leftAgo) VitManager::SetOutGameTime(Now() - *c.leftAgo);
        vit->IntiCurrentVit();
        EXPECT_EQ(vit->CurrentPlayerVit(), c.expected);
        // The default of -1 cannot be a valid value, so it tells a missing key from a stored one.
        // A first start must save its 80 as well.
        EXPECT_EQ(PlayerPrefs::GetInt("currentVit", -1), c.expected);
        EXPECT_EQ(PlayerPrefs::GetInt("accumulateVit", -1), 0);
        EXPECT_EQ(PlayerPrefs::GetInt("reckonTime", -1), 0);
        // A stamp is spent as "0", so those seconds do not pay twice (at the cap it is never read).
        EXPECT_EQ(PlayerPrefs::GetString("OutLineVitTime", "0"), "0");
    }
}

TEST_F(VitRulesTest, UnreadableStoredValuesReadAsTheirDefaults) {
    // Text where a number is expected counts as missing: stamina falls back to the full 80, and
    // the leave stamp to 0, so no offline time is paid from it.
    PlayerPrefs::SetString("currentVit", "lots");
    PlayerPrefs::SetString("OutLineVitTime", "yesterday");
    vit->IntiCurrentVit();
    EXPECT_EQ(vit->CurrentPlayerVit(), 80);
    EXPECT_EQ(PlayerPrefs::GetInt("currentVit", -1), 80);
    EXPECT_EQ(vit->GetOutGameTime(), 0);
}

TEST_F(VitRulesTest, LeavingStoresTheStampOnlyBelowTheCap) {
    vit->IntiCurrentVit();
    vit->OnApplicationQuit();
    // A full player has nothing to earn while away, so no stamp is written.
    EXPECT_FALSE(PlayerPrefs::HasKey("OutLineVitTime"));
    PlayerPrefs::SetInt("currentVit", 60);
    // Loads the 60 just stored. Without this call the manager would still hold 80 and skip the
    // stamp again.
    vit->GetCurrentVit();
    vit->OnApplicationQuit();
    EXPECT_EQ(PlayerPrefs::GetString("OutLineVitTime"), std::to_string(Now()));
    Clock().Advance(TimeSpan::FromSeconds(1500));
    // 1500 s away are five steps of 300 s, so 60 becomes 65. Resuming pays by the same rule as a
    // start.
    vit->OnResume(nullptr);
    EXPECT_EQ(vit->CurrentPlayerVit(), 65);
}

TEST_F(VitRulesTest, TheOnlineRefillPaysOnePointPerPeriodUntilTheCap) {
    PlayerPrefs::SetInt("currentVit", 78);
    vit->IntiCurrentVit();
    // Plays one frame: moves the clock, calls the refill once and returns the points, so each
    // expectation below is one step of a single timeline.
    const auto tickAfter = [this](int64_t seconds) {
        Clock().Advance(TimeSpan::FromSeconds(static_cast<double>(seconds)));
        vit->OnlineReduceVit();
        return vit->CurrentPlayerVit();
    };
    EXPECT_EQ(tickAfter(0), 78);  // the period begins
    // One second short of the period of 300 s. The next call adds that second and the point is
    // paid.
    EXPECT_EQ(tickAfter(299), 78);
    EXPECT_EQ(tickAfter(1), 79);
    EXPECT_EQ(PlayerPrefs::GetInt("currentVit"), 79);
    EXPECT_EQ(tickAfter(0), 79);  // the next period begins in the frame after the payment
    // Reaches the cap, which works because the call before had already begun this period.
    // Otherwise these 300 s would merely start it.
    EXPECT_EQ(tickAfter(300), 80);
    EXPECT_EQ(tickAfter(3000), 80);  // idle at the cap
    // 0 means no period is running, so time spent at the cap is not saved up for later.
    EXPECT_EQ(PlayerPrefs::GetInt("reckonTime"), 0);
}

// `text` is the record as the platform delivers it. The numbers are the values in use after the
// start, with both periods in seconds.
struct TuningCase {
    const char* name;
    const char* text;
    int32_t maxVit, reduce, adIncrease, increase, offvaule;
    float timeQuantum;
    int64_t onlineTime;
    bool cached;
};

TEST_F(VitRulesTest, ThePlatformTuningMapsMinutesToSecondsAndIsCached) {
    constexpr const char* kGood =
        R"({"defaultEnergy":60,"increaseValue":2,"id":7,"levelReduce":6,"offlineValue":3,"adIncrease":20,)"
        R"("appId":1,"increaseInterval":4,"offlineInterval":10})";
    // The good record turns 10 and 4 minutes into 600 and 240 s. A bad record is refused as a
    // whole: with a cost of -5, even its valid cap of 60 is ignored and every default returns.
    // Running the good case first also shows that its values do not linger.
    const TuningCase cases[] = {
        {"the record", kGood, 60, 6, 20, 2, 3, 600.0f, 240, true},
        {"no JSON", "{defaultEnergy:", 80, 5, 15, 1, 1, 300.0f, 300, false},
        {"an offline interval of 0", R"({"defaultEnergy":60,"increaseInterval":4})", 80, 5, 15, 1, 1, 300.0f,
         300, false},
        {"a non-positive cap", R"({"defaultEnergy":0,"increaseInterval":4,"offlineInterval":10})", 80, 5, 15,
         1, 1, 300.0f, 300, false},
        {"a negative cost",
         R"({"defaultEnergy":60,"levelReduce":-5,"increaseInterval":4,"offlineInterval":10})", 80, 5, 15, 1,
         1, 300.0f, 300, false},
    };
    Device().SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    SDKManager* hub = engine::GameObject::Create(SDKManager::kObjectName)->AddComponent<SDKManager>();
    for (const TuningCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the cache the good case wrote. A refused record would otherwise find those
        // values instead of the defaults.
        PlayerPrefs::DeleteAll();
        // Set again for each case because the cached branch below puts it to 0, and the record is
        // used with network time present.
        SDKManager::Synchronised_time = 1'740'963'600'000;
        hub->getGameString = c.text;
        vit->type = VitManager::Modetypes::kestrun;
        vit->IntiCurrentVit();
        EXPECT_EQ(vit->MaxVit, c.maxVit);
        EXPECT_EQ(vit->reduce, c.reduce);
        EXPECT_EQ(vit->adIncrease, c.adIncrease);
        EXPECT_EQ(vit->increasevalue, c.increase);
        EXPECT_EQ(vit->offvaule, c.offvaule);
        EXPECT_FLOAT_EQ(vit->TimeQuantum, c.timeQuantum);
        EXPECT_EQ(vit->onlineTimeNum, c.onlineTime);
        EXPECT_EQ(PlayerPrefs::HasKey("eTimeQuantum"), c.cached);
        if (c.cached) {
            // The cache holds seconds, already converted, so reading it back must not multiply by
            // 60 again.
            EXPECT_EQ(PlayerPrefs::GetInt("eTimeQuantum"), 600);
            EXPECT_EQ(PlayerPrefs::GetInt("eonlineTimeNum"), 240);
            EXPECT_EQ(PlayerPrefs::GetInt("eMaxVit"), 60);
            EXPECT_EQ(PlayerPrefs::GetInt("eadIncrease"), 20);
            // Without network time the cache is read back.
            SDKManager::Synchronised_time = 0;
            // With the text emptied as well, the 60 and 240 below can come from nowhere but the
            // cache.
            hub->getGameString.clear();
            vit->IntiCurrentVit();
            EXPECT_EQ(vit->MaxVit, 60);
            EXPECT_EQ(vit->onlineTimeNum, 240);
            EXPECT_FLOAT_EQ(vit->TimeQuantum, 600.0f);
        }
    }
    // The text is still that of the last case, which has no "appId", so this 1 is the fallback and
    // not a value from the record.
    EXPECT_EQ(vit->GetServeInfo("appId"), 1);  // not a member the rules read
    hub->getGameString = kGood;
    // The getter returns the plain minutes. The conversion to 600 s happens later, when the tuning
    // is applied.
    EXPECT_EQ(vit->GetServeInfo("offlineInterval"), 10);
    EXPECT_EQ(vit->GetStringByJosn("somethingElse"), 1);
    SDKManager::Synchronised_time = 0;
}

}  // namespace

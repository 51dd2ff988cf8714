#include "meta/VitManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceServices.h"
#include "meta/TaskManager.h"
#include "services/SDKManager.h"

using engine::DateTime;
using engine::DateTimeKind;
using engine::NetworkReachability;
using engine::TimeSpan;

namespace {

struct NetworkCase {
    NetworkReachability reachability;
    int64_t synchronisedTime;
    int32_t expected;
};

TEST(VitManagerNetworkTime, ReportsOneUntilThereIsNetworkAndANetworkTime) {
    const NetworkCase cases[] = {
        {NetworkReachability::NotReachable, 0, 1},
        {NetworkReachability::NotReachable, 1'600'000'000'000, 1},
        {NetworkReachability::ReachableViaLocalAreaNetwork, 0, 1},
        {NetworkReachability::ReachableViaLocalAreaNetwork, 1'600'000'000'000, 0},
        {NetworkReachability::ReachableViaCarrierDataNetwork, 1'600'000'000'000, 0},
    };
    auto device = std::make_unique<engine::ScriptedDeviceServices>();
    engine::ScriptedDeviceServices& scripted = *device;
    engine::Application::Use(std::move(device));
    for (const NetworkCase& c : cases) {
        scripted.SetReachability(c.reachability);
        SDKManager::Synchronised_time = c.synchronisedTime;
        SCOPED_TRACE(c.synchronisedTime);
        EXPECT_EQ(VitManager::m_Instance()->GetNetWorkTime(), c.expected);
        EXPECT_EQ(TaskManager::m_Instance()->CheckServerTime(), c.expected == 1);
    }
    SDKManager::Synchronised_time = 0;
}

TEST(VitManagerStamps, CountSecondsFromTheLocalEpochOnTheLocalClock) {
    // At +08:00 the local epoch is 1970-01-01 08:00, so a local 08:00:30 that day is 30 s.
    engine::Clocks::UseScripted(DateTime(2020, 9, 13, 12, 0, 0, DateTimeKind::Utc), TimeSpan::FromHours(8));
    VitManager* stamina = VitManager::m_Instance();
    EXPECT_EQ(stamina->GetCurDateTime(DateTime(1970, 1, 1, 8, 0, 30, DateTimeKind::Local)), 30);
    EXPECT_EQ(stamina->GetCurDateTime(DateTime(2020, 9, 13, 20, 26, 40, DateTimeKind::Local)), 1'600'000'000);
    EXPECT_EQ(stamina->GetCurDateTime(DateTime(2020, 9, 13, 20, 26, 40, 999, DateTimeKind::Local)),
              1'600'000'000);
    EXPECT_EQ(stamina->GetCurDateTime(DateTime(1970, 1, 1, 7, 59, 0, DateTimeKind::Local)), -60);
    engine::Clocks::Use(nullptr);
}

}  // namespace

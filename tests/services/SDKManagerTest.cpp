#include "services/SDKManager.h"

#include <gtest/gtest.h>

#include "engine/core/DateTime.h"
#include "engine/core/MainThread.h"
#include "engine/platform/Http.h"
#include "engine/platform/Settings.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

class SDKManagerTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        auto http = std::make_unique<ScriptedHttpClient>();
        http_ = http.get();
        Http::Use(std::move(http));
        Settings::Set("time.headUrl", "https://time.test/");
        hub = GameObject::Create("SDKManager")->AddComponent<SDKManager>();
        SDKManager::Synchronised_time = 0;
    }
    void Reply(const std::string& date) {
        HttpResponse reply;
        reply.ok = true;
        reply.status = 200;
        if (!date.empty()) reply.headers["date"] = date;
        http_->SetReply("https://time.test/", reply);
    }

    ScriptedHttpClient* http_ = nullptr;
    SDKManager* hub = nullptr;
};

}  // namespace

TEST_F(SDKManagerTest, TakesTheNetworkTimeFromTheDateHeaderAndRunsTheAction) {
    Reply("Sun, 13 Sep 2020 12:26:40 GMT");
    int actions = 0;
    hub->ATC = [&actions] { ++actions; };
    hub->SNTIME();
    EXPECT_EQ(SDKManager::Synchronised_time, 0) << "the reply arrives on the main thread at the next frame";
    RunFrames(1);
    EXPECT_EQ(SDKManager::Synchronised_time, 1600000000000);
    EXPECT_EQ(actions, 1);
}

TEST_F(SDKManagerTest, AnUnreadableOrMissingDateLeavesTheClockUnsynchronised) {
    for (const char* date : {"", "yesterday at noon"}) {
        Reply(date);
        hub->SNTIME();
        RunFrames(1);
        EXPECT_EQ(SDKManager::Synchronised_time, 0) << date;
    }
}

TEST_F(SDKManagerTest, AFailedRequestIsLoggedOnceWithItsReasonUntilARequestSucceeds) {
    struct Case {
        const char* date;  // nullptr: the server does not answer
        const char* reason;
    };
    const Case cases[] = {{nullptr, "no reply"},
                          {"", "has no Date header"},
                          {"yesterday at noon", "unreadable Date header 'yesterday at noon'"}};
    for (const Case& c : cases) {
        Log().Clear();
        for (int request = 0; request < 3; ++request) {
            if (c.date != nullptr) Reply(c.date);
            hub->SNTIME();
            RunFrames(1);
        }
        EXPECT_EQ(Log().Count(LogLevel::Warning), 1) << c.reason;
        EXPECT_TRUE(Log().Has(LogLevel::Warning, "https://time.test/")) << c.reason;
        EXPECT_TRUE(Log().Has(LogLevel::Warning, c.reason)) << c.reason;
        // A success ends the outage: the next failure is news again.
        Reply("Sun, 13 Sep 2020 12:26:40 GMT");
        hub->SNTIME();
        RunFrames(1);
        EXPECT_EQ(SDKManager::Synchronised_time, 1600000000000);
    }
}

TEST_F(SDKManagerTest, WithoutATimeServerTheDesktopGameTakesTheDeviceClockAtTheNextFrame) {
    Settings::Set("time.headUrl", "");
    const int64_t device = DateTime(2026, 3, 14, 9, 30, 0, DateTimeKind::Utc).ToUnixMilliseconds();
    for (bool desktop : {false, true}) {
        SDKManager::deviceClockWithoutServer = desktop;
        SDKManager::Synchronised_time = 0;
        int actions = 0;
        hub->ATC = [&actions] { ++actions; };
        hub->SNTIME();
        EXPECT_EQ(SDKManager::Synchronised_time, 0) << desktop;
        RunFrames(1);
        EXPECT_EQ(SDKManager::Synchronised_time, desktop ? device : 0) << desktop;
        EXPECT_EQ(actions, desktop ? 1 : 0) << desktop;
    }
    EXPECT_EQ(http_->RequestCount(), 0);
    EXPECT_EQ(Log().Count(LogLevel::Warning), 0);
}

TEST_F(SDKManagerTest, AConfiguredServerIsAskedInsteadOfTheDeviceClock) {
    SDKManager::deviceClockWithoutServer = true;
    Reply("Sun, 13 Sep 2020 12:26:40 GMT");
    hub->SNTIME();
    RunFrames(1);
    EXPECT_EQ(SDKManager::Synchronised_time, 1600000000000);
    EXPECT_EQ(http_->RequestCount(), 1);
}

TEST_F(SDKManagerTest, AsksAgainEveryThirtySecondsOfGameTime) {
    const int before = http_->RequestCount();
    RunSeconds(29.9);
    EXPECT_EQ(http_->RequestCount(), before);
    RunSeconds(0.2);
    EXPECT_EQ(http_->RequestCount(), before + 1);
}

TEST(HttpClient, RefusesAddressesThatAreNotWebAddresses) {
    LogCapture log;
    auto client = MakeCurlHttpClient();
    bool answered = false;
    HttpResponse got;
    client->Get("file:///etc/passwd", [&](const HttpResponse& r) {
        answered = true;
        got = r;
    });
    MainThread::RunPending();
    EXPECT_TRUE(answered);
    EXPECT_FALSE(got.ok);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "non-web address"));
}

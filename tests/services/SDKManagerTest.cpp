/*
 * Runs the game's hub object in a headless world and checks its network clock, the messages the
 * platform sends it, gift code payments, and pausing and muting. HTTP answers come from a scripted
 * client, and both answers and platform messages wait in a queue for the main thread, so a test
 * acts, runs a frame and then looks. The fixture swaps in the client and the bridge before it
 * starts the game, because the hub already sends a request during start-up. The network time and
 * the player's data are static and outlive a hub. Tests without the fixture check the reply
 * parser, the message queue, the scripted client and the real client's address check by
 * themselves.
 */
#include "services/SDKManager.h"

#include <gtest/gtest.h>

#include <thread>

#include "battle/interface/KUI_HintPanel.h"
#include "board/NewCompositeManager.h"
#include "data/PlayerDate.h"
#include "engine/core/DateTime.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Http.h"
#include "engine/platform/PlatformBridge.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/ABUIManagerDepend.h"
#include "meta/TaskManager.h"
#include "services/PlatformClasses.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

constexpr const char* kTimeUrl = "https://time.test/now";

// A request that was answered, whatever its status: ok stays true even for a 503, so the hub has
// to look at the status as well. A request that got no answer is produced with Fail instead.
HttpResponse Body(const std::string& body, long status = 200) {
    HttpResponse reply;
    reply.ok = true;
    reply.status = status;
    reply.body = body;
    return reply;
}

// A reply of the time service for a whole second since 1970.
std::string TimeReply(int64_t seconds) {
    // For 1600000000 this gives "t=1600000000123=". The parser keeps the ten digits after the
    // first equals sign and drops the 123, so the clock reads 1600000000000 ms. The argument must
    // have ten digits for this to work.
    return "t=" + std::to_string(seconds) + "123=";
}

class SDKManagerTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        auto http = std::make_unique<ScriptedHttpClient>();
        // The raw pointer is taken before the move, since the unique_ptr is empty afterwards. It
        // stays usable as long as Http keeps this client installed.
        http_ = http.get();
        Http::Use(std::move(http));
        PlatformBridge::Use(std::make_unique<PlatformBridge>());
        PlatformClasses::InstallDesktop(PlatformBridge::Current(), "");
        Settings::Set("time.url", kTimeUrl);
        // The time is static and would otherwise carry over from the test before.
        SDKManager::Synchronised_time = 0;
        // The game's own hub, on the main scene with the panels it opens; its start-up request and the
        // root object's are answered ("no reply") before the test begins.
        StartGame();
        hub = SDKManager::Instance();
        ASSERT_NE(hub, nullptr);
        RunFrames(2);
        // Start-up warnings are dropped so that tests can count their own. The hub itself still
        // remembers that its last requests failed, and it logs only the first failure of an
        // outage; a test that expects a warning therefore needs a good reply first.
        Log().Clear();
    }
    // Sends a platform message the way the platform does, and lets it arrive.
    void Message(const std::string& method, BridgeArg arg = std::nullopt) {
        PlatformBridge::SendMessage(SDKManager::kObjectName, method, std::move(arg));
        RunFrames(1);
    }
    // Filters the calls recorded by the bridge by method name, keeping their order. It returns
    // copies, so a later ClearCalls does not affect the result.
    std::vector<PlatformBridge::Call> CallsOf(const std::string& method) const {
        std::vector<PlatformBridge::Call> found;
        for (const auto& call : PlatformBridge::Current().Calls()) {
            if (call.method == method) found.push_back(call);
        }
        return found;
    }

    ScriptedHttpClient* http_ = nullptr;
    SDKManager* hub = nullptr;
};

}  // namespace

TEST(NetworkTimeReply, KeepsTheFirstTenDigitsOfTheTextAfterTheFirstEqualsSign) {
    struct Case {
        const char* reply;
        std::optional<int64_t> milliseconds;
        const char* why;
    };
    // Anything before the first equals sign is ignored, even nothing at all, and a second one ends
    // the text. So "t=16000=00000000" leaves just 16000, five characters, and counts as too short
    // although more digits follow. "t=16000x0000123" is long enough, but its first ten characters
    // contain an x. A minus sign is no digit either, so a negative time cannot get through.
    const Case cases[] = {
        {"t=1600000000123", 1600000000000, ""},
        {"time=1600000000999=ignored=too", 1600000000000, ""},
        {"=1600000000", 1600000000000, ""},
        {"t=160000000", std::nullopt, "shorter than 10 digits"},
        {"t=16000=00000000", std::nullopt, "shorter than 10 digits"},
        {"t=16000x0000123", std::nullopt, "not digits"},
        {"t=-600000000123", std::nullopt, "not digits"},
        {"1600000000123", std::nullopt, "no '='"},
        {"", std::nullopt, "no '='"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(SDKManager::ParseNetworkTimeReply(c.reply, &why), c.milliseconds) << c.reply;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.reply << ": " << why;
    }
}

TEST_F(SDKManagerTest, AReplyStepsTheClockToItsWholeSecondAndRunsTheAction) {
    int actions = 0;
    hub->ATC = [&actions] { ++actions; };
    http_->SetReply(kTimeUrl, Body(TimeReply(1600000000)));
    hub->SNTIME();
    EXPECT_EQ(SDKManager::Synchronised_time, 0) << "the reply arrives on the main thread at the next frame";
    // webClient is non-zero while a request is under way and returns to 0 once its reply has been
    // handled.
    EXPECT_NE(hub->webClient, 0);
    RunFrames(1);
    EXPECT_EQ(SDKManager::Synchronised_time, 1600000000000);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(hub->webClient, 0);
}

TEST_F(SDKManagerTest, ALateReplyOfAnOlderRequestNeverMovesTheClockBack) {
    // While held, the client answers nothing by itself; requests pile up until the test releases
    // or fails them by id, which allows replies out of order.
    http_->Hold(true);
    int actions = 0;
    hub->ATC = [&actions] { ++actions; };
    hub->SNTIME();
    hub->SNTIME();
    // A copy of the list, so the ids stay valid after the first release changes the client's own
    // list.
    const auto pending = http_->Pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_TRUE(pending[0].request.httpsOnly);
    EXPECT_EQ(pending[0].request.maxBodyBytes, SDKManager::kMaxReplyBytes);
    // The newer request answers first; the older one's reply arrives after it.
    ASSERT_TRUE(http_->Release(pending[1].id, Body(TimeReply(1700000000))));
    RunFrames(1);
    ASSERT_TRUE(http_->Release(pending[0].id, Body(TimeReply(1600000000))));
    RunFrames(1);
    EXPECT_EQ(SDKManager::Synchronised_time, 1700000000000);
    // The outdated reply is dropped as a whole: it neither moves the clock nor runs the action a
    // second time.
    EXPECT_EQ(actions, 1);
}

TEST_F(SDKManagerTest, ABadReplyIsLoggedOnceAndChangesNothing) {
    struct Case {
        std::optional<HttpResponse> reply;  // nullopt: the request fails
        const char* reason;
    };
    const Case cases[] = {{std::nullopt, "no reply"},
                          {Body(TimeReply(1700000000), 503), "status 503"},
                          {Body(std::string(SDKManager::kMaxReplyBytes + 1, '1')), "larger than 4096 bytes"},
                          {Body("t=soon"), "shorter than 10 digits"},
                          {Body("no equals sign"), "no '='"}};
    // One good reply gives the clock a known value and ends the outage left from start-up, without
    // which the first failure below would go unlogged. Holding starts afterwards, so the requests
    // in the loop wait for the test's own answers.
    http_->SetReply(kTimeUrl, Body(TimeReply(1600000000)));
    hub->SNTIME();
    RunFrames(1);
    http_->Hold(true);
    for (const Case& c : cases) {
        Log().Clear();
        int actions = 0;
        hub->ATC = [&actions] { ++actions; };
        // Two failures in a row must produce one warning between them, which is why the count
        // below is 1 and not 2.
        for (int request = 0; request < 2; ++request) {
            hub->SNTIME();
            // The newest request is the last in the list, so back() is the one SNTIME has just
            // started.
            const int32_t id = http_->Pending().back().id;
            if (c.reply) {
                http_->Release(id, *c.reply);
            } else {
                http_->Fail(id, "no reply");
            }
            RunFrames(1);
        }
        EXPECT_EQ(SDKManager::Synchronised_time, 1600000000000) << c.reason;
        EXPECT_EQ(actions, 0) << c.reason;
        EXPECT_EQ(Log().Count(LogLevel::Warning), 1) << c.reason;
        EXPECT_TRUE(Log().Has(LogLevel::Warning, c.reason)) << c.reason;
        // A good reply ends the outage: the next failure is news again.
        hub->SNTIME();
        http_->Release(http_->Pending().back().id, Body(TimeReply(1600000000)));
        RunFrames(1);
    }
}

TEST_F(SDKManagerTest, APlainHttpTimeAddressIsRefused) {
    // A good reply first: the start-up's failures were logged already.
    http_->SetReply(kTimeUrl, Body(TimeReply(1500000000)));
    hub->SNTIME();
    RunFrames(1);
    SDKManager::Synchronised_time = 0;
    Settings::Set("time.url", "http://time.test/now");
    // A valid answer is scripted for the plain address too. If the hub did send the request, the
    // clock would move, so a time of 0 shows that it was refused.
    http_->SetReply("http://time.test/now", Body(TimeReply(1600000000)));
    hub->SNTIME();
    RunFrames(1);
    EXPECT_EQ(SDKManager::Synchronised_time, 0);
    EXPECT_TRUE(Log().Has(LogLevel::Warning, "only https"));
}

TEST_F(SDKManagerTest, WithoutATimeAddressTheDesktopGameTakesTheDeviceClockAtTheNextFrame) {
    Settings::Set("time.url", "");
    const int requests = http_->RequestCount();
    // The comparison is exact to the millisecond, so it holds only while the world's clock stands
    // at this moment, which is 1773480600000 ms since 1970.
    const int64_t device = DateTime(2026, 3, 14, 9, 30, 0, DateTimeKind::Utc).ToUnixMilliseconds();
    // Without the desktop switch nothing happens: the time stays 0 and no action runs. With it,
    // the device clock is used, but like a server reply it arrives at the next frame and not
    // inside SNTIME. Neither round may send a request.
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
    EXPECT_EQ(http_->RequestCount(), requests);
}

TEST_F(SDKManagerTest, OnTheDesktopAConfiguredAddressIsUsedWhileItAnswersAndTheDeviceClockWhenItDoesNot) {
    SDKManager::deviceClockWithoutServer = true;
    const int64_t device = DateTime(2026, 3, 14, 9, 30, 0, DateTimeKind::Utc).ToUnixMilliseconds();
    http_->SetReply(kTimeUrl, Body(TimeReply(1600000000)));
    hub->SNTIME();
    RunFrames(1);
    EXPECT_EQ(SDKManager::Synchronised_time, 1600000000000);
    // The server now answers with an error, so the hub falls back to the device clock and still
    // logs the failure. The device time lies after the server time used before, so this step moves
    // the clock forward.
    http_->SetReply(kTimeUrl, Body("", 500));
    hub->SNTIME();
    RunFrames(1);
    EXPECT_EQ(SDKManager::Synchronised_time, device);
    EXPECT_TRUE(Log().Has(LogLevel::Warning, "status 500"));
}

TEST_F(SDKManagerTest, AsksEveryThirtySecondsOfScaledTimeAndNeverAtScaleZero) {
    // The offline-reward check asks for the time 0.2 s after start; the count starts after it.
    RunSeconds(0.3);
    const int before = http_->RequestCount();
    // This brings the time since start to about 29.9 s, just short of the interval. The next 0.2 s
    // crosses 30 s, and a further 30 s crosses 60 s.
    RunSeconds(29.6);
    EXPECT_EQ(http_->RequestCount(), before);
    RunSeconds(0.2);
    EXPECT_EQ(http_->RequestCount(), before + 1);
    RunSeconds(30.0);
    EXPECT_EQ(http_->RequestCount(), before + 2);
    // At scale 0 no scaled time passes, so two minutes bring no request. At scale 2, 15.1 s count
    // as 30.2 s and are enough for one more.
    Time::SetTimeScale(0.0f);
    RunSeconds(120.0);
    EXPECT_EQ(http_->RequestCount(), before + 2);
    Time::SetTimeScale(2.0f);
    RunSeconds(15.1);
    EXPECT_EQ(http_->RequestCount(), before + 3);
}

TEST_F(SDKManagerTest, WithoutNetworkNoRequestStartsAndTheGateStaysClosed) {
    http_->SetReply(kTimeUrl, Body(TimeReply(1600000000)));
    Device().SetReachability(NetworkReachability::NotReachable);
    const int requests = http_->RequestCount();
    hub->SNTIME();
    RunFrames(1);
    EXPECT_EQ(http_->RequestCount(), requests);
    EXPECT_EQ(SDKManager::Synchronised_time, 0);
    // CheckServerTime returns true when the gate is closed, that is, when there is no usable time.
    // Here the clock is still 0 because SNTIME started no request.
    EXPECT_TRUE(TaskManager::m_Instance()->CheckServerTime());
    Device().SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    hub->SNTIME();
    RunFrames(1);
    EXPECT_FALSE(TaskManager::m_Instance()->CheckServerTime());
    // Reachability lost again closes the gate even with a network time.
    Application::OverrideReachability(NetworkReachability::NotReachable);
    EXPECT_TRUE(TaskManager::m_Instance()->CheckServerTime());
    Application::OverrideReachability(std::nullopt);
}

TEST_F(SDKManagerTest, StartUpSendsTheLoadAndActiveEventsThenAsksForTheTime) {
    // A hub of its own, so its first frame is the test's.
    Object::DestroyImmediate(hub->GetGameObject());
    hub = GameObject::Create(SDKManager::kObjectName)->AddComponent<SDKManager>();
    const int before = http_->RequestCount();
    // These values have to be set before the new hub's first frame, because that is when its
    // start-up events are sent. The stored 1 goes out as "event_login 2".
    PlayerDate::isEventValueFirstStartGame = true;
    PlayerDate::mEventValueOpenEveryDay = true;
    PlayerDate::mEventValueOpenGame = 1;
    PlatformBridge::Current().ClearCalls();
    RunFrames(1);
    std::vector<std::string> sent;
    for (const auto& call : PlatformBridge::Current().Calls()) {
        // Puts two kinds of bridge call into one list so their relative order can be checked:
        // channel events by their JSON, counted events by name, followed by a space and the label
        // if there is one.
        if (call.method == "SendHEEvent") sent.push_back(call.args.at(0).value_or(""));
        if (call.method == "OnEvent")
            sent.push_back(call.args.at(0).value_or("") + (call.args.at(1) ? " " + *call.args.at(1) : ""));
    }
    const std::vector<std::string> expected = {R"({"_ac_type": "user_load","step": 1})",
                                               R"({"_ac_type": "user_active"})",
                                               "Process_1_Open",
                                               "Firstday_Twice",
                                               "event_login 2",
                                               "event_login2"};
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(http_->RequestCount(), before + 1);
    // The flag is used up by this start, so the daily events are not sent again for it.
    EXPECT_FALSE(PlayerDate::mEventValueOpenEveryDay);
    EXPECT_EQ(hub->mCurLoadPanleType, LoadPanelType::eLoad);
}

TEST_F(SDKManagerTest, PlatformMessagesReachTheirTargetsByName) {
    Message("mChatCallBreak", std::string(R"({"a":1})"));
    EXPECT_EQ(hub->mChatName, R"({"a":1})");
    Message("GetGameEnergyConRate", std::string(R"({"vit":5})"));
    EXPECT_EQ(hub->getGameString, R"({"vit":5})");
    PlayerDate::isPushEnterGame = false;
    Message("PushCallBack");
    EXPECT_TRUE(PlayerDate::isPushEnterGame);
    // PalyReward has to come before PlayVideoFailed: it stores the video name that the failure
    // line then prints.
    Message("PalyReward", std::string("video-7"));
    EXPECT_TRUE(hub->IsPause);
    EXPECT_EQ(hub->mVideoName, "video-7");
    Settings::Set("ads.slotId", "4020715338624457");
    Message("PlayVideoFailed");
    EXPECT_TRUE(Log().Has(LogLevel::Info,
                          "_strType:FailedRewardAd_gdt_strSoltId:4020715338624457_strSoltName：video-7"));
    Message("gainCdkeyCallBreak", std::string(R"({"activity":{"name":"活动3"}})"));
    EXPECT_EQ(hub->CdkeyId, R"({"activity":{"name":"活动3"}})");
    EXPECT_EQ(PlayerDate::mPlayLevel, 1) << "gainCdkeyCallBreak stores and grants nothing";
    // These names are known but have no effect, so unlike an unknown name they must not cause a
    // warning.
    for (const char* ignored : {"GetRankingSelf", "LoadVideoToPlay", "CDKEY"}) {
        Log().Clear();
        Message(ignored, std::string("x"));
        EXPECT_EQ(Log().Count(LogLevel::Warning), 0) << ignored;
    }
}

TEST_F(SDKManagerTest, AnUnknownMessageOrAnOversizedArgumentIsLoggedAndDropped) {
    struct Case {
        const char* method;
        size_t argBytes;
        const char* logged;
    };
    // The limit is 4096 bytes, so the second row sends 4097. Such an argument is dropped whole and
    // not cut to size, which is why mChatName stays empty.
    const Case cases[] = {{"DeleteEverything", 1, "unknown method 'DeleteEverything'"},
                          {"mChatCallBreak", SDKManager::kMaxMessageBytes + 1, "larger than 4096 bytes"}};
    for (const Case& c : cases) {
        Log().Clear();
        Message(c.method, std::string(c.argBytes, 'x'));
        EXPECT_EQ(Log().Count(LogLevel::Warning), 1) << c.method;
        EXPECT_TRUE(Log().Has(LogLevel::Warning, c.logged)) << c.method;
        EXPECT_EQ(hub->mChatName, "") << c.method;
    }
}

TEST_F(SDKManagerTest, DownCallBackTakesDigitsOnlyAndNeverMovesTheTimeBack) {
    int actions = 0;
    hub->ATC = [&actions] { ++actions; };
    Message("DownCallBack", TimeReply(1700000000));
    EXPECT_EQ(SDKManager::Synchronised_time, 1700000000000);
    Message("DownCallBack", TimeReply(1600000000));
    EXPECT_EQ(SDKManager::Synchronised_time, 1700000000000);
    // The text after the equals sign has exactly ten characters, so it is refused for its x and
    // not for its length.
    Message("DownCallBack", std::string("t=17000000x0="));
    EXPECT_EQ(SDKManager::Synchronised_time, 1700000000000);
    EXPECT_EQ(actions, 0) << "DownCallBack runs no action";
}

TEST(PlatformMessages, AreHeldUntilTheHubExists) {
    PlatformBridge::SendMessage(SDKManager::kObjectName, "mChatCallBreak", std::string("early"));
    // Takes the message out of the main-thread queue. As nobody is registered under that name yet,
    // it moves to the held list, where HeldCount sees it.
    MainThread::RunPending();
    EXPECT_EQ(PlatformBridge::HeldCount(), 1u);
    std::string got;
    // Registering a receiver delivers the held messages at once, without another run of the queue.
    PlatformBridge::SetReceiver(
        SDKManager::kObjectName,
        [&got](const std::string& method, const BridgeArg& arg) { got = method + ":" + *arg; });
    EXPECT_EQ(got, "mChatCallBreak:early");
    EXPECT_EQ(PlatformBridge::HeldCount(), 0u);
}

TEST(PlatformMessages, SentFromAnotherThreadArriveOnTheMainThreadInOrder) {
    std::vector<std::string> got;
    const std::thread::id main = std::this_thread::get_id();
    bool onMain = true;
    PlatformBridge::SetReceiver("Hub", [&](const std::string& method, const BridgeArg&) {
        // Combined with its old value, so a single delivery on another thread leaves it false for
        // good. The vector needs no lock as long as the handler runs on this thread.
        onMain = onMain && std::this_thread::get_id() == main;
        got.push_back(method);
    });
    std::thread platform([] {
        for (int i = 0; i < 50; ++i)
            PlatformBridge::SendMessage("Hub", "m" + std::to_string(i), std::nullopt);
    });
    // Joining first makes sure that all 50 messages are queued before the queue is run.
    platform.join();
    MainThread::RunPending();
    ASSERT_EQ(got.size(), 50u);
    EXPECT_EQ(got.front(), "m0");
    EXPECT_EQ(got.back(), "m49");
    EXPECT_TRUE(onMain);
}

TEST(ScriptedHttp, RepliesReleasedFromAnotherThreadCompleteOnTheMainThreadInReleaseOrder) {
    ScriptedHttpClient http;
    http.Hold(true);
    std::vector<std::string> done;
    for (const char* url : {"https://a.test/", "https://b.test/", "https://c.test/"})
        http.Get(url,
                 [&done, url](const HttpResponse& reply) { done.push_back(std::string(url) + reply.body); });
    const auto pending = http.Pending();
    ASSERT_EQ(pending.size(), 3u);
    // Released in the order third, first, second, and the callbacks must follow that order and not
    // the order of the requests. The failed request still gets its callback, with an empty body,
    // so its entry is the bare address.
    std::thread worker([&] {
        http.Release(pending[2].id, Body("3"));
        http.Fail(pending[0].id, "timed out");
        http.Release(pending[1].id, Body("2"));
    });
    worker.join();
    EXPECT_FALSE(http.Release(pending[1].id, Body("again"))) << "a request is answered once";
    EXPECT_TRUE(done.empty());
    MainThread::RunPending();
    EXPECT_EQ(done, (std::vector<std::string>{"https://c.test/3", "https://a.test/", "https://b.test/2"}));
}

TEST_F(SDKManagerTest, GiftCodesGrantByActivityNameOnceAndNeverLowerProgress) {
    struct Case {
        const char* activity;
        int32_t startLevel;
        const char* startCoins;
        int32_t level;
        const char* coins;
    };
    // A grant raises level and coins to the table's values and does not add to them: 500 coins
    // become 88000, not 88500. Whatever is already higher stays, so level 25 with 99999999 coins
    // is unchanged by a grant of level 10 and 88000.
    const Case cases[] = {
        {"活动3", 1, "500", 10, "88000"},
        {"活动4", 5, "0", 20, "188000"},
        {"活动5", 1, "0", 30, "666000"},
        {"活动6", 1, "0", 40, "888000"},
        {"活动7", 1, "0", 55, "1200000"},
        {"活动8", 1, "0", 70, "2200000"},
        {"活动3", 25, "99999999", 25, "99999999"},  // a grant below the player's progress lowers nothing
        {"活动9", 3, "7", 3, "7"},                  // not in the table: nothing
    };
    int code = 0;
    for (const Case& c : cases) {
        PlayerDate::mPlayLevel = c.startLevel;
        PlayerDate::mCoinCount = c.startCoins;
        // Each reply gets its own code id, because an id that was paid before is refused. Without
        // this the second row for 活动3 would pass without testing the comparison.
        const std::string reply =
            R"({"activity":{"id":"a","name":")" + std::string(c.activity) +
            R"(","beginTime":1,"endTime":2,"status":"on"},"exchangeCode":{"id":"code-)" +
            std::to_string(++code) + R"(","use":true}})";
        Message("CDKEYCallBack", reply);
        EXPECT_EQ(PlayerDate::mPlayLevel, c.level) << c.activity;
        EXPECT_EQ(PlayerDate::mCoinCount, c.coins) << c.activity;
        // The reply is kept in codeInfo even if its activity grants nothing, as the 活动9 row shows.
        ASSERT_TRUE(hub->codeInfo.activity.has_value()) << c.activity;
        EXPECT_EQ(hub->codeInfo.activity->name, c.activity);
    }
    EXPECT_TRUE(ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_QuitPanel"));
    EXPECT_EQ(PlayerPrefs::GetInt("GameLevelKey"), 1);
    for (int32_t level : NewCompositeManager::m_Instance()->itemMaxLevelAry)
        EXPECT_EQ(level, 35);
    EXPECT_EQ(PlayerDate::playjianTaLevel, 35);
}

TEST_F(SDKManagerTest, AnExchangeCodeIsPaidOnceEvenAfterARestart) {
    const std::string reply = R"({"activity":{"name":"活动4"},"exchangeCode":{"id":"X-1"}})";
    Message("CDKEYCallBack", reply);
    EXPECT_EQ(PlayerDate::mCoinCount, "188000");
    // Level and coins are set below what the code grants, so a second payment would show.
    PlayerDate::mCoinCount = "5";
    PlayerDate::mPlayLevel = 2;
    Message("CDKEYCallBack", reply);
    EXPECT_EQ(PlayerDate::mCoinCount, "5");
    EXPECT_EQ(PlayerDate::mPlayLevel, 2);
    EXPECT_TRUE(Log().Has("paid already"));
    // A new hub (the next run) reads the paid ids back.
    Object::DestroyImmediate(hub->GetGameObject());
    hub = GameObject::Create(SDKManager::kObjectName)->AddComponent<SDKManager>();
    // No frame runs after the new hub is created, so the paid ids must be available without one.
    EXPECT_EQ(hub->PaidExchangeCodes().count("X-1"), 1u);
}

TEST_F(SDKManagerTest, ABadGiftCodeReplyGrantsNothing) {
    struct Case {
        std::string reply;
        const char* logged;
    };
    // The rows go from text that is no JSON object to objects lacking a part or holding the wrong
    // type. A reply with a valid activity but no code id is refused too, since payments are
    // remembered by that id. 活动4 would raise the 3 coins to 188000, so any grant would be noticed.
    const Case cases[] = {{"not json", "not a JSON object"},
                          {"[1,2]", "not a JSON object"},
                          {R"({"exchangeCode":{"id":"1"}})", "no activity"},
                          {R"({"activity":{"name":"活动4"}})", "no usable exchange code id"},
                          {R"({"activity":{"name":7},"exchangeCode":{"id":"2"}})", "wrong type"},
                          {std::string(SDKManager::kMaxMessageBytes + 1, '{'), "larger than 4096 bytes"}};
    for (const Case& c : cases) {
        Log().Clear();
        PlayerDate::mCoinCount = "3";
        Message("CDKEYCallBack", c.reply);
        EXPECT_EQ(PlayerDate::mCoinCount, "3") << c.logged;
        EXPECT_TRUE(Log().Has(LogLevel::Warning, c.logged)) << c.logged;
    }
}

TEST_F(SDKManagerTest, AudioShutThenAudioUpRestoresTheMuteThatWasInForce) {
    // AudioShut always mutes, but AudioUp returns to the earlier setting. A player who had sound
    // off must not get it back, which is the second round.
    for (bool muted : {false, true}) {
        PlayerDate::mIsMute = muted;
        hub->AudioShut();
        EXPECT_TRUE(PlayerDate::mIsMute) << muted;
        hub->AudioUp();
        EXPECT_EQ(PlayerDate::mIsMute, muted) << muted;
    }
}

TEST_F(SDKManagerTest, ChangeTimeScaleFreezesAndMutesUntilTheResume) {
    Time::SetTimeScale(1.5f);
    PlayerDate::mIsMute = false;
    Message("PalyReward", std::string("v"));
    Message("ChangeTimeScale");
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(PlayerDate::mIsMute);
    EXPECT_TRUE(hub->TimeScalePaused());
    // The game is already frozen when this pause arrives. The saved scale must survive it: if the
    // current 0 were stored over the 1.5, the resume would leave the game standing still.
    World::Current().SendApplicationPause(true);
    World::Current().SendApplicationPause(false);
    EXPECT_EQ(Time::TimeScale(), 1.5f);
    EXPECT_FALSE(PlayerDate::mIsMute);
    EXPECT_FALSE(hub->IsPause);
    EXPECT_FALSE(hub->TimeScalePaused());
}

TEST_F(SDKManagerTest, TipsShowsTheRedToastAndCountsItWithoutReopeningTheHintPanel) {
    PlatformBridge::Current().ClearCalls();
    hub->Tips(TipsType::Tips_ClickTaskBtn, "网络连接失败，请重试！");
    ASSERT_NE(KUI_HintPanel::Current(), nullptr);
    EXPECT_TRUE(ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_HintPanel"));
    // The hint panel is still open from the first call, yet this tip has to be counted as well, so
    // two OnEvent calls are expected, each with the name of its tip type as label.
    hub->Tips(TipsType::Tips_PlayVideoFailed, "x");
    const auto counted = CallsOf("OnEvent");
    ASSERT_EQ(counted.size(), 2u);
    EXPECT_EQ(counted[0].args.at(1), std::optional<std::string>("Tips_ClickTaskBtn"));
    EXPECT_EQ(counted[1].args.at(1), std::optional<std::string>("Tips_PlayVideoFailed"));
}

TEST_F(SDKManagerTest, TheLoadPanelContextFollowsTheVideoNameCalls) {
    struct Case {
        std::function<void(SDKManager&)> call;
        LoadPanelType type;
    };
    const Case cases[] = {
        {[](SDKManager& h) { h.StartEnterGameVideoName(); }, LoadPanelType::eEnterGame},
        {[](SDKManager& h) { h.StartCompoundGameVideoName(); }, LoadPanelType::eCompoundGame},
        {[](SDKManager& h) { h.StartGameVideoName(); }, LoadPanelType::eGameVideo},
        {[](SDKManager& h) { h.EndGameVideoName(); }, LoadPanelType::eEndGame}};
    // The hub is not reset between rows, so each call has to replace the type left by the one
    // before.
    for (const Case& c : cases) {
        c.call(*hub);
        EXPECT_EQ(hub->mCurLoadPanleType, c.type);
    }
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
    // Even a refused address gets its callback, with ok false, and it comes through the
    // main-thread queue like other replies, so the queue must run before the result is checked.
    MainThread::RunPending();
    EXPECT_TRUE(answered);
    EXPECT_FALSE(got.ok);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "non-web address"));
}

/*
 * Drives AnalyzeManager and compares the JSON text that reaches the channel bridge, character for
 * character. The fixture installs a fresh bridge, initialises the manager against it and fixes the
 * network time, so a test calls one method and then reads what was handed over. HEEvent's value
 * typing and escaping are tested directly, with no manager involved, and one plain test runs the
 * manager against a bridge that has no class registered. Readiness flags, the debug switch and the
 * network time are static members of PlayerDate and SDKManager, so a test has to set the ones it
 * depends on before it acts.
 */
#include "services/AnalyzeManager.h"

#include <gtest/gtest.h>

#include "data/PlayerDate.h"
#include "engine/platform/PlatformBridge.h"
#include "services/PlatformClasses.h"
#include "services/SDKManager.h"
#include "support/EngineWorld.h"

using namespace engine;

namespace {

// The channel bridge as a recorder: every SendHEEvent's two texts, in order.
class AnalyzeManagerTest : public EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        PlatformBridge::Use(std::make_unique<PlatformBridge>());
        PlatformBridge::Current().AddClass(PlatformClasses::kChannelManager,
                                           {{"SendHEEvent",
                                             [this](const std::vector<BridgeArg>& args) -> BridgeArg {
                                                 // at() throws when an argument is absent, so a call
                                                 // must pass two arguments even when there is no
                                                 // extra text. The first is flattened to an empty
                                                 // text if it is missing, while the second stays
                                                 // optional, which lets a test tell "no extra" from
                                                 // an empty one.
                                                 sent.emplace_back(args.at(0).value_or(""), args.at(1));
                                                 return std::nullopt;
                                             }},
                                            {"GetUserUdid", [](const std::vector<BridgeArg>&) -> BridgeArg {
                                                 // A fixed user id makes session ids predictable:
                                                 // they begin with udid-42 and go on with the network
                                                 // time.
                                                 return std::string("udid-42");
                                             }}});
        analytics = AnalyzeManager::m_Instance();
        // Init has to come after AddClass. When it finds no channel class it logs an error and
        // later events are lost, which is what AnalyzeManagerWithoutBridge checks.
        analytics->Init({});
        SDKManager::Synchronised_time = 1700000000000;
    }
    // The first text of the latest event. The empty check matters because back() on an empty
    // vector is undefined; with nothing sent, a search in the result simply fails.
    std::string Main() const { return sent.empty() ? std::string() : sent.back().first; }

    AnalyzeManager* analytics = nullptr;
    std::vector<std::pair<std::string, BridgeArg>> sent;
};

}  // namespace

// TypedValue receives plain text and decides from its content whether it goes out as a number, a
// literal, a nested JSON value or a quoted string.
TEST(HEEventValues, ATextIsTypedByItsContent) {
    struct Case {
        std::optional<std::string> text;
        const char* json;
    };
    // Plain decimals pass unquoted, but a leading zero (007) or an exponent (1e5) makes the text a
    // string. Arrays and objects are parsed and written again, which is why "[1, 2]" loses its
    // space; if parsing fails, the whole text is quoted instead. Text already in single or double
    // quotes comes out with one pair of double quotes. No text at all gives null, the same as the
    // word null, whereas an empty text gives an empty string.
    const Case cases[] = {{"1", "1"},
                          {"0", "0"},
                          {"-2", "-2"},
                          {"100.5", "100.5"},
                          {"007", R"("007")"},
                          {"1e5", R"("1e5")"},
                          {"true", "true"},
                          {"false", "false"},
                          {"null", "null"},
                          {std::nullopt, "null"},
                          {"", R"("")"},
                          {"[1, 2]", "[1,2]"},
                          {R"({"a": "b"})", R"({"a":"b"})"},
                          {"[not json", R"("[not json")"},
                          {"[not json]", R"("[not json]")"},
                          {"'quoted'", R"("quoted")"},
                          {R"("quoted")", R"("quoted")"},
                          {"没有网络", R"("没有网络")"},
                          {"reward_video", R"("reward_video")"}};
    for (const Case& c : cases)
        EXPECT_EQ(HEEvent::TypedValue(c.text), c.json) << c.text.value_or("(none)");
}

TEST(HEEventValues, QuotesBackslashesAndControlCharactersAreEscaped) {
    HEEvent event;
    // A hex escape in C++ takes in all hex digits that follow it, so \x01 has to stay at the end
    // of the literal: with a b after it, it would become the single character 0x1b.
    event.Value("name", "a\"b\\c\nd\te\x01").Int("n", 3);
    EXPECT_EQ(event.ToText(), R"({"name": "a\"b\\c\nd\te\u0001","n": 3})");
}

// Whole texts are compared, so a changed field order, a number that becomes quoted or a different
// space fails the row. The stage events carry their details in the second argument; the other
// families put everything in the first and pass no second text.
TEST_F(AnalyzeManagerTest, EachEventFamilyWritesItsFieldsInOrderWithTheirTypes) {
    struct Case {
        std::function<void(AnalyzeManager&)> send;
        const char* main;
        std::optional<std::string> extra;
    };
    PlayerDate::isRewardAdReady = true;
    const Case cases[] = {
        {[](AnalyzeManager& a) { a.User_Active(1); }, R"({"_ac_type": "user_active"})", std::nullopt},
        {[](AnalyzeManager& a) { a.User_Active(0); }, R"({"_ac_type": "user_active","gofront": 1})",
         std::nullopt},
        {[](AnalyzeManager& a) { a.User_Load("200"); }, R"({"_ac_type": "user_load","step": 200})",
         std::nullopt},
        {[](AnalyzeManager& a) { a.User_Guid("7"); }, R"({"_ac_type": "user_guid","step": 7})", std::nullopt},
        {[](AnalyzeManager& a) { a.UserLevelUp(4, 5); }, R"({"_ac_type": "lvl_up","lv1": 4,"lv2": 5})",
         std::nullopt},
        {[](AnalyzeManager& a) { a.Level_Start("p1", 3, "1|2", "", 0, 1); },
         R"({"_ac_type": "useraction_unknown_category","category": "stage","sub_category": "stage_start"})",
         R"({"play_id": "p1","current_stage": 3,"soilder_level": "1|2","front_buff": "","is_restart": 0,"is_adjust": 1})"},
        {[](AnalyzeManager& a) { a.Level_Over("p1", 1, 45, 900, 2, 0); },
         R"({"_ac_type": "useraction_unknown_category","category": "stage","sub_category": "stage_end"})",
         R"({"play_id": "p1","result": 1,"stage_time": 45,"score": 900,"super_solider_times": 2,"is_retry": 0})"},
        {[](AnalyzeManager& a) { a.AdsSceneExpose("主", "副"); },
         R"({"_ac_type": "ad_monetization_show","category": "app_action","sub_category": "ad_feature_expose","main_feature": "主","sub_feature": "副"})",
         std::nullopt},
        {[](AnalyzeManager& a) { a.AdsSceneClick("主", "副", "0"); },
         R"({"_ac_type": "ad_monetization_show","category": "app_action","sub_category": "ad_feature_click","main_feature": "主","sub_feature": "副","error_code": 0})",
         std::nullopt},
        {[](AnalyzeManager& a) { a.AdsExposure("m", "s", "货币", "金币", "3"); },
         R"({"_ac_type": "ad_monetization_show","category": "app_action","sub_category": "ad_button_expose","main_scene": "m","sub_scene": "s","ad_state": 1,"error_code": 0,"reward_type": "货币","reward_name": "金币","reward_num": 3})",
         std::nullopt},
        {[](AnalyzeManager& a) { a.AdsClick("m", "s", "id9", "t", "n", "1", "0", "没有网络"); },
         R"({"_ac_type": "ad_monetization_show","category": "app_action","sub_category": "ad_button_click","main_scene": "m","sub_scene": "s","ad_session_id": "id9","ad_state": 0,"reward_type": "t","reward_name": "n","reward_num": 1,"error_code": "没有网络"})",
         std::nullopt},
        {[](AnalyzeManager& a) { a.AdsVideoStart("m", "s", "id9", "t", "n", "1", "null"); },
         R"({"_ac_type": "ad_monetization_show","category": "app_action","sub_category": "ad_start","main_scene": "m","sub_scene": "s","reward_type": "t","reward_name": "n","reward_num": 1,"ad_session_id": "id9","ad_type": "reward_video","ad_source": null})",
         std::nullopt},
        {[](AnalyzeManager& a) { a.AdsVideoClose("m", "s", "id9", "t", "n", "1", "src", "0", "2"); },
         R"({"_ac_type": "ad_monetization_show","category": "app_action","sub_category": "ad_close","main_scene": "m","sub_scene": "s","reward_type": "t","reward_name": "n","reward_num": 1,"ad_session_id": "id9","ad_type": "reward_video","ad_result": 0,"error_code": 2})",
         std::nullopt},
        {[](AnalyzeManager& a) { a.AdsVideoReward("m", "s", "id9", "t", "n", "1", "null", "1", "1"); },
         R"({"_ac_type": "ad_monetization_show","category": "app_action","sub_category": "get_reward","main_scene": "m","sub_scene": "s","reward_type": "t","reward_name": "n","reward_num": 1,"ad_session_id": "id9","ad_type": "reward_video","ad_source": null,"ad_result": 1,"get_reward": 1})",
         std::nullopt},
        {[](AnalyzeManager& a) { a.InterstitialStart("m", "s", "id9", "src"); },
         R"({"_ac_type": "ad_monetization_show","category": "app_action","sub_category": "ad_start","main_scene": "m","sub_scene": "s","ad_type": "interstitial","ad_session_id": "id9","ad_source": "src"})",
         std::nullopt},
        {[](AnalyzeManager& a) { a.InterstitialClose("m", "s", "id9", "1", "0"); },
         R"({"_ac_type": "ad_monetization_show","category": "app_action","sub_category": "ad_close","main_scene": "m","sub_scene": "s","ad_type": "interstitial","ad_session_id": "id9","ad_result": 1,"error_code": 0})",
         std::nullopt},
    };
    for (const Case& c : cases) {
        // AdsVideoClose lowers this flag, so it is raised again for each row. Otherwise the result
        // of a row could depend on which rows stand before it.
        PlayerDate::isRewardAdReady = true;
        sent.clear();
        c.send(*analytics);
        // Exactly one event per call is required. ASSERT also ends the test here, before sent[0]
        // is read from a vector that may be empty.
        ASSERT_EQ(sent.size(), 1u) << c.main;
        EXPECT_EQ(sent[0].first, c.main);
        EXPECT_EQ(sent[0].second, c.extra) << c.main;
    }
}

TEST_F(AnalyzeManagerTest, TheButtonExposureKeepsTheRewardedPlacementLoading) {
    struct Case {
        bool readyBefore;
        bool readyAfterLoad;
        const char* state;
        const char* error;
        int loads;
    };
    // ad_state reports readiness as it was before the load request, error_code as it is
    // afterwards. In the third row the ad is not ready, so ad_state is 0 and one load is asked
    // for; the load makes it ready at once, so error_code is 0 instead of 2. A ready ad asks for
    // no load.
    const Case cases[] = {{true, true, R"("ad_state": 1)", R"("error_code": 0)", 0},
                          {false, false, R"("ad_state": 0)", R"("error_code": 2)", 1},
                          {false, true, R"("ad_state": 0)", R"("error_code": 0)", 1}};
    for (const Case& c : cases) {
        bool ready = c.readyBefore;
        int loads = 0;
        // Both hooks refer to this round's local variables, so each round installs its own pair
        // before it calls AdsExposure.
        analytics->RewardedReady = [&ready] { return ready; };
        analytics->LoadRewarded = [&] {
            ++loads;
            ready = c.readyAfterLoad;
        };
        analytics->AdsExposure("m", "s", "t", "n", "1");
        EXPECT_NE(Main().find(c.state), std::string::npos) << Main();
        EXPECT_NE(Main().find(c.error), std::string::npos) << Main();
        EXPECT_EQ(loads, c.loads);
    }
}

TEST_F(AnalyzeManagerTest, TheClosesClearTheirReadinessAndAskForALoad) {
    int rewarded = 0, interstitial = 0;
    analytics->LoadRewarded = [&rewarded] { ++rewarded; };
    analytics->LoadInterstitial = [&interstitial] { ++interstitial; };
    PlayerDate::isRewardAdReady = true;
    PlayerDate::isInsertAdReady = true;
    analytics->AdsVideoClose("m", "s", "id", "t", "n", "1", "src", "0", "2");
    EXPECT_FALSE(PlayerDate::isRewardAdReady);
    // The rewarded close must leave the interstitial flag alone; each close clears its own flag
    // and calls its own load hook once.
    EXPECT_TRUE(PlayerDate::isInsertAdReady);
    analytics->InterstitialClose("m", "s", "id", "1", "0");
    EXPECT_FALSE(PlayerDate::isInsertAdReady);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(interstitial, 1);
}

// The id is the user id followed directly by the time in milliseconds, with no separator. Two
// calls at the same network time therefore give the same id, and moving the time on by 30000 ms
// gives a new one.
TEST_F(AnalyzeManagerTest, ASessionIdIsTheUserIdAndTheNetworkTimeAndStaysWithinOneInterval) {
    EXPECT_EQ(analytics->GetNewAdsId(), "udid-421700000000000");
    EXPECT_EQ(analytics->GetNewAdsId(), analytics->GetNewAdsId());
    SDKManager::Synchronised_time = 1700000030000;
    EXPECT_EQ(analytics->GetNewAdsId(), "udid-421700000030000");
}

// This test does without the fixture, so it installs its own empty bridge and sets the time
// itself. With no class to ask for a user id, the session id shrinks to the digits of the time,
// and User_Active must not even attempt a bridge call.
TEST(AnalyzeManagerWithoutBridge, EventsAreLostAndTheSessionIdIsTheTimeDigitsAlone) {
    LogCapture log;
    PlatformBridge::Use(std::make_unique<PlatformBridge>());
    AnalyzeManager* analytics = AnalyzeManager::m_Instance();
    analytics->Init({});
    EXPECT_TRUE(log.Has(LogLevel::Error, "no channel bridge"));
    SDKManager::Synchronised_time = 1700000000000;
    EXPECT_EQ(analytics->GetNewAdsId(), "1700000000000");
    analytics->User_Active(0);
    EXPECT_TRUE(PlatformBridge::Current().Calls().empty());
}

TEST_F(AnalyzeManagerTest, ABridgeCallThatRaisesIsLoggedAndTheGameGoesOn) {
    // Registered after Init, so the manager is already connected and the exception comes up during
    // the send itself. It must end as a log entry and not leave User_Active, or the test would
    // stop there.
    PlatformBridge::Current().AddClass(PlatformClasses::kChannelManager,
                                       {{"SendHEEvent", [](const std::vector<BridgeArg>&) -> BridgeArg {
                                             throw std::runtime_error("bridge down");
                                         }}});
    analytics->User_Active(1);
    EXPECT_TRUE(Log().Has(LogLevel::Error, "bridge down"));
}

TEST_F(AnalyzeManagerTest, TheDebugLogShowsTheEventsWithoutTheUserId) {
    PlayerDate::mIsShowLogDebug = true;
    analytics->AdsVideoReward("m", "s", analytics->GetNewAdsId(), "t", "n", "1", "null", "1", "1");
    EXPECT_TRUE(Log().Has(LogLevel::Info, "奖励发放"));
    // The user part is replaced by a marker while the time digits stay, so log lines of one ad
    // session can still be matched with each other.
    EXPECT_TRUE(Log().Has(LogLevel::Info, R"("ad_session_id": "<user>1700000000000")"));
    // Goes through all captured records, not just the reward line, so the user id may not slip out
    // through another message either.
    for (const auto& record : Log().Records())
        EXPECT_EQ(record.text.find("udid-42"), std::string::npos) << record.text;
}

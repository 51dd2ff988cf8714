// The advertisement manager in the running game with the scripted SDK: callbacks that arrive on the SDK's
// worker thread are applied one per frame on the main thread in arrival order; the guards, hints and
// reports of a rewarded request; the interstitial cool-down and the idle interstitial; the consent gate
// inside the EU; a start-up error of the SDK; and the settings that never reach the log.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "data/PlayerDate.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TimeSpan.h"
#include "engine/platform/AdSdk.h"
#include "engine/platform/PlatformBridge.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/LocalizationManager.h"
#include "services/ATManager.h"
#include "services/AnalyzeManager.h"
#include "services/InsertVideo.h"
#include "services/PlatformClasses.h"
#include "services/RewardedVideo.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// What a request saw, in order.
struct Trace {
    // Both lists grow by one entry per callback, so equal positions describe the same call.
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;
};

// Runs the whole game against the scripted SDK and records what leaves it: analytics events in
// `sent_` and attribution tokens in `tokens_`. Derived fixtures change the SDK in Prepare, which
// runs before the game starts it.
class AdsScenario : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        sdk_ = Ads::Scripted();
        // A fatal failure here keeps the test body from running, so the tests can use `sdk_`
        // without checking it.
        ASSERT_NE(sdk_, nullptr);
        // The channel bridge records the analytics events.
        PlatformBridge::Use(std::make_unique<PlatformBridge>());
        // Registered before StartGame, so calls the game makes while starting already find their
        // class.
        PlatformBridge::Current().AddClass(PlatformClasses::kChannelManager,
                                           {{"SendHEEvent",
                                             [this](const std::vector<BridgeArg>& args) -> BridgeArg {
                                                 // A null argument is recorded as an empty string,
                                                 // while a call with no argument at all throws from
                                                 // at().
                                                 sent_.push_back(args.at(0).value_or(""));
                                                 return std::nullopt;
                                             }},
                                            {"GetUserUdid", [](const std::vector<BridgeArg>&) -> BridgeArg {
                                                 return std::string("udid-7");
                                             }}});
        // The attribution bridge records the tokens.
        PlatformBridge::Current().AddClass(
            PlatformClasses::kAdjustManager,
            {{"SendEvent", [this](const std::vector<BridgeArg>& args) -> BridgeArg {
                  tokens_.push_back(args.at(0).value_or(""));
                  return std::nullopt;
              }}});
        // Has to come before StartGame: location, consent and a start error are read while the SDK
        // starts, and setting them later would miss that.
        Prepare();
        StartGame();
        RunFrames(2);
        // Drops the events of the start-up, so the counts in a test come from its own requests.
        sent_.clear();
        // Clears the time of the last request, which would otherwise carry over from the previous
        // test and refuse the first click.
        RewardedVideo::ResetRequestClock();
    }
    // Changes to the SDK before the game starts it.
    virtual void Prepare() {}

    ATManager& Manager() { return *ATManager::m_Instance(); }

    // Hooks all six callbacks to one trace. A test that needs its own handler must assign it after
    // this call, and that callback then no longer appears in the trace.
    std::shared_ptr<Trace> Request(RewardedVideo& video) {
        auto trace = std::make_shared<Trace>();
        // The callbacks share ownership of the trace, so one that arrives late still has a place
        // to write.
        const auto note = [trace](const char* what) {
            return [trace, what] {
                trace->calls.emplace_back(what);
                trace->threads.push_back(std::this_thread::get_id());
            };
        };
        video.onloaded = note("loaded");
        video.onloadFailed = note("loadFailed");
        video.onPlayStart = note("start");
        video.onPlayEnd = note("end");
        video.onPlayClose = note("close");
        video.onRewarded = note("reward");
        return trace;
    }
    // The extra texts are the context that goes into the reports. A video built from the placement
    // alone sends no advertisement events.
    static RewardedVideo WithContext() {
        return RewardedVideo(RewardedVideo::RewardedPlacement(), "进入关卡", "超级兵", "超级兵", "勇士", "3");
    }
    // Advertisement events of that sub-category whose field `key` is the JSON value `value` ("0" for the
    // number 0, "\"没有网络\"" for that text).
    int32_t Sent(const std::string& subCategory, const std::string& key, const std::string& value) const {
        int32_t count = 0;
        for (const std::string& text : sent_) {
            // Parsing without exceptions turns unreadable text into a value that is no object,
            // which the next line skips.
            const nlohmann::json event = nlohmann::json::parse(text, nullptr, false);
            if (!event.is_object() || event.value("sub_category", "") != subCategory) continue;
            // Compares JSON text, so the number 0 and the string "0" stay different: the string
            // would be written with its quotes.
            if (event.contains(key) && event[key].dump() == value) ++count;
        }
        return count;
    }
    bool NoAdEvents() const {
        for (const std::string& text : sent_)
            if (text.find("ad_monetization_show") != std::string::npos) return false;
        return true;
    }
    // An absent hint panel reads as empty text, so a missing hint fails the comparison instead of
    // stopping the test on a null pointer.
    std::string HintText() {
        GameObject* text = Find("Canvas/UI/KUI_HintPanel/Normal_Hint/Txt_Hint");
        return text != nullptr ? text->GetComponent<Text>()->GetText() : std::string();
    }

    ScriptedAdSdk* sdk_ = nullptr;
    std::vector<std::string> sent_;
    std::vector<std::string> tokens_;
    bool Token(const std::string& token) const {
        return std::find(tokens_.begin(), tokens_.end(), token) != tokens_.end();
    }
};

TEST_F(AdsScenario, CallbacksFromTheWorkerThreadAreAppliedOnePerFrameInArrivalOrder) {
    sdk_->SetSynchronous(false);
    RewardedVideo video(RewardedVideo::RewardedPlacement());
    const auto trace = Request(video);
    ASSERT_TRUE(video.AdsClick());
    // Waits until the worker has handed over everything before a frame runs. The queue is then
    // full, and one callback per frame is a real limit and not a matter of slow delivery.
    sdk_->WaitDelivered();
    EXPECT_EQ(trace->calls, (std::vector<std::string>{"loaded"})) << "only the start runs inside the click";
    for (const char* expected : {"start", "reward", "end", "close"}) {
        // The size before the frame shows that the frame added exactly one call, not merely that
        // the expected one is last.
        const size_t before = trace->calls.size();
        RunFrames(1);
        ASSERT_EQ(trace->calls.size(), before + 1) << expected;
        EXPECT_EQ(trace->calls.back(), expected);
    }
    for (const std::thread::id id : trace->threads)
        EXPECT_EQ(id, std::this_thread::get_id()) << "every callback runs on the main thread";
}

// Unlike the test before, nothing waits for the worker here, so delivery and frames overlap. The
// number of frames is therefore open, and the order and thread are what must hold.
TEST_F(AdsScenario, CallbacksRacingTheFramesStillArriveInOrderOnTheMainThread) {
    sdk_->SetSynchronous(false);
    RewardedVideo video(RewardedVideo::RewardedPlacement());
    const auto trace = Request(video);
    ASSERT_TRUE(video.AdsClick());
    // The frames run while the worker delivers.
    for (int32_t frame = 0; frame < 20 && trace->calls.size() < 5; ++frame)
        RunFrames(1);
    // The loop stops after 20 frames, so a lost callback shows up here as a short list instead of
    // an endless wait.
    EXPECT_EQ(trace->calls, (std::vector<std::string>{"loaded", "start", "reward", "end", "close"}));
}

TEST_F(AdsScenario, ARequestWithinASecondOfTheLastGetsNoCallbackAndNoHint) {
    RewardedVideo first(RewardedVideo::RewardedPlacement());
    ASSERT_TRUE(first.AdsClick());
    RunSeconds(0.5);
    RewardedVideo second(RewardedVideo::RewardedPlacement());
    const auto trace = Request(second);
    // Cleared just before the second click, so a "Tips" entry can only come from the refused
    // request.
    Log().Clear();
    EXPECT_FALSE(second.AdsClick());
    RunFrames(6);
    EXPECT_TRUE(trace->calls.empty());
    // Still 1 from the first request: the refusal happens before the SDK is asked to show
    // anything.
    EXPECT_EQ(sdk_->ShowCount(AdKind::Rewarded), 1);
    EXPECT_FALSE(Log().Has("Tips"));
}

TEST_F(AdsScenario, TheRewardedGuardCountsUnscaledTimeSoAPausedGameStillPlays) {
    // At scale 0 the scaled game time stands still. If the guard used it, the second click would
    // be refused however long the player waited.
    Time::SetTimeScale(0.0f);
    RewardedVideo first(RewardedVideo::RewardedPlacement());
    ASSERT_TRUE(first.AdsClick());
    RunSeconds(1.1);
    RewardedVideo second(RewardedVideo::RewardedPlacement());
    EXPECT_TRUE(second.AdsClick());
    // The scale is global, so it is restored for the tests that follow.
    Time::SetTimeScale(1.0f);
}

TEST_F(AdsScenario, OfflineAndNotReadyEachShowTheirHintOnceAndReportTheClick) {
    struct Case {
        bool online;
        const char* reason;
        const char* hint;
    };
    // Each case has one cause. Offline keeps an advertisement ready, so only the network can be
    // the reason, and the online case has none ready.
    for (const Case c : {Case{false, "没有网络", "Network connection failed. Please try again"},
                         Case{true, "广告没有准备好", "No local cache advertisement"}}) {
        SCOPED_TRACE(c.reason);
        // The expected hints are the English texts, so the language is fixed before the click.
        LocalizationManager::m_Instance()->useLanguage = UseLanguage::English;
        Device().SetReachability(c.online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                          : NetworkReachability::NotReachable);
        sdk_->SetReady(AdKind::Rewarded, c.online ? false : true);
        sent_.clear();
        RewardedVideo video = WithContext();
        const auto trace = Request(video);
        bool paid = false;
        // Takes the place of the traced reward handler, so a payment would show in `paid` and not
        // in the trace.
        video.onRewarded = [&paid] { paid = true; };
        EXPECT_FALSE(video.AdsClick());
        RunFrames(5);
        EXPECT_FALSE(paid);
        EXPECT_EQ(trace->calls, (std::vector<std::string>{"loadFailed"}));
        EXPECT_EQ(HintText(), c.hint);
        // dump() adds the quotes that Sent compares against, since the reason is a string field
        // while `ad_state` is a number.
        EXPECT_EQ(Sent("ad_button_click", "error_code", nlohmann::json(c.reason).dump()), 1);
        EXPECT_EQ(Sent("ad_button_click", "ad_state", "0"), 1);
        // The toast ends before the next case.
        RunSeconds(3.0);
    }
    // The last case already leaves the device online; setting it here keeps that true if the cases
    // are reordered.
    Device().SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(AdsScenario, AnEarlyCloseOrAFailedPlayPaysNothingAndReportsNoReward) {
    struct Case {
        std::vector<AdEvent> script;
        const char* what;
    };
    // Neither script contains a Reward, and that event is what pays. Closing the video is not
    // enough, with or without a failed play before it.
    for (const Case& c : {Case{{AdEvent::PlayStart, AdEvent::Close}, "closed early"},
                          Case{{AdEvent::PlayStart, AdEvent::PlayFail, AdEvent::Close}, "failed"}}) {
        SCOPED_TRACE(c.what);
        sdk_->SetShowScript(AdKind::Rewarded, c.script);
        sent_.clear();
        RewardedVideo video = WithContext();
        bool paid = false;
        video.onRewarded = [&paid] { paid = true; };
        ASSERT_TRUE(video.AdsClick());
        // Longer than the one-second request guard, so the next case may click again, and enough
        // frames to apply the queued callbacks one by one.
        RunSeconds(1.1);
        EXPECT_FALSE(paid);
        EXPECT_EQ(Sent("ad_close", "error_code", "2"), 1);
        EXPECT_EQ(Sent("ad_close", "ad_result", "0"), 1);
        // The missing reward is reported explicitly as 0, so each request with context sends one
        // `get_reward` event whatever its outcome.
        EXPECT_EQ(Sent("get_reward", "get_reward", "0"), 1);
    }
}

TEST_F(AdsScenario, ARewardPaysOnceAndClosesWithAPositiveReportAndTheDailyVideoMark) {
    RewardedVideo video = WithContext();
    int32_t paid = 0;
    video.onRewarded = [&paid] { ++paid; };
    ASSERT_TRUE(video.AdsClick());
    RunSeconds(1.1);
    EXPECT_EQ(paid, 1);
    // The flag is true after a video that was watched and paid, so it must not be read as a
    // failure.
    EXPECT_TRUE(PlayerDate::ADfail);
    EXPECT_EQ(Sent("get_reward", "get_reward", "1"), 1);
    EXPECT_EQ(Sent("ad_close", "ad_result", "1"), 1);
    // A request without context reports nothing but is still paid.
    sent_.clear();
    RewardedVideo plain(RewardedVideo::RewardedPlacement());
    plain.onRewarded = [&paid] { ++paid; };
    ASSERT_TRUE(plain.AdsClick());
    RunSeconds(1.1);
    // The count goes from 1 to 2: the payment does not depend on the context, only the reports do.
    EXPECT_EQ(paid, 2);
    EXPECT_TRUE(NoAdEvents());
}

TEST_F(AdsScenario, PlayingAdsClearsHalfASecondAfterTheClose) {
    // Without a Close in the script the video stays on screen, so the test decides when it ends.
    sdk_->SetShowScript(AdKind::Rewarded, {AdEvent::PlayStart});
    RewardedVideo video(RewardedVideo::RewardedPlacement());
    ASSERT_TRUE(video.AdsClick());
    EXPECT_TRUE(Manager().PlayingAds);
    RunSeconds(2.0);
    EXPECT_TRUE(Manager().PlayingAds) << "still on screen";
    sdk_->Deliver(AdKind::Rewarded, {AdEvent::Close});
    // One frame applies the queued close, and the half second counts from there: after 0.4 s the
    // flag still holds, after 0.6 s it is gone.
    RunFrames(1);
    RunSeconds(0.4);
    EXPECT_TRUE(Manager().PlayingAds);
    RunSeconds(0.2);
    EXPECT_FALSE(Manager().PlayingAds);
}

// Callbacks belong to the request that was on screen when they were sent. Without that rule, a
// late reward of the first video would pay again or be credited to the second.
TEST_F(AdsScenario, ACallbackForARequestNoLongerShownIsDropped) {
    sdk_->SetShowScript(AdKind::Rewarded, {AdEvent::PlayStart});
    RewardedVideo first(RewardedVideo::RewardedPlacement());
    int32_t firstPaid = 0;
    first.onRewarded = [&firstPaid] { ++firstPaid; };
    ASSERT_TRUE(first.AdsClick());
    // The first request's reward is still queued when the second is shown.
    sdk_->Deliver(AdKind::Rewarded, {AdEvent::Reward});
    // The first reward arrives while its request is still the shown one and is paid. The wait also
    // carries the test past the request guard.
    RunSeconds(1.1);
    EXPECT_EQ(firstPaid, 1);
    // No frame runs between this delivery and the next click, so the reward is still in the queue
    // when the second request takes over.
    sdk_->Deliver(AdKind::Rewarded, {AdEvent::Reward});
    RewardedVideo second(RewardedVideo::RewardedPlacement());
    int32_t secondPaid = 0;
    second.onRewarded = [&secondPaid] { ++secondPaid; };
    ASSERT_TRUE(second.AdsClick());
    RunFrames(5);
    EXPECT_EQ(firstPaid, 1);
    // The script of the second video holds nothing but a start, so any payment here would be the
    // first one's stray reward.
    EXPECT_EQ(secondPaid, 0);
    EXPECT_TRUE(Log().Has(LogLevel::Warning, "no longer shown was dropped"));
}

TEST_F(AdsScenario, AnInterstitialAttemptBlocksTheNextTwentySecondsEvenWithNothingReady) {
    sdk_->SetReady(AdKind::Interstitial, false);
    RunSeconds(0.1);
    // Play returns true although nothing was ready and nothing is shown, so its result must not be
    // taken as proof of a display.
    EXPECT_TRUE(InsertVideo("结算页面", "胜利结算").Play());
    EXPECT_EQ(sdk_->ShowCount(AdKind::Interstitial), 0);
    sdk_->SetReady(AdKind::Interstitial, true);
    RunSeconds(19.0);
    InsertVideo("结算页面", "胜利结算").Play();
    EXPECT_EQ(sdk_->ShowCount(AdKind::Interstitial), 0) << "cooling down";
    // 20.5 s after the first attempt, but 1.5 s after the blocked one. The show below proves that
    // a blocked call does not restart the cool-down.
    RunSeconds(1.5);
    InsertVideo("结算页面", "胜利结算").Play();
    EXPECT_EQ(sdk_->ShowCount(AdKind::Interstitial), 1);
}

TEST_F(AdsScenario, SixtyOneSecondsWithoutInputMakeOneIdleAttempt) {
    // The counter is static and may have moved during start-up, so the test compares against its
    // value here.
    const int32_t before = InsertVideo::played;
    RunSeconds(58.0);
    TapAt(Vector2(5, 5));
    // 117 s have passed since the start but 59 s since the tap. Two more seconds reach 61 and
    // trigger the attempt.
    RunSeconds(59.0);
    EXPECT_EQ(InsertVideo::played, before) << "the tap restarted the idle time";
    RunSeconds(2.0);
    EXPECT_EQ(InsertVideo::played, before + 1);
    RunSeconds(58.0);
    EXPECT_EQ(InsertVideo::played, before + 1) << "the idle timer restarts with the attempt";
    // 58 + 3 s make 61 since the last attempt, so idle attempts repeat for as long as no input
    // comes.
    RunSeconds(3.0);
    EXPECT_EQ(InsertVideo::played, before + 2);
}

TEST_F(AdsScenario, TheAttributionMilestonesCountTheFirstDayOnly) {
    struct Case {
        int32_t countBefore;
        double hoursSinceFirst;
        bool milestone;
    };
    // The milestones lie at 2, 4 and 9 videos before the click, thus at the 3rd, 5th and 10th. The
    // first day lasts 24 hours: 23 h still counts and 25 h does not.
    for (const Case c : {Case{2, 1, true}, Case{4, 23, true}, Case{9, 0.5, true}, Case{3, 1, false},
                         Case{2, 25, false}, Case{9, 48, false}}) {
        SCOPED_TRACE(std::to_string(c.countBefore) + " after " + std::to_string(c.hoursSinceFirst) + " h");
        PlayerDate::FirstGameDateTime(DateTime::Now().AddHours(-c.hoursSinceFirst));
        PlayerPrefs::SetInt("PlayRewardAdCount", c.countBefore);
        tokens_.clear();
        RewardedVideo video(RewardedVideo::RewardedPlacement());
        ASSERT_TRUE(video.AdsClick());
        // The count rises inside the click, before any callback, so a video closed early counts as
        // well.
        EXPECT_EQ(PlayerPrefs::GetInt("PlayRewardAdCount", 0), c.countBefore + 1);
        EXPECT_TRUE(Token(RewardedVideo::ShownToken()));
        const std::string milestone = RewardedVideo::MilestoneToken(c.countBefore);
        // MilestoneToken gives an empty text for a count without a milestone. It is tested first,
        // because an empty token could match one recorded from a null argument.
        EXPECT_EQ(!milestone.empty() && Token(milestone), c.milestone);
        RunSeconds(1.1);
    }
}

TEST_F(AdsScenario, TheAccountSettingsNeverReachTheLog) {
    RewardedVideo video(RewardedVideo::RewardedPlacement());
    // Both kinds of advertisement are run first, so their placements have passed through the code
    // that might log them.
    ASSERT_TRUE(video.AdsClick());
    RunSeconds(1.1);
    InsertVideo("屏幕点击", "超时活跃").Play();
    RunSeconds(1.0);
    for (const char* key :
         {"ads.appId", "ads.appKey", "ads.rewardedPlacement", "ads.interstitialPlacement"}) {
        const std::string value = Settings::GetString(key, "");
        // An empty setting would make the search of the log meaningless, so it fails here.
        ASSERT_FALSE(value.empty()) << key;
        EXPECT_FALSE(Log().Has(value)) << key;
    }
    // Shows that the key was really in use, so its absence from the log is not due to it never
    // being read.
    EXPECT_EQ(sdk_->AppKey(), Settings::GetString("ads.appKey", "")) << "handed to the SDK";
}

// Starts the game inside the EU with consent open, and the prompt returns no decision either, so
// the game stays in the waiting state until a test sets an answer.
class AdsInTheEuScenario : public AdsScenario {
protected:
    void Prepare() override {
        sdk_->SetLocation(AdLocation::InEu);
        sdk_->SetConsent(AdConsent::Unknown);
        sdk_->SetPromptAnswer(AdConsent::Unknown);
    }
};

TEST_F(AdsInTheEuScenario, NothingLoadsOrShowsBeforeTheConsentAnswer) {
    RunSeconds(11.0);
    // One prompt in 11 s: an undecided answer does not bring it up again during that time.
    EXPECT_EQ(sdk_->PromptCount(), 1);
    EXPECT_EQ(sdk_->LoadCount(AdKind::Rewarded), 0);
    EXPECT_EQ(sdk_->LoadCount(AdKind::Interstitial), 0);
    RewardedVideo video(RewardedVideo::RewardedPlacement());
    EXPECT_FALSE(video.AdsClick());
    EXPECT_EQ(sdk_->ShowCount(AdKind::Rewarded), 0);
    // A refusal is an answer too. Loading waits for a decision, not for agreement.
    sdk_->SetConsent(AdConsent::Denied);
    RunFrames(2);
    EXPECT_GE(sdk_->LoadCount(AdKind::Rewarded), 1) << "the answer, either way, lets the loads start";
    // Leaves more than a second between the two clicks, so the request guard cannot be what
    // decides the next one.
    RunSeconds(1.1);
    EXPECT_TRUE(RewardedVideo(RewardedVideo::RewardedPlacement()).AdsClick());
}

// The error is set before the game starts the SDK, so the fixture covers a start that fails from
// the beginning.
class AdsWithoutSdkScenario : public AdsScenario {
protected:
    void Prepare() override { sdk_->SetInitError("no network stack"); }
};

TEST_F(AdsWithoutSdkScenario, AStartUpErrorIsLoggedAndTheGameGoesOnWithoutAdvertisements) {
    // The error was logged during SetUp, so the log must not be cleared before this check.
    EXPECT_TRUE(Log().Has(LogLevel::Error, "did not start"));
    RewardedVideo video(RewardedVideo::RewardedPlacement());
    bool paid = false;
    video.onRewarded = [&paid] { paid = true; };
    EXPECT_FALSE(video.AdsClick());
    // Gives delayed loads or callbacks several seconds to appear. The zero counts below show that
    // a failed start is not followed by requests to the SDK.
    RunSeconds(6.0);
    EXPECT_FALSE(paid);
    EXPECT_EQ(sdk_->ShowCount(AdKind::Rewarded), 0);
    EXPECT_EQ(sdk_->LoadCount(AdKind::Rewarded), 0);
}

}  // namespace

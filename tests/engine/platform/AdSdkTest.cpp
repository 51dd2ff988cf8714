// The scripted advertisement SDK: every callback comes from its worker thread, in the order the script
// gives, and a synchronous SDK has delivered them when Show returns.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/AdSdk.h"

using namespace engine;

namespace {

// Reduces each callback to a short text label, so a test can compare a whole run against one
// expected list. Placement ids and most of the error text are dropped; only the reward flag, the
// location and the start-up error message reach a label. The callbacks arrive on the SDK's worker
// thread while the test reads from its own, hence the lock around both lists.
class Recorder : public AdListener {
public:
    void onRewardedVideoAdPlayStart(const std::string&) override { Note("start"); }
    void onRewardedVideoAdPlayEnd(const std::string&) override { Note("end"); }
    void onRewardedVideoAdPlayFail(const std::string&, const std::string&, const std::string&) override {
        Note("fail");
    }
    void onReward(const std::string&, const std::string&) override { Note("reward"); }
    void onRewardedVideoAdPlayClosed(const std::string&, bool isReward, const std::string&) override {
        Note(isReward ? "close(rewarded)" : "close");
    }
    void onInterstitialAdShow(const std::string&) override { Note("show"); }
    void onInterstitialAdClose(const std::string&) override { Note("iclose"); }
    void didGetUserLocation(AdLocation location) override {
        Note(location == AdLocation::InEu ? "eu" : "other");
    }
    void initSuccess() override { Note("init"); }
    void initFail(const std::string& message) override { Note("initFail:" + message); }

    // Returns a copy made under the lock, so the caller compares a stable snapshot even if the
    // worker appends another call meanwhile.
    std::vector<std::string> Calls() {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }
    // Also true when nothing has been recorded, so it proves something only next to a check that
    // Calls() holds the expected entries.
    bool AllOffThread(std::thread::id main) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const std::thread::id id : threads_)
            if (id == main) return false;
        return true;
    }

private:
    // Both lists grow under one lock, which keeps entry i of threads_ describing the same callback
    // as entry i of calls_.
    void Note(std::string what) {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back(std::move(what));
        threads_.push_back(std::this_thread::get_id());
    }
    std::mutex mutex_;
    std::vector<std::string> calls_;
    std::vector<std::thread::id> threads_;
};

TEST(ScriptedAdSdk, ShowsDeliverTheirScriptFromTheWorkerThreadInOrder) {
    struct Case {
        AdKind kind;
        std::vector<AdEvent> script;
        std::vector<std::string> calls;
    };
    // The same events reach different callbacks depending on the ad kind: PlayStart then Close
    // gives "start", "close" for a rewarded ad but "show", "iclose" for an interstitial. A
    // rewarded Close carries isReward only in the script that has a Reward before it.
    const std::vector<Case> cases = {
        {AdKind::Rewarded,
         {AdEvent::PlayStart, AdEvent::Reward, AdEvent::PlayEnd, AdEvent::Close},
         {"start", "reward", "end", "close(rewarded)"}},
        {AdKind::Rewarded, {AdEvent::PlayStart, AdEvent::Close}, {"start", "close"}},
        {AdKind::Rewarded, {AdEvent::PlayFail}, {"fail"}},
        {AdKind::Interstitial, {AdEvent::PlayStart, AdEvent::Close}, {"show", "iclose"}},
    };
    for (const Case& c : cases) {
        // A fresh SDK and listener per case keep the show count at 1 and leave just one "init" at
        // the front of the list.
        ScriptedAdSdk sdk;
        Recorder listener;
        sdk.Init("a0000000000000", "k", &listener);
        sdk.SetListener(c.kind, &listener);
        sdk.SetShowScript(c.kind, c.script);
        // Synchronous delivery is the default here, so the calls can be checked right after this
        // line without waiting.
        sdk.Show(c.kind, "b0123456789abc");
        std::vector<std::string> expected = {"init"};
        expected.insert(expected.end(), c.calls.begin(), c.calls.end());
        EXPECT_EQ(listener.Calls(), expected);
        EXPECT_TRUE(listener.AllOffThread(std::this_thread::get_id()));
        EXPECT_EQ(sdk.ShowCount(c.kind), 1);
    }
}

TEST(ScriptedAdSdk, AnUnsynchronisedSdkDeliversLaterButInOrder) {
    ScriptedAdSdk sdk;
    sdk.SetSynchronous(false);
    Recorder listener;
    sdk.Init("a0000000000000", "k", &listener);
    sdk.SetListener(AdKind::Rewarded, &listener);
    for (int i = 0; i < 20; ++i)
        sdk.Show(AdKind::Rewarded, "b0123456789abc");
    // Without this wait the snapshot below could be short, because Show may return before its
    // callbacks have run. It also drains the worker before listener, declared after sdk and so
    // destroyed first, goes out of scope.
    sdk.WaitDelivered();
    const std::vector<std::string> calls = listener.Calls();
    // One "init" plus 20 shows of 4 callbacks each makes 81. No script was set, so the count also
    // pins the default rewarded script at four callbacks.
    ASSERT_EQ(calls.size(), 1u + 20u * 4u);
    // Index 0 is "init", so the shows begin at 1, 5, 9 and so on up to 77. A "start" at each of
    // these means no two shows were interleaved across a group boundary.
    for (size_t i = 1; i < calls.size(); i += 4)
        EXPECT_EQ(calls[i], "start");
}

TEST(ScriptedAdSdk, LocationConsentAndStartUpFollowTheScript) {
    ScriptedAdSdk sdk;
    Recorder listener;
    // The location listener is registered on its own and answers before Init has been called.
    sdk.SetLocationListener(&listener);
    sdk.SetLocation(AdLocation::InEu);
    sdk.RequestUserLocation();
    EXPECT_EQ(listener.Calls(), (std::vector<std::string>{"eu"}));
    EXPECT_EQ(sdk.ConsentLevel(), AdConsent::Unknown);
    sdk.SetPromptAnswer(AdConsent::Denied);
    sdk.ShowConsentPrompt();
    EXPECT_EQ(sdk.ConsentLevel(), AdConsent::Denied);
    EXPECT_EQ(sdk.PromptCount(), 1);

    // A failed start is reported twice: Init throws to its caller, and the listener gets initFail
    // with the same message.
    sdk.SetInitError("boom");
    EXPECT_THROW(sdk.Init("a0000000000000", "k", &listener), std::runtime_error);
    EXPECT_FALSE(sdk.IsReady(AdKind::Rewarded, "b0123456789abc")) << "nothing is ready without a start";
    EXPECT_EQ(listener.Calls().back(), "initFail:boom");
}

TEST(ScriptedAdSdk, AShutDownSdkCallsNoListener) {
    ScriptedAdSdk sdk;
    Recorder listener;
    sdk.Init("a0000000000000", "k", &listener);
    sdk.SetListener(AdKind::Rewarded, &listener);
    // Show after Shutdown must be harmless to call and must not reach the listener, so the list
    // still ends at the "init" from before.
    sdk.Shutdown();
    sdk.Show(AdKind::Rewarded, "b0123456789abc");
    EXPECT_EQ(listener.Calls(), (std::vector<std::string>{"init"}));
}

}  // namespace

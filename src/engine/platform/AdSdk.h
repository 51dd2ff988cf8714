#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// The two kinds of placement the mediation SDK serves.
enum class AdKind { Rewarded, Interstitial };

// The consent the user gave for personalised advertisements; Unknown until the prompt was answered.
enum class AdConsent { Unknown, Given, Denied };

// Where the SDK places the user: inside the EU the consent must be known before anything loads.
enum class AdLocation { Unknown, InEu, OutsideEu };

// The SDK's listener: one interface for the start-up, the rewarded and the interstitial callbacks and
// the location answer. The SDK calls it from a worker thread of its own (never the main thread), so an
// implementation hands what it receives over to the main thread; the defaults ignore a callback.
class AdListener {
public:
    virtual ~AdListener() = default;

    virtual void initSuccess() {}
    virtual void initFail(const std::string& /*message*/) {}

    virtual void onRewardedVideoAdLoaded(const std::string& /*unitId*/) {}
    virtual void onRewardedVideoAdLoadFail(const std::string& /*unitId*/, const std::string& /*code*/,
                                           const std::string& /*message*/) {}
    virtual void onRewardedVideoAdPlayStart(const std::string& /*unitId*/) {}
    virtual void onRewardedVideoAdPlayEnd(const std::string& /*unitId*/) {}
    virtual void onRewardedVideoAdPlayFail(const std::string& /*unitId*/, const std::string& /*code*/,
                                           const std::string& /*message*/) {}
    virtual void onRewardedVideoAdPlayClosed(const std::string& /*unitId*/, bool /*isReward*/,
                                             const std::string& /*info*/) {}
    virtual void onRewardedVideoAdPlayClicked(const std::string& /*unitId*/) {}
    virtual void onReward(const std::string& /*unitId*/, const std::string& /*info*/) {}

    virtual void onInterstitialAdLoad(const std::string& /*unitId*/) {}
    virtual void onInterstitialAdLoadFail(const std::string& /*unitId*/, const std::string& /*code*/,
                                          const std::string& /*message*/) {}
    virtual void onInterstitialAdShow(const std::string& /*unitId*/) {}
    virtual void onInterstitialAdFailedToShow(const std::string& /*unitId*/, const std::string& /*code*/,
                                              const std::string& /*message*/) {}
    virtual void onInterstitialAdClose(const std::string& /*unitId*/) {}
    virtual void onInterstitialAdClick(const std::string& /*unitId*/) {}
    virtual void onInterstitialAdStartPlayingVideo(const std::string& /*unitId*/) {}
    virtual void onInterstitialAdEndPlayingVideo(const std::string& /*unitId*/) {}
    virtual void onInterstitialAdFailedToPlayVideo(const std::string& /*unitId*/, const std::string& /*code*/,
                                                   const std::string& /*message*/) {}

    virtual void didGetUserLocation(AdLocation /*location*/) {}
};

// One thread that runs the SDK's callbacks in the order they were posted. Stop (and the destructor)
// runs what is queued and joins the thread.
class AdCallbackThread {
public:
    AdCallbackThread();
    ~AdCallbackThread();
    AdCallbackThread(const AdCallbackThread&) = delete;
    AdCallbackThread& operator=(const AdCallbackThread&) = delete;

    void Post(std::function<void()> work);
    // Blocks until everything posted so far has run.
    void WaitIdle();
    void Stop();

private:
    void Loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> queue_;
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

// The advertisement-mediation SDK as the game uses it. Every callback reaches the listeners from the
// SDK's worker thread. Init may throw std::runtime_error (a start-up error of the SDK).
class AdSdk {
public:
    virtual ~AdSdk() = default;

    virtual void SetDebugLog(bool on) = 0;
    // Answered through AdListener::didGetUserLocation of the listener given to Init (or the last one
    // set with SetLocationListener).
    virtual void RequestUserLocation() = 0;
    virtual void SetLocationListener(AdListener* listener) = 0;
    virtual AdConsent ConsentLevel() const = 0;
    virtual void ShowConsentPrompt() = 0;
    virtual void Init(const std::string& appId, const std::string& appKey, AdListener* listener) = 0;
    virtual void SetListener(AdKind kind, AdListener* listener) = 0;
    virtual void Load(AdKind kind, const std::string& placement) = 0;
    virtual bool IsReady(AdKind kind, const std::string& placement) const = 0;
    virtual void Show(AdKind kind, const std::string& placement) = 0;
    // Forgets a failed load so that the next Load starts afresh.
    virtual void DiscardLoad(AdKind kind, const std::string& placement) = 0;
    // Runs the callbacks still queued and stops the worker; no listener is called after it.
    virtual void Shutdown() = 0;
};

// What the scripted SDK delivers for a show, in order.
enum class AdEvent { PlayStart, PlayEnd, PlayFail, Click, Reward, Close };

// The SDK for tests: placements are ready as the test says, every call is counted, and each show
// delivers a scripted sequence of callbacks from the worker thread. By default Show and Deliver wait
// until the worker has delivered (so a test knows the callbacks are queued in the game before its next
// frame); SetSynchronous(false) lets them race the main thread.
class ScriptedAdSdk final : public AdSdk {
public:
    ScriptedAdSdk();
    ~ScriptedAdSdk() override;

    void SetDebugLog(bool on) override { debugLog_ = on; }
    void RequestUserLocation() override;
    void SetLocationListener(AdListener* listener) override;
    AdConsent ConsentLevel() const override;
    void ShowConsentPrompt() override;
    void Init(const std::string& appId, const std::string& appKey, AdListener* listener) override;
    void SetListener(AdKind kind, AdListener* listener) override;
    void Load(AdKind kind, const std::string& placement) override;
    bool IsReady(AdKind kind, const std::string& placement) const override;
    void Show(AdKind kind, const std::string& placement) override;
    void DiscardLoad(AdKind kind, const std::string& placement) override;
    void Shutdown() override;

    // ---- The script
    // Whether a placement of that kind is ready (default: both ready).
    void SetReady(AdKind kind, bool ready);
    // The callbacks a show of that kind delivers (default rewarded: PlayStart, Reward, PlayEnd, Close;
    // interstitial: PlayStart, Close).
    void SetShowScript(AdKind kind, std::vector<AdEvent> events);
    void SetLocation(AdLocation location) { location_ = location; }
    // The consent level read, and the answer the prompt gives (Unknown: the prompt stays unanswered).
    void SetConsent(AdConsent consent);
    void SetPromptAnswer(AdConsent answer) { promptAnswer_ = answer; }
    // Init throws this message when it is not empty.
    void SetInitError(std::string message) { initError_ = std::move(message); }
    void SetSynchronous(bool synchronous) { synchronous_ = synchronous; }
    // Delivers callbacks for the placement last shown of that kind, as a show would.
    void Deliver(AdKind kind, const std::vector<AdEvent>& events);
    // Waits until every callback posted so far has been delivered.
    void WaitDelivered() { worker_.WaitIdle(); }

    // ---- What the game asked
    int32_t LoadCount(AdKind kind) const;
    int32_t ShowCount(AdKind kind) const;
    int32_t PromptCount() const { return prompts_; }
    int32_t DiscardCount(AdKind kind) const;
    bool Initialised() const { return initialised_; }
    const std::string& AppId() const { return appId_; }
    const std::string& AppKey() const { return appKey_; }
    bool DebugLog() const { return debugLog_; }

private:
    static size_t Index(AdKind kind) { return kind == AdKind::Rewarded ? 0 : 1; }
    void Post(std::function<void()> work);

    AdCallbackThread worker_;
    mutable std::mutex mutex_;  // guards the listeners, which the worker reads
    AdListener* listeners_[2] = {};
    AdListener* locationListener_ = nullptr;
    bool ready_[2] = {true, true};
    std::vector<AdEvent> scripts_[2];
    std::string lastShown_[2];
    int32_t loads_[2] = {};
    int32_t shows_[2] = {};
    int32_t discards_[2] = {};
    int32_t prompts_ = 0;
    AdLocation location_ = AdLocation::OutsideEu;
    AdConsent consent_ = AdConsent::Unknown;
    AdConsent promptAnswer_ = AdConsent::Given;
    std::string initError_;
    std::string appId_;
    std::string appKey_;
    bool initialised_ = false;
    bool debugLog_ = true;
    bool synchronous_ = true;
    bool shutdown_ = false;
};

// The SDK in use. Defaults to a scripted SDK, so tests never show anything; the desktop game installs
// the local overlay (MakeDesktopAdSdk).
class Ads {
public:
    static void Use(std::unique_ptr<AdSdk> sdk);
    static AdSdk& Sdk();
    // The scripted SDK in use, or null when another is installed.
    static ScriptedAdSdk* Scripted();
};

// The desktop SDK: a local advertisement overlay drawn over the game (the prefab of the settings
// "ads.desktop.overlay", a bundle key and an asset name separated by a colon; its children
// "Txt_Countdown" and "Btn_Close"). The overlay counts 5 s down in unscaled time; closing it after the
// countdown rewards and closes, closing it earlier only closes. Both placements are ready once
// loaded. The user's location and consent answer are the settings "ads.desktop.location" ("eu" or
// anything else) and "ads.desktop.consent" ("given", "denied", or "unknown": the prompt is never
// answered).
std::unique_ptr<AdSdk> MakeDesktopAdSdk();

}  // namespace engine

#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>

#include "engine/platform/AdSdk.h"
#include "framework/BaseManager.h"

class InsertVideo;
class RewardedVideo;

// The advertisement manager: starts the mediation SDK, keeps one rewarded and one interstitial placement
// loaded, decides whether a request may play now (network, cool-downs, readiness), shows it and hands
// the SDK's callbacks to the request on screen. It also plays an interstitial after 60 s without input.
//
// The SDK calls back on its own threads. A callback there only queues a closure (under the lock); the
// lookup of the request, the forward and the delayed clearing of PlayingAds all run on the main thread,
// in Update, one queued action per frame. A queued action forwards only to the request that was on
// screen when the callback arrived, so a late callback never pays a newer request.
//
// Inside the EU nothing loads or shows before the user's consent answer is known.
class ATManager : public BaseManager<ATManager>, public engine::AdListener {
public:
    static constexpr float InterstitialAdPlayCD = 20.0f;
    // Minimum gap between two accepted rewarded requests, in unscaled seconds, so that it also holds
    // while the game is paused at time scale 0.
    static constexpr double PlayRewardedVideoCD = 1.0;
    static constexpr int32_t NoneTouchScreenInterstitialAdAutoPlayTime = 60;

    bool Init(const ParamArray& pParas) override;
    void Update(float SecTime, float unscaledDeltaTime) override;

    // True when the request's advertisement is shown.
    bool PlayRewardedVideo(std::shared_ptr<RewardedVideo> video);
    bool PlayInsertVideo(std::shared_ptr<InsertVideo> video);
    void ResetPlayedRewardedVideoAd() { HasPlayedRewardedVideoAd = false; }
    // Forgets the last accepted rewarded request (tests).
    void ResetRewardedGuard() { lastRewardVideoTime = -std::numeric_limits<double>::infinity(); }

    // The settings: application id and key (the key is a secret) and the two placements.
    std::string appid;
    std::string appkey;
    std::string RewardVideoAdUnitId;
    std::string InsertVideoAdUnitId;

    std::shared_ptr<RewardedVideo> rewardedVideo;
    std::shared_ptr<InsertVideo> insertVideo;

    float LoadAdCountDown = 0.0f;
    float LoadAdTime = 5.0f;
    float NextInterstitialAdPlayTime = 0.0f;
    float lastTouchScreenTime = 0.0f;
    double lastRewardVideoTime = -std::numeric_limits<double>::infinity();
    // A rewarded advertisement was shown since the last ResetPlayedRewardedVideoAd.
    bool HasPlayedRewardedVideoAd = false;
    // An advertisement is on screen: set when one is shown, cleared 0.5 s after its close.
    bool PlayingAds = false;

    // Actions waiting in the queue (tests).
    size_t QueuedActions();
    // Whether loads and shows are allowed: the location is known and, inside the EU, the consent too.
    bool ConsentKnown() const;
    bool SdkStarted() const { return sdkStarted_; }

    // ---- SDK callbacks (any thread): each queues its forward.
    void initSuccess() override;
    void initFail(const std::string& message) override;
    void onRewardedVideoAdLoaded(const std::string& unitId) override;
    void onRewardedVideoAdLoadFail(const std::string& unitId, const std::string& code,
                                   const std::string& message) override;
    void onRewardedVideoAdPlayStart(const std::string& unitId) override;
    void onRewardedVideoAdPlayEnd(const std::string& unitId) override;
    void onRewardedVideoAdPlayFail(const std::string& unitId, const std::string& code,
                                   const std::string& message) override;
    void onRewardedVideoAdPlayClosed(const std::string& unitId, bool isReward,
                                     const std::string& info) override;
    void onRewardedVideoAdPlayClicked(const std::string& unitId) override;
    void onReward(const std::string& unitId, const std::string& info) override;
    void onInterstitialAdLoad(const std::string& unitId) override;
    void onInterstitialAdLoadFail(const std::string& unitId, const std::string& code,
                                  const std::string& message) override;
    void onInterstitialAdShow(const std::string& unitId) override;
    void onInterstitialAdFailedToShow(const std::string& unitId, const std::string& code,
                                      const std::string& message) override;
    void onInterstitialAdClose(const std::string& unitId) override;
    void onInterstitialAdClick(const std::string& unitId) override;
    void onInterstitialAdStartPlayingVideo(const std::string& unitId) override;
    void onInterstitialAdEndPlayingVideo(const std::string& unitId) override;
    void onInterstitialAdFailedToPlayVideo(const std::string& unitId, const std::string& code,
                                           const std::string& message) override;
    void didGetUserLocation(engine::AdLocation location) override;

private:
    void Enqueue(std::function<void()> action);
    // Queues `forward` for the rewarded (or interstitial) request on screen now.
    void ForwardRewarded(const char* callback, std::function<void(RewardedVideo&)> forward);
    void ForwardInsert(const char* callback, std::function<void(InsertVideo&)> forward);
    void ClearPlayingAdsLater();
    void LoadBoth();
    static bool Online();

    std::deque<std::function<void()>> m_ActionQue;
    std::mutex m_actionQueLockObject;
    // Numbers the shows; a callback carries the number of the show on screen when it arrived.
    std::atomic<int64_t> rewardedShow_{0};
    std::atomic<int64_t> insertShow_{0};
    // Written by the SDK's thread as the answer arrives; the consent prompt it may need runs on the main
    // thread.
    std::atomic<engine::AdLocation> location_{engine::AdLocation::Unknown};
    bool sdkStarted_ = false;
    bool firstLoadsDone_ = false;
};

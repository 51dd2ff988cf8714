/*
 * Loads and shows rewarded and interstitial advertisements and passes the SDK's events to the
 * request on screen. Init starts the SDK and registers this object as its listener; Update then
 * retries loads, watches for idle time and runs one queued action a frame. The two play methods
 * check connection, cool-down and readiness before they show anything. SDK callbacks can arrive on
 * another thread, so those that act on a request are queued under a lock and run from Update. A
 * counter for each kind, raised at every show, lets queued events of an earlier request be
 * recognised and dropped.
 */
#include "services/ATManager.h"

#include <exception>
#include <utility>

#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "framework/LocalizationManager.h"
#include "framework/UIBase.h"
#include "services/AnalyzeManager.h"
#include "services/InsertVideo.h"
#include "services/RewardedVideo.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

bool IsHexKey(const std::string& key) {
    if (key.size() != 32) return false;
    for (const char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// A setting of the publisher's account; the value itself is never logged.
std::string AccountSetting(const char* key, bool (*valid)(const std::string&), const char* form) {
    std::string value = Settings::GetString(key, "");
    if (!valid(value))
        Log::Warning(std::string("ads: setting '") + key + "' is missing or not " + form +
                     "; advertisements may not load");
    // The value is returned even when it is refused, so a caller that must not use it has to test
    // it again, as Init does for the interstitial placement.
    return value;
}

bool Chinese() {
    return LocalizationManager::m_Instance()->IsChinese();
}

float Now() {
    return Time::Elapsed();
}

// The service hub's red network toast; without a hub (a world without the main scene) nothing shows.
void Tips(TipsType type, const std::string& text) {
    if (SDKManager* hub = SDKManager::Instance()) hub->Tips(type, text);
}

}  // namespace

bool ATManager::Init(const ParamArray& pParas) {
    HasPlayedRewardedVideoAd = false;
    // PlayInsertVideo asks for a time later than this one, so an interstitial is possible as soon
    // as the clock has moved on.
    NextInterstitialAdPlayTime = Now();
    lastTouchScreenTime = Now();
    appid = AccountSetting("ads.appId", &RewardedVideo::IsPlacementId, "a letter and 13 hexadecimal digits");
    appkey = AccountSetting("ads.appKey", &IsHexKey, "32 lowercase hexadecimal digits");
    RewardVideoAdUnitId = RewardedVideo::RewardedPlacement();
    InsertVideoAdUnitId = AccountSetting("ads.interstitialPlacement", &RewardedVideo::IsPlacementId,
                                         "a letter and 13 hexadecimal digits");
    // A malformed placement is no placement: nothing of that kind loads or shows.
    if (!RewardedVideo::IsPlacementId(InsertVideoAdUnitId)) InsertVideoAdUnitId.clear();

    AdSdk& sdk = Ads::Sdk();
    sdk.SetDebugLog(false);
    // The listener is set before the request so that an immediate answer is not lost.
    sdk.SetLocationListener(this);
    sdk.RequestUserLocation();
    try {
        sdk.Init(appid, appkey, this);
        // Says only that the call returned without an exception; the SDK reports its own result
        // later through initSuccess or initFail. The load and show paths test this flag, so after
        // an exception the game runs on without advertisements.
        sdkStarted_ = true;
    } catch (const std::exception& error) {
        Log::Error(std::string("ads: the advertisement SDK did not start (") + error.what() +
                   "); the game goes on without advertisements");
    }
    // Listeners come before the first loads so that the results have somewhere to go. If the
    // location is not known yet, LoadBoth returns without loading and Update tries again.
    sdk.SetListener(AdKind::Rewarded, this);
    sdk.SetListener(AdKind::Interstitial, this);
    LoadBoth();
    // The analytics' side of the funnel: readiness and load requests go to the SDK.
    AnalyzeManager* analytics = AnalyzeManager::m_Instance();
    // The conditions are tested when the analytics call these functions, not now, so a location or
    // consent that arrives later is taken into account. They capture this, so the manager has to
    // outlive them.
    analytics->RewardedReady = [this] {
        return sdkStarted_ && ConsentKnown() && !RewardVideoAdUnitId.empty() &&
               Ads::Sdk().IsReady(AdKind::Rewarded, RewardVideoAdUnitId);
    };
    analytics->LoadRewarded = [this] {
        if (sdkStarted_ && ConsentKnown() && !RewardVideoAdUnitId.empty())
            Ads::Sdk().Load(AdKind::Rewarded, RewardVideoAdUnitId);
    };
    analytics->LoadInterstitial = [this] {
        if (sdkStarted_ && ConsentKnown() && !InsertVideoAdUnitId.empty())
            Ads::Sdk().Load(AdKind::Interstitial, InsertVideoAdUnitId);
    };
    return BaseManager<ATManager>::Init(pParas);
}

// False until the location is reported, which holds back loading and showing. Inside the EU it
// turns true once the player has answered, whatever the answer was; outside the EU no answer is
// needed.
bool ATManager::ConsentKnown() const {
    // Read once into a local: another thread may store a new location between the two comparisons.
    const AdLocation location = location_.load();
    if (location == AdLocation::OutsideEu) return true;
    if (location == AdLocation::InEu) return Ads::Sdk().ConsentLevel() != AdConsent::Unknown;
    return false;
}

void ATManager::LoadBoth() {
    if (!sdkStarted_ || !ConsentKnown()) return;
    // Set only after the test above has passed. Until then Update calls this method every frame;
    // afterwards the timed check takes over.
    firstLoadsDone_ = true;
    if (!RewardVideoAdUnitId.empty()) Ads::Sdk().Load(AdKind::Rewarded, RewardVideoAdUnitId);
    if (!InsertVideoAdUnitId.empty()) Ads::Sdk().Load(AdKind::Interstitial, InsertVideoAdUnitId);
}

bool ATManager::Online() {
    return Application::InternetReachability() != NetworkReachability::NotReachable;
}

void ATManager::Update(float SecTime, float /*unscaledDeltaTime*/) {
    // The service hub starts the manager; until it does, the first frame does.
    if (!m_IsInit) Init({});
    const float now = Now();
    if (Input::TouchCount() > 0 || Input::AnyKey() || Input::GetMouseButton(0)) {
        lastTouchScreenTime = now;
    } else if (now - lastTouchScreenTime > static_cast<float>(NoneTouchScreenInterstitialAdAutoPlayTime)) {
        // Restarted before the request, so a long idle time asks once per waiting period and not
        // on every frame.
        lastTouchScreenTime = now;
        Log::Debug("ads: " + std::to_string(NoneTouchScreenInterstitialAdAutoPlayTime) +
                   " s without input; an interstitial is asked for");
        InsertVideo("屏幕点击", "超时活跃").Play();
    }

    // Location and consent can arrive long after Init, so the first loads are tried here until
    // they are allowed.
    if (!firstLoadsDone_) LoadBoth();
    LoadAdCountDown += SecTime;
    if (LoadAdCountDown >= LoadAdTime) {
        if (sdkStarted_ && ConsentKnown()) {
            AdSdk& sdk = Ads::Sdk();
            // A kind whose flag is already set is skipped. Otherwise the SDK is asked: a ready
            // advertisement sets the flag, and a missing one is requested again. This is also how
            // a failed load is repeated, since the failure callbacks do not start one.
            if (!PlayerDate::isRewardAdReady && !RewardVideoAdUnitId.empty()) {
                if (sdk.IsReady(AdKind::Rewarded, RewardVideoAdUnitId)) {
                    PlayerDate::isRewardAdReady = true;
                } else {
                    sdk.Load(AdKind::Rewarded, RewardVideoAdUnitId);
                }
            }
            if (!PlayerDate::isInsertAdReady && !InsertVideoAdUnitId.empty()) {
                if (sdk.IsReady(AdKind::Interstitial, InsertVideoAdUnitId)) {
                    PlayerDate::isInsertAdReady = true;
                } else {
                    sdk.Load(AdKind::Interstitial, InsertVideoAdUnitId);
                }
            }
        }
        // Reset even when loading was not allowed, so the next check is a full LoadAdTime away.
        LoadAdCountDown = 0.0f;
    }

    std::function<void()> action;
    {
        // The action is moved out under the lock and run after it is released. An action that
        // calls the SDK can cause another callback to queue something, and doing that with the
        // lock held would block on the same mutex.
        std::lock_guard<std::mutex> lock(m_actionQueLockObject);
        if (!m_ActionQue.empty()) {
            action = std::move(m_ActionQue.front());
            m_ActionQue.pop_front();
        }
    }
    if (action) action();
}

size_t ATManager::QueuedActions() {
    std::lock_guard<std::mutex> lock(m_actionQueLockObject);
    return m_ActionQue.size();
}

// Returns true only when the advertisement was handed to the SDK to show. Being offline or not
// ready is reported to the request and to the player; a missing request or a call inside the
// cool-down returns false without either.
bool ATManager::PlayRewardedVideo(std::shared_ptr<RewardedVideo> video) {
    if (!video) return false;
    if (!m_IsInit) Init({});
    const double now = Time::UnscaledElapsedPrecise();
    if (now - lastRewardVideoTime < PlayRewardedVideoCD) return false;
    // Stamped before the connection and readiness tests, so failed attempts start the cool-down
    // too and quick repeated taps do not stack up messages.
    lastRewardVideoTime = now;
    if (!Online()) {
        video->onRewardedVideoAdLoadFail(RewardVideoAdUnitId, "0", "没有网络");
        Tips(TipsType::Tips_ClickVideoBtn,
             Chinese() ? "网络连接失败，请重试！" : "Network connection failed. Please try again");
        return false;
    }
    AdSdk& sdk = Ads::Sdk();
    if (sdkStarted_ && ConsentKnown() && !RewardVideoAdUnitId.empty() &&
        sdk.IsReady(AdKind::Rewarded, RewardVideoAdUnitId)) {
        PlayingAds = true;
        // The request and its number are in place before Show, because a callback reads the number
        // when it arrives and that may be during Show itself.
        rewardedVideo = std::move(video);
        rewardedShow_.fetch_add(1);
        // The request's start analytics may replace nothing: it stays the one on screen.
        const std::shared_ptr<RewardedVideo> shown = rewardedVideo;
        shown->onRewardedVideoAdLoaded(RewardVideoAdUnitId);
        sdk.Show(AdKind::Rewarded, RewardVideoAdUnitId);
        HasPlayedRewardedVideoAd = true;
        return true;
    }
    video->onRewardedVideoAdLoadFail(RewardVideoAdUnitId, "0", "广告没有准备好");
    Tips(TipsType::Tips_PlayVideoFailed, Chinese() ? "当前本地无缓存广告" : "No local cache advertisement");
    return false;
}

// Unlike the rewarded kind, a call inside the cool-down is reported to the request, and no refusal
// shows the player a message.
bool ATManager::PlayInsertVideo(std::shared_ptr<InsertVideo> video) {
    if (!video) return false;
    if (!m_IsInit) Init({});
    // Tested before the cool-down is touched, so an attempt without a connection does not delay
    // the next one.
    if (!Online()) {
        video->onInterstitialAdLoadFail(InsertVideoAdUnitId, "0", "没有网络");
        return false;
    }
    const float now = Now();
    // The comparison is strict. With the 20 s cool-down, an attempt at 100 s sets the limit to 120
    // s: a call at exactly 120 s is refused and one just after it goes on.
    if (!(now > NextInterstitialAdPlayTime)) {
        video->onInterstitialAdLoadFail(InsertVideoAdUnitId, "0", "广告冷却中");
        return false;
    }
    // The cool-down starts before the readiness test: an attempt that finds nothing also blocks 20 s.
    NextInterstitialAdPlayTime = now + InterstitialAdPlayCD;
    AdSdk& sdk = Ads::Sdk();
    if (sdkStarted_ && ConsentKnown() && !InsertVideoAdUnitId.empty() &&
        sdk.IsReady(AdKind::Interstitial, InsertVideoAdUnitId)) {
        // Same order as for the rewarded kind: request and number first, then the report to the
        // request, then Show.
        insertVideo = std::move(video);
        insertShow_.fetch_add(1);
        PlayingAds = true;
        const std::shared_ptr<InsertVideo> shown = insertVideo;
        shown->onInterstitialAdLoad(InsertVideoAdUnitId);
        sdk.Show(AdKind::Interstitial, InsertVideoAdUnitId);
        return true;
    }
    video->onInterstitialAdLoadFail(InsertVideoAdUnitId, "0", "广告没有准备好");
    return false;
}

// ---- The queue

void ATManager::Enqueue(std::function<void()> action) {
    // Callable from any thread; the action itself runs later in Update, in order of arrival.
    std::lock_guard<std::mutex> lock(m_actionQueLockObject);
    m_ActionQue.push_back(std::move(action));
}

// Takes the show number when the callback arrives and compares it when the action runs. If a
// callback arrives during show 3 and show 4 starts before its turn, 3 is not 4 and it is dropped,
// so the new request does not get the old one's event. The callback name is kept as a bare
// pointer, so it must be a string literal.
void ATManager::ForwardRewarded(const char* callback, std::function<void(RewardedVideo&)> forward) {
    const int64_t show = rewardedShow_.load();
    Enqueue([this, show, callback, forward = std::move(forward)] {
        if (!rewardedVideo) return;
        if (show != rewardedShow_.load()) {
            Log::Warning(std::string("ads: ") + callback +
                         " for a rewarded request no longer shown was dropped");
            return;
        }
        // The forwarded call may start another video and replace the member; this copy keeps the
        // current request alive until the call returns.
        const std::shared_ptr<RewardedVideo> video = rewardedVideo;
        forward(*video);
    });
}

// Works like ForwardRewarded but with its own counter, so showing one kind does not make the other
// kind's waiting events outdated.
void ATManager::ForwardInsert(const char* callback, std::function<void(InsertVideo&)> forward) {
    const int64_t show = insertShow_.load();
    Enqueue([this, show, callback, forward = std::move(forward)] {
        if (!insertVideo) return;
        if (show != insertShow_.load()) {
            Log::Warning(std::string("ads: ") + callback +
                         " for an interstitial request no longer shown was dropped");
            return;
        }
        const std::shared_ptr<InsertVideo> video = insertVideo;
        forward(*video);
    });
}

// PlayingAds stays true for another half second after the close. The instance is looked up when
// the delay ends, so the action holds no pointer to this object.
void ATManager::ClearPlayingAdsLater() {
    RunLater(0.5f, [] { ATManager::m_Instance()->PlayingAds = false; });
}

// The log is safe on any thread: these callbacks write their line where they arrive.
void ATManager::initSuccess() {
    Log::Info("ads: the advertisement SDK started");
}

void ATManager::initFail(const std::string& message) {
    Log::Error("ads: the advertisement SDK failed to start: " + message);
}

// Only logged: the ready flag is set by the timed check in Update, which asks the SDK itself.
void ATManager::onRewardedVideoAdLoaded(const std::string& /*unitId*/) {
    Log::Info("ads: a rewarded advertisement is ready");
}

void ATManager::onRewardedVideoAdLoadFail(const std::string& /*unitId*/, const std::string& /*code*/,
                                          const std::string& /*message*/) {}

void ATManager::onRewardedVideoAdPlayStart(const std::string& unitId) {
    // The text is captured by value, here and in the callbacks below, because the action runs
    // after the SDK's reference may have ended.
    ForwardRewarded("onRewardedVideoAdPlayStart",
                    [unitId](RewardedVideo& video) { video.onRewardedVideoAdPlayStart(unitId); });
}

void ATManager::onRewardedVideoAdPlayEnd(const std::string& unitId) {
    ForwardRewarded("onRewardedVideoAdPlayEnd",
                    [unitId](RewardedVideo& video) { video.onRewardedVideoAdPlayEnd(unitId); });
}

void ATManager::onRewardedVideoAdPlayFail(const std::string& unitId, const std::string& code,
                                          const std::string& message) {
    ForwardRewarded("onRewardedVideoAdPlayFail", [unitId, code, message](RewardedVideo& video) {
        video.onRewardedVideoAdPlayFail(unitId, code, message);
    });
}

void ATManager::onRewardedVideoAdPlayClosed(const std::string& unitId, bool isReward,
                                            const std::string& info) {
    const int64_t show = rewardedShow_.load();
    // Does not use ForwardRewarded, because that returns early for a missing or outdated request.
    // The request is told only if it is still the current one, but PlayingAds has to be cleared in
    // either case.
    Enqueue([this, show, unitId, isReward, info] {
        if (rewardedVideo && show == rewardedShow_.load()) {
            const std::shared_ptr<RewardedVideo> video = rewardedVideo;
            video->onRewardedVideoAdPlayClosed(unitId, isReward, info);
        }
        ClearPlayingAdsLater();
    });
}

void ATManager::onRewardedVideoAdPlayClicked(const std::string& unitId) {
    ForwardRewarded("onRewardedVideoAdPlayClicked",
                    [unitId](RewardedVideo& video) { video.onRewardedVideoAdPlayClicked(unitId); });
}

void ATManager::onReward(const std::string& unitId, const std::string& info) {
    // Reward and close share one queue, so the request receives them in the order the SDK sent
    // them, in separate frames.
    ForwardRewarded("onReward", [unitId, info](RewardedVideo& video) { video.onReward(unitId, info); });
}

void ATManager::onInterstitialAdLoad(const std::string& /*unitId*/) {}

void ATManager::onInterstitialAdLoadFail(const std::string& /*unitId*/, const std::string& /*code*/,
                                         const std::string& /*message*/) {
    // The failed load is discarded from Update and not inside the SDK's own callback. No new load
    // starts here; the timed check asks for one.
    Enqueue([this] { Ads::Sdk().DiscardLoad(AdKind::Interstitial, InsertVideoAdUnitId); });
}

void ATManager::onInterstitialAdShow(const std::string& unitId) {
    ForwardInsert("onInterstitialAdShow",
                  [unitId](InsertVideo& video) { video.onInterstitialAdShow(unitId); });
}

void ATManager::onInterstitialAdFailedToShow(const std::string& unitId, const std::string& code,
                                             const std::string& message) {
    ForwardInsert("onInterstitialAdFailedToShow", [unitId, code, message](InsertVideo& video) {
        video.onInterstitialAdFailedToShow(unitId, code, message);
    });
}

void ATManager::onInterstitialAdClose(const std::string& unitId) {
    const int64_t show = insertShow_.load();
    // As with the rewarded close, the part after the test runs even for an outdated request. The
    // next interstitial is requested straight away and does not wait for the timed check.
    Enqueue([this, show, unitId] {
        if (insertVideo && show == insertShow_.load()) {
            const std::shared_ptr<InsertVideo> video = insertVideo;
            video->onInterstitialAdClose(unitId);
        }
        if (sdkStarted_ && ConsentKnown()) Ads::Sdk().Load(AdKind::Interstitial, InsertVideoAdUnitId);
        ClearPlayingAdsLater();
    });
}

void ATManager::onInterstitialAdClick(const std::string& unitId) {
    ForwardInsert("onInterstitialAdClick",
                  [unitId](InsertVideo& video) { video.onInterstitialAdClick(unitId); });
}

void ATManager::onInterstitialAdStartPlayingVideo(const std::string& unitId) {
    // The start and end of the video part are only passed on to the request; the manager's own
    // state does not change.
    ForwardInsert("onInterstitialAdStartPlayingVideo",
                  [unitId](InsertVideo& video) { video.onInterstitialAdStartPlayingVideo(unitId); });
}

void ATManager::onInterstitialAdEndPlayingVideo(const std::string& unitId) {
    ForwardInsert("onInterstitialAdEndPlayingVideo",
                  [unitId](InsertVideo& video) { video.onInterstitialAdEndPlayingVideo(unitId); });
}

void ATManager::onInterstitialAdFailedToPlayVideo(const std::string& unitId, const std::string& code,
                                                  const std::string& message) {
    ForwardInsert("onInterstitialAdFailedToPlayVideo", [unitId, code, message](InsertVideo& video) {
        video.onInterstitialAdFailedToPlayVideo(unitId, code, message);
    });
}

void ATManager::didGetUserLocation(AdLocation location) {
    // Stored at once and not queued, so the next ConsentKnown on any thread already sees it.
    // Outside the EU that is enough for Update to start the first loads.
    location_.store(location);
    if (location != AdLocation::InEu) return;
    Enqueue([] {
        // Tested when the action runs, so a player whose answer is known by then is not asked.
        // Once there is an answer, ConsentKnown turns true and loading can begin.
        if (Ads::Sdk().ConsentLevel() == AdConsent::Unknown) Ads::Sdk().ShowConsentPrompt();
    });
}

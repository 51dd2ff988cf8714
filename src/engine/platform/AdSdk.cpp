/*
 * Runs advertisement callbacks on one worker thread, scripts an SDK on top of it and keeps the SDK
 * in use in a process-wide slot. A call on the scripted SDK updates its counters and flags on the
 * caller's thread, then packs what a callback needs into a closure and posts it to the worker. In
 * synchronous mode the caller then waits for the queue to drain, so the callbacks have run when
 * the call returns. Shutdown refuses new work first, then drains what is queued and joins the
 * worker.
 */
#include "engine/platform/AdSdk.h"

#include <stdexcept>
#include <utility>

namespace engine {

// ---- AdCallbackThread

AdCallbackThread::AdCallbackThread() : thread_([this] { Loop(); }) {}

// The thread has to be joined here, because destroying a std::thread that is still joinable ends
// the program.
AdCallbackThread::~AdCallbackThread() {
    Stop();
}

void AdCallbackThread::Post(std::function<void()> work) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Work posted after Stop has begun is dropped silently, so the queue the worker drains
        // cannot grow again.
        if (stopping_) return;
        queue_.push_back(std::move(work));
    }
    wake_.notify_one();
}

void AdCallbackThread::WaitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    // An empty queue is not enough: the loop removes an item before running it, and running_
    // covers that gap. Work on this thread must not wait here, since running_ stays true until
    // that work returns.
    idle_.wait(lock, [this] { return queue_.empty() && !running_; });
}

void AdCallbackThread::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_ && !thread_.joinable()) return;
        stopping_ = true;
    }
    wake_.notify_one();
    // A callback may itself lead to Stop, and a thread cannot join itself. In that case only the
    // flag is set, and a later Stop from another thread does the join.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void AdCallbackThread::Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // The wait ends with an empty queue only when stopping, so items queued before Stop still
        // run before the thread exits.
        if (queue_.empty()) {
            idle_.notify_all();
            if (stopping_) return;
            continue;
        }
        std::function<void()> work = std::move(queue_.front());
        queue_.pop_front();
        // Set before the lock is released, so WaitIdle never sees the queue empty while the last
        // item is still to run. The lock is dropped during the work so that it can post more.
        running_ = true;
        lock.unlock();
        work();
        lock.lock();
        running_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

// ---- ScriptedAdSdk

ScriptedAdSdk::ScriptedAdSdk() {
    scripts_[Index(AdKind::Rewarded)] = {AdEvent::PlayStart, AdEvent::Reward, AdEvent::PlayEnd,
                                         AdEvent::Close};
    scripts_[Index(AdKind::Interstitial)] = {AdEvent::PlayStart, AdEvent::Close};
}

ScriptedAdSdk::~ScriptedAdSdk() {
    // Stops the worker while all members are alive. worker_ is declared first and so destroyed
    // last, after the mutex and consent that queued work may still use.
    Shutdown();
}

void ScriptedAdSdk::Post(std::function<void()> work) {
    if (shutdown_) return;
    worker_.Post(std::move(work));
    if (synchronous_) worker_.WaitIdle();
}

void ScriptedAdSdk::RequestUserLocation() {
    // The listener and location are read now, so later setter calls do not change an answer
    // already queued. The listener must outlive that callback.
    AdListener* listener = locationListener_;
    const AdLocation location = location_;
    if (listener == nullptr) return;
    Post([listener, location] { listener->didGetUserLocation(location); });
}

void ScriptedAdSdk::SetLocationListener(AdListener* listener) {
    locationListener_ = listener;
}

AdConsent ScriptedAdSdk::ConsentLevel() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return consent_;
}

void ScriptedAdSdk::SetConsent(AdConsent consent) {
    std::lock_guard<std::mutex> lock(mutex_);
    consent_ = consent;
}

void ScriptedAdSdk::ShowConsentPrompt() {
    ++prompts_;
    const AdConsent answer = promptAnswer_;
    if (answer == AdConsent::Unknown) return;
    // The user answers the prompt later, on the SDK's side.
    Post([this, answer] {
        // This runs on the worker, while ConsentLevel may be reading on another thread.
        std::lock_guard<std::mutex> lock(mutex_);
        consent_ = answer;
    });
}

void ScriptedAdSdk::Init(const std::string& appId, const std::string& appKey, AdListener* listener) {
    appId_ = appId;
    appKey_ = appKey;
    // A location listener set before Init is kept; Init's own listener only fills an empty place.
    if (locationListener_ == nullptr) locationListener_ = listener;
    if (!initError_.empty()) {
        // Failure is reported twice, by callback and by exception. In synchronous mode initFail
        // has returned before the throw, and initialised_ is not set.
        if (listener != nullptr) Post([listener, message = initError_] { listener->initFail(message); });
        throw std::runtime_error(initError_);
    }
    initialised_ = true;
    if (listener != nullptr) Post([listener] { listener->initSuccess(); });
}

void ScriptedAdSdk::SetListener(AdKind kind, AdListener* listener) {
    listeners_[Index(kind)] = listener;
}

void ScriptedAdSdk::Load(AdKind kind, const std::string& /*placement*/) {
    // Only counts the request: no load callback is posted, and readiness comes from SetReady and
    // Init alone.
    ++loads_[Index(kind)];
}

bool ScriptedAdSdk::IsReady(AdKind kind, const std::string& /*placement*/) const {
    return initialised_ && ready_[Index(kind)];
}

void ScriptedAdSdk::Show(AdKind kind, const std::string& placement) {
    ++shows_[Index(kind)];
    // Stored before Deliver, which reads the placement name from here.
    lastShown_[Index(kind)] = placement;
    Deliver(kind, scripts_[Index(kind)]);
}

void ScriptedAdSdk::DiscardLoad(AdKind kind, const std::string& /*placement*/) {
    ++discards_[Index(kind)];
}

void ScriptedAdSdk::Shutdown() {
    shutdown_ = true;
    worker_.Stop();
}

void ScriptedAdSdk::SetReady(AdKind kind, bool ready) {
    ready_[Index(kind)] = ready;
}

void ScriptedAdSdk::SetShowScript(AdKind kind, std::vector<AdEvent> events) {
    scripts_[Index(kind)] = std::move(events);
}

void ScriptedAdSdk::Deliver(AdKind kind, const std::vector<AdEvent>& events) {
    AdListener* listener = listeners_[Index(kind)];
    if (listener == nullptr) return;
    const std::string unit = lastShown_[Index(kind)];
    const bool rewarded = kind == AdKind::Rewarded;
    Post([listener, unit, rewarded, events] {
        // Starts false for each delivery, and Close reports what came before it. PlayStart,
        // Reward, PlayEnd, Close closes with true; PlayStart, Close closes with false, as does a
        // Reward placed after Close.
        bool rewardGiven = false;
        for (const AdEvent event : events) {
            if (rewarded) {
                switch (event) {
                    case AdEvent::PlayStart:
                        listener->onRewardedVideoAdPlayStart(unit);
                        break;
                    case AdEvent::PlayEnd:
                        listener->onRewardedVideoAdPlayEnd(unit);
                        break;
                    case AdEvent::PlayFail:
                        listener->onRewardedVideoAdPlayFail(unit, "1", "play failed");
                        break;
                    case AdEvent::Click:
                        listener->onRewardedVideoAdPlayClicked(unit);
                        break;
                    case AdEvent::Reward:
                        rewardGiven = true;
                        listener->onReward(unit, "");
                        break;
                    case AdEvent::Close:
                        listener->onRewardedVideoAdPlayClosed(unit, rewardGiven, "");
                        break;
                }
            } else {
                switch (event) {
                    case AdEvent::PlayStart:
                        listener->onInterstitialAdShow(unit);
                        listener->onInterstitialAdStartPlayingVideo(unit);
                        break;
                    case AdEvent::PlayEnd:
                        listener->onInterstitialAdEndPlayingVideo(unit);
                        break;
                    case AdEvent::PlayFail:
                        listener->onInterstitialAdFailedToShow(unit, "1", "show failed");
                        break;
                    case AdEvent::Click:
                        listener->onInterstitialAdClick(unit);
                        break;
                    case AdEvent::Reward:
                        break;
                    case AdEvent::Close:
                        listener->onInterstitialAdClose(unit);
                        break;
                }
            }
        }
    });
}

int32_t ScriptedAdSdk::LoadCount(AdKind kind) const {
    return loads_[Index(kind)];
}

int32_t ScriptedAdSdk::ShowCount(AdKind kind) const {
    return shows_[Index(kind)];
}

int32_t ScriptedAdSdk::DiscardCount(AdKind kind) const {
    return discards_[Index(kind)];
}

// ---- Ads

namespace {

std::unique_ptr<AdSdk>& Slot() {
    static std::unique_ptr<AdSdk> sdk = std::make_unique<ScriptedAdSdk>();
    return sdk;
}

}  // namespace

void Ads::Use(std::unique_ptr<AdSdk> sdk) {
    // The old SDK finishes its queued callbacks before it is replaced and destroyed, so references
    // obtained from Sdk end here. After a null is installed, Scripted returns null and Sdk must
    // not be called.
    if (Slot()) Slot()->Shutdown();
    Slot() = std::move(sdk);
}

AdSdk& Ads::Sdk() {
    return *Slot();
}

ScriptedAdSdk* Ads::Scripted() {
    return dynamic_cast<ScriptedAdSdk*>(Slot().get());
}

}  // namespace engine

// The desktop stand-in of the mediation SDK: a local overlay in place of a network advertisement.
#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>

#include "engine/content/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/platform/AdSdk.h"
#include "engine/platform/Settings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Script.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Seconds (unscaled) the overlay must stay up before closing it rewards.
constexpr float kCountdownSeconds = 5.0f;
// Bundle key before the colon, prefab name after it. The ads.desktop.overlay setting takes the
// same form, and MakeOverlay splits both.
constexpr const char* kDefaultOverlay = "multi/ad_overlay:AdOverlay";

// What the SDK and its overlays share: the callback thread and the listeners. The overlay holds it
// weakly, so an overlay that outlives the SDK (a test that replaced it) does nothing when closed.
struct DesktopAdState {
    AdCallbackThread worker;
    AdListener* listeners[2] = {};
    AdListener* locationListener = nullptr;
    bool initialised = false;
    bool loaded[2] = {};
    std::mutex consentMutex;
    AdConsent consent = AdConsent::Unknown;
    bool stopped = false;

    // The index into both listeners and loaded: 0 for rewarded, 1 for any other kind.
    static size_t Index(AdKind kind) { return kind == AdKind::Rewarded ? 0 : 1; }
    // The callbacks run on the worker, but the caller waits until they have been delivered, so that they
    // reach the game's queue in the same frame on every run (headless sessions stay reproducible).
    void Post(std::function<void()> work) {
        // Once Shutdown has set the flag, work is dropped instead of being queued on a stopped
        // worker.
        if (stopped) return;
        worker.Post(std::move(work));
        worker.WaitIdle();
    }
};

// The overlay on screen: counts down in unscaled time and closes on its button.
class DesktopAdOverlay final : public Script {
    LANEKEEP_COMPONENT(DesktopAdOverlay)

public:
    // Called once, straight after AddComponent. The children are found by name, and without
    // Txt_Countdown the countdown still runs but is not drawn.
    void Setup(std::weak_ptr<DesktopAdState> state, AdKind kind, std::string placement) {
        state_ = std::move(state);
        kind_ = kind;
        placement_ = std::move(placement);
        GameObject* root = GetGameObject();
        if (Transform* t = root->GetTransform()->Find("Txt_Countdown"))
            countdown_ = Ref<Text>(t->GetGameObject()->GetComponent<Text>());
        if (Transform* t = root->GetTransform()->Find("Btn_Close")) {
            // The handler captures this, so the connection must not outlive the component; close_
            // holds it as a member.
            if (auto* button = t->GetGameObject()->GetComponent<Button>())
                close_ = button->onClick.Add([this] { Close(); });
        }
        // Draws the first number now, so the prefab's own text does not show until the first
        // Update.
        ShowCountdown();
    }

    void Update() override {
        if (closed_) return;
        elapsed_ += Time::UnscaledDeltaTime();
        ShowCountdown();
    }

private:
    void ShowCountdown() {
        if (!countdown_) return;
        // Rounded up, so the number is the whole seconds still to wait: 0.2 s elapsed leaves 4.8
        // and shows "5", 4.3 s leaves 0.7 and shows "1". At 5 s nothing is left and the check mark
        // appears, the same moment from which Close counts the advertisement as watched.
        const float left = std::max(0.0f, kCountdownSeconds - elapsed_);
        const std::string text = left > 0.0f ? std::to_string(static_cast<int>(std::ceil(left))) : "\u2713";
        // This runs every frame while the text changes about once a second, so the label is
        // touched only on a change.
        if (countdown_->GetText() != text) countdown_->SetText(text);
    }

    void Close() {
        if (closed_) return;
        // Set before any callback goes out: a second click on the button must not deliver a second
        // reward.
        closed_ = true;
        const bool rewarded = elapsed_ >= kCountdownSeconds;
        // The lock fails once the SDK is gone. The callbacks are then skipped, but the overlay is
        // still removed below.
        if (auto state = state_.lock()) {
            // Looked up at closing time, so a listener replaced while the overlay was up gets
            // these callbacks, although the start callbacks went to the earlier one.
            AdListener* listener = state->listeners[DesktopAdState::Index(kind_)];
            const std::string unit = placement_;
            if (listener != nullptr) {
                if (kind_ == AdKind::Rewarded) {
                    // Closing after 3 s sends only the closed callback, with false; closing after
                    // 6 s sends play end, reward and closed with true, in that order. The values
                    // are captured by copy, so the job never touches the overlay.
                    state->Post([listener, unit, rewarded] {
                        if (rewarded) {
                            listener->onRewardedVideoAdPlayEnd(unit);
                            listener->onReward(unit, "");
                        }
                        listener->onRewardedVideoAdPlayClosed(unit, rewarded, "");
                    });
                } else {
                    // The close callback is sent in either case; the end of the video is reported
                    // only after a full countdown.
                    state->Post([listener, unit, rewarded] {
                        if (rewarded) listener->onInterstitialAdEndPlayingVideo(unit);
                        listener->onInterstitialAdClose(unit);
                    });
                }
            }
        }
        Log::Info(std::string("ads: local advertisement closed ") + (rewarded ? "after" : "before") +
                  " its countdown");
        Object::Destroy(GetGameObject());
    }

    std::weak_ptr<DesktopAdState> state_;
    AdKind kind_ = AdKind::Rewarded;
    std::string placement_;
    Ref<Text> countdown_;
    ScopedConnection close_;
    float elapsed_ = 0.0f;
    bool closed_ = false;
};

// Answers the SDK calls from local flags and settings, without a network. Init must come before
// Load, which is ignored until then, and Show puts up an overlay that reports its own closing
// through the shared state.
class DesktopAdSdk final : public AdSdk {
public:
    DesktopAdSdk() : state_(std::make_shared<DesktopAdState>()) {}
    ~DesktopAdSdk() override { Shutdown(); }

    void SetDebugLog(bool /*on*/) override {}

    void RequestUserLocation() override {
        AdListener* listener = state_->locationListener;
        if (listener == nullptr) return;
        // Only the exact value "eu" counts as inside; an unset or different setting gives
        // OutsideEu.
        const AdLocation location = Settings::GetString("ads.desktop.location", "") == "eu"
                                        ? AdLocation::InEu
                                        : AdLocation::OutsideEu;
        state_->Post([listener, location] { listener->didGetUserLocation(location); });
    }
    void SetLocationListener(AdListener* listener) override { state_->locationListener = listener; }

    AdConsent ConsentLevel() const override {
        // ShowConsentPrompt writes the level on the worker thread, hence the lock.
        std::lock_guard<std::mutex> lock(state_->consentMutex);
        return state_->consent;
    }
    void ShowConsentPrompt() override {
        const std::string answer = Settings::GetString("ads.desktop.consent", "given");
        // Some other value, such as "ask", plays a player who ignores the prompt: nothing is
        // posted and the consent level stays as it was.
        if (answer != "given" && answer != "denied") {
            Log::Info("ads: the consent prompt stays unanswered");
            return;
        }
        const AdConsent level = answer == "given" ? AdConsent::Given : AdConsent::Denied;
        // The worker is a member of the state, so a strong pointer in its queue would make the
        // state keep itself alive.
        std::weak_ptr<DesktopAdState> weak = state_;
        // Post returns after the job has run, so ConsentLevel gives the new answer straight away.
        // For the same reason the caller must not hold consentMutex here: the job needs it, and
        // both threads would wait forever.
        state_->Post([weak, level] {
            if (auto state = weak.lock()) {
                std::lock_guard<std::mutex> lock(state->consentMutex);
                state->consent = level;
            }
        });
    }

    void Init(const std::string& /*appId*/, const std::string& /*appKey*/, AdListener* listener) override {
        state_->initialised = true;
        // Init's listener is only the fallback for location answers; one set earlier with
        // SetLocationListener stays.
        if (state_->locationListener == nullptr) state_->locationListener = listener;
        // Posted after initialised is set, so a listener that calls Load from initSuccess is not
        // ignored.
        if (listener != nullptr) state_->Post([listener] { listener->initSuccess(); });
    }
    void SetListener(AdKind kind, AdListener* listener) override {
        state_->listeners[DesktopAdState::Index(kind)] = listener;
    }
    void Load(AdKind kind, const std::string& /*placement*/) override {
        // Nothing is fetched and no callback is sent. Readiness is kept per kind, so the placement
        // makes no difference.
        if (state_->initialised) state_->loaded[DesktopAdState::Index(kind)] = true;
    }
    bool IsReady(AdKind kind, const std::string& /*placement*/) const override {
        return state_->initialised && state_->loaded[DesktopAdState::Index(kind)];
    }
    void DiscardLoad(AdKind kind, const std::string& /*placement*/) override {
        state_->loaded[DesktopAdState::Index(kind)] = false;
    }

    void Show(AdKind kind, const std::string& placement) override {
        AdListener* listener = state_->listeners[DesktopAdState::Index(kind)];
        // The overlay is built before anything is reported, so the listener hears either a failure
        // or a start, not both.
        GameObject* overlay = MakeOverlay();
        if (overlay == nullptr) {
            if (listener == nullptr) return;
            if (kind == AdKind::Rewarded) {
                state_->Post([listener, placement] {
                    listener->onRewardedVideoAdPlayFail(placement, "1", "no overlay");
                });
            } else {
                state_->Post([listener, placement] {
                    listener->onInterstitialAdFailedToShow(placement, "1", "no overlay");
                });
            }
            return;
        }
        overlay->AddComponent<DesktopAdOverlay>()->Setup(state_, kind, placement);
        Log::Info(std::string("ads: local ") + (kind == AdKind::Rewarded ? "rewarded" : "interstitial") +
                  " advertisement shown");
        if (listener == nullptr) return;
        if (kind == AdKind::Rewarded) {
            state_->Post([listener, placement] { listener->onRewardedVideoAdPlayStart(placement); });
        } else {
            // Both callbacks travel in one job, which fixes their order and lets no other job come
            // between them.
            state_->Post([listener, placement] {
                listener->onInterstitialAdShow(placement);
                listener->onInterstitialAdStartPlayingVideo(placement);
            });
        }
    }

    void Shutdown() override {
        // Raised before the worker stops, so later calls to Post return at once. The destructor
        // calls Shutdown too, so after an explicit call this runs twice and Stop has to accept
        // that.
        state_->stopped = true;
        state_->worker.Stop();
    }

private:
    static GameObject* MakeOverlay() {
        const std::string overlayName = Settings::GetString("ads.desktop.overlay", kDefaultOverlay);
        // "multi/ad_overlay:AdOverlay" gives the key "multi/ad_overlay" and the asset "AdOverlay".
        // Without a colon the whole text is the key and the asset name falls back to "AdOverlay".
        const size_t colon = overlayName.find(':');
        const std::string key = colon == std::string::npos ? overlayName : overlayName.substr(0, colon);
        const std::string asset = colon == std::string::npos ? "AdOverlay" : overlayName.substr(colon + 1);
        // Kept between calls and shared by all instances, so repeated shows do not reload it. A
        // changed key replaces it, and after a failed load the next Show tries again.
        static std::shared_ptr<AssetBundle> bundle;
        if (!bundle || bundle->KeyPath() != key) bundle = AssetBundle::LoadFromFile(key);
        std::shared_ptr<PrefabAsset> prefab = bundle ? bundle->Find<PrefabAsset>(asset) : nullptr;
        if (!prefab || prefab->Template() == nullptr) {
            Log::Warning("ads: the local advertisement overlay '" + overlayName +
                         "' is missing; nothing is shown");
            return nullptr;
        }
        GameObject* overlay = Instantiate(prefab->Template(), nullptr, false);
        if (overlay == nullptr) return nullptr;
        overlay->SetName("AdOverlay");
        overlay->SetActive(true);
        // A scene change must not take the overlay away: it would vanish without Close, and the
        // listener would never hear that the advertisement ended.
        Object::DontDestroyOnLoad(overlay);
        return overlay;
    }

    // The lasting owner of the state; overlays and the consent job hold it weakly, so it ends with
    // the SDK.
    std::shared_ptr<DesktopAdState> state_;
};

}  // namespace

std::unique_ptr<AdSdk> MakeDesktopAdSdk() {
    return std::make_unique<DesktopAdSdk>();
}

}  // namespace engine

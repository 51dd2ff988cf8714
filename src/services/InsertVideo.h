#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/platform/AdSdk.h"

// One interstitial request with the screen that asks for it. Play hands it to the advertisement
// manager, except while the battle HUD shows; the manager keeps a copy while it is on screen and calls
// its callbacks on the main thread.
class InsertVideo : public engine::AdListener {
public:
    InsertVideo(std::string main_scene, std::string sub_scene);

    const std::string& MainScene() const { return main_scene; }
    const std::string& SubScene() const { return sub_scene; }
    const std::string& SessionId() const { return session_id; }
    // Whether the request reached the advertisement manager (false while the battle HUD shows).
    bool Play();

    std::string session_id;
    std::string main_scene;
    std::string sub_scene;
    std::function<void()> onAdLoad;
    std::function<void()> onAdShow;
    std::function<void()> onAdFailedToShow;
    std::function<void()> onAdClose;
    std::function<void()> onAdClick;
    std::function<void()> onAdStartPlay;
    std::function<void()> onAdEndPlay;
    std::function<void()> onAdFailedToPlay;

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

    // Interstitials handed to the manager in this run (tests).
    static inline int32_t played = 0;
};

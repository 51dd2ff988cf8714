/*
 * Carries one interstitial from request to result. The constructor draws a session id, Play hands
 * a copy to the advertisement manager, and the ad callbacks forward to the handlers set on that
 * copy. The load and close callbacks also report to analytics under the same session id, which
 * ties the two reports together. A click goes to attribution with the same token a rewarded video
 * uses, and a failed load runs no handler.
 */
#include "services/InsertVideo.h"

#include <memory>
#include <utility>

#include "framework/ABUIManagerDepend.h"
#include "services/ATManager.h"
#include "services/AdjustManager.h"
#include "services/AnalyzeManager.h"
#include "services/RewardedVideo.h"

namespace {

// Handlers are optional; calling an empty std::function would throw.
void Run(const std::function<void()>& callback) {
    if (callback) callback();
}

}  // namespace

InsertVideo::InsertVideo(std::string main_scene_, std::string sub_scene_)
    : session_id(AnalyzeManager::m_Instance()->GetNewAdsId()),
      main_scene(std::move(main_scene_)),
      sub_scene(std::move(sub_scene_)) {}

bool InsertVideo::Play() {
    // Refusing before the counter keeps played equal to the requests really handed over.
    if (ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_GamePanel")) return false;
    ++played;
    // The copy outlives a temporary request, but handlers assigned after this line do not reach
    // it.
    ATManager::m_Instance()->PlayInsertVideo(std::make_shared<InsertVideo>(*this));
    return true;
}

void InsertVideo::onInterstitialAdLoad(const std::string& /*unitId*/) {
    AnalyzeManager::m_Instance()->InterstitialStart(main_scene, sub_scene, session_id, "");
    Run(onAdLoad);
}

void InsertVideo::onInterstitialAdLoadFail(const std::string& /*unitId*/, const std::string& /*code*/,
                                           const std::string& /*message*/) {}

void InsertVideo::onInterstitialAdShow(const std::string& /*unitId*/) {
    Run(onAdShow);
}

void InsertVideo::onInterstitialAdFailedToShow(const std::string& /*unitId*/, const std::string& /*code*/,
                                               const std::string& /*message*/) {
    Run(onAdFailedToShow);
}

void InsertVideo::onInterstitialAdClose(const std::string& /*unitId*/) {
    AnalyzeManager::m_Instance()->InterstitialClose(main_scene, sub_scene, session_id, "1", "0");
    Run(onAdClose);
}

void InsertVideo::onInterstitialAdClick(const std::string& /*unitId*/) {
    AdjustManager::m_Instance()->SendEvent(RewardedVideo::ClickToken(), {});
    Run(onAdClick);
}

void InsertVideo::onInterstitialAdStartPlayingVideo(const std::string& /*unitId*/) {
    Run(onAdStartPlay);
}

void InsertVideo::onInterstitialAdEndPlayingVideo(const std::string& /*unitId*/) {
    Run(onAdEndPlay);
}

void InsertVideo::onInterstitialAdFailedToPlayVideo(const std::string& /*unitId*/,
                                                    const std::string& /*code*/,
                                                    const std::string& /*message*/) {
    Run(onAdFailedToPlay);
}

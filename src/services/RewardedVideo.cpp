/*
 * Follows one rewarded video from request to reward. AdsClick hands a copy to the advertisement
 * manager, whose callbacks send reports and update the counters before running the caller's
 * handler last. The analytics reports depend on _analyze, which the constructors taking scenes
 * set. PlayerDate::ADfail is shared by all requests and carries the outcome between callbacks:
 * AdsClick and a failed playback clear it, onReward sets it, and the delayed close report reads
 * it. RewardTicket is a separate gate that lets one pending session be paid once.
 */
#include "services/RewardedVideo.h"

#include <cctype>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

#include "data/PlayerDate.h"
#include "data/TaskInfo.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/UIBase.h"
#include "meta/TaskManager.h"
#include "services/ATManager.h"
#include "services/AdjustManager.h"
#include "services/AnalyzeManager.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

// Numbers the requests of this run, so that every request has a request id of its own.
int64_t requestSerial = 0;

std::string NewRequestId() {
    return "rv-" + std::to_string(++requestSerial) + "-" +
           std::to_string(static_cast<int64_t>(Time::UnscaledElapsedPrecise() * 1000.0));
}

// The analytics steps of a callback: an error inside them is logged and the steps after them still run.
template <class Steps>
void Analytics(const char* callback, Steps steps) {
    // An exception abandons the rest of this block only, so a failed report cannot keep the
    // caller's handler from running. Anything not derived from std::exception still passes
    // through.
    try {
        steps();
    } catch (const std::exception& error) {
        Log::Error(std::string("RewardedVideo.") + callback + ": analytics failed: " + error.what());
    }
}

void Run(const std::function<void()>& callback) {
    if (callback) callback();
}

}  // namespace

// Draws no session id from AnalyzeManager, unlike the constructor with scenes.
RewardedVideo::RewardedVideo(std::string unitId_) : unitId(std::move(unitId_)), requestId_(NewRequestId()) {}

RewardedVideo::RewardedVideo(std::string unitId_, RewardContext context)
    : RewardedVideo(std::move(unitId_), std::move(context.mainScene), std::move(context.subScene),
                    std::move(context.rewardType), std::move(context.rewardName),
                    std::move(context.rewardCount)) {}

// The session id is drawn once here, and the copy made by AdsClick keeps it together with the
// request id, so all reports of one video can be joined.
RewardedVideo::RewardedVideo(std::string unitId_, std::string main_scene_, std::string sub_scene_,
                             std::string reward_type_, std::string reward_name_, std::string reward_num_)
    : unitId(std::move(unitId_)),
      session_id(AnalyzeManager::m_Instance()->GetNewAdsId()),
      main_scene(std::move(main_scene_)),
      sub_scene(std::move(sub_scene_)),
      reward_type(std::move(reward_type_)),
      reward_name(std::move(reward_name_)),
      reward_num(std::move(reward_num_)),
      _analyze(true),
      requestId_(NewRequestId()) {}

// A second Hold replaces the pending session, so a late reward for the earlier one is refused. An
// empty session id counts as nothing pending.
void RewardTicket::Hold(std::string sessionId, std::function<bool()> isOpen) {
    pending_ = std::move(sessionId);
    isOpen_ = std::move(isOpen);
}

// After Hold("s1"), Accept("s1") returns true once and a repeat returns false. Accept("s2") is
// refused but leaves "s1" pending, so a stray callback does not cost the player the reward.
bool RewardTicket::Accept(const std::string& sessionId) {
    const auto drop = [&](const char* why) {
        Log::Warning("RewardTicket(" + owner_ + "): reward for session '" + sessionId + "' dropped: " + why);
        return false;
    };
    // Checked first, so a call from another thread returns before it touches the pending session.
    if (std::this_thread::get_id() != mainThread_) return drop("not on the main thread");
    if (pending_.empty()) return drop("no video pending (repeated or late)");
    if (sessionId != pending_) return drop("not the pending video");
    if (isOpen_ && !isOpen_()) {
        // The session is used up here too, so reopening the screen does not make a later callback
        // valid.
        pending_.clear();
        return drop("its screen is closed");
    }
    pending_.clear();
    return true;
}

bool RewardedVideo::IsPlacementId(const std::string& id) {
    // The cast matters because islower is undefined for negative char values.
    if (id.size() != 14 || std::islower(static_cast<unsigned char>(id[0])) == 0) return false;
    for (size_t i = 1; i < id.size(); ++i) {
        const char c = id[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string RewardedVideo::RewardedPlacement() {
    std::string id = Settings::GetString(kPlacementSetting, "");
    if (IsPlacementId(id)) return id;
    Log::Warning(std::string("RewardedVideo: setting '") + kPlacementSetting +
                 "' is missing or not a letter and 13 lowercase hexadecimal digits; no rewarded placement");
    return "";
}

void RewardedVideo::ResetRequestClock() {
    ATManager::m_Instance()->ResetRewardedGuard();
}

std::string RewardedVideo::ShownToken() {
    return AdjustManager::Token("rewardedShown");
}

std::string RewardedVideo::ClickToken() {
    return AdjustManager::Token("adClicked");
}

// Takes the count before the current video is added, so 2 means the third video and picks
// "rewarded3". Other counts give an empty string, which the caller takes as nothing to send.
std::string RewardedVideo::MilestoneToken(int32_t countBefore) {
    switch (countBefore) {
        case 2:
            return AdjustManager::Token("rewarded3");
        case 4:
            return AdjustManager::Token("rewarded5");
        case 9:
            return AdjustManager::Token("rewarded10");
        default:
            return "";
    }
}

bool RewardedVideo::AdsClick() {
    // Clears the mark left by an earlier rewarded video, which would otherwise make this one's
    // close report claim a reward.
    PlayerDate::ADfail = false;
    return ATManager::m_Instance()->PlayRewardedVideo(std::make_shared<RewardedVideo>(*this));
}

void RewardedVideo::onRewardedVideoAdLoaded(const std::string& /*unitId*/) {
    if (SDKManager* hub = SDKManager::Instance()) hub->SNTIME();
    if (_analyze) {
        Analytics("onRewardedVideoAdLoaded", [this] {
            AnalyzeManager::m_Instance()->AdsClick(main_scene, sub_scene, session_id, reward_type,
                                                   reward_name, reward_num, "1", "0");
            AnalyzeManager::m_Instance()->AdsVideoStart(main_scene, sub_scene, session_id, reward_type,
                                                        reward_name, reward_num, "null");
        });
    }
    AdjustManager::m_Instance()->SendEvent(ShownToken(), {});
    // Read before the increment below, as MilestoneToken expects. With 4 stored and under 24 hours
    // since the first game, "rewarded5" is sent and 5 is stored. Later videos still count but send
    // no milestone.
    const int32_t count = PlayerPrefs::GetInt("PlayRewardAdCount", 0);
    const double hours = (DateTime::Now() - PlayerDate::FirstGameDateTime()).TotalHours();
    if (hours < 24.0) {
        const std::string milestone = MilestoneToken(count);
        if (!milestone.empty()) AdjustManager::m_Instance()->SendEvent(milestone, {});
    }
    PlayerPrefs::SetInt("PlayRewardAdCount", count + 1);
    Run(onloaded);
}

void RewardedVideo::onRewardedVideoAdLoadFail(const std::string& /*unitId*/, const std::string& code,
                                              const std::string& message) {
    if (SDKManager* hub = SDKManager::Instance()) hub->SNTIME();
    if (_analyze) {
        Analytics("onRewardedVideoAdLoadFail", [&] {
            // The failure's code and message take the places where a loaded video sends "1" and
            // "0". The play count is left alone.
            AnalyzeManager::m_Instance()->AdsClick(main_scene, sub_scene, session_id, reward_type,
                                                   reward_name, reward_num, code, message);
        });
    }
    Run(onloadFailed);
}

void RewardedVideo::onRewardedVideoAdPlayStart(const std::string& /*unitId*/) {
    Run(onPlayStart);
}

void RewardedVideo::onRewardedVideoAdPlayEnd(const std::string& /*unitId*/) {
    Run(onPlayEnd);
}

void RewardedVideo::onRewardedVideoAdPlayFail(const std::string& /*unitId*/, const std::string& /*code*/,
                                              const std::string& /*message*/) {
    if (_analyze) {
        Log::Info(std::string("视频播放失败") + (PlayerDate::ADfail ? "True" : "False"));
        // Withdraws the reward mark, so a close report that runs after a failed playback takes the
        // unrewarded branch.
        PlayerDate::ADfail = false;
    }
    Run(onPlayFail);
}

void RewardedVideo::onRewardedVideoAdPlayClosed(const std::string& /*unitId*/, bool /*isReward*/,
                                                const std::string& /*info*/) {
    // The delayed step captures copies of the context and session id instead of this, because the
    // request may be gone by then. The delay also lets a reward callback that arrives just after
    // the close still count.
    if (_analyze) {
        // The close report reads the reward mark as it stands half a second later.
        RunLater(0.5f, [report = RewardContext(Context()), session = session_id] {
            Analytics("onRewardedVideoAdPlayClosed", [&] {
                // True means onReward has run, and it has already sent the reward report, so only
                // the close is reported here.
                if (PlayerDate::ADfail) {
                    AnalyzeManager::m_Instance()->AdsVideoClose(report.mainScene, report.subScene, session,
                                                                report.rewardType, report.rewardName,
                                                                report.rewardCount, "null", "1", "0");
                } else {
                    AnalyzeManager::m_Instance()->AdsVideoClose(report.mainScene, report.subScene, session,
                                                                report.rewardType, report.rewardName,
                                                                report.rewardCount, "null", "0", "2");
                    // Without a reward, onReward sent nothing, so the negative reward report is
                    // sent from here.
                    AnalyzeManager::m_Instance()->AdsVideoReward(report.mainScene, report.subScene, session,
                                                                 report.rewardType, report.rewardName,
                                                                 report.rewardCount, "null", "0", "0");
                }
            });
        });
    }
    Run(onPlayClose);
}

void RewardedVideo::onRewardedVideoAdPlayClicked(const std::string& /*unitId*/) {
    // Sent whether or not _analyze is set, since attribution does not depend on the scene context.
    AdjustManager::m_Instance()->SendEvent(ClickToken(), {});
    Run(onPlayClick);
}

void RewardedVideo::onReward(const std::string& /*unitId*/, const std::string& /*info*/) {
    if (_analyze) {
        TaskManager::m_Instance()->UpdateTask(TaskType::eVideo, 1);
        // Set outside the guarded block, so an analytics error cannot lose the mark the close
        // report relies on.
        PlayerDate::ADfail = true;
        Analytics("onReward", [this] {
            AnalyzeManager::m_Instance()->AdsVideoReward(main_scene, sub_scene, session_id, reward_type,
                                                         reward_name, reward_num, "null", "1", "1");
        });
    }
    // Runs even when _analyze is false, so the caller can pay the reward for any request.
    Run(onRewarded);
}

#include "services/RewardedVideo.h"

#include <cctype>
#include <cstdint>
#include <limits>
#include <utility>

#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Settings.h"
#include "framework/CoroutineHelper.h"
#include "services/ATManager.h"

namespace {

// Unscaled seconds of the last accepted request; a paused game still throttles.
double lastRequest = -std::numeric_limits<double>::infinity();
// Numbers the requests of this run, so that every request has a session id of its own.
int64_t requestSerial = 0;

}  // namespace

RewardedVideo::RewardedVideo(std::string unitId, RewardContext context)
    : unitId_(std::move(unitId)),
      context_(std::move(context)),
      sessionId_("rv-" + std::to_string(++requestSerial) + "-" +
                 std::to_string(static_cast<int64_t>(engine::Time::UnscaledElapsedPrecise() * 1000.0))) {}

void RewardTicket::Hold(std::string sessionId, std::function<bool()> isOpen) {
    pending_ = std::move(sessionId);
    isOpen_ = std::move(isOpen);
}

bool RewardTicket::Accept(const std::string& sessionId) {
    const auto drop = [&](const char* why) {
        engine::Log::Warning("RewardTicket(" + owner_ + "): reward for session '" + sessionId +
                             "' dropped: " + why);
        return false;
    };
    if (std::this_thread::get_id() != mainThread_) return drop("not on the main thread");
    if (pending_.empty()) return drop("no video pending (repeated or late)");
    if (sessionId != pending_) return drop("not the pending video");
    if (isOpen_ && !isOpen_()) {
        pending_.clear();
        return drop("its screen is closed");
    }
    pending_.clear();
    return true;
}

bool RewardedVideo::IsPlacementId(const std::string& id) {
    if (id.size() != 14 || std::isalpha(static_cast<unsigned char>(id[0])) == 0) return false;
    for (size_t i = 1; i < id.size(); ++i) {
        const char c = id[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string RewardedVideo::RewardedPlacement() {
    if (!engine::Settings::Has(kPlacementSetting)) return kDefaultPlacement;
    std::string id = engine::Settings::GetString(kPlacementSetting, kDefaultPlacement);
    if (IsPlacementId(id)) return id;
    engine::Log::Warning(std::string("RewardedVideo: setting '") + kPlacementSetting + "' = '" + id +
                         "' is not a letter and 13 lowercase hexadecimal digits; using " + kDefaultPlacement);
    return kDefaultPlacement;
}

void RewardedVideo::ResetRequestClock() {
    lastRequest = -std::numeric_limits<double>::infinity();
}

bool RewardedVideo::AdsClick() {
    PlayerDate::ADfail = false;
    const double now = engine::Time::UnscaledElapsedPrecise();
    if (now - lastRequest < kRequestInterval) return false;
    lastRequest = now;
    ATManager::m_Instance()->HasPlayedRewardedVideoAd = true;
    engine::Log::Info("RewardedVideo: no advertisement SDK in this build; placement " + unitId_ +
                      " rewarded on the next frame");
    if (!onRewarded) return true;
    CoroutineHelper::Instance()->Begin(onRewarded);
    return true;
}

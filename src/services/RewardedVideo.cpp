#include "services/RewardedVideo.h"

#include <cctype>
#include <limits>
#include <utility>

#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Settings.h"
#include "framework/CoroutineHelper.h"

namespace {

// Unscaled seconds of the last accepted request; a paused game still throttles.
double lastRequest = -std::numeric_limits<double>::infinity();

}  // namespace

RewardedVideo::RewardedVideo(std::string unitId) : unitId_(std::move(unitId)) {}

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
    engine::Log::Info("RewardedVideo: no advertisement SDK in this build; placement " + unitId_ +
                      " rewarded on the next frame");
    if (!onRewarded) return true;
    CoroutineHelper::Instance()->Begin(onRewarded);
    return true;
}

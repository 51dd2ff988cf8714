#pragma once

#include <functional>
#include <string>

// One rewarded-video request for a placement, without analytics context: no advertisement analytics, no
// video task count, and PlayerDate::ADfail untouched by the reward. The requester sets onRewarded (its
// own VideoSucceed) and hands the request over with AdsClick.
//
// This desktop build has no advertisement SDK: AdsClick plays nothing and grants the reward on the next
// frame, on the main thread. A request within 1 s of the previous one is ignored, as on a device.
class RewardedVideo {
public:
    // The settings key of the rewarded placement and the placement used when it is absent or malformed.
    static constexpr const char* kPlacementSetting = "ads.rewardedPlacement";
    static constexpr const char* kDefaultPlacement = "b0123456789abc";
    // Seconds (unscaled) during which a second request is ignored.
    static constexpr double kRequestInterval = 1.0;

    explicit RewardedVideo(std::string unitId);

    // The rewarded placement of the settings: a letter and 13 lowercase hexadecimal digits. Anything else
    // is logged once per call and gives kDefaultPlacement.
    static std::string RewardedPlacement();
    static bool IsPlacementId(const std::string& id);
    // Forgets the last request (tests).
    static void ResetRequestClock();

    const std::string& UnitId() const { return unitId_; }

    // Invoked on the main thread when the video's reward is granted.
    std::function<void()> onRewarded;

    // Clears PlayerDate::ADfail and plays the request; true when it was accepted (not within 1 s of the
    // previous one).
    bool AdsClick();

private:
    std::string unitId_;
};

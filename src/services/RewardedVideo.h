#pragma once

#include <functional>
#include <string>
#include <thread>

// What a rewarded video is shown for, sent with its analytics: the screen and the part of it that offers
// the video, and the reward's type, name and count.
struct RewardContext {
    std::string mainScene;
    std::string subScene;
    std::string rewardType;
    std::string rewardName;
    std::string rewardCount;
};

// One rewarded-video request for a placement, with its context and a session id of its own (new for
// every request). The requester sets onRewarded (its own VideoSucceed) and hands the request over with
// AdsClick. A requester that must not be paid twice, late or for someone else's video holds the session
// id in a RewardTicket and asks it before paying.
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

    explicit RewardedVideo(std::string unitId, RewardContext context = {});

    // The rewarded placement of the settings: a letter and 13 lowercase hexadecimal digits. Anything else
    // is logged once per call and gives kDefaultPlacement.
    static std::string RewardedPlacement();
    static bool IsPlacementId(const std::string& id);
    // Forgets the last request (tests).
    static void ResetRequestClock();

    const std::string& UnitId() const { return unitId_; }
    const RewardContext& Context() const { return context_; }
    const std::string& SessionId() const { return sessionId_; }

    // Invoked on the main thread when the video's reward is granted.
    std::function<void()> onRewarded;

    // Clears PlayerDate::ADfail and plays the request; true when it was accepted (not within 1 s of the
    // previous one).
    bool AdsClick();

private:
    std::string unitId_;
    RewardContext context_;
    std::string sessionId_;
};

// The one pending video of a requester: Hold takes the session id of the request just sent and the
// test of whether the requester's screen or battle is still open; Accept says yes exactly once, for that
// id, on the main thread, while it is open. Any other reward (repeated, late, foreign, or from another
// thread) is logged and dropped.
class RewardTicket {
public:
    explicit RewardTicket(std::string owner) : owner_(std::move(owner)) {}

    void Hold(std::string sessionId, std::function<bool()> isOpen);
    // Forgets the pending id (the screen or battle closed); a reward arriving later is dropped.
    void Drop() { pending_.clear(); }
    bool Accept(const std::string& sessionId);
    bool Pending() const { return !pending_.empty(); }

private:
    std::string owner_;
    std::string pending_;
    std::function<bool()> isOpen_;
    std::thread::id mainThread_ = std::this_thread::get_id();
};

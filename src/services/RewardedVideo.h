#pragma once

#include <functional>
#include <string>
#include <thread>

#include "engine/platform/AdSdk.h"

// What a rewarded video is shown for, sent with its analytics: the screen and the part of it that offers
// the video, and the reward's type, name and count.
struct RewardContext {
    std::string mainScene;
    std::string subScene;
    std::string rewardType;
    std::string rewardName;
    std::string rewardCount;
};

// One rewarded-video request for a placement. The requester sets onRewarded (its own VideoSucceed) and
// hands the request over with AdsClick; the advertisement manager keeps a copy while it is on screen and
// calls its callbacks on the main thread. A request built with a context reports analytics, counts the
// daily video task and marks the reward (PlayerDate::ADfail); one built with the placement alone does
// neither, but still sends the attribution events and counts "PlayRewardAdCount".
//
// Every request also has a request id of its own (SessionId, new for every request, unlike the
// analytics session id, which two requests of the same network-time interval share). A requester that
// must not be paid twice, late or for someone else's video holds that id in a RewardTicket and asks it
// before paying.
class RewardedVideo : public engine::AdListener {
public:
    // The settings key of the rewarded placement (no placement is compiled in).
    static constexpr const char* kPlacementSetting = "ads.rewardedPlacement";

    explicit RewardedVideo(std::string unitId);
    RewardedVideo(std::string unitId, RewardContext context);
    RewardedVideo(std::string unitId, std::string main_scene, std::string sub_scene, std::string reward_type,
                  std::string reward_name, std::string reward_num);

    // The rewarded placement of the settings: a lowercase letter and 13 lowercase hexadecimal digits.
    // Anything else is logged (without the value) and gives the empty text: nothing loads or shows.
    static std::string RewardedPlacement();
    static bool IsPlacementId(const std::string& id);
    // Forgets the last accepted request, so the next one is not throttled (tests).
    static void ResetRequestClock();

    const std::string& UnitId() const { return unitId; }
    RewardContext Context() const { return {main_scene, sub_scene, reward_type, reward_name, reward_num}; }
    const std::string& SessionId() const { return requestId_; }
    bool Analyze() const { return _analyze; }

    std::string unitId;
    std::string session_id;
    std::string main_scene;
    std::string sub_scene;
    std::string reward_type;
    std::string reward_name;
    std::string reward_num;

    std::function<void()> onloaded;
    std::function<void()> onloadFailed;
    std::function<void()> onPlayStart;
    std::function<void()> onPlayEnd;
    std::function<void()> onPlayFail;
    std::function<void()> onPlayClose;
    std::function<void()> onPlayClick;
    std::function<void()> onRewarded;

    // Clears PlayerDate::ADfail and hands the request to the advertisement manager; true when the
    // advertisement is shown (false: within 1 s of the previous request, offline or nothing ready).
    bool AdsClick();

    // The callbacks, on the main thread (the manager calls them).
    void onRewardedVideoAdLoaded(const std::string& unitId) override;
    void onRewardedVideoAdLoadFail(const std::string& unitId, const std::string& code,
                                   const std::string& message) override;
    void onRewardedVideoAdPlayStart(const std::string& unitId) override;
    void onRewardedVideoAdPlayEnd(const std::string& unitId) override;
    void onRewardedVideoAdPlayFail(const std::string& unitId, const std::string& code,
                                   const std::string& message) override;
    void onRewardedVideoAdPlayClosed(const std::string& unitId, bool isReward,
                                     const std::string& info) override;
    void onRewardedVideoAdPlayClicked(const std::string& unitId) override;
    void onReward(const std::string& unitId, const std::string& info) override;

    // The attribution tokens of the request's events (settings of the attribution account).
    static std::string ShownToken();
    static std::string ClickToken();
    // The token for the count-th rewarded video started within the first 24 h (count before this one:
    // 2, 4 or 9), empty for any other count.
    static std::string MilestoneToken(int32_t countBefore);

private:
    bool _analyze = false;
    std::string requestId_;
};

// The one pending video of a requester: Hold takes the request id of the request just sent and the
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

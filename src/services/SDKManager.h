#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/platform/PlatformBridge.h"
#include "framework/OrvelSington.h"

enum class DataStatisticsType { QuitGame = 1, Back = 2, Return = 3 };

// The kinds of network tips; the name of each is the label of its analytics event.
enum class TipsType : int32_t {
    Tips_ClickVideoBtn = 0,
    Tips_PlayVideoFailed = 1,
    Tips_CloseVideoFailed = 2,
    Tips_ClickTaskBtn = 3,
    Tips_ClickSignInBtn = 4,
    Tips_ClickStartTaskBtn = 5,
    Tips_ClickReceiveAwardTaskBtn = 6,
};
const char* TipsTypeName(TipsType type);

// The context of the loading panel.
enum class LoadPanelType : int32_t {
    eLoad = 0,
    eEnterGame = 1,
    eCompoundGame = 2,
    eGameVideo = 3,
    eEndGame = 4
};

// A gift-code reply: the activity redeemed and the exchange code. Parsed from the platform's JSON; the
// device id and validity window have no meaning for the game and are not checked.
struct Activity {
    std::string id;
    std::string name;
    int64_t beginTime = 0;
    int64_t endTime = 0;
    std::string status;
};
struct ExchangeCode {
    std::string id;
    std::string deviceId;
    std::string exchangeType;
    std::string activityId;
    std::string code;
    int64_t useTime = 0;
    bool use = false;
    int64_t invalidTime = 0;
};
struct Date {
    std::optional<Activity> activity;
    std::optional<ExchangeCode> exchangeCode;
    // The reply's record; nothing (logged once with `why`) when it is not a JSON object.
    static std::optional<Date> Parse(std::string_view text, std::string* why);
};

// The service hub: it survives scene loads, loads the player's records when it is created, keeps the
// network time, drives the analytics, advertisement and attribution managers and takes the platform's
// messages (through the platform bridge only: they are private).
class SDKManager : public OrvelSington<SDKManager> {
    LANEKEEP_COMPONENT(SDKManager)

public:
    // The scene object's name, by which the platform addresses its messages.
    static constexpr const char* kObjectName = "SDKManager";
    // The largest argument a platform message may carry, and the largest time or gift-code reply.
    static constexpr size_t kMaxMessageBytes = 4096;
    static constexpr size_t kMaxReplyBytes = 4096;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // The resume ends the pause of ChangeTimeScale and clears IsPause.
    // The pause also saves the play time (a paused game may be killed).
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Milliseconds since 1970-01-01 00:00 UTC of the last network-time reply; 0 until the first.
    // Not advanced between replies, so the game clock built on it moves in steps.
    static inline int64_t Synchronised_time = 0;
    // Run after each network-time reply that was applied.
    std::function<void()> ATC;
    // The balance override text delivered by the platform; empty until then.
    std::string mChatName;
    // The stamina tuning text delivered by the platform; empty until then.
    std::string getGameString;
    // The last gift-code reply stored by gainCdkeyCallBreak and the last parsed one.
    std::string CdkeyId;
    Date codeInfo;
    // The video the platform is about to play.
    std::string mVideoName;
    // Set when the platform paused the game for an advertisement; the resume handler clears it.
    bool IsPause = false;
    // Whether sound was on when AudioShut muted it.
    bool Is_audio = false;
    bool Is_playVideo = false;
    LoadPanelType mCurLoadPanleType = LoadPanelType::eLoad;
    // Seconds of scaled time between two network-time requests, and those since the last one.
    float maxSyTime = 30.0f;
    float sytime = 0.0f;
    // The number of the time request in flight; 0 when none waits.
    int32_t webClient = 0;

    // Where the network time comes from when no time address is set ("time.url" empty): the device
    // clock (the desktop game, and --clock), or nothing (tests, which script the server).
    static inline bool deviceClockWithoutServer = false;

    void SNTIME();
    void GAevent(const std::string& eventID);
    void GALevelevent(const std::string& eventID, const std::string& label);
    // The red network toast, counted.
    void Tips(TipsType tipsType, const std::string& tips);
    void CustomEvent(const std::string& _strCode, const std::string& _strValue);
    // The publisher's level report and interstitial hooks of a battle's start and end; the publisher
    // has none here, so they do nothing.
    void levelEvent(const std::string& /*level*/, int64_t /*startTime*/, int64_t /*endTime*/,
                    const std::string& /*status*/) {}
    void InterEvent() {}
    void LoadInter() {}
    // A button's pair of analytics events: the custom event "Button_1:<name>" (empty value) and the
    // counted event "Button_1_<name>". Nothing is sent while the hub does not exist.
    static void SendButtonEvent(const std::string& name);
    void EventComplete(DataStatisticsType type, const std::string& _strUserName, const std::string& _level);
    void SendSaveFighting();
    void StartEnterGameVideoName() { mCurLoadPanleType = LoadPanelType::eEnterGame; }
    void StartCompoundGameVideoName() { mCurLoadPanleType = LoadPanelType::eCompoundGame; }
    void StartGameVideoName() { mCurLoadPanleType = LoadPanelType::eGameVideo; }
    // The advertisement context becomes the results screen.
    void EndGameVideoName() { mCurLoadPanleType = LoadPanelType::eEndGame; }
    // Jumps the player's progress; never lowers the level, the card levels or the coins.
    void GameLevelKey(int32_t level, int32_t cardLevel, const std::string& coinCount);
    void mChatCallBreak(const std::string& chatName) { mChatName = chatName; }
    void AudioShut();
    void AudioUp();
    // A haptic feedback request of a style number; desktops have no vibration motor, so it does nothing.
    static void ImpactFeedBack(int32_t /*style*/) {}

    // Applies a network time (whole seconds are kept) and runs ATC.
    void ReceiveNetworkTime(int64_t milliseconds);
    // The milliseconds of a NetworkTimeReply: the first 10 characters of the text between the first
    // and the second "=", digits only, followed by "000". Nothing (with the reason) for anything else.
    static std::optional<int64_t> ParseNetworkTimeReply(std::string_view reply, std::string* why);
    // The reply form the device clock answers with when it stands in for the time service.
    static std::string DeviceClockReply();

    // The platform messages the hub takes; anything else is logged and dropped.
    static bool IsPlatformMessage(std::string_view method);
    // Exchange codes already paid, kept in the preference "CdkeyPaidIds".
    const std::set<std::string>& PaidExchangeCodes() const { return paidCodes_; }
    // The game time ChangeTimeScale noted, and whether the pause it made still waits for its resume.
    bool TimeScalePaused() const { return timeScalePaused_; }
    // Ends the pause of ChangeTimeScale: the time scale and the sound as they were (the resume handler).
    void ResumeFromTimeScale();

private:
    void StartUpEvents();
    void ReceivePlatformMessage(const std::string& method, const engine::BridgeArg& arg);
    void NetworkTimeArrived(int32_t request, const std::string& source, std::optional<int64_t> milliseconds,
                            const std::string& why);
    void CDKEYCallBack(const std::string& reply);
    void gainCdkeyCallBreak(const std::string& reply);
    void ChangeTimeScale();
    void LogVideoEvent(const std::string& eventType);
    // Logs a failed network-time request, once until a request succeeds again: the requests repeat
    // every 30 seconds.
    void NetworkTimeFailed(const std::string& source, const std::string& reason);
    void LoadPaidCodes();

    bool started_ = false;
    bool failureLogged_ = false;
    int32_t nextRequest_ = 1;
    int32_t lastApplied_ = 0;
    bool timeScalePaused_ = false;
    float pausedTimeScale_ = 1.0f;
    float pausedGameTime_ = 0.0f;
    std::set<std::string> paidCodes_;
};

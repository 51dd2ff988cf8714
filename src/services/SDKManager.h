#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "framework/OrvelSington.h"

enum class DataStatisticsType { QuitGame = 1, Back = 2, Return = 3 };

// The service hub: it survives scene loads, loads the player's records when it is created, keeps the
// network time and forwards analytics events to the platform.
class SDKManager : public OrvelSington<SDKManager> {
    LANEKEEP_COMPONENT(SDKManager)

public:
    void Awake() override;
    void Update() override;

    // Milliseconds since 1970-01-01 00:00 UTC of the last network-time reply; 0 until the first.
    // Not advanced between replies, so the game clock built on it moves in steps.
    static inline int64_t Synchronised_time = 0;
    // Run after each network-time reply.
    std::function<void()> ATC;
    // The balance override text delivered by the platform; empty until then.
    std::string mChatName;
    // Seconds of scaled time between two network-time requests.
    float maxSyTime = 30.0f;
    // Set by the desktop game: without a time server (an empty "time.headUrl") the device clock is
    // the network time, so that date-bound features such as the missions work. Tests leave it off and
    // script the server instead.
    static inline bool deviceClockWithoutServer = false;

    void SNTIME();
    void GAevent(const std::string& eventID);
    void GALevelevent(const std::string& eventID, const std::string& label);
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
    void StartCompoundGameVideoName();
    // The advertisement context becomes the results screen.
    void EndGameVideoName();
    void GameLevelKey(int32_t level, int32_t cardLevel, const std::string& coinCount);
    void mChatCallBreak(const std::string& chatName) { mChatName = chatName; }
    // A haptic feedback request of a style number; desktops have no vibration motor, so it does nothing.
    static void ImpactFeedBack(int32_t /*style*/) {}

    // Delivers a network-time reply (the time service's worker hands it to the main thread).
    void ReceiveNetworkTime(int64_t milliseconds);

private:
    // Logs a failed network-time request, once until a request succeeds again: the requests repeat
    // every 30 seconds.
    void NetworkTimeFailed(const std::string& url, const std::string& reason);

    float syTime_ = 0.0f;
    bool failureLogged_ = false;
};

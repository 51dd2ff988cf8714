#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>

#include "framework/BaseManager.h"

// The attribution manager: sends attribution events (six-character tokens, settings of the publisher's
// account) through the platform's attribution bridge, and the play-time milestones itself.
class AdjustManager : public BaseManager<AdjustManager> {
public:
    // The play-time milestones in seconds and the settings that hold their tokens.
    struct Milestone {
        float seconds;
        const char* tokenKey;
    };
    static constexpr std::array<Milestone, 3> kMilestones{{{60.0f, "attribution.tokens.playTime60"},
                                                           {300.0f, "attribution.tokens.playTime300"},
                                                           {600.0f, "attribution.tokens.playTime600"}}};
    // Seconds of play between two saves of the play time.
    static constexpr float kSaveEvery = 30.0f;

    // Reads the play time, obtains the bridge and notes the milestones still ahead.
    bool Init(const ParamArray& pParas) override;
    // Counts the scaled seconds; sends a milestone the moment it is passed and saves the play time then
    // and every 30 s, so a run that is killed never sends a passed milestone again.
    void Update(float SecTime, float unscaledDeltaTime) override;
    // Saves the play time.
    bool Exit() override;
    // Saves the play time (the game is paused or quits).
    void SaveGameTime();

    // Sends the event of the token `eventName`, with `data` as a JSON object text (null when empty).
    void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& data = {});
    // The token of a named attribution event, a setting ("attribution.tokens.<name>").
    static std::string Token(const std::string& name);

    // The total play time of the installation in seconds of scaled game time ("GameTime").
    float GameTime = 0.0f;
    // The milestones not yet passed when Init ran.
    std::array<bool, 3> pending{};
    // The bridge was obtained.
    bool adjust = false;

private:
    float sinceSave_ = 0.0f;
};

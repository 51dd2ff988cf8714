#pragma once

#include <cstdint>
#include <string>

#include "engine/json/JsonRecord.h"

// One mercenary mission of the task panel: a timer on network time through three tiers of longer
// duration and larger reward. Start stamps are milliseconds since 1970 everywhere, network time and
// the test mode's device clock alike. All fields but _time are saved.
class LevelDate {
public:
    LevelDate() = default;
    // A ready mission at the tier's full duration, stamped with network time; the isStart value is not
    // kept. Before the first network-time reply the stamp is filled in when the reply arrives.
    LevelDate(std::string name, std::string miaoshu, int32_t levelId, int32_t levelCount, bool isStart,
              int32_t playId);

    // The current tier's duration in seconds (0, logged, for an unknown mission or tier); also stored
    // in EndTime.
    int32_t GetEndTime();
    // The current tier's reward amount (0 for an unknown mission or tier).
    int32_t GetJiangli() const;
    int32_t GetLevelTime() const { return levelTime; }

    // Starts the countdown from now and saves the list.
    void OnclickStart();
    // The per-frame countdown with the scaled frame seconds: one second at most per frame.
    void Run(float time);
    // Recomputes the time left of a running mission from the clock; does nothing while the clock is
    // not synchronised, so a missing network time never finishes or resets a mission.
    void updateTime();
    // Grants the reward (doubled through a video), moves to the next tier and saves the list at once;
    // the list is then reloaded, so this object is gone when it returns (callers must not call
    // RefurshTime after it).
    void SureOnclick(bool is_double);
    void ButtonOnclick(bool is_double);
    // The next tier (1 after 3) at its full duration, not running.
    void RefurshTime();

    std::string LevelName;
    std::string LevelMiaoshu;
    int32_t LevelId = 0;
    int32_t levelTime = 0;
    int32_t EndTime = 0;
    int32_t levelCount = 1;
    bool Is_start = false;
    int32_t PlayId = 0;
    int64_t synchronisedTime = 0;
    bool IsLingqu = false;
    float _time = 0.0f;

    // The clock the missions run on, in milliseconds since 1970: network time, or the device clock
    // in the test mode of the build.
    static int64_t NowStamp();
};

LANEKEEP_RECORD(LevelDate, LevelName, LevelMiaoshu, LevelId, levelTime, EndTime, levelCount, Is_start, PlayId,
                synchronisedTime, IsLingqu);

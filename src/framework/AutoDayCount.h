#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/DateTime.h"
#include "framework/AutoTimeBase.h"

// A trigger once a day at AimHour:AimMinute on the device clock, measured from its last trigger (or
// start), so a day missed while the game was closed triggers once when it is next checked.
class AutoDayCount : public AutoTimeBase {
public:
    AutoDayCount(engine::DateTime record, int32_t aimHour, int32_t aimMinute, std::function<void()> cb);

    // CheckTime with the device's local time now.
    bool Update(float SecTime) override;
    bool CheckTime(engine::DateTime nowTime) override;
    // The last mark as date-time text.
    std::string Serialization() override;
    // Takes the stored mark and checks against now; a malformed text logs and marks now.
    void Deserialize(const std::string& data) override;

    void SetTime(engine::DateTime _time);
    int32_t GetResideTime() const { return resideTime; }
    std::string GetResideTimeInStr() const { return ParseIntToTimeInHour(resideTime); }
    std::string GetDateStr() const { return DateText(time); }

    int32_t AimHour = 0;
    int32_t AimMinute = 0;
    engine::DateTime time;
    engine::DateTime aimDate;
    int32_t resideTime = 0;
};

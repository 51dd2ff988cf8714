/*
 * Fires a callback when the clock passes a daily aim time, judged from the stored mark and the aim
 * time on the mark's own date. Each trigger moves the mark to now, so several missed days give one
 * call.
 */
#include "framework/AutoDayCount.h"

#include <cmath>
#include <utility>

namespace {

constexpr double kSecondsPerDay = 86400.0;

}  // namespace

AutoDayCount::AutoDayCount(engine::DateTime record, int32_t aimHour, int32_t aimMinute,
                           std::function<void()> cb)
    : AimHour(aimHour), AimMinute(aimMinute) {
    callback = std::move(cb);
    SetTime(record);
}

void AutoDayCount::SetTime(engine::DateTime _time) {
    time = _time;
    aimDate = engine::DateTime(_time.Year(), _time.Month(), _time.Day(), AimHour, AimMinute, 0, _time.Kind());
}

bool AutoDayCount::CheckTime(engine::DateTime nowTime) {
    const double e = (nowTime - time).TotalSeconds();
    const double a = (aimDate - time).TotalSeconds();
    // The clock was set back behind the mark: start over from now without a trigger.
    if (e < 0.0) {
        SetTime(nowTime);
        return false;
    }
    if (a > 0.0) {
        if (e >= a) {
            RunCallback();
            SetTime(nowTime);
            resideTime = 0;
            return true;
        }
        resideTime = static_cast<int32_t>(std::floor(a - e));
        return false;
    }
    if (e - a >= kSecondsPerDay) {
        RunCallback();
        SetTime(nowTime);
        return true;
    }
    // Mark 8:00 and aim 5:00 give a = -10800; at 20:00 e = 43200, leaving 32400 s, the 9 hours to
    // 5:00 tomorrow.
    resideTime = static_cast<int32_t>(std::floor(a + kSecondsPerDay - e));
    return false;
}

bool AutoDayCount::Update(float /*SecTime*/) {
    return CheckTime(engine::DateTime::Now());
}

std::string AutoDayCount::Serialization() {
    return DateText(time);
}

void AutoDayCount::Deserialize(const std::string& data) {
    SetTime(ReadDate(data));
    CheckTime(engine::DateTime::Now());
}

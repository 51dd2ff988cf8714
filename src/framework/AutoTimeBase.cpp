/*
 * Turns counts of seconds into clock text, and moves date-times to and from the text that the date
 * timers store.
 */
#include "framework/AutoTimeBase.h"

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"

namespace {

// Two digits at least, with the sign of a negative field in front ("-05").
std::string D2(int32_t value) {
    return engine::FormatInteger(value, 2);
}

}  // namespace

std::string AutoTimeBase::ParseIntToTimeInHour(int32_t seconds) {
    // Integer division and remainders split the count: 3725 gives 3725 / 3600 = 1, then 125 / 60 =
    // 2, then 5, so "01:02:05".
    return D2(seconds / 3600) + ":" + D2(seconds % 3600 / 60) + ":" + D2(seconds % 60);
}

std::string AutoTimeBase::ParseIntToTimeInMinute(int32_t seconds) {
    return D2(seconds / 60) + ":" + D2(seconds % 60);
}

std::string AutoTimeBase::DateText(engine::DateTime time) {
    return time.ToString();
}

engine::DateTime AutoTimeBase::ReadDate(const std::string& text) {
    const auto parsed = engine::DateTime::ParseExact(text, "yyyy/M/d H:mm:ss");
    if (!parsed) {
        engine::Log::Warning("AutoTimeBase: unreadable date-time \"" + text + "\"; using now");
        return engine::DateTime::Now();
    }
    // The text holds no time zone, so the parsed value is labelled as local time.
    return engine::DateTime::SpecifyKind(*parsed, engine::DateTimeKind::Local);
}

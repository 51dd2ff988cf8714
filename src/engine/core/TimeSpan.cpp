/*
 * Builds durations from fractional units or whole fields, does arithmetic on them and prints them.
 * The fractional factories go through Interval and the field constructors through
 * FromMillisecondTotal; both check the range in milliseconds before they multiply up to ticks, so
 * that multiplication cannot overflow. Addition, subtraction and negation work on ticks directly
 * and detect overflow there.
 */
#include "engine/core/TimeSpan.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"

namespace engine {

namespace {

// The divisions truncate toward zero, so both limits are 922337203685477 ms in size and still fit
// 64 bits once turned back into ticks.
constexpr int64_t kMaxMilliseconds = std::numeric_limits<int64_t>::max() / TimeSpan::kTicksPerMillisecond;
constexpr int64_t kMinMilliseconds = std::numeric_limits<int64_t>::min() / TimeSpan::kTicksPerMillisecond;

// The classic runtime's interval rule: scale to milliseconds, round half away from zero, and only
// then to ticks, so FromSeconds(1.0000001) is exactly one second.
TimeSpan Interval(double value, double millisecondsPerUnit, const char* what) {
    // NaN has to be caught first: it compares false with both limits below and would reach the
    // integer cast, which is undefined for it.
    if (std::isnan(value)) {
        Log::Warning(std::string("TimeSpan::") + what + ": NaN; gives Zero");
        return TimeSpan::Zero();
    }
    // The later cast truncates toward zero, so half a unit away from zero makes it round: 1.4 ms
    // becomes 1.9 and then 1, -1.5 ms becomes -2.0 and then -2.
    double milliseconds = value * millisecondsPerUnit + (value >= 0 ? 0.5 : -0.5);
    // Both limits are below 2^53, so they are exact as doubles. Infinities end up here too.
    if (milliseconds > static_cast<double>(kMaxMilliseconds) ||
        milliseconds < static_cast<double>(kMinMilliseconds)) {
        Log::Warning(std::string("TimeSpan::") + what + ": " + ToText(value) + " is out of range; saturates");
        return milliseconds > 0 ? TimeSpan::MaxValue() : TimeSpan::MinValue();
    }
    return TimeSpan(static_cast<int64_t>(milliseconds) * TimeSpan::kTicksPerMillisecond);
}

TimeSpan FromMillisecondTotal(int64_t milliseconds) {
    if (milliseconds > kMaxMilliseconds || milliseconds < kMinMilliseconds) {
        Log::Warning("TimeSpan: " + ToText(milliseconds) + " ms is out of range; saturates");
        return milliseconds > 0 ? TimeSpan::MaxValue() : TimeSpan::MinValue();
    }
    return TimeSpan(milliseconds * TimeSpan::kTicksPerMillisecond);
}

void WarnOverflow(const char* what) {
    Log::Warning(std::string("TimeSpan: ") + what + " overflows; saturates");
}

}  // namespace

TimeSpan::TimeSpan(int32_t hours, int32_t minutes, int32_t seconds)
    : TimeSpan(0, hours, minutes, seconds, 0) {}

TimeSpan::TimeSpan(int32_t days, int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds) {
    // Fits in 64 bits for any int32 fields: |days| * 86 400 000 < 2^58.
    int64_t total =
        (int64_t{days} * 86'400 + int64_t{hours} * 3'600 + int64_t{minutes} * 60 + seconds) * 1000 +
        milliseconds;
    // The sum fits, but its ticks may not: beyond about 10.7 million days it saturates. Fields may
    // have mixed signs, so 1 hour and -1 minute give 59 minutes.
    ticks_ = FromMillisecondTotal(total).ticks_;
}

TimeSpan TimeSpan::FromDays(double days) {
    return Interval(days, 86'400'000.0, "FromDays");
}
TimeSpan TimeSpan::FromHours(double hours) {
    return Interval(hours, 3'600'000.0, "FromHours");
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
    return Interval(minutes, 60'000.0, "FromMinutes");
}
TimeSpan TimeSpan::FromSeconds(double seconds) {
    return Interval(seconds, 1'000.0, "FromSeconds");
}
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    return Interval(milliseconds, 1.0, "FromMilliseconds");
}

TimeSpan TimeSpan::Add(TimeSpan other) const {
    int64_t sum = 0;
    if (__builtin_add_overflow(ticks_, other.ticks_, &sum)) {
        WarnOverflow("addition");
        // Addition can overflow only when both operands have the same sign, so the sign of either
        // tells the direction.
        return other.ticks_ > 0 ? MaxValue() : MinValue();
    }
    return TimeSpan(sum);
}

TimeSpan TimeSpan::Subtract(TimeSpan other) const {
    int64_t difference = 0;
    if (__builtin_sub_overflow(ticks_, other.ticks_, &difference)) {
        WarnOverflow("subtraction");
        // Subtraction overflows upward only when a negative span is taken away, and downward only
        // when a positive one is.
        return other.ticks_ < 0 ? MaxValue() : MinValue();
    }
    return TimeSpan(difference);
}

TimeSpan TimeSpan::Negate() const {
    // MinValue has no positive counterpart in 64 bits; MaxValue is one tick short of it. Duration
    // of MinValue ends here as well.
    if (ticks_ == std::numeric_limits<int64_t>::min()) {
        WarnOverflow("negation of MinValue");
        return MaxValue();
    }
    return TimeSpan(-ticks_);
}

TimeSpan TimeSpan::Duration() const {
    return ticks_ < 0 ? Negate() : *this;
}

std::string TimeSpan::ToString() const {
    // The magnitude as unsigned, so MinValue prints without overflow.
    uint64_t magnitude = ticks_ < 0 ? 0 - static_cast<uint64_t>(ticks_) : static_cast<uint64_t>(ticks_);
    const auto perDay = static_cast<uint64_t>(kTicksPerDay);
    uint64_t days = magnitude / perDay;
    uint64_t rest = magnitude % perDay;
    std::string out = ticks_ < 0 ? "-" : "";
    if (days > 0) out += ToText(days) + ".";
    // The days are already taken out, so the hours need no % 24. For -15'000'000 ticks the parts
    // are 00, 00 and 01 with a fraction of 5'000'000, giving "-00:00:01.5000000".
    out += FormatInteger(static_cast<int64_t>(rest / kTicksPerHour), 2) + ":";
    out += FormatInteger(static_cast<int64_t>(rest / kTicksPerMinute % 60), 2) + ":";
    out += FormatInteger(static_cast<int64_t>(rest / kTicksPerSecond % 60), 2);
    uint64_t fraction = rest % kTicksPerSecond;
    if (fraction > 0) out += "." + FormatInteger(static_cast<int64_t>(fraction), 7);
    return out;
}

}  // namespace engine

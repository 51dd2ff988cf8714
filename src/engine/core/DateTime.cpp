/*
 * Does the calendar work for a date-time held as ticks since 0001-01-01 plus a kind. Field
 * constructors turn dates into ticks through FieldTicks, and the date getters split them again
 * with CivilFromTicks. Adds of fractional units meet in AddMilliseconds and then AddTicks, while
 * months and years work on the split date. Arithmetic that leaves years 1..9999 saturates at the
 * nearer end, whereas invalid constructor input gives MinValue. Current time and zone offsets come
 * from Clocks::Current().
 */
#include "engine/core/DateTime.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/DateTimeCalendar.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"

// The calendar and the arithmetic of DateTime; its text forms are in DateTimeText.cpp.

namespace engine {

namespace {

// Days before each month, with the whole year as the last entry, so that a month's length is the
// difference of two neighbours.
constexpr std::array<int32_t, 13> kDaysToMonth365 = {0,   31,  59,  90,  120, 151, 181,
                                                     212, 243, 273, 304, 334, 365};
constexpr std::array<int32_t, 13> kDaysToMonth366 = {0,   31,  60,  91,  121, 152, 182,
                                                     213, 244, 274, 305, 335, 366};
constexpr int32_t kDaysPerYear = 365;
constexpr int32_t kDaysPer4Years = kDaysPerYear * 4 + 1;
// One day less than 25 four-year spans, since a century year is normally not a leap year; every
// fourth one is, which adds the day back in the next constant.
constexpr int32_t kDaysPer100Years = kDaysPer4Years * 25 - 1;
constexpr int32_t kDaysPer400Years = kDaysPer100Years * 4 + 1;
// Milliseconds from 0001-01-01 to 10000-01-01: the classic runtime's bound for fractional adds.
constexpr double kMaxAddMilliseconds = 315'537'897'600'000.0;

bool IsLeap(int32_t year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// The ranges of year and month are tested before DaysInMonth, which logs a warning when they are
// wrong.
bool ValidDate(int32_t year, int32_t month, int32_t day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DateTime::DaysInMonth(year, month);
}

// Ticks of a valid date at midnight.
int64_t DateTicks(int32_t year, int32_t month, int32_t day) {
    const auto& toMonth = IsLeap(year) ? kDaysToMonth366 : kDaysToMonth365;
    int64_t y = year - 1;
    // Counts the full years before this one, with a leap day for every fourth, none for centuries,
    // and one again for every 400th. For 0005-01-01, y is 4: 1460 + 1 gives day 1461.
    int64_t days = y * 365 + y / 4 - y / 100 + y / 400 + toMonth[static_cast<size_t>(month - 1)] + day - 1;
    return days * TimeSpan::kTicksPerDay;
}

// Rounds towards the past, so that one tick before 1970 is Unix second -1 and not 0.
int64_t FloorDiv(int64_t value, int64_t divisor) {
    int64_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// Saturates without a warning, for times that a clock or a zone offset pushes over the calendar's
// ends.
int64_t ClampTicks(int64_t ticks) {
    return std::clamp<int64_t>(ticks, 0, DateTime::kMaxTicks);
}

void WarnLeavesCalendar(const char* operation) {
    Log::Warning(std::string("DateTime::") + operation + ": the result leaves years 1..9999; saturates");
}

// Ticks of a Unix time in units of `ticksPerUnit`, saturated at the calendar's ends.
int64_t UnixTicks(int64_t units, int64_t ticksPerUnit, const char* operation) {
    // The limits are worked out by division so that the range is known before the multiplication
    // below, which could otherwise overflow. Zero is always within them, so the sign of a refused
    // value tells which end it passed.
    const int64_t min = -DateTime::kUnixEpochTicks / ticksPerUnit;
    const int64_t max = (DateTime::kMaxTicks - DateTime::kUnixEpochTicks) / ticksPerUnit;
    if (units < min || units > max) {
        WarnLeavesCalendar(operation);
        return units > 0 ? DateTime::kMaxTicks : 0;
    }
    return DateTime::kUnixEpochTicks + units * ticksPerUnit;
}

}  // namespace

namespace calendar {

// Expects ticks within the calendar. Peels off cycles of 400, 100, 4 and 1 years, leaving in n the
// zero-based day within the year. For 0400-12-31, n starts at 146096: the capped y100 of 3 leaves
// 36524, y4 of 24 leaves 1460, and the capped y1 of 3 leaves 365. That is year 300 + 96 + 3 + 1 =
// 400, day 366.
CivilDate CivilFromTicks(int64_t ticks) {
    int32_t n = static_cast<int32_t>(ticks / TimeSpan::kTicksPerDay);
    int32_t y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    // That day divides out to 4, which without the cap would give the first day of the next cycle.
    int32_t y100 = std::min(n / kDaysPer100Years, 3);  // the last day of a 400-year cycle
    n -= y100 * kDaysPer100Years;
    int32_t y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    int32_t y1 = std::min(n / kDaysPerYear, 3);  // the last day of a leap year
    n -= y1 * kDaysPerYear;
    CivilDate date;
    date.year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
    date.dayOfYear = n + 1;
    const auto& toMonth = IsLeap(date.year) ? kDaysToMonth366 : kDaysToMonth365;
    // No month is longer than 31 days, so dividing by 32 never guesses too late a month and the
    // loop only has to move forward. Day 59 of a common year starts at month 2, moves to 3 and
    // gives March 1.
    int32_t month = (n >> 5) + 1;
    while (n >= toMonth[static_cast<size_t>(month)])
        ++month;
    date.month = month;
    date.day = n - toMonth[static_cast<size_t>(month - 1)] + 1;
    return date;
}

// Nothing is logged here, so the caller decides how to report bad fields. Hour 24 and second 60
// are refused.
std::optional<int64_t> FieldTicks(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                                  int32_t second, int32_t millisecond) {
    if (!ValidDate(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59 || millisecond < 0 || millisecond > 999) {
        return std::nullopt;
    }
    return DateTicks(year, month, day) + hour * TimeSpan::kTicksPerHour + minute * TimeSpan::kTicksPerMinute +
           second * TimeSpan::kTicksPerSecond + millisecond * TimeSpan::kTicksPerMillisecond;
}

// Offsets are looked up by UTC instant, but only the local time is known. The first lookup treats
// it as UTC, and the second uses the instant corrected by that guess. If a zone goes from +1 to +2
// at 01:00 UTC, local 01:30 first gets +2, then is looked up at 23:30 UTC the day before and gets
// the right +1.
int64_t LocalOffsetAt(int64_t localTicks) {
    const Clock& clock = Clocks::Current();
    int64_t guess = clock.UtcOffsetTicks(localTicks);
    return clock.UtcOffsetTicks(localTicks - guess);
}

}  // namespace calendar

using calendar::CivilDate;
using calendar::CivilFromTicks;
using calendar::FieldTicks;
using calendar::LocalOffsetAt;

// Code that wants saturation must clamp before calling, because a value past the upper end becomes
// MinValue here. The kind is reset as well.
DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    if (ticks < 0 || ticks > kMaxTicks) {
        Log::Warning("DateTime: ticks " + ToText(ticks) + " are out of range; gives MinValue");
        ticks_ = 0;
        kind_ = DateTimeKind::Unspecified;
    }
}

DateTime::DateTime(int32_t year, int32_t month, int32_t day, DateTimeKind kind)
    : DateTime(year, month, day, 0, 0, 0, 0, kind) {}

DateTime::DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                   DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                   int32_t millisecond, DateTimeKind kind)
    : kind_(kind) {
    std::optional<int64_t> ticks = FieldTicks(year, month, day, hour, minute, second, millisecond);
    if (!ticks) {
        Log::Warning(
            FormatComposite("DateTime: invalid fields {0}-{1:D2}-{2:D2} {3:D2}:{4:D2}:{5:D2}.{6:D3}; "
                            "gives MinValue",
                            {year, month, day, hour, minute, second, millisecond}));
        kind_ = DateTimeKind::Unspecified;
        return;
    }
    ticks_ = *ticks;
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

DateTime DateTime::UtcNow() {
    // Clamped because a scripted clock can be set to any tick value.
    return DateTime(ClampTicks(Clocks::Current().UtcNowTicks()), DateTimeKind::Utc);
}

DateTime DateTime::Today() {
    return Now().Date();
}

int32_t DateTime::DaysInMonth(int32_t year, int32_t month) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) {
        Log::Warning(
            FormatComposite("DateTime::DaysInMonth: no month {1} of year {0}; gives 0", {year, month}));
        return 0;
    }
    const auto& toMonth = IsLeap(year) ? kDaysToMonth366 : kDaysToMonth365;
    // February 2024 is 60 - 31 = 29.
    return toMonth[static_cast<size_t>(month)] - toMonth[static_cast<size_t>(month - 1)];
}

bool DateTime::IsLeapYear(int32_t year) {
    return IsLeap(year);
}

// Each date getter repeats the full split of the ticks, which adds up when several are read in a
// loop.
int32_t DateTime::Year() const {
    return CivilFromTicks(ticks_).year;
}
int32_t DateTime::Month() const {
    return CivilFromTicks(ticks_).month;
}
int32_t DateTime::Day() const {
    return CivilFromTicks(ticks_).day;
}
int32_t DateTime::DayOfYear() const {
    return CivilFromTicks(ticks_).dayOfYear;
}

engine::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<engine::DayOfWeek>((ticks_ / TimeSpan::kTicksPerDay + 1) % 7);
}

DateTime DateTime::AddTicks(int64_t ticks) const {
    int64_t sum = 0;
    // The overflow test comes first because a wrapped sum could land back inside the valid range.
    // The sign of the amount then picks the end.
    if (__builtin_add_overflow(ticks_, ticks, &sum) || sum < 0 || sum > kMaxTicks) {
        WarnLeavesCalendar("Add");
        return DateTime(ticks > 0 ? kMaxTicks : 0, kind_);
    }
    return DateTime(sum, kind_);
}

DateTime DateTime::Subtract(TimeSpan span) const {
    // The smallest int64 has no positive counterpart, so negating it would overflow. Taking away
    // so negative a span moves forward, hence the upper end.
    if (span.Ticks() == std::numeric_limits<int64_t>::min()) {
        WarnLeavesCalendar("Subtract");
        return DateTime(kMaxTicks, kind_);
    }
    return AddTicks(-span.Ticks());
}

// The classic runtime rounds fractional amounts to whole milliseconds before adding them.
DateTime DateTime::AddMilliseconds(double milliseconds) const {
    if (std::isnan(milliseconds)) {
        Log::Warning("DateTime::Add: NaN; keeps the date-time");
        return *this;
    }
    // Together with the truncating cast below, this rounds halves away from zero: 1.5 becomes 2
    // and -1.5 becomes -2. The shorter units arrive here already scaled, so AddSeconds(0.0004)
    // adds nothing.
    double rounded = milliseconds + (milliseconds >= 0 ? 0.5 : -0.5);
    // Must come before the cast, since converting a double outside the int64 range is undefined;
    // infinities end here too.
    if (rounded <= -kMaxAddMilliseconds || rounded >= kMaxAddMilliseconds) {
        WarnLeavesCalendar("Add");
        return DateTime(rounded > 0 ? kMaxTicks : 0, kind_);
    }
    return AddTicks(static_cast<int64_t>(rounded) * TimeSpan::kTicksPerMillisecond);
}

DateTime DateTime::AddSeconds(double seconds) const {
    return AddMilliseconds(seconds * 1000.0);
}
DateTime DateTime::AddMinutes(double minutes) const {
    return AddMilliseconds(minutes * 60'000.0);
}
DateTime DateTime::AddHours(double hours) const {
    return AddMilliseconds(hours * 3'600'000.0);
}
DateTime DateTime::AddDays(double days) const {
    return AddMilliseconds(days * 86'400'000.0);
}

DateTime DateTime::AddMonths(int32_t months) const {
    const CivilDate date = CivilFromTicks(ticks_);
    // Month index counted from January of year 1; 64 bits so that no int32 input overflows.
    const int64_t index = int64_t{date.year - 1} * 12 + (date.month - 1) + months;
    if (index < 0 || index >= 9999 * 12) {
        WarnLeavesCalendar("AddMonths");
        return DateTime(months > 0 ? kMaxTicks : 0, kind_);
    }
    const auto year = static_cast<int32_t>(index / 12 + 1);
    const auto month = static_cast<int32_t>(index % 12 + 1);
    // A day the target month lacks becomes its last day. From 2023-11-30, adding 3 months gives
    // index 24277, so year 2024, month 2 and day 29. The time of day is carried over unchanged.
    const int32_t day = std::min(date.day, DaysInMonth(year, month));
    return DateTime(DateTicks(year, month, day) + ticks_ % TimeSpan::kTicksPerDay, kind_);
}

DateTime DateTime::AddYears(int32_t years) const {
    // 120000 months are more than the whole calendar, so clamping still saturates in AddMonths
    // while the product fits an int32. February 29 plus one year gives February 28.
    return AddMonths(static_cast<int32_t>(std::clamp<int64_t>(int64_t{years} * 12, -120'000, 120'000)));
}

// An Unspecified value is taken as local time here but as UTC in ToLocalTime, so the two are not
// inverses for that kind.
DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    return DateTime(ClampTicks(ticks_ - LocalOffsetAt(ticks_)), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    return DateTime(ClampTicks(ticks_ + Clocks::Current().UtcOffsetTicks(ticks_)), DateTimeKind::Local);
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
    return DateTime(UnixTicks(seconds, TimeSpan::kTicksPerSecond, "FromUnixSeconds"), DateTimeKind::Utc);
}

DateTime DateTime::FromUnixMilliseconds(int64_t milliseconds) {
    return DateTime(UnixTicks(milliseconds, TimeSpan::kTicksPerMillisecond, "FromUnixMilliseconds"),
                    DateTimeKind::Utc);
}

// Local and Unspecified values are converted to UTC before counting.
int64_t DateTime::ToUnixSeconds() const {
    return FloorDiv(ToUniversalTime().ticks_ - kUnixEpochTicks, TimeSpan::kTicksPerSecond);
}

int64_t DateTime::ToUnixMilliseconds() const {
    return FloorDiv(ToUniversalTime().ticks_ - kUnixEpochTicks, TimeSpan::kTicksPerMillisecond);
}

}  // namespace engine

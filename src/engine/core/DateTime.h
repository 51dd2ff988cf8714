#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/TimeSpan.h"

namespace engine {

enum class DateTimeKind { Unspecified, Utc, Local };

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// How a parsed text that names a zone ("Z", "+08:00", "GMT" where Parse accepts it) becomes a
// date-time. None is the runtime's default: the instant is converted to local time, kind Local.
// RoundtripKind keeps "Z" as a Utc date-time (an explicit offset still gives local time), so the
// "o" text of any date-time parses back to the same ticks and kind.
enum class DateTimeStyles { None, RoundtripKind };

// A calendar date and time of day in ticks of 100 ns since 0001-01-01 00:00, with a kind, as the
// managed runtime has it: comparisons and differences look at the ticks only (never at the kind),
// Local and Utc conversions go through the clock's time zone (engine::Clocks), and the fractional
// Add* operations round to the nearest millisecond, half away from zero (the classic runtime).
// Where the runtime would throw, this logs a warning: invalid fields give MinValue, results beyond
// the calendar saturate at MinValue/MaxValue (keeping the kind), unparsable text gives nullopt.
//
// Texts use invariant names and numbers with the game's short forms: ToString() is
// "yyyy/M/d H:mm:ss"; the standard formats are d "yyyy/M/d", t "H:mm", T "H:mm:ss", g, G (their
// joins), D "dddd, dd MMMM yyyy", f, F (D with t or T), M "MMMM dd", Y "yyyy MMMM", and the fixed
// o (round trip), r (RFC 1123), s (sortable), u and U (universal; U converts to UTC, the others
// never convert: a Local time formatted with "r" shows its local clock followed by "GMT").
class DateTime {
public:
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int32_t year, int32_t month, int32_t day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
             int32_t millisecond, DateTimeKind kind = DateTimeKind::Unspecified);

    static constexpr DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(kMaxTicks); }
    // The clock's time now, as local time (kind Local) or as UTC (kind Utc).
    static DateTime Now();
    static DateTime UtcNow();
    // Midnight of the local date now, kind Local.
    static DateTime Today();
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.ticks_, kind); }

    // Days of a month of the calendar's years 1..9999; a month or year out of range logs and gives 0.
    static int32_t DaysInMonth(int32_t year, int32_t month);
    static bool IsLeapYear(int32_t year);

    constexpr int64_t Ticks() const { return ticks_; }
    constexpr DateTimeKind Kind() const { return kind_; }
    int32_t Year() const;
    int32_t Month() const;
    int32_t Day() const;
    int32_t Hour() const { return static_cast<int32_t>(ticks_ / TimeSpan::kTicksPerHour % 24); }
    int32_t Minute() const { return static_cast<int32_t>(ticks_ / TimeSpan::kTicksPerMinute % 60); }
    int32_t Second() const { return static_cast<int32_t>(ticks_ / TimeSpan::kTicksPerSecond % 60); }
    int32_t Millisecond() const {
        return static_cast<int32_t>(ticks_ / TimeSpan::kTicksPerMillisecond % 1000);
    }
    engine::DayOfWeek DayOfWeek() const;
    // 1 for the first of January.
    int32_t DayOfYear() const;
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::kTicksPerDay, kind_); }
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::kTicksPerDay); }

    DateTime AddTicks(int64_t ticks) const;
    DateTime AddMilliseconds(double milliseconds) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddHours(double hours) const;
    DateTime AddDays(double days) const;
    // Keeps the day of the month where it exists, else the month's last day (Jan 31 + 1 -> Feb 28/29).
    DateTime AddMonths(int32_t months) const;
    DateTime AddYears(int32_t years) const;
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime Subtract(TimeSpan span) const;
    TimeSpan Subtract(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }

    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Subtract(span); }
    TimeSpan operator-(DateTime other) const { return Subtract(other); }
    DateTime& operator+=(TimeSpan span) { return *this = Add(span); }
    DateTime& operator-=(TimeSpan span) { return *this = Subtract(span); }
    constexpr bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
    constexpr std::strong_ordering operator<=>(const DateTime& other) const {
        return ticks_ <=> other.ticks_;
    }

    // Utc stays; Local and Unspecified are read as local time. The result has kind Utc.
    DateTime ToUniversalTime() const;
    // Local stays; Utc and Unspecified are read as UTC. The result has kind Local.
    DateTime ToLocalTime() const;

    // Unix time of the instant (Local and Unspecified are read as local time), floored to whole units.
    static DateTime FromUnixSeconds(int64_t seconds);
    static DateTime FromUnixMilliseconds(int64_t milliseconds);
    int64_t ToUnixSeconds() const;
    int64_t ToUnixMilliseconds() const;

    // "yyyy/M/d H:mm:ss".
    std::string ToString() const;
    // A standard format (one letter, above) or a custom one: yyyy yy y, MMMM MMM MM M, dddd ddd dd d,
    // HH H hh h, mm m, ss s, f..fffffff, F..FFFFFFF, tt t, K, zzz zz z, "/" and ":", literals in
    // '...' or "...", \c for one character, %c for a one-letter custom format. A malformed format
    // logs a warning and writes what it can.
    std::string ToString(std::string_view format) const;

    // Lenient reading of the forms the game writes and the usual machine forms: "yyyy/M/d H:mm:ss",
    // "yyyy-MM-dd HH:mm:ss", either with "T" for the blank, without seconds or without a time;
    // fractions of a second; ISO 8601 zones "Z", "+08:00", "+0800"; and RFC 1123
    // ("Sun, 13 Sep 2020 12:26:40 GMT", whose GMT counts as a zone, as the runtime's Parse has it).
    // Leading and trailing blanks are allowed. Never throws; nullopt for anything else.
    static std::optional<DateTime> Parse(std::string_view text, DateTimeStyles styles = DateTimeStyles::None);
    // Reads text that matches the format exactly (the same specifiers as ToString). Numbers of one
    // letter take one or two digits, doubled letters exactly two, "yyyy" four; a day name must fit
    // the date. "r" gives the clock time written in the text with kind Unspecified (GMT is only
    // text in this format, as in the runtime's exact parse). A text without a date part takes
    // today's date; a date with a missing part takes 1 for it.
    static std::optional<DateTime> ParseExact(std::string_view text, std::string_view format,
                                              DateTimeStyles styles = DateTimeStyles::None);

private:
    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace engine

/*
 * Pins down the calendar, the arithmetic, the zone conversions and the text forms of DateTime. A
 * value is a tick count with a kind, and equality looks at the ticks alone, so the kind is checked
 * on its own where it matters. Tests on the DateTimeClock fixture may change the offset midway,
 * and local conversions and zone texts follow it from then on. Bad fields, overflow and malformed
 * formats give a fallback value and a warning, counted through LogCapture; texts that cannot be
 * parsed give an empty optional.
 */
#include "engine/core/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <random>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"

namespace engine {

// GoogleTest finds this function through the namespace of DateTime and uses it in failure
// messages. The ticks are printed as well because they are what equality compares.
static void PrintTo(const DateTime& value, std::ostream* out) {
    *out << value.ToString("o") << " (ticks " << value.Ticks() << ")";
}

namespace {

using Kind = DateTimeKind;

// 2020-09-13 12:26:40 UTC is Unix second 1 600 000 000.
constexpr int64_t kSampleTicks = 637'355'968'000'000'000;

// Every test that reads local time runs on a scripted clock with a known zone.
class DateTimeClock : public ::testing::Test {
protected:
    // Installed when the fixture is constructed, so each test starts at 12:26:40 UTC, which is
    // 20:26:40 local time. The reference lets a test move the clock that DateTime is reading.
    ScriptedClock& clock_ =
        Clocks::UseScripted(DateTime(2020, 9, 13, 12, 26, 40, Kind::Utc), TimeSpan::FromHours(8));
    // Without this the scripted clock would stay installed for the tests that follow.
    void TearDown() override { Clocks::Use(nullptr); }
};

// One date-time with the fields it must report. The day of the year counts from 1: 29 February
// 2020 is 31 + 29 = 60, and so is 1 March 1900, 31 + 28 + 1, because 1900 is no leap year.
struct FieldsCase {
    DateTime value;
    int32_t year, month, day, hour, minute, second, millisecond;
    DayOfWeek dayOfWeek;
    int32_t dayOfYear;
};

TEST(DateTime, ReadsCalendarFieldsFromTicks) {
    const FieldsCase cases[] = {
        {DateTime(2020, 2, 29, 13, 45, 30, 123), 2020, 2, 29, 13, 45, 30, 123, DayOfWeek::Saturday, 60},
        {DateTime(), 1, 1, 1, 0, 0, 0, 0, DayOfWeek::Monday, 1},
        {DateTime::MaxValue(), 9999, 12, 31, 23, 59, 59, 999, DayOfWeek::Friday, 365},
        {DateTime(2000, 12, 31), 2000, 12, 31, 0, 0, 0, 0, DayOfWeek::Sunday, 366},
        {DateTime(1900, 3, 1), 1900, 3, 1, 0, 0, 0, 0, DayOfWeek::Thursday, 60},
        {DateTime(kSampleTicks), 2020, 9, 13, 12, 26, 40, 0, DayOfWeek::Sunday, 257},
    };
    for (const FieldsCase& c : cases) {
        SCOPED_TRACE(c.value.Ticks());
        EXPECT_EQ(c.value.Year(), c.year);
        EXPECT_EQ(c.value.Month(), c.month);
        EXPECT_EQ(c.value.Day(), c.day);
        EXPECT_EQ(c.value.Hour(), c.hour);
        EXPECT_EQ(c.value.Minute(), c.minute);
        EXPECT_EQ(c.value.Second(), c.second);
        EXPECT_EQ(c.value.Millisecond(), c.millisecond);
        EXPECT_EQ(c.value.DayOfWeek(), c.dayOfWeek);
        EXPECT_EQ(c.value.DayOfYear(), c.dayOfYear);
    }
    // The other direction: fields turned into ticks must meet the two known constants.
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::kUnixEpochTicks);
    EXPECT_EQ(DateTime(2020, 9, 13, 12, 26, 40).Ticks(), kSampleTicks);
}

TEST(DateTime, RebuildsEveryDayAroundTheLeapRulesFromItsFields) {
    // Days around the 4-, 100- and 400-year boundaries, plus a sparse sweep of the whole calendar.
    std::vector<int64_t> days;
    for (int32_t year : {1, 1600, 1700, 1900, 2000, 2100, 2400, 9999}) {
        // The number of the first day of the year, where 1 January of year 1 is day 0.
        const int64_t first = DateTime(year, 1, 1).Ticks() / TimeSpan::kTicksPerDay;
        // Year 1 starts at day 0, so going 400 days back would give negative ticks; the lower
        // bound stops that. 400 days to each side cover more than a full year.
        for (int64_t d = std::max<int64_t>(0, first - 400); d < first + 400; ++d)
            days.push_back(d);
    }
    // A step of 37 days is two days more than five weeks, so the sweep passes through all weekdays
    // as well as shifting dates.
    for (int64_t d = 0; d < DateTime::kMaxTicks / TimeSpan::kTicksPerDay; d += 37)
        days.push_back(d);
    const int64_t lastDay = DateTime::kMaxTicks / TimeSpan::kTicksPerDay;
    for (int64_t d : days) {
        // The 400 days after 1 January 9999 run past the last day of the calendar. Those would be
        // out of range and become MinValue.
        if (d > lastDay) continue;
        const DateTime value(d * TimeSpan::kTicksPerDay);
        // Built from the date alone, at midnight like `value`, so the ticks must match exactly.
        const DateTime rebuilt(value.Year(), value.Month(), value.Day());
        ASSERT_EQ(rebuilt.Ticks(), value.Ticks()) << "day " << d;
        // Day 0 is a Monday and Sunday has the value 0, so day 0 gives (0 + 1) % 7 = 1.
        ASSERT_EQ(static_cast<int64_t>(value.DayOfWeek()), (d + 1) % 7) << "day " << d;
    }
}

TEST(DateTime, GivesMinValueWithAWarningForInvalidFields) {
    LogCapture log;
    // The warnings are logged as these constructors run, so the capture above has to exist first.
    // Each row has one field just out of range, or ticks one step outside the calendar.
    const DateTime cases[] = {
        DateTime(2021, 2, 29),
        DateTime(2020, 13, 1),
        DateTime(2020, 0, 1),
        DateTime(2020, 4, 31),
        DateTime(2020, 1, 0),
        DateTime(0, 1, 1),
        DateTime(10000, 1, 1),
        DateTime(2020, 1, 1, 24, 0, 0),
        DateTime(2020, 1, 1, 0, 60, 0),
        DateTime(2020, 1, 1, 0, 0, 60),
        DateTime(2020, 1, 1, 0, 0, 0, 1000),
        DateTime(2020, 1, 1, -1, 0, 0),
        DateTime(int64_t{-1}),
        DateTime(DateTime::kMaxTicks + 1, Kind::Utc),
    };
    for (const DateTime& value : cases) {
        EXPECT_EQ(value, DateTime::MinValue());
        // The kind falls back too: the last row asks for Utc and must still give Unspecified.
        EXPECT_EQ(value.Kind(), Kind::Unspecified);
    }
    // One warning per row, taken from the table size so that new rows need no other change.
    EXPECT_EQ(log.Count(LogLevel::Warning), static_cast<int>(std::size(cases)));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "2021-02-29"));
}

TEST(DateTime, KnowsLeapYearsAndMonthLengths) {
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_TRUE(DateTime::IsLeapYear(2020));
    EXPECT_FALSE(DateTime::IsLeapYear(2021));
    EXPECT_FALSE(DateTime::IsLeapYear(2100));
    EXPECT_TRUE(DateTime::IsLeapYear(2400));
    EXPECT_EQ(DateTime::DaysInMonth(2020, 2), 29);
    EXPECT_EQ(DateTime::DaysInMonth(2021, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2021, 4), 30);
    EXPECT_EQ(DateTime::DaysInMonth(2021, 12), 31);
    LogCapture log;
    // There is no month 13: the length is 0 and the call logs a warning, which the valid months
    // above are not tested for.
    EXPECT_EQ(DateTime::DaysInMonth(2021, 13), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

// The result is computed while the table is built, so rows can call different methods; the name
// says in a failure which one it was.
struct AddCase {
    const char* name;
    DateTime got;
    DateTime expected;
};

TEST(DateTime, AddsAcrossMonthEndsAndLeapYears) {
    // Adding months keeps the day but cuts it to the length of the target month, so 31 January
    // becomes 29 February 2020. 25 months are two years and one, from January 2020 to February
    // 2022. Seconds are rounded to milliseconds: 1.0000001 s is 1000.0001 ms and becomes 1000,
    // while -0.5 ms becomes -1.
    const AddCase cases[] = {
        {"Jan 31 + 1 month in a leap year", DateTime(2020, 1, 31).AddMonths(1), DateTime(2020, 2, 29)},
        {"Jan 31 + 1 month", DateTime(2021, 1, 31).AddMonths(1), DateTime(2021, 2, 28)},
        {"Mar 31 - 1 month", DateTime(2020, 3, 31).AddMonths(-1), DateTime(2020, 2, 29)},
        {"into the next year", DateTime(2020, 12, 15, 8, 0, 0).AddMonths(1), DateTime(2021, 1, 15, 8, 0, 0)},
        {"into the last year", DateTime(2020, 1, 15).AddMonths(-1), DateTime(2019, 12, 15)},
        {"25 months", DateTime(2020, 1, 15).AddMonths(25), DateTime(2022, 2, 15)},
        {"-13 months", DateTime(2020, 1, 15).AddMonths(-13), DateTime(2018, 12, 15)},
        {"Feb 29 + 1 year", DateTime(2020, 2, 29).AddYears(1), DateTime(2021, 2, 28)},
        {"Feb 29 + 4 years", DateTime(2020, 2, 29).AddYears(4), DateTime(2024, 2, 29)},
        {"Feb 29 2000 + 100 years", DateTime(2000, 2, 29).AddYears(100), DateTime(2100, 2, 28)},
        {"leap day", DateTime(2020, 2, 28).AddDays(1), DateTime(2020, 2, 29)},
        {"no leap day", DateTime(2021, 2, 28).AddDays(1), DateTime(2021, 3, 1)},
        {"new year", DateTime(2020, 12, 31, 23, 0, 0).AddHours(1), DateTime(2021, 1, 1)},
        {"back over a leap day", DateTime(2020, 3, 1).AddDays(-1), DateTime(2020, 2, 29)},
        {"a leap year of days", DateTime(2020, 1, 1).AddDays(366), DateTime(2021, 1, 1)},
        {"half a day", DateTime(2020, 1, 1).AddDays(0.5), DateTime(2020, 1, 1, 12, 0, 0)},
        {"minutes", DateTime(2020, 1, 1).AddMinutes(-1), DateTime(2019, 12, 31, 23, 59, 0)},
        {"seconds round to milliseconds", DateTime(2020, 1, 1).AddSeconds(1.0000001),
         DateTime(2020, 1, 1, 0, 0, 1)},
        {"half a millisecond rounds away", DateTime(2020, 1, 1).AddMilliseconds(-0.5),
         DateTime(2019, 12, 31, 23, 59, 59, 999)},
        {"a time span", DateTime(2020, 1, 1) + TimeSpan(1, 2, 3, 4), DateTime(2020, 1, 2, 2, 3, 4)},
        {"minus a time span", DateTime(2020, 1, 1) - TimeSpan(0, 0, 1), DateTime(2019, 12, 31, 23, 59, 59)},
    };
    for (const AddCase& c : cases) {
        EXPECT_EQ(c.got.Ticks(), c.expected.Ticks()) << c.name << ": " << c.got.ToString("o");
    }
    // Ticks are added as they are, without the rounding to milliseconds.
    EXPECT_EQ(DateTime(2020, 1, 1).AddTicks(1).Ticks(), DateTime(2020, 1, 1).Ticks() + 1);
}

TEST(DateTime, KeepsItsKindThroughArithmetic) {
    // A month's last day is used so that the path that shortens the day also has to carry the kind
    // along.
    const DateTime utc(2020, 1, 31, Kind::Utc);
    EXPECT_EQ(utc.AddMonths(1).Kind(), Kind::Utc);
    EXPECT_EQ(utc.AddDays(1).Kind(), Kind::Utc);
    EXPECT_EQ((utc - TimeSpan(1, 0, 0)).Kind(), Kind::Utc);
    EXPECT_EQ(utc.Date().Kind(), Kind::Utc);
    EXPECT_EQ(DateTime(2020, 1, 1, Kind::Local).AddYears(1).Kind(), Kind::Local);
}

TEST(DateTime, SaturatesWithAWarningInsteadOfLeavingTheCalendar) {
    LogCapture log;
    EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MinValue().AddTicks(-1), DateTime::MinValue());
    // The month after December 9999 does not exist, so the result is the very last tick and not
    // the end of some month.
    EXPECT_EQ(DateTime(9999, 12, 1).AddMonths(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime(1, 6, 1).AddYears(-1), DateTime::MinValue());
    // The extreme counts would overflow plain integer arithmetic on years, months or ticks; the
    // result must still land on the end that the sign points to.
    EXPECT_EQ(DateTime(2020, 1, 1).AddYears(std::numeric_limits<int32_t>::max()), DateTime::MaxValue());
    EXPECT_EQ(DateTime(2020, 1, 1).AddMonths(std::numeric_limits<int32_t>::min()), DateTime::MinValue());
    EXPECT_EQ(DateTime(2020, 1, 1).AddSeconds(1e300), DateTime::MaxValue());
    EXPECT_EQ(DateTime(2020, 1, 1).AddTicks(std::numeric_limits<int64_t>::max()), DateTime::MaxValue());
    // Subtracting the most negative span moves forward, so the result is the upper end.
    EXPECT_EQ(DateTime(2020, 1, 1) - TimeSpan::MinValue(), DateTime::MaxValue());
    // Not a number has no direction to clamp to: the value stays as it was, with a warning.
    EXPECT_EQ(DateTime(2020, 1, 1).AddDays(std::nan("")), DateTime(2020, 1, 1));
    // Ten calls above, ten warnings. The count is taken before the next line, which saturates once
    // more.
    EXPECT_EQ(log.Count(LogLevel::Warning), 10);
    // MaxValue comes back with the kind of the value that was added to.
    EXPECT_EQ(DateTime(9999, 12, 1, Kind::Utc).AddMonths(1).Kind(), Kind::Utc);
}

TEST(DateTime, SubtractsAndComparesByTicksOnly) {
    EXPECT_DOUBLE_EQ((DateTime(2020, 3, 1) - DateTime(2020, 2, 1)).TotalDays(), 29.0);
    EXPECT_DOUBLE_EQ((DateTime(2021, 3, 1) - DateTime(2021, 2, 1)).TotalDays(), 28.0);
    // 2020 has 366 days; going back across 2019 gives -365, so the sign follows the order of the
    // operands.
    EXPECT_EQ((DateTime(2021, 1, 1) - DateTime(2020, 1, 1)).Days(), 366);
    EXPECT_EQ((DateTime(2019, 1, 1) - DateTime(2020, 1, 1)).Days(), -365);
    // The runtime compares instants by ticks and ignores the kind.
    EXPECT_EQ(DateTime(kSampleTicks, Kind::Utc), DateTime(kSampleTicks, Kind::Local));
    // One tick decides the order, even between a local and a UTC value that would be hours apart
    // as instants.
    EXPECT_LT(DateTime(kSampleTicks, Kind::Local), DateTime(kSampleTicks + 1, Kind::Utc));
    EXPECT_GE(DateTime::MaxValue(), DateTime(kSampleTicks));
}

TEST(DateTime, SplitsIntoDateAndTimeOfDay) {
    const DateTime value(2020, 9, 13, 12, 26, 40, 500);
    EXPECT_EQ(value.Date(), DateTime(2020, 9, 13));
    EXPECT_EQ(value.TimeOfDay(), TimeSpan(0, 12, 26, 40, 500));
}

TEST_F(DateTimeClock, ReadsNowFromTheClockInItsZone) {
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2020, 9, 13, 12, 26, 40));
    EXPECT_EQ(DateTime::UtcNow().Kind(), Kind::Utc);
    // 12:26:40 + 8 h. As equality ignores the kind, the next line checks it separately.
    EXPECT_EQ(DateTime::Now(), DateTime(2020, 9, 13, 20, 26, 40));
    EXPECT_EQ(DateTime::Now().Kind(), Kind::Local);
    // Midnight of the local date, not of the UTC date; the part below shows where the two differ.
    EXPECT_EQ(DateTime::Today(), DateTime(2020, 9, 13));
    EXPECT_EQ(DateTime::Today().Kind(), Kind::Local);

    // West of Greenwich the local date is still the day before.
    clock_.SetOffset(TimeSpan::FromHours(-5));
    clock_.SetUtcNow(DateTime(2020, 9, 13, 2, 0, 0, Kind::Utc));
    // 02:00 - 5 h = 21:00 on the 12th.
    EXPECT_EQ(DateTime::Now(), DateTime(2020, 9, 12, 21, 0, 0));
    EXPECT_EQ(DateTime::Today(), DateTime(2020, 9, 12));
}

// The offset is set on the clock for each row. The expected value is compared by ticks, whatever
// its own kind.
struct ConversionCase {
    const char* name;
    TimeSpan offset;
    DateTime from;
    DateTime expected;
};

TEST_F(DateTimeClock, ConvertsBetweenLocalAndUtcWithTheClockOffset) {
    // Going to UTC subtracts the offset: 00:30 - 8 h is 16:30 on the day before, and 22:00 + 5 h
    // is 03:00 on the next. MinValue less eight hours would fall before the calendar and stays at
    // MinValue.
    const ConversionCase toUtc[] = {
        {"east, over new year", TimeSpan::FromHours(8), DateTime(2020, 1, 1, 0, 30, 0, Kind::Local),
         DateTime(2019, 12, 31, 16, 30, 0)},
        {"unspecified reads as local", TimeSpan::FromHours(8), DateTime(2020, 1, 1, 12, 0, 0),
         DateTime(2020, 1, 1, 4, 0, 0)},
        {"west", TimeSpan::FromHours(-5), DateTime(2020, 12, 31, 22, 0, 0, Kind::Local),
         DateTime(2021, 1, 1, 3, 0, 0)},
        {"half an hour", -TimeSpan(3, 30, 0), DateTime(2020, 3, 1, 0, 0, 0, Kind::Local),
         DateTime(2020, 3, 1, 3, 30, 0)},
        {"utc stays", TimeSpan::FromHours(8), DateTime(2020, 1, 1, 0, 0, 0, Kind::Utc), DateTime(2020, 1, 1)},
        {"clamped at the start", TimeSpan::FromHours(8), DateTime::MinValue(), DateTime::MinValue()},
    };
    for (const ConversionCase& c : toUtc) {
        // The conversion reads the clock when it is called, so the offset has to be set first.
        clock_.SetOffset(c.offset);
        const DateTime got = c.from.ToUniversalTime();
        EXPECT_EQ(got, c.expected) << c.name << ": " << got.ToString("o");
        EXPECT_EQ(got.Kind(), Kind::Utc) << c.name;
    }
    // Going to local time adds the offset. An unspecified value is read as UTC here but as local
    // in the table above: each conversion assumes that there is something to convert.
    const ConversionCase toLocal[] = {
        {"east, over new year", TimeSpan::FromHours(8), DateTime(2019, 12, 31, 20, 0, 0, Kind::Utc),
         DateTime(2020, 1, 1, 4, 0, 0)},
        {"unspecified reads as utc", TimeSpan::FromHours(8), DateTime(2020, 1, 1),
         DateTime(2020, 1, 1, 8, 0, 0)},
        {"west, back over a leap day", TimeSpan::FromHours(-5), DateTime(2020, 3, 1, 2, 0, 0, Kind::Utc),
         DateTime(2020, 2, 29, 21, 0, 0)},
        {"half an hour", -TimeSpan(3, 30, 0), DateTime(2020, 1, 1, 0, 0, 0, Kind::Utc),
         DateTime(2019, 12, 31, 20, 30, 0)},
        {"local stays", TimeSpan::FromHours(8), DateTime(2020, 1, 1, Kind::Local), DateTime(2020, 1, 1)},
        {"clamped at the end", TimeSpan::FromHours(8), DateTime(DateTime::kMaxTicks, Kind::Utc),
         DateTime::MaxValue()},
    };
    for (const ConversionCase& c : toLocal) {
        clock_.SetOffset(c.offset);
        const DateTime got = c.from.ToLocalTime();
        EXPECT_EQ(got, c.expected) << c.name << ": " << got.ToString("o");
        EXPECT_EQ(got.Kind(), Kind::Local) << c.name;
    }
}

TEST_F(DateTimeClock, ConvertsUnixTimeOfTheInstant) {
    EXPECT_EQ(DateTime::FromUnixSeconds(1'600'000'000), DateTime(kSampleTicks));
    EXPECT_EQ(DateTime::FromUnixSeconds(1'600'000'000).Kind(), Kind::Utc);
    EXPECT_EQ(DateTime(kSampleTicks, Kind::Utc).ToUnixSeconds(), 1'600'000'000);
    // A local reading is the same instant 8 hours later on the wall clock.
    EXPECT_EQ(DateTime(2020, 9, 13, 20, 26, 40, Kind::Local).ToUnixSeconds(), 1'600'000'000);
    EXPECT_EQ(DateTime::FromUnixMilliseconds(-1), DateTime(1969, 12, 31, 23, 59, 59, 999));
    // Floored, not truncated, before 1970.
    EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59, 500, Kind::Utc).ToUnixSeconds(), -1);
    // 5000 ticks are half a millisecond, so the instant is -0.5 ms from 1970 and floors to -1,
    // where cutting the fraction would give 0.
    EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59, 999, Kind::Utc).AddTicks(5000).ToUnixMilliseconds(), -1);

    // A millisecond stamp text survives the trip through a date-time.
    const std::string stamp = "1600000000123";
    const DateTime fromStamp = DateTime::FromUnixMilliseconds(*ParseLong(stamp));
    EXPECT_EQ(ToText(fromStamp.ToUnixMilliseconds()), stamp);

    LogCapture log;
    // Both extremes lie far outside the calendar and end at its limits, with one warning each.
    EXPECT_EQ(DateTime::FromUnixSeconds(std::numeric_limits<int64_t>::max()), DateTime::MaxValue());
    EXPECT_EQ(DateTime::FromUnixMilliseconds(std::numeric_limits<int64_t>::min()), DateTime::MinValue());
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

struct FormatCase {
    const char* format;
    const char* text;
};

TEST_F(DateTimeClock, WritesCustomFormats) {
    // 1'234'567 ticks are 0.1234567 seconds. The digits all differ, so a wrong count or order of
    // fraction digits shows.
    const DateTime value = DateTime(2020, 9, 13, 12, 26, 40, Kind::Utc).AddTicks(1'234'567);
    // Fraction digits are cut, not rounded. A leading % makes a single letter a custom format;
    // without it "d" would be the standard short date. In 'it''s' two quoted parts meet, so no
    // quote is written.
    const FormatCase cases[] = {
        {"yyyy-MM-dd HH:mm:ss", "2020-09-13 12:26:40"},
        {"yy/M/d", "20/9/13"},
        {"yyyy年M月d日", "2020年9月13日"},
        {"dddd, MMMM d", "Sunday, September 13"},
        {"ddd MMM dd", "Sun Sep 13"},
        {"hh:mm tt", "12:26 PM"},
        {"h t", "12 P"},
        {"H:m:s", "12:26:40"},
        {"fff|ff|f|fffffff", "123|12|1|1234567"},
        {"FFFFFFF", "1234567"},
        {"'Day' d", "Day 13"},
        {"\"at\" H", "at 12"},
        {"\\d d", "d 13"},
        {"%d", "13"},
        {"%H", "12"},
        {"'it''s'", "its"},
        {"K|zzz", "Z|+00:00"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(value.ToString(c.format), c.text) << c.format;
    }
    const DateTime early(2020, 1, 5, 0, 4, 5);
    EXPECT_EQ(early.ToString(), "2020/1/5 0:04:05");
    // Hour 0 is written as 12 on the twelve-hour clock.
    EXPECT_EQ(early.ToString("hh:mm tt"), "12:04 AM");
    // F drops trailing zeros, and with no digit left the point before it goes too; f keeps both.
    EXPECT_EQ(early.ToString("ss.FFF"), "05");
    EXPECT_EQ(early.ToString("ss.fff"), "05.000");
}

TEST_F(DateTimeClock, WritesStandardFormats) {
    const DateTime utc = DateTime(2020, 9, 13, 12, 26, 40, Kind::Utc).AddTicks(1'234'567);
    // SpecifyKind changes the label and leaves the ticks alone, so the three values show the same
    // clock time and differ in their zone texts.
    const DateTime local = DateTime::SpecifyKind(utc, Kind::Local);
    const DateTime unspecified = DateTime::SpecifyKind(utc, Kind::Unspecified);
    // "R" writes the clock time of a local value unchanged although the text says GMT. "U" does
    // convert: 12:26:40 - 8 h = 4:26:40. An unspecified value takes the local offset for zzz but
    // writes nothing for K.
    const struct {
        DateTime value;
        const char* format;
        const char* text;
    } cases[] = {
        {utc, "o", "2020-09-13T12:26:40.1234567Z"},
        {local, "o", "2020-09-13T12:26:40.1234567+08:00"},
        {unspecified, "o", "2020-09-13T12:26:40.1234567"},
        {utc, "r", "Sun, 13 Sep 2020 12:26:40 GMT"},
        {local, "R", "Sun, 13 Sep 2020 12:26:40 GMT"},
        {utc, "s", "2020-09-13T12:26:40"},
        {utc, "u", "2020-09-13 12:26:40Z"},
        {utc, "d", "2020/9/13"},
        {utc, "D", "Sunday, 13 September 2020"},
        {utc, "t", "12:26"},
        {utc, "T", "12:26:40"},
        {utc, "g", "2020/9/13 12:26"},
        {utc, "G", "2020/9/13 12:26:40"},
        {utc, "M", "September 13"},
        {utc, "Y", "2020 September"},
        {local, "U", "Sunday, 13 September 2020 4:26:40"},
        {local, "zzz|zz|z|K", "+08:00|+08|+8|+08:00"},
        {unspecified, "zzz|K", "+08:00|"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.ToString(c.format), c.text) << c.format;
    }
    clock_.SetOffset(-TimeSpan(3, 30, 0));
    // The same value gives another suffix, because the offset is taken from the clock at the time
    // of writing.
    EXPECT_EQ(local.ToString("o"), "2020-09-13T12:26:40.1234567-03:30");
    // A single z writes whole hours, so the 30 minutes are dropped.
    EXPECT_EQ(local.ToString("%z"), "-3");
}

TEST_F(DateTimeClock, WarnsAboutMalformedFormatsAndWritesWhatItCan) {
    const DateTime value(2020, 9, 13, 12, 26, 40);
    LogCapture log;
    // The text after a quote that is never closed is left out.
    EXPECT_EQ(value.ToString("yyyy 'open"), "2020 ");
    EXPECT_EQ(value.ToString("HH\\"), "12");
    EXPECT_EQ(value.ToString("d%"), "13");
    // A single letter that is no standard format falls back to the default form.
    EXPECT_EQ(value.ToString("Q"), "2020/9/13 12:26:40");
    // Eight fraction digits are more than ticks can hold, so seven are written.
    EXPECT_EQ(value.ToString("ss.ffffffff"), "40.0000000");
    EXPECT_EQ(log.Count(LogLevel::Warning), 5);
}

// The kind has its own field because comparing two date-times would not notice a wrong one.
struct ParseCase {
    const char* text;
    DateTime expected;
    Kind kind;
};

TEST_F(DateTimeClock, ParsesTheFormsTheGameWritesAndCommonMachineForms) {
    // Fraction digits after the seventh are dropped. Without a zone the clock time is kept as
    // unspecified; with one it is converted: 12:26:40 at -05:00 is 17:26:40 UTC and 01:26:40 on
    // the 14th at +08:00.
    const ParseCase cases[] = {
        {"2020/9/13 12:26:40", DateTime(2020, 9, 13, 12, 26, 40), Kind::Unspecified},
        {"2020-09-13 12:26:40", DateTime(2020, 9, 13, 12, 26, 40), Kind::Unspecified},
        {"2020/09/13 12:26:40", DateTime(2020, 9, 13, 12, 26, 40), Kind::Unspecified},
        {"2020-09-13T12:26:40", DateTime(2020, 9, 13, 12, 26, 40), Kind::Unspecified},
        {"  2020-09-13 8:05  ", DateTime(2020, 9, 13, 8, 5, 0), Kind::Unspecified},
        {"2020-09-13", DateTime(2020, 9, 13), Kind::Unspecified},
        {"2020/9/3", DateTime(2020, 9, 3), Kind::Unspecified},
        {"2020-09-13 12:26:40.5", DateTime(2020, 9, 13, 12, 26, 40, 500), Kind::Unspecified},
        {"2020-09-13T12:26:40.1234567", DateTime(2020, 9, 13, 12, 26, 40).AddTicks(1'234'567),
         Kind::Unspecified},
        {"2020-09-13T12:26:40.123456789", DateTime(2020, 9, 13, 12, 26, 40).AddTicks(1'234'567),
         Kind::Unspecified},
        // Zones: the instant, converted to local time (+08:00 on this clock).
        {"2020-09-13T12:26:40Z", DateTime(2020, 9, 13, 20, 26, 40), Kind::Local},
        {"2020-09-13T12:26:40+08:00", DateTime(2020, 9, 13, 12, 26, 40), Kind::Local},
        {"2020-09-13T12:26:40-05:00", DateTime(2020, 9, 14, 1, 26, 40), Kind::Local},
        {"2020-09-13 12:26:40 +0800", DateTime(2020, 9, 13, 12, 26, 40), Kind::Local},
        {"Sun, 13 Sep 2020 12:26:40 GMT", DateTime(2020, 9, 13, 20, 26, 40), Kind::Local},
    };
    for (const ParseCase& c : cases) {
        std::optional<DateTime> got = DateTime::Parse(c.text);
        // Stops before the lines below would read an empty optional.
        ASSERT_TRUE(got.has_value()) << c.text;
        EXPECT_EQ(got->Ticks(), c.expected.Ticks()) << c.text << " gave " << got->ToString("o");
        EXPECT_EQ(got->Kind(), c.kind) << c.text;
    }
}

TEST_F(DateTimeClock, RejectsTextsThatAreNoDateTime) {
    // Near misses: fields one step out of range, a date that does not exist, missing or extra
    // characters, a wrong weekday and an offset that is too large.
    const char* cases[] = {
        "",
        "   ",
        "2020-13-01",
        "2021-02-29",
        "2020-09-13 24:00:00",
        "2020-09-13 12:60",
        "2020-09-13 12:26:60",
        "2020-9-13x",
        "13/09/2020",
        "2020-09-13T",
        "20-09-13",
        "Sat, 13 Sep 2020 12:26:40 GMT",  // 13 Sep 2020 was a Sunday
        "2020-09-13T12:26:40+15:00",
        "0001-01-01T00:00:00+01:00",  // before the calendar once made UTC
        "abc",
    };
    for (const char* text : cases) {
        // The quotes make empty and blank texts visible in a failure message.
        EXPECT_FALSE(DateTime::Parse(text).has_value()) << '"' << text << '"';
    }
}

TEST_F(DateTimeClock, ReadsBackItsOwnTexts) {
    // The single tick sits in the last of the seven fraction digits, so losing any precision on
    // the way fails the test.
    const DateTime utc = DateTime(2020, 2, 29, 23, 59, 58, Kind::Utc).AddTicks(1);
    // At offset zero local and UTC clock times coincide, so the zone suffix alone can tell the two
    // kinds apart.
    for (TimeSpan offset : {TimeSpan::FromHours(8), TimeSpan::FromHours(-5), TimeSpan::Zero()}) {
        clock_.SetOffset(offset);
        for (Kind kind : {Kind::Utc, Kind::Local, Kind::Unspecified}) {
            const DateTime value = DateTime::SpecifyKind(utc, kind);
            std::optional<DateTime> back =
                DateTime::Parse(value.ToString("o"), DateTimeStyles::RoundtripKind);
            ASSERT_TRUE(back.has_value()) << value.ToString("o");
            EXPECT_EQ(back->Ticks(), value.Ticks()) << value.ToString("o");
            EXPECT_EQ(back->Kind(), kind) << value.ToString("o");

            // The exact parser must give the same result for the same text and style.
            std::optional<DateTime> exact =
                DateTime::ParseExact(value.ToString("o"), "o", DateTimeStyles::RoundtripKind);
            ASSERT_TRUE(exact.has_value()) << value.ToString("o");
            EXPECT_EQ(exact->Ticks(), value.Ticks());
            EXPECT_EQ(exact->Kind(), kind);
        }
    }
    // The loop ends at offset zero, where local and UTC ticks would be equal and a missing
    // conversion would go unnoticed.
    clock_.SetOffset(TimeSpan::FromHours(8));
    // Without RoundtripKind a UTC text comes back as the same instant in local time.
    std::optional<DateTime> local = DateTime::Parse(utc.ToString("o"));
    ASSERT_TRUE(local.has_value());
    EXPECT_EQ(local->Kind(), Kind::Local);
    EXPECT_EQ(local->ToUniversalTime().Ticks(), utc.Ticks());

    const DateTime plain(2021, 12, 31, 7, 8, 9);
    // The default form has no fraction and no zone; this value has neither, so nothing is lost.
    EXPECT_EQ(DateTime::Parse(plain.ToString()), plain);
}

TEST_F(DateTimeClock, ReadsRfc1123TextsExactlyAsTheirClockTime) {
    // Unlike Parse, which turns the same text into 20:26:40 local time, the exact form keeps the
    // clock time and leaves the kind unspecified.
    std::optional<DateTime> got = DateTime::ParseExact("Sun, 13 Sep 2020 12:26:40 GMT", "r");
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->Ticks(), kSampleTicks);
    EXPECT_EQ(got->Kind(), Kind::Unspecified);
    // Day and month names match in any case, and "R" means the same as "r".
    EXPECT_EQ(DateTime::ParseExact("sun, 13 SEP 2020 12:26:40 GMT", "R"), DateTime(kSampleTicks));

    // Every day of a leap year and the next, at changing times of day, makes the round trip.
    DateTime value(2020, 1, 1, 0, 0, 1, Kind::Utc);
    // 3607 seconds are one hour and seven seconds, so hours and seconds change along with the
    // date. All values are whole seconds, as this form holds no fraction.
    for (int i = 0; i < 731; ++i, value = value.AddDays(1).AddSeconds(3607)) {
        const std::string text = value.ToString("r");
        std::optional<DateTime> back = DateTime::ParseExact(text, "r");
        ASSERT_TRUE(back.has_value()) << text;
        ASSERT_EQ(back->Ticks(), value.Ticks()) << text;
    }

    // The form is fixed to the character: the zone word, two-digit days, three-letter months and
    // the spacing all count, and the weekday has to fit the date.
    const char* rejected[] = {
        "Sun, 13 Sep 2020 12:26:40 UTC", "Mon, 13 Sep 2020 12:26:40 GMT",  "Sun, 13 Sep 2020 12:26:40",
        "Sun, 3 Sep 2020 12:26:40 GMT",  "Sun,13 Sep 2020 12:26:40 GMT",   "Sun, 13 Sep 2020 12:26:40 GMT ",
        "Sun, 31 Sep 2020 12:26:40 GMT", "Sun, 13 Sept 2020 12:26:40 GMT",
    };
    for (const char* text : rejected) {
        EXPECT_FALSE(DateTime::ParseExact(text, "r").has_value()) << text;
    }
}

TEST_F(DateTimeClock, ParsesExactlyByACustomFormat) {
    // Without any date field the date is today on the clock; with some, a missing month or day
    // becomes 1. Two-digit years give 2020 for 20 and 1999 for 99. A field that occurs twice must
    // agree with itself. 12:00 at +09:00 is 03:00 UTC, so 11:00 local.
    const struct {
        const char* text;
        const char* format;
        std::optional<DateTime> expected;
    } cases[] = {
        {"2020-09-13 12:26:40", "yyyy-MM-dd HH:mm:ss", DateTime(2020, 9, 13, 12, 26, 40)},
        {"2020-9-13 12:26:40", "yyyy-MM-dd HH:mm:ss", std::nullopt},
        {"2020/9/13 8:05:00", "yyyy/M/d H:mm:ss", DateTime(2020, 9, 13, 8, 5, 0)},
        {"13/09/2020", "dd/MM/yyyy", DateTime(2020, 9, 13)},
        {"20200913", "yyyyMMdd", DateTime(2020, 9, 13)},
        {"12:30 AM", "hh:mm tt", DateTime(2020, 9, 13, 0, 30, 0)},  // no date: today on this clock
        {"01:30 pm", "hh:mm tt", DateTime(2020, 9, 13, 13, 30, 0)},
        {"13:00 PM", "hh:mm tt", std::nullopt},
        {"20-01-02", "yy-MM-dd", DateTime(2020, 1, 2)},
        {"99-01-02", "yy-MM-dd", DateTime(1999, 1, 2)},
        {"2020-03", "yyyy-MM", DateTime(2020, 3, 1)},
        {"40", "ss.FFF", DateTime(2020, 9, 13, 0, 0, 40)},
        {"40.5", "ss.FFF", DateTime(2020, 9, 13, 0, 0, 40, 500)},
        {"40.5", "ss.fff", std::nullopt},
        {"2020年9月13日", "yyyy年M月d日", DateTime(2020, 9, 13)},
        {"2020-09-13 12:00 +09:00", "yyyy-MM-dd HH:mm zzz", DateTime(2020, 9, 13, 11, 0, 0)},
        {"2020 2020", "yyyy yyyy", DateTime(2020, 1, 1)},
        {"2020 2021", "yyyy yyyy", std::nullopt},
        {"2020-09-13x", "yyyy-MM-dd", std::nullopt},
        {"2020-09-1", "yyyy-MM-dd", std::nullopt},
    };
    for (const auto& c : cases) {
        std::optional<DateTime> got = DateTime::ParseExact(c.text, c.format);
        EXPECT_EQ(got.has_value(), c.expected.has_value()) << c.text << " as " << c.format;
        // EXPECT_EQ carries on after a mismatch, so both sides are tested before either is
        // dereferenced.
        if (got && c.expected) {
            EXPECT_EQ(got->Ticks(), c.expected->Ticks())
                << c.text << " as " << c.format << " gave " << got->ToString("o");
        }
    }
    LogCapture log;
    // Here the format is at fault and not the text: the result is empty as well, and a warning is
    // logged for each.
    EXPECT_FALSE(DateTime::ParseExact("2020", "yyyy 'open").has_value());
    EXPECT_FALSE(DateTime::ParseExact("2020", "Q").has_value());
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(DateTimeClock, NeverFailsHardOnArbitraryText) {
    // Random bytes and mutations of valid texts: the sanitizers catch any read out of bounds.
    std::mt19937 random(12345);
    const std::string seeds[] = {"2020-09-13T12:26:40.1234567+08:00", "Sun, 13 Sep 2020 12:26:40 GMT",
                                 "2020/9/13 12:26:40"};
    // Formats that cover standard letters, names, unpadded fields, optional fractions and zones.
    const char* formats[] = {"o", "r", "yyyy-MM-dd HH:mm:ss", "dddd MMMM yy h:m:s tt zzz F", "%d"};
    for (int i = 0; i < 20'000; ++i) {
        std::string text;
        // Even rounds use pure noise, odd rounds a valid text with a few edits, which gets much
        // further into the parsers before it fails.
        if (i % 2 == 0) {
            // 0 to 39 bytes of any value, including zero bytes and broken UTF-8.
            text.resize(random() % 40);
            for (char& c : text)
                c = static_cast<char>(random() % 256);
        } else {
            text = seeds[random() % std::size(seeds)];
            for (int edits = 1 + static_cast<int>(random() % 4); edits > 0; --edits) {
                // The position may be just past the end, where inserting is allowed. The + 1 also
                // keeps the divisor above zero once the text has been cut to nothing.
                const size_t at = random() % (text.size() + 1);
                switch (random() % 3) {
                    case 0:
                        text.insert(at, 1, static_cast<char>(random() % 128));
                        break;
                    case 1:
                        // Erasing past the last character would do nothing useful, so that edit is
                        // passed over.
                        if (at < text.size()) text.erase(at, 1);
                        break;
                    default:
                        // Cuts the text off, so the parsers meet their end of input in the middle
                        // of a field.
                        text = text.substr(0, at);
                        break;
                }
            }
        }
        // Each text goes through both parsers, the exact one with a format drawn for this round.
        for (std::optional<DateTime> got :
             {DateTime::Parse(text), DateTime::ParseExact(text, formats[random() % std::size(formats)])}) {
            if (got) {
                // Some edited texts remain valid, so success is allowed; a value that comes back
                // must lie inside the calendar.
                ASSERT_GE(got->Ticks(), 0);
                ASSERT_LE(got->Ticks(), DateTime::kMaxTicks);
            }
        }
    }
}

}  // namespace
}  // namespace engine

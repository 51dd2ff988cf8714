/*
 * Checks a signed duration counted in ticks, from how it is built to how it is printed. The tests
 * make spans from fields, fractional factories and raw tick counts, then read them back as
 * components, totals, ticks or text. Between them they fix how fractions round, what happens past
 * either end of the range and how a negative span is split and written.
 */
#include "engine/core/TimeSpan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(TimeSpan, SplitsIntoComponentsThatTruncateTowardZero) {
    const TimeSpan span(1, 2, 3, 4, 5);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 3);
    EXPECT_EQ(span.Seconds(), 4);
    EXPECT_EQ(span.Milliseconds(), 5);

    const TimeSpan negative = -span;
    EXPECT_EQ(negative.Days(), -1);
    EXPECT_EQ(negative.Hours(), -2);
    EXPECT_EQ(negative.Minutes(), -3);
    EXPECT_EQ(negative.Seconds(), -4);
    EXPECT_EQ(negative.Milliseconds(), -5);
}

TEST(TimeSpan, NormalisesFieldsBeyondTheirUnits) {
    // Ninety minutes carry over into the hours. A field may also be negative, so -1 second is just
    // minus one second's worth of ticks.
    EXPECT_EQ(TimeSpan(0, 90, 0), TimeSpan(1, 30, 0));
    EXPECT_EQ(TimeSpan(25, 0, 0).Days(), 1);
    EXPECT_EQ(TimeSpan(0, 0, -1).Ticks(), -TimeSpan::kTicksPerSecond);
}

TEST(TimeSpan, GivesTotalsAsFractions) {
    const TimeSpan span = TimeSpan::FromHours(1.5);
    EXPECT_DOUBLE_EQ(span.TotalMinutes(), 90.0);
    EXPECT_DOUBLE_EQ(span.TotalHours(), 1.5);
    EXPECT_DOUBLE_EQ(span.TotalDays(), 1.5 / 24.0);
    EXPECT_DOUBLE_EQ(span.TotalSeconds(), 5400.0);
    // One tick is 100 nanoseconds: 10,000 of them make a millisecond, so a single tick totals
    // 0.0001 ms.
    EXPECT_DOUBLE_EQ(TimeSpan::FromTicks(1).TotalMilliseconds(), 0.0001);
}

struct FromCase {
    const char* name;
    TimeSpan got;
    int64_t ticks;
};

TEST(TimeSpan, RoundsFractionalFactoriesToTheNearestMillisecond) {
    // Halves round away from zero. The 60 Hz frame time of about 16.67 ms therefore becomes 17 ms,
    // and the extra 0.0001 ms in 1.0000001 s is lost.
    const FromCase cases[] = {
        {"whole day", TimeSpan::FromDays(1), TimeSpan::kTicksPerDay},
        {"half minute", TimeSpan::FromMinutes(0.5), 30 * TimeSpan::kTicksPerSecond},
        {"below a millisecond is dropped", TimeSpan::FromSeconds(1.0000001), TimeSpan::kTicksPerSecond},
        {"half a millisecond rounds up", TimeSpan::FromSeconds(0.0005), TimeSpan::kTicksPerMillisecond},
        {"and away from zero", TimeSpan::FromSeconds(-0.0005), -TimeSpan::kTicksPerMillisecond},
        {"less than half is zero", TimeSpan::FromMilliseconds(0.4), 0},
        {"a float frame time", TimeSpan::FromSeconds(static_cast<double>(1.0f / 60.0f)),
         17 * TimeSpan::kTicksPerMillisecond},
        {"hours", TimeSpan::FromHours(-2.25),
         -(2 * TimeSpan::kTicksPerHour + 15 * TimeSpan::kTicksPerMinute)},
    };
    for (const FromCase& c : cases) {
        EXPECT_EQ(c.got.Ticks(), c.ticks) << c.name;
    }
}

TEST(TimeSpan, GivesZeroForNaNAndSaturatesOnOverflowWithAWarning) {
    // Must exist before the calls whose warnings it collects. The seven checks below each clamp or
    // replace one value, which gives the count of 7.
    LogCapture log;
    EXPECT_EQ(TimeSpan::FromSeconds(std::nan("")), TimeSpan::Zero());
    EXPECT_EQ(TimeSpan::FromDays(1e300), TimeSpan::MaxValue());
    EXPECT_EQ(TimeSpan::FromDays(-1e300), TimeSpan::MinValue());
    EXPECT_EQ(TimeSpan::MaxValue() + TimeSpan::FromTicks(1), TimeSpan::MaxValue());
    EXPECT_EQ(TimeSpan::MinValue() - TimeSpan::FromTicks(1), TimeSpan::MinValue());
    // The minimum lies one tick further from zero than the maximum, so its negation does not fit
    // and saturates.
    EXPECT_EQ(-TimeSpan::MinValue(), TimeSpan::MaxValue());
    EXPECT_EQ(TimeSpan(std::numeric_limits<int32_t>::max(), 0, 0, 0), TimeSpan::MaxValue());
    EXPECT_EQ(log.Count(LogLevel::Warning), 7);
}

TEST(TimeSpan, AddsSubtractsAndCompares) {
    TimeSpan a = TimeSpan::FromMinutes(2);
    const TimeSpan b = TimeSpan::FromSeconds(30);
    EXPECT_EQ(a + b, TimeSpan(0, 2, 30));
    EXPECT_EQ(b - a, -TimeSpan(0, 1, 30));
    EXPECT_EQ((b - a).Duration(), TimeSpan(0, 1, 30));
    a += b;
    EXPECT_EQ(a, TimeSpan(0, 2, 30));
    a -= b;
    EXPECT_LT(b, a);
    EXPECT_GT(a, TimeSpan::Zero());
    EXPECT_NE(a, b);
}

TEST(TimeSpan, WritesTheConstantTextForm) {
    // Days are written only when they are not zero. The fraction is too, but then with seven
    // digits, enough to show a single tick.
    const struct {
        TimeSpan span;
        const char* text;
    } cases[] = {
        {TimeSpan::Zero(), "00:00:00"},
        {TimeSpan(1, 2, 3), "01:02:03"},
        {TimeSpan(25, 0, 0), "1.01:00:00"},
        {TimeSpan(1, 2, 3, 4, 5), "1.02:03:04.0050000"},
        {-TimeSpan(1, 2, 3, 4, 5), "-1.02:03:04.0050000"},
        {TimeSpan::FromTicks(1), "00:00:00.0000001"},
        {-TimeSpan::FromSeconds(0.5), "-00:00:00.5000000"},
        {TimeSpan::MaxValue(), "10675199.02:48:05.4775807"},
        {TimeSpan::MinValue(), "-10675199.02:48:05.4775808"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.span.ToString(), c.text);
    }
}

}  // namespace
}  // namespace engine

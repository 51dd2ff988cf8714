/*
 * Supplies the time and zone offset behind DateTime, either from the system or from a script. One
 * process-wide slot holds the current clock: Clocks::Use and UseScripted replace its content, and
 * Current hands out a reference to it. Instants are ticks in UTC, and an offset is what must be
 * added to reach local time.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {

namespace {

// Starts as the system clock on first use. Replacing the pointer destroys the previous clock, so
// references from Current or UseScripted last only until the next Use.
std::unique_ptr<Clock>& Installed() {
    static std::unique_ptr<Clock> clock = std::make_unique<SystemClock>();
    return clock;
}

// Rounds down where plain division rounds towards zero: -1 over 10 gives -1, not 0. Instants
// before 1970 with a fraction of a second need this.
int64_t FloorDiv(int64_t value, int64_t divisor) {
    int64_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

}  // namespace

Clock::~Clock() = default;

int64_t SystemClock::UtcNowTicks() const {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, TimeSpan::kTicksPerSecond>>;
    auto sinceEpoch = std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    return DateTime::kUnixEpochTicks + sinceEpoch.count();
}

int64_t SystemClock::UtcOffsetTicks(int64_t utcTicks) const {
    // Seconds since 1970 fit time_t for every tick value; an instant the C library cannot place
    // in the zone gets no offset.
    const std::time_t seconds =
        static_cast<std::time_t>(FloorDiv(utcTicks, TimeSpan::kTicksPerSecond) -
                                 DateTime::kUnixEpochTicks / TimeSpan::kTicksPerSecond);
    // localtime_r is not required to look at TZ again by itself.
    tzset();
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return 0;
    // Reading the local fields as if they were UTC makes the difference the offset: 12:00 UTC
    // shows as 20:00 in a +08:00 zone, giving 28800 seconds.
    const std::time_t asIfUtc = timegm(&local);
    return static_cast<int64_t>(asIfUtc - seconds) * TimeSpan::kTicksPerSecond;
}

ScriptedClock::ScriptedClock(int64_t utcNowTicks, TimeSpan offset)
    : now_(utcNowTicks), offset_(offset.Ticks()) {}

void ScriptedClock::SetUtcNow(DateTime now) {
    int64_t ticks = now.Ticks();
    if (now.Kind() == DateTimeKind::Local) ticks -= offset_.load();
    now_.store(ticks);
}

std::optional<ScriptedClock::Instant> ScriptedClock::ParseInstant(std::string_view text) {
    // yyyy-MM-ddTHH:mm:ss followed by Z or ±HH:mm.
    auto digits = [&](size_t at, size_t count) -> std::optional<int32_t> {
        if (at + count > text.size()) return std::nullopt;
        int32_t value = 0;
        for (size_t i = at; i < at + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    // Twenty is the shortest form, 19 characters of date and time plus "Z"; the length test also
    // guards the fixed positions read after it.
    if (text.size() < 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    const auto year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
    const auto hour = digits(11, 2), minute = digits(14, 2), second = digits(17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    // Year and month are tested before DaysInMonth, which would log a warning for a bad pair.
    if (*year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > DateTime::DaysInMonth(*year, *month) ||
        *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    int64_t offsetMinutes = 0;
    const std::string_view zone = text.substr(19);
    if (zone != "Z") {
        if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':') return std::nullopt;
        const auto zh = digits(20, 2), zm = digits(23, 2);
        if (!zh || !zm || *zh > 14 || *zm > 59) return std::nullopt;
        // The sign covers the minutes as well: "-05:30" gives -330.
        offsetMinutes = (*zh * 60 + *zm) * (zone[0] == '-' ? -1 : 1);
    }
    const TimeSpan offset = TimeSpan::FromMinutes(static_cast<double>(offsetMinutes));
    const DateTime local(*year, *month, *day, *hour, *minute, *second, DateTimeKind::Utc);
    // The fields hold local time under a Utc label, so the offset is taken off here: 09:00 at
    // +08:00 becomes 01:00 UTC.
    return Instant{DateTime(local.Ticks() - offset.Ticks(), DateTimeKind::Utc), offset};
}

void Clocks::Use(std::unique_ptr<Clock> clock) {
    Installed() = clock != nullptr ? std::move(clock) : std::make_unique<SystemClock>();
}

ScriptedClock& Clocks::UseScripted(DateTime utcNow, TimeSpan offset) {
    auto clock = std::make_unique<ScriptedClock>(DateTime::kUnixEpochTicks, offset);
    // Set after construction so that a Local date-time is converted with the offset just given.
    clock->SetUtcNow(utcNow);
    // Taken before the move; the clock stays at the same address when ownership passes to the
    // slot.
    ScriptedClock& scripted = *clock;
    Use(std::move(clock));
    return scripted;
}

const Clock& Clocks::Current() {
    return *Installed();
}

}  // namespace engine

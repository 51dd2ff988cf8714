#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {

namespace {

std::unique_ptr<Clock>& Installed() {
    static std::unique_ptr<Clock> clock = std::make_unique<SystemClock>();
    return clock;
}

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
    tzset();
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return 0;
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

void Clocks::Use(std::unique_ptr<Clock> clock) {
    Installed() = clock != nullptr ? std::move(clock) : std::make_unique<SystemClock>();
}

ScriptedClock& Clocks::UseScripted(DateTime utcNow, TimeSpan offset) {
    auto clock = std::make_unique<ScriptedClock>(DateTime::kUnixEpochTicks, offset);
    clock->SetUtcNow(utcNow);
    ScriptedClock& scripted = *clock;
    Use(std::move(clock));
    return scripted;
}

const Clock& Clocks::Current() {
    return *Installed();
}

}  // namespace engine

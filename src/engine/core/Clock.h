#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/DateTime.h"
#include "engine/core/TimeSpan.h"

namespace engine {

// The device's wall clock and time zone, behind an interface so that tests and headless runs can
// script both. DateTime::Now/UtcNow/Today and every local/UTC conversion read Clocks::Current().
class Clock {
public:
    virtual ~Clock();
    // Ticks since 0001-01-01 00:00 UTC.
    virtual int64_t UtcNowTicks() const = 0;
    // Local time minus UTC at the instant utcTicks, in ticks (+08:00 gives 8 hours of ticks).
    virtual int64_t UtcOffsetTicks(int64_t utcTicks) const = 0;
};

// The real clock; its zone follows the environment (TZ, else the system's), read again on each call
// so that a changed TZ takes effect at once.
class SystemClock final : public Clock {
public:
    int64_t UtcNowTicks() const override;
    int64_t UtcOffsetTicks(int64_t utcTicks) const override;
};

// A clock that only moves when told to, with one fixed offset for every instant.
// Safe to move from one thread while others read it.
class ScriptedClock final : public Clock {
public:
    explicit ScriptedClock(int64_t utcNowTicks = DateTime::kUnixEpochTicks,
                           TimeSpan offset = TimeSpan::Zero());

    int64_t UtcNowTicks() const override { return now_.load(); }
    int64_t UtcOffsetTicks(int64_t) const override { return offset_.load(); }

    // A Local date-time is read with this clock's offset; Utc and Unspecified ones as UTC.
    void SetUtcNow(DateTime now);
    void SetUtcNow(int64_t utcTicks) { now_.store(utcTicks); }
    void Advance(TimeSpan by) { now_.fetch_add(by.Ticks()); }
    void SetOffset(TimeSpan offset) { offset_.store(offset.Ticks()); }
    TimeSpan Offset() const { return TimeSpan(offset_.load()); }

    // An instant with its zone, "2025-03-03T09:00:00+08:00" (or "Z" for UTC): the UTC time and the
    // offset. Nothing when the text is not that form or a field is out of range.
    struct Instant {
        DateTime utc;
        TimeSpan offset;
    };
    static std::optional<Instant> ParseInstant(std::string_view text);

private:
    std::atomic<int64_t> now_;
    std::atomic<int64_t> offset_;
};

// The clock of the process: a SystemClock unless a test or the headless runner installs another.
// Install clocks from the main thread before workers read the time.
class Clocks {
public:
    // nullptr goes back to the system clock.
    static void Use(std::unique_ptr<Clock> clock);
    // Installs a scripted clock and returns it for the caller to drive.
    static ScriptedClock& UseScripted(DateTime utcNow = DateTime(DateTime::kUnixEpochTicks,
                                                                 DateTimeKind::Utc),
                                      TimeSpan offset = TimeSpan::Zero());
    static const Clock& Current();
};

}  // namespace engine

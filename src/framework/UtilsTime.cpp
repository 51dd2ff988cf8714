// The device-clock stamps of Utils. They read the device's UTC clock (the injectable engine clock), not
// the game clock: the board's offline time and the battle-time measures are taken with them.
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/NumberText.h"
#include "engine/core/TimeSpan.h"
#include "framework/Utils.h"

using namespace engine;

namespace {

// Ticks since 1970-01-01 00:00 UTC in whole units, a half unit going to the even neighbour.
int64_t RoundHalfToEven(int64_t ticks, int64_t ticksPerUnit) {
    int64_t quotient = ticks / ticksPerUnit;
    int64_t remainder = ticks % ticksPerUnit;
    if (remainder < 0) {
        remainder += ticksPerUnit;
        --quotient;
    }
    const int64_t twice = 2 * remainder;
    if (twice > ticksPerUnit || (twice == ticksPerUnit && quotient % 2 != 0)) ++quotient;
    return quotient;
}

int64_t TicksSinceUnixEpoch() {
    return DateTime::UtcNow().Ticks() - DateTime::kUnixEpochTicks;
}

}  // namespace

int64_t Utils::GetNowTimeStampSeconds() {
    return RoundHalfToEven(TicksSinceUnixEpoch(), TimeSpan::kTicksPerSecond);
}

int64_t Utils::GetNowTimeStampMilliseconds() {
    return RoundHalfToEven(TicksSinceUnixEpoch(), TimeSpan::kTicksPerMillisecond);
}

std::string Utils::GetTimeStr(int64_t strCount) {
    // The count has always been read as a 32-bit number of seconds.
    const int32_t seconds = static_cast<int32_t>(strCount);
    const int32_t hours = seconds / 3600;
    const int32_t minutes = seconds % 3600 / 60;
    return ToText(hours) + ":" + ToText(minutes) + ":" + ToText(seconds % 60);
}

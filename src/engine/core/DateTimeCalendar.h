#pragma once

#include <cstdint>
#include <optional>

// The calendar arithmetic that DateTime's text forms share with DateTime itself; not for other users.
namespace engine::calendar {

struct CivilDate {
    int32_t year = 1;
    int32_t month = 1;
    int32_t day = 1;
    int32_t dayOfYear = 1;
};

// The date of a tick count in 0..DateTime::kMaxTicks.
CivilDate CivilFromTicks(int64_t ticks);

// Ticks of a date and time of day, or nothing when a field is out of its range (years 1..9999).
std::optional<int64_t> FieldTicks(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                                  int32_t second, int32_t millisecond);

// The zone's offset for a local clock reading: first as if the reading were UTC, then again at the
// instant that guess gives, so readings near a daylight-saving change land on the right side.
int64_t LocalOffsetAt(int64_t localTicks);

}  // namespace engine::calendar

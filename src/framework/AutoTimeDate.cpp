/*
 * Measures a run as the device clock time since CurTime, so no sum is kept per frame and an
 * unfinished timer stores only its start. Update compares that time with OriginalTime, and
 * Deserialize goes through the same test.
 */
#include "framework/AutoTimeDate.h"

#include <cstdint>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"

AutoTimeDate::AutoTimeDate(float time, std::function<void()> cb)
    : OriginalTime(time), CurTime(engine::DateTime::Now()) {
    callback = std::move(cb);
}

double AutoTimeDate::Elapsed() const {
    return (engine::DateTime::Now() - CurTime).TotalSeconds();
}

bool AutoTimeDate::Update(float /*SecTime*/) {
    if (IsFinished) return true;
    const double e = Elapsed();
    if (e < 0.0) {
        // A negative elapsed time would make the time left longer than OriginalTime, so the run
        // starts over from the present clock.
        CurTime = engine::DateTime::Now();
    } else if (e >= OriginalTime) {
        IsFinished = true;
        RunCallback();
        return true;
    }
    return false;
}

void AutoTimeDate::Reset() {
    IsFinished = false;
    CurTime = engine::DateTime::Now();
}

void AutoTimeDate::TotalReset(float Original) {
    Reset();
    OriginalTime = Original;
}

std::string AutoTimeDate::Serialization() {
    return IsFinished ? "1" : "0-" + DateText(CurTime);
}

void AutoTimeDate::Deserialize(const std::string& data) {
    // The first "-" ends the flag: "0-2024/3/5 8:00:00" splits into "0" and the date. Without a
    // "-" the whole text is read as the flag.
    const size_t cut = data.find('-');
    const auto flag = engine::ParseInt(data.substr(0, cut));
    if (!flag) {
        engine::Log::Warning("AutoTimeDate: unreadable timer \"" + data + "\"; timer left as it was");
        return;
    }
    if (*flag == 1) {
        IsFinished = true;
        return;
    }
    IsFinished = false;
    CurTime = ReadDate(cut == std::string::npos ? std::string() : data.substr(cut + 1));
    // A run that ended while its text was stored finishes here, so the callback can run inside
    // Deserialize and must be set before it.
    Update(0.0f);
}

float AutoTimeDate::GetResidueTime() const {
    if (IsFinished) return 0.0f;
    return static_cast<float>(OriginalTime - Elapsed());
}

std::string AutoTimeDate::GetReduceTimeInMinute() const {
    return ParseIntToTimeInMinute(static_cast<int32_t>(GetResidueTime()));
}

std::string AutoTimeDate::GetReduceTimeInString() const {
    return ParseIntToTimeInHour(static_cast<int32_t>(GetResidueTime()));
}

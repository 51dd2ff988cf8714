/*
 * Counts ResidueTime down from OriginalTime by the seconds passed to Update, and latches
 * IsFinished at zero so that further updates do not call back again. The reset methods start or
 * shorten a run.
 */
#include "framework/AutoTimeCount.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"

AutoTimeCount::AutoTimeCount(float time, std::function<void()> cb) : OriginalTime(time), ResidueTime(time) {
    callback = std::move(cb);
}

bool AutoTimeCount::Update(float SecTime) {
    if (IsFinished) return true;
    ResidueTime -= SecTime;
    if (ResidueTime <= 0.0f) {
        ResidueTime = 0.0f;
        // The finished state is set before the callback, so a callback that calls Reset or
        // TotalReset starts a new run that nothing here overwrites.
        IsFinished = true;
        RunCallback();
        return true;
    }
    return false;
}

void AutoTimeCount::ReduceTime(float time) {
    if (time < 0.0f) return;
    Update(time);
}

void AutoTimeCount::Reset() {
    IsFinished = false;
    ResidueTime = OriginalTime;
}

std::string AutoTimeCount::Serialization() {
    // The cast drops the fraction: 59.9 is stored as 59, and 0.5 as 0, which reads back as
    // finished.
    return engine::ToText(static_cast<int32_t>(ResidueTime));
}

void AutoTimeCount::Deserialize(const std::string& data) {
    const auto a = engine::ParseInt(data);
    if (!a) {
        engine::Log::Warning("AutoTimeCount: unreadable countdown \"" + data + "\"; timer left as it was");
        return;
    }
    IsFinished = *a <= 0;
    ResidueTime = std::min(OriginalTime, static_cast<float>(*a));
}

std::string AutoTimeCount::GetReduceTimeInString() const {
    return ParseIntToTimeInHour(static_cast<int32_t>(ResidueTime));
}

void AutoTimeCount::TotalReset(float Original) {
    IsFinished = false;
    OriginalTime = Original;
    ResidueTime = Original;
}

void AutoTimeCount::TempReset(float time) {
    OriginalTime = time;
    // With 100 seconds left, a new duration of 60 cuts the rest to 60; with 20 left it stays 20.
    ResidueTime = std::min(ResidueTime, time);
}

void AutoTimeCount::SetResidueTime(float time) {
    IsFinished = false;
    ResidueTime = std::min(OriginalTime, time);
}

void AutoTimeCount::SetFinish() {
    IsFinished = true;
    ResidueTime = 0.0f;
}

#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

void Time::BeginFrame(double unscaledSeconds, double realSeconds) {
    ++frameCount_;
    const double capped = std::min(unscaledSeconds, static_cast<double>(maximumDeltaTime_));
    unscaledDeltaTime_ = static_cast<float>(capped);
    deltaTime_ = static_cast<float>(capped * timeScale_);
    elapsed_ += capped * timeScale_;
    unscaledElapsed_ += capped;
    realtime_ += realSeconds;
}

void Time::SetFixedDeltaTime(float seconds) {
    if (!(seconds > 0.0f)) {
        Log::Warning("Time: a fixed step of " + std::to_string(seconds) + " s is no step; keeps " +
                     std::to_string(fixedDeltaTime_) + " s");
        return;
    }
    fixedDeltaTime_ = seconds;
}

int32_t Time::TakeDueFixedSteps(int32_t cap) {
    const double step = fixedDeltaTime_;
    // A little slack, so that frames that add up to a whole step exactly (three of 1/150 s against
    // 0.02 s) do not miss it by a rounding error.
    const double due = std::floor((elapsed_ - fixedElapsed_) / step + 1e-6);
    if (due <= 0.0) return 0;
    if (due > cap) {
        // What lies beyond the cap is dropped; the part of a step already begun is kept.
        fixedElapsed_ = elapsed_ - std::fmod(elapsed_ - fixedElapsed_, step);
        return cap;
    }
    fixedElapsed_ += due * step;
    return static_cast<int32_t>(due);
}

void Time::BeginFixedStep() {
    frameDeltaTime_ = deltaTime_;
    deltaTime_ = fixedDeltaTime_;
    inFixedStep_ = true;
}

void Time::EndFixedStep() {
    deltaTime_ = frameDeltaTime_;
    inFixedStep_ = false;
}

void Time::Reset() {
    deltaTime_ = 0.0f;
    unscaledDeltaTime_ = 0.0f;
    elapsed_ = 0.0;
    unscaledElapsed_ = 0.0;
    realtime_ = 0.0;
    timeScale_ = 1.0f;
    frameCount_ = 0;
    targetFrameRate_ = -1;
    fixedDeltaTime_ = 0.02f;
    fixedElapsed_ = 0.0;
    inFixedStep_ = false;
}

}  // namespace engine

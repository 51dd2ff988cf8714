#include "engine/core/Time.h"

#include <algorithm>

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

void Time::Reset() {
    deltaTime_ = 0.0f;
    unscaledDeltaTime_ = 0.0f;
    elapsed_ = 0.0;
    unscaledElapsed_ = 0.0;
    realtime_ = 0.0;
    timeScale_ = 1.0f;
    frameCount_ = 0;
    targetFrameRate_ = -1;
}

}  // namespace engine

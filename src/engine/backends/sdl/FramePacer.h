#pragma once

#include <cstdint>

namespace engine {

// Keeps the window's frames at the target frame rate: after each frame it tells how long to sleep so
// that frames start one period apart. A frame that ran late does not make the next ones rush to catch
// up: the schedule restarts from now.
class FramePacer {
public:
    // The rate used when the game sets none (Time::TargetFrameRate() at or below 0).
    static constexpr int32_t kDefaultFrameRate = 60;

    // The first frame starts at `now` (seconds on any steady clock).
    void Start(double now) { nextStart_ = now; }
    // Called when a frame is done, at `now`; returns the seconds to wait before the next one starts.
    double SecondsToWait(double now, int32_t targetFrameRate);

private:
    double nextStart_ = 0.0;
};

}  // namespace engine

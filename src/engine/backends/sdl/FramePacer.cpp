/*
 * Spaces frame starts by a running deadline; a late frame restarts it from now, so lost time
 * causes no burst of catch-up frames.
 */
#include "engine/backends/sdl/FramePacer.h"

namespace engine {

double FramePacer::SecondsToWait(double now, int32_t targetFrameRate) {
    const int32_t rate = targetFrameRate > 0 ? targetFrameRate : kDefaultFrameRate;
    nextStart_ += 1.0 / rate;
    if (nextStart_ <= now) {
        nextStart_ = now;
        return 0.0;
    }
    return nextStart_ - now;
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <string>

#include "engine/backends/RunnerNotices.h"
#include "engine/input/InputScript.h"

namespace engine {

struct HeadlessOptions {
    int32_t frames = 120;
    double step = 1.0 / 60.0;
    const InputScript* input = nullptr;
    std::string screenshot;       // written after the last frame
    int32_t screenshotEvery = 0;  // also every N frames, as <name>-<frame>.png
    // The logical size of the window the run stands in for (--window-size). Every screenshot of the run
    // has this size: the screen scaled to fit and centred, whatever resolution the game asks for on the
    // way (the loading screen draws before the game sets its own).
    int32_t shotWidth = 540;
    int32_t shotHeight = 960;
    // The session's clock, net and message lines; the clock (when set) also moves on by each step.
    SessionServices session;
};

// Runs the world without a window: a fixed step per frame, the scripted input and notices, optional
// screenshots. Stops early when the game asks to quit; the quit notice goes out at the end.
// Returns the number of frames run.
int32_t RunHeadless(const HeadlessOptions& options);

}  // namespace engine

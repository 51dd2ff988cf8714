#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/backends/RunnerNotices.h"

// How a session is played in the test's process.
struct SessionRun {
    // The random state the executable's --seed gives.
    uint64_t seed = 1;
    // Runs after the save is written and before the first scene loads (devices, clocks).
    std::function<void()> beforeStart;
    // Runs at each screenshot line, before the step of that line's frame, with the screenshot's name.
    std::function<void(const std::string&)> atShot;
    // Runs after every frame's step.
    std::function<void()> afterStep;
    // The session's clock, net and message lines, as the executable's --clock and --debug give them; a
    // clock set here also moves on by each frame's step.
    engine::SessionServices session;
};

// Plays content/sessions/<file> the way the executable plays it headless: the save its first line names
// seeds the preferences store, the random state takes the seed, the first scene loads and each frame
// takes the session's input. Every line must read, and the session must play to its end. Returns the
// names of the screenshots in the order they were taken.
std::vector<std::string> PlaySession(const std::string& file, const SessionRun& run);
// The same, with only a seed and what to check at each screenshot.
std::vector<std::string> PlaySession(const std::string& file, uint64_t seed,
                                     const std::function<void(const std::string&)>& atShot);

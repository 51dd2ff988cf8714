#pragma once

#include <cstdint>
#include <string>

// How the game is set up before its first scene loads.
struct GameStartOptions {
    std::string contentDir;  // empty: found as ContentRoot::Locate says
    std::string dataDir;     // empty: the desktop data folder (XDG data home)
    std::string language;    // "zh", "en" or empty for the system's
    uint64_t seed = 0;       // 0: seeded from the clock
    // Tests: scripted device, clock and HTTP, an in-memory preferences store, no log file.
    bool scripted = false;
};

// Sets up the engine services, registers the game's components, reads the scene list and asks for the
// first scene (the loading scene), which loads at the start of the next frame.
class GameBootstrap {
public:
    static bool Start(const GameStartOptions& options);
};

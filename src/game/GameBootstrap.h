#pragma once

#include <cstdint>
#include <string>

// How the game is set up before its first scene loads.
struct GameStartOptions {
    std::string contentDir;  // empty: found as ContentRoot::Locate says
    std::string dataDir;     // empty: the desktop data folder (XDG data home)
    std::string language;    // "zh", "en" or empty for the system's
    uint64_t seed = 0;       // 0: seeded from the clock
    // A saved game to start from (StartSave): its keys seed the store, which must not exist yet in the
    // data folder. Empty: the store as it is. Headless runs only, which the caller sees to.
    std::string saveFile;
    // Tests: scripted device, clock and HTTP, an in-memory preferences store, no log file.
    bool scripted = false;
    // A scripted device clock was installed (--clock): it answers as the time service, so no time
    // request leaves the machine.
    bool scriptedClock = false;
};

// How Start went.
enum class GameStart {
    Ready,
    // Set up, but content or the scene list is missing or damaged (each logged).
    ContentMissing,
    // The save could not seed the store (logged with the reason): nothing was stored, no scene asked for.
    SaveRefused,
};

// Sets up the engine services, registers the game's components, reads the scene list and asks for the
// first scene (the loading scene), which loads at the start of the next frame.
class GameBootstrap {
public:
    static GameStart Start(const GameStartOptions& options);
};

#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Script.h"

// The distribution channel of the build, which prices, timers and buttons test.
enum class Android_TYPE { taptap = 0, mailiang = 1 };

// The root component of the main scene: starts every manager in a fixed order when its object is
// created, opens the home panel when it first runs and drives the game once per frame.
class GameMain : public engine::Script {
    LANEKEEP_COMPONENT(GameMain)

public:
    static inline Android_TYPE _android = Android_TYPE::mailiang;
    // The keyboard test shortcuts (P: level 300, M: screenshot) replace a player's progress, so they work
    // only while the test flag is set or the game was started with the debug option.
    static inline bool debugShortcuts = false;

    // Seconds since the last coin-statistics report.
    float mSendCoinEventTime = 0.0f;

    void Awake() override;
    void Start() override;
    void Update() override;

    void ExitGame();
    void SendCoinEvent();
    void ScreenShot();
    engine::Routine CaptureScreen();
    void ClearAllDate();
    // Asks a web server for its Date header and hands the time plus 8 hours (nothing when there is no
    // reply) to `done` on the main thread; a blocking request would freeze the frame.
    static void GetBeijingTime(std::function<void(std::optional<engine::DateTime>)> done);
    static bool GMTStrParse(const std::string& gmtStr, engine::DateTime& gmtTime);

    static bool ShortcutsAllowed();
};

// The scene that the loading screen's second variant loads.
struct Globe {
    static inline std::string nextSceneName = "Main";
};

#pragma once

#include <cstdint>

#include "engine/core/DateTime.h"
#include "framework/Single.h"

// Stamina: its tuning, the stored current value and what regenerates while the game is away.
class VitManager : public Single<VitManager> {
public:
    // Loads the tuning, creates the stored stamina when missing and adds what regenerated while closed;
    // called once by the start-up sequence.
    void IntiCurrentVit();
    // Stops the in-game stamina tick and stores when the game left the foreground.
    void OnApplicationQuit();
    // Restarts the in-game tick and adds what regenerated since the stored leave time.
    void OnlineIntiVit();
    // The in-game regeneration tick, run every frame while the game is in the foreground.
    void OnlineReduceVit();
    // 1 while the device has no network or no network time has arrived yet, else 0.
    int32_t GetNetWorkTime();
    // Whole seconds from the local date-time of 1970-01-01 00:00 UTC to `time` on the local clock:
    // the stamp of a local date-time.
    int64_t GetCurDateTime(const engine::DateTime& time);

    // The stamina maximum shown after the slash of the stamina counter; the tuning may replace the default.
    int32_t MaxVit = 80;
    // Stamina cost of one battle start.
    int32_t reduce = 5;
    // The current stamina, stored under "currentVit" (the maximum while nothing is stored).
    int32_t CurrentPlayerVit() const;
    void CurrentPlayerVit(int32_t value);
};

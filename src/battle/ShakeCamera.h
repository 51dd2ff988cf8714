#pragma once

#include "framework/Monsigle.h"

// The scene-object singleton that runs the stamina regeneration while the game is in the foreground, and
// carries the flag of the upgrade panel's tower countdown.
class ShakeCamera : public Monsigle<ShakeCamera> {
    LANEKEEP_COMPONENT(ShakeCamera)

public:
    // The stamina tick, each frame while IsCanJiSuan is set.
    void Update() override;

    // The stamina tick runs: set when the stamina has caught up on start or resume, cleared on quit.
    bool IsCanJiSuan = false;
    // The upgrade panel's tower countdown has resumed.
    bool IsCanFYT = false;
};

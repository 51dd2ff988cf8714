#pragma once

#include "framework/Monsigle.h"

// The frame-rate test and screen fit of the main scene.
class FpsManager : public Monsigle<FpsManager> {
    LANEKEEP_COMPONENT(FpsManager)

public:
    // Applies the stored screen resolution, or measures the frame rate to choose one; run at start-up.
    void StartGameJudgeChange();
};

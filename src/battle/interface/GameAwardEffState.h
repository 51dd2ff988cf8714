#pragma once

#include "engine/scene/Script.h"

// On an effect object of the results screen: once shown, it hides itself again after mMaxShowTime
// seconds of scaled time, so the effect shows for that long each time it is shown.
class GameAwardEffState : public engine::Script {
    LANEKEEP_COMPONENT(GameAwardEffState)

public:
    void Update() override;
    // Starts the showing time over.
    void Enable() { mCurShowTime = 0.0f; }

    float mCurShowTime = 0.0f;
    float mMaxShowTime = 0.6f;
};

#pragma once

#include "engine/scene/Script.h"

// Waits for the player's first touch ever: the first frame with a finger on the screen, while the
// first-touch marker is not yet stored, sends the first-touch statistics, stores the marker and
// removes this component. The service hub creates it, on a kept object, only on installs that have not
// seen a touch yet.
class CheckTouch : public engine::Script {
    LANEKEEP_COMPONENT(CheckTouch)

public:
    void Update() override;
};

#pragma once

#include "framework/Monsigle.h"

// The battle camera's moves (scene-object singleton). So far: the raid and strike moves' arming flags,
// which every battle start sets again.
class CameraAnimatior : public Monsigle<CameraAnimatior> {
    LANEKEEP_COMPONENT(CameraAnimatior)

public:
    bool IsQiXiMove = false;
    bool IsTuXiMove = false;
};

#pragma once

#include <memory>

#include "battle/ModeLogicManager.h"
#include "battle/units/ActionStateWatch.h"

class PlayBase;

// The behaviour of a player unit: what it decides each frame. The unit holds its behaviour; the behaviour
// refers back to its unit. So far it carries the stuck-state watchdog that the animation switch drives
// and the super state that keeps a unit charging.
class PlayType : public ActionStateWatch {
public:
    std::weak_ptr<PlayBase> playBase;
    ArmyStateType lastArmyStateType = ArmyStateType::eGuard;
};

#pragma once

#include <memory>

#include "battle/ModeLogicManager.h"

class PlayBase;

// The behaviour of a player unit: what it decides each frame. The unit holds its behaviour; the behaviour
// refers back to its unit. So far it carries the stuck-state watchdog that the animation switch drives
// and the super state that keeps a unit charging.
class PlayType {
public:
    virtual ~PlayType() = default;

    // Restarts the stuck-state watchdog (2 s): a unit switched while in an action state is watched.
    virtual void BeginTimerForStateOB() {
        mIsStateTimer = true;
        mStateTimer = 0.0f;
    }
    // Stops the watchdog and ends the super state.
    virtual void StopForStateOB() {
        mIsStateTimer = false;
        mStateTimer = 0.0f;
        isSuperState = false;
    }

    std::weak_ptr<PlayBase> playBase;
    // True while the unit plays a super attack; such a unit is kept charging.
    bool isSuperState = false;
    ArmyStateType lastArmyStateType = ArmyStateType::eGuard;
    // The watchdog: running, and its seconds so far.
    bool mIsStateTimer = false;
    float mStateTimer = 0.0f;
    // Seconds after which a watched unit counts as stuck.
    static constexpr float kMaxStateTime = 2.0f;
};

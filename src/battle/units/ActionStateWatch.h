#pragma once

#include "framework/clTimerBetweenValue.h"

// What the animation switch drives on a unit's or a monster's behaviour: the stuck-state watchdog (a
// fighter switched while in an action state is watched, and counts as stuck after 2 s) and the
// super state that keeps it charging. Player and monster behaviours both derive from it; each says
// what a stuck fighter does (OnStateTimeOut).
class ActionStateWatch {
public:
    virtual ~ActionStateWatch() = default;

    // Restarts the stuck-state watchdog: clock 0, not finished, running; a running one starts over.
    virtual void BeginTimerForStateOB() {
        mForceChangeStateTimer.reset();
        mIsStateTimer = true;
    }
    // Advances a running watchdog by SecTime; once its 2 s have run it stops and OnStateTimeOut follows.
    virtual void UpdateForStateOB(float SecTime) {
        if (!mIsStateTimer) return;
        mForceChangeStateTimer.fRun(SecTime);
        if (!mForceChangeStateTimer.isFinished()) return;
        mIsStateTimer = false;
        OnStateTimeOut();
    }
    // Stops the watchdog and ends the super state.
    virtual void StopForStateOB() {
        mIsStateTimer = false;
        isSuperState = false;
    }

    // True while the fighter plays a super attack; such a fighter is not knocked back and keeps charging.
    bool isSuperState = false;
    // The watchdog is running.
    bool mIsStateTimer = false;
    // The watchdog's clock: 2 s from 0 to 1, not looping.
    clTimerBetweenValue mForceChangeStateTimer{kStuckSeconds, 0.0f, 1.0f, false};

    static constexpr float kStuckSeconds = 2.0f;

protected:
    // A fighter that stayed in an action state for the watchdog's 2 s without a new flag.
    virtual void OnStateTimeOut() {}
};

#pragma once

// What the animation switch drives on a unit's or a monster's behaviour: the stuck-state watchdog (a
// fighter switched while in an action state is watched, and counts as stuck after 2 s) and the
// super state that keeps it charging. Player and monster behaviours both derive from it.
class ActionStateWatch {
public:
    virtual ~ActionStateWatch() = default;

    // Restarts the stuck-state watchdog.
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

    // True while the fighter plays a super attack; such a fighter is not knocked back and keeps charging.
    bool isSuperState = false;
    // The watchdog: running, and its seconds so far.
    bool mIsStateTimer = false;
    float mStateTimer = 0.0f;
};

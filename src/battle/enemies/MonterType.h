#pragma once

#include <memory>

class MonterBase;

// The behaviour of a monster: what it decides each frame. So far it carries the stuck-state watchdog that
// the animation switch drives, the super state that keeps a monster charging and the win flag that a
// revive sets.
class MonterType {
public:
    virtual ~MonterType() = default;

    // Restarts the stuck-state watchdog (2 s).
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
    MonterBase* GetMonterBase() const { return monterBase.lock().get(); }

    std::weak_ptr<MonterBase> monterBase;
    // True while the monster plays a super attack; such a monster is not knocked back and keeps charging.
    bool isSuperState = false;
    bool Is_win = false;
    bool mIsStateTimer = false;
    float mStateTimer = 0.0f;
};

// The behaviours of the sword, archer, mage and miner monsters and of the three bosses.
class MonterType1 : public MonterType {};
class MonterType2 : public MonterType {};
class MonterType3 : public MonterType {};
class MonterType4 : public MonterType {};
class MonterTypeBoss1 : public MonterType {};
class MonterTypeBoss2 : public MonterType {};
class MonterTypeBoss3 : public MonterType {};

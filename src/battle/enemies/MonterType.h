#pragma once

#include <memory>

#include "battle/units/ActionStateWatch.h"

class JianTaBase;
class MonterBase;

// The behaviour of a monster: what it decides each frame. So far it carries the stuck-state watchdog that
// the animation switch drives, the super state that keeps a monster charging, the win flag that a
// revive sets and the operations that the clip events call (empty until the monsters' behaviours fill
// them).
class MonterType : public ActionStateWatch {
public:
    MonterBase* GetMonterBase() const { return monterBase.lock().get(); }

    // Clip events "ShoutMonter" (the hit moment), "NewMonterShout" (the attack is over),
    // "MonterAttackEnd", "EventStart" and "PlayMonterJitui" (the end of a knock animation).
    virtual void EventGamePlay() {}
    virtual void EventEnd() {}
    virtual void EventAttackEnd() {}
    virtual void StartEvent() {}
    virtual void JifeiTui() {}

    std::weak_ptr<MonterBase> monterBase;
    // The player arrow tower this monster attacks; empty when none.
    std::weak_ptr<JianTaBase> playJianta;
    bool Is_win = false;

protected:
    // A stuck monster charges again.
    void OnStateTimeOut() override;
};

// The behaviours of the sword, archer, mage and miner monsters and of the three bosses.
class MonterType1 : public MonterType {};
class MonterType2 : public MonterType {};
class MonterType3 : public MonterType {};
class MonterType4 : public MonterType {};
class MonterTypeBoss1 : public MonterType {};
class MonterTypeBoss2 : public MonterType {};
class MonterTypeBoss3 : public MonterType {};

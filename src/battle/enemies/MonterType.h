#pragma once

#include <memory>

#include "battle/units/ActionStateWatch.h"

class MonterBase;

// The behaviour of a monster: what it decides each frame. So far it carries the stuck-state watchdog that
// the animation switch drives, the super state that keeps a monster charging and the win flag that a
// revive sets.
class MonterType : public ActionStateWatch {
public:
    MonterBase* GetMonterBase() const { return monterBase.lock().get(); }

    std::weak_ptr<MonterBase> monterBase;
    bool Is_win = false;
};

// The behaviours of the sword, archer, mage and miner monsters and of the three bosses.
class MonterType1 : public MonterType {};
class MonterType2 : public MonterType {};
class MonterType3 : public MonterType {};
class MonterType4 : public MonterType {};
class MonterTypeBoss1 : public MonterType {};
class MonterTypeBoss2 : public MonterType {};
class MonterTypeBoss3 : public MonterType {};

#pragma once

#include <memory>
#include <string>

#include "battle/units/ActionStateWatch.h"
#include "engine/core/Vector3.h"

class JianTaBase;
class MonterBase;

// The behaviour of a monster: what it decides each frame. It carries the stuck-state watchdog that the
// animation switch drives, the super state that keeps a monster charging, the win flag that a revive
// sets and the operations that the clip events call. Until each monster kind has its own behaviour,
// every kind fights the same plain way: a dead monster plays its death; under the guard stance it holds
// its formation slot; under the attack stance (and a harasser, raider or tower assault always) it walks
// at the nearest player unit, player barricade or the headquarters (a tower assault at the headquarters
// only) and strikes it in reach once per attack interval.
class MonterType : public ActionStateWatch {
public:
    MonterBase* GetMonterBase() const { return monterBase.lock().get(); }

    // Called once when the monster is bound to this behaviour.
    virtual void Start() {}
    // The monster's frame.
    virtual void Run(float SecTime);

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

    // The seconds between two strikes at attack speed 1; a faster monster strikes more often.
    static constexpr float kAttackInterval = 1.0f;
    // A barricade's or the headquarters' body reaches this far beyond its centre.
    static constexpr float kStructureReach = 1.5f;
    // A monster nearer its slot than this stands in it.
    static constexpr float kSlotReached = 0.3f;

protected:
    // A stuck monster charges again.
    void OnStateTimeOut() override;

private:
    void HoldSlot(MonterBase& monter);
    void Fight(MonterBase& monter, float SecTime);
    // Switches the animation when it changes.
    void Play(MonterBase& monter, const char* clip);

    std::string clip_;
    float strikeTime_ = 0.0f;
};

// The behaviours of the sword, archer, mage and miner monsters, of the bomb thrower and of the three
// bosses.
class MonterType1 : public MonterType {};
class MonterType2 : public MonterType {};
class MonterType3 : public MonterType {};
class MonterType4 : public MonterType {};
class MonterTypeZhaDan : public MonterType {};
class MonterTypeBoss1 : public MonterType {};
class MonterTypeBoss2 : public MonterType {};
class MonterTypeBoss3 : public MonterType {};

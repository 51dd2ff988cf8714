#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "battle/ModeLogicManager.h"
#include "engine/core/Ref.h"
#include "engine/routine/Coroutine.h"
#include "engine/routine/Routine.h"
#include "framework/Monsigle.h"

// The scene object of the main scene that runs the enemy director's waits of several seconds as
// routines in scaled game time: the stance change of a launched attack, the next attack cycle after a
// retreat or a harassment, the next defence wave and the miner purchase. One latch per kind keeps at most
// one routine of each kind pending; a request while it is set is ignored. A routine started for a battle
// that has been left or restarted since (EnemyAttacked::BattleGeneration) does nothing when it fires
// beyond releasing its latch.
// Besides the battle it runs the home screen's stamina count-up: a text that counts from an old to a new
// stamina in steps of 4 or 5, shown as the number, a slash and VitManager::MaxVit.
class CoroutinesManager : public Monsigle<CoroutinesManager> {
    LANEKEEP_COMPONENT(CoroutinesManager)

public:
    // The next defence wave after `sec` seconds.
    void DelayDefenseSecEvent(float sec);
    // The monster stance `type` after `sec` seconds; with eAttack also the start-of-attack warning.
    void DelayThreeSecEvent(float sec, MonterStateType type);
    // The next attack cycle after 8 to 11 s plus `time`.
    void DelayNomalAttack(float time);
    // One enemy miner bought 2 s later while the budget covers one.
    void DelayProductAbsemFather();
    // The next attack cycle 9 to 11 s after the harassers have fallen.
    void DelayShaoRaoAttack();
    // Ends every pending routine of the director as if its battle were over: nothing is spawned or
    // started, the latches and EnemyAttacked::IsDefenseAtt are cleared.
    void EndBattleRoutines();

    // Counts the text of `obj` up from `Original` to `value`: every 0.1 s of game time the shown number
    // grows by a step drawn once per call (4 or 5); the step that reaches or passes the target shows the
    // target exactly and ends the count-up. The first text is `Original` plus one step. The step, the
    // target and the running flag are shared: a second count-up started while one runs takes them over,
    // and the first routine to reach the target ends both. Without an object it logs and counts nothing.
    void GetChangeGoldNumber(engine::GameObject* obj, int32_t Original, int32_t value);

    bool IsDefenseStart = false;
    bool IsThreeStart = false;
    bool IsProductAbsemFather = false;
    bool IsNomalAttack = false;
    bool IsShaoRaoAttack = false;

    // The count-up state, one set for the object.
    float minimum = 2.0f;    // the value shown last
    float maximum = 2.0f;    // the target value
    int32_t vitRangNum = 0;  // the step per tick
    bool Check = false;      // a count-up runs
    std::string RecordTxt;   // the number text before the slash

private:
    enum Kind : size_t { kDefense, kThree, kProduct, kNomal, kShaoRao, kKinds };

    // Starts `routine` as the pending one of `kind`.
    void Run(Kind kind, engine::Routine routine);

    static engine::Routine EnemyStartAttack(engine::Ref<CoroutinesManager> host, uint32_t battle, float sec);
    static engine::Routine EnemyThreeAttack(engine::Ref<CoroutinesManager> host, uint32_t battle, float sec,
                                            MonterStateType type);
    static engine::Routine EnemyNomalAttack(engine::Ref<CoroutinesManager> host, uint32_t battle, float sec);
    static engine::Routine FalseShaoRao(engine::Ref<CoroutinesManager> host, uint32_t battle, float sec);
    static engine::Routine EnemyProductFather(engine::Ref<CoroutinesManager> host, uint32_t battle);
    static engine::Routine CountUp(engine::Ref<CoroutinesManager> host, engine::Ref<engine::GameObject> obj,
                                   int64_t shown);

    std::array<engine::Coroutine, kKinds> pending_{};
};

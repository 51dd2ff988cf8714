#pragma once

#include <array>
#include <cstdint>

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

    bool IsDefenseStart = false;
    bool IsThreeStart = false;
    bool IsProductAbsemFather = false;
    bool IsNomalAttack = false;
    bool IsShaoRaoAttack = false;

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

    std::array<engine::Coroutine, kKinds> pending_{};
};

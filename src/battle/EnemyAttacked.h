#pragma once

#include <cstdint>
#include <optional>

#include "framework/Single.h"

// The enemy director. Besides the battle it keeps the online-time stopwatch, which adds up across
// runs the seconds the game has spent in the foreground under the preference "OnlineTime".
class EnemyAttacked : public Single<EnemyAttacked> {
public:
    // Creates "OnlineTime" as 0 when missing, reads it and starts a new stopwatch.
    void StartIntiOnlinetime();
    // Stops the stopwatch and stores the total read at the start plus the whole seconds measured.
    // Without a stopwatch (no start yet) it stores nothing.
    void StopTime();
    // On a level that is a multiple of 10 the eased digits become 1 and 2; otherwise nothing changes.
    void GetRangNum();

    // The battle's calls into the director. Each does nothing until the director's rules are built.
    // Resets the director for a new battle.
    void ClearInfo() {}
    // The director's per-frame checks, in the order the battle tick runs them.
    void TimeCallMethond(float /*SecTime*/) {}
    void PassFps(float /*SecTime*/) {}
    void ShowNewSoliderInfo(float /*SecTime*/) {}
    void SetGameContent(float /*SecTime*/) {}
    void GetLevelFailedPeople() {}
    // The enemy's first move on a defence level, on a wave or boss level, and its attack.
    void DefenseAttack() {}
    void WaveType() {}
    void EnemyInto(bool /*isStart*/) {}
    // The current attack cycle is a harassment (harassers attack while the rest guards).
    bool IsHarassType = false;
    // The director has given the battle up; a revive clears it.
    bool IsOver = false;
    // The surprise-attack requests: a raid on the towers, and an attack row.
    bool IsRaid = false;
    bool IsRaidInterdict = false;

    // The two last digits of the level number on which monsters are eased and streaks are not counted.
    int32_t rangNumOne = 0;
    int32_t rangNumTwo = 0;
    // The level's time limit counts down.
    bool IsCountDownTime = false;
    // The level's time limit has run out.
    bool Is_LimtTime = false;

private:
    // A stopwatch on the real-time clock: its start and, once stopped, its stop.
    struct StopWatch {
        double startedAt = 0.0;
        std::optional<double> stoppedAt;
    };

    std::optional<StopWatch> stopWatch_;
    int32_t onlineTime_ = 0;
};

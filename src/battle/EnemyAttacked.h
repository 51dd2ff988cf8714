#pragma once

#include <cstdint>
#include <optional>

#include "battle/ModeLogicManager.h"
#include "framework/Single.h"

// The enemy director: it decides what the monster army as a whole does in a battle through the one
// stance ModeLogicManager::monterStateType. It holds the monsters at their guard line until an attack
// group has gathered, sends them in and pulls them back, sends harassment groups, calls for help behind
// the enemy base's shield, keeps the enemy's miners at a target, switches the player's formation in a
// few situations, runs the waves of defence levels, wins defence, wave and boss levels and ends a level
// whose time limit runs out with the missile. Its waits of several seconds run on CoroutinesManager.
// Besides the battle it keeps the online-time stopwatch, which adds up across runs the seconds the game
// has spent in the foreground under the preference "OnlineTime".
class EnemyAttacked : public Single<EnemyAttacked> {
public:
    // Saves the seconds of a stopwatch that still runs, creates "OnlineTime" as 0 when missing, reads it
    // (a negative total as 0) and starts a new stopwatch.
    void StartIntiOnlinetime();
    // Stops the stopwatch and stores the total read at the start plus the whole seconds measured.
    // Without a stopwatch (no start yet) it stores nothing.
    void StopTime();
    // On a level that is a multiple of 10 the eased digits become 1 and 2; otherwise nothing changes.
    void GetRangNum();

    // Battle preparation: the per-battle fields reset, the shield down, Is_LimtTime cleared, the adaptive
    // difficulty's failed-start flag set; the previous battle's pending routines end as if it were over.
    void ClearInfo();
    // When a battle is left: the call-for-help, tip and formation timers stop, and the pending routines
    // end as if their battle were over.
    void ClearCallMethond();
    // The number of the current battle: every preparation and every leave starts a new one, so a routine
    // or delayed step that finds another number belongs to a battle that is gone.
    uint32_t BattleGeneration() const { return battleGeneration_; }

    // The per-frame calls of the battle tick, in this order.
    void TimeCallMethond(float SecTime);
    void PassFps(float SecTime);
    void ShowNewSoliderInfo(float SecTime);
    void SetGameContent(float SecTime);
    void GetLevelFailedPeople();

    // Starts an attack cycle (after the waiting time, a retreat, a harassment or a revive).
    void EnemyInto(bool IsNotHarass);
    void UpdateLevelAttack(float SecTime);
    // The start-of-attack warning, once per battle.
    void CloseChat();
    // Picks and applies the player's formation.
    void ChangeFormationType();
    bool CompareFightCapacy() const;
    void GetNumberAttack();
    void GetCurrentHarassNum();
    int32_t GetBackEnemyNum() const;
    void GetOreNumByLevel();
    void ProductaBsenNum();
    void AcallEnemyStart();
    void AcallEnemy();
    MonterArmyType GetCallMonsterType() const;
    // 0, 1 or 2 by the three weights (a draw from 0 to 99 at most the running sums); -1 past them.
    static int32_t RandomProductAbsen(int32_t FirstAccount, int32_t SecondAccount, int32_t Third);

    // Defence, wave and boss levels and the time limit.
    void DefenseAttack();
    void WaveType();
    void UpdateDefense();
    void UpdateWave();
    void DefenseType();
    // Creates every entry of defence wave `index` through the mode registered for nomalType; false when
    // the level has no such wave.
    bool SpawnDefenseWave(int32_t index);
    static int32_t productionTypeRandom(int32_t t1, int32_t t2, int32_t t3, int32_t t4, int32_t t5);
    void LimtTimeOver();

    bool IsHarassType = false;
    int32_t FIRSTSTAGE = 0;
    int32_t TENSTAGE = 10;
    int32_t TWENTYSTAGE = 25;
    int32_t SECONDSTAGE = 50;
    int32_t THIRDSTAGE = 100;
    int32_t LEVESALLBIGGROUP = 25;
    int32_t LEVESFOURTH = 40;
    int32_t LEVEMAXNUMBER = 50;
    int32_t CurrentLevel = 1;
    int32_t CurrentHarassNumber = 0;
    bool IsDefenseAtt = false;
    float defenseTime = 0.0f;
    float temporaryTime = 0.0f;
    int32_t CurrentEnemyPoeople = 0;
    int32_t enemyProductPoeople = 0;
    bool IsEnemyDeath = false;
    float DefenseIndex = 1.0f;
    int32_t DefenseEnemyNum = 0;
    int32_t EnemyFigureNumber = 0;
    int32_t PlayerFigureNumber = 0;
    int32_t absenNum = 0;
    bool IsStartAttack = false;
    int32_t EnemyBack = 0;
    bool IsEnemyBack = false;
    bool IsEnemyOnceAttack = false;
    bool IsEnemyTwoAttack = false;
    int32_t GeneralOffensive = 0;
    bool EnemyAttackInfo = true;
    bool IsEnemyConvene = true;
    bool IsThreeBefore = false;
    bool IsStartHint = false;
    bool IsConvene = false;
    // The battle's end sequence (win or time limit) has started; a revive clears it.
    bool IsOver = false;
    float CallTime = 0.0f;
    float contentTime = 0.0f;
    // The enemy base ignores damage while the shield is up.
    bool IsOpenShield = false;
    // Monsters created now are call-for-help reinforcements, placed at the enemy base.
    bool IsCallChangePost = false;
    // The level's time limit counts down.
    bool IsCountDownTime = false;
    bool IsLimteOver = false;
    bool IsBossLimt = false;
    bool IsLevelLimt = false;
    bool IsShoter = false;
    bool IsDistance = false;
    bool IsDefReminder = false;
    // The level's time limit has run out; cleared at the next battle and at a revive.
    bool Is_LimtTime = false;
    // The surprise-attack state of LevelStrike battles.
    bool IsQixiTance = false;
    bool IsRaid = false;
    bool IsOverMidline = false;
    bool IsRaidInterdict = false;
    bool IsCanRaid = false;
    bool IsCanRaidInterdict = false;
    bool IsChangeFormaFiveType = false;
    bool IsChangeFormaThreeType = false;
    float skirtTime = 0.0f;
    float SetFpsTime = 0.0f;
    float LimtLevelNum = 1.0f;
    bool IsStartSolider = false;
    float ShowNowTime = 0.0f;
    float PlayIntrodTime = 2.0f;
    float LongTime = 7.0f;
    float ShotTime = 2.0f;
    float AttavkTime = 0.0f;
    // The two last digits of the level number on which monsters are eased and streaks are not counted.
    int32_t rangNumOne = 0;
    int32_t rangNumTwo = 0;
    bool IsGeneraAtt = false;

    // The delay factors of the next defence wave, by the result of productionTypeRandom.
    static constexpr float kDefenseFactors[5] = {0.3f, 0.3f, 0.35f, 0.4f, 0.45f};
    // Seconds of the shield raised by a call for help.
    static constexpr float kShieldSeconds = 10.0f;

private:
    // The steps of the win sequence of defence, wave and boss levels after its flags are set.
    void WinSequence();
    // One step of the time-limit count-down over `limit`, with `isLimt` the frame's has-time-left flag.
    void CountDown(float& limit, bool& isLimt, float SecTime);
    // The common part of both calls for help: the reinforcements, the hint and the 10 s shield.
    void CallForHelp();
    // Ends the pending routines and starts a new battle number.
    void NewBattle();

    // A stopwatch on the real-time clock: its start and, once stopped, its stop.
    struct StopWatch {
        double startedAt = 0.0;
        std::optional<double> stoppedAt;
    };

    std::optional<StopWatch> stopWatch_;
    int32_t onlineTime_ = 0;
    uint32_t battleGeneration_ = 0;
};

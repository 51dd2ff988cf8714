#pragma once

#include <cstdint>
#include <vector>

#include "framework/Single.h"

// The adaptive difficulty: the win and loss streaks kept in the preferences store, the difficulty
// factor LevelPercent they give (which multiplies the monster level), the battle's monster grade, the
// board's average army level and the highest beaten boss level that marks the coming boss levels.
class LevelIncreNumManager : public Single<LevelIncreNumManager> {
public:
    // The factor never goes below this: a long losing run would otherwise drive monster levels to zero
    // or below.
    static constexpr float kMinLevelPercent = 0.1f;

    int32_t AllLevelMax = 0;
    int32_t CurrentLevel = 0;
    float MonsterGrade = 0.0f;
    int32_t LevelRateIndex = 0;
    float MonsterLevelRate = 0.0f;
    float Percent = 0.0f;
    int32_t LevelUpMonster = 0;
    // Boss level spacing.
    int32_t LevelNum = 10;
    // Copy of the preference "MonterBossVictory", the highest beaten boss level.
    int32_t MonsterBossVictroy = 0;
    std::vector<int32_t> bossList;
    // Set when a battle is prepared, cleared once the player has fought.
    bool FailedStartGame = false;
    bool VictoryStartGame = false;
    bool IsFailedTwo = false;
    bool IsFailedFive = false;
    // The difficulty factor; 0 until SetLevelPercent loads it, 1.0 by default.
    float LevelPercent = 0.0f;
    int32_t mCheckAddLevel = 2;
    int32_t mMaxCheckFailedGameCount = 2;
    int32_t level = 0;
    // Sum of the four army levels from the last GetCardAverageLevel.
    int32_t mAverageLevel = 0;

    // Counters and step flags: each setter stores the field and writes its preference key at once.
    int32_t CurrentFailedNum() const { return _failedNum; }
    void CurrentFailedNum(int32_t value);
    int32_t CurrentVictoryNum() const { return _victoryNum; }
    void CurrentVictoryNum(int32_t value);
    int32_t CurrentFailedLessNum() const { return _failedLessNum; }
    void CurrentFailedLessNum(int32_t value);
    int32_t LastGameTime() const { return _gametime; }
    void LastGameTime(int32_t value);
    int32_t CurrentFailedTwoAdd() const { return _failedTwoAdd; }
    void CurrentFailedTwoAdd(int32_t value);
    int32_t CurrentFailedFiveAdd() const { return _failedFiveAdd; }
    void CurrentFailedFiveAdd(int32_t value);
    int32_t CurrentFailedSevenAdd() const { return _failedSevenAdd; }
    void CurrentFailedSevenAdd(int32_t value);
    int32_t CurrentVictoryTwoAdd() const { return _victoryTwoAdd; }
    void CurrentVictoryTwoAdd(int32_t value);
    int32_t CurrentVictoryFiveAdd() const { return _victoryFiveAdd; }
    void CurrentVictoryFiveAdd(int32_t value);
    int32_t CurrentVictorySevenAdd() const { return _victorySevenAdd; }
    void CurrentVictorySevenAdd(int32_t value);

    // Loads the factor and the counters, then applies the streak steps on levels above 3; run at
    // start-up and before each battle.
    void SetLevelPercent();
    // Creates the ten counter keys with 0 when missing and loads each through its setter.
    void GetData();
    // Applies the streak steps to LevelPercent and stores it.
    void GetLevelPrecent();
    void ClearFailedNum();
    void ClearVictoryNum();
    void ReduceFailedTwoAdd();
    void ReduceFailedFiveAdd();
    void ReduceFailedSevenAdd();
    void ReduceVictoryTwoAdd();
    void ReduceVictoryFiveAdd();
    void ReduceVictorySevenAdd();

    // The battle's monster level; the argument is not used.
    float GetMonsterGrader(int32_t isNormalType) const;
    // The sum of the four army levels divided by 4 in integer division (the sum is kept in mAverageLevel).
    int32_t GetCardAverageLevel();
    // Adds the four army levels to AllLevelMax and returns it.
    float GetMaxLevel();
    // At battle start: the level number, the beaten boss level and the truncated monster grade.
    void IntiMonsterInfo();
    // Raises "MonterBossVictory" to the level number when that is higher (a won boss level).
    void SetMonterVictory();
    // Two 0/1 flags for the level number and the next one: 1 when that level is a multiple of LevelNum
    // above the highest beaten boss level.
    std::vector<int32_t> GetIsBossLevel();

    // Offered with the model and called by nothing.
    int32_t CheckNormalMonterLevel();
    void GetMonertLevelByCard();
    void CheckFailedGameState();
    void ChangeAttack();
    float FourSetLevelValue(float value);
    float FiveSetLevelValue(float value);
    float SixSetLevelValue(float value);
    float SevenSetLevelValue(float value);

private:
    // Lowers or raises the factor by one step, keeping it at or above kMinLevelPercent.
    void StepLevelPercent(float delta);

    int32_t _failedNum = 0;
    int32_t _failedTwoAdd = 0;
    int32_t _failedFiveAdd = 0;
    int32_t _failedSevenAdd = 0;
    int32_t _failedLessNum = 0;
    int32_t _victoryNum = 0;
    int32_t _victoryTwoAdd = 0;
    int32_t _victoryFiveAdd = 0;
    int32_t _victorySevenAdd = 0;
    int32_t _gametime = 0;
};

#pragma once

#include <cstdint>
#include <string>

// The daily task kinds; a task's kind is also its row id and its index in PlayerDate::mTaskState.
enum class TaskType : int32_t {
    eLogin = 0,
    eExress = 1,
    eOnlineTime = 2,
    eLoginNoon = 3,
    eLoginNight = 4,
    eBox = 5,
    eRelive = 6,
    eGameTimeLessOneMinute = 7,
    eVideo = 8,
    eContinueWinGame = 9,
    eShopBuyCard = 10,
    eOnceGameCreateArmy = 11,
    ekillMonster = 12,
    eHarm = 13,
    eBuyCoin = 14,
};

// One daily task: its goal, its coin reward (from the task day) and its progress, which is saved in
// PlayerDate::mTaskState. BtnState is 1 in progress, 2 reward ready, 0 reward taken.
class TaskInfo {
public:
    // `count` is the goal; for the login-window tasks (ids 3 and 4) two hours joined by ";", the start
    // hour and the end hour. A count that does not read as that leaves the goal at 0 (logged).
    TaskInfo(int32_t id, const std::string& count, const std::string& name, const std::string& des);

    int32_t Id = 0;
    TaskType Type = TaskType::eLogin;
    std::string Name;
    std::string Des;
    int32_t MaxCount = 0;
    int32_t MinCount = 0;
    int32_t Coin = 0;
    int32_t CurCount = 0;
    int32_t BtnState = 0;
    float mathQCoefficient = 0.0f;
    float mathQBase = 0.0f;

    // The reward, then the state and progress from PlayerDate::mTaskState[Id] ("state|count").
    void UpdateLocalInfo();
    // Coin = truncate(task day ^ exponent × coefficient + base), by type and distribution channel.
    void UpdateCoin();
    // Task day ^ mathQPow × coefficient + base, with the normal pair while the day is below 2 and the
    // change pair from then on (kept in mathQCoefficient and mathQBase).
    double GetTaskMath(float mathQPow, float mathQCoefficientNormal, float mathQCoefficientChange,
                       float mathQBaseNormal, float mathQBaseChange);
    // Applies one progress report; a task whose reward is ready or taken does not change.
    void UpdateInfo(int32_t count);
    // Refreshes the home panel's task marker.
    void UpdateTaskUITips();

    // The per-type rules of UpdateInfo as single operations.
    void CheckGameTimeLessOneMinute(int32_t count);
    void CheckGameCreateArmy(int32_t count);
    void CheckContinueWinGame(int32_t count);
    void CheckLoginTime();
    void CheckeOnlineTime();
    void CheckNormal(int32_t count);

private:
    void Complete();
};

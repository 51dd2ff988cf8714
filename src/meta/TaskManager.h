#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/TaskInfo.h"
#include "engine/core/DateTime.h"
#include "framework/BaseManager.h"

// The daily tasks: eight a day out of fifteen rows of the task table, their progress from the whole game
// (UpdateTask), the login, login-time and online-time tasks it tracks itself, and the reset when the
// calendar date of the game clock changes. Nothing moves without network time.
class TaskManager : public BaseManager<TaskManager> {
public:
    using BaseManager<TaskManager>::Init;

    static constexpr int32_t kRowCount = 15;
    static constexpr std::array<std::array<int32_t, 8>, 9> kEveryDayTaskList{{{0, 1, 2, 3, 4, 6, 8, 9},
                                                                              {0, 1, 2, 3, 4, 8, 9, 10},
                                                                              {0, 1, 2, 3, 4, 9, 11, 12},
                                                                              {0, 1, 2, 3, 4, 8, 9, 14},
                                                                              {0, 1, 2, 3, 4, 5, 7, 9},
                                                                              {0, 2, 3, 4, 6, 7, 8, 10},
                                                                              {0, 1, 2, 3, 4, 6, 7, 9},
                                                                              {0, 2, 3, 4, 5, 6, 8, 9},
                                                                              {0, 1, 2, 3, 4, 9, 10, 14}}};

    // Loads the task rows of the current language; called once by the start-up sequence. Does not mark
    // the manager initialised.
    void Init();
    // Driven by Global.Update every frame; waits while there is no network time.
    void Update(float SecTime, float unscaledDeltaTime) override;
    // True while the device has no network or no network time has arrived yet: the task day cannot be
    // trusted then.
    bool CheckServerTime();
    // Rebuilds the rows from the other language's table; the day's set stays.
    void ChangeTaskConfig();
    // The one entry for progress reports: dropped without network time, below the task stage, before
    // the home opened the tasks, or for a task outside the day's set.
    void UpdateTask(TaskType type, int32_t count);
    // Seconds from the start of the online stretch to the game clock.
    double GetOnlineSecond();
    // Some task of the day's set waits to be claimed (the home's red dot).
    bool CheckTaskFinish() const;
    // `type` is one of the day's eight.
    bool CheckCurTask(TaskType type) const;
    // Draws a new set when isChange, then picks the day's rows.
    void UpdateEveryDayTaskInfo(bool isChange);
    // The day change: resets the rows, the set, the sign-in day and the day's counters when the calendar
    // date of the game clock differs from the task date.
    void ResetTaskTimeInfo();
    void Reset();

    // The rows of a task table text ("id|count|name|description" lines after a header, "\r\n" between
    // lines); a malformed line is skipped with the table's name and the line's number.
    static std::vector<std::shared_ptr<TaskInfo>> ParseTable(std::string_view text,
                                                             std::string_view tableName);

    // The task panel shows the mission list.
    bool IsMerItem = false;
    bool isStartTask = false;
    bool mInitStartOnlineTime = false;

    engine::DateTime mTaskDateTime;
    int32_t mTaskDay = 1;
    engine::DateTime mOnlineTime;
    int32_t mSaveOnlineTime = 0;
    int32_t mCurTaskListIndex = -1;
    int32_t mMaxEveryDayTaskCount = 8;
    float mTaskInfoOnlieTime = 600.0f;
    // The population recruited in the current battle; the battle HUD zeroes it at each reset.
    int32_t mGameCreateArmyCount = 0;

    std::vector<std::shared_ptr<TaskInfo>> mTaskInfoList;
    std::vector<std::shared_ptr<TaskInfo>> mCurTaskInfos;

private:
    TaskInfo* Row(TaskType type) const;
};

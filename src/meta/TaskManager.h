#pragma once

#include <cstdint>

#include "data/TaskInfo.h"
#include "engine/core/DateTime.h"
#include "framework/BaseManager.h"

// The daily tasks: their rows in the current language and their progress.
class TaskManager : public BaseManager<TaskManager> {
public:
    using BaseManager<TaskManager>::Init;

    // Loads the task rows of the current language; called once by the start-up sequence. Does not mark
    // the manager initialised.
    void Init();
    // Driven by Global.Update every frame; waits while there is no network time.
    void Update(float SecTime, float unscaledDeltaTime) override;
    // True while the device has no network or no network time has arrived yet: the task day cannot be
    // trusted then.
    bool CheckServerTime();
    // Reloads the task rows after a language switch.
    void ChangeTaskConfig();
    // Adds `count` to the progress of the daily task of kind `type`; the progress is kept by the task
    // screen's rows, which count their own events for now, so this only logs.
    void UpdateTask(TaskType type, int32_t count);

    // The task panel shows the mission list.
    bool IsMerItem = false;

    // Seconds between the online start stamp and the game clock now.
    double GetOnlineSecond();

    // The current task day's date-time and number (1 on the first day), the online seconds restored at
    // start-up and the current daily task list; kept in the task records.
    engine::DateTime mTaskDateTime;
    int32_t mTaskDay = 1;
    int32_t mSaveOnlineTime = 0;
    int32_t mCurTaskListIndex = 0;
    // The population recruited in the current battle; the battle HUD zeroes it at each reset.
    int32_t mGameCreateArmyCount = 0;

    // True when a current task is finished and its reward can be claimed (the home's task red dot).
    bool CheckTaskFinish();
};

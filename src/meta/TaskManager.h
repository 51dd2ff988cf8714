#pragma once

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
};

// The least form of the task check the home's red dot asks for, until the daily tasks keep their states:
// no task is ever finished and unclaimed.
#include "meta/TaskManager.h"

bool TaskManager::CheckTaskFinish() {
    return false;
}

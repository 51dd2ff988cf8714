#include "meta/TaskManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "services/SDKManager.h"

using namespace engine;

void TaskManager::Init() {
    Log::Debug("TaskManager: task rows not loaded");
}

void TaskManager::Update(float /*SecTime*/, float /*unscaledDeltaTime*/) {}

bool TaskManager::CheckServerTime() {
    return Application::InternetReachability() == NetworkReachability::NotReachable ||
           SDKManager::Synchronised_time == 0;
}

void TaskManager::ChangeTaskConfig() {
    engine::Log::Debug("tasks: rows reloaded for the language");
}

double TaskManager::GetOnlineSecond() {
    Log::Debug("TaskManager: online seconds not counted");
    return static_cast<double>(mSaveOnlineTime);
}

void TaskManager::UpdateTask(TaskType type, int32_t count) {
    Log::Debug("TaskManager: task " + std::to_string(static_cast<int32_t>(type)) + " + " +
               std::to_string(count) + " not counted");
}

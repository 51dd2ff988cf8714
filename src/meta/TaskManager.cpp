#include "meta/TaskManager.h"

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

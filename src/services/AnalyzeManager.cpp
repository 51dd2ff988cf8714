#include "services/AnalyzeManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

using namespace engine;

namespace {

// One line per event: the event's members in the order they were added. Text that is not UTF-8 is
// written with replacement characters rather than thrown on.
void SendEvent(const nlohmann::ordered_json& event) {
    Log::Info("analytics: " + event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace

void AnalyzeManager::User_New() {
    Log::Info("analytics: register");
}

void AnalyzeManager::User_Load(const std::string& value) {
    nlohmann::ordered_json event;
    event["_ac_type"] = "user_load";
    event["step"] = value;
    SendEvent(event);
}

void AnalyzeManager::User_Guid(const std::string& guidId) {
    nlohmann::ordered_json event;
    event["_ac_type"] = "user_guide";
    event["step"] = guidId;
    SendEvent(event);
}

void AnalyzeManager::User_Active(int32_t key) {
    nlohmann::ordered_json event;
    event["_ac_type"] = "user_active";
    if (key != 1) event["gofront"] = "1";
    SendEvent(event);
}

void AnalyzeManager::SetUserLevel(const std::string& level) {
    Log::Debug("analytics: user level " + level);
}

void AnalyzeManager::UserLevelUp(int32_t oldLevel, int32_t newLevel) {
    Log::Debug("analytics: level up " + std::to_string(oldLevel) + " to " + std::to_string(newLevel));
}

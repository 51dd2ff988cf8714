#include "services/AnalyzeManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "services/SDKManager.h"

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

std::string AnalyzeManager::GetNewAdsId() const {
    return Application::DeviceUniqueIdentifier() + std::to_string(SDKManager::Synchronised_time);
}

namespace {

nlohmann::ordered_json StageEvent(const char* subCategory) {
    nlohmann::ordered_json event;
    event["_ac_type"] = "useraction_unknown_category";
    event["category"] = "stage";
    event["sub_category"] = subCategory;
    return event;
}

}  // namespace

void AnalyzeManager::Level_Start(const std::string& play_id, int32_t current_stage,
                                 const std::string& soilder_level, const std::string& front_buff,
                                 int32_t is_restart, int32_t is_adjust) {
    nlohmann::ordered_json event = StageEvent("stage_start");
    event["play_id"] = play_id;
    event["current_stage"] = current_stage;
    event["soilder_level"] = soilder_level;
    event["front_buff"] = front_buff;
    event["is_restart"] = is_restart;
    event["is_adjust"] = is_adjust;
    SendEvent(event);
}

void AnalyzeManager::Level_Over(const std::string& play_id, int32_t result, int32_t stage_time, int32_t score,
                                int32_t super_solider_times, int32_t is_retry) {
    nlohmann::ordered_json event = StageEvent("stage_end");
    event["play_id"] = play_id;
    event["result"] = result;
    event["stage_time"] = stage_time;
    event["score"] = score;
    event["super_solider_times"] = super_solider_times;
    event["is_retry"] = is_retry;
    SendEvent(event);
}

void AnalyzeManager::AdsExposure(const std::string& main_scene, const std::string& sub_scene,
                                 const std::string& reward_type, const std::string& reward_name,
                                 const std::string& reward_count) {
    nlohmann::ordered_json event = StageEvent("ads_exposure");
    event["main_scene"] = main_scene;
    event["sub_scene"] = sub_scene;
    event["reward_type"] = reward_type;
    event["reward_name"] = reward_name;
    event["reward_count"] = reward_count;
    SendEvent(event);
}

#pragma once

#include <cstdint>
#include <string>

#include "framework/BaseManager.h"

// The publisher's analytics: user activity, loading steps and the other events of the game.
class AnalyzeManager : public BaseManager<AnalyzeManager> {
public:
    // Registers a new user; sent once per installation.
    void User_New();
    // The loading-step event with "step" = value.
    void User_Load(const std::string& value);
    // The user-activity event; "gofront" = "1" is added unless key is 1 (1 is the start of the game).
    void User_Active(int32_t key);
    // The tutorial-guide event with its step text.
    void User_Guid(const std::string& guidId);
    // Hands the level text to the analytics layer as the user's level.
    void SetUserLevel(const std::string& level);
    // The level-up event.
    void UserLevelUp(int32_t oldLevel, int32_t newLevel);
    // A new session id: the device id followed by the synchronised time in milliseconds.
    std::string GetNewAdsId() const;
    // The stage-start and stage-end events of a battle.
    void Level_Start(const std::string& play_id, int32_t current_stage, const std::string& soilder_level,
                     const std::string& front_buff, int32_t is_restart, int32_t is_adjust);
    void Level_Over(const std::string& play_id, int32_t result, int32_t stage_time, int32_t score,
                    int32_t super_solider_times, int32_t is_retry);
    // An advertisement offered on a screen: where it shows and what it would grant.
    void AdsExposure(const std::string& main_scene, const std::string& sub_scene,
                     const std::string& reward_type, const std::string& reward_name,
                     const std::string& reward_count);
};

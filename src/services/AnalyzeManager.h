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
};

#pragma once

#include <cstdint>

#include "framework/BaseManager.h"

// The battlefield scene sets: which set belongs to a player level, and which one the hall shows.
class SceneModeManager : public BaseManager<SceneModeManager> {
public:
    // The scene-set index of a player level (1 and more): ten levels per set, the sets in a cycle.
    int32_t GetSceneId(int32_t level) const;
    // Shows the hall object of scene set `sceneID` as the home backdrop (campaign mode only).
    void ChangeHallScene(int32_t sceneID);

    // Levels per scene set.
    int32_t mChangeSceneByLevel = 10;
    // Number of scene sets.
    int32_t mMaxSceneCount = 4;
};

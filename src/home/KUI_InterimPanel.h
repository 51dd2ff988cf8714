#pragma once

#include <cstdint>

// The hand-over from the home screen to a battle, until its black cover fade is built: everything the
// fade does between its fade-in and its fade-out, at once. The pending result is a loss until the battle
// says otherwise, the camera goes back to the start point, the level's scene set is entered, the battle
// gold is prepared from the level table as the preparation panel does (no preparation bonus is chosen),
// the home screen is hidden and the battle starts (KUI_CompoundPanel::StartGame).
class KUI_InterimPanel {
public:
    static void StartInterimAnim();
    // The scene set of the player's level, its bundles loaded when it is not the one stored under
    // "CurModeId" (which then names it); the home backdrop and the battle both stand on it.
    static int32_t LevelSceneSet();
    // The battle gold of both sides from the level table, the preparation bonuses and isBuff cleared.
    static void PrepareBattleGold();
};

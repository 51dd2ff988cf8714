#pragma once

#include "framework/BaseManager.h"

// The army icon texts of the battle interface, one row per line of the text "GameIconArmyConfig".
class GameIconArmyManager : public BaseManager<GameIconArmyManager> {
public:
    using BaseManager<GameIconArmyManager>::Init;

    // Loads the icon rows; called once by the start-up sequence. Does not mark the manager initialised.
    void Init();
    // Reloads the rows after a language switch.
    void ChangeIconArmyConfig();
};

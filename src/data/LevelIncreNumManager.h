#pragma once

#include "framework/Single.h"

// The adaptive difficulty: the win and loss streaks and the difficulty factor they give.
class LevelIncreNumManager : public Single<LevelIncreNumManager> {
public:
    // Applies the streak steps to the difficulty factor; run at start-up and before each battle.
    void SetLevelPercent();
};

#pragma once

#include <cstdint>

// The double-coins button of the board, with its countdown.
class UI_CountDownTime {
public:
    // Whole seconds of double coins left.
    int64_t tempTimer = 0;

    // Stores the seconds left under "doubleCoinsTimer"; called when the application pauses or quits.
    void SetDoubleTimeQuit();
};

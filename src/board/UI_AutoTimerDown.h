#pragma once

#include <cstdint>

// The auto-merge button of the board, with its countdown.
class UI_AutoTimerDown {
public:
    // Whole seconds of auto-merge left.
    int64_t autoTimer = 0;

    // Stores the seconds left under "autoCoinsComposite"; called when the application pauses or quits.
    void SetAutoTimeQuit();
};

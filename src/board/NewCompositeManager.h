#pragma once

#include <cstdint>

#include "framework/Single.h"

// The board model: the 16 cells, the army levels and the board's timers.
class NewCompositeManager : public Single<NewCompositeManager> {
public:
    // Accumulated play seconds.
    int64_t inGameTime = 0;
    // Device-clock stamp (seconds) at which the current play span began.
    int64_t intoGameTier = 0;
    // Device-clock stamp (seconds) at which the player last left the game; the offline reward reads it.
    int64_t outlineTime = 0;

    // Stores inGameTime under "inGameTime".
    void SetInGameTime();
    // Stores outlineTime under "outlineTime".
    void SetOutlineTime();
    // Drops a card still held by a drag back onto its cell.
    void SelectItemReback();
};

#pragma once

#include <array>
#include <cstdint>

#include "framework/Single.h"

// The army type of a board card and the index of every per-type array; None is an empty cell.
enum class NewCompositeType : int32_t { Miner = 0, Civilian = 1, Guner = 2, Sorcerer = 3, None = 4 };

// The board model: the 16 cells, the army levels and the board's timers.
class NewCompositeManager : public Single<NewCompositeManager> {
public:
    // Accumulated play seconds.
    int64_t inGameTime = 0;
    // Device-clock stamp (seconds) at which the current play span began.
    int64_t intoGameTier = 0;
    // Device-clock stamp (seconds) at which the player last left the game; the offline reward reads it.
    int64_t outlineTime = 0;
    // The army level (1 to 150) per NewCompositeType.
    std::array<int32_t, 4> itemMaxLevelAry{1, 1, 1, 1};
    // The same four levels in battle order (sword, archer, mage, miner); battles read only this copy.
    std::array<int32_t, 4> itemMaxLevelAryToGame{0, 0, 0, 0};
    // The price step reached, 0 to 5.
    int32_t UpCoinsPriceCount = 0;

    // Stores inGameTime under "inGameTime".
    void SetInGameTime();
    // Stores outlineTime under "outlineTime".
    void SetOutlineTime();
    // Drops a card still held by a drag back onto its cell.
    void SelectItemReback();
    // The attack (or HP) bonus that the board's cards of `type` add; HP adds nothing.
    int32_t GetAttackOrHpByType(NewCompositeType type, bool isAttack);
    // True when the army type is unlocked on the board (miners and swords always are).
    bool GetIsUnlockByType(NewCompositeType type);
    // The army power of the board.
    int32_t GetAllItemPower();
};

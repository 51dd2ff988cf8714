#pragma once

#include <array>
#include <cstdint>

#include "framework/Single.h"

// Chooses the type of a card bought with the spawn button: mostly one of the two unlocked types with
// the lowest army levels, so the weakest armies catch up, with a forced switch after repeats, and
// sometimes any unlocked type. Lives for the whole run; its pairs change only at Init and when the
// preferred pair has outgrown the others at a purchase.
class SpawnItemTypeRule : public Single<SpawnItemTypeRule> {
public:
    // [0] the unlocked type with the lowest army level, [1] the unlocked type with the next lowest.
    std::array<int32_t, 2> nowAlternativeItemAry{0, 1};
    // The other two type numbers in ascending order (locked ones included).
    std::array<int32_t, 2> otherItemAry{2, 3};
    // The type chosen last (-1 after Init) and how many times in a row it was chosen.
    int32_t lastSpawnItemType = -1;
    int32_t lastSpawnItemTime = 0;

    // The home panel calls it once when it is initialised, after the board model.
    void Init();
    // The type of the next bought card.
    int32_t GetControlledItemType();
    void SelectAlternativeItemAry();
    // Whether the preferred pair's mean army level is 2 or more above the others' (never while both
    // other types are locked).
    bool IsUpdateAlternativeItemAry() const;
    float GetAverageLevelsLevel(bool isAlternative) const;
    // True with probability 0.8.
    static bool ControlledProb();
    void UpdateSelectFromAlternative();
    void ForceChange();
    void UpdateSelectFromAll();

private:
    // Counts a fresh choice against the last one.
    void CountChoice(int32_t type);
};

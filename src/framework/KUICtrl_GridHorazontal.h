#pragma once

#include <cstdint>

#include "framework/KUICtrlGridCuller.h"

// Culls the lines of a horizontal list: lines counted from the left, measured in widths.
class KUICtrl_GridHorazontal : public KUICtrlGridCuller {
public:
    KUICtrl_GridHorazontal(engine::GridLayoutGroup* grid, int32_t ItemNum, int32_t perLineNum,
                           float maskLength, int32_t floatLineNum, int32_t itemBeginIndex)
        : KUICtrlGridCuller(false, grid, ItemNum, perLineNum, maskLength, floatLineNum, itemBeginIndex) {}

    // Whether the grid's layout is on.
    bool CheckGridIsEnable() const {
        const engine::GridLayoutGroup* grid = mGrid.Get();
        return grid != nullptr && grid->Enabled();
    }
};

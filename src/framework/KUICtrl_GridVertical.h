#pragma once

#include <cstdint>

#include "framework/KUICtrlGridCuller.h"

// Culls the lines of a vertical list: lines counted from the top, measured in heights.
class KUICtrl_GridVertical : public KUICtrlGridCuller {
public:
    KUICtrl_GridVertical(engine::GridLayoutGroup* grid, int32_t ItemNum, int32_t perLineNum, float maskLength,
                         int32_t floatLineNum, int32_t itemBeginIndex)
        : KUICtrlGridCuller(true, grid, ItemNum, perLineNum, maskLength, floatLineNum, itemBeginIndex) {}

    int32_t fixedBeginIndex = -1;
    int32_t fixedEndIndex = -1;
};

#pragma once

#include <cstdint>

namespace engine {
class GridLayoutGroup;
}

// Sizing and scroll-position helpers for lists laid out by a grid inside a scroll view. The task panel
// grows its list's grid with FixedGridRange after filling it, so the scroll view reaches the last row.
class KUICtrl {
public:
    // Number of lines that `items` fill at `perLine` a line (0 for a per-line count below 1).
    static int32_t LineCount(int32_t items, int32_t perLine);
    // The lines' length along the axis: (cell + spacing) x (lines - 1) + cell; 0 for fewer than two.
    static float LinesLength(float cell, float spacing, int32_t lines);

    // Grows the grid's rect once, by how much the lines are longer than the parent (bottom edge down
    // when vertical, right edge right otherwise). Measured against the parent, so it is not idempotent.
    static void FixedGridRange(engine::GridLayoutGroup* grid, bool isVertical, int32_t pPerLineNum,
                               int32_t pSubItemNum);
    // Sets the grid's length along the axis to the larger of the lines' length and the parent's.
    static void FixedGridRangeOnMulti(engine::GridLayoutGroup* grid, bool isVertical, int32_t pPerLineNum,
                                      int32_t pSubItemNum);
    // The vertical normalized scroll position (1 top, 0 bottom) that brings item `seeIndex`'s line to the
    // bottom of a window `maskHeight` tall; 1 when it is already on the first screen.
    static float GetScrollViewRate(engine::GridLayoutGroup* grid, int32_t pPerLineNum, int32_t pSubItemNum,
                                   int32_t seeIndex, float maskHeight);
    static void StartMaskNoViewSubItem(engine::GridLayoutGroup* grid);
    static void EndMaskNoViewSubItem(engine::GridLayoutGroup* grid);
    static void MaskNoBiewSubItemUpdate(engine::GridLayoutGroup* grid, float maskHeight,
                                        int32_t floatLineNum);
};

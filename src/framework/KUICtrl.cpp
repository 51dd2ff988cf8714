/*
 * Works out how long a grid's lines are along one axis, then uses that length to resize the grid's
 * rect or to turn an item into a scroll position. The two resizing methods share Measure, which
 * fills a GridMeasure, and hand Grow a difference in length. Nothing is kept between calls, so a
 * result depends on the grid's cell size, spacing and rects at that moment.
 */
#include "framework/KUICtrl.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

struct GridMeasure {
    RectTransform* rect = nullptr;
    RectTransform* parent = nullptr;
    float linesLength = 0.0f;
    float parentLength = 0.0f;
    float gridLength = 0.0f;
};

// Null when the grid or its parent rect is missing (logged once per call).
bool Measure(GridLayoutGroup* grid, bool isVertical, int32_t perLine, int32_t items, GridMeasure& out) {
    if (grid == nullptr) {
        Log::Warning("KUICtrl: no grid given");
        return false;
    }
    out.rect = dynamic_cast<RectTransform*>(grid->GetTransform());
    out.parent = out.rect != nullptr ? out.rect->ParentRectTransform() : nullptr;
    if (out.parent == nullptr) {
        Log::Warning("KUICtrl: grid '" + grid->GetGameObject()->Name() + "' has no parent rect");
        return false;
    }
    const int axis = isVertical ? 1 : 0;
    out.linesLength = KUICtrl::LinesLength(grid->CellSize()[axis], grid->Spacing()[axis],
                                           KUICtrl::LineCount(items, perLine));
    out.parentLength = out.parent->GetRect().Size()[axis];
    out.gridLength = out.rect->GetRect().Size()[axis];
    return true;
}

// Moves one edge and leaves the opposite one in place; a negative amount shrinks the rect.
void Grow(RectTransform* rect, bool isVertical, float by) {
    if (isVertical) {
        Vector2 offsetMin = rect->OffsetMin();
        offsetMin.y -= by;
        rect->SetOffsetMin(offsetMin);
    } else {
        Vector2 offsetMax = rect->OffsetMax();
        offsetMax.x += by;
        rect->SetOffsetMax(offsetMax);
    }
}

}  // namespace

int32_t KUICtrl::LineCount(int32_t items, int32_t perLine) {
    if (perLine < 1 || items < 1) return 0;
    // Rounds up so that a partly filled last line counts: 7 items at 3 a line give (7 + 2) / 3 =
    // 3.
    return (items + perLine - 1) / perLine;
}

float KUICtrl::LinesLength(float cell, float spacing, int32_t lines) {
    if (lines < 2) return 0.0f;
    return (cell + spacing) * static_cast<float>(lines - 1) + cell;
}

void KUICtrl::FixedGridRange(GridLayoutGroup* grid, bool isVertical, int32_t pPerLineNum,
                             int32_t pSubItemNum) {
    GridMeasure m;
    if (!Measure(grid, isVertical, pPerLineNum, pSubItemNum, m)) return;
    if (m.linesLength < m.parentLength) return;
    Grow(m.rect, isVertical, m.linesLength - m.parentLength);
}

void KUICtrl::FixedGridRangeOnMulti(GridLayoutGroup* grid, bool isVertical, int32_t pPerLineNum,
                                    int32_t pSubItemNum) {
    GridMeasure m;
    if (!Measure(grid, isVertical, pPerLineNum, pSubItemNum, m)) return;
    const float target = m.linesLength >= m.parentLength ? m.linesLength : m.parentLength;
    // Taken from the grid's own length, so the difference can be negative: lines of 320, a parent
    // of 500 and a grid of 600 give -100.
    Grow(m.rect, isVertical, target - m.gridLength);
}

float KUICtrl::GetScrollViewRate(GridLayoutGroup* grid, int32_t pPerLineNum, int32_t pSubItemNum,
                                 int32_t seeIndex, float maskHeight) {
    if (grid == nullptr || pPerLineNum < 1) {
        Log::Warning("KUICtrl: GetScrollViewRate needs a grid and at least one item a line");
        return 1.0f;
    }
    const float cell = grid->CellSize().y;
    const float spacing = grid->Spacing().y;
    const int32_t rows = seeIndex / pPerLineNum;
    // Distance from the top of the first line to the bottom of the item's line. With cell 100,
    // spacing 10, 2 a line and item 15, the row is 7 and this is 870. With 20 items and a window
    // of 540, the lines measure 1090, 550 is hidden and the rate is 1 - 330 / 550 = 0.4.
    const float bottom = cell + (cell + spacing) * static_cast<float>(rows);
    if (bottom < maskHeight) return 1.0f;
    const float hidden = LinesLength(cell, spacing, LineCount(pSubItemNum, pPerLineNum)) - maskHeight;
    // Lines no longer than the window cannot scroll: the item's line is shown with the view at the end.
    if (hidden <= 0.0f) return 0.0f;
    const float rate = 1.0f - (bottom - maskHeight) / hidden;
    // An index past the last line would give a negative rate; it is held at the bottom.
    return rate > 0.0f ? rate : 0.0f;
}

void KUICtrl::StartMaskNoViewSubItem(GridLayoutGroup* grid) {
    if (grid != nullptr) grid->SetEnabled(false);
}

void KUICtrl::EndMaskNoViewSubItem(GridLayoutGroup* grid) {
    if (grid != nullptr) grid->SetEnabled(true);
}

void KUICtrl::MaskNoBiewSubItemUpdate(GridLayoutGroup*, float, int32_t) {}

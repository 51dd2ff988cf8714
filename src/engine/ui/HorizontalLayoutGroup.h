/*
 * Forwards the four layout passes to the shared row-or-column base, with axis 0 for widths, axis 1
 * for heights and false as the second argument throughout.
 */
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Lays its children out in a row, left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    LANEKEEP_COMPONENT(HorizontalLayoutGroup)

public:
    HorizontalLayoutGroup() = default;
    HorizontalLayoutGroup(const HorizontalLayoutGroup& other) = default;

    void CalculateLayoutInputHorizontal() override {
        // The group's own step runs in this pass alone, ahead of CalcAlongAxis.
        LayoutGroup::CalculateLayoutInputHorizontal();
        CalcAlongAxis(0, false);
    }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

}  // namespace engine

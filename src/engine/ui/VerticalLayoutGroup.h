/*
 * Supplies the axis for each layout pass of a column, 0 for horizontal and 1 for vertical, and
 * leaves measuring and placing to the inherited CalcAlongAxis and SetChildrenAlongAxis.
 */
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Lays its children out in a column, top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    LANEKEEP_COMPONENT(VerticalLayoutGroup)

public:
    VerticalLayoutGroup() = default;
    VerticalLayoutGroup(const VerticalLayoutGroup& other) = default;

    void CalculateLayoutInputHorizontal() override {
        // The LayoutGroup step runs before axis 0 is measured; the vertical pass has no such step.
        LayoutGroup::CalculateLayoutInputHorizontal();
        CalcAlongAxis(0, true);
    }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

}  // namespace engine

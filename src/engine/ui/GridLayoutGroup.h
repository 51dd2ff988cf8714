#pragma once

#include "engine/core/Vector2.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Lays its children out in a grid of equal cells, filling rows (or columns) from the start corner.
// The number of columns follows the width unless a constraint fixes the columns or the rows.
class GridLayoutGroup : public LayoutGroup {
    LANEKEEP_COMPONENT(GridLayoutGroup)

public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    GridLayoutGroup() = default;
    GridLayoutGroup(const GridLayoutGroup& other) = default;

    Corner StartCorner() const { return startCorner_; }
    void SetStartCorner(Corner corner);
    Axis StartAxis() const { return startAxis_; }
    void SetStartAxis(Axis axis);
    Vector2 CellSize() const { return cellSize_; }
    void SetCellSize(const Vector2& size);
    Vector2 Spacing() const { return spacing_; }
    void SetSpacing(const Vector2& spacing);
    Constraint GetConstraint() const { return constraint_; }
    void SetConstraint(Constraint constraint);
    int32_t ConstraintCount() const { return constraintCount_; }
    void SetConstraintCount(int32_t count);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    // "startCorner", "startAxis", "cellSize" [w, h], "spacing" [x, y], "constraint" ("Flexible",
    // "FixedColumnCount", "FixedRowCount"), "constraintCount", and the group's.
    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

private:
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Vector2 cellSize_{100.0f, 100.0f};
    Vector2 spacing_{};
    Constraint constraint_ = Constraint::Flexible;
    int32_t constraintCount_ = 2;
};

}  // namespace engine

/*
 * Arranges the children of a layout group in a grid of equal cells. The horizontal and vertical
 * input passes report how much room the grid asks for, SetLayoutHorizontal sizes the children, and
 * SetLayoutVertical places them. The column and row counts come from the constraint or, when it is
 * flexible, from how many cells fit into the rect. The flexible vertical input reads the rect's
 * current width, so the width must be settled before that pass.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/JsonFields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFields.h"

namespace engine {

namespace {

// Rounds up, so a partly filled line counts as a whole one: 7 cells at 3 per line give (7 + 2) / 3
// = 3 lines.
int32_t CeilDiv(int32_t count, int32_t per) {
    return per <= 0 ? count : (count + per - 1) / per;
}

// How many cells of `cell` with `spacing` fit into `space`; at least one.
int32_t CellsThatFit(float space, float cell, float spacing) {
    if (cell + spacing <= 0.0f) return std::numeric_limits<int32_t>::max();
    // The last cell has no spacing after it, so one spacing is added to the room: 320 with cells
    // of 100 and spacing of 10 gives 330 / 110 = 3. The small extra keeps a rounding error from
    // losing a cell that fits exactly.
    const float fit = std::floor((space + spacing + 0.001f) / (cell + spacing));
    // Compared as floats first, because casting a float outside the int32_t range is undefined.
    if (fit >= static_cast<float>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return std::max(1, static_cast<int32_t>(fit));
}

}  // namespace

void GridLayoutGroup::SetStartCorner(Corner corner) {
    startCorner_ = corner;
    SetDirty();
}

void GridLayoutGroup::SetStartAxis(Axis axis) {
    startAxis_ = axis;
    SetDirty();
}

void GridLayoutGroup::SetCellSize(const Vector2& size) {
    cellSize_ = size;
    SetDirty();
}

void GridLayoutGroup::SetSpacing(const Vector2& spacing) {
    spacing_ = spacing;
    SetDirty();
}

void GridLayoutGroup::SetConstraint(Constraint constraint) {
    constraint_ = constraint;
    SetDirty();
}

void GridLayoutGroup::SetConstraintCount(int32_t count) {
    // The count is used as a divisor and as the modulus when cells are placed, so it must stay at
    // least 1.
    constraintCount_ = std::max(1, count);
    SetDirty();
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const auto count = static_cast<int32_t>(RectChildren().size());
    int32_t minColumns = 1;
    int32_t preferredColumns = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(count, constraintCount_);
    } else {
        // Prefers a roughly square grid: 7 children have a root of about 2.65 and ask for 3
        // columns. The minimum stays at one column, since a flexible grid can wrap down to that.
        preferredColumns = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    const auto padding = static_cast<float>(Padding().Horizontal());
    // Each column brings a cell and a spacing, and the spacing after the last one is taken off
    // again. Three columns of 100 with spacing 10 and padding 20 ask for 20 + 330 - 10 = 340.
    SetLayoutInputForAxis(
        padding + (cellSize_.x + spacing_.x) * static_cast<float>(minColumns) - spacing_.x,
        padding + (cellSize_.x + spacing_.x) * static_cast<float>(preferredColumns) - spacing_.x, -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const auto count = static_cast<int32_t>(RectChildren().size());
    int32_t minRows = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        minRows = CeilDiv(count, constraintCount_);
    } else if (constraint_ == Constraint::FixedRowCount) {
        minRows = constraintCount_;
    } else {
        const RectTransform* rect = GetRectTransform();
        const float width = rect != nullptr ? rect->GetRect().width : 0.0f;
        // Uses the same fit as SetLayoutVertical, so the height asked for matches the wrapping
        // done there. A width of 340 with padding 20 leaves 320, which holds 3 columns of 100 with
        // spacing 10; 7 children then need 3 rows.
        const int32_t columns =
            CellsThatFit(width - static_cast<float>(Padding().Horizontal()), cellSize_.x, spacing_.x);
        minRows = CeilDiv(count, columns);
    }
    const float space = static_cast<float>(Padding().Vertical()) +
                        (cellSize_.y + spacing_.y) * static_cast<float>(minRows) - spacing_.y;
    // Minimum and preferred height are equal, because the number of rows is already decided by
    // now.
    SetLayoutInputForAxis(space, space, -1.0f, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    // Cells are sized on the horizontal pass and placed on the vertical one, when the grid's own height
    // is known too.
    for (RectTransform* child : RectChildren())
        child->SetLayout({0.0f, 1.0f}, {0.0f, 1.0f}, child->AnchoredPosition(), cellSize_);
}

// Works in cell indices first and turns them into positions at the end. The counts are worked out
// in two steps: how many columns and rows the grid allows, then how many the children really use.
void GridLayoutGroup::SetLayoutVertical() {
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr) return;
    const std::vector<RectTransform*> children = RectChildren();
    const auto count = static_cast<int32_t>(children.size());
    const Vector2 size = rect->GetRect().Size();
    int32_t columns = 1;
    int32_t rows = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        columns = constraintCount_;
        // When the children fit into a single line, the other count stays at 1.
        if (count > columns) rows = CeilDiv(count, columns);
    } else if (constraint_ == Constraint::FixedRowCount) {
        rows = constraintCount_;
        if (count > rows) columns = CeilDiv(count, rows);
    } else {
        columns = CellsThatFit(size.x - static_cast<float>(Padding().Horizontal()), cellSize_.x, spacing_.x);
        rows = CellsThatFit(size.y - static_cast<float>(Padding().Vertical()), cellSize_.y, spacing_.y);
    }
    // Relies on the numeric order of the Corner values: odd ones start at the right and mirror the
    // columns, 2 and 3 start at the bottom and mirror the rows. Reordering the enum would break
    // this.
    const int32_t cornerX = static_cast<int32_t>(startCorner_) % 2;
    const int32_t cornerY = static_cast<int32_t>(startCorner_) / 2;
    int32_t perMainAxis = 1;
    int32_t actualColumns = 1;
    int32_t actualRows = 1;
    // Keeps the upper bound of the clamps at 1 or more when there are no children; std::clamp
    // requires that it is not below the lower bound.
    const int32_t atLeastOne = std::max(1, count);
    if (startAxis_ == Axis::Horizontal) {
        perMainAxis = columns;
        // Limits the grid to the cells in use, so that the offsets and the mirroring ignore empty
        // columns. Two children in a grid of 5 columns make a block 2 columns wide, while
        // perMainAxis stays 5 for wrapping.
        actualColumns = std::clamp(columns, 1, atLeastOne);
        actualRows = std::clamp(rows, 1, std::max(1, CeilDiv(count, perMainAxis)));
    } else {
        perMainAxis = rows;
        actualRows = std::clamp(rows, 1, atLeastOne);
        actualColumns = std::clamp(columns, 1, std::max(1, CeilDiv(count, perMainAxis)));
    }
    // There is one gap fewer than there are cells: 3 columns of 100 with spacing 10 take 300 + 20
    // = 320.
    const Vector2 required{
        static_cast<float>(actualColumns) * cellSize_.x + static_cast<float>(actualColumns - 1) * spacing_.x,
        static_cast<float>(actualRows) * cellSize_.y + static_cast<float>(actualRows - 1) * spacing_.y};
    const Vector2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    for (int32_t i = 0; i < count; ++i) {
        // The remainder runs along the start axis and the quotient counts full lines. With 3 cells
        // per line on the horizontal axis, child 5 lands at x = 2, y = 1.
        int32_t x = startAxis_ == Axis::Horizontal ? i % perMainAxis : i / perMainAxis;
        int32_t y = startAxis_ == Axis::Horizontal ? i / perMainAxis : i % perMainAxis;
        // Mirrors the index within the used columns: with 3 of them, x = 2 becomes 0 and x = 0
        // becomes 2.
        if (cornerX == 1) x = actualColumns - 1 - x;
        if (cornerY == 1) y = actualRows - 1 - y;
        RectTransform* child = children[static_cast<size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (cellSize_.x + spacing_.x) * static_cast<float>(x),
                          cellSize_.x);
        SetChildAlongAxis(child, 1, start.y + (cellSize_.y + spacing_.y) * static_cast<float>(y),
                          cellSize_.y);
    }
    RecordLayout();
}

void GridLayoutGroup::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    LayoutGroup::LoadFields(fields, context);
    ReadEnumField(fields, "startCorner", startCorner_,
                  {{"UpperLeft", Corner::UpperLeft},
                   {"UpperRight", Corner::UpperRight},
                   {"LowerLeft", Corner::LowerLeft},
                   {"LowerRight", Corner::LowerRight}},
                  context);
    ReadEnumField(fields, "startAxis", startAxis_,
                  {{"Horizontal", Axis::Horizontal}, {"Vertical", Axis::Vertical}}, context);
    ReadField(fields, "cellSize", cellSize_, context);
    ReadField(fields, "spacing", spacing_, context);
    ReadEnumField(fields, "constraint", constraint_,
                  {{"Flexible", Constraint::Flexible},
                   {"FixedColumnCount", Constraint::FixedColumnCount},
                   {"FixedRowCount", Constraint::FixedRowCount}},
                  context);
    // Loading bypasses SetConstraintCount, so its lower limit is applied again here; a count of 0
    // in the data becomes 1.
    if (ReadField(fields, "constraintCount", constraintCount_, context))
        constraintCount_ = std::max(1, constraintCount_);
}

}  // namespace engine

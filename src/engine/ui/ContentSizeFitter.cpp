/*
 * Resizes the object's own rect, one axis at a time, to a size asked of LayoutUtility. The setters
 * only store a mode and mark the rect for a layout rebuild; the size changes when
 * SetLayoutHorizontal and SetLayoutVertical are called, and both go through Fit.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFields.h"

namespace engine {

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
    horizontalFit_ = mode;
    SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
    verticalFit_ = mode;
    SetDirty();
}

// Without a rect transform there is nothing to lay out, so the call does nothing.
void ContentSizeFitter::SetDirty() {
    if (auto* rect = AsRectTransform(GetTransform())) LayoutRebuilder::MarkLayoutForRebuild(rect);
}

// Axis 0 is horizontal, anything else vertical. Unconstrained returns before the rect is touched,
// so a size set by hand or by a parent stays.
void ContentSizeFitter::Fit(int axis) {
    auto* rect = AsRectTransform(GetTransform());
    if (rect == nullptr) return;
    const FitMode mode = axis == 0 ? horizontalFit_ : verticalFit_;
    if (mode == FitMode::Unconstrained) return;
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis)
                                                : LayoutUtility::GetPreferredSize(rect, axis);
    rect->SetSizeWithCurrentAnchors(
        axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

void ContentSizeFitter::SetLayoutHorizontal() {
    Fit(0);
}

void ContentSizeFitter::SetLayoutVertical() {
    Fit(1);
}

void ContentSizeFitter::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    ReadEnabledField(fields, *this, context);
    const std::initializer_list<std::pair<std::string_view, FitMode>> modes = {
        {"Unconstrained", FitMode::Unconstrained},
        {"MinSize", FitMode::MinSize},
        {"PreferredSize", FitMode::PreferredSize}};
    ReadEnumField(fields, "horizontalFit", horizontalFit_, modes, context);
    ReadEnumField(fields, "verticalFit", verticalFit_, modes, context);
}

}  // namespace engine

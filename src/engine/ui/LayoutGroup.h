#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/scene/Script.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

class RectTransform;

// Space kept free inside a rect's edges, in UI units.
struct RectOffset {
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;

    int32_t Horizontal() const { return left + right; }
    int32_t Vertical() const { return top + bottom; }
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

// Base of the layout groups: places the active children that do not ignore layout inside the own rect
// less the padding, aligned by childAlignment. Children are anchored to the top-left corner and set
// through their anchored position and size. The group's own layout sizes are the totals it computed
// for its children, for a parent group or a fitter to read.
class LayoutGroup : public Script, public ILayoutElement, public ILayoutGroup, public ILayoutWatcher {
public:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup& other);

    const RectOffset& Padding() const { return padding_; }
    void SetPadding(const RectOffset& padding);
    TextAnchor ChildAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor alignment);

    // Collects the children to lay out; subclasses then compute their totals.
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    float MinWidth() const override { return totalMin_[0]; }
    float PreferredWidth() const override { return totalPreferred_[0]; }
    float FlexibleWidth() const override { return totalFlexible_[0]; }
    float MinHeight() const override { return totalMin_[1]; }
    float PreferredHeight() const override { return totalPreferred_[1]; }
    float FlexibleHeight() const override { return totalFlexible_[1]; }

    // Children came, went, moved or changed size, or the own rect did, since the last layout.
    bool LayoutStale() override;
    void LayoutDone() override { RecordLayout(); }

    void OnEnable() override;
    void OnDisable() override;

    // "padding" ({"left", "right", "top", "bottom"} or [left, right, top, bottom]), "childAlignment"
    // ("UpperLeft" ... "LowerRight").
    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

protected:
    RectTransform* GetRectTransform() const;
    // The children of the current layout pass (live ones; a child destroyed meanwhile is skipped).
    std::vector<RectTransform*> RectChildren() const;
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float TotalMinSize(int axis) const { return totalMin_[axis]; }
    float TotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
    float TotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
    // 0, 0.5 or 1 along the axis (x: left to right; y: top to bottom).
    float AlignmentOnAxis(int axis) const;
    // Where content of this size starts along the axis, from the top-left, padding and alignment included.
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // Anchors the child to the top-left and places it `pos` from that corner along the axis, with the
    // size (or keeping its own size), both scaled by `scale`.
    void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size, float scale = 1.0f);
    void SetChildAlongAxisKeepSize(RectTransform* child, int axis, float pos, float scale = 1.0f);
    void SetDirty();
    // Records the children as laid out, for LayoutStale.
    void RecordLayout();

private:
    struct ChildState {
        Handle handle;
        Vector2 sizeDelta;
        bool active;
        friend bool operator==(const ChildState&, const ChildState&) = default;
    };
    std::vector<ChildState> Snapshot() const;

    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    std::vector<Ref<RectTransform>> rectChildren_;
    float totalMin_[2] = {0.0f, 0.0f};
    float totalPreferred_[2] = {0.0f, 0.0f};
    float totalFlexible_[2] = {0.0f, 0.0f};
    std::vector<ChildState> laidOut_;
    Vector2 laidOutSize_{-1.0f, -1.0f};
    bool dirty_ = true;
};

// A row (horizontal) or column (vertical) of children with spacing between them. With childControl the
// group sets the children's sizes from their layout sizes; childForceExpand gives every child a share
// of the spare room.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    HorizontalOrVerticalLayoutGroup() = default;
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup& other) = default;

    float Spacing() const { return spacing_; }
    void SetSpacing(float spacing);
    bool ChildForceExpandWidth() const { return childForceExpandWidth_; }
    void SetChildForceExpandWidth(bool value);
    bool ChildForceExpandHeight() const { return childForceExpandHeight_; }
    void SetChildForceExpandHeight(bool value);
    bool ChildControlWidth() const { return childControlWidth_; }
    void SetChildControlWidth(bool value);
    bool ChildControlHeight() const { return childControlHeight_; }
    void SetChildControlHeight(bool value);
    bool ChildScaleWidth() const { return childScaleWidth_; }
    void SetChildScaleWidth(bool value);
    bool ChildScaleHeight() const { return childScaleHeight_; }
    void SetChildScaleHeight(bool value);
    bool ReverseArrangement() const { return reverseArrangement_; }
    void SetReverseArrangement(bool value);

    // "spacing", "childForceExpandWidth", "childForceExpandHeight", "childControlWidth",
    // "childControlHeight", "childScaleWidth", "childScaleHeight", "reverseArrangement", and the group's.
    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void ChildSizes(const RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min,
                    float& preferred, float& flexible) const;

    float spacing_ = 0.0f;
    bool childForceExpandWidth_ = true;
    bool childForceExpandHeight_ = true;
    bool childControlWidth_ = true;
    bool childControlHeight_ = true;
    bool childScaleWidth_ = false;
    bool childScaleHeight_ = false;
    bool reverseArrangement_ = false;
};

}  // namespace engine

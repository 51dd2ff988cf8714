/*
 * Lays out the children of a rect in a row or a column. Per axis, the first step measures: it
 * gathers the children and adds up their minimum, preferred and flexible sizes into totals. The
 * second step reads those totals and the rect's actual size, and turns them into a position and
 * size for each child. The horizontal measuring step must come first, since it fills the child
 * list that both axes use. After placing, a snapshot is stored, and LayoutStale compares against
 * it to find changes that did not come through a setter.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFields.h"

namespace engine {

namespace {

// One component that asks to be ignored is enough. A script that is disabled or inactive has no
// say, while an ignorer that is not a script is asked regardless.
bool IgnoresLayout(const GameObject& object) {
    for (const auto& component : object.Components()) {
        const auto* ignorer = dynamic_cast<const ILayoutIgnorer*>(component.get());
        if (ignorer == nullptr) continue;
        const auto* script = dynamic_cast<const Script*>(component.get());
        if ((script == nullptr || script->IsActiveAndEnabled()) && ignorer->IgnoreLayout()) return true;
    }
    return false;
}

}  // namespace

// Copies the settings only. The child list, totals and snapshot keep their defaults, so the copy
// does not refer to the children of the source, and dirty_ starts true, so the copy counts as
// stale until its first layout.
LayoutGroup::LayoutGroup(const LayoutGroup& other)
    : Script(other),
      ILayoutElement(other),
      ILayoutGroup(other),
      ILayoutWatcher(other),
      padding_(other.padding_),
      childAlignment_(other.childAlignment_) {}

RectTransform* LayoutGroup::GetRectTransform() const {
    return AsRectTransform(GetTransform());
}

void LayoutGroup::SetPadding(const RectOffset& padding) {
    padding_ = padding;
    SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
    childAlignment_ = alignment;
    SetDirty();
}

// Leaves two marks. MarkLayoutForRebuild does nothing while the object is inactive, but dirty_
// stays set until RecordLayout clears it, so the request is still seen by LayoutStale later.
void LayoutGroup::SetDirty() {
    dirty_ = true;
    if (RectTransform* rect = GetRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // Cleared before the null check, so a group without a rect ends up with no children rather
    // than those of an earlier pass.
    rectChildren_.clear();
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr) return;
    for (int32_t i = 0; i < rect->ChildCount(); ++i) {
        auto* child = AsRectTransform(rect->GetChild(i));
        if (child == nullptr || !child->GetGameObject()->ActiveInHierarchy()) continue;
        if (IgnoresLayout(*child->GetGameObject())) continue;
        rectChildren_.emplace_back(child);
    }
}

// Nothing to collect here: the list gathered by the horizontal step is used again for the vertical
// axis.
void LayoutGroup::CalculateLayoutInputVertical() {}

std::vector<RectTransform*> LayoutGroup::RectChildren() const {
    std::vector<RectTransform*> children;
    children.reserve(rectChildren_.size());
    for (const Ref<RectTransform>& ref : rectChildren_) {
        if (RectTransform* child = ref.Get()) children.push_back(child);
    }
    return children;
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    const auto index = static_cast<int32_t>(childAlignment_);
    return axis == 0 ? static_cast<float>(index % 3) * 0.5f : static_cast<float>(index / 3) * 0.5f;
}

// With a width of 200, left and right padding of 10 and content of 100, the surplus is 80; centred
// content starts at 10 + 80 * 0.5 = 50. The surplus is negative when the content is too big, and
// centred content then sticks out on both sides.
float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required = requiredSpaceWithoutPadding +
                           static_cast<float>(axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    const RectTransform* rect = GetRectTransform();
    const float available = rect != nullptr ? rect->GetRect().Size()[axis] : 0.0f;
    const float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + surplus * AlignmentOnAxis(axis);
}

// Changes size and position on one axis and keeps the child's current values on the other, so the
// two axes can be set in separate steps. The anchors are set for both axes each time.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size, float scale) {
    if (child == nullptr) return;
    Vector2 sizeDelta = child->SizeDelta();
    sizeDelta[axis] = size;
    Vector2 anchored = child->AnchoredPosition();
    // The anchored position is that of the pivot, so the pivot's share of the size is added.
    // Vertical positions grow upwards while pos counts down from the top, hence the minus signs:
    // pos 10, size 40 and pivot 0.5 give 30 on x and -30 on y.
    anchored[axis] = axis == 0 ? pos + size * child->Pivot()[axis] * scale
                               : -pos - size * (1.0f - child->Pivot()[axis]) * scale;
    child->SetLayout({0.0f, 1.0f}, {0.0f, 1.0f}, anchored, sizeDelta);
}

void LayoutGroup::SetChildAlongAxisKeepSize(RectTransform* child, int axis, float pos, float scale) {
    if (child == nullptr) return;
    SetChildAlongAxis(child, axis, pos, child->SizeDelta()[axis], scale);
}

// Takes in every child in sibling order, including inactive ones, ones that ignore layout and ones
// without a rect, which get a zero size. Adding, removing, reordering, resizing or toggling a
// child therefore changes the result.
std::vector<LayoutGroup::ChildState> LayoutGroup::Snapshot() const {
    std::vector<ChildState> states;
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr) return states;
    states.reserve(static_cast<size_t>(rect->ChildCount()));
    for (int32_t i = 0; i < rect->ChildCount(); ++i) {
        Transform* child = rect->GetChild(i);
        const auto* rectChild = AsRectTransform(child);
        states.push_back({child->GetHandle(), rectChild != nullptr ? rectChild->SizeDelta() : Vector2::Zero(),
                          child->GetGameObject()->ActiveSelf()});
    }
    return states;
}

// Must run after the children are placed. Otherwise the sizes the group has just set would differ
// from the snapshot and count as a change.
void LayoutGroup::RecordLayout() {
    laidOut_ = Snapshot();
    const RectTransform* rect = GetRectTransform();
    laidOutSize_ = rect != nullptr ? rect->GetRect().Size() : Vector2::Zero();
    dirty_ = false;
}

// The cheap checks come first, and the snapshot, which allocates, is built only when they find
// nothing. Sizes are compared exactly, without a tolerance.
bool LayoutGroup::LayoutStale() {
    if (dirty_) return true;
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr) return false;
    const Vector2 size = rect->GetRect().Size();
    if (size.x != laidOutSize_.x || size.y != laidOutSize_.y) return true;
    return Snapshot() != laidOut_;
}

void LayoutGroup::OnEnable() {
    LayoutRebuilder::AddWatcher(this);
    SetDirty();
}

void LayoutGroup::OnDisable() {
    LayoutRebuilder::RemoveWatcher(this);
    // Lets a parent group, or another controller on this object, lay out again now that this group
    // has stopped taking part.
    if (RectTransform* rect = GetRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void LayoutGroup::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    ReadEnabledField(fields, *this, context);
    if (auto it = fields.find("padding"); it != fields.end()) {
        // The list form needs exactly four integers. A list such as [1.5, 0, 0, 0] or one with
        // three entries falls through to the warning and leaves the padding unchanged.
        if (it->is_array() && it->size() == 4 &&
            std::all_of(it->begin(), it->end(), [](const auto& v) { return v.is_number_integer(); })) {
            padding_ = {(*it)[0].get<int32_t>(), (*it)[1].get<int32_t>(), (*it)[2].get<int32_t>(),
                        (*it)[3].get<int32_t>()};
        } else if (it->is_object()) {
            ReadField(*it, "left", padding_.left, context);
            ReadField(*it, "right", padding_.right, context);
            ReadField(*it, "top", padding_.top, context);
            ReadField(*it, "bottom", padding_.bottom, context);
        } else {
            WarnField(context, "padding",
                      "{\"left\", \"right\", \"top\", \"bottom\"} or [left, right, top, bottom]");
        }
    }
    ReadAnchorField(fields, "childAlignment", childAlignment_, context);
    // Only the flag is set, so nothing is queued from here; the next LayoutStale check on the
    // enabled group picks it up.
    dirty_ = true;
}

void HorizontalOrVerticalLayoutGroup::SetSpacing(float spacing) {
    spacing_ = spacing;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth(bool value) {
    childForceExpandWidth_ = value;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight(bool value) {
    childForceExpandHeight_ = value;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildControlWidth(bool value) {
    childControlWidth_ = value;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildControlHeight(bool value) {
    childControlHeight_ = value;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildScaleWidth(bool value) {
    childScaleWidth_ = value;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildScaleHeight(bool value) {
    childScaleHeight_ = value;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetReverseArrangement(bool value) {
    reverseArrangement_ = value;
    SetDirty();
}

// A child whose size is not controlled counts with its present size as both minimum and preferred.
// Force expand raises the flexible size to at least 1 even then, so such a child gets a larger
// cell but keeps its own size inside it.
void HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform* child, int axis, bool controlSize,
                                                 bool forceExpand, float& min, float& preferred,
                                                 float& flexible) const {
    if (!controlSize) {
        min = child->SizeDelta()[axis];
        preferred = min;
        flexible = 0.0f;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (forceExpand) flexible = Mathf::Max(flexible, 1.0f);
}

// Stores the group's totals for one axis, padding included. In a column with vertical padding of
// 10 in all, spacing 5 and children of minimum height 20 and 30, the minimum is 10 + 25 + 35 - 5 =
// 65.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding =
        static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    const bool controlSize = axis == 0 ? childControlWidth_ : childControlHeight_;
    const bool useScale = axis == 0 ? childScaleWidth_ : childScaleHeight_;
    const bool forceExpand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0.0f;
    // Across the group's direction the group is as big as its biggest child; along it, the sum.
    const bool alongOtherAxis = isVertical != (axis == 1);
    const std::vector<RectTransform*> children = RectChildren();
    for (const RectTransform* child : children) {
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
        ChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (useScale) {
            const float scale = child->LocalScale()[axis];
            min *= scale;
            preferred *= scale;
            flexible *= scale;
        }
        if (alongOtherAxis) {
            totalMin = Mathf::Max(min + combinedPadding, totalMin);
            totalPreferred = Mathf::Max(preferred + combinedPadding, totalPreferred);
            totalFlexible = Mathf::Max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    // The loop added spacing after every child, so the one after the last is taken off. An empty
    // group added none.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    // Keeps the preferred total from falling below the minimum, so the range used for
    // interpolation in SetChildrenAlongAxis is never negative.
    totalPreferred = Mathf::Max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Needs CalcAlongAxis to have run for the same axis, since it reads the totals stored there. The
// rect's own size must be final too, which is why parents are laid out before children.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr) return;
    const float size = rect->GetRect().Size()[axis];
    const bool controlSize = axis == 0 ? childControlWidth_ : childControlHeight_;
    const bool useScale = axis == 0 ? childScaleWidth_ : childScaleHeight_;
    const bool forceExpand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
    const float alignment = AlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical != (axis == 1);
    std::vector<RectTransform*> children = RectChildren();
    // Reverses only this local list, so the order in the hierarchy stays as it is.
    if (reverseArrangement_) std::reverse(children.begin(), children.end());

    if (alongOtherAxis) {
        const float innerSize =
            size - static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
        for (RectTransform* child : children) {
            float min = 0.0f;
            float preferred = 0.0f;
            float flexible = 0.0f;
            ChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            const float scale = useScale ? child->LocalScale()[axis] : 1.0f;
            // A flexible child may fill the inner size, others stop at their preferred size, and
            // neither goes below its minimum. With an inner size of 180, minimum 50 and preferred
            // 100, the result is 100 without flexible size and 180 with it.
            const float required = Mathf::Clamp(innerSize, min, flexible > 0.0f ? size : preferred);
            const float start = StartOffset(axis, required * scale);
            if (controlSize) {
                SetChildAlongAxis(child, axis, start, required, scale);
            } else {
                // The child keeps its size and is aligned within the cell it would have filled.
                const float offsetInCell = (required - child->SizeDelta()[axis]) * alignment;
                SetChildAlongAxisKeepSize(child, axis, start + offsetInCell, scale);
            }
        }
        RecordLayout();
        return;
    }

    float pos = static_cast<float>(axis == 0 ? Padding().left : Padding().top);
    float flexibleMultiplier = 0.0f;
    const float surplus = size - TotalPreferredSize(axis);
    if (surplus > 0.0f) {
        if (TotalFlexibleSize(axis) == 0.0f) {
            // Nobody takes up the spare room, so the whole run of children is aligned as one
            // block. The padding is taken off because StartOffset adds it again.
            pos = StartOffset(
                axis, TotalPreferredSize(axis) -
                          static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical()));
        } else if (TotalFlexibleSize(axis) > 0.0f) {
            // With 100 units to spare and flexible sizes 1 and 3, the multiplier is 25 and the
            // children gain 25 and 75.
            flexibleMultiplier = surplus / TotalFlexibleSize(axis);
        }
    }
    // Between the minimum and the preferred sizes, every child gets the same fraction of its range.
    float minMaxLerp = 0.0f;
    // The check avoids dividing by zero when the totals are equal. With a minimum total of 100, a
    // preferred total of 200 and a size of 150, the fraction is 0.5, so a child ranging from 20 to
    // 60 gets 40. Below the minimum total the fraction stays 0 and the children overflow the rect.
    if (TotalMinSize(axis) != TotalPreferredSize(axis)) {
        minMaxLerp =
            Mathf::Clamp01((size - TotalMinSize(axis)) / (TotalPreferredSize(axis) - TotalMinSize(axis)));
    }
    for (RectTransform* child : children) {
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
        ChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        const float scale = useScale ? child->LocalScale()[axis] : 1.0f;
        float childSize = Mathf::Lerp(min, preferred, minMaxLerp);
        childSize += flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize, scale);
        } else {
            const float offsetInCell = (childSize - child->SizeDelta()[axis]) * alignment;
            SetChildAlongAxisKeepSize(child, axis, pos + offsetInCell, scale);
        }
        // Moves on by the cell, not by the child's own size, so an uncontrolled child in a larger
        // cell still keeps its neighbours at a distance.
        pos += childSize * scale + spacing_;
    }
    RecordLayout();
}

void HorizontalOrVerticalLayoutGroup::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    LayoutGroup::LoadFields(fields, context);
    ReadField(fields, "spacing", spacing_, context);
    ReadField(fields, "childForceExpandWidth", childForceExpandWidth_, context);
    ReadField(fields, "childForceExpandHeight", childForceExpandHeight_, context);
    ReadField(fields, "childControlWidth", childControlWidth_, context);
    ReadField(fields, "childControlHeight", childControlHeight_, context);
    ReadField(fields, "childScaleWidth", childScaleWidth_, context);
    ReadField(fields, "childScaleHeight", childScaleHeight_, context);
    ReadField(fields, "reverseArrangement", reverseArrangement_, context);
}

}  // namespace engine

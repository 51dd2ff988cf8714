#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Transform.h"

namespace engine {

class Canvas;

// The transform of a UI object: a rectangle placed by anchors inside its parent's rectangle.
//
// Needs:   the local position follows anchors + anchoredPosition in the parent's rect, children follow a
//          parent's size change, and scripts hear OnRectTransformDimensionsChange when a size changes.
// Assumes: the anchored values are the truth; the local position (x, y) is derived from them. A script
//          that writes the local or world position moves the anchored position to match.
// How:     sizes are computed from the anchors up the parent chain on demand (GetRect is always current);
//          every setter re-applies the local position of this object, and of its children when its own
//          rect changed. Objects that were attached without a notice (Instantiate under a parent) are
//          re-applied by the canvas pass each frame and before any conversion this class offers.
//
// A root canvas drives its own rect transform: the screen size over the canvas scale, centred on the
// screen, scaled by the scale factor, so that world positions of screen-space UI are screen pixels.
class RectTransform : public Transform {
    LANEKEEP_COMPONENT(RectTransform)

public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;
    RectTransform(const RectTransform& other) = default;

    bool IsRect() const override { return true; }

    Vector2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vector2& value);
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vector2& value);
    // 0..1 inside the own rect: the point the local position stands for (and rotation turns about).
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(const Vector2& value);
    // The pivot's offset from the anchor reference point.
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(const Vector2& value);
    Vector3 AnchoredPosition3D() const;
    void SetAnchoredPosition3D(const Vector3& value);
    // The size beyond the distance between the anchors (the plain size when the anchors meet).
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& value);
    // The lower-left / upper-right corner relative to the lower-left / upper-right anchor.
    Vector2 OffsetMin() const;
    void SetOffsetMin(const Vector2& value);
    Vector2 OffsetMax() const;
    void SetOffsetMax(const Vector2& value);
    // Sets anchors, pivot, anchored position and size at once (one re-apply instead of four).
    void SetLayout(const Vector2& anchorMin, const Vector2& anchorMax, const Vector2& anchoredPosition,
                   const Vector2& sizeDelta);

    // The rect in local space: its position is the lower-left corner relative to the pivot.
    Rect GetRect() const;
    // Corners in local space / world space: bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 corners[4]) const;
    void GetWorldCorners(Vector3 corners[4]) const;

    // Makes the size along one axis `size`, whatever the anchors are.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors this rect to one parent edge, `inset` from it, with `size` along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The parent as a rect transform; null at the root or under a plain transform.
    RectTransform* ParentRectTransform() const;
    // Re-applies local positions of this object and all its descendants.
    void ForceUpdateRectTransforms();
    // Re-applies this object and its ancestors, so that its world matrix is current even when it was
    // attached without a notice since the last canvas pass.
    void EnsureCurrent() const;

    // The canvas pass: re-applies against the parent's rect (null at a root) and returns the own rect.
    Rect ApplyFromParent(const Rect* parentRect);

    // Reads "anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta" ([x, y]), and the
    // transform's "position" (only its z counts: x and y follow the anchors), "rotation" and "scale".
    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

protected:
    void OnTransformChanged() override;

private:
    friend class Canvas;

    Vector2 ComputeSize() const;
    bool ParentRect(Rect& out) const;
    Vector2 AnchorReference(const Rect& parentRect) const;
    Canvas* DrivingCanvas() const;
    void ApplySubtree(const Rect* parentRect, bool force);
    void Changed();
    void NotifyDimensionsChanged();
    // Root canvases set their screen-derived values through this.
    void DriveAsRoot(const Vector2& size, const Vector2& center, float scale);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100.0f, 100.0f};
    // The local position (x, y) as this transform last wrote or saw it; a different value means a script
    // wrote the position directly.
    Vector2 knownLocal_{};
    // The rect as last applied, to tell size changes apart.
    Rect appliedRect_{};
    bool applied_ = false;
    bool applying_ = false;
};

// The transform as a rect transform; null for a plain one or null. Transforms say what they are, so this
// needs no type test (the UI passes ask it of every object).
inline RectTransform* AsRectTransform(Transform* transform) {
    return transform != nullptr && transform->IsRect() ? static_cast<RectTransform*>(transform) : nullptr;
}
inline const RectTransform* AsRectTransform(const Transform* transform) {
    return transform != nullptr && transform->IsRect() ? static_cast<const RectTransform*>(transform)
                                                       : nullptr;
}

}  // namespace engine

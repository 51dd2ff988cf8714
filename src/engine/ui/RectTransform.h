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
//          rect changed. A rect that cannot be applied at once waits for the canvas pass: a new or copied
//          rect transform, one attached without a notice (Instantiate under a parent), one read from a
//          file, the children of a rect whose size changed while nobody walked them. Waiting rects are
//          flagged, and so is every ancestor on the way down to them, so the pass of each frame walks
//          only those paths and skips clean subtrees; any conversion this class offers first applies
//          what waits above the object.
//
// A root canvas drives its own rect transform: the screen size over the canvas scale, centred on the
// screen, scaled by the scale factor, so that world positions of screen-space UI are screen pixels.
class RectTransform : public Transform {
    LANEKEEP_COMPONENT(RectTransform)

public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() { layoutPending_ = true; }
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
    // The same as last applied inside the parent's rect (`parentRect`: null at a root or under a plain
    // transform), for passes that walk down from a root and know the parent's rect: no walk up the
    // parents. Applies first when the rect still waits for the canvas pass.
    Rect RectInParent(const Rect* parentRect);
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
    // Applies what waits on this object and its ancestors, so that its world matrix is current even when
    // it was attached without a notice since the last canvas pass.
    void EnsureCurrent() const;

    // The rect pass of the canvases over the tree of `root` (a root canvas's transform): applies every
    // rect that waits, parents before children, and skips subtrees where nothing waits. What waits under
    // an inactive object stays flagged until that object is active.
    static void ApplyPendingRects(Transform& root);

    // Reads "anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta" ([x, y]), and the
    // transform's "position" (only its z counts: x and y follow the anchors), "rotation" and "scale".
    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

protected:
    void OnTransformChanged() override;

private:
    friend class Canvas;

    // Re-applies against the parent's rect (null at a root) and returns the own rect. When the rect
    // changed, the children are flagged to follow.
    Rect ApplyFromParent(const Rect* parentRect);
    void MarkPending();
    Vector2 ComputeSize() const;
    bool ParentRect(Rect& out) const;
    Vector2 AnchorReference(const Rect& parentRect) const;
    Canvas* DrivingCanvas() const;
    void ApplySubtree(const Rect* parentRect, bool force);
    static void ApplyPendingIn(Transform& transform, const Rect* parentRect);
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

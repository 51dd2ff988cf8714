/*
 * Turns anchors, pivot, anchored position and size delta into a rect and a local position, and
 * keeps both in step with the parent's rect. Most setters end in Changed, which applies this rect
 * at once and goes on to the children only if the rect came out different. Loading just flags the
 * rect, and ApplyPendingRects or EnsureCurrent works the flags off later, parents before children.
 * Applying writes the Transform's position under the applying_ guard, by which OnTransformChanged
 * tells the layout's own writes from those of scripts.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/SceneRevision.h"
#include "engine/scene/Script.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// Compares exactly, so even a tiny difference counts as a change and reaches the children.
bool SameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

void RectTransform::SetAnchorMin(const Vector2& value) {
    anchorMin_ = value;
    Changed();
}

void RectTransform::SetAnchorMax(const Vector2& value) {
    anchorMax_ = value;
    Changed();
}

void RectTransform::SetPivot(const Vector2& value) {
    pivot_ = value;
    Changed();
}

void RectTransform::SetAnchoredPosition(const Vector2& value) {
    anchoredPosition_ = value;
    Changed();
}

Vector3 RectTransform::AnchoredPosition3D() const {
    return {anchoredPosition_.x, anchoredPosition_.y, LocalPosition().z};
}

void RectTransform::SetAnchoredPosition3D(const Vector3& value) {
    anchoredPosition_ = {value.x, value.y};
    const Vector3 local = LocalPosition();
    // Depth is no part of the anchored layout, so it goes straight to the Transform. The guard
    // keeps that write from being read back as a script's move.
    if (local.z != value.z) {
        applying_ = true;
        SetLocalPosition({local.x, local.y, value.z});
        applying_ = false;
    }
    Changed();
}

void RectTransform::SetSizeDelta(const Vector2& value) {
    sizeDelta_ = value;
    Changed();
}

// With size delta 100, pivot 0.5 and anchored position 10, the offsets are -40 here and 60 for
// OffsetMax.
Vector2 RectTransform::OffsetMin() const {
    return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_);
}

void RectTransform::SetOffsetMin(const Vector2& value) {
    const Vector2 offset = value - OffsetMin();
    // Moves the lower edges and leaves the upper ones. From offsets -40 and 60 at pivot 0.5,
    // setting -20 gives size delta 80 and anchored position 20, so OffsetMax is still 60.
    sizeDelta_ -= offset;
    anchoredPosition_ += Vector2::Scale(offset, Vector2::One() - pivot_);
    Changed();
}

Vector2 RectTransform::OffsetMax() const {
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::One() - pivot_);
}

void RectTransform::SetOffsetMax(const Vector2& value) {
    const Vector2 offset = value - OffsetMax();
    // The mirror case: the pivot point shifts by its own share of the growth, which keeps
    // OffsetMin where it was.
    sizeDelta_ += offset;
    anchoredPosition_ += Vector2::Scale(offset, pivot_);
    Changed();
}

// All four fields are stored before the single apply, so children and scripts do not see a
// half-changed layout.
void RectTransform::SetLayout(const Vector2& anchorMin, const Vector2& anchorMax,
                              const Vector2& anchoredPosition, const Vector2& sizeDelta) {
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    anchoredPosition_ = anchoredPosition;
    sizeDelta_ = sizeDelta;
    Changed();
}

// A canvas drives only a rect without a rect parent; one nested under another rect is laid out
// like any child.
Canvas* RectTransform::DrivingCanvas() const {
    if (GetGameObject() == nullptr || ParentRectTransform() != nullptr) return nullptr;
    const std::vector<Component*>& canvases = GetGameObject()->ComponentsWithRole(ComponentRole::Canvas);
    return canvases.empty() ? nullptr : static_cast<Canvas*>(canvases.front());
}

RectTransform* RectTransform::ParentRectTransform() const {
    return AsRectTransform(Parent());
}

// Recurses up to the root and works from the fields, not from appliedRect_, so the size is right
// even while a layout is pending. With a parent 800 wide, anchors 0.25 to 0.75 and size delta -20,
// the width is 380.
Vector2 RectTransform::ComputeSize() const {
    if (const RectTransform* parent = ParentRectTransform()) {
        return Vector2::Scale(parent->ComputeSize(), anchorMax_ - anchorMin_) + sizeDelta_;
    }
    // Refresh first, so that a size the canvas sets is the one returned.
    if (Canvas* canvas = DrivingCanvas()) canvas->RefreshRoot();
    // At a root the parent rect is empty: the anchors have nothing to span.
    return sizeDelta_;
}

bool RectTransform::ParentRect(Rect& out) const {
    const RectTransform* parent = ParentRectTransform();
    if (parent == nullptr) return false;
    out = parent->GetRect();
    return true;
}

// The rect is in local space with the pivot at the origin: size 100 x 50 and pivot (0.5, 0) give x
// -50 and y 0.
Rect RectTransform::GetRect() const {
    const Vector2 size = ComputeSize();
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// The point in the parent's space from which anchoredPosition_ is measured. It lies between the
// two anchors in proportion to the pivot: for a parent spanning -400 to 400, anchors 0 and 1 and
// pivot 0.25 put it at -200.
Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    const Vector2 anchor = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
    return parentRect.Position() + Vector2::Scale(parentRect.Size(), anchor);
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    const Rect r = GetRect();
    corners[0] = {r.x, r.y, 0.0f};
    corners[1] = {r.x, r.y + r.height, 0.0f};
    corners[2] = {r.x + r.width, r.y + r.height, 0.0f};
    corners[3] = {r.x + r.width, r.y, 0.0f};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    // The matrix is built from applied positions, so rects still waiting on the way up must be
    // applied before it is read.
    EnsureCurrent();
    GetLocalCorners(corners);
    const Matrix4x4 toWorld = LocalToWorldMatrix();
    for (int i = 0; i < 4; ++i)
        corners[i] = toWorld.MultiplyPoint3x4(corners[i]);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    Rect parentRect;
    const Vector2 parentSize = ParentRect(parentRect) ? parentRect.Size() : Vector2::Zero();
    // The size formula solved for the size delta: a wanted 300 in a parent of 800 with anchors 0
    // and 1 gives -500. Without a rect parent the size delta is the size itself.
    sizeDelta_[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
    Changed();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    anchorMin_[axis] = anchor;
    anchorMax_[axis] = anchor;
    sizeDelta_[axis] = size;
    // The anchored position belongs to the pivot, not to the edge, so the pivot's distance from
    // that edge is added. For the right edge, inset 10, size 100 and pivot 0.5 give -60, which
    // spans -110 to -10 from the parent's right side.
    anchoredPosition_[axis] = fromEnd ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
    Changed();
}

// Computes the rect and local position, stores them as applied and clears the pending flag. A null
// parentRect stands for a rect without a rect parent, where the anchors are ignored.
Rect RectTransform::ApplyFromParent(const Rect* parentRect) {
    Vector2 size;
    Vector2 local;
    if (parentRect != nullptr) {
        size = Vector2::Scale(parentRect->Size(), anchorMax_ - anchorMin_) + sizeDelta_;
        local = AnchorReference(*parentRect) + anchoredPosition_;
    } else {
        if (Canvas* canvas = DrivingCanvas()) canvas->RefreshRoot();
        size = sizeDelta_;
        local = anchoredPosition_;
    }
    const Vector3 current = LocalPosition();
    if (current.x != local.x || current.y != local.y) {
        applying_ = true;
        SetLocalPosition({local.x, local.y, current.z});
        applying_ = false;
    }
    // Remembered so that OnTransformChanged can recognise a later, different position as one
    // written from outside.
    knownLocal_ = local;
    layoutPending_ = false;
    const Rect rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    // A first apply counts as a change but not as a resize, so it flags the children without
    // sending a dimension notice.
    const bool changed = !applied_ || !SameRect(appliedRect_, rect);
    const bool sizeChanged =
        applied_ && (appliedRect_.width != rect.width || appliedRect_.height != rect.height);
    appliedRect_ = rect;
    applied_ = true;
    // A move alone leaves the rect equal, and the children follow it through the Transform, so
    // nothing needs flagging for it.
    if (changed) {
        SceneRevision::Bump();
        // The children's places depend on this rect: whoever applies them next (the setter that called
        // this, or the canvas pass) finds them flagged.
        bool anyChild = false;
        for (int32_t i = 0; i < ChildCount(); ++i) {
            Transform* child = GetChild(i);
            if (!child->IsRect()) continue;
            child->layoutPending_ = true;
            anyChild = true;
        }
        if (anyChild) {
            layoutPendingBelow_ = true;
            NotePendingLayout();
        }
    }
    // Comes last, once the applied state is complete, because scripts run here may read it or
    // destroy this object. Past this call only the local rect is used.
    if (sizeChanged) NotifyDimensionsChanged();
    return rect;
}

// The caller passes the parent's current rect; it is used only when this rect is flagged or was
// not applied yet.
Rect RectTransform::RectInParent(const Rect* parentRect) {
    return layoutPending_ || !applied_ ? ApplyFromParent(parentRect) : appliedRect_;
}

void RectTransform::ApplyPendingIn(Transform& transform, const Rect* parentRect) {
    const Ref<Transform> self(&transform);
    Rect rect;
    // Stays null under a plain transform, whose rect children are laid out as roots.
    const Rect* childParent = nullptr;
    if (transform.IsRect()) {
        auto& rectTransform = static_cast<RectTransform&>(transform);
        rect = rectTransform.layoutPending_ ? rectTransform.ApplyFromParent(parentRect)
                                            : rectTransform.appliedRect_;
        if (!self) return;  // a dimension notice destroyed it
        childParent = &rect;
    }
    if (!transform.layoutPendingBelow_) return;
    // Cleared before the walk, so that a flag raised by a notice during it is not wiped out
    // afterwards.
    transform.layoutPendingBelow_ = false;
    for (int32_t i = 0; i < transform.ChildCount(); ++i) {
        Transform* child = transform.GetChild(i);
        if (child->HasPendingLayout() && child->GetGameObject()->ActiveSelf()) {
            ApplyPendingIn(*child, childParent);
            if (!self) return;
        }
    }
    // Inactive children keep what waits in them, and a notice may have flagged more on the way: the flag
    // stays so that a later pass comes back.
    for (int32_t i = 0; i < transform.ChildCount(); ++i) {
        if (transform.GetChild(i)->HasPendingLayout()) {
            transform.layoutPendingBelow_ = true;
            break;
        }
    }
}

void RectTransform::ApplyPendingRects(Transform& root) {
    Rect parentRect;
    const bool hasParent = root.IsRect() && static_cast<RectTransform&>(root).ParentRect(parentRect);
    ApplyPendingIn(root, hasParent ? &parentRect : nullptr);
}

void RectTransform::MarkPending() {
    layoutPending_ = true;
    NotePendingLayout();
}

// Applies this rect and then its rect children directly, whether or not they are flagged. An
// unchanged rect ends the descent, since the children's layout depends on it, unless force is set.
void RectTransform::ApplySubtree(const Rect* parentRect, bool force) {
    // Both are read before ApplyFromParent overwrites them; they are what the early stop below
    // compares against.
    const Rect before = appliedRect_;
    const bool wasApplied = applied_;
    const Ref<RectTransform> self(this);
    const Rect rect = ApplyFromParent(parentRect);
    if (!self) return;  // a dimension notice destroyed it
    if (!force && wasApplied && SameRect(before, rect)) return;
    GameObject* owner = GetGameObject();
    if (owner == nullptr) return;
    for (int32_t i = 0; i < ChildCount(); ++i) {
        Transform* child = GetChild(i);
        if (auto* rectChild = AsRectTransform(child)) rectChild->ApplySubtree(&rect, force);
    }
}

void RectTransform::Changed() {
    // A rect that has no object yet only stores its fields.
    if (GetGameObject() == nullptr) return;
    Rect parentRect;
    const bool hasParent = ParentRect(parentRect);
    ApplySubtree(hasParent ? &parentRect : nullptr, false);
}

void RectTransform::ForceUpdateRectTransforms() {
    if (GetGameObject() == nullptr) return;
    Rect parentRect;
    const bool hasParent = ParentRect(parentRect);
    ApplySubtree(hasParent ? &parentRect : nullptr, true);
}

// Brings the applied state up to date for readers, which is why it casts away const. Only the
// chain from the highest waiting rect down to this one is applied, not its siblings.
void RectTransform::EnsureCurrent() const {
    auto* self = const_cast<RectTransform*>(this);
    RectTransform* top = self;
    for (RectTransform* t = self->ParentRectTransform(); t != nullptr; t = t->ParentRectTransform())
        top = t;
    // A root canvas follows the screen even between passes.
    if (Canvas* canvas = top->DrivingCanvas()) canvas->RefreshRoot();
    // The loop runs to the root and keeps the last match, hence the highest one. Rects below it
    // are applied even if unflagged, because a new rect above can change theirs.
    RectTransform* topPending = nullptr;
    for (RectTransform* t = self; t != nullptr; t = t->ParentRectTransform()) {
        if (t->layoutPending_) topPending = t;
    }
    if (topPending == nullptr) return;
    // From the highest rect that waits down to this one; each applies against its parent's rect.
    std::vector<RectTransform*> chain;
    for (RectTransform* t = self; t != topPending; t = t->ParentRectTransform())
        chain.push_back(t);
    chain.push_back(topPending);
    Rect parentRect;
    const bool hasParent = topPending->ParentRect(parentRect);
    const Rect* parent = hasParent ? &parentRect : nullptr;
    Rect rect;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // From the second step on, parent points at this same variable. That works because the
        // call reads the old value before the assignment replaces it.
        rect = (*it)->ApplyFromParent(parent);
        parent = &rect;
    }
}

void RectTransform::OnTransformChanged() {
    if (applying_ || GetGameObject() == nullptr) return;
    Rect parentRect;
    const bool hasParent = ParentRect(parentRect);
    const Vector3 local = LocalPosition();
    if (local.x != knownLocal_.x || local.y != knownLocal_.y) {
        // A script wrote the position: the anchored position follows it.
        const Vector2 reference = hasParent ? AnchorReference(parentRect) : Vector2::Zero();
        // The inverse of what ApplyFromParent computes: with the reference at x 100, a script
        // writing x 130 yields an anchored x of 30, and the apply below arrives at 130 again.
        anchoredPosition_ = Vector2{local.x, local.y} - reference;
        knownLocal_ = {local.x, local.y};
    }
    // Also runs when the position is as known, since the parent's rect may differ from the one
    // last applied against.
    ApplySubtree(hasParent ? &parentRect : nullptr, false);
}

void RectTransform::NotifyDimensionsChanged() {
    GameObject* owner = GetGameObject();
    if (owner == nullptr || !owner->ActiveInHierarchy()) return;
    // Handles are gathered first, because a callback may add, remove or destroy components while
    // the notices go out.
    std::vector<Ref<Script>> scripts;
    for (Component* component : owner->ComponentsWithRole(ComponentRole::Script))
        scripts.emplace_back(static_cast<Script*>(component));
    for (const Ref<Script>& ref : scripts) {
        Script* script = ref.Get();
        if (script != nullptr && script->IsActiveAndEnabled()) script->OnRectTransformDimensionsChange();
    }
}

void RectTransform::DriveAsRoot(const Vector2& size, const Vector2& center, float scale) {
    const Vector3 wantedScale{scale, scale, scale};
    // Repeating the same values ends here, with no apply, revision bump or notice.
    const bool same = anchorMin_ == Vector2::Zero() && anchorMax_ == Vector2::Zero() &&
                      pivot_ == Vector2{0.5f, 0.5f} && sizeDelta_.x == size.x && sizeDelta_.y == size.y &&
                      anchoredPosition_.x == center.x && anchoredPosition_.y == center.y &&
                      LocalScale().x == scale && LocalScale().y == scale && LocalScale().z == scale;
    if (same) return;
    anchorMin_ = Vector2::Zero();
    anchorMax_ = Vector2::Zero();
    // The pivot sits in the middle, so a size of 1920 x 1080 gives a rect from -960 to 960 and
    // from -540 to 540.
    pivot_ = {0.5f, 0.5f};
    sizeDelta_ = size;
    anchoredPosition_ = center;
    if (LocalScale().x != scale || LocalScale().y != scale || LocalScale().z != scale) {
        // Guarded so that the scale write does not start an apply of its own; the one below covers
        // all the new values.
        applying_ = true;
        SetLocalScale(wantedScale);
        applying_ = false;
    }
    ApplySubtree(nullptr, false);
}

void RectTransform::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    Transform::LoadFields(fields, context);
    ReadField(fields, "anchorMin", anchorMin_, context);
    ReadField(fields, "anchorMax", anchorMax_, context);
    ReadField(fields, "pivot", pivot_, context);
    ReadField(fields, "anchoredPosition", anchoredPosition_, context);
    ReadField(fields, "sizeDelta", sizeDelta_, context);
    const Vector3 local = LocalPosition();
    // The loaded position is taken as known, so it does not pass for a script's move; the next
    // apply replaces it with the one the anchors give.
    knownLocal_ = {local.x, local.y};
    // Makes the next apply a first one again, so the children are flagged even if the rect comes
    // out as before.
    applied_ = false;
    MarkPending();
}

}  // namespace engine

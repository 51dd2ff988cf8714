/*
 * Scrolls a content rect behind a view rect by moving the content's anchored position, driven by
 * dragging, the wheel, scrollbars and inertia. UpdateBounds measures both rects in the view's
 * local space, and CalculateOffset then tells how far the content must move back to cover the
 * view. Input handlers move the content at once; LateUpdate then eases, coasts or clamps it, and
 * informs scrollbars and listeners when something differs from the stored previous state. In the
 * layout pass SetLayoutHorizontal has to run before SetLayoutVertical, because it sizes the view
 * and caches the bar sizes that the second step reads.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiFields.h"

namespace engine {

namespace {

// Returns the referenced object if there is one, otherwise looks the path up from `from` and
// caches the result in `ref`. A failed lookup caches an empty reference, so the next call tries
// the path again.
template <class T>
T* ResolveByPath(Ref<T>& ref, const std::string& path, Transform* from) {
    if (T* found = ref.Get()) return found;
    if (path.empty() || from == nullptr) return nullptr;
    Transform* t = FindRelative(from, path);
    T* found = nullptr;
    if (t != nullptr) {
        // A transform type is cast from the transform that was found, giving null when it is of
        // another kind; other types are fetched as components of its object.
        if constexpr (std::is_base_of_v<Transform, T>) {
            found = dynamic_cast<T*>(t);
        } else {
            found = t->GetGameObject()->GetComponent<T>();
        }
    }
    ref = Ref<T>(found);
    return found;
}

Rect CenteredRect(const Vector2& center, const Vector2& size) {
    return {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
}

// Compares exactly, so in LateUpdate even the smallest move counts as a change.
bool SameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

// Copies settings, references and paths only. Velocity, drag state, measured bounds, listeners and
// scrollbar connections start fresh, as they belong to the running original. A new setting has to
// be added to this list by hand, or copies silently lose it.
ScrollRect::ScrollRect(const ScrollRect& other)
    : Script(other),
      IInitializePotentialDragHandler(other),
      IBeginDragHandler(other),
      IDragHandler(other),
      IEndDragHandler(other),
      IScrollHandler(other),
      ILayoutElement(other),
      ILayoutGroup(other),
      content_(other.content_),
      contentPath_(other.contentPath_),
      viewport_(other.viewport_),
      viewportPath_(other.viewportPath_),
      horizontalScrollbar_(other.horizontalScrollbar_),
      horizontalScrollbarPath_(other.horizontalScrollbarPath_),
      verticalScrollbar_(other.verticalScrollbar_),
      verticalScrollbarPath_(other.verticalScrollbarPath_),
      horizontal_(other.horizontal_),
      vertical_(other.vertical_),
      movementType_(other.movementType_),
      elasticity_(other.elasticity_),
      inertia_(other.inertia_),
      decelerationRate_(other.decelerationRate_),
      scrollSensitivity_(other.scrollSensitivity_),
      horizontalScrollbarVisibility_(other.horizontalScrollbarVisibility_),
      verticalScrollbarVisibility_(other.verticalScrollbarVisibility_),
      horizontalScrollbarSpacing_(other.horizontalScrollbarSpacing_),
      verticalScrollbarSpacing_(other.verticalScrollbarSpacing_) {}

RectTransform* ScrollRect::Content() const {
    return ResolveByPath(content_, contentPath_, GetTransform());
}

void ScrollRect::SetContent(RectTransform* content) {
    content_ = Ref<RectTransform>(content);
    // Without this, setting null would not last: the getter would resolve the old path again.
    contentPath_.clear();
}

RectTransform* ScrollRect::Viewport() const {
    return ResolveByPath(viewport_, viewportPath_, GetTransform());
}

void ScrollRect::SetViewport(RectTransform* viewport) {
    viewport_ = Ref<RectTransform>(viewport);
    viewportPath_.clear();
    SetDirty();
}

Scrollbar* ScrollRect::HorizontalScrollbar() const {
    return ResolveByPath(horizontalScrollbar_, horizontalScrollbarPath_, GetTransform());
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* scrollbar) {
    horizontalScrollbar_ = Ref<Scrollbar>(scrollbar);
    horizontalScrollbarPath_.clear();
    // An inactive object skips this, as OnEnable connects whatever bars are set by then.
    if (IsActiveAndEnabled()) ConnectScrollbars();
    SetDirty();
}

Scrollbar* ScrollRect::VerticalScrollbar() const {
    return ResolveByPath(verticalScrollbar_, verticalScrollbarPath_, GetTransform());
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* scrollbar) {
    verticalScrollbar_ = Ref<Scrollbar>(scrollbar);
    verticalScrollbarPath_.clear();
    if (IsActiveAndEnabled()) ConnectScrollbars();
    SetDirty();
}

void ScrollRect::SetHorizontalScrollbarVisibility(ScrollbarVisibility visibility) {
    horizontalScrollbarVisibility_ = visibility;
    SetDirty();
}

void ScrollRect::SetVerticalScrollbarVisibility(ScrollbarVisibility visibility) {
    verticalScrollbarVisibility_ = visibility;
    SetDirty();
}

void ScrollRect::SetHorizontalScrollbarSpacing(float spacing) {
    horizontalScrollbarSpacing_ = spacing;
    SetDirty();
}

void ScrollRect::SetVerticalScrollbarSpacing(float spacing) {
    verticalScrollbarSpacing_ = spacing;
    SetDirty();
}

// Requests a layout rebuild of this object. Calls made while it is inactive are dropped, which is
// why OnEnable calls this again.
void ScrollRect::SetDirty() {
    if (!IsActiveAndEnabled() || Content() == nullptr) return;
    LayoutRebuilder::MarkLayoutForRebuild(AsRectTransform(GetTransform()));
}

// Without a viewport this object's own rect is the view; the result is null if that is a plain
// transform.
RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* viewport = Viewport()) return viewport;
    return AsRectTransform(GetTransform());
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = ViewRect();
    RectTransform* content = Content();
    if (view == nullptr) return;
    // The world-to-local matrix taken further down must include rects that still wait for the
    // canvas pass.
    view->EnsureCurrent();
    viewBounds_ = view->GetRect();
    if (content == nullptr) {
        contentBounds_ = {};
        return;
    }
    Vector3 corners[4];
    content->GetWorldCorners(corners);
    const Matrix4x4 toView = view->WorldToLocalMatrix();
    // Starting from infinities lets the first corner set both limits. Taking the extremes of all
    // four corners gives an upright box even when the content is rotated or scaled relative to the
    // view.
    Vector2 lo{Mathf::kInfinity, Mathf::kInfinity};
    Vector2 hi{Mathf::kNegativeInfinity, Mathf::kNegativeInfinity};
    for (const Vector3& corner : corners) {
        const Vector3 p = toView.MultiplyPoint3x4(corner);
        lo = Vector2::Min(lo, {p.x, p.y});
        hi = Vector2::Max(hi, {p.x, p.y});
    }
    Vector2 size = hi - lo;
    Vector2 center = (lo + hi) * 0.5f;
    // Content smaller than the view behaves as if it were the view's size, resting where its pivot says.
    const Vector2 excess = viewBounds_.Size() - size;
    const Vector2 pivot = content->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        if (excess[axis] > 0.0f) {
            // Grows the box away from the pivot. Content spanning 0..80 with pivot 0 in a view 200
            // wide has an excess of 120, so the center moves from 40 to 100 and the box becomes
            // 0..200; with pivot 1 it becomes -120..80, keeping the right edge.
            center[axis] -= excess[axis] * (pivot[axis] - 0.5f);
            size[axis] = viewBounds_.Size()[axis];
        }
    }
    contentBounds_ = CenteredRect(center, size);
}

// Returns the correction that makes the content cover the view again after a move by `delta`, zero
// on an axis that needs none or does not scroll. For a view 0..100 and content 0..300, a delta of
// 20 opens a gap on the left and yields -20, while a delta of -230 leaves the content ending at 70
// and yields 30. It works on the stored bounds, so those must be measured first.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset;
    if (movementType_ == MovementType::Unrestricted) return offset;
    Vector2 min = contentBounds_.Min();
    Vector2 max = contentBounds_.Max();
    if (horizontal_) {
        min.x += delta.x;
        max.x += delta.x;
        const float maxOffset = viewBounds_.XMax() - max.x;
        const float minOffset = viewBounds_.XMin() - min.x;
        // UpdateBounds pads the content to at least the view's size, so apart from rounding only
        // one side can show a gap. The small tolerance keeps rounding from counting as one.
        if (minOffset < -0.001f) {
            offset.x = minOffset;
        } else if (maxOffset > 0.001f) {
            offset.x = maxOffset;
        }
    }
    if (vertical_) {
        min.y += delta.y;
        max.y += delta.y;
        const float maxOffset = viewBounds_.YMax() - max.y;
        const float minOffset = viewBounds_.YMin() - min.y;
        if (maxOffset > 0.001f) {
            offset.y = maxOffset;
        } else if (minOffset < -0.001f) {
            offset.y = minOffset;
        }
    }
    return offset;
}

// Tells how much of an overstretch is shown: almost all of a small one, levelling off towards the
// view size for a large one. An overstretch of 100 in a view of 200 gives (1 - 1 / 1.275) * 200,
// about 43. The sign of the input is kept, and an empty view returns zero before the division.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (Mathf::Abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           Mathf::Sign(overStretching);
}

void ScrollRect::SetContentAnchoredPosition(const Vector2& position) {
    RectTransform* content = Content();
    if (content == nullptr) return;
    Vector2 wanted = position;
    const Vector2 current = content->AnchoredPosition();
    // An axis that does not scroll keeps its current value, whatever the caller computed for it.
    if (!horizontal_) wanted.x = current.x;
    if (!vertical_) wanted.y = current.y;
    // An unchanged position skips both the re-applying setter and the new measurement.
    if (wanted.x != current.x || wanted.y != current.y) {
        content->SetAnchoredPosition(wanted);
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    // Stops coasting as soon as a left-button drag may begin, even if OnBeginDrag never follows.
    velocity_ = Vector2::Zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !IsActiveAndEnabled() || Content() == nullptr) return;
    UpdateBounds();
    pointerStartLocalCursor_ = Vector2::Zero();
    RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), eventData.position, nullptr,
                                                             pointerStartLocalCursor_);
    // OnDrag computes from this start position and start cursor instead of adding up steps, so the
    // rubber reduction of one event does not pile up in the next.
    contentStartPosition_ = Content()->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || eventData.button != InputButton::Left || !IsActiveAndEnabled() || Content() == nullptr)
        return;
    Vector2 localCursor;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), eventData.position, nullptr,
                                                                  localCursor)) {
        return;
    }
    UpdateBounds();
    Vector2 position = contentStartPosition_ + (localCursor - pointerStartLocalCursor_);
    // The bounds describe the content where it stands now, so the wanted position is passed as a
    // difference from the current one.
    const Vector2 offset = CalculateOffset(position - Content()->AnchoredPosition());
    position += offset;
    // Adding the offset has put the content exactly on the edge; Elastic then gives back the
    // softened part. With an offset of -100 in a view 200 wide, subtracting about -43 leaves the
    // content some 43 past the edge.
    if (movementType_ == MovementType::Elastic) {
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, viewBounds_.width);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, viewBounds_.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    // The velocity stays, so LateUpdate can coast on what the drag built up.
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    RectTransform* content = Content();
    if (!IsActiveAndEnabled() || content == nullptr) return;
    UpdateBounds();
    // The y sign flips, so a positive wheel step lowers the content's anchored y when the
    // sensitivity is positive.
    Vector2 delta{eventData.scrollDelta.x, -eventData.scrollDelta.y};
    // With a single scrolling axis the stronger wheel direction drives it: for vertical only, a
    // delta of (5, 1) becomes (0, 5).
    if (vertical_ && !horizontal_) {
        if (Mathf::Abs(delta.x) > Mathf::Abs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    } else if (horizontal_ && !vertical_) {
        if (Mathf::Abs(delta.y) > Mathf::Abs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    const Vector2 current = content->AnchoredPosition();
    Vector2 position = current + delta * scrollSensitivity_;
    // Only Clamped is corrected here; an Elastic overshoot stays and is eased back by LateUpdate.
    if (movementType_ == MovementType::Clamped) position += CalculateOffset(position - current);
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::LateUpdate() {
    RectTransform* content = Content();
    if (content == nullptr) return;
    UpdateBounds();
    const float dt = Time::UnscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2::Zero());
    // A zero time step skips all motion, because the drag velocity divides by it. The change check
    // and bar visibility below still run.
    if (dt > 0.0f) {
        if (!dragging_ && (offset != Vector2::Zero() || velocity_ != Vector2::Zero())) {
            Vector2 position = content->AnchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                // Each axis chooses for itself, so one can spring back while the other coasts. An
                // axis outside its edge follows the spring even when inertia is on.
                if (movementType_ == MovementType::Elastic && offset[axis] != 0.0f) {
                    float speed = velocity_[axis];
                    const float current = content->AnchoredPosition()[axis];
                    // SmoothDamp also updates `speed`, which is stored back so that the spring
                    // continues smoothly in the next frame.
                    position[axis] = Mathf::SmoothDamp(current, current + offset[axis], speed, elasticity_,
                                                       Mathf::kInfinity, dt);
                    if (Mathf::Abs(speed) < 1.0f) speed = 0.0f;
                    velocity_[axis] = speed;
                } else if (inertia_) {
                    // The rate is the share of velocity left after one second, whatever the frame
                    // rate. With a rate of 0.25 and steps of 0.5 s, each step halves the velocity:
                    // 400 becomes 200, then 100.
                    velocity_[axis] *= std::pow(decelerationRate_, dt);
                    // Decay alone would only creep towards zero, so speeds below one unit per
                    // second are cut off.
                    if (Mathf::Abs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
                    position[axis] += velocity_[axis] * dt;
                } else {
                    velocity_[axis] = 0.0f;
                }
            }
            if (movementType_ == MovementType::Clamped) {
                // Coasting may have passed an edge. The bounds still belong to the content's
                // present position, so the correction is measured from there, and the scrollbars
                // below receive this newer offset.
                offset = CalculateOffset(position - content->AnchoredPosition());
                position += offset;
            }
            SetContentAnchoredPosition(position);
        }
        if (dragging_ && inertia_) {
            const Vector2 newVelocity = (content->AnchoredPosition() - prevPosition_) / dt;
            // Blends towards this frame's speed instead of taking it outright, which evens out
            // jerky input. A step of 0.02 s weighs 0.2, so from rest a frame speed of 500 gives
            // 100.
            velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10.0f);
        }
    }
    // After OnEnable there is no previous data, so the first pass always reports to the bars and
    // listeners.
    if (!hasPrevData_ || !SameRect(viewBounds_, prevViewBounds_) ||
        !SameRect(contentBounds_, prevContentBounds_) || content->AnchoredPosition() != prevPosition_) {
        UpdateScrollbars(offset);
        onValueChanged.Raise(NormalizedPosition());
        UpdatePrevData();
    }
    UpdateScrollbarVisibility();
}

// Content smaller than the view was padded to the same size by UpdateBounds and so never counts as
// overflowing; the margin keeps rounding from showing a bar for content that just fits.
bool ScrollRect::HScrollingNeeded() const {
    return contentBounds_.width > viewBounds_.width + 0.01f;
}

bool ScrollRect::VScrollingNeeded() const {
    return contentBounds_.height > viewBounds_.height + 0.01f;
}

namespace {

// Returns whether the bar's shown state changed.
bool ShowScrollbar(Scrollbar* bar, ScrollRect::ScrollbarVisibility visibility, bool axisScrolls,
                   bool scrollingNeeded) {
    if (bar == nullptr) return false;
    // A permanent bar depends only on whether its axis may scroll; the other modes depend only on
    // whether the content overflows.
    const bool shown =
        visibility == ScrollRect::ScrollbarVisibility::Permanent ? axisScrolls : scrollingNeeded;
    GameObject* object = bar->GetGameObject();
    // Returning early keeps an unchanged bar from triggering another layout rebuild in the caller.
    if (object->ActiveSelf() == shown) return false;
    object->SetActive(shown);
    return true;
}

}  // namespace

// Both bars are updated before their results are combined; calling them inside the condition could
// skip the second one.
void ScrollRect::UpdateScrollbarVisibility() {
    const bool verticalChanged =
        ShowScrollbar(VerticalScrollbar(), verticalScrollbarVisibility_, vertical_, VScrollingNeeded());
    const bool horizontalChanged =
        ShowScrollbar(HorizontalScrollbar(), horizontalScrollbarVisibility_, horizontal_, HScrollingNeeded());
    // A bar that expands gives its room back to the view (or takes it) in the layout pass that follows.
    if ((verticalChanged && vSliderExpand_) || (horizontalChanged && hSliderExpand_)) SetDirty();
}

void ScrollRect::UpdateCachedData() {
    Scrollbar* hBar = HorizontalScrollbar();
    Scrollbar* vBar = VerticalScrollbar();
    RectTransform* hRect = hBar != nullptr ? AsRectTransform(hBar->GetTransform()) : nullptr;
    RectTransform* vRect = vBar != nullptr ? AsRectTransform(vBar->GetTransform()) : nullptr;
    const Transform* self = GetTransform();
    const RectTransform* view = ViewRect();
    // False when this object is its own view, which turns expansion off and keeps the layout pass
    // from resizing its own rect.
    const bool viewIsChild = view != nullptr && view->Parent() == self;
    // A missing bar counts as fitting, so a single bar can still expand the view.
    const bool hIsChild = hRect == nullptr || hRect->Parent() == self;
    const bool vIsChild = vRect == nullptr || vRect->Parent() == self;
    // The room for the bars is worked out by stretching the view and bars inside this object's
    // rect, which holds only if they are its direct children.
    const bool allChildren = viewIsChild && hIsChild && vIsChild;
    hSliderExpand_ = allChildren && hRect != nullptr &&
                     horizontalScrollbarVisibility_ == ScrollbarVisibility::AutoHideAndExpandViewport;
    vSliderExpand_ = allChildren && vRect != nullptr &&
                     verticalScrollbarVisibility_ == ScrollbarVisibility::AutoHideAndExpandViewport;
    hSliderHeight_ = hRect != nullptr ? hRect->GetRect().height : 0.0f;
    vSliderWidth_ = vRect != nullptr ? vRect->GetRect().width : 0.0f;
}

void ScrollRect::SetLayoutHorizontal() {
    UpdateCachedData();
    RectTransform* view = ViewRect();
    // When no bar expands, the view keeps the layout it was given.
    if (view == nullptr || (!hSliderExpand_ && !vSliderExpand_)) return;
    // Start from the view filling this object, then give up the room of each bar that will show.
    view->SetLayout({0.0f, 0.0f}, {1.0f, 1.0f}, Vector2::Zero(), Vector2::Zero());
    RectTransform* content = Content();
    if (content != nullptr) LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    UpdateBounds();
    const float vBarRoom = vSliderWidth_ + verticalScrollbarSpacing_;
    if (vSliderExpand_ && VScrollingNeeded()) {
        view->SetSizeDelta({-vBarRoom, view->SizeDelta().y});
        // A narrower view may reflow the content and change its size, so it is rebuilt and
        // measured again before the horizontal bar is decided.
        if (content != nullptr) LayoutRebuilder::ForceRebuildLayoutImmediate(content);
        UpdateBounds();
    }
    if (hSliderExpand_ && HScrollingNeeded()) {
        view->SetSizeDelta({view->SizeDelta().x, -(hSliderHeight_ + horizontalScrollbarSpacing_)});
        UpdateBounds();
    }
    // The horizontal bar's room may have made vertical scrolling necessary only now.
    if (vSliderExpand_ && VScrollingNeeded() && view->SizeDelta().x == 0.0f && view->SizeDelta().y < 0.0f)
        view->SetSizeDelta({-vBarRoom, view->SizeDelta().y});
}

void ScrollRect::SetLayoutVertical() {
    UpdateScrollbarLayout();
    // Callers such as HScrollingNeeded read the stored bounds without measuring, so these are
    // refreshed once the layout is set.
    UpdateBounds();
}

// Shortens each bar so that it ends where the other begins. The flags are crossed for that reason:
// the horizontal bar is fitted when the vertical one expands, and the other way round.
void ScrollRect::UpdateScrollbarLayout() {
    if (Scrollbar* hBar = HorizontalScrollbar(); vSliderExpand_ && hBar != nullptr) {
        if (RectTransform* rect = AsRectTransform(hBar->GetTransform())) {
            rect->SetAnchorMin({0.0f, rect->AnchorMin().y});
            rect->SetAnchorMax({1.0f, rect->AnchorMax().y});
            rect->SetAnchoredPosition({0.0f, rect->AnchoredPosition().y});
            // With anchors at 0 and 1 the size delta is the difference from the parent's width. A
            // vertical bar 20 wide with spacing 2 gives -22; without vertical overflow the bar
            // takes the full width.
            const float width = VScrollingNeeded() ? -(vSliderWidth_ + verticalScrollbarSpacing_) : 0.0f;
            rect->SetSizeDelta({width, rect->SizeDelta().y});
        }
    }
    if (Scrollbar* vBar = VerticalScrollbar(); hSliderExpand_ && vBar != nullptr) {
        if (RectTransform* rect = AsRectTransform(vBar->GetTransform())) {
            // The vertical bar is fitted the same way, stretching along y while its horizontal
            // placement and width stay as they are.
            rect->SetAnchorMin({rect->AnchorMin().x, 0.0f});
            rect->SetAnchorMax({rect->AnchorMax().x, 1.0f});
            rect->SetAnchoredPosition({rect->AnchoredPosition().x, 0.0f});
            const float height = HScrollingNeeded() ? -(hSliderHeight_ + horizontalScrollbarSpacing_) : 0.0f;
            rect->SetSizeDelta({rect->SizeDelta().x, height});
        }
    }
}

// LateUpdate also uses the stored position as the starting point of the drag velocity, so this has
// to run after that velocity was taken.
void ScrollRect::UpdatePrevData() {
    if (RectTransform* content = Content()) prevPosition_ = content->AnchoredPosition();
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    hasPrevData_ = true;
}

void ScrollRect::UpdateScrollbars(const Vector2& offset) {
    if (Scrollbar* bar = HorizontalScrollbar()) {
        // The handle shows the visible share of the content and shrinks while overstretched: a
        // view of 200 over content of 800 gives 0.25, and 40 past the edge it gives 0.2. Empty
        // content fills the bar instead of dividing by zero.
        bar->SetSize(contentBounds_.width > 0.0f
                         ? Mathf::Clamp01((viewBounds_.width - Mathf::Abs(offset.x)) / contentBounds_.width)
                         : 1.0f);
        // A change notice from the bar here would return through ConnectScrollbars into
        // SetNormalizedPositionOnAxis, which can zero the velocity in the middle of coasting.
        bar->SetValueWithoutNotify(HorizontalNormalizedPosition());
    }
    if (Scrollbar* bar = VerticalScrollbar()) {
        bar->SetSize(contentBounds_.height > 0.0f
                         ? Mathf::Clamp01((viewBounds_.height - Mathf::Abs(offset.y)) / contentBounds_.height)
                         : 1.0f);
        bar->SetValueWithoutNotify(VerticalNormalizedPosition());
    }
}

Vector2 ScrollRect::NormalizedPosition() {
    return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()};
}

void ScrollRect::SetNormalizedPosition(const Vector2& position) {
    SetNormalizedPositionOnAxis(position.x, 0);
    SetNormalizedPositionOnAxis(position.y, 1);
}

float ScrollRect::HorizontalNormalizedPosition() {
    UpdateBounds();
    // Without hidden width there is nothing to divide by, so the answer is one end or the other.
    if (contentBounds_.width <= viewBounds_.width ||
        Mathf::Approximately(contentBounds_.width, viewBounds_.width))
        return viewBounds_.XMin() > contentBounds_.XMin() ? 1.0f : 0.0f;
    // A view 0..100 over content -50..250 gives 50 / 200 = 0.25. The result is not clamped, so
    // overstretched content can go below 0 or above 1.
    return (viewBounds_.XMin() - contentBounds_.XMin()) / (contentBounds_.width - viewBounds_.width);
}

// Zero means the content's bottom edge is at the view's bottom, one means the tops meet.
float ScrollRect::VerticalNormalizedPosition() {
    UpdateBounds();
    if (contentBounds_.height <= viewBounds_.height ||
        Mathf::Approximately(contentBounds_.height, viewBounds_.height))
        return viewBounds_.YMin() > contentBounds_.YMin() ? 1.0f : 0.0f;
    return (viewBounds_.YMin() - contentBounds_.YMin()) / (contentBounds_.height - viewBounds_.height);
}

// The inverse of the two getters above. It writes to the content directly, so it also moves an
// axis that is locked for dragging and the wheel.
void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
    RectTransform* content = Content();
    if (content == nullptr) return;
    UpdateBounds();
    const float hidden = contentBounds_.Size()[axis] - viewBounds_.Size()[axis];
    // With 200 hidden and the view starting at 0, a value of 0.25 wants the content to start at
    // -50; the anchored position then shifts by the difference from where it starts now.
    const float wantedMin = viewBounds_.Min()[axis] - value * hidden;
    Vector2 anchored = content->AnchoredPosition();
    const float target = anchored[axis] + wantedMin - contentBounds_.Min()[axis];
    // Differences this small are ignored, so setting the value the content already has does not
    // stop its motion.
    if (Mathf::Abs(anchored[axis] - target) > 0.01f) {
        anchored[axis] = target;
        content->SetAnchoredPosition(anchored);
        // Otherwise inertia would carry the content away from the position just set.
        velocity_[axis] = 0.0f;
        UpdateBounds();
    }
}

void ScrollRect::ConnectScrollbars() {
    // Dropping the old connections first keeps a replaced bar from still driving this object, and
    // repeated calls from adding a second handler.
    horizontalConnection_.Disconnect();
    verticalConnection_.Disconnect();
    // The handlers hold a reference and check it on each call instead of capturing `this`, since a
    // bar may outlive this object.
    const Ref<ScrollRect> self(this);
    if (Scrollbar* bar = HorizontalScrollbar()) {
        horizontalConnection_ = bar->onValueChanged.Add([self](float value) {
            if (ScrollRect* s = self.Get()) s->SetHorizontalNormalizedPosition(value);
        });
    }
    if (Scrollbar* bar = VerticalScrollbar()) {
        verticalConnection_ = bar->onValueChanged.Add([self](float value) {
            if (ScrollRect* s = self.Get()) s->SetVerticalNormalizedPosition(value);
        });
    }
}

void ScrollRect::OnEnable() {
    ConnectScrollbars();
    // Anything may have moved while disabled, so the next LateUpdate has to report afresh.
    hasPrevData_ = false;
    SetDirty();
}

void ScrollRect::OnDisable() {
    horizontalConnection_.Disconnect();
    verticalConnection_.Disconnect();
    dragging_ = false;
    velocity_ = Vector2::Zero();
    // With both flags cleared, UpdateScrollbarLayout leaves the bars alone until UpdateCachedData
    // decides again.
    hSliderExpand_ = false;
    vSliderExpand_ = false;
    // Marks the rebuild directly because SetDirty does nothing once this object counts as
    // inactive.
    if (auto* rect = AsRectTransform(GetTransform())) LayoutRebuilder::MarkLayoutForRebuild(rect);
}

// Redirects the references through `remap`. A new reference member has to be added here, or it
// would keep its old target.
void ScrollRect::RemapReferences(const RefRemap& remap) {
    remap.Apply(content_);
    remap.Apply(viewport_);
    remap.Apply(horizontalScrollbar_);
    remap.Apply(verticalScrollbar_);
}

void ScrollRect::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    ReadEnabledField(fields, *this, context);
    // A new path must drop the cached reference, or ResolveByPath would go on returning the old
    // object. The lookup waits for the first getter call, so the target need not exist while
    // loading.
    if (ReadField(fields, "content", contentPath_, context)) content_.Reset();
    if (ReadField(fields, "viewport", viewportPath_, context)) viewport_.Reset();
    if (ReadField(fields, "horizontalScrollbar", horizontalScrollbarPath_, context))
        horizontalScrollbar_.Reset();
    if (ReadField(fields, "verticalScrollbar", verticalScrollbarPath_, context)) verticalScrollbar_.Reset();
    ReadField(fields, "horizontal", horizontal_, context);
    ReadField(fields, "vertical", vertical_, context);
    ReadEnumField(fields, "movementType", movementType_,
                  {{"Unrestricted", MovementType::Unrestricted},
                   {"Elastic", MovementType::Elastic},
                   {"Clamped", MovementType::Clamped}},
                  context);
    ReadField(fields, "elasticity", elasticity_, context);
    ReadField(fields, "inertia", inertia_, context);
    ReadField(fields, "decelerationRate", decelerationRate_, context);
    ReadField(fields, "scrollSensitivity", scrollSensitivity_, context);
    const std::initializer_list<std::pair<std::string_view, ScrollbarVisibility>> visibilities = {
        {"Permanent", ScrollbarVisibility::Permanent},
        {"AutoHide", ScrollbarVisibility::AutoHide},
        {"AutoHideAndExpandViewport", ScrollbarVisibility::AutoHideAndExpandViewport}};
    ReadEnumField(fields, "horizontalScrollbarVisibility", horizontalScrollbarVisibility_, visibilities,
                  context);
    ReadEnumField(fields, "verticalScrollbarVisibility", verticalScrollbarVisibility_, visibilities, context);
    ReadField(fields, "horizontalScrollbarSpacing", horizontalScrollbarSpacing_, context);
    ReadField(fields, "verticalScrollbarSpacing", verticalScrollbarSpacing_, context);
}

}  // namespace engine

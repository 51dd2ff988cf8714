#pragma once

#include <string>

#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/core/Vector2.h"
#include "engine/scene/Script.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

class RectTransform;
class Scrollbar;

// A view that scrolls its content by dragging or with the mouse wheel: the content moves inside the viewport
// (its own rect unless one is set), keeps moving after a release (inertia, slowed by decelerationRate per
// second) and is held inside the viewport: springing back (Elastic), stopped at the edge (Clamped) or not at
// all (Unrestricted). Game scroll views (smoothed, looping) subclass it and override the drag handlers or
// SetContentAnchoredPosition.
//
// The wheel moves the content by its delta times scrollSensitivity, y negated (turning the wheel away
// from the user brings the content down, showing what lies above); a view that scrolls on one axis only
// takes the wheel's larger component on that axis. Clamped content stops at the edge; elastic content
// may overshoot and springs back after.
//
// Bounds are kept in the viewport's local space; a content smaller than the viewport counts as the
// viewport's size, so it rests where its pivot puts it. Movement runs in LateUpdate on unscaled time.
//
// Each scrollbar is shown always (Permanent, while its axis scrolls at all) or only while its content
// is larger than the view (AutoHide). AutoHideAndExpandViewport also lets the view take the bar's place
// while the bar is hidden: the view, stretched over this object, gives up the bar's width (height) plus
// the spacing only while scrolling is needed, and the other bar is shortened so the two do not cross.
// That needs the viewport and both scrollbars to be direct children of this object; otherwise the bars
// only hide. The view is the layout group of those children and has no size opinion of its own.
class ScrollRect : public Script,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler,
                   public ILayoutElement,
                   public ILayoutGroup {
    LANEKEEP_COMPONENT(ScrollRect)

public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    enum class ScrollbarVisibility { Permanent, AutoHide, AutoHideAndExpandViewport };

    ScrollRect() = default;
    // A copy has no listeners.
    ScrollRect(const ScrollRect& other);

    RectTransform* Content() const;
    void SetContent(RectTransform* content);
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport);
    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool value) { horizontal_ = value; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool value) { vertical_ = value; }
    MovementType GetMovementType() const { return movementType_; }
    void SetMovementType(MovementType type) { movementType_ = type; }
    // The spring's smooth time (seconds) when elastic content is out of bounds.
    float Elasticity() const { return elasticity_; }
    void SetElasticity(float seconds) { elasticity_ = seconds; }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool value) { inertia_ = value; }
    // The fraction of the velocity kept after one second.
    float DecelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float rate) { decelerationRate_ = rate; }
    // Content units moved per wheel unit.
    float ScrollSensitivity() const { return scrollSensitivity_; }
    void SetScrollSensitivity(float value) { scrollSensitivity_ = value; }
    Vector2 Velocity() const { return velocity_; }
    void SetVelocity(const Vector2& velocity) { velocity_ = velocity; }
    void StopMovement() { velocity_ = Vector2::Zero(); }
    bool IsDragging() const { return dragging_; }

    Scrollbar* HorizontalScrollbar() const;
    void SetHorizontalScrollbar(Scrollbar* scrollbar);
    Scrollbar* VerticalScrollbar() const;
    void SetVerticalScrollbar(Scrollbar* scrollbar);
    ScrollbarVisibility HorizontalScrollbarVisibility() const { return horizontalScrollbarVisibility_; }
    void SetHorizontalScrollbarVisibility(ScrollbarVisibility visibility);
    ScrollbarVisibility VerticalScrollbarVisibility() const { return verticalScrollbarVisibility_; }
    void SetVerticalScrollbarVisibility(ScrollbarVisibility visibility);
    // The gap left between the view and an expanding scrollbar.
    float HorizontalScrollbarSpacing() const { return horizontalScrollbarSpacing_; }
    void SetHorizontalScrollbarSpacing(float spacing);
    float VerticalScrollbarSpacing() const { return verticalScrollbarSpacing_; }
    void SetVerticalScrollbarSpacing(float spacing);

    // 0..1 per axis: 0 shows the content's left (bottom) edge, 1 its right (top) edge.
    Vector2 NormalizedPosition();
    void SetNormalizedPosition(const Vector2& position);
    float HorizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 0); }
    float VerticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 1); }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    // No opinion on any size: the view takes no part in its parent's sizing.
    float MinWidth() const override { return -1.0f; }
    float PreferredWidth() const override { return -1.0f; }
    float FlexibleWidth() const override { return -1.0f; }
    float MinHeight() const override { return -1.0f; }
    float PreferredHeight() const override { return -1.0f; }
    float FlexibleHeight() const override { return -1.0f; }
    int32_t LayoutPriority() const override { return -1; }
    // Sizes the viewport around expanding scrollbars (horizontal pass), then fits the scrollbars beside
    // each other (vertical pass).
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override { SetDirty(); }
    void RemapReferences(const RefRemap& remap) override;
    // "content", "viewport", "horizontalScrollbar", "verticalScrollbar" (paths from this object),
    // "horizontal", "vertical", "movementType" ("Unrestricted", "Elastic", "Clamped"), "elasticity",
    // "inertia", "decelerationRate", "scrollSensitivity", "horizontalScrollbarVisibility" and
    // "verticalScrollbarVisibility" ("Permanent", "AutoHide", "AutoHideAndExpandViewport"),
    // "horizontalScrollbarSpacing", "verticalScrollbarSpacing".
    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

    // Raised with the normalized position whenever the content moved or either bounds changed.
    Signal<Vector2> onValueChanged;

protected:
    // Moves the content (on the scrolling axes only) and refreshes the bounds.
    virtual void SetContentAnchoredPosition(const Vector2& position);
    void UpdateBounds();
    // How far the content must move so that, moved by `delta` first, it is back inside the viewport.
    Vector2 CalculateOffset(const Vector2& delta) const;
    // The dragged distance shown for `overStretching` past the edge of a view `viewSize` long.
    static float RubberDelta(float overStretching, float viewSize);
    void SetNormalizedPositionOnAxis(float value, int axis);
    RectTransform* ViewRect() const;
    const Rect& ViewBounds() const { return viewBounds_; }
    const Rect& ContentBounds() const { return contentBounds_; }
    // The content is larger than the view on that axis (by more than a hundredth of a unit).
    bool HScrollingNeeded() const;
    bool VScrollingNeeded() const;
    // Shows or hides each scrollbar by its visibility; the last step of every LateUpdate.
    void UpdateScrollbarVisibility();
    // Queues this view's layout (viewport and scrollbars) for the next layout pass, while it has content.
    void SetDirty();

    Vector2 pointerStartLocalCursor_;
    Vector2 contentStartPosition_;
    bool dragging_ = false;

private:
    void UpdateScrollbars(const Vector2& offset);
    void UpdatePrevData();
    void ConnectScrollbars();
    // Which scrollbars expand, and how much room they take; read at the start of each layout pass.
    void UpdateCachedData();
    void UpdateScrollbarLayout();

    mutable Ref<RectTransform> content_;
    std::string contentPath_;
    mutable Ref<RectTransform> viewport_;
    std::string viewportPath_;
    mutable Ref<Scrollbar> horizontalScrollbar_;
    std::string horizontalScrollbarPath_;
    mutable Ref<Scrollbar> verticalScrollbar_;
    std::string verticalScrollbarPath_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float scrollSensitivity_ = 1.0f;
    ScrollbarVisibility horizontalScrollbarVisibility_ = ScrollbarVisibility::Permanent;
    ScrollbarVisibility verticalScrollbarVisibility_ = ScrollbarVisibility::Permanent;
    float horizontalScrollbarSpacing_ = 0.0f;
    float verticalScrollbarSpacing_ = 0.0f;
    Vector2 velocity_;

    bool hSliderExpand_ = false;
    bool vSliderExpand_ = false;
    float hSliderHeight_ = 0.0f;
    float vSliderWidth_ = 0.0f;

    Rect viewBounds_;
    Rect contentBounds_;
    Rect prevViewBounds_;
    Rect prevContentBounds_;
    Vector2 prevPosition_;
    bool hasPrevData_ = false;
    ScopedConnection horizontalConnection_;
    ScopedConnection verticalConnection_;
};

}  // namespace engine

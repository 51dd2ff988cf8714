/*
 * Turns a value and a size into anchors for the handle, and turns drags of the handle back into a
 * value. Callers and drags both change the value through Set, which clamps, snaps, redraws and
 * then notifies, while a change of size or direction only redraws. Loaded fields are written
 * directly, and OnEnable places the handle from them. OnDrag depends on the grab offset that
 * OnBeginDrag stored for the same drag.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiFields.h"

namespace engine {

Scrollbar::Scrollbar(const Scrollbar& other)
    : Selectable(other),
      IInitializePotentialDragHandler(other),
      IBeginDragHandler(other),
      IDragHandler(other),
      handle_(other.handle_),
      handlePath_(other.handlePath_),
      direction_(other.direction_),
      value_(other.value_),
      size_(other.size_),
      numberOfSteps_(other.numberOfSteps_) {}

// The stored reference wins, and the path is searched only when it yields nothing. A failed search
// stores null, so the next call searches again.
RectTransform* Scrollbar::HandleRect() const {
    if (RectTransform* handle = handle_.Get()) return handle;
    if (handlePath_.empty() || GetTransform() == nullptr) return nullptr;
    auto* handle = dynamic_cast<RectTransform*>(FindRelative(GetTransform(), handlePath_));
    handle_ = Ref<RectTransform>(handle);
    return handle;
}

void Scrollbar::SetHandleRect(RectTransform* handle) {
    handle_ = Ref<RectTransform>(handle);
    // With the old path left in place, passing null would make UpdateVisuals find the previous
    // handle again.
    handlePath_.clear();
    UpdateVisuals();
}

void Scrollbar::SetDirection(Direction direction) {
    direction_ = direction;
    UpdateVisuals();
}

void Scrollbar::SetSize(float size) {
    const float clamped = Mathf::Clamp01(size);
    if (clamped == size_) return;
    size_ = clamped;
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int32_t steps) {
    numberOfSteps_ = steps < 0 ? 0 : steps;
    // Moves the current value onto the new stops and notifies if that changed it: 0.3 with 5 steps
    // becomes 0.25.
    Set(value_, true);
}

int Scrollbar::Axis() const {
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
}

bool Scrollbar::Reversed() const {
    return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
}

void Scrollbar::Set(float value, bool sendCallback) {
    float wanted = Mathf::Clamp01(value);
    if (numberOfSteps_ > 1) {
        const auto steps = static_cast<float>(numberOfSteps_ - 1);
        // N stops have N - 1 gaps between them, so both 0 and 1 are stops. In the default rounding
        // mode a tie goes to the even stop: with 3 steps, 0.25 gives 0.5 and snaps to 0.
        wanted = std::nearbyint(wanted * steps) / steps;
    }
    // Also ends the recursion when a listener writes the same value back.
    if (wanted == value_) return;
    value_ = wanted;
    UpdateVisuals();
    if (sendCallback) onValueChanged.Raise(value_);
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = HandleRect();
    if (handle == nullptr) return;
    Vector2 anchorMin = Vector2::Zero();
    Vector2 anchorMax = Vector2::One();
    // The handle travels only over the part of the bar it does not cover: value 0.5 with size 0.2
    // gives movement 0.4 and anchors 0.4 to 0.6. Reversed, value 0.25 gives movement 0.2 and
    // anchors 0.6 to 0.8.
    const float movement = Mathf::Clamp01(value_) * (1.0f - size_);
    const int axis = Axis();
    if (Reversed()) {
        anchorMin[axis] = 1.0f - movement - size_;
        anchorMax[axis] = 1.0f - movement;
    } else {
        anchorMin[axis] = movement;
        anchorMax[axis] = movement + size_;
    }
    handle->SetLayout(anchorMin, anchorMax, handle->AnchoredPosition(), handle->SizeDelta());
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !IsInteractable()) return;
    // Cleared first so that a press beside the handle does not reuse an earlier grab offset; the
    // handle then centres on the pointer.
    dragOffset_ = Vector2::Zero();
    RectTransform* handle = HandleRect();
    if (handle == nullptr) return;
    Vector2 local;
    if (RectTransformUtility::RectangleContainsScreenPoint(handle, eventData.position, nullptr) &&
        RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, eventData.position, nullptr,
                                                                 local)) {
        dragOffset_ = local - handle->GetRect().Center();
    }
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    RectTransform* handle = HandleRect();
    RectTransform* container = handle != nullptr ? handle->ParentRectTransform() : nullptr;
    if (container == nullptr) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(container, eventData.position, nullptr,
                                                                  local))
        return;
    const Rect containerRect = container->GetRect();
    // The handle's lower corner measured from the container's. Its size less its size delta is the
    // span between its anchors, and half of that leads from centre to corner. In a container 100
    // long with size 0.2 and no offsets, a pointer at 50 gives 40, and 40 of the remaining 80 is
    // value 0.5.
    const Vector2 corner = local - dragOffset_ - containerRect.Position() -
                           (handle->GetRect().Size() - handle->SizeDelta()) * 0.5f;
    const int axis = Axis();
    const float remaining = containerRect.Size()[axis] * (1.0f - size_);
    // A handle that fills the bar has no room to travel, and dividing by zero must be avoided.
    if (remaining <= 0.0f) return;
    const float along = corner[axis] / remaining;
    SetValue(Reversed() ? 1.0f - along : along);
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Scrollbar::RemapReferences(const RefRemap& remap) {
    Selectable::RemapReferences(remap);
    remap.Apply(handle_);
}

void Scrollbar::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    Selectable::LoadFields(fields, context);
    // A new path must drop the stored handle, or HandleRect would go on returning the old one.
    if (ReadField(fields, "handleRect", handlePath_, context)) handle_.Reset();
    ReadEnumField(fields, "direction", direction_,
                  {{"LeftToRight", Direction::LeftToRight},
                   {"RightToLeft", Direction::RightToLeft},
                   {"BottomToTop", Direction::BottomToTop},
                   {"TopToBottom", Direction::TopToBottom}},
                  context);
    if (ReadField(fields, "value", value_, context)) value_ = Mathf::Clamp01(value_);
    if (ReadField(fields, "size", size_, context)) size_ = Mathf::Clamp01(size_);
    ReadField(fields, "numberOfSteps", numberOfSteps_, context);
}

}  // namespace engine

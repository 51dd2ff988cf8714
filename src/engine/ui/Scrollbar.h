#pragma once

#include <string>

#include "engine/core/Signal.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

// A bar with a handle that shows and sets a value 0..1; `size` is the handle's share of the bar. The
// handle's anchors are set from the value, so the handle rect should have zero offsets inside its
// parent (the sliding area). Dragging the handle sets the value.
class Scrollbar : public Selectable,
                  public IInitializePotentialDragHandler,
                  public IBeginDragHandler,
                  public IDragHandler {
    LANEKEEP_COMPONENT(Scrollbar)

public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Scrollbar() = default;
    // A copy has no listeners.
    Scrollbar(const Scrollbar& other);

    RectTransform* HandleRect() const;
    void SetHandleRect(RectTransform* handle);
    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction direction);
    float Value() const { return value_; }
    // Clamped to 0..1 (and snapped to the steps); raises onValueChanged when it changed.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float Size() const { return size_; }
    void SetSize(float size);
    // More than one step snaps the value to that many evenly spaced stops.
    int32_t NumberOfSteps() const { return numberOfSteps_; }
    void SetNumberOfSteps(int32_t steps);

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

    void OnEnable() override;
    void RemapReferences(const RefRemap& remap) override;
    // "handleRect" (a path from this object), "direction" ("LeftToRight", "RightToLeft", "BottomToTop",
    // "TopToBottom"), "value", "size", "numberOfSteps", and the selectable's.
    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

    // Raised with the new value.
    Signal<float> onValueChanged;

private:
    void Set(float value, bool sendCallback);
    void UpdateVisuals();
    int Axis() const;
    bool Reversed() const;

    mutable Ref<RectTransform> handle_;
    std::string handlePath_;
    Direction direction_ = Direction::LeftToRight;
    float value_ = 0.0f;
    float size_ = 0.2f;
    int32_t numberOfSteps_ = 0;
    Vector2 dragOffset_;
};

}  // namespace engine

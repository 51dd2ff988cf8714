#pragma once

#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A control that raises onClick when clicked while interactable.
class Button : public Selectable, public IPointerClickHandler {
    LANEKEEP_COMPONENT(Button)

public:
    Button() = default;
    // A copy has no listeners: listeners are added by code, never by files.
    Button(const Button& other) : Selectable(other), IPointerClickHandler(other) {}

    // Raises onClick as a click would (when active and interactable).
    void Press();

    void OnPointerClick(PointerEventData& eventData) override;

    // Raised on every click.
    Signal<> onClick;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"

namespace engine {

class GameObject;

// One graphic under a screen point, as the event system's raycast found it.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Component> graphic;
    Vector2 screenPosition;
    int32_t sortingOrder = 0;
    // The graphic's place in draw order: higher draws (and is hit) on top.
    int32_t depth = 0;

    bool IsValid() const { return static_cast<bool>(gameObject); }
};

enum class InputButton { Left, Right, Middle };

// The pointer as the event system tracks it between events: where it is and was pressed, what it
// entered, pressed and drags. Objects are held as handles: any of them may die between two events.
class PointerEventData {
public:
    int32_t pointerId = -1;
    InputButton button = InputButton::Left;
    Vector2 position;
    // Movement since the previous event.
    Vector2 delta;
    // The wheel's turn for a scroll event (see InputEvent::delta); zero for every other event.
    Vector2 scrollDelta;
    Vector2 pressPosition;
    float clickTime = 0.0f;
    int32_t clickCount = 0;
    bool dragging = false;
    bool eligibleForClick = false;
    // A drag begins once the pointer is this far from where it was pressed (unless the potential-drag
    // handler turns it off).
    bool useDragThreshold = true;

    // The object the pointer is over (the lowest of the hovered chain).
    Ref<GameObject> pointerEnter;
    // The object that took the press (its down or click handler).
    Ref<GameObject> pointerPress;
    // The object hit when pressed, handler or not.
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> lastPress;
    // The object that receives the drag.
    Ref<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // Every object that got an enter and has not had its exit yet.
    std::vector<Ref<GameObject>> hovered;

    bool Used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }
    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0.0f; }

private:
    bool used_ = false;
};

}  // namespace engine

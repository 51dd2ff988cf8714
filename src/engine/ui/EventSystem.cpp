/*
 * Turns pointer events into calls on the handler interfaces of UI objects, with one
 * PointerEventData holding the pointer's state between events. Process first moves the pointer,
 * which raycasts and updates the hovered chain, and then starts or ends a press; movement during a
 * press can become a drag. Press records the pressed and the draggable object, Drag and Release
 * act on those records, and CancelPress drops them without a click. Handlers run in the middle of
 * these steps and may change the scene, so the tracked targets are held as Ref handles. The wheel
 * is handled apart, on a copy of the state.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasTraversal.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/RaycastFilter.h"

namespace engine {

namespace {

// Returns the slot by reference, so the constructor and destructor can write through the same
// function that Current reads.
EventSystem*& CurrentSlot() {
    static EventSystem* current = nullptr;
    return current;
}

// Two presses on the same object this close together count as a double click.
constexpr float kMultiClickSeconds = 0.3f;

// The object must not be null; the result is null at the top of the hierarchy.
GameObject* ParentObject(const GameObject* object) {
    const Transform* parent = object->GetTransform()->Parent();
    return parent != nullptr ? parent->GetGameObject() : nullptr;
}

// Finds the nearest object that is at or above both arguments. An object counts as its own
// ancestor, so a parent and its child give the parent. A null argument or two separate hierarchies
// give null.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    for (GameObject* x = a; x != nullptr; x = ParentObject(x)) {
        for (GameObject* y = b; y != nullptr; y = ParentObject(y)) {
            if (x == y) return x;
        }
    }
    return nullptr;
}

}  // namespace

EventSystem* EventSystem::Current() {
    return CurrentSlot();
}

EventSystem::EventSystem() {
    CurrentSlot() = this;
}

EventSystem::~EventSystem() {
    // A system made later may have taken the slot; destroying the older one must then leave the
    // newer one current.
    if (CurrentSlot() == this) CurrentSlot() = nullptr;
}

void EventSystem::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    if (!enabled) CancelPress();
    enabled_ = enabled;
}

GameObject* EventSystem::CurrentSelectedGameObject() const {
    return selected_.Get();
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    // Only the handle changes here: no handler is called for the old or the new selection.
    selected_ = Ref<GameObject>(object);
}

void EventSystem::Advance() {
    if (!enabled_) return;
    // The raycasts read what the last frame's layout step laid out, brought up to date when test code or
    // a scene load changed something since (CurrentUiDrawItems).
    const std::vector<InputEvent> events = Input::FrameEvents();
    // Events of other kinds are passed over. Process checks enabled_ again for each event, so a
    // handler that disables the system also stops the rest of this frame's events.
    for (const InputEvent& event : events) {
        if (event.kind != InputEvent::Kind::PointerDown && event.kind != InputEvent::Kind::PointerUp &&
            event.kind != InputEvent::Kind::PointerMove && event.kind != InputEvent::Kind::Scroll) {
            continue;
        }
        Process(event);
    }
}

void EventSystem::Process(const InputEvent& event) {
    if (!enabled_) return;
    pointer_.Reset();
    switch (event.kind) {
        case InputEvent::Kind::PointerMove:
            MoveTo(event.position);
            break;
        case InputEvent::Kind::PointerDown:
            // This has to come before MoveTo, otherwise the jump to the new position would be
            // delivered as a drag of the old press.
            if (pressed_) Release();  // a down without its up: end the old press first
            MoveTo(event.position);
            pointer_.delta = Vector2::Zero();
            Press();
            break;
        case InputEvent::Kind::PointerUp:
            // Moving first gives a running drag its last step and refreshes the raycast that
            // Release compares with the pressed object.
            MoveTo(event.position);
            if (pressed_) Release();
            break;
        case InputEvent::Kind::Scroll:
            Scroll(event);
            break;
        default:
            break;
    }
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPoint) const {
    std::vector<RaycastResult> results;
    const std::vector<UiDrawItem>& items = CurrentUiDrawItems();
    // The items are in draw order, so walking from the back yields the topmost first. The
    // decrement sits in the condition because i is unsigned and could not go below zero.
    for (size_t i = items.size(); i-- > 0;) {
        const UiDrawItem& item = items[i];
        if (!item.graphic->RaycastTarget() || !item.blocksRaycasts) continue;
        if (!HitsUiItem(item, screenPoint)) continue;
        if (!PassesRaycastFilters(item.graphic->GetGameObject(), screenPoint, item.context.camera)) continue;
        RaycastResult result;
        result.gameObject = Ref<GameObject>(item.graphic->GetGameObject());
        result.graphic = Ref<Component>(item.graphic);
        result.screenPosition = screenPoint;
        result.sortingOrder = item.sortingOrder;
        // The depth is the index in the draw list, so a larger value lies further on top.
        result.depth = static_cast<int32_t>(i);
        results.push_back(result);
    }
    return results;
}

// Applies the same tests as RaycastAll but stops at the first hit. The two must stay in step, or
// hover and press would disagree with what RaycastAll reports. With no hit the result is empty.
RaycastResult EventSystem::RaycastTop(const Vector2& screenPoint) const {
    const std::vector<UiDrawItem>& items = CurrentUiDrawItems();
    for (size_t i = items.size(); i-- > 0;) {
        const UiDrawItem& item = items[i];
        if (!item.graphic->RaycastTarget() || !item.blocksRaycasts || !HitsUiItem(item, screenPoint))
            continue;
        if (!PassesRaycastFilters(item.graphic->GetGameObject(), screenPoint, item.context.camera)) continue;
        RaycastResult result;
        result.gameObject = Ref<GameObject>(item.graphic->GetGameObject());
        result.graphic = Ref<Component>(item.graphic);
        result.screenPosition = screenPoint;
        result.sortingOrder = item.sortingOrder;
        result.depth = static_cast<int32_t>(i);
        return result;
    }
    return {};
}

bool EventSystem::IsPointerOverGameObject() const {
    // Answers from the last move, press or release without a new raycast; a wheel event does not
    // change it.
    return static_cast<bool>(pointer_.pointerEnter);
}

void EventSystem::MoveTo(const Vector2& position) {
    // The delta needs the old position, so it is taken before the position is overwritten.
    pointer_.delta = position - pointer_.position;
    pointer_.position = position;
    pointer_.pointerCurrentRaycast = RaycastTop(position);
    UpdateHover(pointer_.pointerCurrentRaycast.gameObject.Get());
    // A handler called by UpdateHover can disable the system and so end the press, hence the check
    // comes after it.
    if (!pressed_) return;
    // Keeps the maximum, not the current distance: with a threshold of 10, going 12 pixels out and
    // coming back to the start still leaves 12, and the click is lost.
    travel_ = std::max(travel_, Vector2::Distance(position, pointer_.pressPosition));
    if (travel_ >= dragThreshold_) pointer_.eligibleForClick = false;
    if (pointer_.IsPointerMoving()) Drag();
}

void EventSystem::UpdateHover(GameObject* target) {
    PointerEventData& data = pointer_;
    GameObject* entered = data.pointerEnter.Get();
    // Reached when the pointer leaves all targets, enters from nowhere, or the object it was over
    // no longer exists. The whole recorded chain gets its exit, since there is no entered object
    // left to walk up from. The list is copied first because the original is cleared before
    // handlers run.
    if (target == nullptr || entered == nullptr) {
        const std::vector<Ref<GameObject>> hovered = data.hovered;
        data.hovered.clear();
        for (const Ref<GameObject>& ref : hovered) {
            ExecuteEvents::Execute<IPointerExitHandler>(
                ref.Get(), data, [](IPointerExitHandler& h, PointerEventData& d) { h.OnPointerExit(d); });
        }
        if (target == nullptr) {
            data.pointerEnter.Reset();
            return;
        }
        entered = nullptr;
    }
    if (entered == target) return;

    const Ref<GameObject> targetRef(target);
    // Objects at or above the common root stay hovered and get neither event. Moving from child B
    // to its sibling C under A exits B and enters C, while A hears nothing. With entered null
    // there is no common root, and the target's whole chain is entered.
    GameObject* common = CommonRoot(entered, target);
    // Both chains are collected before the first handler runs, so a handler that reparents objects
    // cannot alter the walk. Each runs from the innermost object upwards.
    std::vector<Ref<GameObject>> leaving;
    for (GameObject* o = entered; o != nullptr && o != common; o = ParentObject(o))
        leaving.emplace_back(o);
    std::vector<Ref<GameObject>> entering;
    for (GameObject* o = target; o != nullptr && o != common; o = ParentObject(o))
        entering.emplace_back(o);

    for (const Ref<GameObject>& ref : leaving) {
        std::erase(data.hovered, ref);
        ExecuteEvents::Execute<IPointerExitHandler>(
            ref.Get(), data, [](IPointerExitHandler& h, PointerEventData& d) { h.OnPointerExit(d); });
    }
    data.pointerEnter = targetRef;
    for (const Ref<GameObject>& ref : entering) {
        // An exit or enter handler may have destroyed this object since the chain was collected.
        if (!ref) continue;
        data.hovered.push_back(ref);
        ExecuteEvents::Execute<IPointerEnterHandler>(
            ref.Get(), data, [](IPointerEnterHandler& h, PointerEventData& d) { h.OnPointerEnter(d); });
    }
}

void EventSystem::Scroll(const InputEvent& event) {
    // The wheel turns over a point without moving the tracked pointer: a press or drag in progress, and
    // the hovered chain, stay as they are. The handler gets a copy that carries the wheel's point.
    PointerEventData data = pointer_;
    data.position = event.position;
    data.delta = Vector2::Zero();
    data.scrollDelta = event.delta;
    data.pointerCurrentRaycast = RaycastTop(event.position);
    const Ref<GameObject> hit = data.pointerCurrentRaycast.gameObject;
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(
        hit.Get(), data, [](IScrollHandler& h, PointerEventData& d) { h.OnScroll(d); });
}

// Relies on MoveTo having just run, because the press position and the hit are taken from the
// current position and raycast.
void EventSystem::Press() {
    PointerEventData& data = pointer_;
    data.eligibleForClick = true;
    data.delta = Vector2::Zero();
    data.dragging = false;
    // Set before the handlers below are called, so one of them can clear it to let the drag begin
    // without the threshold.
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    pressed_ = true;
    travel_ = 0.0f;

    const Ref<GameObject> hit = data.pointerCurrentRaycast.gameObject;
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit.Get(), data, [](IPointerDownHandler& h, PointerEventData& d) { h.OnPointerDown(d); });
    // An object that handles clicks but not presses still becomes the pressed one, which Release
    // needs to give it a click.
    if (pressed == nullptr) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.Get());

    const float now = Time::UnscaledElapsed();
    const Ref<GameObject> pressedRef(pressed);
    // Each press is measured from the one before: presses at 1.0, 1.2 and 1.6 seconds give counts
    // of 1, 2 and 1. The null check keeps two presses on nothing from counting as a pair.
    if (pressed != nullptr && pressedRef == data.lastPress && now - data.clickTime < kMultiClickSeconds) {
        ++data.clickCount;
    } else {
        data.clickCount = 1;
    }
    data.clickTime = now;
    data.pointerPress = pressedRef;
    data.rawPointerPress = hit;
    // A press that finds no handler leaves the selection as it was.
    if (pressed != nullptr) selected_ = pressedRef;

    GameObject* dragTarget = ExecuteEvents::GetEventHandler<IDragHandler>(hit.Get());
    data.pointerDrag = Ref<GameObject>(dragTarget);
    if (dragTarget != nullptr) {
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            dragTarget, data,
            [](IInitializePotentialDragHandler& h, PointerEventData& d) { h.OnInitializePotentialDrag(d); });
    }
}

void EventSystem::Drag() {
    PointerEventData& data = pointer_;
    if (!data.pointerDrag) return;
    if (!data.dragging) {
        // Compares squares to avoid a root: a move of (6, 8) gives 36 + 64 = 100, which reaches 10
        // * 10 and begins the drag.
        const bool farEnough =
            !data.useDragThreshold ||
            (data.position - data.pressPosition).SqrMagnitude() >= dragThreshold_ * dragThreshold_;
        if (!farEnough) return;
        ExecuteEvents::Execute<IBeginDragHandler>(
            data.pointerDrag.Get(), data,
            [](IBeginDragHandler& h, PointerEventData& d) { h.OnBeginDrag(d); });
        data.dragging = true;
    }
    // A drag taken over by another object ends the press of the one that was pressed.
    if (data.pointerPress != data.pointerDrag) {
        ExecuteEvents::Execute<IPointerUpHandler>(
            data.pointerPress.Get(), data,
            [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
        data.eligibleForClick = false;
        data.pointerPress.Reset();
        data.rawPointerPress.Reset();
    }
    ExecuteEvents::Execute<IDragHandler>(data.pointerDrag.Get(), data,
                                         [](IDragHandler& h, PointerEventData& d) { h.OnDrag(d); });
}

void EventSystem::Release() {
    PointerEventData& data = pointer_;
    const Ref<GameObject> pressed = data.pointerPress;
    ExecuteEvents::Execute<IPointerUpHandler>(
        pressed.Get(), data, [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
    // A click needs the click handler under the pointer now to be the pressed object itself.
    // Releasing over another button gives none, nor does a press taken by a child when the click
    // handler is its parent.
    GameObject* upHandler =
        ExecuteEvents::GetEventHandler<IPointerClickHandler>(data.pointerCurrentRaycast.gameObject.Get());
    if (pressed && pressed.Get() == upHandler && data.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(
            pressed.Get(), data, [](IPointerClickHandler& h, PointerEventData& d) { h.OnPointerClick(d); });
    }
    if (data.pointerDrag && data.dragging) {
        ExecuteEvents::Execute<IEndDragHandler>(
            data.pointerDrag.Get(), data, [](IEndDragHandler& h, PointerEventData& d) { h.OnEndDrag(d); });
    }
    // Kept for the double-click test in Press, whether or not a click was sent. After a drag took
    // over the press it is empty, so the next press counts from 1.
    data.lastPress = pressed;
    data.eligibleForClick = false;
    data.dragging = false;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
    data.pointerDrag.Reset();
    pressed_ = false;
    travel_ = 0.0f;
}

// Ends the press like Release but never sends a click and leaves lastPress alone. The hovered
// chain stays as it is.
void EventSystem::CancelPress() {
    if (!pressed_) return;
    PointerEventData& data = pointer_;
    ExecuteEvents::Execute<IPointerUpHandler>(
        data.pointerPress.Get(), data, [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
    if (data.pointerDrag && data.dragging) {
        ExecuteEvents::Execute<IEndDragHandler>(
            data.pointerDrag.Get(), data, [](IEndDragHandler& h, PointerEventData& d) { h.OnEndDrag(d); });
    }
    data.eligibleForClick = false;
    data.dragging = false;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
    data.pointerDrag.Reset();
    pressed_ = false;
}

}  // namespace engine

#pragma once

#include <vector>

#include "engine/core/Vector2.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class GameObject;

// Turns the frame's pointer events into UI events: the system of FrameStage::Input.
//
// Needs:   each pointer event reaches the topmost raycast target under it and the first object above it
//          that handles it; click = down and up on the same handler without travelling past the drag
//          threshold; enter/exit follow the hovered chain; drags go to the object that can be dragged;
//          a wheel turn goes to the first scroll handler at or above the object under it.
// Assumes: one pointer (the mouse acts as one touch); events arrive in order within a frame.
// How:     every event raycasts the canvases in draw order, top first (later siblings and higher
//          sorting orders on top; only raycast targets, inside their masks, under groups that block
//          raycasts); the tracked objects are handles, so a target destroyed meanwhile is skipped.
class EventSystem : public FrameSystem {
public:
    // The system installed by InstallUi (or the latest one made); null when there is none.
    static EventSystem* Current();

    EventSystem();
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    void Advance() override;
    // Sends one pointer event (Advance does this for each of the frame's events).
    void Process(const InputEvent& event);

    // Every raycast target under the point, topmost first, on the layout as it stands (brought up to date
    // when something changed since the last layout step).
    std::vector<RaycastResult> RaycastAll(const Vector2& screenPoint) const;
    // True when the pointer is over a UI raycast target.
    bool IsPointerOverGameObject() const;

    bool Enabled() const { return enabled_; }
    // A disabled system ignores pointer events (and lets go of a press it was tracking).
    void SetEnabled(bool enabled);
    float DragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }
    const PointerEventData& Pointer() const { return pointer_; }

    // The selected object (the last pressed selectable); null when none.
    GameObject* CurrentSelectedGameObject() const;
    void SetSelectedGameObject(GameObject* object);

private:
    RaycastResult RaycastTop(const Vector2& screenPoint) const;
    void MoveTo(const Vector2& position);
    void UpdateHover(GameObject* target);
    void Press();
    void Release();
    void Scroll(const InputEvent& event);
    void Drag();
    void CancelPress();

    PointerEventData pointer_;
    Ref<GameObject> selected_;
    bool pressed_ = false;
    bool enabled_ = true;
    float dragThreshold_ = 10.0f;
    // The farthest the pointer got from where it was pressed.
    float travel_ = 0.0f;
};

}  // namespace engine

#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Script.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/PointerEventData.h"

// Repeats a callback while the pointer is held on its object: the first call one cool time after the
// press, then one every cool time until the pointer goes up. Lives beside the object's listener, which
// starts and ends it.
class EventTriggerLongPress : public engine::Script {
    LANEKEEP_COMPONENT(EventTriggerLongPress)

public:
    void Init(float coolTime, std::function<void(engine::GameObject*)> obj);
    void Begin();
    void End();

    // Counts down in scaled time while held.
    void Update() override;

    bool isLongPress = false;
    float LongPressCooltime = 0.0f;
    float LongPressCurTime = 0.0f;
    std::function<void(engine::GameObject*)> LongPressCallBack;
};

// The one pointer-event component of an interface object: forwards each event kind to at most one
// handler, passing the object. Assigning a handler field replaces the earlier handler of that kind.
class EventTriggerListener : public engine::Script,
                             public engine::IPointerEnterHandler,
                             public engine::IPointerExitHandler,
                             public engine::IPointerDownHandler,
                             public engine::IPointerUpHandler,
                             public engine::IPointerClickHandler,
                             public engine::IBeginDragHandler,
                             public engine::IDragHandler,
                             public engine::IEndDragHandler {
    LANEKEEP_COMPONENT(EventTriggerListener)

public:
    using VoidDelegate = std::function<void(engine::GameObject*)>;
    using VoidDragDelegate = std::function<void(engine::GameObject*, engine::PointerEventData&)>;

    EventTriggerListener() = default;
    // Handlers are installed by code, never by files: a copy starts without any.
    EventTriggerListener(const EventTriggerListener& other)
        : Script(other),
          IPointerEnterHandler(other),
          IPointerExitHandler(other),
          IPointerDownHandler(other),
          IPointerUpHandler(other),
          IPointerClickHandler(other),
          IBeginDragHandler(other),
          IDragHandler(other),
          IEndDragHandler(other) {}

    // The object's listener, added when it has none; null (logged) for a null object.
    static EventTriggerListener* Get(engine::GameObject* go);

    // Installs (or replaces) the long press repeating every coolTime seconds while held.
    void OnLongPress(float coolTime, std::function<void(engine::GameObject*)> cb);

    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    // The event system sends no selection events; these forward when called directly.
    void OnUpdateSelected(engine::PointerEventData& eventData);
    void OnSelect(engine::PointerEventData& eventData);

    VoidDelegate onClick;
    VoidDelegate onDown;
    VoidDelegate onEnter;
    VoidDelegate onExit;
    VoidDelegate onUp;
    VoidDelegate onSelect;
    VoidDelegate onUpdateSelect;
    VoidDragDelegate onDrag;
    VoidDragDelegate onBeginDrag;
    VoidDragDelegate onEndDrag;
    engine::Ref<EventTriggerLongPress> mLongPressProxy;

private:
    // A handler may destroy this object; the rest of the event then does nothing.
    void Invoke(const VoidDelegate& handler);
    void InvokeDrag(const VoidDragDelegate& handler, engine::PointerEventData& eventData);
};

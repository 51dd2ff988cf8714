#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Script.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

// Components receive pointer events by implementing these. A handler of a disabled script or of an
// inactive object receives nothing.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

// Down and up on the same object, without the pointer having wandered past the drag threshold.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

// When a press lands on an object that could be dragged, before any drag begins.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

// The mouse wheel turned over the object (eventData.scrollDelta); sent to the first object at or above
// the one under the pointer that handles it.
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

// Sending one event to the handlers of an object. Every handler runs through a handle taken before the
// first one runs, so a handler that destroys its object (or another handler) is safe: the dead are
// skipped.
class ExecuteEvents {
public:
    // Calls `fn` on every usable handler of type H on the object; true when there was one.
    template <class H, class Fn>
    static bool Execute(GameObject* target, PointerEventData& eventData, Fn fn) {
        if (target == nullptr) return false;
        std::vector<Ref<Component>> handlers;
        for (const auto& component : target->Components()) {
            if (dynamic_cast<H*>(component.get()) != nullptr && Usable(*component))
                handlers.emplace_back(component.get());
        }
        for (const Ref<Component>& ref : handlers) {
            Component* component = ref.Get();
            if (component == nullptr || !Usable(*component)) continue;
            if (H* handler = dynamic_cast<H*>(component)) fn(*handler, eventData);
        }
        return !handlers.empty();
    }

    // Walks up from `root` and sends to the first object that has a handler; returns that object.
    template <class H, class Fn>
    static GameObject* ExecuteHierarchy(GameObject* root, PointerEventData& eventData, Fn fn) {
        std::vector<Ref<GameObject>> chain;
        for (GameObject* o = root; o != nullptr; o = ParentOf(o))
            chain.emplace_back(o);
        for (const Ref<GameObject>& ref : chain) {
            GameObject* object = ref.Get();
            if (object != nullptr && Execute<H>(object, eventData, fn)) return ref.Get();
        }
        return nullptr;
    }

    // The first object at or above `root` with a usable handler of type H.
    template <class H>
    static GameObject* GetEventHandler(GameObject* root) {
        for (GameObject* o = root; o != nullptr; o = ParentOf(o)) {
            if (CanHandle<H>(o)) return o;
        }
        return nullptr;
    }

    template <class H>
    static bool CanHandle(const GameObject* object) {
        if (object == nullptr) return false;
        for (const auto& component : object->Components()) {
            if (dynamic_cast<H*>(component.get()) != nullptr && Usable(*component)) return true;
        }
        return false;
    }

private:
    static bool Usable(const Component& component) {
        if (const auto* script = dynamic_cast<const Script*>(&component)) return script->IsActiveAndEnabled();
        return component.GetGameObject() != nullptr && component.GetGameObject()->ActiveInHierarchy();
    }
    static GameObject* ParentOf(const GameObject* object) {
        const Transform* parent = object->GetTransform()->Parent();
        return parent != nullptr ? parent->GetGameObject() : nullptr;
    }
};

}  // namespace engine

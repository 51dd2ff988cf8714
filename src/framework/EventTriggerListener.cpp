/*
 * Passes pointer events on an object to replaceable callbacks and repeats a callback while the
 * pointer is held. The listener creates or finds the long-press component in OnLongPress, starts
 * it on pointer down and stops it on pointer up; the countdown itself runs in that component's
 * Update.
 */
#include "framework/EventTriggerListener.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace engine;

void EventTriggerLongPress::Init(float coolTime, std::function<void(GameObject*)> obj) {
    LongPressCooltime = coolTime;
    LongPressCallBack = std::move(obj);
    isLongPress = false;
}

void EventTriggerLongPress::Begin() {
    isLongPress = true;
    LongPressCurTime = LongPressCooltime;
}

void EventTriggerLongPress::End() {
    isLongPress = false;
}

void EventTriggerLongPress::Update() {
    if (!isLongPress) return;
    LongPressCurTime -= Time::DeltaTime();
    if (LongPressCurTime > 0.0f) return;
    // The countdown restarts in full without carrying over the overshoot: a cool time of 0.5 with
    // 0.2 frames fires every 0.6. Resetting before the call keeps any change the callback makes to
    // the timer.
    LongPressCurTime = LongPressCooltime;
    if (LongPressCallBack) {
        // The copy keeps the running function alive if the callback installs another one.
        const std::function<void(GameObject*)> callback = LongPressCallBack;
        callback(GetGameObject());
    }
}

EventTriggerListener* EventTriggerListener::Get(GameObject* go) {
    if (go == nullptr) {
        Log::Warning("EventTriggerListener.Get: the object is null");
        return nullptr;
    }
    if (auto* listener = go->GetComponent<EventTriggerListener>()) return listener;
    return go->AddComponent<EventTriggerListener>();
}

void EventTriggerListener::OnLongPress(float coolTime, std::function<void(GameObject*)> cb) {
    if (!mLongPressProxy) {
        GameObject* go = GetGameObject();
        EventTriggerLongPress* proxy = go->GetComponent<EventTriggerLongPress>();
        if (proxy == nullptr) proxy = go->AddComponent<EventTriggerLongPress>();
        mLongPressProxy = Ref<EventTriggerLongPress>(proxy);
    }
    mLongPressProxy->LongPressCooltime = coolTime;
    // Replacing the callback during a hold stops the repeats until the next press.
    mLongPressProxy->isLongPress = false;
    mLongPressProxy->LongPressCallBack = std::move(cb);
}

void EventTriggerListener::Invoke(const VoidDelegate& handler) {
    if (!handler) return;
    // A copy: the handler may replace itself while it runs.
    const VoidDelegate call = handler;
    call(GetGameObject());
}

void EventTriggerListener::InvokeDrag(const VoidDragDelegate& handler, PointerEventData& eventData) {
    if (!handler) return;
    const VoidDragDelegate call = handler;
    call(GetGameObject(), eventData);
}

void EventTriggerListener::OnPointerEnter(PointerEventData&) {
    Invoke(onEnter);
}

void EventTriggerListener::OnPointerExit(PointerEventData&) {
    Invoke(onExit);
}

void EventTriggerListener::OnPointerDown(PointerEventData&) {
    // Detects whether the handler destroyed this listener, which must be known before members are
    // touched again.
    const Ref<EventTriggerListener> self(this);
    Invoke(onDown);
    if (!self || GetGameObject()->IsDestroyPending()) return;
    // Read after the handler, so a long press installed inside onDown starts with this same press.
    if (EventTriggerLongPress* proxy = mLongPressProxy.Get()) proxy->Begin();
}

void EventTriggerListener::OnPointerUp(PointerEventData&) {
    const Ref<EventTriggerListener> self(this);
    Invoke(onUp);
    if (!self) return;
    // Pointer up ends the repeats; pointer exit does not, so they go on while the pointer is held
    // outside.
    if (EventTriggerLongPress* proxy = mLongPressProxy.Get()) proxy->End();
}

void EventTriggerListener::OnPointerClick(PointerEventData&) {
    Invoke(onClick);
}

void EventTriggerListener::OnBeginDrag(PointerEventData& eventData) {
    InvokeDrag(onBeginDrag, eventData);
}

void EventTriggerListener::OnDrag(PointerEventData& eventData) {
    InvokeDrag(onDrag, eventData);
}

void EventTriggerListener::OnEndDrag(PointerEventData& eventData) {
    InvokeDrag(onEndDrag, eventData);
}

void EventTriggerListener::OnUpdateSelected(PointerEventData&) {
    Invoke(onUpdateSelect);
}

void EventTriggerListener::OnSelect(PointerEventData&) {
    Invoke(onSelect);
}

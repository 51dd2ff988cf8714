/*
 * Stores handlers in the fields of an object's EventTriggerListener. The public functions differ
 * only in the member pointer they give to Attach, which fetches the listener and moves the handler
 * into that field.
 */
#include "framework/InputArea.h"

using namespace engine;

namespace {

// Handler is deduced from both the field and the callback, so a callback whose type differs from
// the field's does not compile.
template <class Handler>
void Attach(GameObject* obj, Handler EventTriggerListener::*field, Handler cb) {
    // Without a listener the handler is dropped. Assigning an empty handler clears the field.
    if (EventTriggerListener* listener = EventTriggerListener::Get(obj)) listener->*field = std::move(cb);
}

}  // namespace

void InputArea::AttachKUIOnDown(GameObject* obj, EventTriggerListener::VoidDelegate cb) {
    Attach(obj, &EventTriggerListener::onDown, std::move(cb));
}

void InputArea::AttachKUIOnClick(GameObject* obj, EventTriggerListener::VoidDelegate cb) {
    Attach(obj, &EventTriggerListener::onClick, std::move(cb));
}

void InputArea::AttachKUIOnUp(GameObject* obj, EventTriggerListener::VoidDelegate cb) {
    Attach(obj, &EventTriggerListener::onUp, std::move(cb));
}

void InputArea::AttachKUIOnExit(GameObject* obj, EventTriggerListener::VoidDelegate cb) {
    Attach(obj, &EventTriggerListener::onExit, std::move(cb));
}

void InputArea::AttachKUIOnDrag(GameObject* obj, EventTriggerListener::VoidDragDelegate cb) {
    Attach(obj, &EventTriggerListener::onDrag, std::move(cb));
}

void InputArea::AttachKUIOnBeginDrag(GameObject* obj, EventTriggerListener::VoidDragDelegate cb) {
    Attach(obj, &EventTriggerListener::onBeginDrag, std::move(cb));
}

void InputArea::AttachKUIOnEndDrag(GameObject* obj, EventTriggerListener::VoidDragDelegate cb) {
    Attach(obj, &EventTriggerListener::onEndDrag, std::move(cb));
}

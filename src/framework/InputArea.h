#pragma once

#include "engine/scene/GameObject.h"
#include "framework/EventTriggerListener.h"

// One call per event kind to install a handler on any object; the object gets its listener on first use
// and a second call of a kind replaces the first handler. A null object is logged and ignored.
class InputArea {
public:
    static void AttachKUIOnDown(engine::GameObject* obj, EventTriggerListener::VoidDelegate cb);
    static void AttachKUIOnClick(engine::GameObject* obj, EventTriggerListener::VoidDelegate cb);
    static void AttachKUIOnUp(engine::GameObject* obj, EventTriggerListener::VoidDelegate cb);
    static void AttachKUIOnExit(engine::GameObject* obj, EventTriggerListener::VoidDelegate cb);
    static void AttachKUIOnDrag(engine::GameObject* obj, EventTriggerListener::VoidDragDelegate cb);
    static void AttachKUIOnBeginDrag(engine::GameObject* obj, EventTriggerListener::VoidDragDelegate cb);
    static void AttachKUIOnEndDrag(engine::GameObject* obj, EventTriggerListener::VoidDragDelegate cb);
};

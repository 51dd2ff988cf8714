#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Script.h"

// A scene-object singleton: the component registers itself when the engine creates its object (Awake),
// and a later object carrying it takes the slot over. Instance() is null before the first such object
// exists and again once the registered one has been destroyed.
template <class T>
class Monsigle : public engine::Script {
public:
    static T* Instance() { return _instance.Get(); }

    void Awake() override { _instance = engine::Ref<T>(static_cast<T*>(this)); }

private:
    static inline engine::Ref<T> _instance;
};

#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Script.h"

// The second scene-object singleton base; it behaves as Monsigle<T> with a slot of its own per class.
template <class T>
class OrvelSington : public engine::Script {
public:
    static T* Instance() { return _instance.Get(); }

    void Awake() override { _instance = engine::Ref<T>(static_cast<T*>(this)); }

private:
    static inline engine::Ref<T> _instance;
};

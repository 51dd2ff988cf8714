#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneRevision.h"
#include "engine/scene/Script.h"
#include "engine/scene/World.h"

namespace engine {

// Every way an object goes (destroy, scene unload, a template let go) ends here: caches that point at
// components must not outlive them.
Component::~Component() {
    SceneRevision::Bump();
}

Transform* Component::GetTransform() const {
    return gameObject_ != nullptr ? gameObject_->GetTransform() : nullptr;
}

void Component::LoadFields(const nlohmann::json& /*fields*/, const LoadContext& /*context*/) {}

void Component::RemapReferences(const RefRemap& /*remap*/) {}

void Component::MarkDestroyPending() {}

void Component::DestroyNow() {
    GameObject* owner = gameObject_;
    if (owner == nullptr) return;
    if (owner->GetTransform() == this) {
        Log::Error("Destroying the transform would leave '" + owner->Name() +
                   "' without one; destroy the object");
        return;
    }
    if (auto* script = dynamic_cast<Script*>(this)) {
        const Ref<Script> ref(script);
        if (script->enabledInWorld_) {
            script->enabledInWorld_ = false;
            World::Current().ScriptDisabled(script);
            script->OnDisable();
        }
        if (!ref) return;
        World::Current().Routines().StopAll(script);
        if (script->awake_) {
            script->awake_ = false;
            script->OnDestroy();
        }
        if (!ref) return;
    }
    owner->RemoveComponent(this);  // deletes this: nothing may follow
}

}  // namespace engine

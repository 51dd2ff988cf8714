/*
 * Keeps a script's own flag, its place in the world's lists and its hooks in step. SetEnabled
 * changes the flag at once but reaches the world and the hooks only while the owner is active in
 * the hierarchy; routines are handed to the world's scheduler.
 */
#include "engine/scene/Script.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneRevision.h"
#include "engine/scene/World.h"

namespace engine {

Script::~Script() {
    // Leaves the world's lists and the scheduler before the memory goes, since both were given
    // this pointer.
    if (worldIndex_ >= 0) World::Current().ScriptDisabled(this);
    if (routineCount_ > 0) World::Current().Routines().StopAll(this);
}

void Script::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    SceneRevision::Bump();
    GameObject* owner = GetGameObject();
    if (owner == nullptr || !owner->ActiveInHierarchy()) return;
    if (enabled) {
        if (!enabledInWorld_) {
            // Set before the hook runs, so an OnEnable that calls SetEnabled(false) takes the
            // other branch and gets its OnDisable.
            enabledInWorld_ = true;
            World::Current().ScriptEnabled(this);
            OnEnable();
        }
    } else if (enabledInWorld_) {
        enabledInWorld_ = false;
        World::Current().ScriptDisabled(this);
        OnDisable();
    }
}

Coroutine Script::StartCoroutine(Routine routine) {
    GameObject* owner = GetGameObject();
    if (owner == nullptr || !owner->ActiveInHierarchy()) {
        Log::Warning("Routine couldn't be started because the game object '" + Name() + "' is inactive");
        return {};
    }
    return World::Current().Routines().Start(this, std::move(routine));
}

void Script::StopCoroutine(Coroutine routine) {
    World::Current().Routines().Stop(routine);
}

void Script::StopAllCoroutines() {
    World::Current().Routines().StopAll(this);
}

}  // namespace engine

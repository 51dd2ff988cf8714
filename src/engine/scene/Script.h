#pragma once

#include <string_view>

#include "engine/routine/Coroutine.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/MessageArg.h"

namespace engine {

class Collider;

// The component with hooks: the world calls them in the frame order (see World::Step).
// Awake runs once when the object is first active; OnEnable/OnDisable each time the script becomes
// active-and-enabled or stops being so; Start once before its first Update; OnDestroy once, if it woke.
class Script : public Component {
public:
    Script() = default;
    // A copy (Instantiate) starts its own life: not awake, not started, no routines.
    Script(const Script& other) : Component(other), enabled_(other.enabled_) {}
    ~Script() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return enabledInWorld_; }
    bool IsAwake() const { return awake_; }
    bool IsStarted() const { return started_; }
    ComponentRoles Roles() const override { return RoleBit(ComponentRole::Script); }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Once per fixed step (Time::FixedDeltaTime of scaled time): none, one or several times a frame,
    // before the trigger step; Time::DeltaTime reads the fixed step meanwhile.
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnParticleCollision(GameObject* /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnRectTransformDimensionsChange() {}

    // Receives a message sent by name (SendMessage, animation events, pool notices). Returns whether
    // this script has an operation of that name; a message nobody handles is no error.
    virtual bool ReceiveMessage(std::string_view /*name*/, const MessageArg& /*arg*/) { return false; }

    // Starts a routine on this script; its first step runs before this returns. A script whose object
    // is inactive cannot start routines (logged, returns {}).
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine routine);
    void StopAllCoroutines();

private:
    friend class World;
    friend class GameObject;
    friend class RoutineScheduler;
    friend class Component;

    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool enabledInWorld_ = false;  // OnEnable ran and OnDisable has not yet
    bool startQueued_ = false;
    // Places in the world's lists of enabled scripts: all of them, and those whose class has an Update,
    // a LateUpdate or a FixedUpdate.
    int32_t worldIndex_ = -1;
    int32_t updateIndex_ = -1;
    int32_t lateUpdateIndex_ = -1;
    int32_t fixedUpdateIndex_ = -1;
    int32_t routineCount_ = 0;  // running routines hosted here
};

}  // namespace engine

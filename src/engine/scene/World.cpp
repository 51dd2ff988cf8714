#include "engine/scene/World.h"

#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneRevision.h"
#include "engine/scene/Script.h"

namespace engine {

World& World::Current() {
    // Never destroyed: objects still alive at exit must not run callbacks into torn-down singletons.
    static World* world = new World();
    return *world;
}

World::World()
    : enabled_(&Script::worldIndex_),
      updating_(&Script::updateIndex_),
      lateUpdating_(&Script::lateUpdateIndex_),
      fixedUpdating_(&Script::fixedUpdateIndex_) {}

World::~World() {
    routines_.Clear();
    scenes_.UnloadAll();
}

void World::Attach(FrameStage stage, FrameSystem* system) {
    systems_[static_cast<size_t>(stage)] = system;
}

void World::RunSystem(FrameStage stage) {
    if (FrameSystem* system = systems_[static_cast<size_t>(stage)]) system->Advance();
}

void World::Step(double unscaledSeconds) {
    Step(unscaledSeconds, unscaledSeconds);
}

// The frame. Every loop below works on a snapshot of handles and skips what died or was disabled
// earlier in the same pass; what is added during a pass takes part from the next frame on.
void World::Step(double unscaledSeconds, double realSeconds) {
    inFrame_ = true;
    Time::BeginFrame(unscaledSeconds, realSeconds);
    scenes_.ProcessLoads();             // a scene that takes over does so before anything of the frame runs
    Input::BeginFrame();                // this frame's keys, touches and pointer
    MainThread::RunPending();           // replies and callbacks handed over by worker threads
    RunSystem(FrameStage::Input);       // pointer events reach their targets before any Update
    StartNewScripts();                  // enabled since the last frame
    RunFixedSteps();                    // 0..N fixed steps, before the trigger step as physics runs
    RunSystem(FrameStage::Triggers);    // contacts and particles; callbacks after the sweep, never inside it
    RunSystem(FrameStage::Navigation);  // agents move before the scripts read their positions
    UpdateScripts();
    routines_.ResumeDue();             // delayed calls run after the objects' own Update
    RunSystem(FrameStage::Animators);  // clip events fire before tweens move things
    RunSystem(FrameStage::Tweens);
    LateUpdateScripts();
    RunSystem(FrameStage::LayoutAndRender);
    routines_.ResumeEndOfFrame();  // sees the frame as drawn
    FlushDestroyed();              // last: every step above may still touch doomed objects
    enabled_.Compact();
    updating_.Compact();
    lateUpdating_.Compact();
    fixedUpdating_.Compact();
    inFrame_ = false;
}

void World::RunFrames(int32_t frames) {
    for (int32_t i = 0; i < frames; ++i)
        Step();
}

void World::ScriptEnabled(Script* script) {
    SceneRevision::Bump();
    enabled_.Add(*script);
    const FrameHooks hooks = script->OverriddenHooks();
    if ((hooks & HookBit(FrameHook::Update)) != 0) updating_.Add(*script);
    if ((hooks & HookBit(FrameHook::LateUpdate)) != 0) lateUpdating_.Add(*script);
    if ((hooks & HookBit(FrameHook::FixedUpdate)) != 0) fixedUpdating_.Add(*script);
    if (!script->started_ && !script->startQueued_) {
        script->startQueued_ = true;
        pendingStart_.emplace_back(script);
    }
}

void World::ScriptDisabled(Script* script) {
    SceneRevision::Bump();
    enabled_.Remove(*script);
    updating_.Remove(*script);
    lateUpdating_.Remove(*script);
    fixedUpdating_.Remove(*script);
}

void World::StartNewScripts() {
    // Scripts enabled by a Start also start in this pass.
    while (!pendingStart_.empty()) {
        std::vector<Ref<Script>> batch;
        batch.swap(pendingStart_);
        for (const Ref<Script>& ref : batch) {
            Script* script = ref.Get();
            if (script == nullptr) continue;
            script->startQueued_ = false;
            if (script->started_ || !script->enabledInWorld_) continue;
            script->started_ = true;
            script->Start();
        }
    }
}

void World::RunFixedSteps() {
    const int32_t steps = Time::TakeDueFixedSteps(kMaxFixedStepsPerFrame);
    for (int32_t i = 0; i < steps; ++i) {
        Time::BeginFixedStep();
        fixedUpdating_.ForEach([](Script& s) {
            if (s.enabledInWorld_ && s.started_) s.FixedUpdate();
        });
        Time::EndFixedStep();
    }
}

void World::UpdateScripts() {
    updating_.ForEach([](Script& s) {
        if (s.enabledInWorld_ && s.started_) s.Update();
    });
}

void World::LateUpdateScripts() {
    lateUpdating_.ForEach([](Script& s) {
        if (s.enabledInWorld_ && s.started_) s.LateUpdate();
    });
}

void World::SendApplicationPause(bool paused) {
    enabled_.ForEach([paused](Script& s) {
        if (s.enabledInWorld_) s.OnApplicationPause(paused);
    });
}

void World::SendApplicationFocus(bool focused) {
    enabled_.ForEach([focused](Script& s) {
        if (s.enabledInWorld_) s.OnApplicationFocus(focused);
    });
}

void World::SendApplicationQuit() {
    enabled_.ForEach([](Script& s) {
        if (s.enabledInWorld_) s.OnApplicationQuit();
    });
}

void World::ScheduleDestroy(Object* object, float delaySeconds) {
    pendingDestroy_.push_back(PendingDestroy{
        Ref<Object>(object), Time::ElapsedPrecise() + (delaySeconds > 0 ? delaySeconds : 0.0)});
}

void World::FlushDestroyed() {
    // OnDestroy may schedule more destroys; those that are due now go in the same flush.
    while (!pendingDestroy_.empty()) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (PendingDestroy& p : pendingDestroy_) {
            if (!p.object) continue;
            (p.dueTime <= Time::ElapsedPrecise() + 1e-9 ? due : later).push_back(p);
        }
        pendingDestroy_ = std::move(later);
        if (due.empty()) break;
        for (const PendingDestroy& p : due) {
            if (Object* object = p.object.Get()) Object::DestroyImmediate(object);
        }
    }
}

}  // namespace engine

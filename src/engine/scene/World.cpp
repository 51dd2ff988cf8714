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

World::World() = default;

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
    RunSystem(FrameStage::Triggers);    // callbacks after the sweep, never inside it
    RunSystem(FrameStage::Navigation);  // agents move before the scripts read their positions
    UpdateScripts();
    routines_.ResumeDue();             // delayed calls run after the objects' own Update
    RunSystem(FrameStage::Animators);  // clip events fire before tweens move things
    RunSystem(FrameStage::Tweens);
    LateUpdateScripts();
    RunSystem(FrameStage::LayoutAndRender);
    routines_.ResumeEndOfFrame();  // sees the frame as drawn
    FlushDestroyed();              // last: every step above may still touch doomed objects
    CompactEnabled();
    inFrame_ = false;
}

void World::RunFrames(int32_t frames) {
    for (int32_t i = 0; i < frames; ++i)
        Step();
}

void World::ScriptEnabled(Script* script) {
    SceneRevision::Bump();
    script->worldIndex_ = static_cast<int32_t>(enabled_.size());
    enabled_.emplace_back(script);
    if (!script->started_ && !script->startQueued_) {
        script->startQueued_ = true;
        pendingStart_.emplace_back(script);
    }
}

void World::ScriptDisabled(Script* script) {
    SceneRevision::Bump();
    const int32_t index = script->worldIndex_;
    if (index >= 0 && static_cast<size_t>(index) < enabled_.size() &&
        enabled_[static_cast<size_t>(index)].Get() == script) {
        enabled_[static_cast<size_t>(index)].Reset();
        ++holes_;
    }
    script->worldIndex_ = -1;
}

size_t World::EnabledScriptCount() const {
    return enabled_.size() - holes_;
}

void World::CompactEnabled() {
    if (holes_ == 0) return;
    size_t out = 0;
    for (size_t i = 0; i < enabled_.size(); ++i) {
        Script* script = enabled_[i].Get();
        if (script == nullptr || !script->enabledInWorld_) continue;
        script->worldIndex_ = static_cast<int32_t>(out);
        enabled_[out++] = enabled_[i];
    }
    enabled_.resize(out);
    holes_ = 0;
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

template <class Fn>
void World::ForEachEnabled(Fn fn) {
    const std::vector<Ref<Script>> batch = enabled_;
    for (const Ref<Script>& ref : batch) {
        Script* script = ref.Get();
        if (script == nullptr || !script->enabledInWorld_ || !script->started_) continue;
        fn(*script);
    }
}

void World::UpdateScripts() {
    ForEachEnabled([](Script& s) { s.Update(); });
}

void World::LateUpdateScripts() {
    ForEachEnabled([](Script& s) { s.LateUpdate(); });
}

void World::SendApplicationPause(bool paused) {
    const std::vector<Ref<Script>> batch = enabled_;
    for (const Ref<Script>& ref : batch) {
        if (Script* s = ref.Get(); s != nullptr && s->enabledInWorld_) s->OnApplicationPause(paused);
    }
}

void World::SendApplicationFocus(bool focused) {
    const std::vector<Ref<Script>> batch = enabled_;
    for (const Ref<Script>& ref : batch) {
        if (Script* s = ref.Get(); s != nullptr && s->enabledInWorld_) s->OnApplicationFocus(focused);
    }
}

void World::SendApplicationQuit() {
    const std::vector<Ref<Script>> batch = enabled_;
    for (const Ref<Script>& ref : batch) {
        if (Script* s = ref.Get(); s != nullptr && s->enabledInWorld_) s->OnApplicationQuit();
    }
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

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EnabledList.h"
#include "engine/core/Ref.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneManager.h"

namespace engine {

class Script;

// A part of the engine that advances once per frame at its fixed place in the frame order
// (the event system, triggers, animators, tweens, layout and drawing).
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void Advance() = 0;
};

// The places in the frame where systems run, in frame order.
enum class FrameStage { Input, Triggers, Navigation, Animators, Tweens, LayoutAndRender, Count };

// The running game: its scenes, its scripts, its routines and the frame that drives them.
// There is one world per process; tests get a fresh process (and so a fresh world) per test.
class World {
public:
    static World& Current();

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // One frame of `unscaledSeconds` (real seconds default to the same).
    void Step(double unscaledSeconds);
    void Step(double unscaledSeconds, double realSeconds);
    // One frame of the fixed step (1/60 s unless set).
    void Step() { Step(fixedStep_); }
    void RunFrames(int32_t frames);
    // The most fixed steps one frame runs (Time explains what happens to the time beyond).
    static constexpr int32_t kMaxFixedStepsPerFrame = 8;
    double FixedStep() const { return fixedStep_; }
    void SetFixedStep(double seconds) { fixedStep_ = seconds; }
    bool InFrame() const { return inFrame_; }

    SceneManager& Scenes() { return scenes_; }
    RoutineScheduler& Routines() { return routines_; }

    // At most one system per stage; null detaches.
    void Attach(FrameStage stage, FrameSystem* system);
    FrameSystem* SystemAt(FrameStage stage) const { return systems_[static_cast<size_t>(stage)]; }

    // Application notices from the platform: delivered to every active and enabled script.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();

    void ScheduleDestroy(Object* object, float delaySeconds);
    size_t PendingDestroyCount() const { return pendingDestroy_.size(); }
    size_t EnabledScriptCount() const { return enabled_.Count(); }

    // Bookkeeping of the scripts (called by Script and GameObject).
    void ScriptEnabled(Script* script);
    void ScriptDisabled(Script* script);

private:
    void StartNewScripts();
    void RunFixedSteps();
    void UpdateScripts();
    void LateUpdateScripts();
    void RunSystem(FrameStage stage);
    void FlushDestroyed();

    struct PendingDestroy {
        Ref<Object> object;
        double dueTime = 0.0;
    };

    SceneManager scenes_;
    RoutineScheduler routines_;
    FrameSystem* systems_[static_cast<size_t>(FrameStage::Count)] = {};
    // The enabled scripts in enable order, all of them and those that override Update, LateUpdate or
    // FixedUpdate; all are compacted at the end of the frame.
    EnabledList<Script> enabled_;
    EnabledList<Script> updating_;
    EnabledList<Script> lateUpdating_;
    EnabledList<Script> fixedUpdating_;
    std::vector<Ref<Script>> pendingStart_;
    std::vector<PendingDestroy> pendingDestroy_;
    double fixedStep_ = 1.0 / 60.0;
    bool inFrame_ = false;
};

}  // namespace engine

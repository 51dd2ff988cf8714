#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Coroutine.h"
#include "engine/routine/Routine.h"

namespace engine {

class Script;

// Runs the routines of every script. Routines resume in the order they were started.
// A routine whose host was destroyed or deactivated is dropped before its next step; a routine that is
// stopped while it runs (it stops itself or destroys its host) ends when it next suspends.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the first step at once; returns {} when the routine ended in that step.
    Coroutine Start(Script* host, Routine routine);
    void Stop(Coroutine routine);
    void StopAll(const Script* host);
    bool IsRunning(Coroutine routine) const;
    size_t Count() const { return entries_.size(); }

    // The frame's routine step: resumes every routine whose wait is over (not end-of-frame waits).
    void ResumeDue();
    // After drawing: resumes the routines that wait for the end of the frame.
    void ResumeEndOfFrame();
    void Clear();

    // Used by `co_await` on a routine: starts the child on the parent's host.
    uint32_t StartChild(Routine::Handle parent, Routine::Handle child);

private:
    struct Entry {
        Routine::Handle handle;
        Ref<Script> host;
        uint32_t parent = 0;  // the routine that awaits this one, if any
        bool stopped = false;
        bool running = false;
    };

    bool IsDue(const Entry& entry, bool endOfFrame) const;
    // Resumes one routine; erases it when it ended or was stopped. Returns false when it is gone.
    bool Resume(uint32_t id);
    void Erase(std::map<uint32_t, Entry>::iterator it);
    uint32_t Add(Script* host, Routine::Handle handle);

    std::map<uint32_t, Entry> entries_;
    std::map<void*, uint32_t> idsByFrame_;  // coroutine frame -> id, to find a parent's entry
    uint32_t nextId_ = 0;
};

}  // namespace engine

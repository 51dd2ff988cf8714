/*
 * Runs coroutines in steps and owns their frames from Start or StartChild until Erase destroys
 * them. An awaitable stores a wait in the routine's promise; ResumeDue and ResumeEndOfFrame test
 * it through IsDue and let Resume run the next step. A routine's step can start, stop or end
 * others, so the passes work from lists of ids and look each one up again before use.
 */
#include "engine/routine/RoutineScheduler.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Script.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
// Clock comparisons allow for the rounding of summed frame steps (60 steps of 1/60 s are one second).
constexpr double kTimeSlack = 1e-6;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

uint32_t RoutineScheduler::Add(Script* host, Routine::Handle handle) {
    const uint32_t id = ++nextId_;
    entries_.emplace(id, Entry{handle, Ref<Script>(host)});
    // Lets StartChild find the awaiting parent's entry, as an awaiter knows its routine by handle
    // and not by id.
    idsByFrame_[handle.address()] = id;
    if (host != nullptr) ++host->routineCount_;
    return id;
}

void RoutineScheduler::Erase(std::map<uint32_t, Entry>::iterator it) {
    // Destroying a frame runs the destructors of its locals, which may call back in here, so the
    // entry leaves both maps first. The host may be gone by now, hence the check before its count
    // drops.
    Entry entry = it->second;
    entries_.erase(it);
    idsByFrame_.erase(entry.handle.address());
    if (Script* host = entry.host.Get()) --host->routineCount_;
    entry.handle.destroy();
}

Coroutine RoutineScheduler::Start(Script* host, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    const uint32_t id = Add(host, handle);
    handle.promise().wait = RoutineWait{};
    // The first step runs here; a routine that ends within it yields an empty Coroutine, as there
    // is nothing left to stop.
    return Resume(id) ? Coroutine{id} : Coroutine{};
}

uint32_t RoutineScheduler::StartChild(Routine::Handle parent, Routine::Handle child) {
    Script* host = nullptr;
    auto parentId = idsByFrame_.find(parent.address());
    if (parentId != idsByFrame_.end()) {
        auto it = entries_.find(parentId->second);
        if (it != entries_.end()) host = it->second.host.Get();
    }
    const uint32_t id = Add(host, child);
    if (parentId != idsByFrame_.end()) entries_.at(id).parent = parentId->second;
    // 0 tells the awaiting parent that the child has already ended and that it need not suspend.
    return Resume(id) ? id : 0;
}

void RoutineScheduler::Stop(Coroutine routine) {
    auto it = entries_.find(routine.id);
    if (it == entries_.end()) return;
    // A frame can't be destroyed while its own code is executing, so a routine that stops itself
    // is flagged and Resume erases it once the step returns.
    if (it->second.running) {
        it->second.stopped = true;
    } else {
        Erase(it);
    }
}

void RoutineScheduler::StopAll(const Script* host) {
    if (host == nullptr || host->routineCount_ == 0) return;
    // Ids are gathered first because Stop may erase from the map being walked.
    std::vector<uint32_t> ids;
    for (const auto& [id, entry] : entries_) {
        if (entry.host.Get() == host) ids.push_back(id);
    }
    for (uint32_t id : ids)
        Stop(Coroutine{id});
}

bool RoutineScheduler::IsRunning(Coroutine routine) const {
    return entries_.count(routine.id) != 0;
}

bool RoutineScheduler::Resume(uint32_t id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return false;
    it->second.running = true;
    Routine::Handle handle = it->second.handle;
    handle.resume();
    it = entries_.find(id);
    if (it == entries_.end()) return false;
    it->second.running = false;
    // The final suspend keeps an ended frame alive, so done() can still be read before Erase
    // destroys it.
    if (handle.done() || it->second.stopped) {
        const bool finished = handle.done();
        const uint32_t parent = it->second.parent;
        Erase(it);
        // A parent goes on in the same pass its child ended in (not while the child's first step runs
        // inside the parent's own await).
        if (finished && parent != 0) {
            // During a child's first step the parent is still marked running and has no Child wait
            // yet, so it isn't resumed from here. A stopped child skips this too; its parent finds
            // the id gone at a later ResumeDue.
            auto p = entries_.find(parent);
            if (p != entries_.end() && !p->second.running &&
                p->second.handle.promise().wait.kind == RoutineWait::Kind::Child &&
                p->second.handle.promise().wait.child == id) {
                Resume(parent);
            }
        }
        return false;
    }
    return true;
}

bool RoutineScheduler::IsDue(const Entry& entry, bool endOfFrame) const {
    const RoutineWait& wait = entry.handle.promise().wait;
    if (endOfFrame) return wait.kind == RoutineWait::Kind::EndOfFrame;
    if (wait.kind == RoutineWait::Kind::EndOfFrame) return false;
    // A routine that waits in frame 10 is due in frame 11 at the earliest, even for zero seconds
    // or a predicate that is already true.
    if (Time::FrameCount() <= wait.startFrame) return false;
    switch (wait.kind) {
        case RoutineWait::Kind::None:
            return true;
        case RoutineWait::Kind::Frames:
            return Time::FrameCount() >= wait.untilFrame;
        case RoutineWait::Kind::Seconds:
            return Time::ElapsedPrecise() + kTimeSlack >= wait.untilTime;
        case RoutineWait::Kind::RealSeconds:
            return Time::UnscaledElapsedPrecise() + kTimeSlack >= wait.untilTime;
        case RoutineWait::Kind::Until:
            return !wait.predicate || wait.predicate();
        case RoutineWait::Kind::Child:
            return entries_.count(wait.child) == 0;
        case RoutineWait::Kind::EndOfFrame:
            return false;
    }
    return true;
}

void RoutineScheduler::ResumeDue() {
    if (entries_.empty()) return;
    // Routines started during the pass are not in this list and wait for the next one. Ids grow
    // with each start, so older routines go first.
    std::vector<uint32_t> batch;
    batch.reserve(entries_.size());
    for (const auto& [id, entry] : entries_)
        batch.push_back(id);
    for (uint32_t id : batch) {
        auto it = entries_.find(id);
        if (it == entries_.end()) continue;
        Script* host = it->second.host.Get();
        // A routine started without a host has an empty handle and runs on. One whose host is
        // destroyed, or whose object is inactive, is ended for good rather than paused.
        const bool hosted =
            !it->second.host.GetHandle() || (host != nullptr && host->GetGameObject() != nullptr &&
                                             host->GetGameObject()->ActiveInHierarchy());
        if (!hosted) {
            Erase(it);
            continue;
        }
        if (IsDue(it->second, false)) Resume(id);
    }
}

void RoutineScheduler::ResumeEndOfFrame() {
    if (entries_.empty()) return;
    // A routine that waits for the end of the frame again during this pass is not run twice, since
    // each id is listed once.
    std::vector<uint32_t> batch;
    for (const auto& [id, entry] : entries_) {
        if (entry.handle.promise().wait.kind == RoutineWait::Kind::EndOfFrame) batch.push_back(id);
    }
    for (uint32_t id : batch) {
        auto it = entries_.find(id);
        if (it != entries_.end() && IsDue(it->second, true)) Resume(id);
    }
}

void RoutineScheduler::Clear() {
    while (!entries_.empty())
        Erase(entries_.begin());
}

// ---- Routine and its awaitables

void Routine::promise_type::unhandled_exception() noexcept {
    failed = true;
    // Rethrowing gives access to the exception's type. Nothing escapes to the scheduler: the
    // routine then counts as done, and a waiting parent goes on as after a normal end.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine ended by an unknown exception");
    }
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    childId = World::Current().Routines().StartChild(parent, child);
    // The scheduler owns the child's frame now. Returning false below continues the parent at
    // once.
    child = {};
    if (childId == 0) return false;
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::Child;
    wait.child = childId;
    // In frame 10 this stores 9, which passes the start-frame test in IsDue within frame 10.
    wait.startFrame = Time::FrameCount() - 1;  // a parent may go on in the same pass its child ended in
    parent.promise().wait = std::move(wait);
    return true;
}

void WaitAwaiter::await_suspend(Routine::Handle handle) {
    // The start frame is taken at the co_await, but the target frame or time was fixed when the
    // awaitable was made; one kept for later has been counting since then.
    wait.startFrame = Time::FrameCount();
    handle.promise().wait = std::move(wait);
}

WaitAwaiter NextFrame() {
    WaitAwaiter a;
    a.wait.kind = RoutineWait::Kind::None;
    return a;
}

WaitAwaiter WaitForFrames(int frames) {
    WaitAwaiter a;
    a.wait.kind = RoutineWait::Kind::Frames;
    // Called in frame 10 with 3, this gives frame 13; 0 or less gives frame 11.
    a.wait.untilFrame = Time::FrameCount() + (frames < 1 ? 1 : frames);
    return a;
}

WaitAwaiter WaitForSeconds(float seconds) {
    WaitAwaiter a;
    a.wait.kind = RoutineWait::Kind::Seconds;
    a.wait.untilTime = Time::ElapsedPrecise() + seconds;
    return a;
}

WaitAwaiter WaitForSecondsRealtime(float seconds) {
    WaitAwaiter a;
    a.wait.kind = RoutineWait::Kind::RealSeconds;
    a.wait.untilTime = Time::UnscaledElapsedPrecise() + seconds;
    return a;
}

WaitAwaiter WaitForEndOfFrame() {
    WaitAwaiter a;
    a.wait.kind = RoutineWait::Kind::EndOfFrame;
    return a;
}

WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    WaitAwaiter a;
    a.wait.kind = RoutineWait::Kind::Until;
    a.wait.predicate = std::move(predicate);
    return a;
}

WaitAwaiter WaitWhile(std::function<bool()> predicate) {
    // Waiting while something holds is waiting until it doesn't; the lambda owns the predicate, so
    // it outlives this call.
    return WaitUntil([p = std::move(predicate)] { return !p(); });
}

}  // namespace engine

#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

// What a suspended routine waits for. The scheduler checks it at the routine step of each frame
// (end-of-frame waits at the end of the frame).
struct RoutineWait {
    enum class Kind { None, Frames, Seconds, RealSeconds, EndOfFrame, Until, Child };
    Kind kind = Kind::None;
    int64_t startFrame = 0;           // a wait never ends in the frame it began
    int64_t untilFrame = 0;           // Frames: the first frame it may resume in
    double untilTime = 0.0;           // Seconds (scaled) and RealSeconds: the clock value to reach
    std::function<bool()> predicate;  // Until: resumes once it returns true
    uint32_t child = 0;               // Child: resumes once that routine has ended
};

// A routine: a C++20 coroutine that runs on a host script, one step per frame or wait.
//   engine::Routine Blink(engine::Ref<Image> image) { while (image) { ...; co_await
//   engine::WaitForSeconds(0.5f); } }
// Parameters are values or Refs, never references; no capturing lambda is itself a routine, and every
// Ref is re-checked after each co_await. Start it with Script::StartCoroutine; its first step runs inside
// that call.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        bool failed = false;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    // Hands the coroutine frame to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

    // `co_await Other(...)` inside a routine runs the other routine on the same host until it ends.
    struct ChildAwaiter {
        Handle child;
        uint32_t childId = 0;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

private:
    Handle handle_;
};

// An awaitable that sets the routine's wait.
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle);
    void await_resume() const noexcept {}
};

// Resumes at the routine step of the next frame.
WaitAwaiter NextFrame();
// Resumes `frames` frames later (at least one).
WaitAwaiter WaitForFrames(int frames);
// Resumes once this many seconds of scaled game time have passed; stands still at time scale 0.
WaitAwaiter WaitForSeconds(float seconds);
// Resumes once this many seconds of unscaled time have passed.
WaitAwaiter WaitForSecondsRealtime(float seconds);
// Resumes at the end of this frame, after layout and drawing.
WaitAwaiter WaitForEndOfFrame();
// Resumes at the first routine step (from the next frame on) at which the predicate is true.
WaitAwaiter WaitUntil(std::function<bool()> predicate);
WaitAwaiter WaitWhile(std::function<bool()> predicate);

}  // namespace engine

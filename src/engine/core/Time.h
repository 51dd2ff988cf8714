#pragma once

#include <cstdint>

namespace engine {

// The frame clock. The world writes it at the start of each frame; everything else only reads it.
// Headless runs step it by a fixed amount (1/60 s by default); the window uses the real clock.
//
// Fixed steps: the scaled time of the frames is cut into steps of FixedDeltaTime, and each frame runs
// the steps that fell due in it (none at time scale 0, two or more in a long or fast frame, at most
// the world's cap: time beyond it is dropped, so a slow machine slows the game down instead of
// spiralling into ever more steps). While a step runs, DeltaTime reads FixedDeltaTime.
class Time {
public:
    // Scaled seconds of this frame (0 at time scale 0), capped at MaximumDeltaTime; during a fixed
    // step, FixedDeltaTime.
    static float DeltaTime() { return deltaTime_; }
    static float UnscaledDeltaTime() { return unscaledDeltaTime_; }
    // Scaled seconds since the game started (frozen at time scale 0).
    static float Elapsed() { return static_cast<float>(elapsed_); }
    static double ElapsedPrecise() { return elapsed_; }
    static float UnscaledElapsed() { return static_cast<float>(unscaledElapsed_); }
    static double UnscaledElapsedPrecise() { return unscaledElapsed_; }
    // Seconds of real time since start; in headless runs the same as the unscaled time.
    static float RealtimeSinceStartup() { return static_cast<float>(realtime_); }
    static double RealtimePrecise() { return realtime_; }
    static float TimeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    static int64_t FrameCount() { return frameCount_; }
    static int32_t TargetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int32_t rate) { targetFrameRate_ = rate; }
    // Scaled seconds of one fixed step (0.02 unless set; a value of 0 or less is ignored, logged).
    static float FixedDeltaTime() { return fixedDeltaTime_; }
    static void SetFixedDeltaTime(float seconds);
    static bool InFixedStep() { return inFixedStep_; }
    static float MaximumDeltaTime() { return maximumDeltaTime_; }

    // Written by the world once per frame.
    static void BeginFrame(double unscaledSeconds, double realSeconds);
    // The fixed steps due in this frame, at most `cap`; the time they cover counts as done.
    static int32_t TakeDueFixedSteps(int32_t cap);
    // Around one fixed step (the world calls them): DeltaTime reads the step meanwhile.
    static void BeginFixedStep();
    static void EndFixedStep();
    // Back to the state of a fresh start (tests, a new world).
    static void Reset();

private:
    static inline float deltaTime_ = 0.0f;
    static inline float unscaledDeltaTime_ = 0.0f;
    static inline double elapsed_ = 0.0;
    static inline double unscaledElapsed_ = 0.0;
    static inline double realtime_ = 0.0;
    static inline float timeScale_ = 1.0f;
    static inline int64_t frameCount_ = 0;
    static inline int32_t targetFrameRate_ = -1;
    static inline float fixedDeltaTime_ = 0.02f;
    // Scaled time the fixed steps have covered so far.
    static inline double fixedElapsed_ = 0.0;
    static inline float frameDeltaTime_ = 0.0f;  // DeltaTime of the frame, kept during a fixed step
    static inline bool inFixedStep_ = false;
    static inline float maximumDeltaTime_ = 1.0f / 3.0f;
};

}  // namespace engine

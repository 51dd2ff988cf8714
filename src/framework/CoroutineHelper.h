#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/routine/Coroutine.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Script.h"

// The game-wide service for calls made later: after some frames, after some seconds of scaled game time,
// or a number of times at an interval. Its routines run on a host object that survives scene loads, so a
// delay scheduled by a panel still runs after the panel has closed. Every delayed call gets an id (from 1,
// shared by all kinds, never reused) with which it can be cancelled.
class CoroutineHelper : public engine::Script {
    LANEKEEP_COMPONENT(CoroutineHelper)

public:
    // One pending delayed call.
    class DelayUnit {
    public:
        enum class Type { normal = 0, stringData = 1 };

        Type type = Type::normal;
        int32_t delayFrameCount = 0;
        float delayTime = 0.0f;
        std::function<void()> callBack;
        std::function<void(std::string)> strCallBack;
        std::string data;
        // The routine that runs the wait; {} once it has ended in its first step.
        engine::Coroutine coroutine;
    };

    // The host, created on first use on a new scene object "CortineHelper" kept across scene loads.
    static CoroutineHelper* Instance();

    // Scheduling runs the wait's first step inside the call: a frame delay of 0 calls back before it returns.
    int32_t DelayRunByFrame(int32_t frameCount, std::function<void()> cb);
    int32_t DelayRunByFrame(int32_t frameCount, std::function<void(std::string)> cb, std::string data);
    int32_t DelayRunByTime(float time, std::function<void()> cb);
    int32_t DelayRunByTime(float time, std::function<void(std::string)> cb, std::string data);
    // Calls cb `count` times, waiting `time` seconds of scaled game time before each call.
    int32_t NewDelayRunByTime(float time, int32_t count, std::function<void()> cb);

    // Clears the plain callback of a pending call; its wait runs on and the unit goes when it ends.
    // Text callbacks are not cleared; ids that are not pending are ignored.
    void StopEvent(int32_t index);
    // Stops every routine on the host: every delayed call pending now is abandoned (and forgotten).
    void Stop();
    void Stop(engine::Coroutine routine);
    engine::Coroutine Begin(engine::Routine routine);
    // Runs act on the next frame.
    engine::Coroutine Begin(std::function<void()> act);

    int32_t GetMIdIndex() const { return mIdIndex; }
    void SetAddTime(float value) { addTime = value; }

    // Called once per frame by its user: calls act every `time` seconds of scaled time, the first call
    // one interval after the start (the check comes before this frame's seconds are added).
    static void Timer(float& add_time, float time, const std::function<void()>& act);
    // The same with the host's one shared accumulator `overtime`, which is checked after the addition.
    void TimeOver(float time, const std::function<void()>& act);

    std::map<int32_t, DelayUnit> mList;
    int32_t mIdIndex = 0;
    float addTime = 0.0f;
    float overtime = 0.0f;

private:
    // Stores the unit under the next id.
    int32_t AddUnit(DelayUnit unit);
    // Starts the unit's routine; its first step may already have ended the call.
    void StartUnit(int32_t id, engine::Routine routine);
    // Calls the unit's callback (when still set) and removes the unit.
    void FinishUnit(int32_t id);

    static engine::Routine FrameDelay(engine::Ref<CoroutineHelper> host, int32_t id);
    static engine::Routine TimeDelay(engine::Ref<CoroutineHelper> host, int32_t id, float seconds);
    static engine::Routine RepeatedDelay(engine::Ref<CoroutineHelper> host, int32_t id, float seconds,
                                         int32_t count);
    static engine::Routine NextFrameCall(std::function<void()> act);

    static inline engine::Ref<CoroutineHelper> _instance;
};

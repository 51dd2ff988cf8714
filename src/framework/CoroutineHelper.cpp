/*
 * Runs delayed calls as coroutines on one host object. Each scheduling method files a DelayUnit in
 * mList under a new id and starts a routine that holds the host reference and that id, not the
 * unit itself. After a wait the routine or FinishUnit looks the unit up again, so a call whose
 * entry is gone is dropped. Timer and TimeOver use no routine and advance only when they are
 * called.
 */
#include "framework/CoroutineHelper.h"

#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

using namespace engine;

CoroutineHelper* CoroutineHelper::Instance() {
    // The reference is empty on first use and again if the host has been destroyed; both cases
    // build a new host.
    if (CoroutineHelper* host = _instance.Get()) return host;
    GameObject* go = GameObject::Create("CortineHelper");
    Object::DontDestroyOnLoad(go);
    _instance = Ref<CoroutineHelper>(go->AddComponent<CoroutineHelper>());
    return _instance.Get();
}

int32_t CoroutineHelper::AddUnit(DelayUnit unit) {
    const int32_t id = ++mIdIndex;
    mList.emplace(id, std::move(unit));
    return id;
}

void CoroutineHelper::StartUnit(int32_t id, Routine routine) {
    const Coroutine started = StartCoroutine(std::move(routine));
    // The unit is looked up only after the start, because the routine's first step may already
    // have erased it, or its callback may have changed the map.
    auto it = mList.find(id);
    if (it == mList.end()) return;
    if (started) {
        it->second.coroutine = started;
    } else {
        // The routine neither ended the call nor runs (the host could not start it): nothing would ever
        // remove the unit.
        mList.erase(it);
    }
}

void CoroutineHelper::FinishUnit(int32_t id) {
    auto it = mList.find(id);
    if (it == mList.end()) return;
    // The callback runs from a copy: it may schedule, cancel or stop everything, which changes mList.
    if (it->second.type == DelayUnit::Type::stringData) {
        const std::function<void(std::string)> cb = it->second.strCallBack;
        const std::string data = it->second.data;
        if (cb) cb(data);
    } else {
        const std::function<void()> cb = it->second.callBack;
        if (cb) cb();
    }
    // Erased by id and not through the iterator, which is invalid if the callback called Stop.
    // Until this line the unit still counts as pending, even while its own callback runs.
    mList.erase(id);
}

Routine CoroutineHelper::FrameDelay(Ref<CoroutineHelper> host, int32_t id) {
    for (;;) {
        // Tested again after each wait, since the host may have been destroyed or the unit removed
        // in the meantime.
        if (!host) co_return;
        auto it = host->mList.find(id);
        if (it == host->mList.end()) co_return;
        if (it->second.delayFrameCount <= 0) break;
        // With a count of 2, the first step lowers it to 1 inside the scheduling call, the next
        // frame lowers it to 0, and the frame after that calls back.
        --it->second.delayFrameCount;
        co_await NextFrame();
    }
    host->FinishUnit(id);
}

Routine CoroutineHelper::TimeDelay(Ref<CoroutineHelper> host, int32_t id, float seconds) {
    // The wait uses the seconds passed in, so changing delayTime in the stored unit does not alter
    // it.
    co_await WaitForSeconds(seconds);
    if (host) host->FinishUnit(id);
}

Routine CoroutineHelper::RepeatedDelay(Ref<CoroutineHelper> host, int32_t id, float seconds, int32_t count) {
    // A count of 3 at 2 seconds calls back after about 2, 4 and 6 seconds. A count of 0 or less
    // makes no call, and the unit is removed before the scheduling method returns.
    while (count > 0) {
        co_await WaitForSeconds(seconds);
        --count;
        if (!host) co_return;
        auto it = host->mList.find(id);
        if (it == host->mList.end()) co_return;
        // Read anew in each round, so StopEvent silences the remaining calls. The copy keeps the
        // function alive while it runs, even if it cancels itself.
        const std::function<void()> cb = it->second.callBack;
        if (cb) cb();
    }
    if (host) host->mList.erase(id);
}

Routine CoroutineHelper::NextFrameCall(std::function<void()> act) {
    co_await NextFrame();
    if (act) act();
}

int32_t CoroutineHelper::DelayRunByFrame(int32_t frameCount, std::function<void()> cb) {
    DelayUnit unit;
    unit.type = DelayUnit::Type::normal;
    unit.delayFrameCount = frameCount;
    unit.callBack = std::move(cb);
    const int32_t id = AddUnit(std::move(unit));
    StartUnit(id, FrameDelay(Ref<CoroutineHelper>(this), id));
    return id;
}

int32_t CoroutineHelper::DelayRunByFrame(int32_t frameCount, std::function<void(std::string)> cb,
                                         std::string data) {
    DelayUnit unit;
    // This type makes FinishUnit call strCallBack with the stored data in place of callBack.
    unit.type = DelayUnit::Type::stringData;
    unit.delayFrameCount = frameCount;
    unit.strCallBack = std::move(cb);
    unit.data = std::move(data);
    const int32_t id = AddUnit(std::move(unit));
    StartUnit(id, FrameDelay(Ref<CoroutineHelper>(this), id));
    return id;
}

int32_t CoroutineHelper::DelayRunByTime(float time, std::function<void()> cb) {
    DelayUnit unit;
    unit.type = DelayUnit::Type::normal;
    unit.delayTime = time;
    unit.callBack = std::move(cb);
    const int32_t id = AddUnit(std::move(unit));
    StartUnit(id, TimeDelay(Ref<CoroutineHelper>(this), id, time));
    return id;
}

int32_t CoroutineHelper::DelayRunByTime(float time, std::function<void(std::string)> cb, std::string data) {
    DelayUnit unit;
    unit.type = DelayUnit::Type::stringData;
    unit.delayTime = time;
    unit.strCallBack = std::move(cb);
    unit.data = std::move(data);
    const int32_t id = AddUnit(std::move(unit));
    StartUnit(id, TimeDelay(Ref<CoroutineHelper>(this), id, time));
    return id;
}

int32_t CoroutineHelper::NewDelayRunByTime(float time, int32_t count, std::function<void()> cb) {
    DelayUnit unit;
    unit.type = DelayUnit::Type::normal;
    unit.delayTime = time;
    unit.callBack = std::move(cb);
    const int32_t id = AddUnit(std::move(unit));
    StartUnit(id, RepeatedDelay(Ref<CoroutineHelper>(this), id, time, count));
    return id;
}

void CoroutineHelper::StopEvent(int32_t index) {
    auto it = mList.find(index);
    if (it != mList.end()) it->second.callBack = nullptr;
}

void CoroutineHelper::Stop() {
    StopAllCoroutines();
    // With their routines gone nothing would ever remove these units.
    mList.clear();
}

void CoroutineHelper::Stop(Coroutine routine) {
    StopCoroutine(routine);
}

Coroutine CoroutineHelper::Begin(Routine routine) {
    return StartCoroutine(std::move(routine));
}

Coroutine CoroutineHelper::Begin(std::function<void()> act) {
    // The function is moved into the routine, so it need not outlive the caller's scope.
    return StartCoroutine(NextFrameCall(std::move(act)));
}

void CoroutineHelper::Timer(float& add_time, float time, const std::function<void()>& act) {
    if (add_time >= time) {
        if (act) act();
        // Set to zero and not lowered by the interval, so any overshoot is dropped. With 0.4
        // second frames and an interval of 1, the sum reaches 1.2 on the third call and act runs
        // on the fourth.
        add_time = 0.0f;
    }
    add_time += Time::DeltaTime();
}

void CoroutineHelper::TimeOver(float time, const std::function<void()>& act) {
    overtime += Time::DeltaTime();
    if (overtime >= time) {
        // Cleared before act runs, so a nested call starts from zero. With the same 0.4 second
        // frames, act runs on the third call.
        overtime = 0.0f;
        if (act) act();
    }
}

#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/scene/Script.h"

// An idle-touch timer: calls its callback every mAimtime seconds without a touch on the screen. It
// starts stopped (both flags clear) until Reset or Begin, or a touch while it runs.
class InputCheckMono : public engine::Script {
    LANEKEEP_COMPONENT(InputCheckMono)

public:
    // The instance; the first access creates the object "InputCheckMono" that carries it.
    static InputCheckMono* Instance();

    void Reset();
    // As Reset, clearing the count only when isReset.
    void Begin(bool isReset);
    void SetCallBack(std::function<void()> cb);
    void Stop();
    void Back();
    void Pause();
    void Resume();

    void Awake() override;
    void Update() override;

    bool mIsRunning = false;
    bool mIsTimeing = false;
    float mAimtime = 30.0f;
    float mCurtime = 0.0f;
    std::function<void()> mFinishCallBack;

private:
    static inline engine::Ref<InputCheckMono> _instance;
};

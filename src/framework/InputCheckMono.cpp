/*
 * Measures time without touches and calls the finish callback when mAimtime is reached, then
 * counts again from 0. mIsRunning gates the whole Update, touch check included, while mIsTimeing
 * gates only the counting. A touch therefore ends a Pause through Reset, but cannot end a Stop.
 */
#include "framework/InputCheckMono.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"

using namespace engine;

InputCheckMono* InputCheckMono::Instance() {
    if (!_instance) {
        auto* created = GameObject::Create("InputCheckMono")->AddComponent<InputCheckMono>();
        _instance = Ref<InputCheckMono>(created);
    }
    return _instance.Get();
}

void InputCheckMono::Awake() {
    // The first instance keeps the slot; later ones do not replace it.
    if (!_instance) _instance = Ref<InputCheckMono>(this);
}

void InputCheckMono::Reset() {
    mCurtime = 0.0f;
    mIsRunning = true;
    mIsTimeing = true;
}

void InputCheckMono::Begin(bool isReset) {
    if (isReset) mCurtime = 0.0f;
    mIsRunning = true;
    mIsTimeing = true;
}

void InputCheckMono::SetCallBack(std::function<void()> cb) {
    mFinishCallBack = std::move(cb);
}

void InputCheckMono::Stop() {
    mIsRunning = false;
}

void InputCheckMono::Back() {
    mIsRunning = true;
}

void InputCheckMono::Pause() {
    mIsTimeing = false;
}

void InputCheckMono::Resume() {
    mIsTimeing = true;
}

void InputCheckMono::Update() {
    if (!mIsRunning) return;
    if (mIsTimeing) {
        mCurtime += Time::DeltaTime();
        if (mCurtime >= mAimtime) {
            if (mFinishCallBack) {
                // Runs a copy, because the callback may call SetCallBack and replace the stored
                // function while it is still executing.
                const std::function<void()> callback = mFinishCallBack;
                callback();
            }
            mCurtime = 0.0f;
        }
    }
    if (Input::TouchCount() > 0) Reset();
}

#pragma once

#include <cstdint>

#include "engine/core/Vector3.h"

// A clTimerBetweenValue whose clock runs at a changing speed: each advance first changes the time speed
// by mfAddSpeed per second (kept within mfMinSpeed and mfMaxSpeed), then adds speed * seconds to the
// elapsed time. Offered by the framework; no part of the game constructs one.
// A duration of zero or less finishes on the first run with the end value of that run.
class clTimerChangeLerp {
public:
    enum class TE_TBV_TYPE { eFloat = 0, eVector = 1 };

    TE_TBV_TYPE meType = TE_TBV_TYPE::eFloat;
    float mfCurTime = 0.0f;
    float mfAllTime = 0.0f;
    float mfBeginValue = 0.0f;
    float mfEndValue = 0.0f;
    engine::Vector3 mvBeginValue;
    engine::Vector3 mvEndValue;
    bool mbIsFinished = false;
    // Cleared by construction and every reset, set by nothing.
    bool mbIsStarted = false;
    int32_t miFinished = 0;
    bool mbIsLoop = false;
    bool mbIsForward = true;
    // The time speed after a reset, the current one, its change per second and its bounds.
    float mfBeginSpeed = 1.0f;
    float mfCurSpeed = 1.0f;
    float mfAddSpeed = 0.0f;
    float mfMinSpeed = 0.0f;
    float mfMaxSpeed = 0.0f;

    clTimerChangeLerp(float _fAllTime, float _fBeginValue, float _fEndValue, float _fBeginSpeed,
                      float _fAddSpeed, float _fMaxSpeed, float _fMinSpeed, bool _bLoop);
    clTimerChangeLerp(float _fAllTime, const engine::Vector3& _vBeginValue, const engine::Vector3& _vEndValue,
                      float _fBeginSpeed, float _fAddSpeed, float _fMaxSpeed, float _fMinSpeed, bool _bLoop);

    float fRun(float _fSecTime);
    float fRunReverse(float _fSecTime);
    engine::Vector3 vRun(float _fSecTime);
    engine::Vector3 vRunReverse(float _fSecTime);

    bool isFinished() const { return mbIsFinished; }
    bool isHaveStart() const { return mbIsStarted; }
    // Progress 0..1 of the elapsed time, not mirrored on backward legs; 1 once finished.
    float getRate() const;

    // Back to the start and to mfBeginSpeed.
    void reset();
    // Changes the duration only.
    void resetTime(float _fTime);
    void resetFloat(float _fBeginValue, float _fEndValue);
    void resetVector(const engine::Vector3& _vBeginValue, const engine::Vector3& _vEndValue);

private:
    // Advances speed, time and direction; returns the progress p from begin (0) to end (1).
    float Step(float seconds);
    float FloatAt(float p) const { return mfBeginValue + (mfEndValue - mfBeginValue) * p; }
    engine::Vector3 VectorAt(float p) const { return mvBeginValue + (mvEndValue - mvBeginValue) * p; }
};

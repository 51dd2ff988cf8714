#pragma once

#include <cstdint>

#include "engine/core/Vector3.h"

// A value that runs from a begin value to an end value over a duration, as a float or a 3-vector. It reads
// no clock: its owner advances it with the seconds passed (usually the frame time) and uses the value each
// run returns. Unit state timers, the player's rotation, HP bars, gold counters and coin flights use it.
// Looping timers turn back at each end; the turn-limited runs finish after mAimCircleTime legs.
// A duration of zero or less finishes on the first run with the end value of that run.
class clTimerBetweenValue {
public:
    enum class TE_TBV_TYPE { eFloat = 0, eVector = 1 };

    // Which constructor made the timer; nothing reads it.
    TE_TBV_TYPE meType = TE_TBV_TYPE::eFloat;
    // Time elapsed within the current leg, and the duration of a leg.
    float mfCurTime = 0.0f;
    float mfAllTime = 0.0f;
    float mfBeginValue = 0.0f;
    float mfEndValue = 0.0f;
    engine::Vector3 mvBeginValue;
    engine::Vector3 mvEndValue;
    // Once set, every run returns the final value without advancing.
    bool mbIsFinished = false;
    // Cleared by construction and every reset, set by nothing.
    bool mbIsStarted = false;
    // Finishes since the last reset (at most one).
    int32_t miFinished = 0;
    bool mbIsLoop = false;
    // Direction of the current leg: true runs from begin to end.
    bool mbIsForward = true;
    // Legs after which the turn-limited runs finish, and the legs they have completed.
    int32_t mAimCircleTime = 0;
    int32_t mCurCircleTime = 0;

    clTimerBetweenValue(float _fAllTime, float _fBeginValue, float _fEndValue, bool _bLoop);
    clTimerBetweenValue(float _fAllTime, const engine::Vector3& _vBeginValue,
                        const engine::Vector3& _vEndValue, bool _bLoop);

    // Advance by _fSecTime seconds and return the value: begin to end, or end to begin for the reverse runs.
    float fRun(float _fSecTime);
    engine::Vector3 vRun(float _fSecTime);
    float fRunReverse(float _fSecTime);
    engine::Vector3 vRunReverse(float _fSecTime);
    // Like fRun and vRun, but a looping timer finishes at the end of leg mAimCircleTime (see SetCircleTime).
    float fRunTimeLimit(float _fSecTime);
    engine::Vector3 vRunTimeLimit(float _fSecTime);

    // begin + (end - begin) * rate; the rate is not clamped, so eased rates may overshoot.
    float fGetValueByRate(float rate) const { return mfBeginValue + (mfEndValue - mfBeginValue) * rate; }
    engine::Vector3 VGetValueByRate(float rate) const {
        return mvBeginValue + (mvEndValue - mvBeginValue) * rate;
    }

    // Progress 0..1 along the current leg, mirrored while running backward; 1 once finished.
    float getRate() const;
    bool isFinished() const { return mbIsFinished; }
    bool isHaveStart() const { return mbIsStarted; }

    // Back to the start: time 0, forward, not finished, counters 0.
    void reset();
    void resetFloat(float _fBeginValue, float _fEndValue);
    void resetVector(const engine::Vector3& _vBeginValue, const engine::Vector3& _vEndValue);
    // reset, then jump to the given fraction of the duration.
    void resetRate(float rate);
    void resetReverseRate(float rate);
    // Changes the duration only; the elapsed time, direction and flags stay.
    void resetTime(float _fTime);
    void SetCircleTime(int32_t _iTime);

private:
    // Advances time and direction; returns the progress p from begin (0) to end (1).
    float Step(float seconds, bool turnLimited);
    void Finish(float timeAtFinish);
    // Turns back at the end of each completed leg.
    void TurnLegs(bool turnLimited);
};

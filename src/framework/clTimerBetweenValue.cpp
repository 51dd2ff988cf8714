/*
 * Turns elapsed seconds into a value between two floats or two vectors. Each run method passes its
 * seconds to Step, which advances one clock shared by both forms and returns progress from begin
 * to end; the run then maps that progress, mirrored for reverse runs, onto its pair of values. In
 * a looping timer Step hands completed legs to TurnLegs, which flips the direction, and the resets
 * rewind this state for reuse.
 */
#include "framework/clTimerBetweenValue.h"

#include <algorithm>
#include <cmath>

namespace {

// Past this many legs in one advance the legs are counted arithmetically rather than one by one: once the
// elapsed time dwarfs the duration, subtracting the duration no longer changes a float.
constexpr int kLegsCountedOneByOne = 64;

}  // namespace

clTimerBetweenValue::clTimerBetweenValue(float _fAllTime, float _fBeginValue, float _fEndValue, bool _bLoop)
    : meType(TE_TBV_TYPE::eFloat),
      mfAllTime(_fAllTime),
      mfBeginValue(_fBeginValue),
      mfEndValue(_fEndValue),
      mbIsLoop(_bLoop) {}

clTimerBetweenValue::clTimerBetweenValue(float _fAllTime, const engine::Vector3& _vBeginValue,
                                         const engine::Vector3& _vEndValue, bool _bLoop)
    : meType(TE_TBV_TYPE::eVector),
      mfAllTime(_fAllTime),
      mvBeginValue(_vBeginValue),
      mvEndValue(_vEndValue),
      mbIsLoop(_bLoop) {}

float clTimerBetweenValue::fRun(float _fSecTime) {
    return fGetValueByRate(Step(_fSecTime, false));
}

engine::Vector3 clTimerBetweenValue::vRun(float _fSecTime) {
    return VGetValueByRate(Step(_fSecTime, false));
}

// The mirroring comes after the step, so clock and flags move as in fRun. With a duration of zero
// a fresh timer steps to 1, which gives the begin value here.
float clTimerBetweenValue::fRunReverse(float _fSecTime) {
    return fGetValueByRate(1.0f - Step(_fSecTime, false));
}

engine::Vector3 clTimerBetweenValue::vRunReverse(float _fSecTime) {
    return VGetValueByRate(1.0f - Step(_fSecTime, false));
}

float clTimerBetweenValue::fRunTimeLimit(float _fSecTime) {
    return fGetValueByRate(Step(_fSecTime, true));
}

engine::Vector3 clTimerBetweenValue::vRunTimeLimit(float _fSecTime) {
    return VGetValueByRate(Step(_fSecTime, true));
}

float clTimerBetweenValue::Step(float seconds, bool turnLimited) {
    if (!(mfAllTime > 0.0f)) {
        // No duration to run through: the run is over at once, at the end of the current leg.
        if (!mbIsFinished) Finish(mfAllTime);
        return mbIsForward ? 1.0f : 0.0f;
    }
    if (!mbIsFinished) {
        mfCurTime += seconds;
        if (mfCurTime >= mfAllTime) {
            if (mbIsLoop) {
                TurnLegs(turnLimited);
            } else {
                Finish(mfAllTime);
            }
        }
    }
    // Finished timers come through here too, so the stored time must still yield the final value:
    // a full duration gives 1, while a turn-limited finish stores 0 and lets the direction pick
    // the end.
    const float t = mfCurTime / mfAllTime;
    return mbIsForward ? t : 1.0f - t;
}

void clTimerBetweenValue::Finish(float timeAtFinish) {
    mbIsFinished = true;
    mfCurTime = timeAtFinish;
    miFinished += 1;
}

void clTimerBetweenValue::TurnLegs(bool turnLimited) {
    for (int leg = 0; mfCurTime >= mfAllTime; ++leg) {
        if (leg == kLegsCountedOneByOne) {
            const double legs = std::floor(static_cast<double>(mfCurTime) / mfAllTime);
            if (turnLimited) {
                // At least 1, since 64 turns have passed without reaching the target. For a fresh
                // timer of duration 1 advanced by 100.5 with 71 legs to run, 36 whole legs remain
                // against 7 turns; 7 is odd, so the direction flips and the run rests on the end
                // value.
                const double turnsLeft = static_cast<double>(mAimCircleTime) - mCurCircleTime;
                if (legs >= turnsLeft) {
                    if (std::fmod(turnsLeft, 2.0) == 1.0) mbIsForward = !mbIsForward;
                    mCurCircleTime = mAimCircleTime;
                    Finish(0.0f);
                    return;
                }
                // Here legs is below turnsLeft, so the cast fits and the count stays short of the
                // target.
                mCurCircleTime += static_cast<int32_t>(legs);
            }
            if (std::fmod(legs, 2.0) == 1.0) mbIsForward = !mbIsForward;
            mfCurTime = std::fmod(mfCurTime, mfAllTime);
            return;
        }
        mbIsForward = !mbIsForward;
        if (turnLimited) {
            mCurCircleTime += 1;
            // The last leg ends on its end value: time 0 of the leg that would follow.
            if (mCurCircleTime >= mAimCircleTime) {
                // The count is tested after it is raised, so a target of zero still finishes after
                // one leg.
                Finish(0.0f);
                return;
            }
        }
        // Carries the surplus into the next leg: duration 2 and time 5 turn twice and leave time 1
        // going forward, progress 0.5.
        mfCurTime -= mfAllTime;
    }
}

float clTimerBetweenValue::getRate() const {
    if (mbIsFinished) return 1.0f;
    if (!(mfAllTime > 0.0f)) return 1.0f;
    const float r = std::min(mfCurTime / mfAllTime, 1.0f);
    return mbIsForward ? r : 1.0f - r;
}

// Keeps the duration, the values, the loop flag and mAimCircleTime.
void clTimerBetweenValue::reset() {
    mfCurTime = 0.0f;
    mbIsForward = true;
    mbIsFinished = false;
    mbIsStarted = false;
    miFinished = 0;
    mCurCircleTime = 0;
}

void clTimerBetweenValue::resetFloat(float _fBeginValue, float _fEndValue) {
    mfBeginValue = _fBeginValue;
    mfEndValue = _fEndValue;
    reset();
}

void clTimerBetweenValue::resetVector(const engine::Vector3& _vBeginValue,
                                      const engine::Vector3& _vEndValue) {
    mvBeginValue = _vBeginValue;
    mvEndValue = _vEndValue;
    reset();
}

void clTimerBetweenValue::resetRate(float rate) {
    reset();
    mfCurTime = mfAllTime * rate;
}

void clTimerBetweenValue::resetReverseRate(float rate) {
    reset();
    mfCurTime = mfAllTime * rate;
}

void clTimerBetweenValue::resetTime(float _fTime) {
    mfAllTime = _fTime;
}

// Leaves mbIsFinished alone: a finished timer also needs a reset to run again.
void clTimerBetweenValue::SetCircleTime(int32_t _iTime) {
    mAimCircleTime = _iTime;
    mCurCircleTime = 0;
}

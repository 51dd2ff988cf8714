/*
 * Turns the seconds passed into a point between two floats or two vectors, using a clock whose own
 * speed changes as it runs. The four run methods share one path: Step updates speed, elapsed time
 * and direction and gives a progress, which FloatAt or VectorAt then maps onto the begin and end
 * values. Each run call therefore advances the timer, and two calls in one frame advance it twice.
 * A looping timer swings back and forth between its ends, while any other stops at the end until a
 * reset.
 */
#include "framework/clTimerChangeLerp.h"

#include <algorithm>
#include <cmath>

namespace {

// Past this many legs in one advance the legs are counted arithmetically rather than one by one: once the
// elapsed time dwarfs the duration, subtracting the duration no longer changes a float.
constexpr int kLegsCountedOneByOne = 64;

}  // namespace

clTimerChangeLerp::clTimerChangeLerp(float _fAllTime, float _fBeginValue, float _fEndValue,
                                     float _fBeginSpeed, float _fAddSpeed, float _fMaxSpeed, float _fMinSpeed,
                                     bool _bLoop)
    : meType(TE_TBV_TYPE::eFloat),
      mfAllTime(_fAllTime),
      mfBeginValue(_fBeginValue),
      mfEndValue(_fEndValue),
      mbIsLoop(_bLoop),
      mfBeginSpeed(_fBeginSpeed),
      mfCurSpeed(_fBeginSpeed),
      mfAddSpeed(_fAddSpeed),
      mfMinSpeed(_fMinSpeed),
      mfMaxSpeed(_fMaxSpeed) {}

clTimerChangeLerp::clTimerChangeLerp(float _fAllTime, const engine::Vector3& _vBeginValue,
                                     const engine::Vector3& _vEndValue, float _fBeginSpeed, float _fAddSpeed,
                                     float _fMaxSpeed, float _fMinSpeed, bool _bLoop)
    : meType(TE_TBV_TYPE::eVector),
      mfAllTime(_fAllTime),
      mvBeginValue(_vBeginValue),
      mvEndValue(_vEndValue),
      mbIsLoop(_bLoop),
      mfBeginSpeed(_fBeginSpeed),
      mfCurSpeed(_fBeginSpeed),
      mfAddSpeed(_fAddSpeed),
      mfMinSpeed(_fMinSpeed),
      mfMaxSpeed(_fMaxSpeed) {}

float clTimerChangeLerp::fRun(float _fSecTime) {
    return FloatAt(Step(_fSecTime));
}

float clTimerChangeLerp::fRunReverse(float _fSecTime) {
    // Only the result is mirrored, the clock still runs forward: from 10 to 20, a progress of 0.25
    // gives 17.5 instead of 12.5.
    return FloatAt(1.0f - Step(_fSecTime));
}

engine::Vector3 clTimerChangeLerp::vRun(float _fSecTime) {
    return VectorAt(Step(_fSecTime));
}

engine::Vector3 clTimerChangeLerp::vRunReverse(float _fSecTime) {
    return VectorAt(1.0f - Step(_fSecTime));
}

float clTimerChangeLerp::Step(float seconds) {
    // Written as a negation so that a NaN duration also ends here, before the division below.
    if (!(mfAllTime > 0.0f)) {
        // No duration to run through: the run is over at once, at the end of the current leg.
        if (!mbIsFinished) {
            mbIsFinished = true;
            mfCurTime = mfAllTime;
            miFinished += 1;
        }
        return mbIsForward ? 1.0f : 0.0f;
    }
    if (!mbIsFinished) {
        // The speed changes before the time, so the new speed counts for the whole step: speed 1,
        // change 2 and 0.5 seconds give speed 2 and add 1.0 to the elapsed time, if the bounds
        // allow it.
        mfCurSpeed += mfAddSpeed * seconds;
        if (mfCurSpeed < mfMinSpeed) {
            mfCurSpeed = mfMinSpeed;
        } else if (mfCurSpeed > mfMaxSpeed) {
            mfCurSpeed = mfMaxSpeed;
        }
        mfCurTime += mfCurSpeed * seconds;
        if (mfCurTime >= mfAllTime) {
            if (mbIsLoop) {
                // Surplus time carries over and each full leg turns the direction: with a duration
                // of 2, an elapsed 5 takes off two legs, leaving 1 in the same direction.
                for (int leg = 0; mfCurTime >= mfAllTime; ++leg) {
                    if (leg == kLegsCountedOneByOne) {
                        const double legs = std::floor(static_cast<double>(mfCurTime) / mfAllTime);
                        // Counts only the legs still left, as those already taken off have turned
                        // the direction themselves. An even number of turns cancels out.
                        if (std::fmod(legs, 2.0) == 1.0) mbIsForward = !mbIsForward;
                        mfCurTime = std::fmod(mfCurTime, mfAllTime);
                        break;
                    }
                    mfCurTime -= mfAllTime;
                    mbIsForward = !mbIsForward;
                }
            } else {
                mbIsFinished = true;
                // Drops the surplus, so later calls divide equal values and stay exactly on the
                // end.
                mfCurTime = mfAllTime;
                miFinished += 1;
            }
        }
    }
    const float t = mfCurTime / mfAllTime;
    return mbIsForward ? t : 1.0f - t;
}

float clTimerChangeLerp::getRate() const {
    if (mbIsFinished) return 1.0f;
    if (!(mfAllTime > 0.0f)) return 1.0f;
    return std::min(mfCurTime / mfAllTime, 1.0f);
}

void clTimerChangeLerp::reset() {
    mfCurTime = 0.0f;
    mbIsForward = true;
    mbIsFinished = false;
    mbIsStarted = false;
    miFinished = 0;
    mfCurSpeed = mfBeginSpeed;
}

void clTimerChangeLerp::resetTime(float _fTime) {
    // The elapsed time is kept, so progress shifts at once: 1 second in, going from 2 to 4 seconds
    // moves it from 0.5 to 0.25.
    mfAllTime = _fTime;
}

void clTimerChangeLerp::resetFloat(float _fBeginValue, float _fEndValue) {
    mfBeginValue = _fBeginValue;
    mfEndValue = _fEndValue;
    reset();
}

void clTimerChangeLerp::resetVector(const engine::Vector3& _vBeginValue, const engine::Vector3& _vEndValue) {
    mvBeginValue = _vBeginValue;
    mvEndValue = _vEndValue;
    reset();
}

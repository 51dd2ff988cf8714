/*
 * Steps a height and its speed through time until the height reaches the floor, where the bounce
 * type decides between stopping and turning the speed upwards. The state lives between calls to
 * run, and once finished only reset sets it moving again.
 */
#include "framework/clTimerGravity.h"

#include <cmath>

clTimerGravity::clTimerGravity(float beginHigh, float endHigh, float initSpeed, float addspeed, float waste,
                               float minSpeed, TE_TYPE eType)
    : meType(eType),
      mfBeginHigh(beginHigh),
      mfEndHigh(endHigh),
      mfCurHigh(beginHigh),
      mfInitSpeed(initSpeed),
      mfCurSpeed(initSpeed),
      mfAddSpeed(addspeed),
      mfMinSpeed(minSpeed),
      mfWaste(waste) {}

float clTimerGravity::run(float _fSecTime) {
    if (mbFinished) return mfEndHigh;
    // Speed first, then height with the new speed: from height 10 at rest, acceleration -10 and
    // 0.5 seconds give speed -5 and height 7.5.
    mfCurSpeed += mfAddSpeed * _fSecTime;
    mfCurHigh += mfCurSpeed * _fSecTime;
    if (mfCurHigh > mfEndHigh) return mfCurHigh;
    switch (meType) {
        case TE_TYPE::eNoneBounce:
            mbFinished = true;
            mfCurHigh = mfEndHigh;
            return mfEndHigh;
        case TE_TYPE::eBounceWithoutWaste:
            mfCurHigh = mfEndHigh;
            mfCurSpeed = -mfCurSpeed;
            return mfEndHigh;
        case TE_TYPE::eBounceWithFixedWaste:
        case TE_TYPE::eBounceWithRateWaste:
            // The absolute value makes the rebound point upwards. Hitting at -10 leaves 7 with a
            // fixed waste of 3, and also 7 with a rate waste of 0.3.
            mfCurSpeed = meType == TE_TYPE::eBounceWithFixedWaste ? std::fabs(mfCurSpeed) - mfWaste
                                                                  : std::fabs(mfCurSpeed) * (1.0f - mfWaste);
            mfCurHigh = mfEndHigh;
            if (mfCurSpeed <= mfMinSpeed) mbFinished = true;
            return mfEndHigh;
    }
    return mfCurHigh;
}

void clTimerGravity::reset() {
    mfCurHigh = mfBeginHigh;
    mfCurSpeed = mfInitSpeed;
    mbStarted = false;
    mbFinished = false;
}

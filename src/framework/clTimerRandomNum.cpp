#include "framework/clTimerRandomNum.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"

clTimerRandomNum::clTimerRandomNum(float _fTime, int32_t _iFinalNum, int32_t _iJumpNum, int32_t _maxNum)
    : miFinalNum(_iFinalNum), miJumpNum(_iJumpNum), mfAllTime(_fTime), miMaxNum(_maxNum) {
    if (miMaxNum <= 0) {
        engine::Log::Error(
            "clTimerRandomNum: the number range must be greater than zero; showing the final number");
        miBeginNum = miFinalNum;
        return;
    }
    // final - jump, raised by whole ranges until it is not negative (in one step: it can be far below 0).
    int64_t begin = static_cast<int64_t>(miFinalNum) - miJumpNum;
    if (begin < 0) {
        begin %= miMaxNum;
        if (begin < 0) begin += miMaxNum;
    }
    miBeginNum = static_cast<int32_t>(begin);
}

int32_t clTimerRandomNum::run(float _fSecTime) {
    if (mbIsFinished) return miFinalNum;
    mfCurTime += _fSecTime;
    if (mfCurTime >= mfAllTime || !(mfAllTime > 0.0f) || miMaxNum <= 0) {
        mbIsFinished = true;
        mfCurTime = mfAllTime;
        return miFinalNum;
    }
    // The whole part of the progress in numbers (the conversion truncates toward zero), kept within a
    // convertible range in case the elapsed time was driven negative.
    const float progress = mfCurTime / mfAllTime * static_cast<float>(miJumpNum);
    const int64_t steps =
        std::isnan(progress) ? 0 : static_cast<int64_t>(std::clamp(progress, -1e18f, 1e18f));
    return static_cast<int32_t>((miBeginNum + steps) % miMaxNum);
}

void clTimerRandomNum::reset() {
    mfCurTime = 0.0f;
    mbIsFinished = false;
    mbIsStart = false;
}

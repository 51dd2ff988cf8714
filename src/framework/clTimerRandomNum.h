#pragma once

#include <cstdint>

// A number display that counts up through miJumpNum numbers over a duration, wrapping at miMaxNum, and
// lands on miFinalNum (a slot-machine style reveal); advanced by its owner with the seconds passed.
// Offered by the framework; no part of the game constructs one. A duration of zero or less, or a
// miMaxNum of zero or less (logged once), lands on miFinalNum on the first run.
class clTimerRandomNum {
public:
    // The number to land on, how many numbers are run through, and where the run starts.
    int32_t miFinalNum = 0;
    int32_t miJumpNum = 0;
    int32_t miBeginNum = 0;
    float mfCurTime = 0.0f;
    float mfAllTime = 0.0f;
    bool mbIsFinished = false;
    // Cleared by construction and reset, set by nothing.
    bool mbIsStart = false;
    // Numbers run from 0 to miMaxNum - 1 and wrap.
    int32_t miMaxNum = 0;

    clTimerRandomNum(float _fTime, int32_t _iFinalNum, int32_t _iJumpNum, int32_t _maxNum);

    // Advance and return the number to show.
    int32_t run(float _fSecTime);
    // Back to time 0; the numbers stay.
    void reset();
};

#pragma once

#include "engine/core/Vector3.h"

// A height falling (or thrown up) under a constant acceleration onto a floor, optionally bouncing; advanced
// by its owner with the seconds passed. Offered by the framework; no part of the game constructs one.
class clTimerGravity {
public:
    enum class TE_TYPE {
        // Stops on the floor.
        eNoneBounce = 0,
        // Bounces back with the speed it hit the floor with, for ever.
        eBounceWithoutWaste = 1,
        // Each bounce loses mfWaste of speed.
        eBounceWithFixedWaste = 2,
        // Each bounce loses the fraction mfWaste of its speed.
        eBounceWithRateWaste = 3,
    };

    TE_TYPE meType = TE_TYPE::eNoneBounce;
    // Start height and floor.
    float mfBeginHigh = 0.0f;
    float mfEndHigh = 0.0f;
    float mfCurHigh = 0.0f;
    // Vertical speed, positive upwards, at the start and now.
    float mfInitSpeed = 0.0f;
    float mfCurSpeed = 0.0f;
    // Acceleration per second; negative for a fall.
    float mfAddSpeed = 0.0f;
    // A rebound speed at or below this ends the bouncing.
    float mfMinSpeed = 0.0f;
    // Speed lost per bounce: an amount for eBounceWithFixedWaste, a fraction for eBounceWithRateWaste.
    float mfWaste = 0.0f;
    // Cleared by construction and reset, set by nothing.
    bool mbStarted = false;
    bool mbFinished = false;

    clTimerGravity(float beginHigh, float endHigh, float initSpeed, float addspeed, float waste,
                   float minSpeed, TE_TYPE eType);

    // Advance and return the height; the floor once finished.
    float run(float _fSecTime);
    bool isHaveFinished() const { return mbFinished; }
    bool isHaveStarted() const { return mbStarted; }
    // Back to the start height and speed.
    void reset();
};

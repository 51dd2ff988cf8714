#pragma once

#include "engine/core/Vector3.h"

// A point moving along a cubic Bezier curve over a duration, advanced by its owner with the seconds passed.
// Offered by the framework; no part of the game constructs one. A duration of zero or less finishes on
// the first run.
class clTimerBezierCurve {
public:
    // The four control points: start, two path points, end.
    engine::Vector3 mvBeginPoint;
    engine::Vector3 mvPathPoint1;
    engine::Vector3 mvPathPoint2;
    engine::Vector3 mvEndPoint;
    float mfCurTime = 0.0f;
    float mfAllTime = 0.0f;
    // Cleared by construction and reset, set by nothing.
    bool mbIsStarted = false;
    bool mbIsFinished = false;

    clTimerBezierCurve(float _fTime, const engine::Vector3& _vBeginPoint, const engine::Vector3& _vPathPoint1,
                       const engine::Vector3& _vPathPoint2, const engine::Vector3& _vEndPoint);

    // Advance and return the point on the curve; mvEndPoint from the finishing call on.
    engine::Vector3 run(float _fSecTime);
    // Advance and return the point of the curve run backwards; mvBeginPoint from the finishing call on.
    engine::Vector3 runReverse(float _fSecTime);
    bool isFinished() const { return mbIsFinished; }
    bool isStarted() const { return mbIsStarted; }
    // 1 once finished, else min(time / duration, 1).
    float GetRate() const;
    void reset();

private:
    // Advances the time; true when the run is (now) finished.
    bool Advance(float seconds);
    engine::Vector3 PointAt(float t) const;
};

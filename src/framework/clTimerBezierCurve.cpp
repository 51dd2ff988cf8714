/*
 * Moves a point along a cubic curve by elapsed time. Both run directions share one clock through
 * Advance and evaluate PointAt until it reports the finish, after which they return the stored end
 * point of their direction.
 */
#include "framework/clTimerBezierCurve.h"

#include <algorithm>

clTimerBezierCurve::clTimerBezierCurve(float _fTime, const engine::Vector3& _vBeginPoint,
                                       const engine::Vector3& _vPathPoint1,
                                       const engine::Vector3& _vPathPoint2, const engine::Vector3& _vEndPoint)
    : mvBeginPoint(_vBeginPoint),
      mvPathPoint1(_vPathPoint1),
      mvPathPoint2(_vPathPoint2),
      mvEndPoint(_vEndPoint),
      mfAllTime(_fTime) {}

bool clTimerBezierCurve::Advance(float seconds) {
    if (mbIsFinished) return true;
    mfCurTime += seconds;
    // With no duration to run through, the run is over at once (and nothing is divided by it).
    if (mfCurTime >= mfAllTime || !(mfAllTime > 0.0f)) {
        mbIsFinished = true;
        mfCurTime = mfAllTime;
    }
    return mbIsFinished;
}

// The four weights sum to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8, so the path points pull
// the curve without generally lying on it.
engine::Vector3 clTimerBezierCurve::PointAt(float t) const {
    const float u = 1.0f - t;
    return u * u * u * mvBeginPoint + 3.0f * t * u * u * mvPathPoint1 + 3.0f * t * t * u * mvPathPoint2 +
           t * t * t * mvEndPoint;
}

engine::Vector3 clTimerBezierCurve::run(float _fSecTime) {
    if (Advance(_fSecTime)) return mvEndPoint;
    return PointAt(mfCurTime / mfAllTime);
}

engine::Vector3 clTimerBezierCurve::runReverse(float _fSecTime) {
    if (Advance(_fSecTime)) return mvBeginPoint;
    return PointAt(1.0f - mfCurTime / mfAllTime);
}

// Measures time, not distance along the curve, and counts up for runReverse as well.
float clTimerBezierCurve::GetRate() const {
    if (mbIsFinished || !(mfAllTime > 0.0f)) return 1.0f;
    return std::min(mfCurTime / mfAllTime, 1.0f);
}

void clTimerBezierCurve::reset() {
    mfCurTime = 0.0f;
    mbIsStarted = false;
    mbIsFinished = false;
}

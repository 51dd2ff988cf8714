#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Vector3.h"

// A value moving along a polyline of nodes, segment i taking mTimeList[i] seconds; advanced by its owner
// with the seconds passed. The surplus time at the end of a segment is dropped, so each segment starts
// on its node. Offered by the framework; no part of the game constructs one.
// Only vector nodes can be run (vRun). A segment of zero or less seconds is passed over on the next run.
// A timer without two vector nodes, or with fewer times than segments, logs one error and returns its
// last vector node (or the zero vector when it has none).
class clTimerLineValue {
public:
    std::vector<float> mFloatList;
    std::vector<engine::Vector3> mVectorList;
    // Seconds of each segment.
    std::vector<float> mTimeList;
    // Number of nodes.
    int32_t mCount = 0;
    // Current segment and the time elapsed in it.
    int32_t mCurIndex = 0;
    float mCurTime = 0.0f;
    bool mIsFinish = false;
    // Cleared by construction and reset, set by nothing.
    bool mIsStarted = false;
    // Stored; no operation reads it.
    bool mIsLoop = false;

    clTimerLineValue(const std::vector<float>& nodes, const std::vector<float>& times, bool isLoop);
    clTimerLineValue(const std::vector<engine::Vector3>& nodes, const std::vector<float>& times, bool isLoop);

    // Advance and return the point on the polyline; the last node once finished.
    engine::Vector3 vRun(float SecTime);
    // Back to the first segment at time 0.
    void reset();

private:
    // The value given when the nodes and times cannot be run.
    engine::Vector3 Unrunnable();
    bool reportedUnrunnable_ = false;
};

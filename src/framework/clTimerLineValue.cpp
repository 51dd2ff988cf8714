/*
 * Walks through vector nodes one segment at a time, blending between the two nodes around the
 * current index by the share of the segment's time that has passed. The index, the segment time
 * and the finished flag carry over between calls, and reset clears all three.
 */
#include "framework/clTimerLineValue.h"

#include "engine/core/Log.h"

clTimerLineValue::clTimerLineValue(const std::vector<float>& nodes, const std::vector<float>& times,
                                   bool isLoop)
    : mFloatList(nodes), mTimeList(times), mCount(static_cast<int32_t>(nodes.size())), mIsLoop(isLoop) {}

clTimerLineValue::clTimerLineValue(const std::vector<engine::Vector3>& nodes, const std::vector<float>& times,
                                   bool isLoop)
    : mVectorList(nodes), mTimeList(times), mCount(static_cast<int32_t>(nodes.size())), mIsLoop(isLoop) {}

engine::Vector3 clTimerLineValue::vRun(float SecTime) {
    // The lists are public and can change after construction, so sizes and index are checked on
    // every run before anything is indexed. Three nodes need at least two times.
    const bool runnable = mCount >= 2 && static_cast<int32_t>(mVectorList.size()) == mCount &&
                          static_cast<int32_t>(mTimeList.size()) >= mCount - 1 && mCurIndex >= 0 &&
                          mCurIndex + 1 < mCount;
    if (!runnable) return Unrunnable();
    if (mIsFinish) return mVectorList.back();
    const size_t i = static_cast<size_t>(mCurIndex);
    mCurTime += SecTime;
    const float segmentTime = mTimeList[i];
    // Testing for a positive time first keeps a zero segment away from the division.
    if (segmentTime > 0.0f && mCurTime < segmentTime) {
        return engine::Vector3::Lerp(mVectorList[i], mVectorList[i + 1], mCurTime / segmentTime);
    }
    // Segment i ends on node i + 1, so with three nodes index 1 is the last segment.
    if (mCurIndex + 2 == mCount) {
        mIsFinish = true;
        return mVectorList.back();
    }
    mCurIndex += 1;
    mCurTime = 0.0f;
    // i still holds the old index, so this is the node on which the next segment starts.
    return mVectorList[i + 1];
}

engine::Vector3 clTimerLineValue::Unrunnable() {
    if (!reportedUnrunnable_) {
        reportedUnrunnable_ = true;
        engine::Log::Error("clTimerLineValue: vRun needs at least two vector nodes and one time per segment");
    }
    mIsFinish = true;
    return mVectorList.empty() ? engine::Vector3::Zero() : mVectorList.back();
}

void clTimerLineValue::reset() {
    mCurIndex = 0;
    mCurTime = 0.0f;
    mIsFinish = false;
    mIsStarted = false;
}

/*
 * Checks a position led along a chain of nodes, where each segment between two nodes has its own
 * duration. A run adds time to the current segment and interpolates. Reaching the segment's end
 * returns the node itself and moves on to the next segment, or finishes after the last. Input that
 * cannot be run is logged as an error and still yields a fixed position.
 */
#include "framework/clTimerLineValue.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"

namespace {

using engine::Vector3;

const std::vector<Vector3> kNodes{{0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, {10.0f, 10.0f, 0.0f}};

TEST(clTimerLineValue, MovesAlongEachSegmentAndDropsTheSurplusAtItsEnd) {
    // Three nodes need two durations, one for each gap. In the second segment 1 of 2 seconds gives
    // half of the way, y = 5.
    clTimerLineValue timer(kNodes, {1.0f, 2.0f}, false);
    EXPECT_EQ(timer.mCount, 3);
    EXPECT_EQ(timer.vRun(0.5f), (Vector3{5.0f, 0.0f, 0.0f}));
    // Past the first segment: the run returns its end node and starts the next segment at 0.
    EXPECT_EQ(timer.vRun(0.6f), kNodes[1]);
    EXPECT_EQ(timer.mCurIndex, 1);
    EXPECT_EQ(timer.mCurTime, 0.0f);
    EXPECT_EQ(timer.vRun(1.0f), (Vector3{10.0f, 5.0f, 0.0f}));
    EXPECT_EQ(timer.vRun(1.0f), kNodes[2]);
    EXPECT_TRUE(timer.mIsFinish);
    EXPECT_EQ(timer.vRun(1.0f), kNodes[2]);
}

TEST(clTimerLineValue, ResetGoesBackToTheFirstSegment) {
    clTimerLineValue timer(kNodes, {1.0f, 1.0f}, true);
    timer.vRun(1.0f);
    timer.vRun(1.0f);
    ASSERT_TRUE(timer.mIsFinish);
    timer.reset();
    EXPECT_FALSE(timer.mIsFinish);
    EXPECT_FALSE(timer.mIsStarted);
    // The loop flag is a setting and not progress, so the reset leaves it as constructed.
    EXPECT_TRUE(timer.mIsLoop);
    EXPECT_EQ(timer.vRun(0.25f), (Vector3{2.5f, 0.0f, 0.0f}));
}

TEST(clTimerLineValue, ASegmentWithoutTimeIsPassedOver) {
    clTimerLineValue timer(kNodes, {0.0f, 1.0f}, false);
    // The whole 0.25 is spent on the empty segment, so the next run starts at 0 and 0.5 of 1
    // second gives y = 5.
    EXPECT_EQ(timer.vRun(0.25f), kNodes[1]);
    EXPECT_EQ(timer.vRun(0.5f), (Vector3{10.0f, 5.0f, 0.0f}));
}

TEST(clTimerLineValue, NodesItCannotRunLogOnceAndGiveASafeValue) {
    {
        engine::LogCapture log;
        clTimerLineValue floats(std::vector<float>{1.0f, 2.0f, 3.0f}, {1.0f, 1.0f}, false);
        EXPECT_EQ(floats.mFloatList.size(), 3u);
        EXPECT_EQ(floats.vRun(0.5f), Vector3::Zero());
        EXPECT_EQ(floats.vRun(0.5f), Vector3::Zero());
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    }
    {
        engine::LogCapture log;
        clTimerLineValue single(std::vector<Vector3>{{1.0f, 2.0f, 3.0f}}, {}, false);
        EXPECT_EQ(single.vRun(0.5f), (Vector3{1.0f, 2.0f, 3.0f}));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    }
    {
        engine::LogCapture log;
        // One duration for two segments: the position goes straight to the last node.
        clTimerLineValue shortTimes(kNodes, {1.0f}, false);
        EXPECT_EQ(shortTimes.vRun(0.5f), kNodes[2]);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    }
}

}  // namespace

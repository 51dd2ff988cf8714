/*
 * Checks a height that moves under a constant acceleration, stepped with fixed time slices. A run
 * first adds the acceleration to the speed and then moves the height by the new speed, so the
 * expected heights are those of this stepping and not of the exact parabola. A step that would
 * pass the floor is held at it, and the bounce type then decides between stopping, turning round
 * in full and turning round with a loss.
 */
#include "framework/clTimerGravity.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Type = clTimerGravity::TE_TYPE;

// Thrown up at 4 from the floor 0 under -8 per second, in quarter-second steps: heights 0.5 and 0.5,
// then the floor with a speed of -2 on the third step. Every value here is exact in binary.
clTimerGravity Throw(Type type, float waste, float minSpeed) {
    return clTimerGravity(0.0f, 0.0f, 4.0f, -8.0f, waste, minSpeed, type);
}

TEST(clTimerGravity, FallsOntoTheFloorAndStopsWithoutBouncing) {
    // The speeds go -5, -10, -15, so the third step would end at 2.5 - 7.5 = -5 and is held at the
    // floor.
    clTimerGravity timer(10.0f, 0.0f, 0.0f, -10.0f, 0.0f, 0.0f, Type::eNoneBounce);
    EXPECT_FLOAT_EQ(timer.run(0.5f), 7.5f);
    EXPECT_FLOAT_EQ(timer.run(0.5f), 2.5f);
    EXPECT_EQ(timer.run(0.5f), 0.0f);
    EXPECT_TRUE(timer.isHaveFinished());
    EXPECT_EQ(timer.run(0.5f), 0.0f);
    EXPECT_FALSE(timer.isHaveStarted());
}

TEST(clTimerGravity, BouncesBackWithTheSpeedItHitTheFloorWithWhenThereIsNoWaste) {
    // Dropped from 10 under -8 per second in quarter-second steps; the floor is reached at a speed of -12.
    clTimerGravity timer(10.0f, 0.0f, 0.0f, -8.0f, 0.0f, 0.0f, Type::eBounceWithoutWaste);
    // The sixth step would reach 2.5 - 3 = -0.5: it returns 0 and turns the speed to 12. The next
    // one slows that to 10 and rises by 10 * 0.25 = 2.5.
    const std::vector<float> expected{9.5f, 8.5f, 7.0f, 5.0f, 2.5f, 0.0f, 2.5f, 4.5f};
    for (float height : expected)
        EXPECT_EQ(timer.run(0.25f), height);
    EXPECT_EQ(timer.mfCurSpeed, 8.0f);
    for (int i = 0; i < 1000; ++i)
        timer.run(0.25f);
    EXPECT_FALSE(timer.isHaveFinished());
}

struct WasteCase {
    Type type;
    float waste;
    // Speed after the first floor contact, and whether that contact ends the bouncing.
    float rebound;
    bool finished;
};

TEST(clTimerGravity, WastedBouncesStopWhenTheReboundIsAtOrBelowTheMinimum) {
    // Contact comes at a speed of -2. Fixed waste is subtracted, 2 - 1.5 = 0.5, and rate waste
    // takes a share, 2 * (1 - 0.75) = 0.5. A rebound equal to the minimum already ends the
    // bouncing.
    const WasteCase cases[] = {
        {Type::eBounceWithFixedWaste, 1.0f, 1.0f, false}, {Type::eBounceWithFixedWaste, 1.5f, 0.5f, true},
        {Type::eBounceWithFixedWaste, 3.0f, -1.0f, true}, {Type::eBounceWithRateWaste, 0.5f, 1.0f, false},
        {Type::eBounceWithRateWaste, 0.75f, 0.5f, true},
    };
    for (const WasteCase& c : cases) {
        clTimerGravity timer = Throw(c.type, c.waste, 0.5f);
        timer.run(0.25f);
        timer.run(0.25f);
        EXPECT_EQ(timer.run(0.25f), 0.0f);
        EXPECT_EQ(timer.mfCurSpeed, c.rebound) << c.waste;
        EXPECT_EQ(timer.isHaveFinished(), c.finished) << c.waste;
    }
}

TEST(clTimerGravity, FixedWasteLosesSpeedOnEveryBounceUntilItStops) {
    clTimerGravity timer(5.0f, 0.0f, 0.0f, -10.0f, 1.0f, 0.5f, Type::eBounceWithFixedWaste);
    int contacts = 0;
    // The step limit keeps a timer that never finishes from hanging the test.
    for (int step = 0; step < 100000 && !timer.isHaveFinished(); ++step) {
        if (timer.run(0.01f) == 0.0f) {
            ++contacts;
            EXPECT_EQ(timer.isHaveFinished(), timer.mfCurSpeed <= 0.5f);
        }
    }
    EXPECT_TRUE(timer.isHaveFinished());
    EXPECT_GT(contacts, 2);
    EXPECT_EQ(timer.run(0.01f), 0.0f);
}

TEST(clTimerGravity, AnUnknownTypeKeepsFallingThroughTheFloor) {
    clTimerGravity timer(1.0f, 0.0f, 0.0f, -8.0f, 0.0f, 0.0f, static_cast<Type>(7));
    timer.run(0.5f);
    EXPECT_LT(timer.run(0.5f), 0.0f);
    EXPECT_FALSE(timer.isHaveFinished());
}

TEST(clTimerGravity, ResetReturnsToTheStartHeightAndSpeed) {
    clTimerGravity timer = Throw(Type::eNoneBounce, 0.0f, 0.0f);
    for (int i = 0; i < 3; ++i)
        timer.run(0.25f);
    ASSERT_TRUE(timer.isHaveFinished());
    timer.reset();
    EXPECT_FALSE(timer.isHaveFinished());
    EXPECT_EQ(timer.mfCurHigh, 0.0f);
    EXPECT_EQ(timer.mfCurSpeed, 4.0f);
    EXPECT_EQ(timer.run(0.25f), 0.5f);
}

}  // namespace

/*
 * Checks how a 1080 x 1920 canvas is fitted into windows of other shapes and how window points map
 * back onto it. The smaller of the two side ratios becomes the scale, and the spare space on the
 * other axis is split into bars. Screen points count from the bottom left, so y is flipped on the
 * way.
 */
#include "engine/backends/sdl/WindowLayout.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// ASSERT_TRUE returns from this helper on an empty optional, so the lines below never dereference
// one.
void ExpectNear(const std::optional<Vector2>& actual, const Vector2& expected) {
    ASSERT_TRUE(actual);
    EXPECT_NEAR(actual->x, expected.x, 1e-3f);
    EXPECT_NEAR(actual->y, expected.y, 1e-3f);
}

}  // namespace

TEST(WindowLayout, FitsThePortraitCanvasWithBarsOnTheLongSides) {
    struct Case {
        int32_t windowWidth, windowHeight;
        int32_t x, y, width, height;
        float scale;
    };
    const Case cases[] = {
        {540, 960, 0, 0, 540, 960, 0.5f},      // the same shape: no bars
        {1000, 960, 230, 0, 540, 960, 0.5f},   // too wide: bars left and right
        {540, 1200, 0, 120, 540, 960, 0.5f},   // too tall: bars above and below
        {1080, 1920, 0, 0, 1080, 1920, 1.0f},  // full size
        {2160, 3840, 0, 0, 2160, 3840, 2.0f},  // a high-density output
        {0, 0, 0, 0, 0, 0, 0.0f},              // minimised to nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.windowWidth << " x " << c.windowHeight);
        const WindowLayout layout(c.windowWidth, c.windowHeight, 1080, 1920);
        EXPECT_EQ(layout.X(), c.x);
        EXPECT_EQ(layout.Y(), c.y);
        EXPECT_EQ(layout.Width(), c.width);
        EXPECT_EQ(layout.Height(), c.height);
        EXPECT_FLOAT_EQ(layout.Scale(), c.scale);
    }
}

TEST(WindowLayout, NeverOpensAOnePixelBarOnTheSideThatFits) {
    // Width decides, as 541 / 1080 is less than 977 / 1920. The height is 541 * 1920 / 1080 =
    // 961.8, rounded to 962, and half of the 15 spare rows puts Y at 7.
    const WindowLayout layout(541, 977, 1080, 1920);
    EXPECT_EQ(layout.Width(), 541);
    EXPECT_EQ(layout.X(), 0);
    EXPECT_EQ(layout.Height(), 962);
    EXPECT_EQ(layout.Y(), 7);
}

TEST(WindowLayout, TurnsWindowPointsIntoScreenPixelsFromTheBottomLeft) {
    const WindowLayout layout(1000, 960, 1080, 1920);  // canvas at x 230..770, scale 0.5
    ExpectNear(layout.ToScreen(230, 0), {0, 1920});
    ExpectNear(layout.ToScreen(500, 480), {540, 960});
    // (769.5 - 230) / 0.5 = 1079, and 1920 - 959.5 / 0.5 = 1.
    ExpectNear(layout.ToScreen(769.5f, 959.5f), {1079, 1});
}

TEST(WindowLayout, FindsNoScreenPointInTheBarsButClampsForDrags) {
    const WindowLayout layout(540, 1200, 1080, 1920);  // canvas at y 120..1080
    EXPECT_FALSE(layout.ToScreen(270, 60));
    EXPECT_FALSE(layout.ToScreen(270, 1100));
    EXPECT_FALSE(layout.ToScreen(-1, 600));
    // Row 60 is pulled to the canvas top at 120, hence screen y 1920.
    ExpectNear(layout.ToScreenClamped(270, 60), {540, 1920});
    ExpectNear(layout.ToScreenClamped(-50, 1190), {0, 0});
}

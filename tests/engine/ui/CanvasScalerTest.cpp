/*
 * Checks how a canvas scale is derived from the screen size, first as a bare calculation and then
 * through a live canvas. The first test feeds sizes to a scaler that belongs to no object; the
 * second sets the screen and reads the canvas's factor, its rect and a child's world corners.
 */
#include "engine/ui/CanvasScaler.h"

#include <gtest/gtest.h>

#include <cmath>

#include "UiTestObjects.h"
#include "engine/platform/Screen.h"
#include "support/EngineWorld.h"

using namespace engine;

using CanvasScalerTest = EngineWorld;

TEST_F(CanvasScalerTest, ScalesByTheWidthOrHeightRatioInterpolatedInLog2Space) {
    using Mode = CanvasScaler::ScreenMatchMode;
    struct Case {
        Vector2 screen;
        Mode mode;
        float match;
        float expected;
    };
    // The ratios are taken against 1080 x 1920. A 1080 x 2400 screen gives 1 by width and 2400 /
    // 1920 = 1.25 by height, and match picks between them. Expand takes the smaller ratio and
    // Shrink the larger.
    const Case cases[] = {
        {{1080, 1920}, Mode::MatchWidthOrHeight, 0.0f, 1.0f},
        {{540, 960}, Mode::MatchWidthOrHeight, 0.7f, 0.5f},
        {{1080, 2400}, Mode::MatchWidthOrHeight, 0.0f, 1.0f},
        {{1080, 2400}, Mode::MatchWidthOrHeight, 1.0f, 1.25f},
        // Twice as wide, as tall: half way between 2 and 1 in log2 space is sqrt(2), not 1.5.
        {{2160, 1920}, Mode::MatchWidthOrHeight, 0.5f, std::sqrt(2.0f)},
        {{2160, 1920}, Mode::Expand, 0.0f, 1.0f},
        {{2160, 1920}, Mode::Shrink, 0.0f, 2.0f},
    };
    CanvasScaler scaler;
    for (const Case& c : cases) {
        scaler.SetScreenMatchMode(c.mode);
        scaler.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(scaler.ComputeScaleFactor(c.screen), c.expected, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    // In this mode the screen size plays no part: the set factor comes back as it is.
    scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
    scaler.SetScaleFactor(1.5f);
    EXPECT_FLOAT_EQ(scaler.ComputeScaleFactor({300, 300}), 1.5f);
}

TEST_F(CanvasScalerTest, ARootCanvasIsLaidOutAtTheReferenceResolution) {
    Screen::SetSize(1440, 2560);
    Canvas* canvas = uitest::MakeCanvas();
    canvas->GetGameObject()->AddComponent<CanvasScaler>();
    auto* root = static_cast<RectTransform*>(canvas->GetTransform());
    // 1440 / 1080 and 2560 / 1920 are both 4/3, so the match setting does not matter here.
    EXPECT_NEAR(canvas->ScaleFactor(), 4.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(root->GetRect().width, 1080.0f, 1e-3f);
    EXPECT_NEAR(root->GetRect().height, 1920.0f, 1e-3f);

    // A widget at the reference canvas's top-right corner lands on the screen's.
    RectTransform* corner = uitest::MakeRect("Corner", root);
    corner->SetLayout({1, 1}, {1, 1}, {-50, -50}, {100, 100});
    Vector3 corners[4];
    corner->GetWorldCorners(corners);
    EXPECT_NEAR(corners[2].x, 1440.0f, 1e-2f);
    EXPECT_NEAR(corners[2].y, 2560.0f, 1e-2f);
    EXPECT_NEAR(corners[0].x, 1440.0f - 100.0f * 4.0f / 3.0f, 1e-2f);
}

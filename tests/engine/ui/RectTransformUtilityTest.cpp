/*
 * Checks the conversions between screen points, world points and the local space of a rect placed
 * under a canvas. Before each test the fixture builds a canvas, a turned box and a camera, and the
 * tests read results straight after the calls, with no frame run in between. One test relies on
 * the turn to tell the two axes apart, the other on whether passing a camera changes the outcome.
 */
#include "engine/ui/RectTransformUtility.h"

#include <gtest/gtest.h>

#include "UiTestObjects.h"
#include "engine/render/Camera.h"
#include "support/EngineWorld.h"

using namespace engine;

namespace {

class RectTransformUtilityTest : public EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        canvas_ = uitest::MakeCanvas();
        // 200 x 100 at (300, 300), turned a quarter counter-clockwise: 100 wide and 200 tall on screen.
        rect_ = uitest::MakeBox("Turned", canvas_->GetTransform(), {300, 300}, {200, 100});
        rect_->SetLocalEulerAngles({0, 0, 90});
        GameObject* eye = GameObject::Create("Camera");
        eye->GetTransform()->SetPosition({0, 0, -10});
        camera_ = eye->AddComponent<Camera>();
    }

    Canvas* canvas_ = nullptr;
    RectTransform* rect_ = nullptr;
    Camera* camera_ = nullptr;
};

}  // namespace

TEST_F(RectTransformUtilityTest, ConvertsScreenPointsIntoATurnedRect) {
    Vector2 local;
    // The point lies 80 above the centre. Undoing the quarter turn maps the offset (0, 80) to (80,
    // 0), so the height on screen becomes local x.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect_, {300, 380}, nullptr, local));
    EXPECT_NEAR(local.x, 80.0f, 1e-3f);
    EXPECT_NEAR(local.y, 0.0f, 1e-3f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rect_, {300, 380}));
    // Here the offset (80, 0) becomes (0, -80), beyond the half height of 50, though an unturned
    // box would contain the point.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rect_, {380, 300}));
}

TEST_F(RectTransformUtilityTest, IgnoresTheCameraForScreenSpaceCanvases) {
    Vector2 withCamera;
    Vector2 without;
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(rect_, {320, 290}, camera_, withCamera));
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(rect_, {320, 290}, nullptr, without));
    EXPECT_EQ(withCamera, without);

    const Vector3 world{12, 34, 5};
    EXPECT_EQ(RectTransformUtility::WorldToScreenPoint(nullptr, world), (Vector2{12, 34}));
    const Vector3 projected = camera_->WorldToScreenPoint(world);
    EXPECT_EQ(RectTransformUtility::WorldToScreenPoint(camera_, world), (Vector2{projected.x, projected.y}));

    // A camera that draws a screen-space canvas sees UI positions as the screen pixels they are.
    canvas_->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas_->SetWorldCamera(camera_);
    EXPECT_EQ(RectTransformUtility::WorldToScreenPoint(camera_, world), (Vector2{12, 34}));
}

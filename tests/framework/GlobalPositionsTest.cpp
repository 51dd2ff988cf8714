/*
 * Checks how world positions are turned into canvas positions, and how the canvas itself is found.
 * The world points are built from the main camera's own axes, so the expected places hold wherever
 * the camera stands. Both conversions must agree because they measure from the canvas centre.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "framework/Global.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

class GlobalPositionsTest : public HeadlessWorld {};

}  // namespace

TEST_F(GlobalPositionsTest, APointInFrontOfTheCameraLandsOnTheCanvasCentre) {
    StartGame();
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    // A point on the viewing axis projects to the screen centre at whatever distance, so 8 is not
    // critical.
    const Vector3 ahead = camera->GetTransform()->Position() + camera->GetTransform()->Forward() * 8.0f;
    const Vector2 local = Global::ShowPos2DUI(ahead);
    EXPECT_NEAR(local.x, 0.0f, 0.5f);
    EXPECT_NEAR(local.y, 0.0f, 0.5f);
    const Vector2 offset = Global::showPosView(ahead);
    EXPECT_NEAR(offset.x, 0.0f, 0.5f);
    EXPECT_NEAR(offset.y, 0.0f, 0.5f);
}

TEST_F(GlobalPositionsTest, APointToTheRightLandsRightOfTheCentre) {
    StartGame();
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    const Vector3 ahead = camera->GetTransform()->Position() + camera->GetTransform()->Forward() * 8.0f;
    // Uses the camera's right axis, since the world's x axis need not point right on screen.
    const Vector3 right = ahead + camera->GetTransform()->Right() * 2.0f;
    EXPECT_GT(Global::ShowPos2DUI(right).x, 10.0f);
    EXPECT_GT(Global::showPosView(right).x, 10.0f);
    EXPECT_NEAR(Global::showPosView(right).x, Global::ShowPos2DUI(right).x, 1.0f)
        << "both measure from the centre of the same canvas";
}

TEST_F(GlobalPositionsTest, FindsTheCanvasAgainAfterItWasDestroyed) {
    StartGame();
    RectTransform* first = Global::mCanvasPos();
    ASSERT_NE(first, nullptr);
    // Destroys at once, so the next lookup must notice that a remembered canvas is gone and return
    // null instead of a dangling pointer.
    Object::DestroyImmediate(first->GetGameObject());
    EXPECT_EQ(Global::mCanvasPos(), nullptr);
    GameObject* again = GameObject::Create("Canvas");
    again->AddComponent<RectTransform>();
    EXPECT_EQ(Global::mCanvasPos(), again->GetTransform());
}

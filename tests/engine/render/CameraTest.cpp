/*
 * Checks a camera's geometry and its bookkeeping. The first half takes points between world, view,
 * viewport and screen space, in perspective and orthographic, and compares them with positions
 * worked out by hand or with the way back. The second half covers the choice of the main camera,
 * depth order, culling masks, loading of fields and the background clear. Screen points have their
 * origin at the bottom left and carry the distance along the camera's forward in z.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

// The default tolerance absorbs float rounding and applies to world units and pixels alike;
// viewport values, which are about a thousand times smaller than pixels, are given a tighter one.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

Camera* MakeCamera(const std::string& name, const Vector3& position, const Vector3& euler) {
    GameObject* object = GameObject::Create(name);
    object->GetTransform()->SetPosition(position);
    object->GetTransform()->SetEulerAngles(euler);
    return object->AddComponent<Camera>();
}

class CameraTest : public ::testing::Test {
protected:
    // Set again before each test, because the pixel values expected here assume 1080 x 1920 and
    // one test changes the size.
    void SetUp() override { Screen::SetSize(1080, 1920); }
};

}  // namespace

TEST_F(CameraTest, LooksAlongItsForwardWithTheCentreOfTheScreenOnTheAxis) {
    Camera* camera = MakeCamera("Eye", {0, 0, -10}, {0, 0, 0});
    // The origin is ten units ahead on the axis, so it lands in the middle of the screen, (540,
    // 960), with a z of 10.
    ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {540, 960, 10});
    const Vector3 right = camera->WorldToScreenPoint({1, 0, 0});
    const Vector3 up = camera->WorldToScreenPoint({0, 1, 0});
    EXPECT_GT(right.x, 540.0f) << "world +x is screen right for an unrotated camera";
    EXPECT_NEAR(right.y, 960.0f, 1e-3f);
    EXPECT_GT(up.y, 960.0f) << "world +y is screen up";
    EXPECT_NEAR(up.x, 540.0f, 1e-3f);
}

TEST_F(CameraTest, KeepsTheRightHandedViewSpaceAndClipDepthConventions) {
    // A yaw of 90 degrees turns forward to world +x, so the point seven units ahead is (9, 3, 4).
    // A position off the origin makes the test cover translation as well as rotation.
    Camera* camera = MakeCamera("Eye", {2, 3, 4}, {0, 90, 0});
    camera->SetNearClipPlane(0.5f);
    camera->SetFarClipPlane(50.0f);
    const Vector3 ahead = camera->GetTransform()->Position() + camera->GetTransform()->Forward() * 7.0f;
    // View space looks down its negative z axis, so a point seven units ahead has z = -7, unlike
    // screen points, whose z is positive ahead.
    ExpectNear(camera->WorldToCameraMatrix().MultiplyPoint3x4(ahead), {0, 0, -7});
    ExpectNear(camera->CameraToWorldMatrix().MultiplyPoint3x4({0, 0, -7}), ahead);
    // Depth after projection runs from -1 on the near plane to 1 on the far plane; both planes are
    // passed as negative z because of the view space above.
    EXPECT_NEAR(camera->ProjectionMatrix().MultiplyPoint({0, 0, -0.5f}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(camera->ProjectionMatrix().MultiplyPoint({0, 0, -50.0f}).z, 1.0f, 1e-3f);
    const Vector3 screenRight = camera->GetTransform()->Position() + camera->GetTransform()->Right() * 1.0f +
                                camera->GetTransform()->Forward() * 5.0f;
    // A point to the camera's right must have positive x in view space; a wrongly mirrored view
    // would make it negative.
    EXPECT_GT(camera->WorldToCameraMatrix().MultiplyPoint3x4(screenRight).x, 0.0f);
}

TEST_F(CameraTest, RoundTripsWorldPointsThroughTheScreenForBothProjections) {
    // The cases include a camera looking straight down, where its forward is parallel to world up,
    // and one with roll, so that a view matrix correct just for upright cameras would fail.
    struct Case {
        bool orthographic;
        Vector3 position;
        Vector3 euler;
        Vector3 point;
    };
    const Case cases[] = {
        {false, {0, 0, -10}, {0, 0, 0}, {1.5f, -2.0f, 3.0f}},
        {false, {3, 5, -8}, {20, 30, 0}, {4.0f, 2.0f, 6.0f}},
        {false, {0, 12, 0}, {90, 0, 0}, {-3.0f, 0.0f, 1.0f}},
        {true, {0, 0, -10}, {0, 0, 0}, {2.5f, 4.0f, 7.0f}},
        {true, {3, 5, -8}, {20, 30, 10}, {4.0f, 2.0f, 6.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.orthographic ? "orthographic" : "perspective") << " at "
                                        << c.position.x << "," << c.position.y << "," << c.position.z);
        Camera* camera = MakeCamera("Eye", c.position, c.euler);
        camera->SetOrthographic(c.orthographic);
        camera->SetOrthographicSize(6.0f);
        const Vector3 screen = camera->WorldToScreenPoint(c.point);
        // In the first case the camera is at z = -10 and the point at z = 3, so the distance is 13
        // whatever the sideways offset.
        EXPECT_NEAR(screen.z, Vector3::Dot(c.point - c.position, camera->GetTransform()->Forward()), 1e-3f)
            << "z is the distance along the camera's forward";
        // Going back needs the z from the way out, since x and y alone name a whole line of world
        // points.
        ExpectNear(camera->ScreenToWorldPoint(screen), c.point);
        const Vector3 viewport = camera->WorldToViewportPoint(c.point);
        ExpectNear(camera->ViewportToWorldPoint(viewport), c.point);
        ExpectNear(camera->ViewportToScreenPoint(viewport), screen);
        // Viewport x and y run from 0 to 1, so the pixel tolerance would be too loose here.
        ExpectNear(camera->ScreenToViewportPoint(screen), viewport, 1e-5f);
        // Destroyed at once so that cameras do not pile up over the cases.
        Object::DestroyImmediate(camera->GetGameObject());
    }
}

TEST_F(CameraTest, MapsViewportCornersToTheEdgesOfTheFrustum) {
    Camera* perspective = MakeCamera("Perspective", {0, 0, 0}, {0, 0, 0});
    const float aspect = 1080.0f / 1920.0f;
    // Half of the default vertical field of view of 60 degrees. At distance 8 the half height is 8
    // * 0.577 = 4.62, and the half width is that times the aspect of 0.5625, or 2.60.
    const float tanHalf = std::tan(30.0f * Mathf::kDeg2Rad);
    const float d = 8.0f;
    ExpectNear(perspective->ViewportToWorldPoint({1, 1, d}), {d * tanHalf * aspect, d * tanHalf, d});
    ExpectNear(perspective->ViewportToWorldPoint({0, 0, d}), {-d * tanHalf * aspect, -d * tanHalf, d});
    ExpectNear(perspective->WorldToScreenPoint({-d * tanHalf * aspect, d * tanHalf, d}), {0, 1920, d});

    Camera* orthographic = MakeCamera("Orthographic", {10, 0, -5}, {0, 0, 0});
    orthographic->SetOrthographic(true);
    orthographic->SetOrthographicSize(4.0f);
    // The orthographic size of 4 is the half height, so the half width is 4 * 0.5625 = 2.25 at any
    // distance. The viewport z of 3 counts from the camera at -5, giving world z = -2.
    ExpectNear(orthographic->ViewportToWorldPoint({0, 0, 3}), {10 - 4 * aspect, -4, -2});
    ExpectNear(orthographic->ViewportToWorldPoint({1, 1, 3}), {10 + 4 * aspect, 4, -2});
    // The lower right corner of the view, at a world z of 20, is 20 + 5 = 25 units ahead of the
    // camera.
    ExpectNear(orthographic->WorldToScreenPoint({10 + 4 * aspect, -4, 20}), {1080, 0, 25});
}

TEST_F(CameraTest, CastsTheCentreRayAlongItsForwardFromTheNearPlane) {
    Camera* camera = MakeCamera("Eye", {1, 2, 3}, {30, 45, 0});
    camera->SetNearClipPlane(0.5f);
    const Vector3 forward = camera->GetTransform()->Forward();
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        camera->SetOrthographic(orthographic);
        const Ray ray = camera->ScreenPointToRay({540, 960, 0});
        ExpectNear(ray.direction, forward);
        // The origin lies on the near plane, half a unit ahead of the camera, and not at the
        // camera itself.
        ExpectNear(ray.origin, Vector3{1, 2, 3} + forward * 0.5f);
    }
}

TEST_F(CameraTest, CastsOffCentreRaysThroughThePointsSeenThere) {
    Camera* camera = MakeCamera("Eye", {0, 5, -10}, {15, 0, 0});
    const Vector3 target{2.0f, 1.0f, 4.0f};
    const Vector3 screen = camera->WorldToScreenPoint(target);

    const Ray perspectiveRay = camera->ScreenPointToRay(screen);
    EXPECT_NEAR(perspectiveRay.direction.Magnitude(), 1.0f, 1e-5f);
    // The target's distance along the ray. The point at that distance equals the target just when
    // the ray passes through it, and since the direction has length 1, no scaling is needed.
    const float along = Vector3::Dot(target - perspectiveRay.origin, perspectiveRay.direction);
    ExpectNear(perspectiveRay.GetPoint(along), target);

    camera->SetOrthographic(true);
    const Vector3 viewport = camera->WorldToViewportPoint(target);
    const Ray orthographicRay = camera->ViewportPointToRay(viewport);
    // Orthographic rays are parallel, so away from the centre the origin moves and the direction
    // does not.
    ExpectNear(orthographicRay.direction, camera->GetTransform()->Forward());
    const float depth = Vector3::Dot(target - orthographicRay.origin, orthographicRay.direction);
    ExpectNear(orthographicRay.GetPoint(depth), target);
}

TEST_F(CameraTest, ReportsPointsBehindItWithANegativeDistance) {
    Camera* camera = MakeCamera("Eye", {0, 0, -10}, {0, 0, 0});
    const Vector3 behind = camera->WorldToScreenPoint({1, 1, -20});
    EXPECT_NEAR(behind.z, -10.0f, 1e-4f);
    // Perspective divides by the distance, here -10, which flips the signs: a point up and to the
    // right appears down and to the left of the centre.
    EXPECT_LT(behind.x, 540.0f) << "a perspective image of a point behind the eye is mirrored";
    EXPECT_LT(behind.y, 960.0f);
    // At a distance of exactly zero that division has no finite result, so the camera must handle
    // this case itself and still return usable numbers.
    const Vector3 inEyePlane = camera->WorldToScreenPoint({1, 1, -10});
    EXPECT_TRUE(std::isfinite(inEyePlane.x) && std::isfinite(inEyePlane.y));
    EXPECT_NEAR(inEyePlane.z, 0.0f, 1e-5f);

    camera->SetOrthographic(true);
    const Vector3 orthographicBehind = camera->WorldToScreenPoint({0, 0, -20});
    EXPECT_NEAR(orthographicBehind.z, -10.0f, 1e-4f);
    EXPECT_NEAR(orthographicBehind.x, 540.0f, 1e-3f) << "an orthographic view does not mirror";
}

TEST_F(CameraTest, FollowsTheScreenSize) {
    Camera* camera = MakeCamera("Eye", {0, 0, -10}, {0, 0, 0});
    // The size changes after the camera is made, so the camera must use the current screen and not
    // a size kept from its creation.
    Screen::SetSize(1920, 1080);
    EXPECT_EQ(camera->PixelRect(), (Rect{0, 0, 1920, 1080}));
    EXPECT_NEAR(camera->Aspect(), 1920.0f / 1080.0f, 1e-6f);
    ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {960, 540, 10});
}

TEST_F(CameraTest, FindsTheMainCameraByTagAmongEnabledCamerasOnActiveObjects) {
    EXPECT_EQ(Camera::Main(), nullptr);
    // Each of these three fails one condition: no tag, not enabled, or an inactive object. The
    // main camera must therefore still be null.
    Camera* untagged = MakeCamera("Untagged", {}, {});
    Camera* disabled = MakeCamera("Disabled", {}, {});
    disabled->GetGameObject()->SetTag("MainCamera");
    disabled->SetEnabled(false);
    Camera* inactive = MakeCamera("Inactive", {}, {});
    inactive->GetGameObject()->SetTag("MainCamera");
    inactive->GetGameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);

    Camera* first = MakeCamera("First", {}, {});
    first->GetGameObject()->SetTag("MainCamera");
    Camera* second = MakeCamera("Second", {}, {});
    second->GetGameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), first);
    // This camera was made before "First", so enabling it takes the role over: creation order
    // decides, not the order of enabling.
    disabled->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), disabled) << "the first one made wins once it is enabled";
    Object::DestroyImmediate(disabled->GetGameObject());
    Object::DestroyImmediate(first->GetGameObject());
    EXPECT_EQ(Camera::Main(), second);

    // A detached object can be tagged and have an enabled camera and still must not count, as it
    // is not in the scene.
    auto templateObject = GameObject::CreateDetached("Template");
    templateObject->SetTag("MainCamera");
    templateObject->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), second) << "a template is no camera of the scene";
    EXPECT_NE(untagged, nullptr);
}

TEST_F(CameraTest, ListsEnabledCamerasByDepth) {
    Camera* ui = MakeCamera("Ui", {}, {});
    ui->SetDepth(5);
    Camera* world = MakeCamera("World", {}, {});
    world->SetDepth(-1);
    Camera* preview = MakeCamera("Preview", {}, {});
    preview->SetDepth(5);
    Camera* off = MakeCamera("Off", {}, {});
    off->SetEnabled(false);
    // The lowest depth comes first. Ui and Preview share depth 5 and keep the order they were made
    // in, and the disabled camera is left out.
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{world, ui, preview}));
}

TEST_F(CameraTest, SeesOnlyTheLayersOfItsCullingMask) {
    Camera* camera = MakeCamera("Eye", {}, {});
    EXPECT_TRUE(camera->SeesLayer(0));
    EXPECT_TRUE(camera->SeesLayer(31));
    camera->SetCullingMask((1 << 5) | (1 << 8));
    EXPECT_TRUE(camera->SeesLayer(5));
    EXPECT_TRUE(camera->SeesLayer(8));
    EXPECT_FALSE(camera->SeesLayer(0));
    // Layers 32 and -1 have no bit in a 32-bit mask, and C++ leaves a shift by such a count
    // undefined, so they need a plain "no" instead of a shift.
    EXPECT_FALSE(camera->SeesLayer(32));
    EXPECT_FALSE(camera->SeesLayer(-1));
}

TEST_F(CameraTest, ReadsItsFieldsAndKeepsDefaultsForABadClipRange) {
    Camera* camera = MakeCamera("Eye", {}, {});
    const LoadContext context{"scenes/battle.json", "Main Camera"};
    camera->LoadFields(
        nlohmann::json::parse(R"({"fieldOfView": 40, "orthographic": true, "orthographicSize": 7.5,
        "near": 0.1, "far": 200, "clearColor": "#102030", "depth": -2})"),
        context);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 40.0f);
    EXPECT_TRUE(camera->Orthographic());
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 7.5f);
    EXPECT_FLOAT_EQ(camera->NearClipPlane(), 0.1f);
    EXPECT_FLOAT_EQ(camera->FarClipPlane(), 200.0f);
    // The hex pairs 10, 20 and 30 are 16, 32 and 48 out of 255; with no alpha given, the colour is
    // opaque.
    EXPECT_EQ(camera->ClearColor(), (Color{16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 1.0f}));
    EXPECT_FLOAT_EQ(camera->Depth(), -2.0f);

    Camera* fresh = MakeCamera("Fresh", {}, {});
    LogCapture log;
    // A far plane of 5 in front of a near plane of 10 is an empty range, so both keep their
    // defaults, even though 10 alone could be valid. A field of view of 0 is refused on its own
    // and stays at 60.
    fresh->LoadFields(nlohmann::json::parse(R"({"near": 10, "far": 5, "fieldOfView": 0})"), context);
    EXPECT_FLOAT_EQ(fresh->NearClipPlane(), 0.3f);
    EXPECT_FLOAT_EQ(fresh->FarClipPlane(), 1000.0f);
    EXPECT_FLOAT_EQ(fresh->FieldOfView(), 60.0f);
    // The warning starts with the file and object names from the load context, so a bad value can
    // be traced to its scene.
    EXPECT_TRUE(log.Has(LogLevel::Warning, "scenes/battle.json: Main Camera: 'far'"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "'fieldOfView'"));
}

TEST_F(CameraTest, ClearsItsPixelRectToItsClearColourMadeOpaque) {
    DrawList list;
    DrawCameraBackground(list);
    EXPECT_EQ(list.Size(), 0u) << "no main camera, nothing to clear";

    Camera* camera = MakeCamera("Eye", {}, {});
    camera->GetGameObject()->SetTag("MainCamera");
    // The alpha of 0 must come out as 1 in the quad, or the background would not cover what was
    // there before.
    camera->SetClearColor({0.1f, 0.2f, 0.3f, 0.0f});
    DrawCameraBackground(list);
    ASSERT_EQ(list.Size(), 1u);
    const DrawQuad& quad = list.Quads()[0];
    EXPECT_EQ(quad.corners[0], (Vector2{0, 0}));
    // Corner 1 is the top left and corner 3 the bottom right, the same order the other quads of
    // the renderer use.
    EXPECT_EQ(quad.corners[1], (Vector2{0, 1920}));
    EXPECT_EQ(quad.corners[3], (Vector2{1080, 0}));
    EXPECT_EQ(quad.texture, nullptr);
    EXPECT_EQ(quad.tint, (Color{0.1f, 0.2f, 0.3f, 1.0f}));
}

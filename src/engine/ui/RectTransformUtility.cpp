/*
 * Maps screen points onto a rect by casting a ray and cutting it with the rect's plane. The rect
 * queries build on each other: containment asks for the local point, which asks for the world
 * point, and a miss at the bottom passes up as false. When no camera counts, the ray starts at the
 * screen point itself and runs straight forward, because world units are then pixels.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The camera only counts for rects on world-space canvases.
const Camera* CameraFor(const RectTransform* rect, const Camera* camera) {
    if (camera == nullptr || rect == nullptr || rect->GetGameObject() == nullptr) return nullptr;
    Canvas* canvas = rect->GetGameObject()->GetComponentInParent<Canvas>();
    // The root canvas decides, so a rect under a nested canvas gets the same answer as its root.
    if (canvas == nullptr || canvas->RootCanvas()->GetRenderMode() != RenderMode::WorldSpace) return nullptr;
    return camera;
}

}  // namespace

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect,
                                                              const Vector2& screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
    if (rect == nullptr) return false;
    // Applies waiting rects first, since the position and rotation read below define the plane.
    rect->EnsureCurrent();
    const Camera* used = CameraFor(rect, camera);
    Vector3 origin{screenPoint.x, screenPoint.y, 0.0f};
    Vector3 direction = Vector3::Forward();
    if (used != nullptr) {
        const Ray ray = used->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f});
        origin = ray.origin;
        direction = ray.direction;
    }
    const Vector3 planePoint = rect->Position();
    const Vector3 normal = rect->Rotation() * Vector3::Forward();
    const float facing = Vector3::Dot(direction, normal);
    // A ray parallel to the plane never meets it, and the division below would blow up; worldPoint
    // stays untouched.
    if (Mathf::Abs(facing) < 1e-8f) return false;
    // The distance is signed: with no camera, a rect at z = -5 gives -5 and is still hit at the
    // screen point's x and y.
    const float distance = Vector3::Dot(planePoint - origin, normal) / facing;
    worldPoint = origin + direction * distance;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect,
                                                              const Vector2& screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    const Vector3 local = rect->InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    // Testing in local space means the rect's rotation and scale are already undone.
    return rect->GetRect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint) {
    if (camera == nullptr || Canvas::IsUiCamera(camera)) return {worldPoint.x, worldPoint.y};
    const Vector3 screen = camera->WorldToScreenPoint(worldPoint);
    return {screen.x, screen.y};
}

}  // namespace engine

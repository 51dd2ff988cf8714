#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Ray.h"
#include "engine/scene/Script.h"

namespace engine {

// A view of the world: where it looks from (its transform: it looks along its forward, +z, with its up
// as the screen's up), how it projects (perspective with a vertical field of view, or orthographic with
// a half height in world units) and where the picture lands (the whole screen).
//
// Points go through three spaces. Screen points are logical screen pixels (origin bottom-left, y up);
// viewport points are 0..1 across the camera's pixel rect; in both, z is the distance from the camera
// along its forward in world units, negative for points behind it. View space (worldToCameraMatrix) is
// right-handed with the camera looking down -z, which is what the projection matrix expects.
class Camera : public Script {
    LANEKEEP_COMPONENT(Camera)

public:
    // What the camera paints before its world: its clear colour over its pixel rect, or nothing (a
    // camera drawn over another, such as a preview stage, keeps what lies below).
    enum class ClearFlags { SolidColor, Depth };

    Camera();
    Camera(const Camera& other);
    ~Camera() override;

    // The first enabled camera on an active object tagged "MainCamera", in the order the cameras were
    // made; null when there is none.
    static Camera* Main();
    // Every enabled camera on an active object, by depth (lowest, drawn first, first), then in the order
    // they were made.
    static std::vector<Camera*> AllCameras();

    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float halfHeight) { orthographicSize_ = halfHeight; }
    float NearClipPlane() const { return nearClipPlane_; }
    void SetNearClipPlane(float distance) { nearClipPlane_ = distance; }
    float FarClipPlane() const { return farClipPlane_; }
    void SetFarClipPlane(float distance) { farClipPlane_ = distance; }
    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    // One bit per layer (bit n for layer n); the camera sees objects whose layer bit is set.
    int32_t CullingMask() const { return cullingMask_; }
    void SetCullingMask(int32_t mask) { cullingMask_ = mask; }
    bool SeesLayer(int32_t layer) const;
    const Color& ClearColor() const { return clearColor_; }
    void SetClearColor(const Color& color) { clearColor_ = color; }
    ClearFlags Clear() const { return clearFlags_; }
    void SetClear(ClearFlags flags) { clearFlags_ = flags; }
    // The part of the screen the camera draws to, in 0..1 of the screen (x, y from the bottom-left).
    const Rect& ViewportRect() const { return viewportRect_; }
    void SetViewportRect(const Rect& rect);
    // Whether the viewport is the whole screen (nothing the camera draws needs clipping).
    bool FullScreen() const;

    // The screen area the camera draws to, in screen pixels: its viewport rect of the screen.
    Rect PixelRect() const;
    float PixelWidth() const { return PixelRect().width; }
    float PixelHeight() const { return PixelRect().height; }
    // Width over height of the pixel rect.
    float Aspect() const;

    // World to view space: the inverse of the camera's position and rotation (its scale plays no part),
    // then z flipped so that the camera looks down -z.
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 CameraToWorldMatrix() const;
    // View space to clip space (depth -1 at the near plane, 1 at the far plane).
    Matrix4x4 ProjectionMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& position) const;
    Vector3 WorldToViewportPoint(const Vector3& position) const;
    // The world point seen at that screen (viewport) point, `z` in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& position) const;
    Vector3 ViewportToWorldPoint(const Vector3& position) const;
    Vector3 ScreenToViewportPoint(const Vector3& position) const;
    Vector3 ViewportToScreenPoint(const Vector3& position) const;
    // The ray from the near plane through that point: away from the eye for a perspective camera,
    // along the camera's forward for an orthographic one.
    Ray ScreenPointToRay(const Vector3& position) const;
    Ray ViewportPointToRay(const Vector3& position) const;

    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

private:
    Vector3 ViewPosition() const;
    Quaternion ViewRotation() const;

    float fieldOfView_ = 60.0f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000.0f;
    float depth_ = 0.0f;
    int32_t cullingMask_ = -1;
    Color clearColor_ = Color{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
    ClearFlags clearFlags_ = ClearFlags::SolidColor;
    Rect viewportRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine

/*
 * Turns a camera's pose, lens and viewport into matrices, point conversions and rays, and tracks
 * living cameras so a frame can find them. Constructors and the destructor maintain a shared
 * registry that the queries filter. World points reach the screen through the view and projection
 * matrices and then the pixel rect; the way back undoes the projection by hand from a given
 * distance. Matrices and pixel sizes are computed on each call, so they follow changes to the
 * transform or screen.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"

namespace engine {

namespace {

// Perspective scaling depends on the tangent of half this angle, which is zero at 0 degrees and
// unbounded at 180, so both ends are kept out.
constexpr float kMinFieldOfView = 0.00001f;
constexpr float kMaxFieldOfView = 179.0f;

// Every camera alive, in the order they were made (templates and disabled ones included; the
// queries filter). Main-thread only, like the rest of the scene.
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

Camera::Camera() {
    Registry().push_back(this);
}

Camera::Camera(const Camera& other)
    : Script(other),
      fieldOfView_(other.fieldOfView_),
      orthographic_(other.orthographic_),
      orthographicSize_(other.orthographicSize_),
      nearClipPlane_(other.nearClipPlane_),
      farClipPlane_(other.farClipPlane_),
      depth_(other.depth_),
      cullingMask_(other.cullingMask_),
      clearColor_(other.clearColor_) {
    // The registry holds addresses, so a copy needs its own entry; it ranks after its source when
    // their depths tie.
    Registry().push_back(this);
}

Camera::~Camera() {
    auto& cameras = Registry();
    // Keeps the order of the remaining cameras, which Main and the depth ties in AllCameras rely
    // on.
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

Camera* Camera::Main() {
    for (Camera* camera : Registry()) {
        if (camera->IsActiveAndEnabled() && camera->GetGameObject()->CompareTag("MainCamera")) return camera;
    }
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> cameras;
    for (Camera* camera : Registry()) {
        if (camera->IsActiveAndEnabled()) cameras.push_back(camera);
    }
    // Stability keeps ties in creation order: A, B, C made with depths 1, 0, 1 come out as B, A,
    // C.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth_ < b->depth_; });
    return cameras;
}

void Camera::SetFieldOfView(float degrees) {
    fieldOfView_ = std::clamp(degrees, kMinFieldOfView, kMaxFieldOfView);
}

bool Camera::SeesLayer(int32_t layer) const {
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so such layers
    // count as unseen.
    if (layer < 0 || layer > 31) return false;
    return ((static_cast<uint32_t>(cullingMask_) >> layer) & 1u) != 0;
}

void Camera::SetViewportRect(const Rect& rect) {
    // Clamped to the screen; an empty rect stays empty (the camera then draws nothing).
    const float xMin = std::clamp(rect.XMin(), 0.0f, 1.0f);
    const float yMin = std::clamp(rect.YMin(), 0.0f, 1.0f);
    const float xMax = std::clamp(rect.XMax(), 0.0f, 1.0f);
    const float yMax = std::clamp(rect.YMax(), 0.0f, 1.0f);
    // The edges are clamped, not the size: x -0.25 with width 0.5 spans -0.25..0.25 and becomes x
    // 0, width 0.25.
    viewportRect_ = Rect{xMin, yMin, xMax - xMin, yMax - yMin};
}

bool Camera::FullScreen() const {
    return viewportRect_.x <= 0.0f && viewportRect_.y <= 0.0f && viewportRect_.XMax() >= 1.0f &&
           viewportRect_.YMax() >= 1.0f;
}

Rect Camera::PixelRect() const {
    const auto w = static_cast<float>(Screen::Width());
    const auto h = static_cast<float>(Screen::Height());
    return Rect{viewportRect_.x * w, viewportRect_.y * h, viewportRect_.width * w, viewportRect_.height * h};
}

float Camera::Aspect() const {
    const Rect r = PixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Vector3 Camera::ViewPosition() const {
    const Transform* t = GetTransform();
    return t != nullptr ? t->Position() : Vector3::Zero();
}

Quaternion Camera::ViewRotation() const {
    const Transform* t = GetTransform();
    return t != nullptr ? t->Rotation() : Quaternion::Identity();
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    // Read right to left: move the eye to the origin, undo the rotation, flip z. An unrotated
    // camera at (0, 0, -10) takes the world origin to (0, 0, 10), then to (0, 0, -10) in view
    // space.
    return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * Matrix4x4::Rotate(Quaternion::Inverse(ViewRotation())) *
           Matrix4x4::Translate(-ViewPosition());
}

Matrix4x4 Camera::CameraToWorldMatrix() const {
    // The flip undoes itself, so applying it first makes this the inverse of WorldToCameraMatrix;
    // the two must change together.
    return Matrix4x4::TRS(ViewPosition(), ViewRotation(), Vector3::One()) *
           Matrix4x4::Scale({1.0f, 1.0f, -1.0f});
}

Matrix4x4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    if (orthographic_) {
        const float halfWidth = orthographicSize_ * aspect;
        return Matrix4x4::Ortho(-halfWidth, halfWidth, -orthographicSize_, orthographicSize_, nearClipPlane_,
                                farClipPlane_);
    }
    return Matrix4x4::Perspective(fieldOfView_, aspect, nearClipPlane_, farClipPlane_);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
    const Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(position);
    const Vector4 clip = ProjectionMatrix() * Vector4{view.x, view.y, view.z, 1.0f};
    // A point in the eye's own plane has no image; it stays undivided rather than going infinite.
    // Behind a perspective camera w is negative, so the point comes out mirrored, with a negative z.
    const float w = clip.w != 0.0f ? clip.w : 1.0f;
    // Maps -1..1 to 0..1. With orthographic size 5 at aspect 2, a point 5 units to the right has
    // clip x 0.5 and lands at 0.75.
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& position) const {
    const float ndcX = position.x * 2.0f - 1.0f;
    const float ndcY = position.y * 2.0f - 1.0f;
    const float distance = position.z;
    const float aspect = Aspect();
    Vector3 view;
    if (orthographic_) {
        // Reverses WorldToViewportPoint: viewport x 0.75 gives ndcX 0.5, and 0.5 * 5 * 2 is 5
        // units right at every distance.
        view = {ndcX * orthographicSize_ * aspect, ndcY * orthographicSize_, -distance};
    } else {
        const float tanHalf = std::tan(fieldOfView_ * Mathf::kDeg2Rad * 0.5f);
        // The visible half height grows with distance: at 90 degrees tanHalf is 1, so the top edge
        // at distance 10 lies 10 units up. At distance 0 every point collapses into the eye.
        view = {ndcX * tanHalf * aspect * distance, ndcY * tanHalf * distance, -distance};
    }
    return CameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& position) const {
    const Rect r = PixelRect();
    const float width = r.width != 0.0f ? r.width : 1.0f;
    const float height = r.height != 0.0f ? r.height : 1.0f;
    return {(position.x - r.x) / width, (position.y - r.y) / height, position.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& position) const {
    const Rect r = PixelRect();
    return {r.x + position.x * r.width, r.y + position.y * r.height, position.z};
}

Ray Camera::ViewportPointToRay(const Vector3& position) const {
    // Only x and y of the input count; its z is replaced by the near distance.
    const Vector3 origin = ViewportToWorldPoint({position.x, position.y, nearClipPlane_});
    if (orthographic_) return {origin, ViewRotation() * Vector3::Forward()};
    // The direction through the point one unit in front of the eye, so a near plane at 0 still works.
    const Vector3 ahead = ViewportToWorldPoint({position.x, position.y, 1.0f});
    return {origin, (ahead - ViewPosition()).Normalized()};
}

Ray Camera::ScreenPointToRay(const Vector3& position) const {
    return ViewportPointToRay(ScreenToViewportPoint(position));
}

void Camera::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    float fieldOfView = fieldOfView_;
    if (ReadField(fields, "fieldOfView", fieldOfView, context)) {
        if (fieldOfView > 0.0f && fieldOfView < 180.0f) {
            fieldOfView_ = fieldOfView;
        } else {
            WarnField(context, "fieldOfView", "degrees between 0 and 180");
        }
    }
    // Must be read before the clip planes, whose check depends on the projection kind.
    ReadField(fields, "orthographic", orthographic_, context);
    ReadField(fields, "orthographicSize", orthographicSize_, context);
    float nearPlane = nearClipPlane_;
    float farPlane = farClipPlane_;
    const bool hasNear = ReadField(fields, "near", nearPlane, context);
    const bool hasFar = ReadField(fields, "far", farPlane, context);
    if (hasNear || hasFar) {
        // The planes are accepted or refused as a pair, one given alone being checked against the
        // other's current value: near 2000 against far 1000 is refused. Only an orthographic
        // camera may load a near plane at or below 0.
        if (farPlane > nearPlane && (orthographic_ || nearPlane > 0.0f)) {
            nearClipPlane_ = nearPlane;
            farClipPlane_ = farPlane;
        } else {
            WarnField(context, hasFar ? "far" : "near", "a clip range with 0 < near < far");
        }
    }
    ReadField(fields, "clearColor", clearColor_, context);
    ReadField(fields, "depth", depth_, context);
    ReadField(fields, "cullingMask", cullingMask_, context);
    std::string clear;
    if (ReadField(fields, "clearFlags", clear, context)) {
        if (clear == "SolidColor") {
            clearFlags_ = ClearFlags::SolidColor;
        } else if (clear == "Depth") {
            clearFlags_ = ClearFlags::Depth;
        } else {
            WarnField(context, "clearFlags", "\"SolidColor\" or \"Depth\"");
        }
    }
    std::vector<float> rect;
    if (ReadField(fields, "rect", rect, context)) {
        // Negative sizes are refused, but oversized ones pass and are cut by SetViewportRect:
        // [0.5, 0, 1, 1] ends up 0.5 wide.
        if (rect.size() == 4 && rect[2] >= 0.0f && rect[3] >= 0.0f) {
            SetViewportRect(Rect{rect[0], rect[1], rect[2], rect[3]});
        } else {
            WarnField(context, "rect", "[x, y, width, height] in 0..1 of the screen");
        }
    }
}

}  // namespace engine

#pragma once

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class Camera;
class RectTransform;

// Conversions between screen points and rect transforms. Screen-space canvases (overlay, and camera
// canvases, which draw like overlays) have world positions in screen pixels, so the camera is ignored for
// them; it only matters for world-space canvases.
class RectTransformUtility {
public:
    // The screen point on the rect's plane, in the rect's local space; false when the plane is edge-on.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                   const Camera* camera, Vector3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                             const Camera* camera = nullptr);
    // Null (or a camera that draws a screen-space canvas) keeps x and y of the world point as they are.
    static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint);
};

}  // namespace engine

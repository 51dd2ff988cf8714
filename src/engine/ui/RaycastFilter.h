#pragma once

#include "engine/core/Vector2.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Script.h"
#include "engine/scene/Transform.h"

namespace engine {

class Camera;

// A component that decides, point by point, whether pointer raycasts may hit the UI element it sits on
// and every element below it in the hierarchy. The event system asks every filter from the hit
// graphic's object up to the root; one "no" and the raycast looks further down the draw order, so the
// touch reaches what lies beneath.
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    // `eventCamera` is the camera of a world-space canvas, null for screen-space canvases.
    virtual bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const = 0;
};

// Whether every filter on the object and its ancestors lets the point through. A filter that is a
// disabled script has no say.
inline bool PassesRaycastFilters(const GameObject* object, const Vector2& screenPoint,
                                 const Camera* eventCamera) {
    for (const GameObject* o = object; o != nullptr;) {
        for (const ICanvasRaycastFilter* filter : o->GetComponents<ICanvasRaycastFilter>()) {
            const auto* script = dynamic_cast<const Script*>(filter);
            if (script != nullptr && !script->Enabled()) continue;
            if (!filter->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
        }
        const Transform* parent = o->GetTransform()->Parent();
        o = parent != nullptr ? parent->GetGameObject() : nullptr;
    }
    return true;
}

}  // namespace engine

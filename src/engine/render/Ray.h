#pragma once

#include "engine/core/Vector3.h"

namespace engine {

// A half-line in world space: picking rays from cameras, shots. The direction is unit length when it
// comes from a camera.
struct Ray {
    Vector3 origin;
    Vector3 direction;

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine

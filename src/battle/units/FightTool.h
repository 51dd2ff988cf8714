#pragma once

#include "engine/core/Vector3.h"

namespace engine {
class Transform;
}  // namespace engine

// Geometry tests of the fighters' attacks.
class FightTool {
public:
    // Whether targetPos lies in the host's fan: nearer than fanDistance and at most fanAngle / 2 degrees
    // off the host's forward axis, in three dimensions (height counts in both). False without a host or
    // for a target on the host itself.
    static bool FanShapeCheck(const engine::Transform* host, const engine::Vector3& targetPos,
                              float fanDistance, float fanAngle);
};

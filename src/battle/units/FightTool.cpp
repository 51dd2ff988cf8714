#include "battle/units/FightTool.h"

#include "engine/core/Mathf.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

// Degrees within which a target counts as on the fan's edge: arccos of a rounded cosine misses an exact
// edge by a few millionths.
constexpr float kEdgeSlack = 1e-3f;

}  // namespace

bool FightTool::FanShapeCheck(const Transform* host, const Vector3& targetPos, float fanDistance,
                              float fanAngle) {
    if (host == nullptr) return false;
    const Vector3 offset = targetPos - host->Position();
    const float dist = offset.Magnitude();
    if (dist <= 0.0f) return false;
    const Vector3 forward = host->Forward().Normalized();
    const float cosine = Mathf::Clamp(Vector3::Dot(forward, offset / dist), -1.0f, 1.0f);
    const float degrees = Mathf::Acos(cosine) * 57.29578f;
    return dist < fanDistance && degrees <= fanAngle * 0.5f + kEdgeSlack;
}

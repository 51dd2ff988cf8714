/*
 * Rejects each pointer position alike, so neither argument is looked at.
 */
#include "framework/TouchIgnore.h"

bool TouchIgnore::IsRaycastLocationValid(const engine::Vector2& /*screenPoint*/,
                                         const engine::Camera* /*eventCamera*/) const {
    return false;
}

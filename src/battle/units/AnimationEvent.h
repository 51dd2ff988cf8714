#pragma once

#include "engine/scene/Script.h"

// Receives the clip events of a unit's, a monster's or an arrow tower's animations and hands each to the
// logic object bound to it.
class AnimationEvent : public engine::Script {
    LANEKEEP_COMPONENT(AnimationEvent)
};

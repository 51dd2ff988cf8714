#pragma once

#include "engine/scene/Script.h"
#include "engine/ui/RaycastFilter.h"

// Makes its interface element (and the elements below it) transparent to touches: the pointer hit test
// answers no everywhere, so a touch reaches whatever lies beneath.
class TouchIgnore : public engine::Script, public engine::ICanvasRaycastFilter {
    LANEKEEP_COMPONENT(TouchIgnore)

public:
    bool IsRaycastLocationValid(const engine::Vector2& screenPoint,
                                const engine::Camera* eventCamera) const override;
};

#pragma once

#include "engine/scene/Script.h"

// Keeps its (root) object alive across scene loads from the frame it first runs.
class CanvasDontDestoryOnLoad : public engine::Script {
    LANEKEEP_COMPONENT(CanvasDontDestoryOnLoad)

public:
    void Start() override;
};

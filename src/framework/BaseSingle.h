#pragma once

#include "engine/scene/Script.h"

// A component a scene may carry that does nothing: empty handlers for the first start and every frame.
class BaseSingle : public engine::Script {
    LANEKEEP_COMPONENT(BaseSingle)

public:
    void Start() override {}
    void Update() override {}
};

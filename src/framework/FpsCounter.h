#pragma once

#include <cstdint>

#include "engine/scene/Script.h"

// A developer frame counter: counts the frames of each window of a little more than one second of
// real time and keeps the last count in `fps`. F1 toggles `bShow` while the test shortcuts are allowed.
// It draws nothing itself; an overlay may read `fps` when `bShow` is set.
class FpsCounter : public engine::Script {
    LANEKEEP_COMPONENT(FpsCounter)

public:
    void Start() override;
    void Update() override;

    int32_t fontSize = 40;
    int32_t frame = 0;
    // Real seconds since start at the beginning of the current window.
    double frameStartTime = 0.0;
    float fps = 0.0f;
    bool bShow = false;
};

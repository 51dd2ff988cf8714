#pragma once

#include <cstdint>

#include "engine/platform/Screen.h"
#include "framework/Monsigle.h"

// The battle camera's drag and advance (scene-object singleton). So far: the tall-screen test.
class CameraMove : public Monsigle<CameraMove> {
    LANEKEEP_COMPONENT(CameraMove)

public:
    // A tall screen: height div width (integer division) is at least 2.
    static bool TallScreen(int32_t width, int32_t height) { return width > 0 && height / width >= 2; }

    void Start() override { IsX = TallScreen(engine::Screen::Width(), engine::Screen::Height()); }

    // Set from the screen when the camera starts.
    static inline bool IsX = false;
};

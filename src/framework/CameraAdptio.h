#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Script.h"
#include "engine/ui/CanvasScaler.h"

// Sits on a canvas and, when it first runs, chooses how the canvas scaler fits the screen: screens
// narrower than 16:9 match the width, the rest match the height.
class CameraAdptio : public engine::Script {
    LANEKEEP_COMPONENT(CameraAdptio)

public:
    void Start() override;

    // The reference size the interface was drawn for.
    float standard_width = 1920.0f;
    float standard_height = 1080.0f;
    float device_width = 0.0f;
    float device_height = 0.0f;
    // 16:9 divided by the screen's aspect on screens narrower than 16:9, else 0.
    float adjustor = 0.0f;
    engine::Ref<engine::CanvasScaler> sclaer;
    // Held by the component; nothing reads them.
    int32_t frame = 0;
    float frameStartTime = 0.0f;
    float fps = 0.0f;
    float myTime = 0.0f;
    std::string message;
};

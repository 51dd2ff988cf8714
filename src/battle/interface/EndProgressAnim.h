#pragma once

#include "engine/scene/Script.h"

// On an image of the results screen: scrolls the image's texture sideways, its material's main texture
// offset following the scaled time since start (x = -(time x mProgressAnimSpeed), y = 0).
class EndProgressAnim : public engine::Script {
    LANEKEEP_COMPONENT(EndProgressAnim)

public:
    void Update() override;
    // "speed": mProgressAnimSpeed.
    void LoadFields(const nlohmann::json& fields, const engine::LoadContext& context) override;

    float mProgressAnimSpeed = 0.2f;

private:
    bool warned_ = false;
};

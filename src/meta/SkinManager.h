#pragma once

#include "framework/BaseManager.h"

// The army skins: the choice per army type, the slot states and the skin trials.
class SkinManager : public BaseManager<SkinManager> {
public:
    // Driven by Global.Update every frame; counts the skin trials down.
    void Update(float SecTime, float unscaledDeltaTime) override;
};

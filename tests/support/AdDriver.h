#pragma once

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Script.h"
#include "services/ATManager.h"

// Drives the advertisement manager once per frame, as the service hub does, for tests whose world has
// no hub (no main scene).
class AdDriver : public engine::Script {
    LANEKEEP_COMPONENT(AdDriver)

public:
    void Update() override {
        ATManager::m_Instance()->Update(engine::Time::DeltaTime(), engine::Time::UnscaledDeltaTime());
    }

    static void Install() { engine::GameObject::Create("AdDriver")->AddComponent<AdDriver>(); }
};

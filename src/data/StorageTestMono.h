#pragma once

#include <string>

#include "engine/scene/Script.h"

// The storage layer's test harness, a scene component: key A writes a scrambled file record "myTest",
// key S queues a scrambled background save. No other part of the game uses it.
class StorageTestMono : public engine::Script {
    LANEKEEP_COMPONENT(StorageTestMono)

public:
    void Start() override;
    void Update() override;

    // The text the background save writes.
    static std::string GetData();
};

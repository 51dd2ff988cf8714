#pragma once

#include <string_view>

#include "engine/scene/MessageArg.h"
#include "engine/scene/Script.h"
#include "framework/IPool.h"

// A base for components of pooled templates: the pool's "OnSpawn" and "OnUnSpawn" messages arrive at
// the two operations.
class PoolObject : public engine::Script, public IPool {
public:
    void OnSpawn() override = 0;
    void OnUnSpawn() override = 0;

    bool ReceiveMessage(std::string_view name, const engine::MessageArg& /*arg*/) override {
        if (name == "OnSpawn") {
            OnSpawn();
            return true;
        }
        if (name == "OnUnSpawn") {
            OnUnSpawn();
            return true;
        }
        return false;
    }
};

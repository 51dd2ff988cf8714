#pragma once

// The notices a pooled copy receives: "OnSpawn" after the pool has activated it, "OnUnSpawn" before the
// pool deactivates it. A component takes part by answering those messages (see PoolObject).
class IPool {
public:
    virtual ~IPool() = default;
    virtual void OnSpawn() = 0;
    virtual void OnUnSpawn() = 0;
};

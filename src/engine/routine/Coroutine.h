#pragma once

#include <cstdint>

namespace engine {

// Names one running routine so that it can be stopped; `{}` names none.
struct Coroutine {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const Coroutine&, const Coroutine&) = default;
};

}  // namespace engine

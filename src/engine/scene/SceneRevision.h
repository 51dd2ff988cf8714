#pragma once

#include <cstdint>

namespace engine {

// Counts the changes of the scene graph that what the engine derives from it once a frame (the canvas
// traversal, the canvas draw passes) depends on: objects attached, destroyed, activated or reordered,
// components added, removed, enabled or disabled, transforms and rects changed, and the UI settings
// those passes read (sorting orders, canvas group values, masks). A cache keeps the value it was built
// at and rebuilds when the value moved on, so it never hands out a pointer to something destroyed.
// The count only grows; comparing two values says whether anything changed in between, not what.
class SceneRevision {
public:
    static uint64_t Current() { return value_; }
    static void Bump() { ++value_; }

private:
    static inline uint64_t value_ = 1;
};

}  // namespace engine

#pragma once

#include <cstdint>

namespace engine {

// What something takes up of the flat walkable ground, in x and z: a disc (an agent, a round obstacle)
// or a box turned about the vertical axis. Built by the NavigationSystem at the start of a pass.
struct NavFootprint {
    struct Point {
        float x = 0.0f;
        float z = 0.0f;
    };

    // Who it belongs to (the object's instance id): an agent keeps its chosen way round one blocker.
    int32_t owner = 0;
    Point centre;
    bool box = false;
    float radius = 0.0f;  // a disc
    Point axisX{1.0f, 0.0f};
    Point axisZ{0.0f, 1.0f};
    Point half;  // a box: half its extents along axisX and axisZ

    // The distance from `p` to the edge (negative inside) and the outward direction there.
    float Distance(Point p, Point& normal) const;
};

}  // namespace engine

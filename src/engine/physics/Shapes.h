#pragma once

#include <cstdint>

#include "engine/core/Vector3.h"

namespace engine {

// An axis-aligned box in world space, for the broad phase.
struct Aabb {
    Vector3 min;
    Vector3 max;

    bool Overlaps(const Aabb& other) const {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y &&
               min.z <= other.max.z && other.min.z <= max.z;
    }
    Aabb Merged(const Aabb& other) const {
        return {Vector3::Min(min, other.min), Vector3::Max(max, other.max)};
    }
    Aabb Moved(const Vector3& offset) const { return {min + offset, max + offset}; }
};

// A collider's shape in world space, as a core (a point, a segment or an oriented box) grown by a
// radius: a sphere is a point with a radius, a capsule a segment with one, a box a box with none.
struct WorldShape {
    enum class Core : uint8_t { Point, Segment, Box };

    Core core = Core::Point;
    Vector3 centre;
    // Segment: from the centre to one end (the other end is centre - halfSegment).
    Vector3 halfSegment;
    // Box: its unit axes in world space and its half extents along them.
    Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    Vector3 half;
    float radius = 0.0f;

    static WorldShape Sphere(const Vector3& centre, float radius);
    static WorldShape Capsule(const Vector3& centre, const Vector3& halfSegment, float radius);
    static WorldShape Box(const Vector3& centre, const Vector3 (&axes)[3], const Vector3& half);

    Aabb Bounds() const;
    WorldShape Moved(const Vector3& offset) const;
};

// Shapes closer than this count as touching: two spheres whose surfaces meet exactly are in contact.
inline constexpr float kContactSlop = 1e-5f;

// Whether `a` touches `b` at some moment of a straight move of `a` by `motion` (relative to `b`) that
// ends where `a` is now; a zero motion tests the two as they stand. The swept test is exact for the
// turn the shapes have now (a mover's turn during the step is not swept).
bool Overlaps(const WorldShape& a, const WorldShape& b, const Vector3& motion = Vector3::Zero());

// Squared distances between cores, for the narrow phase and its tests.
float SqrDistancePointSegment(const Vector3& p, const Vector3& a, const Vector3& b);
float SqrDistanceSegmentSegment(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2);
float SqrDistancePointBox(const Vector3& p, const WorldShape& box);
float SqrDistanceSegmentBox(const Vector3& a, const Vector3& b, const WorldShape& box);

}  // namespace engine

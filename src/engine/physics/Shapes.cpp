#include "engine/physics/Shapes.h"

#include <algorithm>
#include <array>
#include <cmath>

// Narrow phase
// Needs:   a yes/no contact for every pair of sphere, capsule and box, touching included, at rest or with
//          one moving straight relative to the other during the step (fast shots must not tunnel).
// How:     every shape is a core (point, segment, box) grown by a radius, so a contact is a core distance
//          of at most the two radii. A moving point sweeps a segment, which keeps point-and-segment and
//          point-and-box pairs exact; box against box is a separating-axis test on the swept box. The
//          remaining moving pairs (a capsule against a capsule or a box) minimise the distance over the
//          move: the distance between two convex shapes, one moving straight, is convex in time, so a
//          ternary search finds its least value.

namespace engine {

namespace {

constexpr float kTiny = 1e-12f;

// The box's point coordinates in its own axes, relative to its centre.
Vector3 ToBoxSpace(const Vector3& p, const WorldShape& box) {
    const Vector3 r = p - box.centre;
    return {Vector3::Dot(r, box.axes[0]), Vector3::Dot(r, box.axes[1]), Vector3::Dot(r, box.axes[2])};
}

float SqrOutside(const Vector3& local, const Vector3& half) {
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float excess = std::abs(local[i]) - half[i];
        if (excess > 0.0f) sum += excess * excess;
    }
    return sum;
}

// Whether the least value of the convex `f` on [0, 1] is at most `limit`.
template <class F>
bool ConvexMinimumAtMost(F&& f, float limit) {
    if (f(0.0f) <= limit || f(1.0f) <= limit) return true;
    float lo = 0.0f;
    float hi = 1.0f;
    for (int i = 0; i < 40; ++i) {
        const float m1 = lo + (hi - lo) / 3.0f;
        const float m2 = hi - (hi - lo) / 3.0f;
        const float f1 = f(m1);
        const float f2 = f(m2);
        if (f1 <= limit || f2 <= limit) return true;
        if (f1 < f2) {
            hi = m2;
        } else {
            lo = m1;
        }
    }
    return false;
}

// Separating axes of two boxes, `a` swept back along `motion` (from a - motion to a).
bool BoxesOverlap(const WorldShape& a, const WorldShape& b, const Vector3& motion) {
    std::array<Vector3, 21> axes;
    size_t count = 0;
    for (int i = 0; i < 3; ++i) {
        axes[count++] = a.axes[i];
        axes[count++] = b.axes[i];
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            axes[count++] = Vector3::Cross(a.axes[i], b.axes[j]);
    }
    if (motion.SqrMagnitude() > kTiny) {
        for (int i = 0; i < 3; ++i) {
            axes[count++] = Vector3::Cross(motion, a.axes[i]);
            axes[count++] = Vector3::Cross(motion, b.axes[i]);
        }
    }
    for (size_t k = 0; k < count; ++k) {
        const float length = axes[k].Magnitude();
        if (length < 1e-6f) continue;  // parallel edges: their face axes already cover this direction
        const Vector3 axis = axes[k] / length;
        float ra = 0.0f;
        float rb = 0.0f;
        for (int i = 0; i < 3; ++i) {
            ra += a.half[i] * std::abs(Vector3::Dot(a.axes[i], axis));
            rb += b.half[i] * std::abs(Vector3::Dot(b.axes[i], axis));
        }
        const float pa = Vector3::Dot(a.centre, axis);
        const float pb = Vector3::Dot(b.centre, axis);
        const float back = Vector3::Dot(motion, axis);
        const float aLow = std::min(pa, pa - back) - ra;
        const float aHigh = std::max(pa, pa - back) + ra;
        if (aLow > pb + rb + kContactSlop || aHigh < pb - rb - kContactSlop) return false;
    }
    return true;
}

Vector3 EndA(const WorldShape& s) {
    return s.centre + s.halfSegment;
}
Vector3 EndB(const WorldShape& s) {
    return s.centre - s.halfSegment;
}

}  // namespace

WorldShape WorldShape::Sphere(const Vector3& centre, float radius) {
    WorldShape shape;
    shape.core = Core::Point;
    shape.centre = centre;
    shape.radius = radius;
    return shape;
}

WorldShape WorldShape::Capsule(const Vector3& centre, const Vector3& halfSegment, float radius) {
    WorldShape shape;
    shape.core = Core::Segment;
    shape.centre = centre;
    shape.halfSegment = halfSegment;
    shape.radius = radius;
    return shape;
}

WorldShape WorldShape::Box(const Vector3& centre, const Vector3 (&axes)[3], const Vector3& half) {
    WorldShape shape;
    shape.core = Core::Box;
    shape.centre = centre;
    for (int i = 0; i < 3; ++i)
        shape.axes[i] = axes[i];
    shape.half = half;
    return shape;
}

Aabb WorldShape::Bounds() const {
    switch (core) {
        case Core::Point: {
            const Vector3 r{radius, radius, radius};
            return {centre - r, centre + r};
        }
        case Core::Segment: {
            const Vector3 r{radius, radius, radius};
            const Vector3 a = EndA(*this);
            const Vector3 b = EndB(*this);
            return {Vector3::Min(a, b) - r, Vector3::Max(a, b) + r};
        }
        case Core::Box: {
            Vector3 extent;
            for (int i = 0; i < 3; ++i) {
                extent.x += std::abs(axes[i].x) * half[i];
                extent.y += std::abs(axes[i].y) * half[i];
                extent.z += std::abs(axes[i].z) * half[i];
            }
            return {centre - extent, centre + extent};
        }
    }
    return {centre, centre};
}

WorldShape WorldShape::Moved(const Vector3& offset) const {
    WorldShape moved = *this;
    moved.centre += offset;
    return moved;
}

float SqrDistancePointSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 ab = b - a;
    const float length = ab.SqrMagnitude();
    const float t = length > kTiny ? std::clamp(Vector3::Dot(p - a, ab) / length, 0.0f, 1.0f) : 0.0f;
    return (a + ab * t - p).SqrMagnitude();
}

float SqrDistanceSegmentSegment(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2) {
    const Vector3 d1 = q1 - p1;
    const Vector3 d2 = q2 - p2;
    const Vector3 r = p1 - p2;
    const float a = d1.SqrMagnitude();
    const float e = d2.SqrMagnitude();
    const float f = Vector3::Dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    if (a <= kTiny && e <= kTiny) return r.SqrMagnitude();
    if (a <= kTiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = Vector3::Dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = Vector3::Dot(d1, d2);
            const float denominator = a * e - b * b;
            s = denominator > kTiny ? std::clamp((b * f - c * e) / denominator, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).SqrMagnitude();
}

float SqrDistancePointBox(const Vector3& p, const WorldShape& box) {
    return SqrOutside(ToBoxSpace(p, box), box.half);
}

// The squared distance along the segment is a sum of one convex piecewise quadratic per axis, whose
// pieces change where the segment crosses a face plane. Between two such crossings it is one quadratic,
// minimised in closed form.
float SqrDistanceSegmentBox(const Vector3& a, const Vector3& b, const WorldShape& box) {
    const Vector3 start = ToBoxSpace(a, box);
    const Vector3 step = ToBoxSpace(b, box) - start;
    std::array<float, 8> cuts{};
    size_t count = 0;
    cuts[count++] = 0.0f;
    cuts[count++] = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(step[i]) <= kTiny) continue;
        for (const float face : {box.half[i], -box.half[i]}) {
            const float t = (face - start[i]) / step[i];
            if (t > 0.0f && t < 1.0f) cuts[count++] = t;
        }
    }
    std::sort(cuts.begin(), cuts.begin() + static_cast<std::ptrdiff_t>(count));
    float best = SqrOutside(start, box.half);
    for (size_t k = 0; k + 1 < count; ++k) {
        const float t0 = cuts[k];
        const float t1 = cuts[k + 1];
        if (t1 <= t0) continue;
        const Vector3 middle = start + step * (0.5f * (t0 + t1));
        float numerator = 0.0f;
        float denominator = 0.0f;
        for (int i = 0; i < 3; ++i) {
            if (std::abs(middle[i]) <= box.half[i]) continue;
            const float face = middle[i] > 0.0f ? box.half[i] : -box.half[i];
            numerator -= step[i] * (start[i] - face);
            denominator += step[i] * step[i];
        }
        const float t = denominator > kTiny ? std::clamp(numerator / denominator, t0, t1) : t0;
        best =
            std::min({best, SqrOutside(start + step * t, box.half), SqrOutside(start + step * t1, box.half)});
    }
    return best;
}

bool Overlaps(const WorldShape& a, const WorldShape& b, const Vector3& motion) {
    using Core = WorldShape::Core;
    const float reach = a.radius + b.radius + kContactSlop;
    const float limit = reach * reach;
    const bool moving = motion.SqrMagnitude() > kTiny;
    // Where a began the step, and the segment b sweeps in a's frame (b + s * motion, s in [0, 1]).
    const Vector3 aStart = a.centre - motion;
    const Vector3 bEnd = b.centre + motion;
    switch (a.core) {
        case Core::Point:
            switch (b.core) {
                case Core::Point:
                    return SqrDistancePointSegment(b.centre, aStart, a.centre) <= limit;
                case Core::Segment:
                    return SqrDistanceSegmentSegment(aStart, a.centre, EndA(b), EndB(b)) <= limit;
                case Core::Box:
                    return SqrDistanceSegmentBox(aStart, a.centre, b) <= limit;
            }
            break;
        case Core::Segment:
            switch (b.core) {
                case Core::Point:
                    return SqrDistanceSegmentSegment(EndA(a), EndB(a), b.centre, bEnd) <= limit;
                case Core::Segment:
                    if (!moving)
                        return SqrDistanceSegmentSegment(EndA(a), EndB(a), EndA(b), EndB(b)) <= limit;
                    return ConvexMinimumAtMost(
                        [&](float s) {
                            const Vector3 back = motion * s;
                            return SqrDistanceSegmentSegment(EndA(a) - back, EndB(a) - back, EndA(b),
                                                             EndB(b));
                        },
                        limit);
                case Core::Box:
                    if (!moving) return SqrDistanceSegmentBox(EndA(a), EndB(a), b) <= limit;
                    return ConvexMinimumAtMost(
                        [&](float s) {
                            const Vector3 back = motion * s;
                            return SqrDistanceSegmentBox(EndA(a) - back, EndB(a) - back, b);
                        },
                        limit);
            }
            break;
        case Core::Box:
            switch (b.core) {
                case Core::Point:
                    return SqrDistanceSegmentBox(b.centre, bEnd, a) <= limit;
                case Core::Segment:
                    if (!moving) return SqrDistanceSegmentBox(EndA(b), EndB(b), a) <= limit;
                    return ConvexMinimumAtMost(
                        [&](float s) {
                            const Vector3 ahead = motion * s;
                            return SqrDistanceSegmentBox(EndA(b) + ahead, EndB(b) + ahead, a);
                        },
                        limit);
                case Core::Box:
                    return BoxesOverlap(a, b, motion);
            }
            break;
    }
    return false;
}

}  // namespace engine

#include "engine/physics/Shapes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/core/Quaternion.h"

using namespace engine;

namespace {

// A test name from a case's description.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
    std::string name = param.param.name;
    for (char& ch : name) {
        if (std::isalnum(static_cast<unsigned char>(ch)) == 0) ch = '_';
    }
    return name;
}

WorldShape Ball(Vector3 centre, float radius) {
    return WorldShape::Sphere(centre, radius);
}

// A capsule along `axis` (unit) with its core `length` long.
WorldShape Pill(Vector3 centre, Vector3 axis, float length, float radius) {
    return WorldShape::Capsule(centre, axis * (0.5f * length), radius);
}

WorldShape Crate(Vector3 centre, Vector3 size, Quaternion turn = Quaternion::Identity()) {
    const Vector3 axes[3] = {turn * Vector3::Right(), turn * Vector3::Up(), turn * Vector3::Forward()};
    return WorldShape::Box(centre, axes, size * 0.5f);
}

struct PairCase {
    std::string name;
    WorldShape a;
    WorldShape b;
    bool touches;
};

const Quaternion kQuarterTurnY = Quaternion::Euler(0, 45, 0);

// Each pair at the distance where the surfaces meet, and a hair beyond it.
const std::vector<PairCase> kPairCases = {
    {"spheres meeting", Ball({0, 0, 0}, 1), Ball({2, 0, 0}, 1), true},
    {"spheres apart", Ball({0, 0, 0}, 1), Ball({2.001f, 0, 0}, 1), false},
    {"sphere on a box face", Ball({1.5f, 0, 0}, 0.5f), Crate({0, 0, 0}, {2, 2, 2}), true},
    {"sphere off a box face", Ball({1.501f, 0, 0}, 0.5f), Crate({0, 0, 0}, {2, 2, 2}), false},
    {"sphere near a box corner but outside it", Ball({1.4f, 1.4f, 1.4f}, 0.5f), Crate({0, 0, 0}, {2, 2, 2}),
     false},
    {"sphere inside a box", Ball({0.2f, 0, 0}, 0.1f), Crate({0, 0, 0}, {2, 2, 2}), true},
    {"sphere on a turned box's corner", Ball({1.4142f + 0.5f, 0, 0}, 0.5f),
     Crate({0, 0, 0}, {2, 2, 2}, kQuarterTurnY), true},
    {"sphere off a turned box's corner", Ball({1.4142f + 0.51f, 0, 0}, 0.5f),
     Crate({0, 0, 0}, {2, 2, 2}, kQuarterTurnY), false},
    {"sphere on a capsule's side", Ball({1, 0.5f, 0}, 0.5f), Pill({0, 0, 0}, Vector3::Up(), 2, 0.5f), true},
    {"sphere past a capsule's cap", Ball({0, 2.001f, 0}, 0.5f), Pill({0, 0, 0}, Vector3::Up(), 2, 0.5f),
     false},
    {"sphere on a capsule's cap", Ball({0, 2, 0}, 0.5f), Pill({0, 0, 0}, Vector3::Up(), 2, 0.5f), true},
    {"crossed capsules meeting", Pill({0, 0, 0}, Vector3::Up(), 2, 0.5f),
     Pill({0, 0, 1}, Vector3::Right(), 2, 0.5f), true},
    {"crossed capsules apart", Pill({0, 0, 0}, Vector3::Up(), 2, 0.5f),
     Pill({0, 0, 1.01f}, Vector3::Right(), 2, 0.5f), false},
    {"parallel capsules side by side", Pill({0, 0, 0}, Vector3::Up(), 2, 0.5f),
     Pill({1, 0.5f, 0}, Vector3::Up(), 2, 0.5f), true},
    {"capsule lying on a box", Pill({0, 1.5f, 0}, Vector3::Right(), 4, 0.5f), Crate({0, 0, 0}, {2, 2, 2}),
     true},
    {"capsule above a box", Pill({0, 1.51f, 0}, Vector3::Right(), 4, 0.5f), Crate({0, 0, 0}, {2, 2, 2}),
     false},
    {"capsule through a box", Pill({0, 0, 0}, Vector3::Forward(), 10, 0.1f), Crate({0, 0, 0}, {2, 2, 2}),
     true},
    {"capsule end touching a box edge",
     Pill({1 + 0.5f / 1.4142f, 1 + 0.5f / 1.4142f, 0}, Vector3::Forward(), 1, 0.5f),
     Crate({0, 0, 0}, {2, 2, 2}), true},
    {"capsule missing a box edge",
     Pill({1 + 0.52f / 1.4142f, 1 + 0.52f / 1.4142f, 0}, Vector3::Forward(), 1, 0.5f),
     Crate({0, 0, 0}, {2, 2, 2}), false},
    {"boxes face to face", Crate({0, 0, 0}, {2, 2, 2}), Crate({2, 0.5f, 0}, {2, 2, 2}), true},
    {"boxes a gap apart", Crate({0, 0, 0}, {2, 2, 2}), Crate({2.001f, 0, 0}, {2, 2, 2}), false},
    {"turned box corner on a face", Crate({0, 0, 0}, {2, 2, 2}),
     Crate({1 + 1.4142f, 0, 0}, {2, 2, 2}, kQuarterTurnY), true},
    {"turned box corner off a face", Crate({0, 0, 0}, {2, 2, 2}),
     Crate({1.01f + 1.4142f, 0, 0}, {2, 2, 2}, kQuarterTurnY), false},
    // An edge of each pointing at the other, crossed: only the axis across both edges (world up) parts them.
    {"edges crossing apart", Crate({0, 0, 0}, {2, 2, 2}, Quaternion::Euler(45, 0, 0)),
     Crate({0, 2.838f, 0}, {2, 2, 2}, Quaternion::Euler(0, 0, 45)), false},
    {"edges crossing and meeting", Crate({0, 0, 0}, {2, 2, 2}, Quaternion::Euler(45, 0, 0)),
     Crate({0, 2.8284f, 0}, {2, 2, 2}, Quaternion::Euler(0, 0, 45)), true},
};

class ShapePairs : public ::testing::TestWithParam<PairCase> {};

}  // namespace

TEST_P(ShapePairs, TouchWhereTheirSurfacesMeetAndNotBeyond) {
    const PairCase& c = GetParam();
    EXPECT_EQ(Overlaps(c.a, c.b), c.touches);
    EXPECT_EQ(Overlaps(c.b, c.a), c.touches) << "swapped";
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapePairs, ::testing::ValuesIn(kPairCases), CaseName<PairCase>);
namespace {

struct SweepCase {
    std::string name;
    WorldShape mover;  // where it ends the step
    Vector3 motion;    // how far it came this step
    WorldShape target;
    bool touches;
};

// A thin wall 0.2 thick at z = 0; every mover ends the step past it, moving 1 along +z.
const WorldShape kWall = Crate({0, 0, 0}, {4, 4, 0.2f});
const std::vector<SweepCase> kSweepCases = {
    {"ball through the wall", Ball({0, 0, 0.6f}, 0.05f), {0, 0, 1}, kWall, true},
    {"ball passing beside the wall", Ball({2.2f, 0, 0.6f}, 0.05f), {0, 0, 1}, kWall, false},
    {"capsule through the wall", Pill({0, 0, 0.7f}, Vector3::Up(), 0.2f, 0.05f), {0, 0, 1}, kWall, true},
    {"box through the wall", Crate({0, 0, 0.6f}, {0.1f, 0.1f, 0.1f}), {0, 0, 1}, kWall, true},
    {"turned box through the wall",
     Crate({0, 0, 0.6f}, {0.1f, 0.1f, 0.1f}, kQuarterTurnY),
     {0, 0, 1},
     kWall,
     true},
    {"box passing beside the wall", Crate({2.2f, 0, 0.6f}, {0.1f, 0.1f, 0.1f}), {0, 0, 1}, kWall, false},
    {"ball through a ball", Ball({0, 0, 0.6f}, 0.05f), {0, 0, 1}, Ball({0, 0, 0}, 0.1f), true},
    {"ball through a capsule",
     Ball({0, 0, 0.6f}, 0.05f),
     {0, 0, 1},
     Pill({0, 0, 0}, Vector3::Right(), 1, 0.05f),
     true},
    {"capsule through a capsule",
     Pill({0, 0, 0.6f}, Vector3::Up(), 0.2f, 0.05f),
     {0, 0, 1},
     Pill({0, 0, 0}, Vector3::Right(), 1, 0.05f),
     true},
    {"capsule passing above a capsule",
     Pill({0, 0.5f, 0.6f}, Vector3::Up(), 0.2f, 0.05f),
     {0, 0, 1},
     Pill({0, 0, 0}, Vector3::Right(), 1, 0.05f),
     false},
    {"ball stopping short of the wall", Ball({0, 0, -0.3f}, 0.05f), {0, 0, 0.5f}, kWall, false},
};

class SweptShapes : public ::testing::TestWithParam<SweepCase> {};

}  // namespace

// Without the sweep every mover here is clear of its target at the end of the step; with it, those
// whose path crosses the target touch it.
TEST_P(SweptShapes, TouchWhatTheirPathCrosses) {
    const SweepCase& c = GetParam();
    EXPECT_FALSE(Overlaps(c.mover, c.target)) << "the end pose alone must miss";
    EXPECT_EQ(Overlaps(c.mover, c.target, c.motion), c.touches);
    // The same move seen from the target: it moves the other way.
    EXPECT_EQ(Overlaps(c.target, c.mover, -c.motion), c.touches) << "seen from the target";
}

INSTANTIATE_TEST_SUITE_P(Shapes, SweptShapes, ::testing::ValuesIn(kSweepCases), CaseName<SweepCase>);
TEST(Shapes, SegmentToBoxDistanceIsExactAcrossFacesEdgesAndCorners) {
    const WorldShape box = Crate({0, 0, 0}, {2, 2, 2});
    // Passing a face at 1 above it.
    EXPECT_NEAR(SqrDistanceSegmentBox({-5, 2, 0}, {5, 2, 0}, box), 1.0f, 1e-5f);
    // Passing an edge diagonally: the nearest point is the edge's middle, sqrt(0.5^2 + 0.5^2) away.
    EXPECT_NEAR(SqrDistanceSegmentBox({-5, 1.5f, 1.5f}, {5, 1.5f, 1.5f}, box), 0.5f, 1e-5f);
    // Pointing at a corner and stopping short of it.
    EXPECT_NEAR(SqrDistanceSegmentBox({3, 3, 3}, {2, 2, 2}, box), 3.0f, 1e-4f);
    // Crossing the box.
    EXPECT_EQ(SqrDistanceSegmentBox({-5, 0, 0}, {5, 0.5f, 0}, box), 0.0f);
}

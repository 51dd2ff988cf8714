/*
 * Checks a rectangle given as corner and size, above all that its upper edges lie outside it.
 */
#include "engine/core/Rect.h"

#include <gtest/gtest.h>

using engine::Rect;
using engine::Vector2;

namespace {

TEST(Rect, ContainsItsLowerEdgesButNotItsUpperOnes) {
    const Rect r{10.0f, 20.0f, 30.0f, 40.0f};
    EXPECT_TRUE(r.Contains({10.0f, 20.0f}));
    EXPECT_TRUE(r.Contains({39.9f, 59.9f}));
    // The upper edges are 10 + 30 = 40 and 20 + 40 = 60, and a point on either is out.
    EXPECT_FALSE(r.Contains({40.0f, 30.0f}));
    EXPECT_FALSE(r.Contains({20.0f, 60.0f}));
    EXPECT_FALSE(r.Contains({9.9f, 30.0f}));
}

TEST(Rect, ReportsItsEdgesCentreAndSize) {
    const Rect r = Rect::MinMaxRect(-2.0f, 1.0f, 6.0f, 5.0f);
    EXPECT_EQ(r.XMin(), -2.0f);
    EXPECT_EQ(r.XMax(), 6.0f);
    EXPECT_EQ(r.YMin(), 1.0f);
    EXPECT_EQ(r.YMax(), 5.0f);
    EXPECT_EQ(r.Center(), (Vector2{2.0f, 3.0f}));
    EXPECT_EQ(r.Size(), (Vector2{8.0f, 4.0f}));
}

TEST(Rect, OverlapsOnlyWhenSharingArea) {
    const Rect r{0.0f, 0.0f, 10.0f, 10.0f};
    EXPECT_TRUE(r.Overlaps({5.0f, 5.0f, 10.0f, 10.0f}));
    EXPECT_TRUE(r.Overlaps({2.0f, 2.0f, 1.0f, 1.0f}));
    // Touching along x = 10 shares an edge but no area.
    EXPECT_FALSE(r.Overlaps({10.0f, 0.0f, 5.0f, 5.0f}));
    EXPECT_FALSE(r.Overlaps({-6.0f, 11.0f, 5.0f, 5.0f}));
}

}  // namespace

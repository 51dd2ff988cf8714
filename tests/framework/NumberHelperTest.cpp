/*
 * Compares head counts on both sides of several level steps, from 15 for the lowest levels,
 * negative ones included, to 31 from level 76 on.
 */
#include "framework/NumberHelper.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberHelper, PeopleNumGrowsInStepsWithTheLevelAndStopsAtThirtyOne) {
    const struct {
        int level;
        int people;
    } cases[] = {{-5, 15}, {0, 15},  {3, 15},  {4, 16},  {7, 16},  {8, 17},  {12, 18}, {15, 18},
                 {16, 19}, {20, 19}, {21, 20}, {75, 30}, {76, 31}, {80, 31}, {81, 31}, {1000, 31}};
    for (const auto& c : cases)
        EXPECT_EQ(NumberHelper::GetPeopleNum(c.level), c.people) << "level " << c.level;
}

}  // namespace

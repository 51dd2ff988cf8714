/*
 * Checks that seconds become padded clock texts whose leading unit does not wrap: 3725 seconds
 * read 62:05, not 01:02:05.
 */
#include "framework/AutoTimeBase.h"

#include <gtest/gtest.h>

namespace {

TEST(AutoTimeBase, FormatsSecondsAsClockTexts) {
    EXPECT_EQ(AutoTimeBase::ParseIntToTimeInHour(0), "00:00:00");
    EXPECT_EQ(AutoTimeBase::ParseIntToTimeInHour(90061), "25:01:01");
    EXPECT_EQ(AutoTimeBase::ParseIntToTimeInMinute(3725), "62:05");
    EXPECT_EQ(AutoTimeBase::ParseIntToTimeInMinute(-5), "00:-05");
}

}  // namespace

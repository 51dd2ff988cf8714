/*
 * Checks a word filter that puts a star for each letter of HECK and finds nothing wrong with empty
 * text.
 */
#include "framework/SystemUtil.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemUtil, TellsATextWithAListedWordFromACleanOne) {
    EXPECT_EQ(SystemUtil::Filter("oh HECK!"), "oh ****!");
    EXPECT_TRUE(SystemUtil::IsInvaild("drat"));
    EXPECT_FALSE(SystemUtil::IsInvaild("hello there"));
    EXPECT_FALSE(SystemUtil::IsInvaild(""));
}

}  // namespace

/*
 * BtnState gives 2 for a past day not taken and otherwise the day's taken flag, worked out afresh
 * from the shared sign-in count and PlayerDate's list, which the tests therefore set before
 * reading.
 */
#include "data/SignInInfo.h"

#include <gtest/gtest.h>

#include <memory>

#include "data/PlayerDate.h"
#include "meta/SignInManager.h"

namespace {

TEST(SignInDays, PastDaysNotTakenReadTwoAndTheRestReadTheirTakenFlag) {
    SignInManager* signIn = SignInManager::m_Instance();
    ASSERT_EQ(signIn->mFirstSigninInfo.size(), 7u);
    signIn->mSignInCount = 9;  // current day index 2
    PlayerDate::mSignInHaveList = {0, 0, 0, 1, 0, 0, 0};
    const int32_t expected[] = {2, 2, 0, 1, 0, 0, 0};
    for (int32_t day = 0; day < 7; ++day) {
        EXPECT_EQ(signIn->mFirstSigninInfo[static_cast<size_t>(day)]->BtnState(), expected[day]) << day;
    }
    // Taking a past day turns its 2 into 1.
    PlayerDate::mSignInHaveList[0] = 1;
    EXPECT_EQ(signIn->mFirstSigninInfo[0]->BtnState(), 1);
}

TEST(SignInDays, ADayOutsideTheRowReadsItsTakenFlag) {
    PlayerDate::mSignInHaveList = {0, 1, 0, 0, 0, 0, 0};
    SignInManager::m_Instance()->mSignInCount = 5;
    EXPECT_EQ(SignInInfo(0, SignInType::eProp, 1).BtnState(), 2);
    EXPECT_EQ(SignInInfo(1, SignInType::eProp, 1).BtnState(), 1);
    // Day 9 has no entry in the list and is not before day 5, so it reads 0.
    EXPECT_EQ(SignInInfo(9, SignInType::eProp, 1).BtnState(), 0);
}

}  // namespace

// The rules of the home's rewards as tables: chest rewards from CoinAD, the pop-up's video label, the
// countdown texts of the shelf, the pop-up and the upgrade screen's tile, the online panel's counter,
// countdown and limit toast, the ad-multiplied offers and the offline caps and amounts.
#include <gtest/gtest.h>

#include <string>

#include "board/UI_ShopOtherAdFreeItem.h"
#include "engine/core/DateTime.h"
#include "framework/Global.h"
#include "home/BoxPropItem.h"
#include "home/KUI_CompoundPanel.h"
#include "home/UI_Express.h"
#include "home/UI_OutLineReward.h"
#include "meta/KUI_OnlineRewardsPanel.h"

using namespace engine;

// The amounts are digit texts, and the half coin is dropped: 1001 * 2.5 = 2502.5 pays 2502, and 1
// pays 2. The second argument picks the chest, 0 for the normal one and 1 for the advanced one.
TEST(HomeRewardsRules, ChestCoinsAreTwoAndAHalfAndTenTimesCoinADInDigits) {
    struct Case {
        const char* coinAD;
        const char* normal;
        const char* advanced;
    };
    for (const Case c :
         {Case{"1001", "2502", "10010"}, Case{"0", "0", "0"}, Case{"1", "2", "10"}, Case{"4", "10", "40"},
          // Beyond 32 bits the digits stay exact.
          Case{"2147483647", "5368709117", "21474836470"},
          Case{"123456789012345", "308641972530862", "1234567890123450"}}) {
        EXPECT_EQ(KUI_CompoundPanel::BoxCoinsFromCoinAD(c.coinAD, 0), c.normal) << c.coinAD;
        EXPECT_EQ(KUI_CompoundPanel::BoxCoinsFromCoinAD(c.coinAD, 1), c.advanced) << c.coinAD;
    }
    // A text with anything but digits, or none, gives an empty text. That differs from "0", which
    // is a valid amount of nothing.
    for (const char* bad : {"", "12a", "-5", "1.5"}) {
        EXPECT_EQ(KUI_CompoundPanel::BoxCoinsFromCoinAD(bad, 0), "") << "'" << bad << "' pays nothing";
        EXPECT_EQ(KUI_CompoundPanel::BoxCoinsFromCoinAD(bad, 1), "") << "'" << bad << "' pays nothing";
    }
}

// The limit of 1800 seconds is inclusive, so half a second more still shows the reduction. Time
// that has already run out, even below zero, keeps the opening label. The English reduction label
// begins with a space.
TEST(HomeRewardsRules, TheVideoLabelOpensTheChestFromHalfAnHourDown) {
    struct Case {
        float left;
        bool chinese;
        const char* label;
    };
    for (const Case c : {Case{1800.0f, false, "Open it now"}, Case{1800.0f, true, "立即打开"},
                         Case{0.0f, false, "Open it now"}, Case{-800.0f, false, "Open it now"},
                         Case{1800.5f, false, " 30 mins off"}, Case{14400.0f, true, "立减30分钟"}}) {
        EXPECT_EQ(KUI_CompoundPanel::BoxPopupVideoLabel(c.left, c.chinese), c.label) << c.left;
    }
}

// Fractions of a second are cut off, so 3599.9 reads as 59:59. The advanced chest, id 1, leaves
// out leading fields that are zero: 14399 = 3 * 3600 + 59 * 60 + 59 has all three, 600 has two and
// 59 has one. For the normal chest a full hour reads as 00:00.
TEST(HomeRewardsRules, CountdownTextsOfTheShelfAndThePopUp) {
    struct Case {
        int32_t id;
        float seconds;
        const char* shelf;
    };
    // The normal chest's text has no hour field.
    for (const Case c : {Case{0, 3600.0f, "00:00"}, Case{0, 3599.0f, "59:59"}, Case{0, 3599.9f, "59:59"},
                         Case{0, 61.0f, "01:01"}, Case{1, 14399.0f, "03:59:59"}, Case{1, 59.0f, "59"},
                         Case{1, 3600.0f, "01:00:00"}, Case{1, 600.0f, "10:00"}}) {
        EXPECT_EQ(BoxPropItem::CountdownText(c.id, c.seconds), c.shelf) << c.id << " " << c.seconds;
    }
    EXPECT_EQ(Global::FormatIntToStringDateBoxValue(14399), "03:59:59") << "the pop-up's advanced chest";
    EXPECT_EQ(Global::FormatIntToStringDateBoxValue(59), "59");
}

// Unlike the shelf's text, this one keeps all three fields even at zero: 70 seconds are 00:01:10.
TEST(HomeRewardsRules, TheFreeCoinsTileCountsItsCoolDownAsHoursMinutesSeconds) {
    struct Case {
        int32_t seconds;
        const char* text;
    };
    for (const Case c :
         {Case{600, "00:10:00"}, Case{599, "00:09:59"}, Case{300, "00:05:00"}, Case{70, "00:01:10"},
          Case{9, "00:00:09"}, Case{10, "00:00:10"}, Case{0, "00:00:00"}}) {
        EXPECT_EQ(UI_ShopOtherAdFreeItem::CountdownText(c.seconds), c.text) << c.seconds;
    }
}

TEST(HomeRewardsRules, TheOnlinePanelCountsClaimsAndTheTimeToTheNextHour) {
    struct Count {
        int32_t claims;
        const char* text;
    };
    // Claims beyond the limit are shown as the limit, so 7 reads as 5/5.
    for (const Count c : {Count{0, "0/5"}, Count{2, "2/5"}, Count{5, "5/5"}, Count{7, "5/5"}})
        EXPECT_EQ(KUI_OnlineRewardsPanel::CounterText(c.claims, 5), c.text) << c.claims;
    struct Clock {
        int32_t minute;
        int32_t second;
        bool chinese;
        const char* text;
    };
    // Minutes and seconds are each taken from 59: at 30:05 that leaves 29 and 54. The text thus
    // runs from 59 : 59 at the full hour to 00 : 00 in its last second and never needs a 60. The
    // trailing space belongs to the text.
    for (const Clock c : {Clock{0, 0, false, "59 : 59 Refresh "}, Clock{59, 59, false, "00 : 00 Refresh "},
                          Clock{30, 5, true, "29 : 54 后刷新 "}}) {
        const DateTime at(2025, 3, 3, 10, c.minute, c.second, DateTimeKind::Local);
        EXPECT_EQ(KUI_OnlineRewardsPanel::CountDownText(at, c.chinese), c.text);
    }
    EXPECT_EQ(KUI_OnlineRewardsPanel::LimitToast(true), "已达上限，请稍后再试！");
    // The comma in the English text is the full-width one, and the comparison is exact.
    EXPECT_EQ(KUI_OnlineRewardsPanel::LimitToast(false), "Has reached its limit，Please try again later!");
}

// The count is that of the offers already used, so 4 is the fifth offer and still pays three
// times, while 5 is the first to pay twice. The counter stops at 5/5 as the count goes on.
TEST(HomeRewardsRules, AdMultipliedOffersPayThreeTimesForTheDaysFirstFiveThenTwice) {
    struct Case {
        int32_t count;
        int32_t multiple;
        const char* english;
        const char* chinese;
        const char* counter;
    };
    for (const Case c : {Case{0, 3, "x3", "3倍", "0/5"}, Case{4, 3, "x3", "3倍", "4/5"},
                         Case{5, 2, "x2", "2倍", "5/5"}, Case{7, 2, "x2", "2倍", "5/5"}}) {
        EXPECT_EQ(UI_Express::Multiple(c.count), c.multiple) << c.count;
        EXPECT_EQ(UI_Express::BadgeText(c.multiple, false), c.english);
        EXPECT_EQ(UI_Express::BadgeText(c.multiple, true), c.chinese);
        EXPECT_EQ(UI_Express::CounterText(c.count), c.counter);
    }
}

TEST(HomeRewardsRules, OfflineTimeIsCappedByTheMeanArmyLevel) {
    struct Cap {
        float mean;
        int64_t cap;
    };
    // The bands go by the whole part of the mean, so 25.99 still counts as 25 and gets one hour,
    // and 26 gets two. The longest cap is also what is left for a mean outside the bands, which is
    // why 0 and -1 get four hours.
    for (const Cap c : {Cap{1.0f, 3600}, Cap{25.5f, 3600}, Cap{25.99f, 3600}, Cap{26.0f, 7200},
                        Cap{30.0f, 7200}, Cap{50.5f, 7200}, Cap{51.0f, 10800}, Cap{75.5f, 10800},
                        Cap{76.0f, 14400}, Cap{80.0f, 14400}, Cap{0.0f, 14400}, Cap{-1.0f, 14400}}) {
        EXPECT_EQ(UI_OutLineReward::OfflineCap(c.mean), c.cap) << c.mean;
    }
    constexpr int64_t now = 1740963600;
    struct Away {
        int64_t seconds;
        int64_t stamp;
        int32_t level;
        float mean;
        int64_t pays;
    };
    // Time away has to exceed 300 seconds, and is then paid in full: 301 pays 301 and not 1. Stage
    // 3 pays nothing however long the absence. A stamp of 0 and a stamp in the future pay nothing
    // either; these rows use stage 9 so that the stage cannot be the cause. The seconds column
    // only labels a failure, since the call gets the stamp.
    for (const Away a : {Away{300, now - 300, 4, 10.0f, 0}, Away{301, now - 301, 4, 10.0f, 301},
                         Away{36000, now - 36000, 4, 30.0f, 7200}, Away{36000, now - 36000, 4, 80.0f, 14400},
                         Away{36000, now - 36000, 3, 80.0f, 0}, Away{7200, 0, 9, 10.0f, 0},
                         Away{-50, now + 50, 9, 10.0f, 0}}) {
        EXPECT_EQ(UI_OutLineReward::OfflineSeconds(now, a.stamp, a.level, a.mean), a.pays)
            << a.seconds << " s away at stage " << a.level;
    }
}

TEST(HomeRewardsRules, OfflineCoinsAreTheWholePartOfASinglePrecisionProduct) {
    struct Case {
        int64_t seconds;
        const char* rate;
        const char* coins;
    };
    // The rate is per hour: 301 seconds at 1512 make 126.42, paid as 126. Four hours at 2147483647
    // would be four times as much, but the result is held at that value, the largest of a signed
    // 32-bit integer.
    for (const Case c : {Case{3600, "1512", "1512"}, Case{301, "1512", "126"}, Case{1800, "1001", "500"},
                         Case{7200, "3", "6"},
                         // Single precision: 16777217 is not a float; the product is held at the float value.
                         Case{3600, "16777217", "16777216"}, Case{14400, "2147483647", "2147483647"},
                         Case{0, "1512", "0"}}) {
        EXPECT_EQ(UI_OutLineReward::OfflineCoins(c.seconds, c.rate), c.coins) << c.seconds << " x " << c.rate;
    }
    // A bad rate gives "0" here, where the chest's coins give an empty text.
    EXPECT_EQ(UI_OutLineReward::OfflineCoins(3600, "abc"), "0")
        << "a rate that is not a digit text pays nothing";
    EXPECT_EQ(UI_OutLineReward::OfflineCoins(3600, ""), "0");
}

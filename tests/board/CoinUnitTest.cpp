/*
 * Checks the arithmetic, comparison and display of coin amounts kept as decimal text, which may be
 * longer than a machine integer can hold. Tables of fixed cases pin the edges first; random
 * amounts then test the functions against 64-bit integers and against each other. Throughout, an
 * empty text counts as zero in arithmetic, leading zeros do not change a value, and a difference
 * below zero is an absent result. The random tests set their own seed, so a failure can be
 * repeated.
 */
#include "board/CoinUnit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.h"

namespace {

// Serves additions and products alike. The expected text is compared character by character, so
// "000" and "0" are different results here.
struct TwoAmounts {
    const char* a;
    const char* b;
    const char* expected;
};

// The expected value is 1 or -1; there is no 0, as equal amounts give 1.
struct Comparison {
    const char* num1;
    const char* num2;
    int expected;
};

// An absent expected value means the difference would be below zero, which is not the same as "0".
struct Subtraction {
    const char* num1;
    const char* num2;
    std::optional<std::string> expected;
};

// The texts are std::string because many cases are built from a leading part and a run of repeated
// digits.
struct UnitText {
    std::string amount;
    bool isShowDecimal;
    std::string expected;
};

// round is the number of digits cut off the end of the product. With 2, str2 acts as a percentage:
// 12345 * 85 = 1049325 becomes 10493.
struct ScaledProduct {
    const char* str1;
    const char* str2;
    int round;
    const char* expected;
};

// A random digit text of the given length, with a non-zero first digit.
std::string RandomDigits(size_t length) {
    std::string text;
    for (size_t i = 0; i < length; ++i) {
        // Range leaves out its upper bound, so the digits are 1 to 9 in first place and 0 to 9
        // after it. Without a leading zero the text has exactly the length asked for and can be
        // compared directly with a result.
        const int low = i == 0 ? 1 : 0;
        text.push_back(static_cast<char>('0' + engine::Random::Range(low, 10)));
    }
    return text;
}

}  // namespace

// Signs, points, exponents, spaces and group separators are all refused, and so are bytes outside
// ASCII. Leading zeros and lengths beyond any machine integer are accepted.
TEST(CoinUnit, AcceptsOnlyNonEmptyTextsOfAsciiDigits) {
    EXPECT_TRUE(CoinUnit::IsAllNumInStr("0"));
    EXPECT_TRUE(CoinUnit::IsAllNumInStr("0012345678901234567890123456789012345678"));
    for (const char* bad : {"", "1E+15", "-5", "1.5", "12a4", " 12", "1,000", "\xef\xbc\x91"}) {
        EXPECT_FALSE(CoinUnit::IsAllNumInStr(bad)) << bad;
    }
}

// A result of 1 means num1 is at least num2, which answers whether a balance covers a price. Pairs
// such as "10" and "9" would come out wrong if the texts were compared alphabetically, and "009"
// against "9" if length alone decided.
TEST(CoinUnit, ComparesByValueAndCallsEqualAmountsTheLarger) {
    const Comparison cases[] = {
        {"", "0", 1},
        {"0", "", 1},
        {"009", "9", 1},
        {"9", "009", 1},
        {"12", "12", 1},
        {"12", "13", -1},
        {"13", "12", 1},
        {"10", "9", 1},
        {"9", "10", -1},
        {"", "1", -1},
        {"000", "", 1},
        {"0010", "9", 1},
        {"99999999999999999999999999999999999999", "100000000000000000000000000000000000000", -1},
    };
    for (const Comparison& c : cases) {
        EXPECT_EQ(CoinUnit::CompareTwoStringNum(c.num1, c.num2), c.expected) << c.num1 << " vs " << c.num2;
    }
}

// The runs of 8, 16 and 40 nines push a carry through the whole number, so the result grows by one
// digit.
TEST(CoinUnit, AddsTwoAmountsDigitByDigit) {
    const TwoAmounts cases[] = {
        {"999", "1", "1000"},
        {"007", "1", "8"},
        {"", "", "0"},
        {"", "42", "42"},
        {"000", "000", "0"},
        {"5", "5", "10"},
        {"99999999", "1", "100000000"},
        {"9999999999999999", "1", "10000000000000000"},
        {"9999999999999999", "9999999999999999", "19999999999999998"},
        {"9999999999999999999999999999999999999999", "1", "10000000000000000000000000000000000000000"},
        {"123456789012345678901234567890", "987654321098765432109876543210",
         "1111111110111111111011111111100"},
    };
    for (const TwoAmounts& c : cases) {
        EXPECT_EQ(CoinUnit::GetStringAdd(c.a, c.b), c.expected) << c.a << " + " << c.b;
        // The list form must give the same sum as the form with two operands, including for empty
        // texts.
        std::vector<std::optional<DigitAmount>> list{DigitAmount(c.a), DigitAmount(c.b)};
        EXPECT_EQ(CoinUnit::GetStringAdd(list), c.expected) << "list form of " << c.a << " + " << c.b;
    }
}

// With many summands the carry can have several digits. For 200 times "99" the last column adds up
// to 1800, which writes 0 and carries 180; the next gives 1800 + 180 = 1980, which writes 0 and
// carries 198, so the text is "19800".
TEST(CoinUnit, AddsAListAndWritesAManyDigitCarryInFront) {
    EXPECT_EQ(CoinUnit::GetStringAdd(std::vector<DigitAmount>(20, "9")), "180");
    EXPECT_EQ(CoinUnit::GetStringAdd(std::vector<DigitAmount>(200, "99")), "19800");
    EXPECT_EQ(CoinUnit::GetStringAdd(std::vector<DigitAmount>{"1", "22", "333"}), "356");
    EXPECT_EQ(CoinUnit::GetStringAdd(std::vector<DigitAmount>{"", "", ""}), "0");
    EXPECT_EQ(CoinUnit::GetStringAdd(std::vector<DigitAmount>{}), "0");
}

// One absent element voids the whole sum: the result is the empty text, not 12 from the other two
// and not "0".
TEST(CoinUnit, AListHoldingAnAbsentElementAddsUpToTheEmptyText) {
    std::vector<std::optional<DigitAmount>> list{DigitAmount("5"), std::nullopt, DigitAmount("7")};
    EXPECT_EQ(CoinUnit::GetStringAdd(list), "");
}

// "5" minus "007" must have no result although the second text is longer, so size is judged by
// value. The cases with a 1 followed by zeros borrow through every digit and lose the leading one.
TEST(CoinUnit, SubtractsOrGivesNoResultBelowZero) {
    const Subtraction cases[] = {
        {"1000", "999", "1"},
        {"12", "12", "0"},
        {"5", "7", std::nullopt},
        {"10", "11", std::nullopt},
        {"9", "10", std::nullopt},
        {"5", "007", std::nullopt},
        {"007", "5", "2"},
        {"1000", "", "1000"},
        {"100000000", "1", "99999999"},
        {"10000000000000000", "1", "9999999999999999"},
        {"100000000000000000000000000000000", "1", "99999999999999999999999999999999"},
        {"", "", "0"},
        {"10000000000000000000000000000000000000000", "1", "9999999999999999999999999999999999999999"},
        {"9999999999999999999999999999999999999999", "9999999999999999999999999999999999999998", "1"},
    };
    for (const Subtraction& c : cases) {
        EXPECT_EQ(CoinUnit::GetStringSub(c.num1, c.num2), c.expected) << c.num1 << " - " << c.num2;
    }
}

// The product row has one place for each digit of both operands, and just one leading zero is
// dropped from it. "0" * "123" has 1 + 3 = 4 places, so "000" is left, while "10" * "10" goes from
// 0100 to "100". In "1.5" the point counts as a zero digit, so the product is 105 * 2 = 210.
TEST(CoinUnit, MultipliesWithTheProductRowAndDropsOnlyOneLeadingZero) {
    const TwoAmounts cases[] = {
        {"99", "99", "9801"},
        {"10", "10", "100"},
        {"7", "8", "56"},
        {"0", "123", "000"},
        {"1.5", "2", "210"},
        {"1", "1", "1"},
        {"12345", "85", "1049325"},
        {"99999999999999999999", "99999999999999999999", "9999999999999999999800000000000000000001"},
    };
    for (const TwoAmounts& c : cases) {
        EXPECT_EQ(CoinUnit::GetStringMultiply(c.a, c.b), c.expected) << c.a << " * " << c.b;
    }
}

// Digits are cut, not rounded: 5 * 50 = 250 gives "2". A product no longer than the cut gives the
// empty text, as with 1 * 50 = 50. For "123" * "0" the row "000" loses two zeros and "0" is left.
TEST(CoinUnit, ScaledMultiplicationCutsTheLastDigitsOfTheProduct) {
    const ScaledProduct cases[] = {
        {"12345", "85", 2, "10493"}, {"5", "50", 2, "2"},   {"1", "50", 2, ""},
        {"123", "0", 2, "0"},        {"100", "8", 1, "80"}, {"1", "1", 2, ""},
    };
    for (const ScaledProduct& c : cases) {
        EXPECT_EQ(CoinUnit::GetStringMultiplyDecimal(c.str1, c.str2, c.round), c.expected)
            << c.str1 << " * " << c.str2 << " cut " << c.round;
    }
    // Callers may pass the empty product straight on, because addition reads it as zero.
    EXPECT_EQ(CoinUnit::GetStringAdd(CoinUnit::GetStringMultiplyDecimal("1", "50", 2), "3"), "3")
        << "the empty product counts as zero";
}

// Each letter stands for three more digits, and the decimal is cut, so 1999 shows as 1.9K. Without
// the decimal flag, 1000 and 9998 still show one digit after the point, while 9999 is already
// shown as 9K. A text that is not all digits gives an empty display.
TEST(CoinUnit, ShowsAmountsWithACutDecimalDigitAndAUnitLetter) {
    const UnitText cases[] = {
        {"999", true, "999"},
        {"999", false, "999"},
        {"0", false, "0"},
        {"1000", true, "1.0K"},
        {"1000", false, "1.0K"},
        {"1999", true, "1.9K"},
        {"9998", false, "9.9K"},
        {"9999", true, "9.9K"},
        {"9999", false, "9K"},
        {"10000", false, "10K"},
        {"12345", true, "12.3K"},
        {"12345", false, "12K"},
        {"1234567", true, "1.2M"},
        {"123456789", true, "123.4M"},
        {"123456789", false, "123M"},
        {"1234567890", false, "1B"},
        {"1" + std::string(12, '0'), true, "1.0T"},
        {"25" + std::string(15, '0'), false, "25P"},
        {"3" + std::string(18, '0'), false, "3E"},
        {"4" + std::string(21, '0'), false, "4Z"},
        {"5" + std::string(24, '0'), false, "5Y"},
        {"6" + std::string(27, '0'), false, "6S"},
        {"12a4", true, ""},
        {"", false, ""},
        {"1E+15", false, ""},
    };
    for (const UnitText& c : cases) {
        EXPECT_EQ(CoinUnit::UnitConversion(c.amount, c.isShowDecimal), c.expected)
            << c.amount << (c.isShowDecimal ? " with decimal" : "");
    }
}

// L is the last letter, so beyond it the part in front grows instead: 34 digits leave four before
// the letter, as in "1234L".
TEST(CoinUnit, AmountsOfThirtyOneDigitsAndMoreKeepTheLetterLAndEveryLeadingDigit) {
    const UnitText cases[] = {
        {"1" + std::string(30, '2'), true, "1.2L"},
        {"12" + std::string(30, '3'), false, "12L"},
        {"123" + std::string(30, '4'), true, "123.4L"},
        {"1234" + std::string(30, '5'), true, "1234.5L"},
        {"1234" + std::string(30, '5'), false, "1234L"},
        {"1234567890" + std::string(30, '0'), false, "1234567890L"},
    };
    for (const UnitText& c : cases) {
        EXPECT_EQ(CoinUnit::UnitConversion(c.amount, c.isShowDecimal), c.expected)
            << c.amount.size() << " digits";
    }
}

// The list starts with the highest digit. Zeros in front are dropped but inner ones stay, and an
// empty or all-zero list still gives one "0".
TEST(CoinUnit, JoinsADigitListWithoutLeadingZeros) {
    EXPECT_EQ(CoinUnit::GetListToString(std::vector<char>{}), "0");
    EXPECT_EQ(CoinUnit::GetListToString(std::vector<char>{'0', '0', '0'}), "0");
    EXPECT_EQ(CoinUnit::GetListToString(std::vector<char>{'0', '4', '0', '2'}), "402");
}

// No exact sum or product is fixed here, just that the result is again a text of digits that later
// calls can take. The display is stricter and gives the empty text.
TEST(CoinUnit, ADamagedAmountGivesSomeAmountButNeverACrash) {
    for (const char* bad : {"1E+15", "-500", "12.5", "abc", "\xff\xfe"}) {
        EXPECT_TRUE(CoinUnit::IsAllNumInStr(CoinUnit::GetStringAdd(bad, "1"))) << bad;
        EXPECT_TRUE(CoinUnit::IsAllNumInStr(CoinUnit::GetStringAdd(std::vector<DigitAmount>{bad, bad})));
        std::optional<DigitAmount> difference = CoinUnit::GetStringSub(bad, "1");
        // A damaged operand may make the difference negative, so an absent result is accepted as
        // well.
        if (difference) {
            EXPECT_TRUE(CoinUnit::IsAllNumInStr(*difference)) << bad;
        }
        std::optional<DigitAmount> reverse = CoinUnit::GetStringSub("99999", bad);
        if (reverse) {
            EXPECT_TRUE(CoinUnit::IsAllNumInStr(*reverse)) << bad;
        }
        EXPECT_TRUE(CoinUnit::IsAllNumInStr(CoinUnit::GetStringMultiply(bad, "7"))) << bad;
        EXPECT_EQ(CoinUnit::UnitConversion(bad, true), "");
    }
}

TEST(CoinUnit, LeadingZerosChangeNoResultJustAsTheyChangeNoComparison) {
    const Subtraction differences[] = {
        {"0", "0000", "0"},
        {"0000", "0", "0"},
        {"00012", "000000009", "3"},
        {"", "000", "0"},
        {"5", "0000007", std::nullopt},
        {"0001", "2", std::nullopt},
    };
    for (const Subtraction& c : differences) {
        EXPECT_EQ(CoinUnit::GetStringSub(c.num1, c.num2), c.expected) << c.num1 << " - " << c.num2;
    }
    // Zeros have to go before the product row is laid out. With them, "007" * "3" would have 3 + 1
    // = 4 places, 0021, and dropping one zero would leave "021".
    const TwoAmounts products[] = {{"007", "3", "21"}, {"0012", "0005", "60"}};
    for (const TwoAmounts& c : products) {
        EXPECT_EQ(CoinUnit::GetStringMultiply(c.a, c.b), c.expected) << c.a << " * " << c.b;
    }
    // The unit is chosen by the digits that count: "0001234" has seven characters, as many as an
    // amount in millions, yet shows as 1.2K.
    const UnitText shown[] = {{"0001234", true, "1.2K"}, {"000999", false, "999"}, {"00", false, "0"}};
    for (const UnitText& c : shown) {
        EXPECT_EQ(CoinUnit::UnitConversion(c.amount, c.isShowDecimal), c.expected) << c.amount;
    }

    // Amounts the comparison calls equal both ways subtract to zero both ways, whatever their zeros.
    engine::Random::InitState(99);
    // a and b are the same digits behind zero to four zeros each, while other is unrelated and may
    // be larger. In that case both differences are absent, and they still compare as equal.
    for (int round = 0; round < 300; ++round) {
        const std::string digits = RandomDigits(static_cast<size_t>(engine::Random::Range(1, 30)));
        const std::string a = std::string(static_cast<size_t>(engine::Random::Range(0, 5)), '0') + digits;
        const std::string b = std::string(static_cast<size_t>(engine::Random::Range(0, 5)), '0') + digits;
        const std::string other = RandomDigits(static_cast<size_t>(engine::Random::Range(1, 30)));
        ASSERT_EQ(CoinUnit::CompareTwoStringNum(a, b), 1);
        ASSERT_EQ(CoinUnit::CompareTwoStringNum(b, a), 1);
        EXPECT_EQ(CoinUnit::GetStringSub(a, b), "0") << a << " - " << b;
        EXPECT_EQ(CoinUnit::GetStringSub(b, a), "0") << b << " - " << a;
        EXPECT_EQ(CoinUnit::GetStringSub(a, other), CoinUnit::GetStringSub(digits, other)) << a;
        EXPECT_EQ(CoinUnit::GetStringSub(other, a), CoinUnit::GetStringSub(other, digits)) << a;
        EXPECT_EQ(CoinUnit::GetStringMultiply(a, other), CoinUnit::GetStringMultiply(digits, other)) << a;
        EXPECT_EQ(CoinUnit::GetStringMultiplyDecimal(a, "85", 2),
                  CoinUnit::GetStringMultiplyDecimal(digits, "85", 2))
            << a;
        EXPECT_EQ(CoinUnit::UnitConversion(a, true), CoinUnit::UnitConversion(digits, true)) << a;
    }
}

// Range leaves out 10, so the operands have at most 9 digits and their product stays below 10^18,
// which fits in uint64_t. Operands of 10 digits could wrap around and make the expected value
// wrong.
TEST(CoinUnit, ArithmeticAgreesWithMachineIntegersOnRandomAmounts) {
    engine::Random::InitState(20240611);
    for (int round = 0; round < 2000; ++round) {
        const uint64_t a = std::stoull(RandomDigits(static_cast<size_t>(engine::Random::Range(1, 10))));
        const uint64_t b = std::stoull(RandomDigits(static_cast<size_t>(engine::Random::Range(1, 10))));
        const std::string ta = std::to_string(a);
        const std::string tb = std::to_string(b);
        EXPECT_EQ(CoinUnit::GetStringAdd(ta, tb), std::to_string(a + b));
        EXPECT_EQ(CoinUnit::CompareTwoStringNum(ta, tb), a >= b ? 1 : -1);
        std::optional<DigitAmount> difference = CoinUnit::GetStringSub(ta, tb);
        if (a >= b) {
            EXPECT_EQ(difference, std::to_string(a - b));
        } else {
            EXPECT_EQ(difference, std::nullopt);
        }
        const std::string product = std::to_string(a * b);
        // Since equal amounts give 1, getting 1 in both orders proves that the two values are the
        // same.
        EXPECT_EQ(CoinUnit::CompareTwoStringNum(CoinUnit::GetStringMultiply(ta, tb), product), 1);
        EXPECT_EQ(CoinUnit::CompareTwoStringNum(product, CoinUnit::GetStringMultiply(ta, tb)), 1);
    }
}

// Uses up to 59 digits, far beyond the reach of 64-bit integers, so addition and subtraction check
// each other. The results can be compared as text because a and b have no leading zero.
TEST(CoinUnit, SubtractingWhatWasAddedGivesTheAmountBackOnLongAmounts) {
    engine::Random::InitState(7);
    for (int round = 0; round < 300; ++round) {
        const std::string a = RandomDigits(static_cast<size_t>(engine::Random::Range(1, 60)));
        const std::string b = RandomDigits(static_cast<size_t>(engine::Random::Range(1, 60)));
        const DigitAmount sum = CoinUnit::GetStringAdd(a, b);
        EXPECT_EQ(CoinUnit::GetStringSub(sum, b), a);
        EXPECT_EQ(CoinUnit::GetStringSub(sum, a), b);
        EXPECT_EQ(CoinUnit::CompareTwoStringNum(sum, a), 1);
    }
}

// Each damaged amount has a twin with '0' at the damaged places, and both must give the same
// result. A hit on the first digit also turns it into a leading zero.
TEST(CoinUnit, ACharacterOtherThanADigitCountsAsZeroWhereverItStands) {
    // Bytes just outside the digits and at the top of the byte range, where a check of eight bytes at
    // once could let one through or carry into its neighbour.
    const char damage[] = {'/', ':', '.', 'a', ' ', '\0', '\x7f', '\x80', '\xfa', '\xff'};
    engine::Random::InitState(4242);
    for (int round = 0; round < 2000; ++round) {
        const std::string clean1 = RandomDigits(static_cast<size_t>(engine::Random::Range(1, 50)));
        const std::string clean2 = RandomDigits(static_cast<size_t>(engine::Random::Range(1, 50)));
        std::string damaged1 = clean1;
        std::string damaged2 = clean2;
        std::string zeroed1 = clean1;
        std::string zeroed2 = clean2;
        // One to three hits fall on either operand. If a place is hit twice, the twin still holds
        // '0' there, so the two stay in step.
        for (int hits = engine::Random::Range(1, 4); hits > 0; --hits) {
            const bool first = engine::Random::Range(0, 2) == 0;
            std::string& damaged = first ? damaged1 : damaged2;
            const size_t at = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(damaged.size())));
            // The array is a list of characters without a terminator, so sizeof gives exactly the
            // number of entries. The zero byte among them survives because std::string keeps its
            // own length.
            damaged[at] = damage[engine::Random::Range(0, static_cast<int>(sizeof(damage)))];
            (first ? zeroed1 : zeroed2)[at] = '0';
        }
        // Failures print the zeroed twins, since the damaged texts may hold unprintable bytes.
        const std::string pair = zeroed1 + ", " + zeroed2;
        EXPECT_EQ(CoinUnit::CompareTwoStringNum(damaged1, damaged2),
                  CoinUnit::CompareTwoStringNum(zeroed1, zeroed2))
            << pair;
        EXPECT_EQ(CoinUnit::GetStringAdd(damaged1, damaged2), CoinUnit::GetStringAdd(zeroed1, zeroed2))
            << pair;
        EXPECT_EQ(CoinUnit::GetStringSub(damaged1, damaged2), CoinUnit::GetStringSub(zeroed1, zeroed2))
            << pair;
        EXPECT_EQ(CoinUnit::GetStringMultiply(damaged1, damaged2),
                  CoinUnit::GetStringMultiply(zeroed1, zeroed2))
            << pair;
    }
}

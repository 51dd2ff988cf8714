/*
 * Pins down how numbers turn into text and back. The larger tests walk a table of inputs and
 * expected results and name the failing row in the message. Writing rounds the exact binary value,
 * halves away from zero; parsing answers an empty optional for text it refuses. The composite
 * tests also count log warnings, so a silent fallback or a repeated warning fails them as well.
 */
#include "engine/core/NumberText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct FloatCase {
    // Has to stay a float so that ToText writes seven digits. Held as a double, 0.1f would come
    // out as 0.100000001490116.
    float value;
    const char* text;
};

TEST(NumberText, WritesFloatsWithSevenSignificantDigits) {
    // The decimal exponent picks the notation: -4 to 6 is written plainly, anything else with an
    // exponent of at least two digits. So 9999999 stays plain while 1e7f becomes 1E+07, and
    // 0.00001f becomes 1E-05. Negative zero loses its sign.
    const FloatCase cases[] = {
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.3333333"},
        {2.0f / 3.0f, "0.6666667"},
        {100.0f, "100"},
        {-2.5f, "-2.5"},
        {3.14159265f, "3.141593"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {1e7f, "1E+07"},
        {1e8f, "1E+08"},
        {9999999.0f, "9999999"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {1.5e-5f, "1.5E-05"},
        {FLT_MAX, "3.402823E+38"},
        {FLT_TRUE_MIN, "1.401298E-45"},
        {0.0f, "0"},
        {-0.0f, "0"},
        // Exactly halfway at the seventh digit: rounds away from zero.
        {1234568.5f, "1234569"},
        {-1234568.5f, "-1234569"},
    };
    for (const FloatCase& c : cases) {
        EXPECT_EQ(ToText(c.value), c.text) << "value " << c.value;
    }
}

struct DoubleCase {
    double value;
    const char* text;
};

TEST(NumberText, WritesDoublesWithFifteenSignificantDigits) {
    // The upper bound moves with the digit count: 123456789012345 has exponent 14 and stays plain,
    // 1e15 does not. Fifteen digits also hide the small excess in 0.1 + 0.2.
    const DoubleCase cases[] = {
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E+15"},
        {1e15, "1E+15"},
        {1e-5, "1E-05"},
        {0.0001, "0.0001"},
        {-1.25, "-1.25"},
        {DBL_MAX, "1.79769313486232E+308"},
        {DBL_TRUE_MIN, "4.94065645841247E-324"},
        {-0.0, "0"},
    };
    for (const DoubleCase& c : cases) {
        EXPECT_EQ(ToText(c.value), c.text) << "value " << c.value;
    }
}

TEST(NumberText, WritesNonFiniteValuesByName) {
    EXPECT_EQ(ToText(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(ToText(std::numeric_limits<double>::infinity()), "Infinity");
    EXPECT_EQ(ToText(-std::numeric_limits<float>::infinity()), "-Infinity");
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::quiet_NaN(), 2), "NaN");
    EXPECT_EQ(FormatFixed(-std::numeric_limits<double>::infinity(), 2), "-Infinity");
}

TEST(NumberText, WritesIntegersInPlainDecimal) {
    EXPECT_EQ(ToText(int32_t{0}), "0");
    // The lowest value has no positive counterpart in its own type, so the digits cannot come from
    // simply negating it.
    EXPECT_EQ(ToText(std::numeric_limits<int32_t>::min()), "-2147483648");
    EXPECT_EQ(ToText(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(ToText(std::numeric_limits<uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(ToText(uint32_t{4000000000u}), "4000000000");
    EXPECT_EQ(ToText(true), "True");
}

struct GeneralCase {
    double value;
    // Significant digits for FormatGeneral, but places after the decimal point for FormatFixed,
    // whose test reuses this struct.
    int digits;
    const char* text;
};

TEST(NumberText, FormatsGeneralToTheGivenDigitsRoundingHalfAwayFromZero) {
    // Rounding comes before the choice of notation. At three digits 99.96 becomes 100 with
    // exponent 2, which stays plain, while 999.96 becomes 1000, whose exponent 3 reaches the digit
    // count and gives 1E+03.
    const GeneralCase cases[] = {
        {0.125, 2, "0.13"},  // exactly halfway: away from zero, not to even
        {2.5, 1, "3"},
        {-2.5, 1, "-3"},
        {0.15, 1, "0.1"},  // 0.15 is a little below one and a half tenths
        {123.0, 2, "1.2E+02"},
        {99.96, 3, "100"},
        {999.96, 3, "1E+03"},
        {1.0 / 3.0, 0, "0.333333333333333"},  // zero digits means the default 15
        {0.1, 17, "0.10000000000000001"},
    };
    for (const GeneralCase& c : cases) {
        EXPECT_EQ(FormatGeneral(c.value, c.digits), c.text) << c.value << " G" << c.digits;
    }
}

TEST(NumberText, FormatsFixedDecimalsFromTheExactValue) {
    // The stored value decides, not the literal: 2.675 is held slightly below the half and gives
    // 2.67, while 0.125 is exact and gives 0.13. A negative value that rounds to zero drops its
    // sign, and 1e21 is written out without an exponent.
    const GeneralCase cases[] = {
        {1.005, 2, "1.00"},  // 1.00499999999999989...
        {0.125, 2, "0.13"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.5, 0, "1"},
        {2.675, 2, "2.67"},
        {9.9951, 2, "10.00"},
        {1234.5678, 2, "1234.57"},
        {-0.001, 2, "0.00"},
        {0.0, 3, "0.000"},
        {1e21, 1, "1000000000000000000000.0"},
        {0.1, 20, "0.10000000000000000555"},
    };
    for (const GeneralCase& c : cases) {
        EXPECT_EQ(FormatFixed(c.value, c.digits), c.text) << c.value << " F" << c.digits;
    }
}

TEST(NumberText, GroupsThousandsInNumberFormat) {
    EXPECT_EQ(FormatNumber(1234567.891, 2), "1,234,567.89");
    // Rounding precedes grouping: -1234.5 goes to -1235 first, and 999.5 below gains its comma
    // only through the carry to 1000.
    EXPECT_EQ(FormatNumber(-1234.5, 0), "-1,235");
    EXPECT_EQ(FormatNumber(999.5, 0), "1,000");
    EXPECT_EQ(FormatNumber(12.0, 1), "12.0");
}

TEST(NumberText, PadsIntegersAfterTheSign) {
    // The width is a minimum that counts digits only, so -5 at width 2 takes three characters and
    // 123 is not cut.
    EXPECT_EQ(FormatInteger(5, 2), "05");
    EXPECT_EQ(FormatInteger(-5, 2), "-05");
    EXPECT_EQ(FormatInteger(123, 2), "123");
    EXPECT_EQ(FormatInteger(0, 0), "0");
    EXPECT_EQ(FormatInteger(std::numeric_limits<int64_t>::min(), 0), "-9223372036854775808");
    EXPECT_EQ(FormatHex(255, 4, true), "00FF");
}

struct CompositeCase {
    const char* name;
    std::string text;
    const char* expected;
};

TEST(NumberText, FormatsCompositeItems) {
    // Has to exist before the table, since the FormatComposite calls run while the rows are being
    // built and could log then.
    LogCapture log;
    // For hex, the argument's type sets the length of a negative number: int -1 gives eight
    // digits, int64_t -1 sixteen. Positive alignment pads on the left, negative on the right; it
    // counts characters, so a two-character text gets one blank at width 3 although it has more
    // bytes. Text ignores a specifier without a warning.
    const CompositeCase cases[] = {
        {"padded clock", FormatComposite("{0:D2}:{1:D2}:{2:D2}", {1, 2, 30}), "01:02:30"},
        {"plain D", FormatComposite("{0:D}天{1:D}时{2:D}分", {1, 0, 5}), "1天0时5分"},
        {"fixed", FormatComposite("{0:F2}", {1.005}), "1.00"},
        {"fixed float", FormatComposite("{0:F1}", {2.25f}), "2.3"},
        {"fixed default decimals", FormatComposite("{0:F}", {3}), "3.00"},
        {"default float", FormatComposite("{0}", {0.1f}), "0.1"},
        {"default double", FormatComposite("{0}", {1.0 / 3.0}), "0.333333333333333"},
        {"general float", FormatComposite("{0:G}", {1.0f / 3.0f}), "0.3333333"},
        {"general with digits", FormatComposite("{0:G3}", {3.14159}), "3.14"},
        {"repeated and reordered", FormatComposite("{1}{0}{1}", {"a", "b"}), "bab"},
        {"quad tag", FormatComposite("<quad Size={0} Width={1}>", {30, 1.5}), "<quad Size=30 Width=1.5>"},
        {"brace escapes", FormatComposite("{{{0}}}", {5}), "{5}"},
        {"alignment", FormatComposite("[{0,5}|{0,-5}]", {42}), "[   42|42   ]"},
        {"alignment counts characters", FormatComposite("[{0,3}]", {"金币"}), "[ 金币]"},
        {"hex of an int", FormatComposite("{0:X2}{1:x}{2:X}", {255, 171, -1}), "FFabFFFFFFFF"},
        {"hex of a long", FormatComposite("{0:X}", {int64_t{-1}}), "FFFFFFFFFFFFFFFF"},
        {"number", FormatComposite("{0:N0}", {1234567}), "1,234,567"},
        {"text ignores specifier", FormatComposite("{0:D2}", {"abc"}), "abc"},
        {"boolean", FormatComposite("{0}", {false}), "False"},
        {"large unsigned", FormatComposite("{0:D}", {std::numeric_limits<uint64_t>::max()}),
         "18446744073709551615"},
    };
    for (const CompositeCase& c : cases) {
        EXPECT_EQ(c.text, c.expected) << c.name;
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST(NumberText, WarnsOnceAboutASpecifierThatDoesNotApply) {
    LogCapture log;
    // D2 does not apply to a double, which falls back to its default text. The repeat must stay
    // silent, leaving two warnings for three calls.
    EXPECT_EQ(FormatComposite("{0:D2}", {1.5}), "1.5");
    EXPECT_EQ(FormatComposite("{0:D2}", {1.5}), "1.5");
    EXPECT_EQ(FormatComposite("{0:0.00}", {7}), "7");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "'D2'"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "'0.00'"));
}

TEST(NumberText, KeepsMalformedCompositeItemsAsWrittenWithAWarning) {
    LogCapture log;
    // Six rows must log six warnings. A lone closing brace counts as malformed too, although it
    // opens no item.
    const CompositeCase cases[] = {
        {"missing argument", FormatComposite("a{2}b", {1}), "a{2}b"},
        {"unclosed", FormatComposite("x{0", {1}), "x{0"},
        {"stray close", FormatComposite("a}b", {}), "a}b"},
        {"not an index", FormatComposite("{x}", {1}), "{x}"},
        {"blank before index", FormatComposite("{ 0}", {1}), "{ 0}"},
        {"bad alignment", FormatComposite("{0,x}", {1}), "{0,x}"},
    };
    for (const CompositeCase& c : cases) {
        EXPECT_EQ(c.text, c.expected) << c.name;
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 6);
}

struct IntParseCase {
    const char* text;
    std::optional<int64_t> value;
};

TEST(NumberText, ParsesIntegersLikeTryParse) {
    // Blanks are skipped around the number but not inside it. Values just outside 32 bits are
    // refused, not wrapped: 2147483648 would otherwise turn into -2147483648.
    const IntParseCase cases[] = {
        {"42", 42},
        {" 42 ", 42},
        {"\t-7\n", -7},
        {"+8", 8},
        {"007", 7},
        {"-0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483648LL},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"--1", std::nullopt},
        {"+-1", std::nullopt},
        {"1,000", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"0x10", std::nullopt},
        {"1.0", std::nullopt},
        {"１２", std::nullopt},  // full-width digits are not ASCII digits
    };
    for (const IntParseCase& c : cases) {
        std::optional<int32_t> got = ParseInt(c.text);
        if (c.value) {
            EXPECT_EQ(got, std::optional<int32_t>(static_cast<int32_t>(*c.value))) << '"' << c.text << '"';
        } else {
            EXPECT_FALSE(got.has_value()) << '"' << c.text << '"';
        }
    }
}

TEST(NumberText, ParsesLongsToTheirFullRange) {
    EXPECT_EQ(ParseLong("9223372036854775807"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(ParseLong("-9223372036854775808"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(ParseLong("16000000000000000"), 16000000000000000LL);
    EXPECT_FALSE(ParseLong("9223372036854775808").has_value());
    EXPECT_FALSE(ParseLong("1e3").has_value());
}

struct RealParseCase {
    const char* text;
    std::optional<double> value;
};

TEST(NumberText, ParsesFloatsInInvariantForm) {
    // The two ends differ: 1e39 exceeds FLT_MAX and is refused, while 1e-50 underflows to 0.
    // 16777217 is 2^24 + 1, halfway between two floats, and goes to the even one.
    const RealParseCase cases[] = {
        {"1.5", 1.5},
        {"-2", -2.0},
        {"1e5", 1e5},
        {".5", 0.5},
        {"5.", 5.0},
        {" 3.25 ", 3.25},
        {"+1.5e+2", 150.0},
        {"1E-3", static_cast<double>(0.001f)},
        {"0.1", static_cast<double>(0.1f)},
        {"16777217", 16777216.0},  // rounds once, straight to the nearest float
        {"3.4028235e38", static_cast<double>(FLT_MAX)},
        {"1e-50", 0.0},
        {"1e39", std::nullopt},
        {"-1e39", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"e5", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"1.5f", std::nullopt},
        {"1,5", std::nullopt},
        {"0x1p3", std::nullopt},
        {"inf", std::nullopt},
        {"1 .5", std::nullopt},
    };
    for (const RealParseCase& c : cases) {
        std::optional<float> got = ParseFloat(c.text);
        if (c.value) {
            ASSERT_TRUE(got.has_value()) << '"' << c.text << '"';
            EXPECT_EQ(*got, static_cast<float>(*c.value)) << '"' << c.text << '"';
        } else {
            EXPECT_FALSE(got.has_value()) << '"' << c.text << '"';
        }
    }
}

TEST(NumberText, ParsesDoublesIncludingTheirExtremes) {
    // The exponent with twenty digits has to be refused without overflowing whatever counts it.
    // Zero digits stay 0 even with e99999, so the exponent alone cannot decide that a number is
    // out of range.
    const RealParseCase cases[] = {
        {"0.1", 0.1},
        {"1e308", 1e308},
        {"1.7976931348623157e308", DBL_MAX},
        {"1e309", std::nullopt},
        {"1e99999999999999999999", std::nullopt},
        {"1e-400", 0.0},
        {"0.00000000000000000000000000001e-300", 0.0},
        {"0.0000000000e99999", 0.0},
        {"000000000000000000000000000001", 1.0},
        {"4.9406564584124654e-324", DBL_TRUE_MIN},
    };
    for (const RealParseCase& c : cases) {
        std::optional<double> got = ParseDouble(c.text);
        if (c.value) {
            ASSERT_TRUE(got.has_value()) << '"' << c.text << '"';
            EXPECT_EQ(*got, *c.value) << '"' << c.text << '"';
        } else {
            EXPECT_FALSE(got.has_value()) << '"' << c.text << '"';
        }
    }
    // A plain comparison cannot tell -0.0 from 0.0, so the sign that survives underflow is checked
    // by its bit.
    EXPECT_TRUE(std::signbit(*ParseDouble("-1e-400")));
}

TEST(NumberText, ParsesTheNamesOfNonFiniteValues) {
    // NaN does not compare equal even to itself, hence isnan. The names are read in either case
    // and with blanks around them.
    EXPECT_TRUE(std::isnan(*ParseDouble("NaN")));
    EXPECT_TRUE(std::isnan(*ParseFloat(" nan ")));
    EXPECT_EQ(ParseDouble("Infinity"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ParseFloat("-Infinity"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(ParseFloat("+infinity"), std::numeric_limits<float>::infinity());
}

TEST(NumberText, ReadsBackTheFloatTextsItWrites) {
    // Seven digits do not always identify a float, but they must come back within one rounding.
    const float values[] = {0.1f, 1.0f / 3.0f, 123.456f, 1e-7f, 9.87654e20f, -42.0f, 16777216.0f};
    for (float v : values) {
        std::optional<float> back = ParseFloat(ToText(v));
        ASSERT_TRUE(back.has_value()) << ToText(v);
        // Seven digits err by at most 5e-7 of the value, leaving room for the rounding on the way
        // back. For example, 16777216 is written as 1.677722E+07 and returns as 16777220, off by 4
        // where about 16.8 is allowed.
        EXPECT_NEAR(*back, v, std::fabs(v) * 1e-6f) << ToText(v);
    }
}

}  // namespace
}  // namespace engine

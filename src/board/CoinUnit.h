#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// An amount of money: a text of ASCII decimal digits, most significant first, of any length, with no
// sign, point, separator or exponent. Leading zeros can occur and are ignored by every operation. The
// empty text stands for zero. Balances are never held as numbers.
//
// A factor such as 0.85 travels as the digits "85" together with the count of trailing digits to cut (2).
using DigitAmount = std::string;

// Arithmetic on DigitAmounts and their short display text with a unit letter (12.3K). The texts are
// read and written eight digits at a time and computed on in limbs of several digits, on the stack for
// the lengths the game holds. Every operation is static and free of side effects; none raises or logs.
//
// A character other than a digit has no meaning in an amount. The arithmetic counts it as the digit 0
// (as the multiplication does for "."), so a damaged text gives a wrong amount but never a crash.
class CoinUnit {
public:
    // The unit letters for 10^3, 10^6, ..., 10^30. No letter follows L.
    static constexpr std::string_view UnitStr = "KMBTPEZYSL";

    // True when the text is not empty and every byte is an ASCII digit.
    static bool IsAllNumInStr(std::string_view str);

    // 1 when num1 >= num2, -1 when num1 < num2; never 0. Empty texts count as "0".
    static int CompareTwoStringNum(std::string_view num1, std::string_view num2);

    // The sum of two amounts; empty texts count as zero. The result has no leading zeros.
    static DigitAmount GetStringAdd(std::string_view str1, std::string_view str2);
    // The sum of any count of amounts; the empty text when any element is absent. No elements, or only
    // empty ones, give "0".
    static DigitAmount GetStringAdd(std::span<const std::optional<DigitAmount>> num);
    static DigitAmount GetStringAdd(std::span<const DigitAmount> num);

    // num1 - num2, or no result when num2 is the larger. Equal amounts give "0".
    static std::optional<DigitAmount> GetStringSub(std::string_view num1, std::string_view num2);

    // The product of two digit texts; "." counts as the digit 0. Exactly one leading "0" of the
    // product row is dropped, so 0 times 123 gives "000".
    static DigitAmount GetStringMultiply(std::string_view str1, std::string_view str2);
    // The product with its last `round` characters removed (str1 * str2 / 10^round, truncated). A
    // product of `round` characters or fewer gives the empty text, which the other operations read as 0.
    static DigitAmount GetStringMultiplyDecimal(std::string_view str1, std::string_view str2, int round);

    // The display text: the empty text for anything that is not all digits, texts under four characters
    // unchanged, otherwise the leading group, an optional cut (not rounded) decimal digit and the unit
    // letter ("1.9K", "12K", "123.4M").
    static std::string UnitConversion(std::string_view str, bool isShowDecimal);

    // The characters without leading zeros (one kept); an empty list gives "0".
    static std::string GetListToString(std::span<const char> cNum);
};

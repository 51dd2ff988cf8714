#include "board/CoinUnit.h"

#include <algorithm>
#include <cstdint>

namespace {

int DigitOf(char c) {
    return (c >= '0' && c <= '9') ? c - '0' : 0;
}

// The text without its leading zero digits, keeping at least one character. Every operation reads its
// operands through this (or as the comparison does), so "0012" and "12" are the same amount everywhere.
std::string_view WithoutLeadingZeros(std::string_view text) {
    size_t first = 0;
    while (first + 1 < text.size() && DigitOf(text[first]) == 0)
        ++first;
    return text.substr(first);
}

// Reverses a little-endian digit buffer into a text and drops leading zeros, keeping one digit.
std::string FromReversedDigits(std::string& reversed) {
    while (reversed.size() > 1 && reversed.back() == '0')
        reversed.pop_back();
    if (reversed.empty()) reversed.push_back('0');
    std::reverse(reversed.begin(), reversed.end());
    return std::move(reversed);
}

template <typename Element, typename View>
DigitAmount AddAll(std::span<const Element> num, View view) {
    size_t longest = 0;
    for (const Element& element : num)
        longest = std::max(longest, view(element).size());
    std::string reversed;
    reversed.reserve(longest + 20);
    uint64_t carry = 0;
    for (size_t k = 1; k <= longest; ++k) {
        uint64_t total = carry;
        for (const Element& element : num) {
            std::string_view digits = view(element);
            if (digits.size() >= k) total += static_cast<uint64_t>(DigitOf(digits[digits.size() - k]));
        }
        reversed.push_back(static_cast<char>('0' + total % 10));
        carry = total / 10;
    }
    // The last carry can have several digits when many elements are added.
    for (; carry > 0; carry /= 10)
        reversed.push_back(static_cast<char>('0' + carry % 10));
    return FromReversedDigits(reversed);
}

}  // namespace

bool CoinUnit::IsAllNumInStr(std::string_view str) {
    if (str.empty()) return false;
    return std::all_of(str.begin(), str.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int CoinUnit::CompareTwoStringNum(std::string_view num1, std::string_view num2) {
    std::string_view a = num1.empty() ? std::string_view("0") : WithoutLeadingZeros(num1);
    std::string_view b = num2.empty() ? std::string_view("0") : WithoutLeadingZeros(num2);
    if (a.size() != b.size()) return a.size() > b.size() ? 1 : -1;
    for (size_t i = 0; i < a.size(); ++i) {
        int da = DigitOf(a[i]);
        int db = DigitOf(b[i]);
        if (da != db) return da > db ? 1 : -1;
    }
    return 1;
}

DigitAmount CoinUnit::GetStringAdd(std::string_view str1, std::string_view str2) {
    const size_t longest = std::max(str1.size(), str2.size());
    std::string reversed;
    reversed.reserve(longest + 1);
    int carry = 0;
    for (size_t k = 1; k <= longest; ++k) {
        int total = carry;
        if (str1.size() >= k) total += DigitOf(str1[str1.size() - k]);
        if (str2.size() >= k) total += DigitOf(str2[str2.size() - k]);
        reversed.push_back(static_cast<char>('0' + total % 10));
        carry = total / 10;
    }
    if (carry > 0) reversed.push_back(static_cast<char>('0' + carry));
    return FromReversedDigits(reversed);
}

DigitAmount CoinUnit::GetStringAdd(std::span<const std::optional<DigitAmount>> num) {
    for (const std::optional<DigitAmount>& element : num) {
        if (!element) return {};
    }
    return AddAll(num, [](const std::optional<DigitAmount>& element) { return std::string_view(*element); });
}

DigitAmount CoinUnit::GetStringAdd(std::span<const DigitAmount> num) {
    return AddAll(num, [](const DigitAmount& element) { return std::string_view(element); });
}

std::optional<DigitAmount> CoinUnit::GetStringSub(std::string_view num1, std::string_view num2) {
    // Compared by length below, so both lose their leading zeros first ("0" minus "0000" is "0").
    num1 = num1.empty() ? std::string_view("0") : WithoutLeadingZeros(num1);
    num2 = num2.empty() ? std::string_view("0") : WithoutLeadingZeros(num2);
    if (num1.size() < num2.size()) return std::nullopt;
    const size_t pad = num1.size() - num2.size();
    // num2 padded on the left to the length of num1; both now compare column by column.
    auto subtrahendDigit = [&](size_t index) { return index < pad ? 0 : DigitOf(num2[index - pad]); };
    for (size_t i = 0; i < num1.size(); ++i) {
        int da = DigitOf(num1[i]);
        int db = subtrahendDigit(i);
        if (da != db) {
            if (da < db) return std::nullopt;
            break;
        }
    }
    std::string reversed;
    reversed.reserve(num1.size());
    int borrow = 0;
    for (size_t k = num1.size(); k-- > 0;) {
        int minuend = DigitOf(num1[k]);
        int subtrahend = subtrahendDigit(k);
        if (minuend - borrow < subtrahend) {
            reversed.push_back(static_cast<char>('0' + minuend - borrow - subtrahend + 10));
            borrow = 1;
        } else {
            reversed.push_back(static_cast<char>('0' + minuend - borrow - subtrahend));
            borrow = 0;
        }
    }
    return FromReversedDigits(reversed);
}

DigitAmount CoinUnit::GetStringMultiply(std::string_view str1, std::string_view str2) {
    str1 = WithoutLeadingZeros(str1);
    str2 = WithoutLeadingZeros(str2);
    const size_t len1 = str1.size();
    const size_t len2 = str2.size();
    std::vector<uint64_t> product(len1 + len2, 0);
    for (size_t i = len1; i >= 1; --i) {
        const uint64_t d1 = static_cast<uint64_t>(DigitOf(str1[i - 1]));
        if (d1 == 0) continue;
        for (size_t j = len2; j >= 1; --j) {
            product[i + j - 1] += d1 * static_cast<uint64_t>(DigitOf(str2[j - 1]));
        }
    }
    for (size_t k = product.size(); k-- > 1;) {
        product[k - 1] += product[k] / 10;
        product[k] %= 10;
    }
    std::string text;
    text.reserve(product.size() + 2);
    // Digit operands keep product[0] below 10, so every element is one character.
    for (uint64_t element : product)
        text.push_back(static_cast<char>('0' + element));
    if (!text.empty() && text.front() == '0') text.erase(0, 1);
    return text;
}

DigitAmount CoinUnit::GetStringMultiplyDecimal(std::string_view str1, std::string_view str2, int round) {
    DigitAmount product = GetStringMultiply(str1, str2);
    const size_t cut = static_cast<size_t>(std::max(round, 0));
    if (product.size() <= cut) return {};
    product.resize(product.size() - cut);
    return product;
}

std::string CoinUnit::UnitConversion(std::string_view str, bool isShowDecimal) {
    if (!IsAllNumInStr(str)) return {};
    str = WithoutLeadingZeros(str);
    const size_t length = str.size();
    if (length < 4) return std::string(str);
    size_t unitIndex = (length + 2) / 3 - 2;
    size_t leading = length % 3 == 0 ? 3 : length % 3;
    // Past 10^33 the letters run out: stay on L and show every digit above 10^30.
    if (unitIndex >= UnitStr.size()) {
        unitIndex = UnitStr.size() - 1;
        leading = length - 3 * (unitIndex + 1);
    }
    std::string text(str.substr(0, leading));
    if (isShowDecimal || CompareTwoStringNum(str, "9999") == -1) {
        text.push_back('.');
        text.push_back(str[leading]);
    }
    text.push_back(UnitStr[unitIndex]);
    return text;
}

std::string CoinUnit::GetListToString(std::span<const char> cNum) {
    if (cNum.empty()) return "0";
    size_t first = 0;
    while (first + 1 < cNum.size() && cNum[first] == '0')
        ++first;
    return std::string(cNum.begin() + static_cast<std::ptrdiff_t>(first), cNum.end());
}

#include "board/CoinUnit.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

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

// ---- Eight digits at a time ---------------------------------------------------------------------------
// Eight characters loaded into one word with the first character in the lowest byte are converted and
// written with a few multiplications instead of eight steps. Other byte orders take the plain loops.
constexpr bool kLittleEndian = std::endian::native == std::endian::little;
constexpr uint32_t kEightDigitBase = 100'000'000;

uint64_t LoadEight(const char* text) {
    uint64_t word = 0;
    std::memcpy(&word, text, sizeof(word));
    return word;
}

// True when every byte of the word is an ASCII digit: its high half is 3 and adding 6 keeps it at 3.
bool AreEightDigits(uint64_t word) {
    return ((word & 0xF0F0F0F0F0F0F0F0ULL) |
            (((word + 0x0606060606060606ULL) & 0xF0F0F0F0F0F0F0F0ULL) >> 4)) == 0x3333333333333333ULL;
}

// The value of eight characters, most significant first; a character other than a digit counts as 0.
uint32_t ReadEight(const char* text) {
    if (kLittleEndian) {
        uint64_t word = LoadEight(text);
        if (AreEightDigits(word)) {
            word -= 0x3030303030303030ULL;
            word = word * 10 + (word >> 8);  // two-digit values in bytes 0, 2, 4 and 6
            word = ((word & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32)) +
                    ((word >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32))) >>
                   32;
            return static_cast<uint32_t>(word);
        }
    }
    uint32_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = value * 10 + static_cast<uint32_t>(DigitOf(text[i]));
    return value;
}

// Writes a value below 10^8 as exactly eight digits.
void WriteEight(uint32_t value, char* out) {
    if (kLittleEndian) {
        // Four-digit halves in 32-bit lanes, split into two-digit parts in 16-bit lanes and those into
        // digits in bytes; each division by 100 or 10 is a multiplication and shift valid for the lane.
        uint64_t lanes = (value / 10000) | (static_cast<uint64_t>(value % 10000) << 32);
        const uint64_t hundreds = ((lanes * 5243) >> 19) & 0x0000007F0000007FULL;
        lanes = hundreds | ((lanes - hundreds * 100) << 16);
        const uint64_t tens = ((lanes * 103) >> 10) & 0x000F000F000F000FULL;
        lanes = tens | ((lanes - tens * 10) << 8);
        lanes += 0x3030303030303030ULL;
        std::memcpy(out, &lanes, sizeof(lanes));
        return;
    }
    for (int i = 7; i >= 0; --i, value /= 10)
        out[i] = static_cast<char>('0' + value % 10);
}

// The value of `count` digits, most significant first: the digits in front of the last whole groups of
// eight one by one, those groups eight at a time.
inline uint64_t ReadDigits(const char* text, size_t count) {
    uint64_t value = 0;
    const char* const blocks = text + count % 8;
    for (; text < blocks; ++text)
        value = value * 10 + static_cast<uint64_t>(DigitOf(*text));
    for (const char* const end = blocks + count - count % 8; text < end; text += 8)
        value = value * kEightDigitBase + ReadEight(text);
    return value;
}

// ---- Limbs --------------------------------------------------------------------------------------------
// Adding and subtracting take sixteen digits per 64-bit limb (two limbs and a carry stay below 2^64);
// multiplying takes nine, so that the product of two limbs leaves room in 64 bits to add up many.
struct SumLimb {
    static constexpr size_t kDigits = 16;
    static constexpr uint64_t kBase = 10'000'000'000'000'000ULL;
    static void Write(uint64_t value, char* out) {
        WriteEight(static_cast<uint32_t>(value / kEightDigitBase), out);
        WriteEight(static_cast<uint32_t>(value % kEightDigitBase), out + 8);
    }
};

struct ProductLimb {
    static constexpr size_t kDigits = 9;
    static constexpr uint64_t kBase = 1'000'000'000;
    static void Write(uint64_t value, char* out) {
        out[0] = static_cast<char>('0' + value / kEightDigitBase);
        WriteEight(static_cast<uint32_t>(value % kEightDigitBase), out + 1);
    }
};

size_t LimbCount(size_t digits, size_t perLimb) {
    return (digits + perLimb - 1) / perLimb;
}

// Limb `index` of a text, counted from the least significant; digits in front of the text read as 0.
template <typename Limb>
uint64_t LimbAt(std::string_view text, size_t index) {
    const size_t skipped = index * Limb::kDigits;
    if (skipped >= text.size()) return 0;
    const size_t end = text.size() - skipped;
    // A whole limb has a fixed count of digits, which lets the reading unroll.
    if (end >= Limb::kDigits) return ReadDigits(text.data() + end - Limb::kDigits, Limb::kDigits);
    return ReadDigits(text.data(), end);
}

// A working array that lives on the stack up to `Inline` elements and on the heap beyond, so the
// amounts the game holds are computed without allocating anything but the result.
template <typename T, size_t Inline>
class SmallBuffer {
public:
    explicit SmallBuffer(size_t size) {
        if (size > Inline) {
            heap_ = std::make_unique<T[]>(size);
            data_ = heap_.get();
        }
    }
    SmallBuffer(const SmallBuffer&) = delete;
    SmallBuffer& operator=(const SmallBuffer&) = delete;

    T* Data() { return data_; }

private:
    T inline_[Inline];
    std::unique_ptr<T[]> heap_;
    T* data_ = inline_;
};

using DigitBuffer = SmallBuffer<char, 256>;

// The digits between begin and end without their leading zeros, keeping one. Words of eight zeros are
// skipped whole and the first other digit of a word is found from its bit pattern.
DigitAmount TrimmedText(const char* begin, const char* end) {
    constexpr uint64_t kEightZeros = 0x3030303030303030ULL;
    while (end - begin > 8) {
        const uint64_t others = LoadEight(begin) ^ kEightZeros;
        if (others == 0) {
            begin += 8;
        } else {
            if (kLittleEndian) begin += std::countr_zero(others) / 8;
            break;
        }
    }
    while (end - begin > 1 && *begin == '0')
        ++begin;
    return DigitAmount(begin, end);
}

// The text of a result that fits one limb with its carry (below 2 * 10^16), from only the groups of
// eight digits it needs.
DigitAmount ShortText(uint64_t value) {
    char digits[3 * 8];
    char* const end = digits + sizeof(digits);
    WriteEight(static_cast<uint32_t>(value % kEightDigitBase), end - 8);
    if (value < kEightDigitBase) return TrimmedText(end - 8, end);
    value /= kEightDigitBase;
    WriteEight(static_cast<uint32_t>(value % kEightDigitBase), end - 16);
    end[-17] = static_cast<char>('0' + value / kEightDigitBase);
    return TrimmedText(end - 17, end);
}

// The order of two texts already without leading zeros: -1, 0 or 1.
int CompareTrimmed(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    // Equal bytes are equal digits, so matching words are skipped whole; the digits can first differ
    // where the bytes do.
    size_t i = 0;
    for (; i + 8 <= a.size(); i += 8) {
        if (LoadEight(a.data() + i) != LoadEight(b.data() + i)) break;
    }
    for (; i < a.size(); ++i) {
        const int da = DigitOf(a[i]);
        const int db = DigitOf(b[i]);
        if (da != db) return da < db ? -1 : 1;
    }
    return 0;
}

std::string_view TrimmedOrZero(std::string_view text) {
    return text.empty() ? std::string_view("0") : WithoutLeadingZeros(text);
}

// A text without leading zeros that stands for zero: empty, or one character that counts as 0.
bool IsZeroTrimmed(std::string_view text) {
    return text.empty() || (text.size() == 1 && DigitOf(text[0]) == 0);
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
    return CompareTrimmed(TrimmedOrZero(num1), TrimmedOrZero(num2)) < 0 ? -1 : 1;
}

DigitAmount CoinUnit::GetStringAdd(std::string_view str1, std::string_view str2) {
    if (std::max(str1.size(), str2.size()) <= SumLimb::kDigits)
        return ShortText(LimbAt<SumLimb>(str1, 0) + LimbAt<SumLimb>(str2, 0));
    // Limbs are written from the right into a buffer with one place in front for the last carry.
    const size_t limbs = LimbCount(std::max(str1.size(), str2.size()), SumLimb::kDigits);
    const size_t length = limbs * SumLimb::kDigits + 1;
    DigitBuffer text(length);
    char* const end = text.Data() + length;
    char* out = end;
    uint64_t carry = 0;
    for (size_t k = 0; k < limbs; ++k) {
        uint64_t sum = LimbAt<SumLimb>(str1, k) + LimbAt<SumLimb>(str2, k) + carry;
        carry = sum >= SumLimb::kBase ? 1 : 0;
        sum -= carry * SumLimb::kBase;
        out -= SumLimb::kDigits;
        SumLimb::Write(sum, out);
    }
    *--out = static_cast<char>('0' + carry);
    return TrimmedText(out, end);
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
    num1 = TrimmedOrZero(num1);
    num2 = TrimmedOrZero(num2);
    if (CompareTrimmed(num1, num2) < 0) return std::nullopt;
    if (num1.size() <= SumLimb::kDigits)
        return ShortText(LimbAt<SumLimb>(num1, 0) - LimbAt<SumLimb>(num2, 0));
    const size_t limbs = LimbCount(num1.size(), SumLimb::kDigits);
    const size_t length = limbs * SumLimb::kDigits;
    DigitBuffer text(length);
    char* const end = text.Data() + length;
    char* out = end;
    uint64_t borrow = 0;
    for (size_t k = 0; k < limbs; ++k) {
        const uint64_t minuend = LimbAt<SumLimb>(num1, k);
        const uint64_t subtrahend = LimbAt<SumLimb>(num2, k) + borrow;
        borrow = minuend < subtrahend ? 1 : 0;
        out -= SumLimb::kDigits;
        SumLimb::Write(minuend + borrow * SumLimb::kBase - subtrahend, out);
    }
    return TrimmedText(out, end);
}

DigitAmount CoinUnit::GetStringMultiply(std::string_view str1, std::string_view str2) {
    str1 = WithoutLeadingZeros(str1);
    str2 = WithoutLeadingZeros(str2);
    // The product row has a place for every digit of both operands and loses one leading zero. A
    // non-zero product fills it to one place at most, so it has no leading zero left; zero fills none.
    if (IsZeroTrimmed(str1) || IsZeroTrimmed(str2)) {
        const size_t row = str1.size() + str2.size();
        return DigitAmount(row > 0 ? row - 1 : 0, '0');
    }
    const size_t count1 = LimbCount(str1.size(), ProductLimb::kDigits);
    const size_t count2 = LimbCount(str2.size(), ProductLimb::kDigits);
    SmallBuffer<uint64_t, 16> second(count2);
    for (size_t j = 0; j < count2; ++j)
        second.Data()[j] = LimbAt<ProductLimb>(str2, j);
    const size_t count = count1 + count2;
    SmallBuffer<uint64_t, 32> product(count);
    uint64_t* const limbs = product.Data();
    std::fill(limbs, limbs + count, uint64_t{0});
    // Every limb below 10^9 takes 16 more products below 10^18 and a carry and still fits in 64 bits, so
    // the carries are passed on once per 16 rows.
    constexpr size_t kRowsPerCarry = 16;
    auto passCarries = [&] {
        uint64_t carry = 0;
        for (size_t k = 0; k < count; ++k) {
            const uint64_t value = limbs[k] + carry;
            limbs[k] = value % ProductLimb::kBase;
            carry = value / ProductLimb::kBase;
        }
    };
    for (size_t i = 0; i < count1; ++i) {
        const uint64_t factor = LimbAt<ProductLimb>(str1, i);
        for (size_t j = 0; j < count2; ++j)
            limbs[i + j] += factor * second.Data()[j];
        if ((i + 1) % kRowsPerCarry == 0) passCarries();
    }
    passCarries();
    const size_t length = count * ProductLimb::kDigits;
    DigitBuffer text(length);
    for (size_t k = 0; k < count; ++k)
        ProductLimb::Write(limbs[k], text.Data() + length - (k + 1) * ProductLimb::kDigits);
    return TrimmedText(text.Data(), text.Data() + length);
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

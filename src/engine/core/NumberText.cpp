/*
 * Turns numbers into text and text into numbers with fixed, locale-independent rules, and fills
 * "{index,width:specifier}" templates. FormatComposite cuts a template into items and calls
 * FormatArg::Format, which dispatches on the stored type to FormatWhole or FormatReal; these read
 * the specifier and end in the public Format functions. Real values pass through RoundSignificant
 * or RoundFixed, which yield bare digits that the callers dress with sign, point, grouping or
 * exponent. Parsing checks the whole text against its grammar before std::from_chars converts it,
 * and reports failure as an empty optional. The only state kept between calls is the mutex-guarded
 * set of warnings already logged.
 */
#include "engine/core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <mutex>
#include <set>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Utf8.h"

namespace engine {

namespace {

// Rounding: the runtime rounds half away from zero on the exact digits, while std::to_chars rounds
// ties to even. The two differ only when the dropped part is exactly one half, which is checked
// against the exact expansion (a double has at most 767 significant decimal digits).
constexpr int kExactDigits = 800;
// Caps fraction digits and zero padding. RoundFixed relies on it: its comparison text has at most
// 101 fraction digits, far fewer than the exact expansion it is checked against, and its stack
// buffer is sized for the latter.
constexpr int kMaxDecimals = 100;
// RoundSignificant asks for one digit more than requested, so at most 101, which stays well inside
// the kExactDigits expansion it compares with.
constexpr int kMaxSignificant = 100;

// Adds one unit in the last place of a string of decimal digits; returns true on a carry out.
bool IncrementDigits(std::string& digits) {
    // Walks from the last digit: a 9 becomes 0 and passes the carry on, any other digit absorbs
    // it. "199" becomes "200" and returns false; "99" becomes "00" and returns true, and the
    // caller must then put a '1' in front.
    for (size_t i = digits.size(); i > 0; --i) {
        char& c = digits[i - 1];
        if (c == '9') {
            c = '0';
        } else {
            ++c;
            return false;
        }
    }
    return true;
}

// Also true for an empty view, so a comparison text with nothing after its prefix counts as an
// exact match.
bool AllZero(std::string_view digits) {
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
}

// Splits a to_chars scientific text "d.ddde+XX" into its digits and the exponent of the first digit.
void SplitScientific(std::string_view text, std::string& digits, int& exponent) {
    // The text must contain an 'e', since the loop bound and the exponent position both depend on
    // it. "1.25e-03" gives digits "125" and exponent -3.
    digits.clear();
    size_t e = text.find('e');
    for (size_t i = 0; i < e; ++i) {
        if (text[i] != '.') digits += text[i];
    }
    exponent = 0;
    // std::from_chars accepts a leading '-' but not a '+', so a plus sign is stepped over while a
    // minus is left for it to read.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
}

// |value| (finite, non-zero) to `count` significant digits, half away from zero.
void RoundSignificant(double magnitude, int count, std::string& digits, int& exponent) {
    // Room for the leading digit, the point, kExactDigits fraction digits and the exponent. The
    // views returned by the lambda below point into this buffer, so each must be consumed before
    // the next conversion overwrites it; SplitScientific copies the digits out at once.
    char buffer[kExactDigits + 32];
    auto scientific = [&](int precision) {
        auto result = std::to_chars(buffer, buffer + sizeof(buffer), magnitude, std::chars_format::scientific,
                                    precision);
        return std::string_view(buffer, static_cast<size_t>(result.ptr - buffer));
    };
    std::string longer;
    int longerExponent = 0;
    // Scientific precision counts the digits after the point, so this yields count + 1 significant
    // digits, one more than wanted. Only when that extra digit is 5 can the value be a tie.
    SplitScientific(scientific(count), longer, longerExponent);
    if (longer.back() == '5') {
        std::string exact;
        int exactExponent = 0;
        SplitScientific(scientific(kExactDigits), exact, exactExponent);
        // A trailing 5 may itself come from rounding, so the exact digits decide. 1.005 to three
        // digits gives "1005" here, but the stored double is 1.00499999..., so the prefix differs
        // and the ordinary rounding below correctly yields 1.00. 2.5 to one digit is a true tie:
        // "2" is incremented to "3".
        if (exactExponent == longerExponent && exact.compare(0, longer.size(), longer) == 0 &&
            AllZero(std::string_view(exact).substr(longer.size()))) {
            digits = longer.substr(0, longer.size() - 1);
            exponent = longerExponent;
            // A carry out means every digit was 9. With 9.5 to one digit, "9" turns into "0", then
            // "10", and dropping the last zero keeps the count at one while the exponent rises to
            // 1.
            if (IncrementDigits(digits)) {
                digits.insert(digits.begin(), '1');
                digits.pop_back();
                ++exponent;
            }
            return;
        }
    }
    // Not a tie, so the library's correct rounding gives the same result as rounding half away
    // from zero.
    SplitScientific(scientific(count - 1), digits, exponent);
}

// |value| (finite) with exactly `decimals` fraction digits, half away from zero; no sign, no point.
// Returns the digits and how many of them are integer digits.
void RoundFixed(double magnitude, int decimals, std::string& digits, size_t& integerDigits) {
    // Integer part up to 309 digits, fraction up to 1074: the exact expansion of any double fits.
    static constexpr int kExactFraction = 1100;
    // The largest exact text is 309 integer digits, the point and 1100 fraction digits, 1410
    // characters, so the conversion cannot run out of room.
    char buffer[kExactFraction + 400];
    auto fixed = [&](int precision) {
        auto result =
            std::to_chars(buffer, buffer + sizeof(buffer), magnitude, std::chars_format::fixed, precision);
        return std::string(buffer, static_cast<size_t>(result.ptr - buffer));
    };
    // Removes the point and remembers where it stood, so that a carry can run through fraction and
    // integer digits as one string.
    auto strip = [](const std::string& text, std::string& out, size_t& intDigits) {
        size_t point = text.find('.');
        intDigits = point == std::string::npos ? text.size() : point;
        out = text;
        if (point != std::string::npos) out.erase(point, 1);
    };
    // One fraction digit more than requested exposes a possible tie. For 0.125 with two decimals
    // this is "0.125", the exact expansion continues with zeros, and "012" is incremented to
    // "013", read back as 0.13.
    std::string longer = fixed(decimals + 1);
    if (longer.back() == '5') {
        std::string exact = fixed(kExactFraction);
        if (exact.compare(0, longer.size(), longer) == 0 &&
            AllZero(std::string_view(exact).substr(longer.size()))) {
            longer.pop_back();
            // With no decimals, removing the 5 from a text such as "9.5" leaves "9.", so the point
            // has to go as well before the digits are incremented.
            if (decimals == 0) longer.pop_back();  // the point
            strip(longer, digits, integerDigits);
            // Unlike RoundSignificant, a carry here really lengthens the number: 9.5 without
            // decimals becomes "10", so the integer part grows by one digit and no trailing digit
            // is dropped.
            if (IncrementDigits(digits)) {
                digits.insert(digits.begin(), '1');
                ++integerDigits;
            }
            return;
        }
    }
    strip(fixed(decimals), digits, integerDigits);
}

// NaN is tested first because it compares false with 0 and would otherwise be written as
// "Infinity". The sign of a NaN is not shown.
std::string NonFiniteText(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

// A comma goes before a digit when the count of digits from there to the end is a multiple of
// three; the i > 0 test prevents a leading comma. "1234567" gets commas at i = 1 and i = 4, giving
// "1,234,567". The input must hold digits only, with no sign.
std::string GroupThousands(std::string_view integerDigits) {
    std::string out;
    out.reserve(integerDigits.size() + integerDigits.size() / 3);
    for (size_t i = 0; i < integerDigits.size(); ++i) {
        if (i > 0 && (integerDigits.size() - i) % 3 == 0) out += ',';
        out += integerDigits[i];
    }
    return out;
}

std::string FixedText(double value, int decimals, bool grouped) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    // Has to precede RoundFixed, whose precision arguments and buffer assume a count from 0 to
    // kMaxDecimals.
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    std::string digits;
    size_t integerDigits = 0;
    RoundFixed(std::fabs(value), decimals, digits, integerDigits);
    std::string out;
    // The sign is decided after rounding, so a value that rounds to nothing loses it: -0.001 with
    // two decimals is "0.00", and so is negative zero.
    if (std::signbit(value) && !AllZero(digits)) out += '-';
    std::string_view integerPart = std::string_view(digits).substr(0, integerDigits);
    out += grouped ? GroupThousands(integerPart) : std::string(integerPart);
    if (decimals > 0) {
        out += '.';
        out += std::string_view(digits).substr(integerDigits);
    }
    return out;
}

std::string UnsignedText(uint64_t value) {
    // The longest uint64 has 20 digits. std::to_chars writes no terminator, which is why the
    // string is built from the returned end pointer.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

// Negating in unsigned arithmetic wraps instead of overflowing, so the smallest int64 correctly
// gives 2^63, which has no positive int64 counterpart.
uint64_t Magnitude(int64_t value) {
    return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

// Warns about one problem once per process: a label formatted every frame must not flood the log.
void WarnOnce(const std::string& message) {
    static std::mutex mutex;
    static std::set<std::string> seen;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!seen.insert(message).second) return;
    }
    Log::Warning(message);
}

struct Specifier {
    char letter = '\0';
    int precision = -1;  // -1: none given
    // Must be checked before the letter: a text like "Fx" leaves the letter set but this false.
    bool valid = false;
};

// A standard numeric specifier: one letter and up to three digits of precision.
Specifier ParseSpecifier(std::string_view text) {
    Specifier parsed;
    // Four characters are one letter and three digits, which also bounds the precision to 999 and
    // keeps the arithmetic below from overflowing. "F2" gives letter F with precision 2; "F" alone
    // keeps -1, and each formatter picks its own default.
    if (text.empty() || text.size() > 4) return parsed;
    char letter = text[0];
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return parsed;
    parsed.letter = letter;
    if (text.size() > 1) {
        int precision = 0;
        for (char c : text.substr(1)) {
            if (c < '0' || c > '9') return parsed;
            precision = precision * 10 + (c - '0');
        }
        parsed.precision = precision;
    }
    parsed.valid = true;
    return parsed;
}

// An integer argument under a specifier; `negative` and `magnitude` carry int64 and uint64 alike.
std::string FormatWhole(bool negative, uint64_t magnitude, int integerBytes, std::string_view specifierText,
                        bool& known) {
    // Cleared only in the default case; FormatArg::Format reads it afterwards to decide on a
    // warning, while the plain text is still returned.
    known = true;
    const std::string sign = negative ? "-" : "";
    std::string plain = sign + UnsignedText(magnitude);
    if (specifierText.empty()) return plain;
    Specifier parsed = ParseSpecifier(specifierText);
    auto zeros = [&](int count) {
        return std::string(static_cast<size_t>(std::min(count, kMaxDecimals)), '0');
    };
    switch (parsed.valid ? parsed.letter : '\0') {
        case 'D':
        case 'd': {
            std::string digits = UnsignedText(magnitude);
            // The precision is a minimum number of digits without the sign, so -42 under "D5"
            // becomes "-00042". Longer numbers are never cut.
            if (parsed.precision > static_cast<int>(digits.size())) {
                digits.insert(0, zeros(parsed.precision - static_cast<int>(digits.size())));
            }
            return sign + digits;
        }
        case 'X':
        case 'x': {
            // Rebuilds the two's complement pattern from sign and magnitude, then trims it to the
            // argument's own width: -1 held in four bytes gives FFFFFFFF instead of sixteen F's.
            // Eight bytes skip the mask because shifting a 64-bit value by 64 is undefined.
            uint64_t bits = negative ? 0 - magnitude : magnitude;
            if (integerBytes < 8) bits &= (uint64_t{1} << (8 * integerBytes)) - 1;
            return FormatHex(static_cast<int64_t>(bits), parsed.precision, parsed.letter == 'X');
        }
        case 'F':
        case 'f': {
            int decimals = parsed.precision < 0 ? 2 : parsed.precision;
            // An integer has no fraction to round, so zeros are simply appended: 42 under "F" is
            // "42.00". This keeps full 64-bit accuracy, which a detour through double would lose.
            return decimals > 0 ? plain + "." + zeros(decimals) : plain;
        }
        case 'N':
        case 'n': {
            int decimals = parsed.precision < 0 ? 2 : parsed.precision;
            std::string out = sign + GroupThousands(UnsignedText(magnitude));
            return decimals > 0 ? out + "." + zeros(decimals) : out;
        }
        case 'G':
        case 'g': {
            size_t digitCount = plain.size() - sign.size();
            // Scientific form is needed only when there are more digits than the precision allows.
            // 12345 under "G2" goes on to FormatGeneral and becomes "1.2E+04", while "G5" returns
            // it unchanged.
            if (parsed.precision <= 0 || digitCount <= static_cast<size_t>(parsed.precision)) return plain;
            double value = static_cast<double>(magnitude);
            return FormatGeneral(negative ? -value : value, parsed.precision);
        }
        default:
            known = false;
            return plain;
    }
}

std::string FormatReal(double value, int defaultPrecision, std::string_view specifierText, bool& known) {
    known = true;
    if (specifierText.empty()) return FormatGeneral(value, defaultPrecision);
    Specifier parsed = ParseSpecifier(specifierText);
    switch (parsed.valid ? parsed.letter : '\0') {
        case 'F':
        case 'f':
            return FormatFixed(value, parsed.precision < 0 ? 2 : parsed.precision);
        case 'N':
        case 'n':
            return FormatNumber(value, parsed.precision < 0 ? 2 : parsed.precision);
        case 'G':
        case 'g':
            // A missing precision and an explicit 0 both mean the default of the value's type.
            return FormatGeneral(value, parsed.precision <= 0 ? defaultPrecision : parsed.precision);
        default:
            known = false;
            return FormatGeneral(value, defaultPrecision);
    }
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Folds ASCII letters only; other bytes must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y) return false;
    }
    return true;
}

// Parses an optional sign and decimal digits, with blanks trimmed around them. The number is read
// as an unsigned magnitude so that the smallest value of T, whose magnitude exceeds the maximum by
// one, can be read before the sign is applied.
template <typename T>
std::optional<T> ParseIntegral(std::string_view text) {
    text = TrimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Requiring digits throughout rejects a second sign, inner blanks and a lone "+" or "-".
    if (text.empty() || !std::all_of(text.begin(), text.end(), IsDigit)) return std::nullopt;
    using Unsigned = std::make_unsigned_t<T>;
    Unsigned magnitude = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    // For int32 the limit is 2147483647, or 2147483648 after a minus, so "-2147483648" parses and
    // "2147483648" does not.
    const Unsigned limit = static_cast<Unsigned>(std::numeric_limits<T>::max()) + (negative ? 1u : 0u);
    if (magnitude > limit) return std::nullopt;
    if (negative) return static_cast<T>(Unsigned{0} - magnitude);
    return static_cast<T>(magnitude);
}

// Checks the text against the grammar by hand first, because std::from_chars would stop quietly at
// trailing text and also accepts spellings such as "inf". The positions noted on the way are used
// again if the conversion is out of range.
template <typename T>
std::optional<T> ParseReal(std::string_view text) {
    text = TrimBlanks(text);
    bool negative = false;
    std::string_view body = text;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    // Compared with the signed text, so "-NaN" does not match here and then fails for want of
    // digits. Infinity is compared without its sign and may carry one.
    if (EqualsIgnoreCase(text, "NaN")) return std::numeric_limits<T>::quiet_NaN();
    if (EqualsIgnoreCase(body, "Infinity")) {
        return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    }
    // Grammar: digits [ "." digits ] | "." digits, then an optional exponent "e" [sign] digits.
    size_t i = 0;
    size_t integerStart = i;
    while (i < body.size() && IsDigit(body[i]))
        ++i;
    size_t integerCount = i - integerStart;
    size_t fractionCount = 0;
    size_t fractionStart = i;
    if (i < body.size() && body[i] == '.') {
        fractionStart = ++i;
        while (i < body.size() && IsDigit(body[i]))
            ++i;
        fractionCount = i - fractionStart;
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." does not.
    if (integerCount + fractionCount == 0) return std::nullopt;
    int64_t exponent = 0;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) negativeExponent = body[i++] == '-';
        size_t exponentStart = i;
        while (i < body.size() && IsDigit(body[i])) {
            // Stops growing at a billion, so an endless run of exponent digits cannot overflow;
            // the remaining digits are still consumed and checked.
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (body[i] - '0');
            ++i;
        }
        if (i == exponentStart) return std::nullopt;
        if (negativeExponent) exponent = -exponent;
    }
    if (i != body.size()) return std::nullopt;

    T value{};
    auto result = std::from_chars(body.data(), body.data() + body.size(), value);
    if (result.ptr != body.data() + body.size()) return std::nullopt;
    // std::from_chars gives the same error for overflow and underflow and leaves the value
    // untouched, so the two are separated here. "1e999" has magnitude 999 + 1 = 1000 and is
    // refused; "0.001e-400" has -400 - 2 = -402 and becomes zero.
    if (result.ec == std::errc::result_out_of_range) {
        // Too large, or too small to represent: tell them apart by the decimal magnitude of the text.
        int64_t magnitude = exponent;
        std::string_view integerDigits = body.substr(integerStart, integerCount);
        size_t firstNonZero = integerDigits.find_first_not_of('0');
        if (firstNonZero != std::string_view::npos) {
            magnitude += static_cast<int64_t>(integerDigits.size() - firstNonZero);
        } else {
            std::string_view fractionDigits = body.substr(fractionStart, fractionCount);
            size_t leadingZeros = fractionDigits.find_first_not_of('0');
            magnitude -= static_cast<int64_t>(leadingZeros == std::string_view::npos ? fractionDigits.size()
                                                                                     : leadingZeros);
        }
        if (magnitude > 0) return std::nullopt;
        value = T{0};
    } else if (result.ec != std::errc()) {
        return std::nullopt;
    }
    // Applied last, so a negative number too small to represent comes back as negative zero.
    return negative ? -value : value;
}

// "index[,alignment]" of a composite item: the index right after the brace, blanks allowed after
// it and around the alignment.
struct ItemLayout {
    size_t index = 0;
    size_t width = 0;
    bool leftAligned = false;
};

std::optional<ItemLayout> ParseItemLayout(std::string_view item) {
    constexpr size_t kMaxIndex = 1'000'000;
    constexpr size_t kMaxWidth = 1000;
    ItemLayout layout;
    size_t i = 0;
    if (i >= item.size() || !IsDigit(item[i])) return std::nullopt;
    while (i < item.size() && IsDigit(item[i])) {
        // Saturates instead of overflowing. An absurdly large index stays at a million, which
        // FormatComposite then reports as having no argument.
        layout.index = std::min(layout.index * 10 + static_cast<size_t>(item[i] - '0'), kMaxIndex);
        ++i;
    }
    while (i < item.size() && item[i] == ' ')
        ++i;
    if (i == item.size()) return layout;
    if (item[i] != ',') return std::nullopt;
    ++i;
    while (i < item.size() && item[i] == ' ')
        ++i;
    if (i < item.size() && item[i] == '-') {
        layout.leftAligned = true;
        ++i;
    }
    size_t digitsStart = i;
    while (i < item.size() && IsDigit(item[i])) {
        // The cap keeps a mistyped width from producing huge padding.
        layout.width = std::min(layout.width * 10 + static_cast<size_t>(item[i] - '0'), kMaxWidth);
        ++i;
    }
    // After a comma a width is required, so "0," and "0,-" are malformed. "0, -8 " is valid: index
    // 0, width 8, left aligned.
    if (i == digitsStart) return std::nullopt;
    while (i < item.size() && item[i] == ' ')
        ++i;
    if (i != item.size()) return std::nullopt;
    return layout;
}

}  // namespace

std::string ToText(bool value) {
    return value ? "True" : "False";
}
std::string ToText(int32_t value) {
    return ToText(static_cast<int64_t>(value));
}
std::string ToText(uint32_t value) {
    return UnsignedText(value);
}

std::string ToText(int64_t value) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

std::string ToText(uint64_t value) {
    return UnsignedText(value);
}
std::string ToText(float value) {
    // Widening to double is exact but exposes the float's representation error; seven digits round
    // it away again, so 0.1f is written "0.1".
    return FormatGeneral(static_cast<double>(value), 7);
}
std::string ToText(double value) {
    return FormatGeneral(value, 15);
}

std::string FormatGeneral(double value, int significantDigits) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    // Catches negative zero too, which is therefore written without a sign.
    if (value == 0.0) return "0";
    int precision = significantDigits <= 0 ? 15 : std::min(significantDigits, kMaxSignificant);
    std::string digits;
    int exponent = 0;
    RoundSignificant(std::fabs(value), precision, digits, exponent);
    // Trailing zeros carry no information here; the exponent keeps the scale, and the last branch
    // puts back those an integer needs.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = value < 0 ? "-" : "";
    // The exponent is taken after rounding. With 15 digits, 1e15 is written "1E+15" and 0.00001
    // "1E-05", while 0.0001 has exponent -4 and stays positional.
    if (exponent >= precision || exponent < -4) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += exponent < 0 ? "E-" : "E+";
        std::string exponentText = UnsignedText(static_cast<uint64_t>(exponent < 0 ? -exponent : exponent));
        if (exponentText.size() < 2) out += '0';
        out += exponentText;
    } else if (exponent < 0) {
        out += "0.";
        // The exponent gives the zeros after the point: 0.00123 has digits "123" and exponent -3,
        // hence two zeros.
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out += digits;
    } else {
        size_t integerDigits = static_cast<size_t>(exponent) + 1;
        // 1500 leaves digits "15" with exponent 3, so two zeros are restored to fill four integer
        // places; 1234.5 has more digits than that and is split after the fourth.
        if (digits.size() <= integerDigits) {
            out += digits;
            out.append(integerDigits - digits.size(), '0');
        } else {
            out.append(digits, 0, integerDigits);
            out += '.';
            out.append(digits, integerDigits);
        }
    }
    return out;
}

std::string FormatFixed(double value, int decimals) {
    return FixedText(value, decimals, false);
}
std::string FormatNumber(double value, int decimals) {
    return FixedText(value, decimals, true);
}

// The minimum excludes the sign, so -7 with three digits is "-007"; a negative minimum counts as
// 0.
std::string FormatInteger(int64_t value, int minDigits) {
    std::string digits = UnsignedText(Magnitude(value));
    size_t width = static_cast<size_t>(std::clamp(minDigits, 0, kMaxDecimals));
    std::string out = value < 0 ? "-" : "";
    if (digits.size() < width) out.append(width - digits.size(), '0');
    out += digits;
    return out;
}

std::string FormatHex(int64_t value, int minDigits, bool upperCase) {
    char buffer[24];
    // The cast shows negative values as their 64-bit two's complement; narrower widths must be
    // masked beforehand, as FormatWhole does.
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), static_cast<uint64_t>(value), 16);
    std::string digits(buffer, result.ptr);
    if (upperCase) {
        for (char& c : digits) {
            if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
        }
    }
    size_t width = static_cast<size_t>(std::clamp(minDigits, 0, kMaxDecimals));
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

std::string FormatArg::Format(std::string_view specifier) const {
    bool known = true;
    std::string text = std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int64_t>) {
                return FormatWhole(v < 0, Magnitude(v), integerBytes_, specifier, known);
            } else if constexpr (std::is_same_v<T, uint64_t>) {
                return FormatWhole(false, v, integerBytes_, specifier, known);
            } else if constexpr (std::is_same_v<T, float>) {
                return FormatReal(static_cast<double>(v), 7, specifier, known);
            } else if constexpr (std::is_same_v<T, double>) {
                return FormatReal(v, 15, specifier, known);
            } else if constexpr (std::is_same_v<T, bool>) {
                return ToText(v);
            } else {
                return v;  // texts ignore specifiers, as the runtime does
            }
        },
        value_);
    // An unsuitable specifier never fails the call: the default text is used and a warning is
    // logged.
    if (!known) {
        WarnOnce("format: specifier '" + std::string(specifier) + "' does not apply to this value; writes " +
                 text);
    }
    return text;
}

// Copies plain text through and replaces each item. "{0,6:F1}" with 2.25 yields specifier "F1",
// index 0 and width 6; the text "2.3" is three units long and gets three blanks in front.
// Malformed parts are logged and copied as written, so the call always returns a text.
std::string FormatComposite(std::string_view format, std::initializer_list<FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    auto malformed = [&](std::string_view what) {
        WarnOnce("format: " + std::string(what) + " in \"" + std::string(format) + "\"");
    };
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                i += 2;
            } else {
                malformed("unmatched '}'");
                out += '}';
                ++i;
            }
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        size_t close = format.find('}', i + 1);
        if (close == std::string_view::npos) {
            malformed("unclosed '{'");
            out.append(format.substr(i));
            break;
        }
        std::string_view item = format.substr(i + 1, close - i - 1);
        std::string_view whole = format.substr(i, close - i + 1);
        // Moves past the item before it is examined, so the error paths can copy it and continue
        // without looping on the same brace.
        i = close + 1;

        std::string_view specifier;
        // The specifier is split off first because ParseItemLayout accepts nothing but index and
        // alignment.
        size_t colon = item.find(':');
        if (colon != std::string_view::npos) {
            specifier = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        std::optional<ItemLayout> layout = ParseItemLayout(item);
        if (!layout) {
            malformed("malformed item '" + std::string(whole) + "'");
            out += whole;
            continue;
        }
        if (layout->index >= args.size()) {
            malformed("no argument for '" + std::string(whole) + "'");
            out += whole;
            continue;
        }
        std::string text = (args.begin() + layout->index)->Format(specifier);
        // Widths count UTF-16 units, as the runtime pads its strings.
        size_t length = Utf16Length(text);
        size_t padding = layout->width > length ? layout->width - length : 0;
        if (!layout->leftAligned) out.append(padding, ' ');
        out += text;
        if (layout->leftAligned) out.append(padding, ' ');
    }
    return out;
}

std::optional<int32_t> ParseInt(std::string_view text) {
    return ParseIntegral<int32_t>(text);
}
std::optional<int64_t> ParseLong(std::string_view text) {
    return ParseIntegral<int64_t>(text);
}
// Converts straight to float, so rounding happens once and the range is that of float: "1e39" is
// refused here but accepted by ParseDouble.
std::optional<float> ParseFloat(std::string_view text) {
    return ParseReal<float>(text);
}
std::optional<double> ParseDouble(std::string_view text) {
    return ParseReal<double>(text);
}

}  // namespace engine

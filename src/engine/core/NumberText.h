#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// Number text of the game: the managed runtime's invariant-culture texts, so that every label,
// record and log line shows numbers as the game's design expects. One module does all of it.
//
// Default texts: integers in plain decimal; float in general format with 7 significant digits
// ("0.1", "0.3333333", "1E+07"), double with 15 ("G15"). The exponent form is used when the decimal
// exponent is at least the precision or below -4 (0.0001 stays "0.0001", 0.00001 is "1E-05").
// Negative zero prints "0"; NaN "NaN"; infinities "Infinity" and "-Infinity".
// Rounding is half away from zero on the exact value of the binary number (1.005 is a little below
// 1.005, so "F2" gives "1.00"; 0.125 is exact, so "F2" gives "0.13").

std::string ToText(bool value);  // "True" / "False", as the runtime writes them
std::string ToText(int32_t value);
std::string ToText(uint32_t value);
std::string ToText(int64_t value);
std::string ToText(uint64_t value);
std::string ToText(float value);
std::string ToText(double value);

// "G<n>": n significant digits, trailing zeros dropped; n <= 0 means 15.
std::string FormatGeneral(double value, int significantDigits);
// "F<n>": exactly n decimals (0..100).
std::string FormatFixed(double value, int decimals);
// "N<n>": like "F<n>" with "," between groups of three integer digits.
std::string FormatNumber(double value, int decimals);
// "D<n>": at least n digits, zero-padded after the sign ("D2": 5 -> "05", -5 -> "-05").
std::string FormatInteger(int64_t value, int minDigits);
// "X<n>" / "x<n>": hexadecimal of the two's complement, at least n digits.
std::string FormatHex(int64_t value, int minDigits, bool upperCase);

// One argument of a composite format: an integer, a float, a double, a boolean or a text.
class FormatArg {
public:
    using Value = std::variant<int64_t, uint64_t, float, double, bool, std::string>;

    template <std::signed_integral T>
    requires(!std::same_as<T, char>) FormatArg(T value)
        : value_(static_cast<int64_t>(value)), integerBytes_(sizeof(T)) {}
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T value)
        : value_(static_cast<uint64_t>(value)), integerBytes_(sizeof(T)) {}
    FormatArg(bool value) : value_(value) {}
    FormatArg(float value) : value_(value) {}
    FormatArg(double value) : value_(value) {}
    FormatArg(char value) : value_(std::string(1, value)) {}
    FormatArg(const char* value) : value_(std::string(value != nullptr ? value : "")) {}
    FormatArg(std::string_view value) : value_(std::string(value)) {}
    FormatArg(const std::string& value) : value_(value) {}

    const Value& Get() const { return value_; }
    // The text of this argument under one format specifier ("D2", "F1", "G", "" for plain).
    std::string Format(std::string_view specifier) const;

private:
    Value value_;
    // Width of the integer type given, so that "X" writes -1 of an int as FFFFFFFF, as the runtime does.
    int integerBytes_ = 8;
};

// The runtime's composite formatting: "{index[,alignment][:specifier]}" items, "{{" and "}}" for
// braces. Specifiers: D, X (integers), F, N, G (all numbers), each with an optional precision.
// A specifier that does not apply, a malformed item or an index without argument logs a warning
// once per distinct problem and falls back (plain text, or the item text as written).
std::string FormatComposite(std::string_view format, std::initializer_list<FormatArg> args);

// Invariant-culture parsing like the runtime's TryParse: leading and trailing ASCII white space,
// an optional sign, no group separators. Out of range gives nullopt. Never throws.
std::optional<int32_t> ParseInt(std::string_view text);
std::optional<int64_t> ParseLong(std::string_view text);
// Accepts "1.5", "-2", "1e5", ".5", "5.", "NaN", "Infinity", "-Infinity" (words case-insensitive).
// A finite text beyond the type's range gives nullopt; one too small to represent gives zero.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

}  // namespace engine

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// UTF-8 helpers for the places where the game counts or cuts characters the way the managed
// runtime does (code points, or UTF-16 units where a length reaches the screen or a format).
//
// Decoding is strict: overlong forms, surrogates and values above U+10FFFF are invalid, and each
// byte that does not start a complete valid sequence is one U+FFFD. Every helper agrees with
// DecodeUtf8 on what a code point is, and none reads past the end of its text.

// One sequence read at a byte offset: its code point and length in bytes. A byte that does not start
// a complete valid sequence is invalid, of length 1, and reads as U+FFFD.
struct Utf8Sequence {
    char32_t codePoint = 0xFFFD;
    size_t length = 1;
    bool valid = false;
};
// `at` must lie inside the text.
Utf8Sequence DecodeUtf8At(std::string_view text, size_t at);

size_t CodePointCount(std::string_view text);
// Length in UTF-16 code units: code points above U+FFFF count two.
size_t Utf16Length(std::string_view text);
std::u32string DecodeUtf8(std::string_view text);
// A surrogate or a value above U+10FFFF encodes as U+FFFD.
std::string EncodeUtf8(char32_t codePoint);
std::string EncodeUtf8(std::u32string_view codePoints);
// A code point as one UTF-16 unit, or as a surrogate pair above U+FFFF; a surrogate or a value above
// U+10FFFF appends U+FFFD.
void AppendUtf16(std::u16string& out, char32_t codePoint);
// The code point of a UTF-16 surrogate pair, or nothing when the two units are not a high and a low
// surrogate in that order.
std::optional<char32_t> CodePointOfSurrogatePair(char32_t high, char32_t low);
// The bytes of `count` code points from code point `start`, clamped to the text (an invalid byte
// counts as one code point and is copied as it is).
std::string SubstringByCodePoints(std::string_view text, size_t start, size_t count = std::string_view::npos);
// The byte offset where code point `index` starts, or the text's size when the text has fewer.
size_t ByteOffsetOfCodePoint(std::string_view text, size_t index);
bool IsValidUtf8(std::string_view text);

}  // namespace engine

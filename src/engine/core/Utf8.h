#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// UTF-8 helpers for the places where the game counts or cuts characters the way the managed
// runtime does (code points, or UTF-16 units where a length reaches the screen or a format).
//
// Decoding is strict: overlong forms, surrogates and values above U+10FFFF are invalid, and each
// byte that does not start a complete valid sequence is one U+FFFD. Every helper agrees with
// DecodeUtf8 on what a code point is, and none reads past the end of its text.

size_t CodePointCount(std::string_view text);
// Length in UTF-16 code units: code points above U+FFFF count two.
size_t Utf16Length(std::string_view text);
std::u32string DecodeUtf8(std::string_view text);
// A surrogate or a value above U+10FFFF encodes as U+FFFD.
std::string EncodeUtf8(char32_t codePoint);
std::string EncodeUtf8(std::u32string_view codePoints);
// The bytes of `count` code points from code point `start`, clamped to the text (an invalid byte
// counts as one code point and is copied as it is).
std::string SubstringByCodePoints(std::string_view text, size_t start, size_t count = std::string_view::npos);
bool IsValidUtf8(std::string_view text);

}  // namespace engine

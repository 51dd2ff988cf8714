#include "engine/core/Utf8.h"

#include <cstdint>

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// One decoded sequence: its code point and its length in bytes; length 1 with U+FFFD for a bad byte.
struct Decoded {
    char32_t codePoint = kReplacement;
    size_t length = 1;
    bool valid = false;
};

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

Decoded DecodeAt(std::string_view text, size_t at) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t left = text.size() - at;
    const unsigned char lead = bytes[at];
    if (lead < 0x80) return {lead, 1, true};

    size_t length = 0;
    char32_t codePoint = 0;
    // The second byte's range excludes overlong forms, surrogates and values above U+10FFFF.
    unsigned char secondMin = 0x80;
    unsigned char secondMax = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        if (lead == 0xE0) secondMin = 0xA0;
        if (lead == 0xED) secondMax = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        if (lead == 0xF0) secondMin = 0x90;
        if (lead == 0xF4) secondMax = 0x8F;
    } else {
        return {};
    }
    if (left < length) return {};
    if (bytes[at + 1] < secondMin || bytes[at + 1] > secondMax) return {};
    for (size_t i = 1; i < length; ++i) {
        if (!IsContinuation(bytes[at + i])) return {};
        codePoint = (codePoint << 6) | (bytes[at + i] & 0x3F);
    }
    return {codePoint, length, true};
}

}  // namespace

size_t CodePointCount(std::string_view text) {
    size_t count = 0;
    for (size_t at = 0; at < text.size(); at += DecodeAt(text, at).length)
        ++count;
    return count;
}

size_t Utf16Length(std::string_view text) {
    size_t units = 0;
    for (size_t at = 0; at < text.size();) {
        Decoded d = DecodeAt(text, at);
        units += d.codePoint > 0xFFFF ? 2 : 1;
        at += d.length;
    }
    return units;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        Decoded d = DecodeAt(text, at);
        out += d.codePoint;
        at += d.length;
    }
    return out;
}

std::string EncodeUtf8(char32_t codePoint) {
    if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) codePoint = kReplacement;
    std::string out;
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t c : codePoints)
        out += EncodeUtf8(c);
    return out;
}

std::string SubstringByCodePoints(std::string_view text, size_t start, size_t count) {
    size_t at = 0;
    for (size_t skipped = 0; skipped < start && at < text.size(); ++skipped)
        at += DecodeAt(text, at).length;
    size_t end = at;
    for (size_t taken = 0; taken < count && end < text.size(); ++taken)
        end += DecodeAt(text, end).length;
    return std::string(text.substr(at, end - at));
}

bool IsValidUtf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        Decoded d = DecodeAt(text, at);
        if (!d.valid) return false;
        at += d.length;
    }
    return true;
}

}  // namespace engine

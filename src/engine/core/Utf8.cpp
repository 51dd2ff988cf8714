/*
 * Decodes, measures, cuts and encodes UTF-8 text one code point at a time. DecodeUtf8At holds the
 * validity rules, and the counting, cutting and checking functions step through the text by the
 * length it reports. That length is at least 1 even for a bad byte, so their loops end and they
 * agree on where code points start. The encoders first pass each value through
 * ScalarOrReplacement, which keeps surrogates and too large values out of the output.
 */
#include "engine/core/Utf8.h"

#include <cstdint>

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// U+FFFD for a surrogate or a value above U+10FFFF, which no text can hold.
char32_t ScalarOrReplacement(char32_t codePoint) {
    return (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF ? kReplacement : codePoint;
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

Utf8Sequence DecodeUtf8At(std::string_view text, size_t at) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the range
    // tests below.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t left = text.size() - at;
    const unsigned char lead = bytes[at];
    if (lead < 0x80) return {lead, 1, true};

    size_t length = 0;
    char32_t codePoint = 0;
    // The second byte's range excludes overlong forms, surrogates and values above U+10FFFF.
    unsigned char secondMin = 0x80;
    unsigned char secondMax = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of values below
    // 0x80.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        // After 0xE0 a smaller second byte would encode a value below 0x800; after 0xED a larger
        // one would reach the surrogates at 0xD800.
        if (lead == 0xE0) secondMin = 0xA0;
        if (lead == 0xED) secondMax = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        // After 0xF0 a smaller second byte would encode a value below 0x10000; after 0xF4 a larger
        // one would pass 0x10FFFF.
        if (lead == 0xF0) secondMin = 0x90;
        if (lead == 0xF4) secondMax = 0x8F;
    } else {
        // The default result covers one byte only, so the caller resumes at the very next byte. A
        // text ending in the cut-off E2 82 therefore yields two U+FFFD.
        return {};
    }
    // Has to precede the reads of the following bytes, which would otherwise run past the end.
    if (left < length) return {};
    if (bytes[at + 1] < secondMin || bytes[at + 1] > secondMax) return {};
    for (size_t i = 1; i < length; ++i) {
        if (!IsContinuation(bytes[at + i])) return {};
        // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and then
        // 0x20AC.
        codePoint = (codePoint << 6) | (bytes[at + i] & 0x3F);
    }
    return {codePoint, length, true};
}

size_t CodePointCount(std::string_view text) {
    size_t count = 0;
    for (size_t at = 0; at < text.size(); at += DecodeUtf8At(text, at).length)
        ++count;
    return count;
}

size_t Utf16Length(std::string_view text) {
    size_t units = 0;
    for (size_t at = 0; at < text.size();) {
        Utf8Sequence d = DecodeUtf8At(text, at);
        units += d.codePoint > 0xFFFF ? 2 : 1;
        at += d.length;
    }
    return units;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    // Each code point takes at least one byte, so the byte count is enough room and the string
    // never regrows.
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        Utf8Sequence d = DecodeUtf8At(text, at);
        out += d.codePoint;
        at += d.length;
    }
    return out;
}

std::string EncodeUtf8(char32_t codePoint) {
    // From here on the value is at most 0x10FFFF, which the four-byte form can hold.
    codePoint = ScalarOrReplacement(codePoint);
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

void AppendUtf16(std::u16string& out, char32_t codePoint) {
    codePoint = ScalarOrReplacement(codePoint);
    if (codePoint < 0x10000) {
        out += static_cast<char16_t>(codePoint);
        return;
    }
    // Leaves 20 bits, ten for each surrogate: U+1F600 gives 0xF600, which splits into 0x3D and
    // 0x200, hence D83D DE00.
    const char32_t above = codePoint - 0x10000;
    out += static_cast<char16_t>(0xD800 + (above >> 10));
    out += static_cast<char16_t>(0xDC00 + (above & 0x3FF));
}

std::optional<char32_t> CodePointOfSurrogatePair(char32_t high, char32_t low) {
    if (high < 0xD800 || high > 0xDBFF || low < 0xDC00 || low > 0xDFFF) return std::nullopt;
    // The inverse of the split in AppendUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

size_t ByteOffsetOfCodePoint(std::string_view text, size_t index) {
    size_t at = 0;
    for (size_t skipped = 0; skipped < index && at < text.size(); ++skipped)
        at += DecodeUtf8At(text, at).length;
    return at;
}

std::string SubstringByCodePoints(std::string_view text, size_t start, size_t count) {
    // A start past the end gives the offset text.size(), so substr returns an empty view and does
    // not throw.
    const std::string_view rest = text.substr(ByteOffsetOfCodePoint(text, start));
    // Counting anew from `rest` avoids adding start and count, which would overflow for the
    // default count of npos.
    return std::string(rest.substr(0, ByteOffsetOfCodePoint(rest, count)));
}

bool IsValidUtf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        Utf8Sequence d = DecodeUtf8At(text, at);
        // Tests the flag and not the code point, since a U+FFFD properly encoded in the text is
        // valid.
        if (!d.valid) return false;
        at += d.length;
    }
    return true;
}

}  // namespace engine

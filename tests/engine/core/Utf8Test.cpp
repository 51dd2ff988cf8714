/*
 * Checks the conversions between UTF-8 bytes, code points and UTF-16 units, above all for
 * malformed input. One table of byte strings is run through whole-text decoding, counting,
 * validation and step-by-step decoding, and the answers must agree with one another. The other
 * tests cover exactly sized buffers, encoding at the length boundaries, surrogate pairs and
 * cutting text by code point. The rule behind them is that a byte which cannot be decoded counts
 * as one replacement character, so indexes and lengths stay consistent on bad text.
 */
#include "engine/core/Utf8.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {

// The replacement character, U+FFFD. It takes one UTF-16 unit but three bytes (EF BF BD) in UTF-8.
constexpr char32_t kBad = 0xFFFD;

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u32string codePoints;
    // Differs from the number of code points only above U+FFFF, where one code point takes two
    // units.
    size_t utf16Length;
};

TEST(Utf8, DecodesTextAndCountsItConsistently) {
    // A broken sequence yields one kBad for each of its bytes, not one for the whole: E2 82 at the
    // end gives two. Some literals are split because a following letter such as b or A would be
    // read as another digit of the hex escape.
    const DecodeCase cases[] = {
        {"ascii", "abc", U"abc", 3},
        {"empty", "", U"", 0},
        {"two-byte",
         "a\xC3\xA9"
         "b",
         U"a\u00E9b", 3},
        {"chinese", "中文", U"中文", 2},
        {"outside the basic plane", "\xF0\x9F\x98\x80", U"\U0001F600", 2},
        {"lone continuation", "\x80", {kBad}, 1},
        {"invalid lead", "\xFF\xFE", {kBad, kBad}, 2},
        {"overlong slash", "\xC0\xAF", {kBad, kBad}, 2},
        {"overlong three-byte", "\xE0\x80\xAF", {kBad, kBad, kBad}, 3},
        {"surrogate", "\xED\xA0\x80", {kBad, kBad, kBad}, 3},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {kBad, kBad, kBad, kBad}, 4},
        {"truncated at the end", "\xE2\x82", {kBad, kBad}, 2},
        {"truncated before a letter",
         "\xE2\x82"
         "A",
         {kBad, kBad, U'A'},
         3},
        {"truncated four-byte", "x\xF0\x9F\x98", {U'x', kBad, kBad, kBad}, 4},
        {"nul inside", std::string("a\0b", 3), std::u32string(U"a\0b", 3), 3},
        {"largest", "\xF4\x8F\xBF\xBF", U"\U0010FFFF", 2},
    };
    for (const DecodeCase& c : cases) {
        EXPECT_EQ(DecodeUtf8(c.bytes), c.codePoints) << c.name;
        EXPECT_EQ(CodePointCount(c.bytes), c.codePoints.size()) << c.name;
        EXPECT_EQ(Utf16Length(c.bytes), c.utf16Length) << c.name;
        // Works as the expected validity because no case holds a genuine U+FFFD; adding one to the
        // table would break this line.
        bool clean = c.codePoints.find(kBad) == std::u32string::npos;
        EXPECT_EQ(IsValidUtf8(c.bytes), clean) << c.name;

        // Read one sequence at a time, the text gives the same code points, each starting where
        // ByteOffsetOfCodePoint says, and the same UTF-16 length.
        std::u32string stepped;
        std::u16string units;
        // The loop moves on by sequence.length alone, so a length of zero for a bad byte would
        // never end.
        for (size_t at = 0; at < c.bytes.size();) {
            // One code point is appended per turn, so stepped.size() is the index of the sequence
            // that starts at this byte.
            EXPECT_EQ(ByteOffsetOfCodePoint(c.bytes, stepped.size()), at) << c.name;
            const Utf8Sequence sequence = DecodeUtf8At(c.bytes, at);
            // kBad can also be real text. It counts as valid only when the bytes spell it out as
            // EF BF BD.
            EXPECT_EQ(sequence.valid, sequence.codePoint != kBad || c.bytes.substr(at, 3) == "\xEF\xBF\xBD")
                << c.name;
            stepped += sequence.codePoint;
            AppendUtf16(units, sequence.codePoint);
            at += sequence.length;
        }
        EXPECT_EQ(stepped, c.codePoints) << c.name;
        EXPECT_EQ(units.size(), c.utf16Length) << c.name;
        // The index just past the last code point, like anything beyond it, maps to the end of the
        // bytes.
        EXPECT_EQ(ByteOffsetOfCodePoint(c.bytes, c.codePoints.size()), c.bytes.size()) << c.name;
        EXPECT_EQ(ByteOffsetOfCodePoint(c.bytes, c.codePoints.size() + 5), c.bytes.size()) << c.name;
    }
}

TEST(Utf8, NeverReadsPastTheEndOfATruncatedSequence) {
    // Exactly sized heap blocks: a read past the end is caught by the address sanitizer.
    const std::string sequences[] = {"\xE4\xB8", "\xF0\x9F\x98", "\xC3", "a\xF4"};
    for (const std::string& s : sequences) {
        auto block = std::make_unique<char[]>(s.size());
        std::copy(s.begin(), s.end(), block.get());
        std::string_view text(block.get(), s.size());
        EXPECT_EQ(DecodeUtf8(text).back(), kBad);
        EXPECT_FALSE(IsValidUtf8(text));
        // These texts hold only ASCII and replacement characters, which take one UTF-16 unit each,
        // so both counts must match.
        EXPECT_EQ(CodePointCount(text), Utf16Length(text));
        EXPECT_EQ(SubstringByCodePoints(text, 0), s);
    }
}

TEST(Utf8, EncodesEachLengthBoundary) {
    // The pairs sit on either side of each change in length: 7F is the last one-byte value and 80
    // the first with two, then 7FF/800 and FFFF/10000.
    const struct {
        char32_t codePoint;
        const char* bytes;
    } cases[] = {
        {0x41, "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0x4E2D, "中"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeUtf8(c.codePoint), c.bytes) << std::hex << static_cast<uint32_t>(c.codePoint);
        EXPECT_EQ(DecodeUtf8(c.bytes), std::u32string(1, c.codePoint));
    }
}

TEST(Utf8, EncodesValuesThatAreNoCodePointAsReplacement) {
    // D800 and DFFF are the two ends of the surrogate range, and 110000 is the first value past
    // the last code point.
    EXPECT_EQ(EncodeUtf8(char32_t{0xD800}), "\xEF\xBF\xBD");
    EXPECT_EQ(EncodeUtf8(char32_t{0xDFFF}), "\xEF\xBF\xBD");
    EXPECT_EQ(EncodeUtf8(char32_t{0x110000}), "\xEF\xBF\xBD");
    EXPECT_EQ(EncodeUtf8(std::u32string_view(U"a中\U0001F600")), "a中\xF0\x9F\x98\x80");
}

TEST(Utf8, WritesUtf16UnitsAndJoinsSurrogatePairs) {
    // For 1F600, subtracting 10000 leaves F600. Its upper ten bits, 3D, are added to D800 and its
    // lower ten, 200, to DC00, giving D83D DE00.
    const struct {
        char32_t codePoint;
        std::u16string units;
    } cases[] = {
        {U'A', u"A"},
        {0xFFFF, u"\uFFFF"},
        {0x10000, {0xD800, 0xDC00}},
        {0x1F600, {0xD83D, 0xDE00}},
        {0x10FFFF, {0xDBFF, 0xDFFF}},
        {0xD800, {0xFFFD}},
        {0x110000, {0xFFFD}},
    };
    for (const auto& c : cases) {
        std::u16string units;
        AppendUtf16(units, c.codePoint);
        EXPECT_EQ(units, c.units) << std::hex << static_cast<uint32_t>(c.codePoint);
        if (units.size() == 2) {
            EXPECT_EQ(CodePointOfSurrogatePair(units[0], units[1]), c.codePoint);
        }
    }
    EXPECT_EQ(CodePointOfSurrogatePair(0xDE00, 0xD83D), std::nullopt) << "low before high";
    EXPECT_EQ(CodePointOfSurrogatePair(0xD83D, U'A'), std::nullopt);
    EXPECT_EQ(CodePointOfSurrogatePair(U'A', 0xDE00), std::nullopt);
}

TEST(Utf8, CutsByCodePointsAndClampsToTheText) {
    // Four code points in nine bytes (1 + 3 + 4 + 1), so a cut that counted bytes would give
    // different results.
    const std::string text =
        "a中\xF0\x9F\x98\x80"
        "b";
    EXPECT_EQ(SubstringByCodePoints(text, 1, 2), "中\xF0\x9F\x98\x80");
    EXPECT_EQ(SubstringByCodePoints(text, 3, 10), "b");
    EXPECT_EQ(SubstringByCodePoints(text, 2),
              "\xF0\x9F\x98\x80"
              "b");
    EXPECT_EQ(SubstringByCodePoints(text, 4, 1), "");
    EXPECT_EQ(SubstringByCodePoints(text, 100, 1), "");
    EXPECT_EQ(SubstringByCodePoints(text, 0, 0), "");
    // A bad byte is one code point and is kept as it is.
    EXPECT_EQ(SubstringByCodePoints("a\xFF"
                                    "b",
                                    1, 1),
              "\xFF");
}

}  // namespace
}  // namespace engine

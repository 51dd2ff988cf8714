/*
 * Checks reading colours from hex text, converting between float and byte channels, and the colour
 * arithmetic. Float channels may lie outside 0 to 1 and are clamped when they become bytes.
 */
#include "engine/core/Color.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

using engine::Color;
using engine::Color32;

namespace {

struct HexCase {
    std::string_view text;
    // Empty when the text must be rejected. Six digits imply an alpha of 255.
    std::optional<Color32> expected;
};

TEST(Color, ParsesSixAndEightDigitHexAndRejectsTheRest) {
    const HexCase cases[] = {
        {"#FF8000", Color32{255, 128, 0, 255}},
        {"#ff8000", Color32{255, 128, 0, 255}},
        {"#12345678", Color32{0x12, 0x34, 0x56, 0x78}},
        {"#000000", Color32{0, 0, 0, 255}},
        {"FF8000", std::nullopt},
        {"#FF800", std::nullopt},
        {"#FF80001", std::nullopt},
        {"#GG8000", std::nullopt},
        {"#FF 000", std::nullopt},
        {"", std::nullopt},
        {"#", std::nullopt},
    };
    for (const HexCase& c : cases) {
        const std::optional<Color> parsed = Color::FromHex(c.text);
        ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << c.text;
        if (parsed) {
            // Compared as bytes, so float rounding in the parsed colour does not matter.
            EXPECT_TRUE(Color32(*parsed) == *c.expected) << c.text;
        }
    }
}

TEST(Color, ConvertsToBytesWithClampingAndRounding) {
    const Color32 bytes = Color{0.5f, 1.5f, -0.2f, 1.0f};
    // 0.5 * 255 = 127.5 rounds up to 128; 1.5 and -0.2 are clamped to 255 and 0.
    EXPECT_EQ(bytes.r, 128);
    EXPECT_EQ(bytes.g, 255);
    EXPECT_EQ(bytes.b, 0);
    EXPECT_EQ(bytes.a, 255);
    const Color back = Color32{255, 0, 51, 0};
    EXPECT_EQ(back, (Color{1.0f, 0.0f, 0.2f, 0.0f}));
}

TEST(Color, IsOpaqueUnlessAlphaIsGiven) {
    EXPECT_EQ((Color{1.0f, 0.0f, 0.0f}), Color::Red());
    EXPECT_EQ(Color::Clear().a, 0.0f);
}

TEST(Color, BlendsChannelByChannel) {
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.25f), (Color{0.25f, 0.25f, 0.25f, 1.0f}));
    // A factor above 1 counts as 1, so the blend stops at the end colour.
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 4.0f), Color::White());
    EXPECT_EQ(Color::Red() * Color::Gray(), (Color{0.5f, 0.0f, 0.0f, 1.0f}));
    // Sums are not clamped: the two alphas of 1 add up to 2.
    EXPECT_EQ(Color::Red() + Color::Green(), (Color{1.0f, 1.0f, 0.0f, 2.0f}));
    EXPECT_EQ(Color::White() * 0.5f, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
}

}  // namespace

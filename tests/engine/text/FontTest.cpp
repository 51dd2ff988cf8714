/*
 * Checks glyph bitmaps, caching, advances and metrics against the fonts installed on the machine.
 * Tests take glyphs by value from the default face or from one of its two fonts, then read the
 * bitmap back from the atlas page the glyph points to. The fonts and their caches are shared
 * between tests, so a test that needs a cold cache clears it first. The last test builds a face of
 * its own without fonts and skips the fixture's font check.
 */
#include "engine/text/Font.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/text/SystemFonts.h"

namespace engine {
namespace {

using FontTest = SystemFontTest;

struct Coverage {
    int total = 0;
    int maximum = 0;
    bool allWhite = true;
};

// The glyph's own pixels, read from its atlas page.
Coverage CoverageOf(const Glyph& glyph) {
    // For a glyph with an empty rect the loops do nothing, leaving zero totals and allWhite true,
    // so callers check the size or the coverage too.
    Coverage coverage;
    const PixelRect& r = glyph.pageRect;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) {
            // A page pixel takes four bytes: three of colour, then the coverage in byte 3.
            const uint8_t* p = glyph.page->Row(y) + x * 4;
            coverage.allWhite = coverage.allWhite && p[0] == 255 && p[1] == 255 && p[2] == 255;
            coverage.total += p[3];
            // The template argument is spelled out because the int and the byte would deduce
            // different types.
            coverage.maximum = std::max<int>(coverage.maximum, p[3]);
        }
    return coverage;
}

// The glyph's coverage row by row, a copy that outlives the page.
std::vector<uint8_t> AlphaOf(const Glyph& glyph) {
    // Rows are appended without padding, so copies compare equal even when the glyphs lie at
    // different places on their pages.
    std::vector<uint8_t> alpha;
    const PixelRect& r = glyph.pageRect;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            alpha.push_back(glyph.page->Row(y)[x * 4 + 3]);
    return alpha;
}

TEST_F(FontTest, RasterizesChineseAndLatinGlyphsAsWhiteCoverage) {
    struct Case {
        const char* name;
        char32_t codePoint;
    };
    const Case cases[] = {{"Latin capital", U'A'},
                          {"Latin descender", U'g'},
                          {"Chinese", U'中'},
                          {"Chinese, many strokes", U'龍'},
                          {"from the fallback", 0x05D0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Glyph glyph = Face().GetGlyph(c.codePoint, 32);
        // Stops the test here, since the checks below dereference the page.
        ASSERT_TRUE(glyph.page);
        EXPECT_EQ(glyph.pageRect.width, glyph.width);
        EXPECT_EQ(glyph.pageRect.height, glyph.height);
        EXPECT_GE(glyph.pageRect.x, 0);
        EXPECT_GE(glyph.pageRect.y, 0);
        // The right and bottom edges are exclusive, so a glyph may end exactly at the page's side.
        EXPECT_LE(glyph.pageRect.x + glyph.width, glyph.page->Width());
        EXPECT_LE(glyph.pageRect.y + glyph.height, glyph.page->Height());
        EXPECT_GT(glyph.width, 4);
        EXPECT_GT(glyph.height, 4);
        EXPECT_GT(glyph.advance, 0);
        EXPECT_GT(glyph.bearingY, 0);
        EXPECT_LE(glyph.bearingY, Face().Metrics(32).ascender + 2);
        const Coverage coverage = CoverageOf(glyph);
        EXPECT_TRUE(coverage.allWhite) << "the colour comes from the tint, not the bitmap";
        EXPECT_GT(coverage.maximum, 200) << "solid strokes are fully covered";
        // The limit is the total of a fully covered box: 122400 for a glyph of 20 by 24 pixels. A
        // solid rectangle would reach it and fail.
        EXPECT_LT(coverage.total, 255 * glyph.width * glyph.height) << "and the rest is not";
    }
    // bearingY counts up from the baseline to the glyph's top, so a greater height means rows
    // below the baseline.
    EXPECT_LT(Face().GetGlyph(U'g', 32).bearingY, Face().GetGlyph(U'g', 32).height) << "g reaches below";
    EXPECT_EQ(Face().GetGlyph(U'中', 32).advance, 32) << "ideographs are one em wide";
}

TEST_F(FontTest, SpacesAdvanceWithoutABitmap) {
    const Glyph space = Face().GetGlyph(U' ', 24);
    EXPECT_FALSE(space.page);
    EXPECT_GT(space.advance, 0);
}

TEST_F(FontTest, CachesEachGlyphPerSizeAndWeightInAnAtlasOfItsOwn) {
    Font& font = Chinese();
    const Glyph regular = font.GetGlyph(U'字', 24);
    const Glyph again = font.GetGlyph(U'字', 24);
    EXPECT_EQ(again.page, regular.page);
    EXPECT_EQ(again.pageRect, regular.pageRect);
    // This holds while the page has room: a page that grows is replaced by a new texture.
    EXPECT_EQ(font.GetGlyph(U'文', 24).page, regular.page) << "one size and style share a page";
    EXPECT_NE(font.GetGlyph(U'字', 25).page, regular.page);
    EXPECT_NE(font.GetGlyph(U'字', 24, true).page, regular.page);
    EXPECT_NE(font.GetGlyph(U'字', 24, false, true).page, regular.page);

    // Copied before the clear, so both later comparisons have a reference that depends on no page.
    const std::vector<uint8_t> pixels = AlphaOf(regular);
    font.ClearCache();
    EXPECT_EQ(font.CachedGlyphCount(), 0u);
    const Glyph fresh = font.GetGlyph(U'字', 24);
    // The old glyph still holds its page, so the new page cannot have been given the same address.
    EXPECT_NE(fresh.page, regular.page) << "the atlas went with the cache";
    EXPECT_EQ(AlphaOf(fresh), pixels);
    EXPECT_EQ(AlphaOf(regular), pixels) << "a page handed out before the clear stays intact";
}

TEST_F(FontTest, AdvanceAloneMatchesTheRasterizedGlyph) {
    struct Case {
        char32_t codePoint;
        int size;
        bool bold;
        bool italic;
    };
    const Case cases[] = {{U'W', 24, false, false}, {U'W', 24, true, false},  {U'i', 11, true, true},
                          {U'中', 40, true, false}, {U'中', 40, false, true}, {U'.', 7, false, false}};
    for (const Case& c : cases) {
        // With the cache empty, Advance cannot take its answer from a glyph rasterized earlier. It
        // must also run before GetGlyph, which fills the cache again.
        Chinese().ClearCache();
        const int measured = Chinese().Advance(c.codePoint, c.size, c.bold, c.italic);
        EXPECT_EQ(Chinese().GetGlyph(c.codePoint, c.size, c.bold, c.italic).advance, measured)
            << static_cast<unsigned>(c.codePoint) << " at " << c.size << (c.bold ? " bold" : "")
            << (c.italic ? " italic" : "");
    }
}

TEST_F(FontTest, BoldGlyphsAreWiderAndHeavier) {
    for (char32_t c : {U'A', U'中'}) {
        const Glyph regular = Face().GetGlyph(c, 30);
        const Glyph bold = Face().GetGlyph(c, 30, true);
        EXPECT_GE(bold.advance, regular.advance);
        EXPECT_GT(bold.width, regular.width);
        // Multiplying first keeps the integer division from losing the tenth: a regular total of
        // 50000 demands more than 55000 for bold.
        EXPECT_GT(CoverageOf(bold).total, CoverageOf(regular).total * 11 / 10);
    }
}

TEST_F(FontTest, LineMetricsGrowWithTheSize) {
    const FontMetrics small = Face().Metrics(12);
    const FontMetrics large = Face().Metrics(48);
    for (const FontMetrics& m : {small, large}) {
        EXPECT_GT(m.ascender, 0);
        // The descender is negative, so subtracting it adds the depth: 11 and -3 make 14.
        EXPECT_LT(m.descender, 0);
        EXPECT_GE(m.lineHeight, m.ascender - m.descender);
    }
    // Rounding the small line height by up to a pixel is multiplied by four, hence the tolerance.
    EXPECT_NEAR(large.lineHeight, small.lineHeight * 4, 4);
}

TEST_F(FontTest, KernsOnlyWithinOneFontThatHasKerning) {
    // Without kerning data the pair below would give 0 and say nothing about the lookup.
    ASSERT_TRUE(Latin().HasKerning());
    EXPECT_LT(Latin().Kerning(U'A', U'V', 48), 0);
    EXPECT_EQ(Face().Kerning(U'A', 0x05D0, 48), 0) << "the two glyphs come from different fonts";
}

TEST_F(FontTest, ClampsSizesSoNoTextAsksForAHugeBitmap) {
    const Glyph huge = Face().GetGlyph(U'M', 1'000'000);
    ASSERT_TRUE(huge.page);
    EXPECT_LE(huge.height, Font::kMaxPixelSize);
    EXPECT_EQ(huge.page, Face().GetGlyph(U'M', Font::kMaxPixelSize).page);
    // The same page and place show that the size is clamped before the cache is searched, so both
    // requests share one entry.
    EXPECT_EQ(huge.pageRect, Face().GetGlyph(U'M', Font::kMaxPixelSize).pageRect);
    EXPECT_EQ(Face().GetGlyph(U'M', -3).advance, Face().GetGlyph(U'M', Font::kMinPixelSize).advance);
}

TEST(FontFace, WithoutFontsGivesEmptyGlyphsThatAdvanceByTheSize) {
    const FontFace none;
    const Glyph glyph = none.GetGlyph(U'A', 24);
    EXPECT_FALSE(glyph.page);
    EXPECT_EQ(glyph.advance, 24);
    EXPECT_EQ(none.Advance(U'中', 30), 30);
    EXPECT_EQ(none.Kerning(U'A', U'V', 24), 0);
    const FontMetrics metrics = none.Metrics(20);
    // Even without a font the metrics span the size, so lines keep a height.
    EXPECT_EQ(metrics.ascender - metrics.descender, 20);
    EXPECT_EQ(metrics.lineHeight, 20);
    EXPECT_TRUE(FontFace(std::shared_ptr<Font>()).Empty()) << "a font that failed to load is left out";
}

}  // namespace
}  // namespace engine

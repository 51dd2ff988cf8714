/*
 * Checks how an atlas packs coverage bitmaps into its pages: where glyphs land, how the first page
 * grows, when another opens and what becomes of a texture already handed out. Tests add generated
 * bitmaps and keep each one beside the slot it was given. From that list a shared checker rebuilds
 * the alpha expected on each page and compares it with the real page pixel by pixel, so lost,
 * shifted and stray writes all show.
 */
#include "engine/text/GlyphAtlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace engine {
namespace {

constexpr int kFrame = GlyphAtlas::kFrame;
constexpr int kGutter = GlyphAtlas::kGutter;

// A coverage bitmap whose every pixel tells which glyph it belongs to and where it lies in it, so a
// glyph written over another or shifted by a pixel shows.
struct Bitmap {
    int width = 0;
    int height = 0;
    // Row by row without padding, one byte per pixel, width times height in all.
    std::vector<uint8_t> coverage;
};

// Values run from 1 to 254, so no glyph pixel can pass for an empty one with alpha 0. Seed 2 at x
// 3, y 1 gives 62 + 21 + 13 = 96, stored as 97.
Bitmap Pattern(int width, int height, int seed) {
    Bitmap bitmap{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.coverage.push_back(static_cast<uint8_t>(1 + (seed * 31 + x * 7 + y * 13) % 254));
    return bitmap;
}

// The slot tells only the place, so the bitmap is kept with it for the checker to compare.
struct Added {
    Bitmap bitmap;
    GlyphAtlas::Slot slot;
};

// The glyph's rect with its frame around it: the pixels that belong to it.
PixelRect CellOf(const PixelRect& rect) {
    // With a frame of 1, say, a 20 by 24 glyph at 5, 5 has a cell of 22 by 26 at 4, 4.
    return {rect.x - kFrame, rect.y - kFrame, rect.width + 2 * kFrame, rect.height + 2 * kFrame};
}

// Whether the two rects, each grown by `margin`, share a pixel.
bool Touch(const PixelRect& a, const PixelRect& b, int margin) {
    // A gap as wide as the margin along either axis is enough for false. With a margin of 1, cells
    // ending at x 10 and starting at x 11 are apart (10 < 10 fails), while one starting at x 10
    // touches if the rows meet too.
    return a.x - margin < b.x + b.width && b.x - margin < a.x + a.width && a.y - margin < b.y + b.height &&
           b.y - margin < a.y + a.height;
}

// Every glyph's pixels and frame are where its slot says, the cells of one page keep a gutter between
// them, and every other pixel is transparent white.
void ExpectPagesHold(const GlyphAtlas& atlas, const std::vector<Added>& added) {
    for (int index = 0; index < atlas.PageCount(); ++index) {
        SCOPED_TRACE("page " + std::to_string(index));
        const Texture2D& page = *atlas.Page(index);
        // Pointers into the caller's list, which does not change during the check.
        std::vector<const Added*> on;
        for (const Added& a : added)
            if (a.slot.page == index) on.push_back(&a);
        for (size_t i = 0; i < on.size(); ++i) {
            const PixelRect cell = CellOf(on[i]->slot.rect);
            // The bounds are asserted, not just expected, because the cell's coordinates index the
            // expected pixels below.
            ASSERT_GE(cell.x, 0);
            ASSERT_GE(cell.y, 0);
            ASSERT_LE(cell.x + cell.width, page.Width());
            ASSERT_LE(cell.y + cell.height, page.Height());
            // Starting after i compares each pair once and keeps a glyph from being tested against
            // itself.
            for (size_t j = i + 1; j < on.size(); ++j)
                EXPECT_FALSE(Touch(cell, CellOf(on[j]->slot.rect), kGutter))
                    << "glyphs " << i << " and " << j << " lack the gutter between their frames";
        }
        // Zero is the alpha of a pixel no glyph owns, so anything written outside the cells
        // differs from it.
        std::vector<uint8_t> expected(static_cast<size_t>(page.Width()) * static_cast<size_t>(page.Height()),
                                      0);
        for (const Added* a : on) {
            const PixelRect cell = CellOf(a->slot.rect);
            for (int y = cell.y; y < cell.y + cell.height; ++y)
                for (int x = cell.x; x < cell.x + cell.width; ++x) {
                    // The frame repeats the nearest edge pixel.
                    const int gx = std::clamp(x - a->slot.rect.x, 0, a->bitmap.width - 1);
                    // For a glyph 24 pixels tall at y 5, row 4 clamps from -1 to 0 and row 29 from
                    // 24 to 23. Clamping both axes fills the frame's corners with the corner
                    // pixels.
                    const int gy = std::clamp(y - a->slot.rect.y, 0, a->bitmap.height - 1);
                    expected[static_cast<size_t>(y * page.Width() + x)] =
                        a->bitmap.coverage[static_cast<size_t>(gy * a->bitmap.width + gx)];
                }
        }
        for (int y = 0; y < page.Height(); ++y)
            for (int x = 0; x < page.Width(); ++x) {
                const uint8_t* p = page.Row(y) + x * 4;
                // White is required even where alpha is 0, because a filtered sample at a glyph's
                // edge mixes in its neighbours' colour. The assertion ends the check at the first
                // wrong pixel.
                ASSERT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255) << "at " << x << ", " << y;
                ASSERT_EQ(p[3], expected[static_cast<size_t>(y * page.Width() + x)])
                    << "at " << x << ", " << y;
            }
    }
}

TEST(GlyphAtlas, PacksGlyphsWithoutOverlapAndSpillsOntoANewPageWhenFull) {
    GlyphAtlas atlas("glyphs", 24);
    std::vector<Added> added;
    // Glyph-like sizes: narrow and wide, short and tall, until the largest page is full.
    for (int i = 0; atlas.PageCount() < 2; ++i) {
        // Bounds the loop, which otherwise ends only when a second page opens.
        ASSERT_LT(i, 2000) << "never opened a second page";
        // Widths run from 3 to 28 and heights from 4 to 30 on cycles of different length. For i =
        // 5 they are 3 + 35 % 26 = 12 and 4 + 55 % 27 = 5.
        const Bitmap bitmap = Pattern(3 + (i * 7) % 26, 4 + (i * 11) % 27, i);
        const GlyphAtlas::Slot slot = atlas.Add(bitmap.width, bitmap.height, bitmap.coverage);
        ASSERT_GE(slot.page, 0);
        EXPECT_EQ(slot.rect.width, bitmap.width);
        EXPECT_EQ(slot.rect.height, bitmap.height);
        added.push_back({bitmap, slot});
    }
    EXPECT_EQ(atlas.Page(0)->Width(), GlyphAtlas::kMaxPageSide)
        << "the first page grew before a second opened";
    // The second page holds just the glyph that opened it, yet it starts at the full size.
    EXPECT_EQ(atlas.Page(1)->Width(), GlyphAtlas::kMaxPageSide);
    const auto onFirst =
        std::count_if(added.begin(), added.end(), [](const Added& a) { return a.slot.page == 0; });
    EXPECT_GT(onFirst, 300) << "a full page is used well";
    // Slots recorded before the first page grew are checked against the final page, so growth must
    // not have moved them.
    ExpectPagesHold(atlas, added);
}

TEST(GlyphAtlas, TheFirstPageIsSmallAndGrowsWithTheGlyphsAtTheSamePlaces) {
    GlyphAtlas atlas("glyphs", 24);
    const Bitmap first = Pattern(20, 24, 1);
    const GlyphAtlas::Slot slot = atlas.Add(first.width, first.height, first.coverage);
    // Holding the first texture keeps it readable after the atlas has replaced it.
    const std::shared_ptr<const Texture2D> small = atlas.Page(0);
    EXPECT_EQ(small->Width(), GlyphAtlas::FirstPageSide(24));
    EXPECT_LT(small->Width(), GlyphAtlas::kMaxPageSide);

    std::vector<Added> added{{first, slot}};
    std::vector<uint8_t> before;
    while (atlas.Page(0)->Width() == small->Width()) {
        // Taken before each add, so after the loop it shows the page just before the glyph that
        // made it grow.
        before = small->Pixels();
        const Bitmap bitmap = Pattern(20, 24, static_cast<int>(added.size()) + 1);
        added.push_back({bitmap, atlas.Add(bitmap.width, bitmap.height, bitmap.coverage)});
        // A glyph sent to another page would leave the width of page 0 unchanged and the loop
        // running.
        ASSERT_EQ(added.back().slot.page, 0);
    }
    EXPECT_NE(atlas.Page(0), small) << "a grown page is a new texture";
    EXPECT_EQ(atlas.Page(0)->Width(), small->Width() * 2);
    EXPECT_TRUE(small->Pixels() == before) << "the glyph that made the page grow went to the new one only";
    ExpectPagesHold(atlas, added);
}

TEST(GlyphAtlas, AGlyphTooLargeForAPageGetsAPageOfItsOwn) {
    struct Case {
        const char* name;
        int width;
        int height;
        bool ownPage;
    };
    // A glyph fits a page when its frame and a gutter on both sides do.
    const int widest = GlyphAtlas::kMaxPageSide - 2 * (kFrame + kGutter);
    const Case cases[] = {{"as wide as a page allows", widest, 20, false},
                          {"a pixel wider", widest + 1, 20, true},
                          {"too tall", 20, widest + 1, true},
                          {"huge", 700, 650, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new atlas for each case, so page numbers start from 0 again.
        GlyphAtlas atlas("glyphs", 48);
        const Bitmap small = Pattern(30, 40, 1);
        std::vector<Added> added{{small, atlas.Add(small.width, small.height, small.coverage)}};
        const Bitmap large = Pattern(c.width, c.height, 2);
        added.push_back({large, atlas.Add(large.width, large.height, large.coverage)});
        // Added after the large glyph to show where packing goes on.
        const Bitmap after = Pattern(30, 40, 3);
        added.push_back({after, atlas.Add(after.width, after.height, after.coverage)});

        const int largePage = added[1].slot.page;
        if (c.ownPage) {
            ASSERT_EQ(atlas.PageCount(), 2);
            EXPECT_EQ(largePage, 1);
            // A page of its own is exactly the glyph's cell, with no gutter: 700 pixels plus the
            // frame on both sides.
            EXPECT_EQ(atlas.Page(1)->Width(), c.width + 2 * kFrame);
            EXPECT_EQ(atlas.Page(1)->Height(), c.height + 2 * kFrame);
            EXPECT_EQ(added[2].slot.page, 0) << "small glyphs still go to the shared page";
        } else {
            EXPECT_EQ(largePage, 0);
            EXPECT_EQ(atlas.Page(0)->Width(), GlyphAtlas::kMaxPageSide);
        }
        ExpectPagesHold(atlas, added);
    }
}

TEST(GlyphAtlas, AnnouncesAGlyphWrittenIntoAPageThatMayHaveBeenDrawn) {
    GlyphAtlas atlas("glyphs", 24);
    const Bitmap a = Pattern(10, 12, 1);
    atlas.Add(a.width, a.height, a.coverage);
    const std::shared_ptr<const Texture2D> page = atlas.Page(0);
    // Stands for the revision a renderer would have noted when it copied the page.
    const uint64_t drawn = page->Revision();

    const Bitmap b = Pattern(10, 12, 2);
    const GlyphAtlas::Slot slot = atlas.Add(b.width, b.height, b.coverage);
    // The glyph must fit without growth, or the revision and pixel below would belong to a
    // replaced texture.
    ASSERT_EQ(atlas.Page(slot.page), page);
    EXPECT_GT(page->Revision(), drawn) << "a renderer's copy of the page must be made again";
    // The second pattern starts with 1 + 62 = 63 and the first with 32, so this also tells the two
    // glyphs apart.
    EXPECT_EQ(page->Row(slot.rect.y)[slot.rect.x * 4 + 3], b.coverage[0]);

    // A glyph that needs the page to grow goes to a new texture; the one drawn stays as it was.
    const uint64_t beforeGrowth = page->Revision();
    const std::vector<uint8_t> pixels = page->Pixels();
    // With its frame this glyph is exactly as wide as the page, which leaves no room for the
    // gutters and forces growth.
    const Bitmap wide = Pattern(page->Width() - 2 * kFrame, 12, 3);
    atlas.Add(wide.width, wide.height, wide.coverage);
    EXPECT_NE(atlas.Page(0), page);
    EXPECT_EQ(page->Revision(), beforeGrowth);
    EXPECT_TRUE(page->Pixels() == pixels);
}

TEST(GlyphAtlas, AGlyphWithoutPixelsTakesNoRoom) {
    GlyphAtlas atlas("glyphs", 24);
    // Page -1 means nothing was stored.
    EXPECT_EQ(atlas.Add(0, 12, {}).page, -1);
    EXPECT_EQ(atlas.Add(5, 0, {}).page, -1);
    // Ten bytes for a glyph of 25 pixels.
    const std::vector<uint8_t> tooShort(10, 200);
    EXPECT_EQ(atlas.Add(5, 5, tooShort).page, -1) << "fewer coverage bytes than pixels";
    EXPECT_EQ(atlas.PageCount(), 0);
    // Asking for a page before one exists gives null.
    EXPECT_EQ(atlas.Page(0), nullptr);
}

}  // namespace
}  // namespace engine

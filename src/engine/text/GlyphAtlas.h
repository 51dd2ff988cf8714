#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

// A rectangle of whole pixels in an image; x and y from the image's top-left corner.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PixelRect&) const = default;
};

// The texture coordinates of a pixel rectangle of `page` as quads take them: u and v of the lower-left
// corner (v counts from the top row), then the width and a negative height.
Rect UvRectOf(const Texture2D& page, const PixelRect& rect);

// Shared pages holding the glyph bitmaps of one font at one pixel size and style, so that the glyphs
// of a text draw from one texture instead of one texture each. Owned by its Font.
//
// Pixels are white with the coverage in alpha. Each glyph is framed by a copy of its own edge pixels,
// so a bilinear sample at the rim of its rectangle reads what a texture holding the glyph alone reads
// with the edge clamped; a transparent gutter keeps those frames apart. Glyphs are packed on shelves.
// The open page starts small (four rows of glyphs) and doubles until it is kMaxPageSide wide; then
// the next page opens at that side. A glyph too large for a page gets a page of its own.
//
// A page that grows is replaced by a larger copy with the glyphs at the same pixels, so bitmaps
// handed out before stay valid (pages are shared); only what is asked for later uses the new page.
// Writing a glyph into a page that may have been drawn announces the change (Texture2D::MarkChanged).
class GlyphAtlas {
public:
    static constexpr int kMaxPageSide = 512;
    static constexpr int kMinPageSide = 64;
    // Transparent pixels between the framed glyphs and along the page's top and left edges.
    static constexpr int kGutter = 1;
    // The copied edge pixels around each glyph.
    static constexpr int kFrame = 1;

    // Where one glyph lives: the page's index and the glyph's pixels in it.
    struct Slot {
        int page = -1;
        PixelRect rect;
    };

    // `name` names the pages; `glyphSize` (the pixel size) sets the side of the first page.
    GlyphAtlas(std::string name, int glyphSize);

    // Copies a coverage bitmap (`width` x `height` bytes, rows from the top) into a page. A glyph of no
    // area takes no room and has no page (-1).
    Slot Add(int width, int height, std::span<const uint8_t> coverage);

    int PageCount() const { return static_cast<int>(pages_.size()); }
    // The page as it is now (a grown page is a new texture); null for an index out of range.
    const std::shared_ptr<Texture2D>& Page(int index) const;

    // The side of the first page for glyphs of this pixel size.
    static int FirstPageSide(int glyphSize);

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int x = 0;  // the next free column
    };
    // The page glyphs are packed into; pages of a single large glyph are not open.
    struct OpenPage {
        int index = -1;
        std::vector<Shelf> shelves;
    };

    // Room for a cell of this size on the open page; false when it has none.
    bool Place(int cellWidth, int cellHeight, int& x, int& y);
    int NewPage(int width, int height);
    void Grow();

    std::string name_;
    int firstSide_;
    std::vector<std::shared_ptr<Texture2D>> pages_;
    OpenPage open_;
};

}  // namespace engine

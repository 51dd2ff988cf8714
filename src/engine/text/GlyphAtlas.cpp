/*
 * Packs glyph coverage bitmaps into white RGBA pages. Add frames the bitmap, has Place find room
 * on the open page's shelves, and when there is none either doubles that page through Grow or
 * opens the next one. It then writes alpha only, since BlankPage has already made the colour
 * white. Place and Grow both reach the page through open_.index, so a page must be open before
 * either runs.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace engine {

namespace {

// White everywhere, transparent: a renderer that filters straight alpha without premultiplying never
// blends a glyph's edge toward black.
std::shared_ptr<Texture2D> BlankPage(const std::string& name, int width, int height) {
    auto page = std::make_shared<Texture2D>(name, width, height);
    std::vector<uint8_t>& pixels = page->Pixels();
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i + 0] = 255;
        pixels[i + 1] = 255;
        pixels[i + 2] = 255;
    }
    return page;
}

}  // namespace

Rect UvRectOf(const Texture2D& page, const PixelRect& rect) {
    const auto width = static_cast<float>(page.Width());
    const auto height = static_cast<float>(page.Height());
    // On a 64 x 64 page, a 10 x 20 rectangle at (1, 1) gives v = 21/64 and height -20/64, so v
    // plus height is 1/64, the top row again.
    return {static_cast<float>(rect.x) / width, static_cast<float>(rect.y + rect.height) / height,
            static_cast<float>(rect.width) / width, -static_cast<float>(rect.height) / height};
}

GlyphAtlas::GlyphAtlas(std::string name, int glyphSize)
    : name_(std::move(name)), firstSide_(FirstPageSide(glyphSize)) {}

int GlyphAtlas::FirstPageSide(int glyphSize) {
    // Size 16 makes a cell of 19 pixels and wants 4 * 19 + 1 = 77, which rounds up to 128. Size
    // 200 wants 813 and is cut to 512 before the rounding, so the power of two cannot pass the
    // largest side.
    const int cell = std::max(glyphSize, 1) + 2 * kFrame + kGutter;
    const auto wanted = static_cast<unsigned>(std::min(4 * cell + kGutter, kMaxPageSide));
    return std::clamp(static_cast<int>(std::bit_ceil(wanted)), kMinPageSide, kMaxPageSide);
}

const std::shared_ptr<Texture2D>& GlyphAtlas::Page(int index) const {
    // The function returns a reference, so the null page needs an object that outlives the call.
    static const std::shared_ptr<Texture2D> none;
    if (index < 0 || index >= PageCount()) return none;
    return pages_[static_cast<size_t>(index)];
}

int GlyphAtlas::NewPage(int width, int height) {
    pages_.push_back(BlankPage(name_ + " #" + std::to_string(pages_.size()), width, height));
    return PageCount() - 1;
}

void GlyphAtlas::Grow() {
    // This refers to the slot in pages_ itself, so everything read from the old page must be
    // copied before the assignment at the end replaces it. The shelves need no update: their
    // pixels keep their coordinates, and the new room lies to their right and below them.
    const std::shared_ptr<Texture2D>& old = pages_[static_cast<size_t>(open_.index)];
    const int side = std::min(old->Width() * 2, kMaxPageSide);
    std::shared_ptr<Texture2D> grown = BlankPage(old->Name(), side, side);
    const size_t rowBytes = static_cast<size_t>(old->Width()) * 4;
    for (int y = 0; y < old->Height(); ++y)
        std::memcpy(grown->Row(y), old->Row(y), rowBytes);
    pages_[static_cast<size_t>(open_.index)] = std::move(grown);
}

bool GlyphAtlas::Place(int cellWidth, int cellHeight, int& x, int& y) {
    const Texture2D& page = *pages_[static_cast<size_t>(open_.index)];
    // The lowest shelf the cell fits, so short glyphs do not use up the rows of tall ones.
    Shelf* best = nullptr;
    for (Shelf& shelf : open_.shelves) {
        if (shelf.height < cellHeight || shelf.x + cellWidth > page.Width()) continue;
        if (best == nullptr || shelf.height < best->height) best = &shelf;
    }
    if (best == nullptr) {
        // Shelves stack downwards with a gutter between them: after a first shelf at row 1 that is
        // 20 high, the next starts at row 22.
        const int top =
            open_.shelves.empty() ? kGutter : open_.shelves.back().y + open_.shelves.back().height + kGutter;
        if (top + cellHeight > page.Height() || kGutter + cellWidth > page.Width()) return false;
        open_.shelves.push_back({top, cellHeight, kGutter});
        best = &open_.shelves.back();
    }
    x = best->x;
    y = best->y;
    best->x += cellWidth + kGutter;
    return true;
}

GlyphAtlas::Slot GlyphAtlas::Add(int width, int height, std::span<const uint8_t> coverage) {
    if (width <= 0 || height <= 0 ||
        coverage.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        return {};
    const int cellWidth = width + 2 * kFrame;
    const int cellHeight = height + 2 * kFrame;
    int index = -1;
    int x = 0;
    int y = 0;
    // A page made or grown by this call has not been drawn yet.
    bool fresh = false;
    // A glyph 508 pixels wide makes a 510 cell and still fits beside its gutters; one of 509 gets
    // its own page of exactly the cell's size, with the cell at (0, 0).
    if (cellWidth + 2 * kGutter > kMaxPageSide || cellHeight + 2 * kGutter > kMaxPageSide) {
        index = NewPage(cellWidth, cellHeight);
        fresh = true;
    } else {
        if (open_.index < 0) {
            open_ = {NewPage(firstSide_, firstSide_), {}};
            fresh = true;
        }
        // Ends: an empty page of the largest side holds any cell that passed the test above.
        while (!Place(cellWidth, cellHeight, x, y)) {
            if (pages_[static_cast<size_t>(open_.index)]->Width() < kMaxPageSide) {
                Grow();
            } else {
                // The full page stays in pages_ for the glyphs it holds, but with its shelves gone
                // nothing more is packed into it.
                open_ = {NewPage(kMaxPageSide, kMaxPageSide), {}};
            }
            fresh = true;
        }
        index = open_.index;
    }

    Texture2D& page = *pages_[static_cast<size_t>(index)];
    // Rows and columns run one past the bitmap on each side, and the clamp repeats the nearest
    // edge pixel there, which draws the frame.
    for (int row = -kFrame; row < height + kFrame; ++row) {
        const uint8_t* source = coverage.data() + static_cast<size_t>(std::clamp(row, 0, height - 1)) * width;
        uint8_t* target = page.Row(y + kFrame + row) + static_cast<size_t>(x) * 4;
        for (int column = -kFrame; column < width + kFrame; ++column, target += 4)
            target[3] = source[std::clamp(column, 0, width - 1)];
    }
    if (!fresh) page.MarkChanged();
    // The rectangle leaves the frame out: a cell placed at (1, 1) reports its glyph at (2, 2).
    return {index, {x + kFrame, y + kFrame, width, height}};
}

}  // namespace engine

/*
 * Turns characters into cached glyph bitmaps, advances, kerning and line metrics through FreeType.
 * A request is clamped to the size range, looked up by character, size and style, and on a miss
 * loaded into the face's single glyph slot, then measured and, if wanted, rendered into an atlas.
 * The slot and the current pixel size are shared state of the face, so size, load, measure and
 * render must follow in that order with no other load between. FontFace puts a fallback chain on
 * top, choosing a font per character.
 */
#include "engine/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The library is shared by every face and outlives the last of them (each face holds it).
std::shared_ptr<FT_LibraryRec_> SharedLibrary() {
    // Initialised once on first use; a failed start is kept as a null pointer and not tried again.
    static std::shared_ptr<FT_LibraryRec_> library = [] {
        FT_Library raw = nullptr;
        if (FT_Init_FreeType(&raw) != 0) {
            Log::Error("Font: FreeType could not start; text draws without glyphs");
            return std::shared_ptr<FT_LibraryRec_>();
        }
        return std::shared_ptr<FT_LibraryRec_>(raw, [](FT_Library l) { FT_Done_FreeType(l); });
    }();
    return library;
}

int ClampSize(int pixelSize) {
    return std::clamp(pixelSize, Font::kMinPixelSize, Font::kMaxPixelSize);
}

// 26.6 fixed point to whole pixels, rounded to nearest.
int ToPixels(FT_Pos value) {
    // A pixel is 64 units and 32 is half of one: 90 (about 1.4 px) gives 122 >> 6 = 1, while 96
    // (1.5 px) gives 128 >> 6 = 2.
    return static_cast<int>((value + 32) >> 6);
}

// How much wider (in 26.6) a bold outline grows: about a pixel at 24 px.
FT_Pos BoldStrength(int pixelSize) {
    // At 48 px this is 128 units, two pixels. The floor of 16, a quarter pixel, takes over below 6
    // px.
    return std::max<FT_Pos>(16, static_cast<FT_Pos>(pixelSize) * 64 / 24);
}

// Unicode code points fit in the low 21 bits; the size starts at bit 21 and has 19 bits before the
// bold flag at bit 40. The size must be clamped first, or different requests could share a key.
uint64_t GlyphKey(char32_t codePoint, int pixelSize, bool bold, bool italic) {
    return static_cast<uint64_t>(codePoint) | (static_cast<uint64_t>(pixelSize) << 21) |
           (static_cast<uint64_t>(bold) << 40) | (static_cast<uint64_t>(italic) << 41);
}

// The size has the low 16 bits to itself, below the two style flags.
uint32_t AtlasKey(int pixelSize, bool bold, bool italic) {
    return static_cast<uint32_t>(pixelSize) | (static_cast<uint32_t>(bold) << 16) |
           (static_cast<uint32_t>(italic) << 17);
}

// Advances the pen but has no page or pixels set.
Glyph EmptyGlyph(int advance) {
    Glyph glyph;
    glyph.advance = advance;
    return glyph;
}

// Reads a rendered FreeType bitmap as one coverage byte per pixel, rows from the top; false when it
// has no pixels or a pixel mode we do not draw.
bool ReadCoverage(const FT_Bitmap& bitmap, std::vector<uint8_t>& coverage) {
    const int width = static_cast<int>(bitmap.width);
    const int rows = static_cast<int>(bitmap.rows);
    if (width <= 0 || rows <= 0 || bitmap.buffer == nullptr) return false;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return false;
    // The rows are packed without padding, whatever the pitch of the source; the caller's buffer
    // is reused from glyph to glyph.
    coverage.resize(static_cast<size_t>(width) * static_cast<size_t>(rows));
    const int pitch = bitmap.pitch;
    const int grays = bitmap.num_grays > 1 ? bitmap.num_grays : 256;
    // With 3 rows stored bottom-up, y = 0 reads stored row 2, so the output runs from the top
    // either way.
    for (int y = 0; y < rows; ++y) {
        // A negative pitch stores the rows bottom-up.
        const unsigned char* source = pitch >= 0
                                          ? bitmap.buffer + static_cast<ptrdiff_t>(y) * pitch
                                          : bitmap.buffer + static_cast<ptrdiff_t>(rows - 1 - y) * -pitch;
        uint8_t* target = coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x) {
            int value;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                // One bit per pixel, highest bit first: x = 10 is in byte 1 under mask 0x80 >> 2 =
                // 0x20.
                value = (source[x >> 3] & (0x80 >> (x & 7))) != 0 ? 255 : 0;
            } else {
                // Spreads fewer gray levels over 0..255: with 5 levels, level 2 becomes 2 * 255 /
                // 4 = 127.
                value = grays == 256 ? source[x] : source[x] * 255 / (grays - 1);
            }
            target[x] = static_cast<uint8_t>(value);
        }
    }
    return true;
}

}  // namespace

// Gives null, never a half-built font, when the library or the face fails to open. On success the
// new Font owns the face and shares the library.
std::shared_ptr<Font> Font::Open(const std::string& path, int faceIndex) {
    std::shared_ptr<FT_LibraryRec_> library = SharedLibrary();
    if (!library) return nullptr;
    FT_Face face = nullptr;
    const FT_Error error = FT_New_Face(library.get(), path.c_str(), faceIndex, &face);
    if (error != 0 || face == nullptr) {
        Log::Warning("Font: cannot open '" + path + "' (face " + std::to_string(faceIndex) +
                     "): FreeType error " + std::to_string(error));
        return nullptr;
    }
    return std::shared_ptr<Font>(new Font(std::move(library), face, path, faceIndex));
}

Font::Font(std::shared_ptr<FT_LibraryRec_> library, FT_FaceRec_* face, std::string path, int faceIndex)
    : library_(std::move(library)), face_(face), path_(std::move(path)), faceIndex_(faceIndex) {
    if (face_->family_name != nullptr) familyName_ = face_->family_name;
    // GlyphIndex passes Unicode code points, so the face has to look them up in its Unicode table.
    FT_Select_Charmap(face_, FT_ENCODING_UNICODE);
}

// The destructor body runs before the members are released, so library_ still keeps FreeType alive
// while the face is closed.
Font::~Font() {
    if (face_ != nullptr) FT_Done_Face(face_);
}

// Index 0 means the font lacks the character. It is cached as well, so walking a fallback chain
// does not query FreeType again for known gaps. Indices do not depend on size, so one table serves
// them all.
unsigned Font::GlyphIndex(char32_t codePoint) {
    auto found = glyphIndices_.find(codePoint);
    if (found != glyphIndices_.end()) return found->second;
    const unsigned index = FT_Get_Char_Index(face_, codePoint);
    glyphIndices_.emplace(codePoint, index);
    return index;
}

bool Font::HasGlyph(char32_t codePoint) {
    return GlyphIndex(codePoint) != 0;
}

// Remembers the face's size to skip repeated calls. A failure stores 0 in place of the old size,
// so a later request for that size goes to FreeType again.
bool Font::SetPixelSize(int pixelSize) {
    if (currentSize_ == pixelSize) return true;
    if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        currentSize_ = 0;
        return false;
    }
    currentSize_ = pixelSize;
    return true;
}

// Leaves the glyph in the face's slot, where the next load overwrites it. A missing character has
// index 0 and loads the font's own missing-glyph shape. Embedded bitmaps are ignored because only
// outlines can be thickened and slanted; a glyph in another format is accepted unstyled.
bool Font::LoadOutline(char32_t codePoint, int pixelSize, bool bold, bool italic) {
    const unsigned index = GlyphIndex(codePoint);
    if (!SetPixelSize(pixelSize)) return false;
    if (FT_Load_Glyph(face_, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return false;
    FT_GlyphSlot slot = face_->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return true;
    if (bold) FT_Outline_Embolden(&slot->outline, BoldStrength(pixelSize));
    if (italic) {
        // A slant of about 12 degrees: x += 0.21 y.
        FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
        // The matrix is 16.16 fixed point: 0x10000 is 1 and 0x366A is 13930 / 65536, about 0.2126.
        FT_Outline_Transform(&slot->outline, &shear);
    }
    return true;
}

// Thickening the outline leaves the slot's advance alone, so the same strength is added here. At
// 24 px an advance of 768 units becomes 768 + 64 = 832, or 13 pixels. The slant adds nothing.
int Font::SlotAdvance(int pixelSize, bool bold) const {
    FT_Pos advance = face_->glyph->advance.x;
    if (bold && face_->glyph->format == FT_GLYPH_FORMAT_OUTLINE) advance += BoldStrength(pixelSize);
    return ToPixels(advance);
}

// One entry serves measuring and drawing. Advance creates it with the width only; the first
// GetGlyph finds it unrendered, loads the glyph again and fills in the pixels.
Font::Entry& Font::EntryFor(char32_t codePoint, int pixelSize, bool bold, bool italic, bool render) {
    // Clamped before the key is built, so sizes outside the range share the entry of the nearest
    // limit.
    pixelSize = ClampSize(pixelSize);
    auto [it, inserted] = glyphs_.try_emplace(GlyphKey(codePoint, pixelSize, bold, italic));
    Entry& entry = it->second;
    if (!inserted && (entry.rendered || !render)) return entry;

    if (!LoadOutline(codePoint, pixelSize, bold, italic)) {
        // A glyph FreeType cannot load still takes room, like the glyphs of a missing font.
        entry.advance = pixelSize;
        entry.glyph = EmptyGlyph(pixelSize);
        // Marked as rendered so the failing load is not repeated on each request.
        entry.rendered = true;
        return entry;
    }
    entry.advance = SlotAdvance(pixelSize, bold);
    entry.glyph.advance = entry.advance;
    if (!render) return entry;

    // Set before rendering is tried: a space has no pixels and leaves below with just its advance,
    // and must not be rendered again each time.
    entry.rendered = true;
    FT_GlyphSlot slot = face_->glyph;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return entry;
    if (!ReadCoverage(slot->bitmap, coverage_)) return entry;
    const int width = static_cast<int>(slot->bitmap.width);
    const int height = static_cast<int>(slot->bitmap.rows);
    GlyphAtlas& atlas = AtlasFor(pixelSize, bold, italic);
    const GlyphAtlas::Slot placed = atlas.Add(width, height, coverage_);
    // The atlas and page number are kept beside the glyph so GetGlyph can ask for the page's
    // present texture later.
    entry.atlas = &atlas;
    entry.page = placed.page;
    entry.glyph.page = atlas.Page(placed.page);
    entry.glyph.pageRect = placed.rect;
    entry.glyph.width = width;
    entry.glyph.height = height;
    // Offsets from the pen position on the baseline to the bitmap's left and top edges, the top
    // counted upward.
    entry.glyph.bearingX = slot->bitmap_left;
    entry.glyph.bearingY = slot->bitmap_top;
    return entry;
}

// Each combination of size and style has its own atlas, created at its first rendered glyph.
GlyphAtlas& Font::AtlasFor(int pixelSize, bool bold, bool italic) {
    const uint32_t key = AtlasKey(pixelSize, bold, italic);
    auto found = atlases_.find(key);
    if (found != atlases_.end()) return found->second;
    std::string name = "glyphs " + familyName_ + " " + std::to_string(pixelSize) + "px";
    if (bold) name += " bold";
    if (italic) name += " italic";
    return atlases_.try_emplace(key, std::move(name), pixelSize).first->second;
}

const Glyph& Font::GetGlyph(char32_t codePoint, int pixelSize, bool bold, bool italic) {
    Entry& entry = EntryFor(codePoint, pixelSize, bold, italic, true);
    if (entry.atlas != nullptr) {
        const std::shared_ptr<Texture2D>& current = entry.atlas->Page(entry.page);
        // The atlas may now hold another texture for this page than when the glyph was stored, so
        // the cached pointer is brought up to date before it is handed out.
        if (entry.glyph.page != current) entry.glyph.page = current;
    }
    return entry.glyph;
}

// Measuring does not render, so laying out text takes no atlas space.
int Font::Advance(char32_t codePoint, int pixelSize, bool bold, bool italic) {
    return EntryFor(codePoint, pixelSize, bold, italic, false).advance;
}

bool Font::HasKerning() const {
    return FT_HAS_KERNING(face_);
}

int Font::Kerning(char32_t left, char32_t right, int pixelSize) {
    if (!HasKerning()) return 0;
    const unsigned leftIndex = GlyphIndex(left);
    const unsigned rightIndex = GlyphIndex(right);
    if (leftIndex == 0 || rightIndex == 0) return 0;
    // FreeType scales kerning to the face's current size, so the size must be set before the
    // query.
    if (!SetPixelSize(ClampSize(pixelSize))) return 0;
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(face_, leftIndex, rightIndex, FT_KERNING_DEFAULT, &delta) != 0) return 0;
    return ToPixels(delta.x);
}

FontMetrics Font::Metrics(int pixelSize) {
    pixelSize = ClampSize(pixelSize);
    if (!SetPixelSize(pixelSize)) {
        const int ascender = (pixelSize * 4 + 2) / 5;
        return {ascender, ascender - pixelSize, pixelSize};
    }
    const FT_Size_Metrics& metrics = face_->size->metrics;
    FontMetrics result{ToPixels(metrics.ascender), ToPixels(metrics.descender), ToPixels(metrics.height)};
    // Descenders are zero or negative here. The line is then made tall enough for both parts: 19
    // and -5 with a height of 22 become 24, so neighbouring lines do not overlap.
    result.descender = std::min(result.descender, 0);
    result.lineHeight = std::max(result.lineHeight, result.ascender - result.descender);
    return result;
}

// Both maps must go together, since the glyph entries point into the atlases. Character indices
// stay, as they depend only on the face.
void Font::ClearCache() {
    glyphs_.clear();
    atlases_.clear();
}

FontFace::FontFace(std::shared_ptr<Font> font) {
    if (font) fonts_.push_back(std::move(font));
}

// Null fonts are dropped and the order kept, so the other methods can use each stored font without
// a check.
FontFace::FontFace(std::vector<std::shared_ptr<Font>> chain) {
    for (auto& font : chain)
        if (font) fonts_.push_back(std::move(font));
}

// The first font with the character wins. If none has it, the first font is used and draws its
// missing-glyph shape; null means an empty chain.
Font* FontFace::FontFor(char32_t codePoint) const {
    for (const auto& font : fonts_)
        if (font->HasGlyph(codePoint)) return font.get();
    return fonts_.empty() ? nullptr : fonts_.front().get();
}

Glyph FontFace::GetGlyph(char32_t codePoint, int pixelSize, bool bold, bool italic) const {
    Font* font = FontFor(codePoint);
    if (font == nullptr) return EmptyGlyph(ClampSize(pixelSize));
    return font->GetGlyph(codePoint, pixelSize, bold, italic);
}

int FontFace::Advance(char32_t codePoint, int pixelSize, bool bold, bool italic) const {
    Font* font = FontFor(codePoint);
    if (font == nullptr) return ClampSize(pixelSize);
    return font->Advance(codePoint, pixelSize, bold, italic);
}

// Kerning pairs exist only within one font, so neighbours drawn from different fonts get none.
int FontFace::Kerning(char32_t left, char32_t right, int pixelSize) const {
    Font* font = FontFor(left);
    if (font == nullptr || font != FontFor(right)) return 0;
    return font->Kerning(left, right, pixelSize);
}

// Taken from the first font alone, so line height does not shift when a fallback font supplies a
// character. An empty chain uses the same four-fifths split as Font::Metrics.
FontMetrics FontFace::Metrics(int pixelSize) const {
    if (!fonts_.empty()) return fonts_.front()->Metrics(pixelSize);
    pixelSize = ClampSize(pixelSize);
    const int ascender = (pixelSize * 4 + 2) / 5;
    return {ascender, ascender - pixelSize, pixelSize};
}

}  // namespace engine

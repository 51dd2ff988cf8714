#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/text/GlyphAtlas.h"

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace engine {

// One rasterized glyph at one pixel size. The pen sits on the baseline: the bitmap's left edge is
// `bearingX` right of the pen and its top row `bearingY` above the baseline; the pen then moves by
// `advance`. The bitmap is white (RGB = 255) with the coverage in alpha, so it tints like any sprite.
// It lies at `pageRect` (width x height pixels) of an atlas page that the other glyphs of its font,
// size and style share; the page is null for glyphs that draw nothing (spaces).
struct Glyph {
    int width = 0;
    int height = 0;
    int bearingX = 0;
    int bearingY = 0;
    int advance = 0;
    std::shared_ptr<const Texture2D> page;
    PixelRect pageRect;
};

// Vertical metrics of a face at a pixel size: the ascender above the baseline (positive), the
// descender below it (zero or negative) and the distance from one baseline to the next.
struct FontMetrics {
    int ascender = 0;
    int descender = 0;
    int lineHeight = 0;
};

// One FreeType face (a font file, or one face of a collection) with its glyph cache per
// (code point, pixel size, bold, italic) and a glyph atlas per (pixel size, bold, italic). Bold is the
// outline emboldened, italic a synthetic slant. Main thread only: the face and its caches are not
// guarded.
class Font {
public:
    // Sizes are clamped to this range so that no text can ask for an unbounded bitmap.
    static constexpr int kMinPixelSize = 1;
    static constexpr int kMaxPixelSize = 512;

    // Opens a face of a font file; nullptr and one log line naming the file when it cannot be read.
    static std::shared_ptr<Font> Open(const std::string& path, int faceIndex = 0);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Path() const { return path_; }
    int FaceIndex() const { return faceIndex_; }
    // The family name the face itself declares ("DejaVu Sans").
    const std::string& FamilyName() const { return familyName_; }

    bool HasGlyph(char32_t codePoint);
    // The glyph of the code point (the face's missing-glyph box when it has none).
    const Glyph& GetGlyph(char32_t codePoint, int pixelSize, bool bold = false, bool italic = false);
    // The advance alone, without rasterizing; always equal to GetGlyph(...).advance.
    int Advance(char32_t codePoint, int pixelSize, bool bold = false, bool italic = false);
    bool HasKerning() const;
    // Pixels to add between the two glyphs (usually zero or negative); zero without kerning data.
    int Kerning(char32_t left, char32_t right, int pixelSize);
    FontMetrics Metrics(int pixelSize);

    // Drops every cached glyph and the atlases; pages already handed out stay valid.
    void ClearCache();
    size_t CachedGlyphCount() const { return glyphs_.size(); }

private:
    struct Entry {
        int advance = 0;
        bool rendered = false;
        Glyph glyph;
        // Where the bitmap went: the glyph's page is refreshed from here, as the page may have grown.
        GlyphAtlas* atlas = nullptr;
        int page = -1;
    };

    Font(std::shared_ptr<FT_LibraryRec_> library, FT_FaceRec_* face, std::string path, int faceIndex);

    unsigned GlyphIndex(char32_t codePoint);
    bool SetPixelSize(int pixelSize);
    // Loads the outline into the face's slot with bold and italic applied; false when it fails.
    bool LoadOutline(char32_t codePoint, int pixelSize, bool bold, bool italic);
    int SlotAdvance(int pixelSize, bool bold) const;
    Entry& EntryFor(char32_t codePoint, int pixelSize, bool bold, bool italic, bool render);
    GlyphAtlas& AtlasFor(int pixelSize, bool bold, bool italic);

    std::shared_ptr<FT_LibraryRec_> library_;
    FT_FaceRec_* face_ = nullptr;
    std::string path_;
    int faceIndex_ = 0;
    std::string familyName_;
    int currentSize_ = 0;
    std::unordered_map<uint64_t, Entry> glyphs_;
    std::unordered_map<char32_t, unsigned> glyphIndices_;
    // Entries point into this map; its nodes never move and it is only cleared together with them.
    std::unordered_map<uint32_t, GlyphAtlas> atlases_;
    std::vector<uint8_t> coverage_;
};

// A chain of fonts that act as one: each code point comes from the first font that has it, so a
// Chinese face can lean on a Latin one for what it lacks. Line metrics are the first font's. An empty
// chain still lays text out: every glyph is empty and advances by the pixel size.
class FontFace {
public:
    FontFace() = default;
    explicit FontFace(std::shared_ptr<Font> font);
    explicit FontFace(std::vector<std::shared_ptr<Font>> chain);

    const std::vector<std::shared_ptr<Font>>& Fonts() const { return fonts_; }
    bool Empty() const { return fonts_.empty(); }

    // The first font that has the code point; the first font when none has it; null when empty.
    Font* FontFor(char32_t codePoint) const;
    Glyph GetGlyph(char32_t codePoint, int pixelSize, bool bold = false, bool italic = false) const;
    int Advance(char32_t codePoint, int pixelSize, bool bold = false, bool italic = false) const;
    // Kerning applies only between two glyphs of the same font.
    int Kerning(char32_t left, char32_t right, int pixelSize) const;
    FontMetrics Metrics(int pixelSize) const;

private:
    std::vector<std::shared_ptr<Font>> fonts_;
};

}  // namespace engine

/*
 * Draws each label of a font into its own cell of a one-row atlas when a bundle loads, then cuts a
 * sprite per glyph down to the columns that hold ink. The finished font goes into a process-wide
 * map, where text finds it by name. Drawing a line measures it first, because the alignment needs
 * the full width, and then emits one quad per known character. Measuring and drawing skip unknown
 * characters alike, so the two agree on the width.
 */
#include "engine/ui/BitmapFont.h"

#include <algorithm>
#include <map>

#include "engine/content/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/render/ShapeSprite.h"
#include "engine/scene/JsonFields.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// The map shares ownership of the fonts. Its transparent comparator lets a string_view be looked
// up without building a std::string.
std::map<std::string, std::shared_ptr<BitmapFont>, std::less<>>& Fonts() {
    static std::map<std::string, std::shared_ptr<BitmapFont>, std::less<>> fonts;
    return fonts;
}

// Straight-alpha "over" of the source's pixels onto the target at (dx, dy).
void Over(Texture2D& target, const Texture2D& source, int32_t dx, int32_t dy) {
    // Pixels that land outside the target are skipped, so offsets may be negative, as they are
    // when the rim is stamped.
    for (int32_t y = 0; y < source.Height(); ++y) {
        const int32_t ty = y + dy;
        if (ty < 0 || ty >= target.Height()) continue;
        const uint8_t* from = source.Row(y);
        uint8_t* to = target.Row(ty);
        for (int32_t x = 0; x < source.Width(); ++x) {
            const int32_t tx = x + dx;
            if (tx < 0 || tx >= target.Width()) continue;
            const uint8_t* s = from + x * 4;
            uint8_t* d = to + tx * 4;
            const float sa = static_cast<float>(s[3]) / 255.0f;
            // A clear source pixel leaves the target as it is. Skipping it also keeps oa above
            // zero for the division below.
            if (sa <= 0.0f) continue;
            const float da = static_cast<float>(d[3]) / 255.0f;
            const float oa = sa + da * (1.0f - sa);
            // Each colour is weighted by its alpha and divided by the combined alpha, since the
            // result is stored unmultiplied. White at alpha 51 (sa 0.2) over opaque black gives oa
            // 1 and a channel of about 51.
            for (int c = 0; c < 3; ++c) {
                const float v =
                    (static_cast<float>(s[c]) * sa + static_cast<float>(d[c]) * da * (1.0f - sa)) / oa;
                d[c] = static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
            }
            d[3] = static_cast<uint8_t>(std::clamp(oa * 255.0f, 0.0f, 255.0f));
        }
    }
}

// The label alone on a clear cell.
std::shared_ptr<Sprite> LabelCell(char label, int32_t width, int32_t height, const Color& color,
                                  int32_t size) {
    // Fill and outline are fully transparent, so the label's own pixels are the only ones with
    // alpha. Over and InkColumns rely on that to tell ink from background.
    ShapeSpec cell;
    cell.name = std::string("glyph_") + label;
    cell.shape = "rect";
    cell.width = width;
    cell.height = height;
    cell.fill = Color{0.0f, 0.0f, 0.0f, 0.0f};
    cell.outline = Color{0.0f, 0.0f, 0.0f, 0.0f};
    cell.outlineWidth = 0.0f;
    cell.label = std::string(1, label);
    cell.labelColor = color;
    cell.labelSize = size;
    return MakeShapeSprite(cell);
}

// The columns that hold anything of the cell at `x0`, widened by `pad`; the whole cell when it is clear.
std::pair<int32_t, int32_t> InkColumns(const Texture2D& atlas, int32_t x0, int32_t width, int32_t pad) {
    // These starting values mean "nothing found": a cell without ink leaves last below first.
    int32_t first = width;
    int32_t last = -1;
    for (int32_t y = 0; y < atlas.Height(); ++y) {
        const uint8_t* row = atlas.Row(y);
        for (int32_t x = 0; x < width; ++x) {
            if (row[(x0 + x) * 4 + 3] == 0) continue;
            first = std::min(first, x);
            last = std::max(last, x);
        }
    }
    if (last < first) return {0, width};
    // The range is half-open. In a cell 48 wide with ink in columns 10 to 20, a pad of 1 gives {9,
    // 22}, 13 columns. Clamping keeps it from reaching into the neighbouring cell.
    return {std::max(0, first - pad), std::min(width, last + 1 + pad)};
}

}  // namespace

void BitmapFont::AddGlyph(char character, std::shared_ptr<Sprite> sprite, float advance) {
    // Going through unsigned char keeps bytes above 127 from turning into negative indices; the
    // bounds check then drops them. Adding a character again replaces its glyph.
    const auto index = static_cast<unsigned char>(character);
    if (index >= glyphs_.size()) return;
    glyphs_[index] = Glyph{std::move(sprite), advance};
}

const BitmapFont::Glyph* BitmapFont::Find(char character) const {
    const auto index = static_cast<unsigned char>(character);
    // A slot without a sprite counts as a missing character.
    if (index >= glyphs_.size() || !glyphs_[index].sprite) return nullptr;
    return &glyphs_[index];
}

float BitmapFont::Measure(std::string_view text, float size) const {
    if (lineHeight_ <= 0.0f) return 0.0f;
    float pixels = 0.0f;
    for (char c : text) {
        if (const Glyph* glyph = Find(c)) pixels += glyph->advance;
    }
    // Advances are in atlas pixels, so they scale by size over line height. With a line height of
    // 64, advances of 20 and 30 at size 32 measure 25.
    return pixels * size / lineHeight_;
}

void BitmapFont::Populate(std::vector<UiQuad>& quads, std::string_view text, const Rect& rect, float size,
                          TextAnchor alignment, const Color& color) const {
    if (lineHeight_ <= 0.0f || size <= 0.0f) return;
    const float scale = size / lineHeight_;
    const float width = Measure(text, size);
    // Relies on TextAnchor running in rows of three from upper left: 4 gives column 1 and row 1,
    // the middle centre.
    const auto anchor = static_cast<int32_t>(alignment);
    const int32_t column = anchor % 3;  // left, centre, right
    const int32_t row = anchor / 3;     // upper, middle, lower
    float x = rect.x + (column == 0 ? 0.0f : column == 1 ? (rect.width - width) * 0.5f : rect.width - width);
    // y grows upward here, so lower text starts at rect.y and upper text ends at the rect's top
    // edge. Nothing is clipped: a line wider than the rect runs past it.
    const float y = rect.y + (row == 2 ? 0.0f : row == 1 ? (rect.height - size) * 0.5f : rect.height - size);
    for (char c : text) {
        const Glyph* glyph = Find(c);
        if (glyph == nullptr) continue;
        const Texture2D& atlas = *glyph->sprite->Texture();
        const Rect& sr = glyph->sprite->TextureRect();
        const auto tw = static_cast<float>(atlas.Width());
        const auto th = static_cast<float>(atlas.Height());
        const float w = sr.width * scale;
        const float h = sr.height * scale;
        UiQuad quad;
        // Corners run bottom left, top left, top right, bottom right, and the uvs must follow the
        // same order. The low corners take vBottom because v grows down the atlas while y grows
        // up.
        quad.corners[0] = {x, y};
        quad.corners[1] = {x, y + h};
        quad.corners[2] = {x + w, y + h};
        quad.corners[3] = {x + w, y};
        const float u0 = sr.x / tw;
        const float u1 = (sr.x + sr.width) / tw;
        const float vTop = sr.y / th;
        const float vBottom = (sr.y + sr.height) / th;
        quad.uvs[0] = {u0, vBottom};
        quad.uvs[1] = {u0, vTop};
        quad.uvs[2] = {u1, vTop};
        quad.uvs[3] = {u1, vBottom};
        quad.texture = glyph->sprite->Texture();
        quad.color = color;
        quads.push_back(std::move(quad));
        x += glyph->advance * scale;
    }
}

void BitmapFont::Register(std::shared_ptr<BitmapFont> font) {
    if (!font) return;
    const std::string name = font->Name();
    // A font replaced here loses the map's share of ownership, so a raw pointer got earlier from
    // Named lasts only while something else holds that font.
    Fonts()[name] = std::move(font);
}

const BitmapFont* BitmapFont::Named(std::string_view name) {
    if (name.empty()) return nullptr;
    const auto& fonts = Fonts();
    const auto it = fonts.find(name);
    return it == fonts.end() ? nullptr : it->second.get();
}

std::vector<std::shared_ptr<Asset>> LoadBitmapFontAsset(const AssetLoadContext& context) {
    const nlohmann::json& entry = context.info->entry;
    const LoadContext where{context.folder + "/bundle.json", context.info->name};
    std::string glyphs;
    std::string labels;
    int32_t cellWidth = 48;
    int32_t cellHeight = 64;
    int32_t labelSize = 56;
    float outlineWidth = 3.0f;
    Color fill = Color::White();
    Color outline = Color::Black();
    ReadField(entry, "glyphs", glyphs, where);
    ReadField(entry, "labels", labels, where);
    ReadField(entry, "cellWidth", cellWidth, where);
    ReadField(entry, "cellHeight", cellHeight, where);
    ReadField(entry, "labelSize", labelSize, where);
    ReadField(entry, "outlineWidth", outlineWidth, where);
    ReadField(entry, "fill", fill, where);
    ReadField(entry, "outline", outline, where);
    const std::string& name = context.info->name;
    // Sizes are checked before any texture is made, and a failing entry returns no assets and
    // registers nothing.
    const auto inRange = [](int32_t v) { return v >= 1 && v <= 512; };
    if (glyphs.empty() || !inRange(cellWidth) || !inRange(cellHeight) || !inRange(labelSize)) {
        Log::Warning(where.file + ": bitmap font '" + name +
                     "' needs \"glyphs\" and cell and label sizes of 1 to 512; left out");
        return {};
    }
    if (labels.size() != glyphs.size()) {
        Log::Warning(where.file + ": bitmap font '" + name + "' has " + std::to_string(glyphs.size()) +
                     " glyphs and " + std::to_string(labels.size()) +
                     " labels; the glyphs without a label are left out");
    }
    // Glyphs and labels pair up by index, so the shorter string decides how many cells there are.
    const size_t count = std::min(glyphs.size(), labels.size());
    auto atlas = std::make_shared<Texture2D>(name, cellWidth * static_cast<int32_t>(count), cellHeight);
    // The width is cut to whole pixels, so 3.9 gives a rim of 3, and a negative width gives none.
    const auto rim = static_cast<int32_t>(std::max(0.0f, outlineWidth));
    for (size_t i = 0; i < count; ++i) {
        const int32_t x0 = cellWidth * static_cast<int32_t>(i);
        // Each glyph is composed in a cell of its own, so a rim that reaches the edge is cut there
        // instead of spilling into the next glyph.
        Texture2D cell("cell", cellWidth, cellHeight);
        if (rim > 0 && outline.a > 0.0f) {
            const std::shared_ptr<Sprite> back =
                LabelCell(labels[i], cellWidth, cellHeight, outline, labelSize);
            for (int32_t dy = -rim; dy <= rim; ++dy) {
                for (int32_t dx = -rim; dx <= rim; ++dx) {
                    // Stamping the label at every offset within a disc thickens it evenly into the
                    // rim. For a rim of 3 that is 29 of the 49 offsets: (3, 0) is in, (3, 1) is
                    // out.
                    if (dx * dx + dy * dy <= rim * rim) Over(cell, *back->Texture(), dx, dy);
                }
            }
        }
        // The fill goes on after the rim so that it covers the middle of the stamps.
        Over(cell, *LabelCell(labels[i], cellWidth, cellHeight, fill, labelSize)->Texture(), 0, 0);
        Over(*atlas, cell, x0, 0);
    }
    auto font = std::make_shared<BitmapFont>(name, static_cast<float>(cellHeight));
    std::vector<std::shared_ptr<Asset>> assets{atlas};
    for (size_t i = 0; i < count; ++i) {
        const int32_t x0 = cellWidth * static_cast<int32_t>(i);
        // Measured on the finished atlas, so the columns include the rim as well as the label.
        const auto [first, last] = InkColumns(*atlas, x0, cellWidth, 1);
        // Sprites are trimmed sideways only. Keeping the full cell height leaves the labels at
        // their common vertical position in the line.
        auto sprite =
            std::make_shared<Sprite>(name + "_" + glyphs[i], atlas,
                                     Rect{static_cast<float>(x0 + first), 0.0f,
                                          static_cast<float>(last - first), static_cast<float>(cellHeight)});
        // The advance equals the trimmed width, so neighbouring quads touch without overlapping.
        font->AddGlyph(glyphs[i], sprite, static_cast<float>(last - first));
        assets.push_back(std::move(sprite));
    }
    BitmapFont::Register(font);
    assets.push_back(font);
    return assets;
}

}  // namespace engine

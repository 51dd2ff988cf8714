#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/render/Texture.h"
#include "engine/text/TextLayout.h"

namespace engine {

struct AssetLoadContext;
struct UiQuad;

// A font of pictures: each character it knows draws one sprite of the font's glyph atlas, scaled so
// that a line is the text's font size tall. The floating numbers of a battle write letters that stand
// for digits ("PQR" for 012 in the damage font), so a glyph is looked up by the character written, not
// by the one it shows. Characters are single bytes; one the font lacks draws nothing and takes no room.
//
// A Text whose "font" names a loaded bitmap font draws from it instead of a face of the machine; both
// back ends then draw the same textured quads as any sprite.
class BitmapFont final : public Asset {
public:
    struct Glyph {
        std::shared_ptr<Sprite> sprite;
        // Pixels of the atlas the pen moves on after the glyph.
        float advance = 0.0f;
    };

    BitmapFont(std::string name, float lineHeight) : Asset(std::move(name)), lineHeight_(lineHeight) {}

    void AddGlyph(char character, std::shared_ptr<Sprite> sprite, float advance);
    // Null for a character the font lacks.
    const Glyph* Find(char character) const;
    // Atlas pixels of one line.
    float LineHeight() const { return lineHeight_; }

    // Width of the text drawn `size` units tall.
    float Measure(std::string_view text, float size) const;
    // Appends the quads of one line of text, `size` units tall, placed in `rect` by the alignment and
    // tinted by the colour.
    void Populate(std::vector<UiQuad>& quads, std::string_view text, const Rect& rect, float size,
                  TextAnchor alignment, const Color& color) const;

    // The fonts texts can name, by asset name; a bundle loading a font registers it, and a later font
    // of the same name takes its place. Null for a name no loaded font has (the empty name included).
    static void Register(std::shared_ptr<BitmapFont> font);
    static const BitmapFont* Named(std::string_view name);

private:
    float lineHeight_;
    std::array<Glyph, 128> glyphs_{};
};

// The bundle loader of "bitmapfont" entries. "glyphs" are the characters written, "labels" what each
// draws (one character each, the same count), drawn into cells of "cellWidth" by "cellHeight" pixels
// in "fill" with a rim of "outline" "outlineWidth" pixels wide, the characters "labelSize" pixels
// tall. Gives the atlas texture, one sprite per glyph (named the font, '_' and the glyph) and the font.
// A glyph without its label, or sizes outside 1..512, are logged with the file and left out.
std::vector<std::shared_ptr<Asset>> LoadBitmapFontAsset(const AssetLoadContext& context);

}  // namespace engine

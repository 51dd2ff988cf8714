#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrap { Wrap, Overflow };
enum class VerticalWrap { Truncate, Overflow };

// How a text is set into its box. A box dimension of zero or less is unbounded: no wrapping at a
// width of zero, no truncation at a height of zero (alignment still measures from the zero-sized box).
struct TextSettings {
    int fontSize = 24;
    Color color;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    float lineSpacing = 1.0f;
    HorizontalWrap horizontal = HorizontalWrap::Wrap;
    VerticalWrap vertical = VerticalWrap::Truncate;
    // Picks the largest size from maxSize down to minSize at which the text fits the box; sizes of
    // <size> spans and quads scale with it in proportion to fontSize.
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    bool bold = false;
    Vector2 extents;  // box width, height
};

// One glyph to draw: a white coverage bitmap, `pageRect` of an atlas page, tinted by `color`. Only
// glyphs that draw something are listed (no spaces).
struct PlacedGlyph {
    Rect rect;  // in the box's space: origin at the box's lower-left, y up
    std::shared_ptr<const Texture2D> page;
    PixelRect pageRect;
    Color color;
};

// The room a <quad> placeholder took; the caller draws its picture there.
struct PlacedQuad {
    Rect rect;
    std::string name;  // <quad name=...>
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    std::vector<PlacedQuad> quads;
    // The widest line without wrapping, and the height of every line as wrapped in the box (before
    // truncation), at fontSizeUsed.
    float preferredWidth = 0.0f;
    float preferredHeight = 0.0f;
    // The lines shown (after truncation).
    int lineCount = 0;
    int fontSizeUsed = 0;
};

// Lays out UTF-8 text with the default face (FontLibrary::Default()). Rich text, when on:
// <color=#RRGGBB>, <color=#RRGGBBAA> or <color=name> ... </color>; <size=N> ... </size>; <b> ... </b>;
// <i> ... </i>; <quad name=X size=N width=W height=H /> (all attributes optional: a room `size` high
// and size * W / H wide). Tags that are unknown, malformed or never closed show as plain text.
// Invalid UTF-8 shows as U+FFFD. Main thread only.
TextLayoutResult LayoutText(std::string_view utf8, const TextSettings& settings);
// The same with a face of the caller's choosing.
TextLayoutResult LayoutText(std::string_view utf8, const TextSettings& settings, const FontFace& face);

}  // namespace engine

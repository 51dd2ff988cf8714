/*
 * Lays out a string and turns the result into textured quads, keeping one cached layout for
 * drawing and one for the preferred size. Both caches are keyed by the box alone, so a change to
 * the text or a layout setting has to drop them, which the setters do through Changed.
 * OnPopulateMesh draws from LayoutFor, while the preferred sizes come from PreferredLayout. A
 * family that names a bitmap font takes a separate path for drawing and measuring and uses neither
 * cache there.
 */
#include "engine/ui/Text.h"

#include <map>

#include "engine/scene/JsonFields.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/BitmapFont.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFields.h"

namespace engine {

namespace {

// Font chains by family: the family first, then the game's default faces for what it lacks.
const FontFace& FaceFor(const std::string& family) {
    // The empty family goes straight to the default face, so the map holds named families only. A
    // chain is built once per family and kept. std::map does not move its nodes, so a reference
    // returned earlier stays valid when more families are added.
    if (family.empty()) return FontLibrary::Default();
    static std::map<std::string, FontFace> faces;
    auto it = faces.find(family);
    if (it == faces.end()) {
        it = faces
                 .emplace(family, FontLibrary::Chain({family, std::string(FontLibrary::kDefaultFamily),
                                                      std::string(FontLibrary::kFallbackFamily)}))
                 .first;
    }
    return it->second;
}

}  // namespace

// The cached layouts are left out on purpose: drawn_ and preferred_ start invalid and the copy
// lays itself out on first use. A new setting has to be added to this list, or copies silently
// take its default.
Text::Text(const Text& other)
    : Graphic(other),
      ILayoutElement(other),
      text_(other.text_),
      fontSize_(other.fontSize_),
      fontStyle_(other.fontStyle_),
      fontFamily_(other.fontFamily_),
      alignment_(other.alignment_),
      richText_(other.richText_),
      lineSpacing_(other.lineSpacing_),
      horizontalOverflow_(other.horizontalOverflow_),
      verticalOverflow_(other.verticalOverflow_),
      bestFit_(other.bestFit_),
      minSize_(other.minSize_),
      maxSize_(other.maxSize_),
      outlineColor_(other.outlineColor_),
      outlineDistance_(other.outlineDistance_) {}

// The cache checks compare only the box, so a layout setting changed without coming through here
// would keep showing the old result until the rect changed size.
void Text::Changed() {
    drawn_.valid = false;
    preferred_.valid = false;
    SetAllDirty();
}

void Text::SetText(std::string text) {
    // An unchanged text keeps both layouts, so a label can be set to the same string every frame
    // without a new layout.
    if (text == text_) return;
    text_ = std::move(text);
    Changed();
}

void Text::SetFontSize(int32_t size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    Changed();
}

// Unlike the text and the size, the style and the layout settings below are not compared first:
// setting the same value again still costs a new layout.
void Text::SetFontStyle(FontStyle style) {
    fontStyle_ = style;
    Changed();
}

void Text::SetFontFamily(std::string family) {
    fontFamily_ = std::move(family);
    Changed();
}

void Text::SetAlignment(TextAnchor alignment) {
    alignment_ = alignment;
    Changed();
}

void Text::SetSupportRichText(bool rich) {
    richText_ = rich;
    Changed();
}

void Text::SetLineSpacing(float spacing) {
    lineSpacing_ = spacing;
    Changed();
}

void Text::SetHorizontalOverflow(HorizontalWrap wrap) {
    horizontalOverflow_ = wrap;
    Changed();
}

void Text::SetVerticalOverflow(VerticalWrap wrap) {
    verticalOverflow_ = wrap;
    Changed();
}

void Text::SetResizeTextForBestFit(bool bestFit) {
    bestFit_ = bestFit;
    Changed();
}

void Text::SetResizeTextMinSize(int32_t size) {
    minSize_ = size;
    Changed();
}

void Text::SetResizeTextMaxSize(int32_t size) {
    maxSize_ = size;
    Changed();
}

void Text::SetOutline(const Color& color, const Vector2& distance) {
    outlineColor_ = color;
    outlineDistance_ = distance;
    // The outline is added to finished quads and moves no glyph, so the vertices are rebuilt but
    // both layouts stay.
    SetVerticesDirty();
}

bool Text::HasOutline() const {
    // One non-zero axis is enough: a distance of (1, 0) with alpha 0.5 draws an outline, while the
    // default transparent colour draws none at any distance.
    return outlineColor_.a > 0.0f && (outlineDistance_.x != 0.0f || outlineDistance_.y != 0.0f);
}

void Text::SetColor(const Color& color) {
    // Glyphs in the plain colour are recoloured when the quads are rebuilt; the layout stays.
    Graphic::SetColor(color);
}

TextSettings Text::Settings(const Vector2& extents, bool allowBestFit) const {
    TextSettings settings;
    settings.fontSize = fontSize_;
    settings.color = GetColor();
    settings.alignment = alignment_;
    settings.richText = richText_;
    settings.lineSpacing = lineSpacing_;
    settings.horizontal = horizontalOverflow_;
    settings.vertical = verticalOverflow_;
    // Best fit needs both the setting and the caller's consent. Drawing allows it; measuring the
    // preferred size does not, so that size follows fontSize_ alone.
    settings.bestFit = allowBestFit && bestFit_;
    settings.minSize = minSize_;
    settings.maxSize = maxSize_;
    settings.bold = fontStyle_ == FontStyle::Bold;
    settings.extents = extents;
    return settings;
}

TextLayoutResult Text::Run(const TextSettings& settings) const {
    return LayoutText(text_, settings, FaceFor(fontFamily_));
}

// Returns a reference into the drawn_ slot, so a later call with another box overwrites what an
// earlier caller holds.
const TextLayoutResult& Text::LayoutFor(const Vector2& extents) const {
    if (!drawn_.valid || drawn_.extents != extents) {
        const TextSettings settings = Settings(extents, true);
        drawn_.result = Run(settings);
        drawn_.extents = extents;
        // Remembered so that OnPopulateMesh can tell plain glyphs from rich-text ones after the
        // colour has changed without a new layout.
        drawn_.color = settings.color;
        drawn_.valid = true;
    }
    return drawn_.result;
}

const TextLayoutResult& Text::PreferredLayout() const {
    // Wrapped to the rect's width, never truncated, at the set size (best fit plays no part).
    const RectTransform* rect = GetRectTransform();
    // With horizontal overflow the width is given as 0, so resizing the rect keeps this cache
    // valid. With wrapping, a new width forces a new layout. The height is 0 in both cases and so
    // never does.
    const float width =
        rect != nullptr && horizontalOverflow_ == HorizontalWrap::Wrap ? rect->GetRect().width : 0.0f;
    const Vector2 extents{width, 0.0f};
    if (!preferred_.valid || preferred_.extents != extents) {
        TextSettings settings = Settings(extents, false);
        // The box has height 0 here, which leaves a truncating layout no room; the override is
        // made on the local settings and leaves verticalOverflow_ alone.
        settings.vertical = VerticalWrap::Overflow;
        preferred_.result = Run(settings);
        preferred_.extents = extents;
        preferred_.valid = true;
    }
    return preferred_.result;
}

float Text::PreferredWidth() const {
    if (const BitmapFont* bitmap = BitmapFont::Named(fontFamily_))
        return bitmap->Measure(text_, static_cast<float>(fontSize_));
    return PreferredLayout().preferredWidth;
}

float Text::PreferredHeight() const {
    if (BitmapFont::Named(fontFamily_) != nullptr)
        return text_.empty() ? 0.0f : static_cast<float>(fontSize_);
    return PreferredLayout().preferredHeight;
}

const TextLayoutResult& Text::CurrentLayout() {
    const RectTransform* rect = GetRectTransform();
    // Without a RectTransform the layout is made for an empty box. It shares the drawn_ slot with
    // OnPopulateMesh, so asking at the size last drawn costs nothing.
    return LayoutFor(rect != nullptr ? rect->GetRect().Size() : Vector2::Zero());
}

void Text::OnPopulateMesh(std::vector<UiQuad>& quads, const Rect& rect) {
    if (text_.empty()) return;
    // A bitmap font draws its own pictures, rim included: one line, no outline, no rich text.
    if (const BitmapFont* bitmap = BitmapFont::Named(fontFamily_)) {
        bitmap->Populate(quads, text_, rect, static_cast<float>(fontSize_), alignment_, GetColor());
        return;
    }
    const TextLayoutResult& layout = LayoutFor(rect.Size());
    const Color& base = GetColor();
    for (const PlacedGlyph& glyph : layout.glyphs) {
        // Glyphs in the colour the layout was made with take the current colour; rich-text colours stay
        // and fade with it.
        const bool plain = glyph.color == drawn_.color;
        // If the layout was made in white and the label is now red, white glyphs match
        // drawn_.color and turn red. A rich-text colour equal to the plain one counts as plain
        // too. Other glyphs keep their colour and multiply alphas: 0.8 under a label at 0.5 gives
        // 0.4.
        Color color = plain ? base : glyph.color;
        if (!plain) color.a *= base.a;
        // Glyph rects are relative to the box's lower-left corner, so the rect's origin is added:
        // a glyph at (10, 5) in a rect at (-50, -20) lands at (-40, -15).
        quads.push_back(
            MakeQuad({rect.x + glyph.rect.x, rect.y + glyph.rect.y, glyph.rect.width, glyph.rect.height},
                     UvRectOf(*glyph.page, glyph.pageRect), glyph.page, color));
    }
    for (const PlacedQuad& placed : layout.quads) {
        std::shared_ptr<Sprite> sprite = Image::ResolveSprite(placed.name);
        // A picture whose sprite or texture is not found is skipped; the glyphs around it stay
        // where the layout put them.
        if (sprite == nullptr || sprite->Texture() == nullptr) continue;
        const auto tw = static_cast<float>(sprite->Texture()->Width());
        const auto th = static_cast<float>(sprite->Texture()->Height());
        const Rect& sr = sprite->TextureRect();
        // The v range runs backwards. For a sprite at y 20 with height 30 in a texture 100 high, v
        // starts at 0.5 and its height is -0.3, ending at 0.2. The white tint keeps the picture's
        // own colours, and only the label's alpha fades it.
        quads.push_back(
            MakeQuad({rect.x + placed.rect.x, rect.y + placed.rect.y, placed.rect.width, placed.rect.height},
                     {sr.x / tw, (sr.y + sr.height) / th, sr.width / tw, -sr.height / th}, sprite->Texture(),
                     Color{1.0f, 1.0f, 1.0f, base.a}));
    }
    // Comes last because it works from the quads gathered above, pictures included.
    if (HasOutline()) AppendOutline(quads, outlineColor_, outlineDistance_, true);
}

void Text::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    Graphic::LoadFields(fields, context);
    ReadField(fields, "text", text_, context);
    ReadField(fields, "fontSize", fontSize_, context);
    ReadEnumField(fields, "fontStyle", fontStyle_, {{"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold}},
                  context);
    ReadField(fields, "font", fontFamily_, context);
    ReadAnchorField(fields, "alignment", alignment_, context);
    ReadField(fields, "richText", richText_, context);
    ReadField(fields, "lineSpacing", lineSpacing_, context);
    ReadEnumField(fields, "horizontalOverflow", horizontalOverflow_,
                  {{"Wrap", HorizontalWrap::Wrap}, {"Overflow", HorizontalWrap::Overflow}}, context);
    ReadEnumField(fields, "verticalOverflow", verticalOverflow_,
                  {{"Truncate", VerticalWrap::Truncate}, {"Overflow", VerticalWrap::Overflow}}, context);
    ReadField(fields, "bestFit", bestFit_, context);
    ReadField(fields, "minSize", minSize_, context);
    ReadField(fields, "maxSize", maxSize_, context);
    ReadField(fields, "outlineColor", outlineColor_, context);
    ReadField(fields, "outlineDistance", outlineDistance_, context);
    // The reads above write the members directly instead of using the setters, so the layouts are
    // dropped by hand; otherwise one made from the old values could be served for the same box.
    drawn_.valid = false;
    preferred_.valid = false;
}

}  // namespace engine

#pragma once

#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

// A label: UTF-8 text laid out in the rect by the text module (wrapping, alignment, rich text, best
// fit), drawn as one quad per glyph in the colour (rich-text colours replace it; the colour's alpha
// still fades them). An optional outline draws the glyphs four more times, offset, behind them. Its
// preferred width is the widest line unwrapped, its preferred height that of the lines wrapped to the
// rect's width. <quad name=X> pictures are drawn with the sprite of that name (Image's resolver).
class Text : public Graphic, public ILayoutElement {
    LANEKEEP_COMPONENT(Text)

public:
    enum class FontStyle { Normal, Bold };

    Text() = default;
    Text(const Text& other);

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    int32_t FontSize() const { return fontSize_; }
    void SetFontSize(int32_t size);
    FontStyle GetFontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle style);
    // The family to draw with ("" for the game's default face); missing glyphs fall back to the default.
    // A family that names a loaded BitmapFont draws one line of its pictures, `FontSize` tall.
    const std::string& FontFamily() const { return fontFamily_; }
    void SetFontFamily(std::string family);
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment);
    bool SupportRichText() const { return richText_; }
    void SetSupportRichText(bool rich);
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    HorizontalWrap HorizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrap wrap);
    VerticalWrap VerticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrap wrap);
    bool ResizeTextForBestFit() const { return bestFit_; }
    void SetResizeTextForBestFit(bool bestFit);
    int32_t ResizeTextMinSize() const { return minSize_; }
    void SetResizeTextMinSize(int32_t size);
    int32_t ResizeTextMaxSize() const { return maxSize_; }
    void SetResizeTextMaxSize(int32_t size);

    // The outline: drawn when its colour is not fully transparent and its distance is not zero.
    const Color& OutlineColor() const { return outlineColor_; }
    Vector2 OutlineDistance() const { return outlineDistance_; }
    void SetOutline(const Color& color, const Vector2& distance);
    bool HasOutline() const;

    void SetColor(const Color& color) override;

    float PreferredWidth() const override;
    float PreferredHeight() const override;
    // The layout for the rect as it is now (glyphs in the rect's box space, origin at its lower-left).
    const TextLayoutResult& CurrentLayout();

    // "text", "fontSize", "fontStyle" ("Normal", "Bold"), "font" (a family name), "alignment"
    // ("UpperLeft" ... "LowerRight"), "richText", "lineSpacing", "horizontalOverflow" ("Wrap",
    // "Overflow"), "verticalOverflow" ("Truncate", "Overflow"), "bestFit", "minSize", "maxSize",
    // "outlineColor", "outlineDistance" [x, y], and the graphic's.
    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

protected:
    void OnPopulateMesh(std::vector<UiQuad>& quads, const Rect& rect) override;

private:
    TextSettings Settings(const Vector2& extents, bool allowBestFit) const;
    const TextLayoutResult& LayoutFor(const Vector2& extents) const;
    const TextLayoutResult& PreferredLayout() const;
    TextLayoutResult Run(const TextSettings& settings) const;
    void Changed();

    std::string text_;
    int32_t fontSize_ = 24;
    FontStyle fontStyle_ = FontStyle::Normal;
    std::string fontFamily_;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    float lineSpacing_ = 1.0f;
    HorizontalWrap horizontalOverflow_ = HorizontalWrap::Wrap;
    VerticalWrap verticalOverflow_ = VerticalWrap::Truncate;
    bool bestFit_ = false;
    int32_t minSize_ = 10;
    int32_t maxSize_ = 40;
    Color outlineColor_{0.0f, 0.0f, 0.0f, 0.0f};
    Vector2 outlineDistance_{};

    // Layouts are the expensive part: one for drawing and one for the preferred size, each kept until
    // the text, a setting or the box it was made for changes.
    struct Cached {
        bool valid = false;
        Vector2 extents;
        Color color;  // the plain colour the layout was made with
        TextLayoutResult result;
    };
    mutable Cached drawn_;
    mutable Cached preferred_;
};

}  // namespace engine

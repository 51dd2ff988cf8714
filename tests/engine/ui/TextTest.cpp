/*
 * Follows text from its settings to its pixels: the quads a label builds, the sizes it prefers,
 * the fields it loads and the texture pages its glyphs share. Most tests change a Text through its
 * setters and read the mesh or the preferred sizes directly; a frame is run only where a fitter
 * has to lay out the rect. The last test draws the same glyph quads twice, once from the shared
 * pages and once from a texture per glyph, and compares the two pictures byte by byte.
 */
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include "UiTestObjects.h"
#include "engine/render/DrawList.h"
#include "engine/ui/ContentSizeFitter.h"
#include "support/EngineWorld.h"

using namespace engine;

namespace {

class TextTest : public EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        canvas_ = uitest::MakeCanvas();
        rect_ = uitest::MakeBox("Label", canvas_->GetTransform(), {540, 960}, {400, 100});
        text_ = rect_->GetGameObject()->AddComponent<Text>();
        text_->SetFontSize(32);
    }

    Text* AddText(const std::string& text, int32_t size, Vector2 center = {540, 700}) {
        // Each call adds a separate label under the canvas, so the fixture's own text_ is left as
        // it was.
        RectTransform* rect = uitest::MakeBox("Label " + text, canvas_->GetTransform(), center, {680, 100});
        auto* label = rect->GetGameObject()->AddComponent<Text>();
        label->SetText(text);
        label->SetFontSize(size);
        return label;
    }

    Canvas* canvas_ = nullptr;
    RectTransform* rect_ = nullptr;
    Text* text_ = nullptr;
};

// The textures a mesh's glyphs draw from.
std::set<const Texture2D*> TexturesOf(const std::vector<UiQuad>& mesh) {
    // Addresses stand for identity: two meshes share a page when the same pointer turns up in both
    // sets. The set owns nothing, so it is of use only while the textures live.
    std::set<const Texture2D*> textures;
    for (const UiQuad& quad : mesh)
        textures.insert(quad.texture.get());
    return textures;
}

// The quad as glyphs used to draw: the pixels its uvs select copied into a texture of their own,
// shown whole.
DrawQuad AsLoneGlyph(DrawQuad quad) {
    const auto width = static_cast<float>(quad.texture->Width());
    const auto height = static_cast<float>(quad.texture->Height());
    // Corner 1 is the top left and corner 3 the bottom right, with v growing downwards from the
    // first row, so both differences below are positive.
    const Vector2 topLeft = quad.uvs[1];
    const Vector2 bottomRight = quad.uvs[3];
    // Multiplying a uv back by the page size can land a hair below a whole pixel, where a plain
    // cast would drop to the pixel before; hence the rounding.
    const auto x = static_cast<int>(std::lround(topLeft.x * width));
    const auto y = static_cast<int>(std::lround(topLeft.y * height));
    const auto w = static_cast<int>(std::lround((bottomRight.x - topLeft.x) * width));
    const auto h = static_cast<int>(std::lround((bottomRight.y - topLeft.y) * height));
    auto lone = std::make_shared<Texture2D>("lone glyph", w, h);
    // Copies w pixels of 4 bytes from each row. This has to come before the quad's texture is
    // replaced, as the rows are read from it.
    for (int row = 0; row < h; ++row)
        std::copy_n(quad.texture->Row(y + row) + x * 4, w * 4, lone->Row(row));
    quad.texture = std::move(lone);
    // The corners keep their places and the uvs now span the whole texture, so the source of the
    // pixels is all that changes.
    quad.uvs[0] = {0, 1};
    quad.uvs[1] = {0, 0};
    quad.uvs[2] = {1, 0};
    quad.uvs[3] = {1, 1};
    return quad;
}

}  // namespace

TEST_F(TextTest, DrawsOneTintedQuadPerVisibleGlyph) {
    text_->SetText("Hi there");
    text_->SetColor(Color::Red());
    const std::vector<UiQuad>& mesh = text_->Mesh();
    ASSERT_EQ(mesh.size(), 7u) << "no quad for the space";
    for (const UiQuad& quad : mesh) {
        EXPECT_NE(quad.texture, nullptr);
        EXPECT_EQ(quad.color, Color::Red());
        // Corners are measured from the rect's centre, so the 400 x 100 box spans -200 to 200
        // across and -50 to 50 upright.
        EXPECT_GE(quad.corners[0].x, -200.0f);
        EXPECT_LE(quad.corners[2].y, 50.0f);
    }
    text_->SetText("Hi <color=#00FF00>there</color>");
    text_->SetColor(Color::Blue());
    EXPECT_EQ(text_->Mesh().front().color, Color::Blue());
    EXPECT_EQ(text_->Mesh().back().color, Color::Green()) << "rich-text colours stay";
    text_->SetText("Hi there");
    text_->SetColor(Color::Red());
    text_->SetOutline(Color::Black(), {2, 2});
    // The 7 glyphs are each drawn five times, four outline copies and the glyph itself: 7 * 5 =
    // 35.
    EXPECT_EQ(text_->Mesh().size(), 35u);
    EXPECT_EQ(text_->Mesh().front().color, Color::Black()) << "the outline is drawn first, behind the glyphs";
    EXPECT_EQ(text_->Mesh().back().color, Color::Red());
}

TEST_F(TextTest, PrefersItsUnwrappedWidthAndItsWrappedHeight) {
    text_->SetText("word");
    const float oneWord = text_->PreferredWidth();
    const float oneLine = text_->PreferredHeight();
    EXPECT_GT(oneWord, 0.0f);
    text_->SetText("word word word word word word word word word word word word word word word word");
    EXPECT_GT(text_->PreferredWidth(), 400.0f);
    EXPECT_GT(text_->PreferredHeight(), 2.0f * oneLine) << "wrapped to the 400 px rect";
    // Without wrapping the rect's width no longer matters, and the same long text needs the height
    // of a single line.
    text_->SetHorizontalOverflow(HorizontalWrap::Overflow);
    EXPECT_FLOAT_EQ(text_->PreferredHeight(), oneLine);
}

TEST_F(TextTest, AFitterFollowsTheTextInTheNextLayoutPass) {
    auto* fitter = rect_->GetGameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    text_->SetHorizontalOverflow(HorizontalWrap::Overflow);
    text_->SetText("short");
    // The fitter resizes the rect during layout, so a frame has to pass before the width is read.
    RunFrames(1);
    const float shortWidth = rect_->GetRect().width;
    EXPECT_FLOAT_EQ(shortWidth, text_->PreferredWidth());
    text_->SetText("a much longer label");
    RunFrames(1);
    EXPECT_GT(rect_->GetRect().width, shortWidth);
}

TEST_F(TextTest, ReadsItsFieldsFromFiles) {
    Text loaded;
    loaded.LoadFields(nlohmann::json::parse(R"({"text": "Go", "fontSize": 40, "alignment": "MiddleCenter",
                                                "color": "#FF0000", "outlineColor": [0, 0, 0, 1],
                                                "outlineDistance": [1, -1], "lineSpacing": "wide"})"),
                      {"hud.json", "Hud/Label"});
    EXPECT_EQ(loaded.GetText(), "Go");
    EXPECT_EQ(loaded.FontSize(), 40);
    EXPECT_EQ(loaded.Alignment(), TextAnchor::MiddleCenter);
    EXPECT_EQ(loaded.GetColor(), Color::Red());
    EXPECT_TRUE(loaded.HasOutline());
    // A word where a number belongs leaves the default of 1 in place and logs a warning that names
    // the file, the object and the field, while the other fields still load.
    EXPECT_FLOAT_EQ(loaded.LineSpacing(), 1.0f);
    EXPECT_TRUE(Log().Has(LogLevel::Warning, "hud.json: Hud/Label: 'lineSpacing'"));
}

TEST_F(TextTest, TextsOfOneSizeAndStyleDrawFromOnePage) {
    text_->SetText("Hi there, 你好");
    Text* other = AddText("Another label 另一个标签 0123", 32);
    const std::set<const Texture2D*> pages = TexturesOf(text_->Mesh());
    // Has to hold before the set can serve as the yardstick for the other labels below.
    ASSERT_EQ(pages.size(), 1u) << "Latin and Chinese glyphs of one size share a page";
    EXPECT_EQ(TexturesOf(other->Mesh()), pages);

    Text* larger = AddText("Another label", 40);
    Text* bold = AddText("Another label", 32);
    bold->SetFontStyle(Text::FontStyle::Bold);
    for (Text* apart : {larger, bold}) {
        const std::set<const Texture2D*> own = TexturesOf(apart->Mesh());
        EXPECT_EQ(own.size(), 1u);
        EXPECT_NE(own, pages) << "another size or style has pages of its own";
    }
}

TEST_F(TextTest, DrawsTheSamePictureFromTheAtlasAsFromATextureForEachGlyph) {
    struct Line {
        const char* text;
        int32_t size;
        bool bold;
        Vector2 center;
    };
    // Fractional places and the scales below put the glyph edges between pixels, where a sample at the
    // rim of a glyph reads beyond it.
    const Line lines[] = {{"Hello, lanes! gjpqy AVWA", 24, false, {350.3f, 450.6f}},
                          {"合成两个相同的塔可以得到", 30, false, {350.5f, 380.5f}},
                          {"<b>金币</b> Bold 123", 36, true, {351.25f, 300.1f}},
                          {"small 小字 text", 13, false, {200.0f, 240.0f}},
                          {"Big <color=#FFD700>大</color>", 72, false, {350.0f, 150.0f}},
                          {"Italic <i>slant</i> 斜", 28, false, {350.6f, 50.4f}}};
    DrawList atlas;
    DrawList lone;
    for (const Line& line : lines) {
        Text* text = AddText(line.text, line.size, line.center);
        text->SetAlignment(TextAnchor::MiddleCenter);
        if (line.bold) text->SetFontStyle(Text::FontStyle::Bold);
        // Picks out the italic line alone, so outline quads with fractional offsets are compared
        // too.
        if (line.size == 28) text->SetOutline(Color::Black(), {1.5f, -1.5f});
        for (const UiQuad& quad : text->Mesh()) {
            DrawQuad drawn;
            for (int i = 0; i < 4; ++i) {
                // Moves the quad from the label's own space to its place in the 700 x 500 picture.
                drawn.corners[i] = quad.corners[i] + line.center;
                drawn.uvs[i] = quad.uvs[i];
            }
            drawn.texture = quad.texture;
            drawn.tint = quad.color;
            // Both lists get the same quads in the same order, so overlapping glyphs blend alike
            // and any difference comes from the textures.
            atlas.Add(drawn);
            lone.Add(AsLoneGlyph(drawn));
        }
    }
    // Guards against two empty lists, which would match perfectly.
    ASSERT_GT(atlas.Size(), 100u);

    for (const float scale : {1.0f, 0.5f, 0.83f, 1.7f}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        // The picture is sized with the scale, so the same scene fits it: at 0.5 it is 350 x 250.
        const auto width = static_cast<int32_t>(700 * scale);
        const auto height = static_cast<int32_t>(500 * scale);
        Texture2D fromAtlas("atlas", width, height);
        Texture2D fromLone("lone", width, height);
        const Color background{0.1f, 0.2f, 0.3f, 1.0f};
        Rasterize(atlas, fromAtlas, scale, background);
        Rasterize(lone, fromLone, scale, background);
        int largest = 0;
        int lit = 0;
        for (size_t i = 0; i < fromAtlas.Pixels().size(); ++i) {
            const int a = fromAtlas.Pixels()[i];
            largest = std::max(largest, std::abs(a - static_cast<int>(fromLone.Pixels()[i])));
            // Looks at the first channel of each pixel. The background's colours reach at most
            // 0.3, about 77 of 255, so a value above 200 comes from a glyph.
            if (i % 4 == 0 && a > 200) ++lit;
        }
        EXPECT_LE(largest, 1) << "no more than rounding apart";
        EXPECT_GT(lit, 500) << "the texts were drawn";
    }
}

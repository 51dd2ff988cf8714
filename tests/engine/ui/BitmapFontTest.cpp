// Bitmap fonts: the loader draws one atlas with a sprite per glyph, and a Text that names the font
// lays its characters out from those sprites, one line as tall as its font size, in its alignment.
#include "engine/ui/BitmapFont.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "UiTestObjects.h"
#include "engine/content/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Text.h"
#include "support/EngineWorld.h"

using namespace engine;

namespace {

class BitmapFontTest : public EngineWorld {
protected:
    // Copies the entry into info_ and hands the loader a pointer to it, so every call overwrites
    // the previous description. An entry without a name is loaded as "font".
    std::vector<std::shared_ptr<Asset>> Load(const nlohmann::json& entry) {
        info_.name = entry.value("name", "font");
        info_.type = "bitmapfont";
        info_.entry = entry;
        return LoadBitmapFontAsset(AssetLoadContext{"test/fonts", "assets/test/fonts", &info_});
    }
    // The damage font of the battle: a glyph per digit and the minus.
    const BitmapFont* Damage() {
        // Glyphs and labels pair up by position: P shows 0, Q shows 1, and so on to Y for 9 and Z
        // for the minus. The vector from Load is dropped here, so the tests rely on the font
        // staying reachable by name afterwards.
        Load({{"name", "test_damage"},
              {"glyphs", "PQRSTUVWXYZ"},
              {"labels", "0123456789-"},
              {"cellWidth", 48},
              {"cellHeight", 64},
              {"labelSize", 56},
              {"fill", "#FF5A3C"},
              {"outline", "#3A0A05"},
              {"outlineWidth", 3}});
        return BitmapFont::Named("test_damage");
    }

    // A member rather than a local of Load, because the load context takes its address.
    AssetInfo info_;
};

TEST_F(BitmapFontTest, TheLoaderDrawsOneAtlasWithASpritePerGlyph) {
    const std::vector<std::shared_ptr<Asset>> assets = Load(
        {{"name", "digits"}, {"glyphs", "abc"}, {"labels", "012"}, {"cellWidth", 40}, {"cellHeight", 60}});
    ASSERT_EQ(assets.size(), 5u) << "the atlas, three sprites and the font";
    const BitmapFont* font = BitmapFont::Named("digits");
    ASSERT_NE(font, nullptr);
    // The font comes last in the returned list, and the lookup by name gives that same object
    // rather than a copy.
    EXPECT_EQ(assets.back().get(), font);
    // Collects texture addresses, so glyphs sharing one atlas collapse to a single entry however
    // many letters are looked up.
    std::set<const Texture2D*> atlases;
    for (char c : std::string("abc")) {
        SCOPED_TRACE(c);
        const BitmapFont::Glyph* glyph = font->Find(c);
        ASSERT_NE(glyph, nullptr);
        atlases.insert(glyph->sprite->Texture().get());
        EXPECT_GT(glyph->advance, 0.0f);
        EXPECT_LE(glyph->advance, 40.0f) << "trimmed to its ink, never wider than its cell";
        EXPECT_EQ(glyph->sprite->Name(), std::string("digits_") + c);
    }
    EXPECT_EQ(atlases.size(), 1u) << "every glyph draws from the one atlas";
    EXPECT_EQ(font->Find('d'), nullptr);
    EXPECT_EQ(font->Find('0'), nullptr) << "looked up by the letter written, not the digit shown";
    EXPECT_EQ(BitmapFont::Named(""), nullptr);
    EXPECT_EQ(BitmapFont::Named("missing"), nullptr);
}

TEST_F(BitmapFontTest, BadEntriesAreLoggedAndLoseOnlyWhatIsWrong) {
    struct Case {
        const char* what;
        nlohmann::json entry;
        size_t glyphs;  // loaded
        const char* logged;
    };
    // With three glyphs and two labels, the two that can be paired still load. A missing glyph
    // list or an oversized cell leaves nothing usable, so the expected count is 0.
    const Case cases[] = {
        {"fewer labels than glyphs", {{"name", "short"}, {"glyphs", "abc"}, {"labels", "01"}}, 2, "2 labels"},
        {"no glyphs", {{"name", "empty"}, {"labels", "01"}}, 0, "left out"},
        {"a cell too big",
         {{"name", "huge"}, {"glyphs", "a"}, {"labels", "0"}, {"cellWidth", 5000}},
         0,
         "left out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Created before the load and anew for each case, so a warning from an earlier case cannot
        // satisfy this one.
        LogCapture log;
        Load(c.entry);
        EXPECT_TRUE(log.Has(LogLevel::Warning, c.logged));
        const BitmapFont* font = BitmapFont::Named(c.entry["name"].get<std::string>());
        size_t found = 0;
        // A font that was never registered and one registered without glyphs both count as zero,
        // so the test does not depend on which of the two the loader chooses.
        if (font != nullptr) {
            for (char g : std::string("abc"))
                found += font->Find(g) != nullptr ? 1 : 0;
        }
        EXPECT_EQ(found, c.glyphs);
    }
}

TEST_F(BitmapFontTest, ATextNamingTheFontLaysItsGlyphsOutInItsAlignment) {
    const BitmapFont* font = Damage();
    ASSERT_NE(font, nullptr);
    Canvas* canvas = uitest::MakeCanvas();
    RectTransform* rect = uitest::MakeBox("Number", canvas->GetTransform(), {540, 960}, {400, 100});
    auto* text = rect->GetGameObject()->AddComponent<Text>();
    text->SetFontFamily("test_damage");
    text->SetFontSize(50);
    // "-120" in the damage letters, with a character the font lacks in the middle.
    text->SetText("ZQR#P");
    // Measured without the '#', so the preferred width below also proves that an unknown character
    // takes up no space, besides drawing nothing.
    const float width = font->Measure("ZQRP", 50.0f);
    ASSERT_GT(width, 0.0f);
    EXPECT_FLOAT_EQ(text->PreferredWidth(), width);
    EXPECT_FLOAT_EQ(text->PreferredHeight(), 50.0f);
    struct Case {
        TextAnchor anchor;
        float left;    // of the first glyph, in the rect's space (-200 .. 200)
        float bottom;  // of every glyph (-50 .. 50)
    };
    const Case cases[] = {{TextAnchor::MiddleCenter, -width / 2, -25.0f},
                          {TextAnchor::LowerLeft, -200.0f, -50.0f},
                          {TextAnchor::UpperRight, 200.0f - width, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        text->SetAlignment(c.anchor);
        // Fetched again after each alignment change, since the quads depend on it.
        const std::vector<UiQuad>& mesh = text->Mesh();
        ASSERT_EQ(mesh.size(), 4u) << "the unknown character draws nothing";
        EXPECT_NEAR(mesh[0].corners[0].x, c.left, 1e-3f);
        // Starts at the first glyph's own left edge, so the overlap check holds trivially for that
        // glyph and then compares each later one with its predecessor's right edge.
        float right = mesh[0].corners[0].x;
        for (const UiQuad& quad : mesh) {
            EXPECT_NEAR(quad.corners[0].y, c.bottom, 1e-3f);
            EXPECT_NEAR(quad.corners[1].y - quad.corners[0].y, 50.0f, 1e-3f)
                << "a line is the font size tall";
            // Any known glyph would serve for the comparison, as they share one atlas.
            EXPECT_EQ(quad.texture.get(), font->Find('P')->sprite->Texture().get());
            EXPECT_GE(quad.corners[0].x, right - 1e-3f) << "left to right without overlap";
            right = quad.corners[2].x;
        }
        // From the first left edge to the last right edge the line spans what Measure promised, so
        // layout and measuring must use the same advances.
        EXPECT_NEAR(right - mesh[0].corners[0].x, width, 1e-3f);
    }
}

TEST_F(BitmapFontTest, TheSoftwareRendererDrawsTheGlyphsInTheirColour) {
    const BitmapFont* font = Damage();
    ASSERT_NE(font, nullptr);
    Canvas* canvas = uitest::MakeCanvas();
    RectTransform* rect = uitest::MakeBox("Number", canvas->GetTransform(), {540, 960}, {400, 100});
    auto* text = rect->GetGameObject()->AddComponent<Text>();
    text->SetFontFamily("test_damage");
    text->SetFontSize(80);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetText("SS");  // "33"
    DrawList list;
    for (const UiQuad& quad : text->Mesh()) {
        DrawQuad drawn;
        for (int i = 0; i < 4; ++i) {
            // The mesh is laid out around the rect's centre at (0, 0). Adding (200, 100) moves it
            // to the middle of the 400 x 200 image.
            drawn.corners[i] = quad.corners[i] + Vector2{200, 100};
            drawn.uvs[i] = quad.uvs[i];
        }
        drawn.texture = quad.texture;
        drawn.tint = quad.color;
        list.Add(drawn);
    }
    Texture2D image("image", 400, 200);
    // The opaque black background cannot pass the colour test below, so the counted pixels come
    // from the glyphs.
    Rasterize(list, image, 1.0f, Color{0, 0, 0, 1});
    int red = 0;
    for (int32_t y = 0; y < image.Height(); ++y) {
        const uint8_t* row = image.Row(y);
        for (int32_t x = 0; x < image.Width(); ++x) {
            const uint8_t* p = row + x * 4;
            // The fill #FF5A3C is (255, 90, 60), and the ranges leave some room around it for
            // blended edges. The outline #3A0A05 is (58, 10, 5) and fails on red alone, so it is
            // not counted.
            if (p[0] > 200 && p[1] > 60 && p[1] < 130 && p[2] < 90) ++red;
        }
    }
    EXPECT_GT(red, 200) << "the fill colour of the glyphs shows";
}

}  // namespace

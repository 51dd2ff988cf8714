/*
 * Checks how a shape description becomes a sprite, looking at the pixels drawn as well as at the
 * sprite's fields. `Describe` gives a plain red description for a test to adjust,
 * `MakeShapeSprite` draws it, and `At` reads single pixels back. Later tests take the other ways
 * in: a description parsed from JSON, one asked for through `SharedShapeSprite`, and one loaded
 * from a bundle. The last two compare texture pointers, because the question there is whether a
 * picture is reused or drawn again.
 */
#include "engine/render/ShapeSprite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/AssetBundle.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

// Pixels are four bytes wide, red first and alpha last, hence the step of 4 per x. Nothing checks
// the range here, so x and row must lie inside the texture.
Color32 At(const Sprite& sprite, int x, int row) {
    const uint8_t* p = sprite.Texture()->Row(row) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

ShapeSpec Describe(const std::string& shape, int w = 64, int h = 64) {
    ShapeSpec desc;
    desc.shape = shape;
    desc.width = w;
    desc.height = h;
    desc.fill = Color::Red();
    return desc;
}

}  // namespace

TEST(ShapeSprite, DrawsEachShapeFilledInsideAndClearOutside) {
    struct Case {
        const char* shape;
        bool cornerFilled;
        bool edgeMiddleCovered;  // the pixel at the middle of the left edge is at least a quarter covered
    };
    const Case cases[] = {
        {"rect", true, true},     {"roundrect", false, true}, {"circle", false, true},
        {"diamond", false, true}, {"hexagon", false, true},   {"star", false, false},
        {"arrow", false, true},
    };
    for (const Case& c : cases) {
        std::shared_ptr<Sprite> sprite = MakeShapeSprite(Describe(c.shape));
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->Texture()->Width(), 64);
        EXPECT_EQ(At(*sprite, 32, 32), (Color32{255, 0, 0, 255})) << c.shape;
        // The two corner checks together leave no room for a half-covered pixel: with
        // `cornerFilled` false, an alpha of 128 passes the first but fails the second, since it is
        // not 0.
        EXPECT_EQ(At(*sprite, 0, 0).a == 255, c.cornerFilled) << c.shape;
        EXPECT_EQ(At(*sprite, 0, 0).a == 0, !c.cornerFilled) << c.shape;
        EXPECT_EQ(At(*sprite, 0, 32).a > 64, c.edgeMiddleCovered) << c.shape;
    }
}

TEST(ShapeSprite, SmoothsCurvedEdges) {
    std::shared_ptr<Sprite> circle = MakeShapeSprite(Describe("circle", 64, 64));
    int partial = 0;
    for (int row = 0; row < 64; ++row) {
        for (int x = 0; x < 64; ++x) {
            const uint8_t a = At(*circle, x, row).a;
            // Only a pixel that the edge cuts through has an alpha strictly between 0 and 255; a
            // hard-edged circle would give none. The edge is about 2 * pi * 32 = 201 pixels long,
            // so the limits below allow roughly half to twice that.
            if (a > 0 && a < 255) ++partial;
        }
    }
    // Roughly one ring of pixels round a circle of radius 32.
    EXPECT_GT(partial, 100);
    EXPECT_LT(partial, 400);
}

TEST(ShapeSprite, DrawsAnOutlineInsideTheEdgeAndALabelInTheMiddle) {
    ShapeSpec desc = Describe("roundrect", 200, 100);
    desc.fill = Color::White();
    desc.outline = Color::Blue();
    desc.outlineWidth = 6.0f;
    desc.cornerRadius = 20.0f;
    desc.label = "OK";
    desc.labelColor = Color::Black();
    desc.labelSize = 48;
    desc.border = {20, 20, 20, 20};
    std::shared_ptr<Sprite> sprite = MakeShapeSprite(desc);
    EXPECT_EQ(At(*sprite, 100, 2), (Color32{0, 0, 255, 255})) << "top edge";
    EXPECT_EQ(At(*sprite, 100, 12), (Color32{255, 255, 255, 255})) << "inside the outline";
    int dark = 0;
    // The box is 80 by 50 pixels around the centre (100, 50). Blue has a red value of 0 just as
    // the black label has, so the box must keep clear of the 6 pixel outline for the count to mean
    // glyphs alone.
    for (int row = 25; row < 75; ++row) {
        for (int x = 60; x < 140; ++x) {
            if (At(*sprite, x, row).r < 80) ++dark;
        }
    }
    EXPECT_GT(dark, 100) << "the label's glyphs";
    EXPECT_EQ(sprite->Border(), (Vector4{20, 20, 20, 20}));
}

TEST(ShapeSprite, ReadsASpecAndKeepsDefaultsForBadMembers) {
    LogCapture log;
    const ShapeSpec good = ShapeSpecFromJson(
        nlohmann::json::parse(R"({"shape": "star", "width": 80, "height": 40, "fill": "#00FF00",
                                 "label": "x2", "labelSize": 30, "border": [1, 2, 3, 4]})"),
        {"bundle.json", "coin"});
    EXPECT_EQ(good.shape, "star");
    EXPECT_EQ(good.width, 80);
    EXPECT_EQ(good.fill, Color::Green());
    EXPECT_EQ(good.label, "x2");
    EXPECT_EQ(good.border, (Vector4{1, 2, 3, 4}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    // All six members are unusable: an unknown shape, a negative width, a height that is too
    // large, a colour that does not parse, a negative outline width and a border of two numbers.
    // Each falls back by itself, and the six warnings counted below match them.
    const ShapeSpec bad = ShapeSpecFromJson(
        nlohmann::json::parse(R"({"shape": "blob", "width": -3, "height": 9000, "fill": "pink",
                                 "outlineWidth": -1, "border": [1, 2]})"),
        {"bundle.json", "coin"});
    const ShapeSpec defaults;
    EXPECT_EQ(bad.shape, defaults.shape);
    EXPECT_EQ(bad.width, defaults.width);
    EXPECT_EQ(bad.height, defaults.height);
    EXPECT_EQ(bad.fill, defaults.fill);
    EXPECT_EQ(bad.outlineWidth, 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 6);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "bundle.json: coin: 'shape'"));
}

TEST(ShapeSprite, SharesOneTextureAmongEqualDescriptionsOnly) {
    ShapeSpec base = Describe("roundrect", 40, 30);
    base.label = "7";
    base.outlineWidth = 2.0f;
    const std::shared_ptr<Sprite> first = SharedShapeSprite(base);
    const std::shared_ptr<Sprite> again = SharedShapeSprite(base);
    EXPECT_EQ(again->Texture(), first->Texture());
    EXPECT_NE(again, first) << "each call gives a sprite of its own";
    EXPECT_EQ(first->Texture()->Pixels(), MakeShapeSprite(base)->Texture()->Pixels());

    // A description that differs in any one member is another picture (or another sprite of it).
    struct Change {
        const char* member;
        void (*apply)(ShapeSpec&);
    };
    const Change changes[] = {
        {"name", [](ShapeSpec& d) { d.name = "other"; }},
        {"shape", [](ShapeSpec& d) { d.shape = "circle"; }},
        {"width", [](ShapeSpec& d) { d.width = 41; }},
        {"height", [](ShapeSpec& d) { d.height = 31; }},
        {"fill", [](ShapeSpec& d) { d.fill.g = 0.5f; }},
        {"outline", [](ShapeSpec& d) { d.outline.a = 0.5f; }},
        {"outlineWidth", [](ShapeSpec& d) { d.outlineWidth = 3.0f; }},
        {"cornerRadius", [](ShapeSpec& d) { d.cornerRadius = 5.0f; }},
        {"label", [](ShapeSpec& d) { d.label = "8"; }},
        {"labelColor", [](ShapeSpec& d) { d.labelColor.b = 1.0f; }},
        {"labelSize", [](ShapeSpec& d) { d.labelSize = 12; }},
        {"border", [](ShapeSpec& d) { d.border.z = 4.0f; }},
        {"pivot", [](ShapeSpec& d) { d.pivot.x = 0.0f; }},
    };
    for (const Change& change : changes) {
        // A fresh copy of `base` keeps each row to a single difference. The value a row sets has
        // to differ from the one in `base`, as width 41 does from 40, or the shared texture would
        // rightly come back and the row would fail. A member added to `ShapeSpec` is not covered
        // until it gets a row.
        ShapeSpec desc = base;
        change.apply(desc);
        const std::shared_ptr<Sprite> sprite = SharedShapeSprite(desc);
        EXPECT_NE(sprite->Texture(), first->Texture()) << change.member;
        EXPECT_EQ(sprite->Pivot(), desc.pivot) << change.member;
        EXPECT_EQ(sprite->Border(), desc.border) << change.member;
        EXPECT_EQ(sprite->Texture()->Name(), desc.name) << change.member;
    }
}

TEST(ShapeSprite, ABundleLoadedAgainFindsItsShapesDrawn) {
    const TempFolder folder;
    const std::string root = folder.String();
    std::filesystem::create_directories(root + "/assets/test/shapes");
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the bundle is loaded.
    std::ofstream(root + "/assets/test/shapes/bundle.json") << R"({"assets": [
        {"name": "badge", "type": "shape", "shape": "circle", "width": 48, "height": 48, "label": "3"},
        {"name": "tile", "type": "shape", "shape": "roundrect", "width": 64, "height": 32}
    ]})";
    ContentRoot::Set(root);
    AssetLoaders::Register("shape", LoadShapeAsset);

    const std::shared_ptr<AssetBundle> first = AssetBundle::LoadFromFile("test/shapes");
    ASSERT_TRUE(first);
    // Holding the textures keeps them alive through `Unload(true)`. No new texture can then take
    // over their addresses, so equal pointers later mean the very same object.
    const std::shared_ptr<Texture2D> textures[2] = {first->Find<Texture2D>("badge"),
                                                    first->Find<Texture2D>("tile")};
    first->Unload(true);
    const std::shared_ptr<AssetBundle> second = AssetBundle::LoadFromFile("test/shapes");
    ASSERT_TRUE(second);
    int i = 0;
    for (const char* name : {"badge", "tile"}) {
        const std::shared_ptr<Texture2D>& before = textures[i++];
        const auto after = second->Find<Texture2D>(name);
        // Two null pointers would compare equal, so both are checked first.
        ASSERT_TRUE(before && after) << name;
        EXPECT_EQ(after, before) << name << ": drawn once";
        const auto sprite = second->Find<Sprite>(name);
        ASSERT_TRUE(sprite) << name;
        EXPECT_EQ(sprite->Texture(), after) << name;
    }
    // Without this, one texture handed out for both names would pass the loop.
    EXPECT_NE(second->Find<Texture2D>("badge"), second->Find<Texture2D>("tile"));
}

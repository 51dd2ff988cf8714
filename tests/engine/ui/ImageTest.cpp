/*
 * Checks the quads an Image builds for its sprite: filled, sliced, tiled, aspect-preserving and
 * scrolled by a material. The fixture builds one image on a rect; a test changes its setters, asks
 * for Mesh() again and compares the quads with rects worked out by hand. Positions count from the
 * pivot with y up, while v counts from the sprite's top row, so an upright quad has a negative v
 * extent. Two tests also load fields from JSON through the static sprite and material resolvers
 * and look for warnings in the log.
 */
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include "UiTestObjects.h"
#include "support/EngineWorld.h"

using namespace engine;

namespace {

// A 200 x 100 image centred on its pivot, drawing a 64 x 32 sprite.
class ImageTest : public EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        rect_ = uitest::MakeRect("Image");
        rect_->SetSizeDelta({200, 100});
        image_ = rect_->GetGameObject()->AddComponent<Image>();
        texture_ = std::make_shared<Texture2D>("sheet", 64, 32);
        image_->SetSprite(std::make_shared<Sprite>("sprite", texture_, Rect{0, 0, 64, 32}));
    }

    void Slice(float border) {
        image_->SetSprite(std::make_shared<Sprite>("sliced", texture_, Rect{0, 0, 64, 32},
                                                   Vector2{0.5f, 0.5f},
                                                   Vector4{border, border, border, border}));
        image_->SetType(Image::Type::Sliced);
    }

    RectTransform* rect_ = nullptr;
    Image* image_ = nullptr;
    std::shared_ptr<Texture2D> texture_;
};

// Corner 0 is the lower left and corner 2 the upper right, so this opposite pair fixes an
// axis-aligned quad. `uv` starts at the bottom edge: {0, 1, 1, -1} expects v = 1 at corner 0 and v
// = 0 at corner 2, the sprite upright.
void ExpectQuad(const UiQuad& quad, Rect corners, Rect uv, const std::string& label) {
    EXPECT_NEAR(quad.corners[0].x, corners.x, 1e-4f) << label;
    EXPECT_NEAR(quad.corners[0].y, corners.y, 1e-4f) << label;
    EXPECT_NEAR(quad.corners[2].x, corners.x + corners.width, 1e-4f) << label;
    EXPECT_NEAR(quad.corners[2].y, corners.y + corners.height, 1e-4f) << label;
    EXPECT_NEAR(quad.uvs[0].x, uv.x, 1e-5f) << label;
    EXPECT_NEAR(quad.uvs[0].y, uv.y, 1e-5f) << label;
    EXPECT_NEAR(quad.uvs[2].x, uv.x + uv.width, 1e-5f) << label;
    EXPECT_NEAR(quad.uvs[2].y, uv.y + uv.height, 1e-5f) << label;
}

// Reads the fourth byte of a four-byte pixel, with row 0 at the top. The product is truncated, so
// both fractions must stay below 1: at u = 1 the index would equal the width, one pixel past the
// row.
uint8_t AlphaAt(const Texture2D& texture, float u, float vFromTop) {
    const auto x = static_cast<int32_t>(u * static_cast<float>(texture.Width()));
    const auto y = static_cast<int32_t>(vFromTop * static_cast<float>(texture.Height()));
    return texture.Row(y)[x * 4 + 3];
}

}  // namespace

TEST_F(ImageTest, FillsAlongAnAxisFromItsOrigin) {
    // Quads as {x, y, width, height} in the rect; uvs as {u, v of the bottom edge, du, dv} with v from
    // the top row.
    struct Case {
        const char* label;
        Image::FillMethod method;
        // 0 fills from the left or the bottom, 1 from the right or the top, depending on the
        // method.
        int32_t origin;
        float amount;
        Rect corners;
        Rect uv;
    };
    // A fill cuts the sprite rather than squeezing it: rect and uv shrink by the same share. A
    // quarter from the right is 200 * 0.25 = 50 wide, begins at 100 - 50 = 50 and samples u from
    // 0.75 to 1.
    const Case cases[] = {
        {"full", Image::FillMethod::Horizontal, 0, 1.0f, {-100, -50, 200, 100}, {0, 1, 1, -1}},
        {"a quarter from the left",
         Image::FillMethod::Horizontal,
         0,
         0.25f,
         {-100, -50, 50, 100},
         {0, 1, 0.25f, -1}},
        {"a quarter from the right",
         Image::FillMethod::Horizontal,
         1,
         0.25f,
         {50, -50, 50, 100},
         {0.75f, 1, 0.25f, -1}},
        {"half from the bottom",
         Image::FillMethod::Vertical,
         0,
         0.5f,
         {-100, -50, 200, 50},
         {0, 1, 1, -0.5f}},
        {"half from the top", Image::FillMethod::Vertical, 1, 0.5f, {-100, 0, 200, 50}, {0, 0.5f, 1, -0.5f}},
    };
    image_->SetType(Image::Type::Filled);
    for (const Case& c : cases) {
        image_->SetFillMethod(c.method);
        image_->SetFillOrigin(c.origin);
        image_->SetFillAmount(c.amount);
        const std::vector<UiQuad>& mesh = image_->Mesh();
        ASSERT_EQ(mesh.size(), 1u) << c.label;
        ExpectQuad(mesh[0], c.corners, c.uv, c.label);
    }
    image_->SetFillAmount(0.0f);
    EXPECT_TRUE(image_->Mesh().empty());
}

TEST_F(ImageTest, RadialFillsShowOnlyTheSweptPart) {
    // Without a sprite a plain image has no texture, so the texture found below comes from the
    // radial fill itself, which holds the swept shape in its alpha.
    image_->SetSprite(nullptr);
    image_->SetType(Image::Type::Filled);
    image_->SetFillMethod(Image::FillMethod::Radial360);
    image_->SetFillOrigin(0);
    image_->SetFillAmount(0.5f);
    // Clockwise from the bottom, half a turn covers the left half.
    const std::vector<UiQuad>& half = image_->Mesh();
    ASSERT_EQ(half.size(), 1u);
    ASSERT_NE(half[0].texture, nullptr);
    EXPECT_EQ(AlphaAt(*half[0].texture, 0.25f, 0.5f), 255);
    EXPECT_EQ(AlphaAt(*half[0].texture, 0.75f, 0.5f), 0);

    image_->SetFillAmount(0.25f);
    // The reference owns nothing, so its checks come before the next setter call. A quarter turn
    // clockwise from the bottom ends at the left, leaving only the lower-left quadrant opaque.
    const Texture2D& quarter = *image_->Mesh()[0].texture;
    EXPECT_EQ(AlphaAt(quarter, 0.25f, 0.75f), 255) << "lower left";
    EXPECT_EQ(AlphaAt(quarter, 0.25f, 0.25f), 0) << "upper left";
    EXPECT_EQ(AlphaAt(quarter, 0.75f, 0.75f), 0) << "lower right";

    image_->SetFillClockwise(false);
    const Texture2D& counter = *image_->Mesh()[0].texture;
    EXPECT_EQ(AlphaAt(counter, 0.75f, 0.75f), 255) << "lower right";
    EXPECT_EQ(AlphaAt(counter, 0.25f, 0.75f), 0) << "lower left";
}

TEST_F(ImageTest, SlicedImagesKeepTheirBordersUnscaled) {
    Slice(8.0f);
    const std::vector<UiQuad>& mesh = image_->Mesh();
    // Three rows of three, from the lower left going right and up, which makes index 4 the middle
    // and 8 the upper right. The middle takes what the borders leave: 200 - 16 = 184 by 84 in the
    // rect, 64 - 16 = 48 by 16 in the sprite.
    ASSERT_EQ(mesh.size(), 9u);
    ExpectQuad(mesh[0], {-100, -50, 8, 8}, {0, 1, 8.0f / 64.0f, -8.0f / 32.0f}, "lower-left corner");
    ExpectQuad(mesh[4], {-92, -42, 184, 84},
               {8.0f / 64.0f, 1.0f - 8.0f / 32.0f, 48.0f / 64.0f, -16.0f / 32.0f}, "middle");
    ExpectQuad(mesh[8], {92, 42, 8, 8}, {56.0f / 64.0f, 8.0f / 32.0f, 8.0f / 64.0f, -8.0f / 32.0f},
               "upper-right");

    image_->SetFillCenter(false);
    EXPECT_EQ(image_->Mesh().size(), 8u);

    // Too small for the borders: they shrink in proportion and the middle vanishes.
    rect_->SetSizeDelta({10, 10});
    const std::vector<UiQuad>& small = image_->Mesh();
    // The borders want 8 + 8 = 16 of 10 units, so each becomes 5. The edges between them have no
    // length left and drop out too, leaving four corners, which still sample the full 8 sprite
    // pixels.
    ASSERT_EQ(small.size(), 4u);
    ExpectQuad(small[0], {-5, -5, 5, 5}, {0, 1, 8.0f / 64.0f, -8.0f / 32.0f}, "shrunk corner");
}

TEST_F(ImageTest, TilesRepeatTheSpriteAtItsPixelSize) {
    image_->SetType(Image::Type::Tiled);
    const std::vector<UiQuad>& mesh = image_->Mesh();
    ASSERT_EQ(mesh.size(), 16u);  // 4 columns (64 + 64 + 64 + 8) by 4 rows (32 + 32 + 32 + 4)
    ExpectQuad(mesh[0], {-100, -50, 64, 32}, {0, 1, 1, -1}, "first tile");
    // Starts after three whole tiles, at -100 + 192 = 92 and -50 + 96 = 46. The cut keeps the
    // sprite's left and bottom part: 8 / 64 = 0.125 and 4 / 32 = 0.125.
    ExpectQuad(mesh[15], {92, 46, 8, 4}, {0, 1, 0.125f, -0.125f}, "last, cut tile");
}

TEST_F(ImageTest, PreservesTheSpriteAspectInsideItsRect) {
    rect_->SetSizeDelta({100, 100});
    image_->SetPreserveAspect(true);
    // The 2:1 sprite takes the full width of 100 and so only 50 in height, centred from -25 to 25.
    ExpectQuad(image_->Mesh()[0], {-50, -25, 100, 50}, {0, 1, 1, -1}, "letterboxed");
}

TEST_F(ImageTest, TakesItsSpritesSizeAndDrawsItsColourWithoutOne) {
    image_->SetNativeSize();
    EXPECT_EQ(rect_->GetRect().Size(), (Vector2{64, 32}));
    image_->SetSprite(nullptr);
    image_->SetColor(Color::Red());
    const std::vector<UiQuad>& mesh = image_->Mesh();
    ASSERT_EQ(mesh.size(), 1u);
    EXPECT_EQ(mesh[0].texture, nullptr);
    EXPECT_EQ(mesh[0].color, Color::Red());
}

TEST_F(ImageTest, ResolvesSpritesByNameFromFiles) {
    auto named = std::make_shared<Sprite>("icon", texture_, Rect{0, 0, 64, 32});
    Image::SetSpriteResolver([named](const std::string& name) { return name == "icon" ? named : nullptr; });
    Image loaded;
    loaded.LoadFields(
        nlohmann::json::parse(R"({"sprite": "icon", "imageType": "Filled", "fillAmount": 0.5})"),
        {"panel.json", "Panel/Icon"});
    EXPECT_EQ(loaded.GetSprite(), named);
    EXPECT_EQ(loaded.GetType(), Image::Type::Filled);
    EXPECT_FLOAT_EQ(loaded.FillAmount(), 0.5f);

    loaded.LoadFields(nlohmann::json::parse(R"({"sprite": "missing", "imageType": "Sideways"})"),
                      {"panel.json", "Panel/Icon"});
    EXPECT_TRUE(Log().Has(LogLevel::Warning, "panel.json: Panel/Icon: sprite 'missing' not found"));
    EXPECT_TRUE(Log().Has(LogLevel::Warning, "'imageType'"));
    // An unknown type name is logged and the earlier value stays.
    EXPECT_EQ(loaded.GetType(), Image::Type::Filled);
}

TEST_F(ImageTest, ScrollsItsSpriteByTheMaterialsTextureOffsetWrappingRoundInside) {
    // uvs of the whole 64 x 32 sprite: u 0..1, v 1 (bottom) .. 0 (top).
    struct Case {
        const char* label;
        Vector2 offset;
        Vector2 scale;
        std::vector<std::pair<Rect, Rect>> pieces;  // rect {x, y, w, h}, uv {u, v, du, dv}
    };
    // An offset of 0.25 starts the rect's left edge at u = 0.25. The remaining 0.75 of the sprite
    // covers 150 units, then u wraps to 0 for the last 50. An offset of -0.25 wraps to a start of
    // 0.75, so there the first piece is 50 wide.
    const std::vector<Case> cases = {
        {"no offset", {0, 0}, {1, 1}, {{{-100, -50, 200, 100}, {0, 1, 1, -1}}}},
        {"a quarter left",
         {0.25f, 0},
         {1, 1},
         {{{-100, -50, 150, 100}, {0.25f, 1, 0.75f, -1}}, {{50, -50, 50, 100}, {0, 1, 0.25f, -1}}}},
        {"negative, as the results' progress bar scrolls",
         {-0.25f, 0},
         {1, 1},
         {{{-100, -50, 50, 100}, {0.75f, 1, 0.25f, -1}}, {{-50, -50, 150, 100}, {0, 1, 0.75f, -1}}}},
        {"a whole turn is the sprite again", {-3, 0}, {1, 1}, {{{-100, -50, 200, 100}, {0, 1, 1, -1}}}},
        {"scale 2 repeats it",
         {0, 0},
         {2, 1},
         {{{-100, -50, 100, 100}, {0, 1, 1, -1}}, {{0, -50, 100, 100}, {0, 1, 1, -1}}}},
        {"upwards",
         {0, 0.5f},
         {1, 1},
         {{{-100, -50, 200, 50}, {0, 0.5f, 1, -0.5f}}, {{-100, 0, 200, 50}, {0, 1, 1, -0.5f}}}},
    };
    for (const Case& c : cases) {
        Material* material = image_->GetMaterial();
        // The image keeps its material across the cases, so both values are set each time or the
        // last case's would carry over.
        material->SetTextureOffset(c.offset);
        material->SetTextureScale(c.scale);
        const std::vector<UiQuad>& mesh = image_->Mesh();
        ASSERT_EQ(mesh.size(), c.pieces.size()) << c.label;
        for (size_t i = 0; i < mesh.size(); ++i) {
            ExpectQuad(mesh[i], c.pieces[i].first, c.pieces[i].second, c.label);
            EXPECT_EQ(mesh[i].hardEdges, mesh.size() > 1) << c.label << ": pieces meet without a seam";
        }
    }
}

TEST_F(ImageTest, RedrawsWhenItsOwnMaterialChangesAndLeavesTheSharedOneAlone) {
    auto shared = std::make_shared<Material>("scroll");
    image_->SetMaterial(shared);
    // GetMaterial gives the image its own instance, so edits through this pointer must not reach
    // `shared`.
    Material* own = image_->GetMaterial();
    ASSERT_NE(own, shared.get());
    DrawContext context;
    context.rect = rect_->GetRect();
    DrawList first;
    image_->Populate(first, context);
    ASSERT_EQ(first.Size(), 1u);
    // A change through the kept pointer, as a per-frame script makes it, shows on the next draw.
    own->SetTextureOffset({0.5f, 0});
    DrawList second;
    image_->Populate(second, context);
    // Half an offset splits the sprite at the wrap, so one quad becomes two, the first starting at
    // u = 0.5.
    ASSERT_EQ(second.Size(), 2u);
    EXPECT_NEAR(second.Quads()[0].uvs[0].x, 0.5f, 1e-5f);
    EXPECT_EQ(shared->TextureOffset(), (Vector2{0, 0}));

    Image::SetMaterialResolver(
        [shared](const std::string& name) { return name == "scroll" ? shared : nullptr; });
    Image loaded;
    loaded.LoadFields(nlohmann::json::parse(R"({"material": "scroll"})"), {"panel.json", "Panel/Bar"});
    EXPECT_EQ(loaded.SharedMaterial(), shared);
    loaded.LoadFields(nlohmann::json::parse(R"({"material": "gone"})"), {"panel.json", "Panel/Bar"});
    EXPECT_TRUE(Log().Has(LogLevel::Warning, "'material'"));
    // The resolver is static and its lambda holds `shared`, so it would outlast this test unless
    // cleared.
    Image::SetMaterialResolver({});
}

/*
 * Draws the same quad lists through SDL's GPU renderer and through the software rasterizer and
 * requires nearly equal pictures, so the window and headless output stay alike. Draw and
 * Rasterized are the two paths, set up with the same size, scale and black background. Other tests
 * read the renderer's counters for cached textures, uploads, batches and atlas pages, which
 * describe its texture cache and the last frame drawn. The order of draws therefore matters: the
 * first draw of a texture uploads it and the next should reuse the copy. Where no GPU renderer can
 * be opened, the tests are skipped.
 */
#include "engine/backends/sdl/SdlRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "support/RenderCompare.h"

using namespace engine;

namespace {

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;

// Cells are 4 x 4 pixels and the top left one has colour a. Passing the same colour twice gives a
// plain texture, which several tests rely on.
std::shared_ptr<Texture2D> Checker(int32_t width, int32_t height, Color32 a, Color32 b) {
    auto texture = std::make_shared<Texture2D>("checker", width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const Color32 c = ((x / 4 + y / 4) % 2 == 0) ? a : b;
            uint8_t* p = texture->Row(y) + static_cast<size_t>(x) * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return texture;
}

// Corners run from (x, y) through (x, y + h) and (x + w, y + h) to (x + w, y). Without a texture
// the quad is a solid fill in the tint colour.
DrawQuad Box(float x, float y, float w, float h, std::shared_ptr<const Texture2D> texture = nullptr,
             Color tint = Color::White()) {
    DrawQuad quad;
    quad.corners[0] = {x, y};
    quad.corners[1] = {x, y + h};
    quad.corners[2] = {x + w, y + h};
    quad.corners[3] = {x + w, y};
    quad.texture = std::move(texture);
    quad.tint = tint;
    quad.hardEdges = true;
    return quad;
}

// SDL's GPU renderer drawing offscreen, as the window does.
class SdlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!offscreen_.Open(kWidth, kHeight)) GTEST_SKIP() << "no GPU renderer here: " << offscreen_.Error();
        gpu_ = std::make_unique<SdlRenderer>(offscreen_.Renderer());
    }
    // This also runs after a skipped SetUp. gpu_ is then still null and resetting it does nothing.
    void TearDown() override {
        // Only the lifetime of this object counts: it stays alive until the scope ends, so the
        // reset below happens within it.
        [[maybe_unused]] const rendertest::DriverAllocations driver;
        gpu_.reset();
    }

    // The list drawn through the renderer, as an image.
    std::shared_ptr<Texture2D> Draw(const DrawList& list) {
        [[maybe_unused]] const rendertest::DriverAllocations driver;
        const SDL_Rect area{0, 0, kWidth, kHeight};
        gpu_->Clear(area, Color::Black());
        gpu_->Draw(list, area, 1.0f);
        // The picture is read before presenting, because SDL leaves the contents of the back
        // buffer undefined afterwards.
        std::shared_ptr<Texture2D> image = offscreen_.ReadBack();
        SDL_RenderPresent(offscreen_.Renderer());
        return image;
    }
    // Size, scale and background match Draw, so a difference between the two images comes from the
    // drawing itself.
    static std::shared_ptr<Texture2D> Rasterized(const DrawList& list) {
        auto image = std::make_shared<Texture2D>("software", kWidth, kHeight);
        Rasterize(list, *image, 1.0f, Color::Black());
        return image;
    }

    // Declared before gpu_ and so destroyed after it: the renderer in gpu_ draws through the SDL
    // renderer this one supplies.
    rendertest::OffscreenRenderer offscreen_;
    std::unique_ptr<SdlRenderer> gpu_;
};

}  // namespace

TEST_F(SdlRendererTest, DrawsWhatTheRasterizerDraws) {
    const auto checker = Checker(16, 16, {255, 0, 0, 255}, {0, 0, 255, 255});
    const auto soft = Checker(8, 8, {255, 255, 255, 255}, {255, 255, 255, 0});
    struct Case {
        const char* label;
        DrawList list;
    };
    std::vector<Case> cases(5);
    cases[0].label = "a solid fill, tinted and half transparent";
    cases[0].list.Add(Box(4, 4, 40, 30, nullptr, Color{0.0f, 1.0f, 0.0f, 1.0f}));
    // The two boxes overlap from (20, 10) to (44, 34), where half-transparent red has to blend
    // with the green beneath; elsewhere it blends with black.
    cases[0].list.Add(Box(20, 10, 40, 30, nullptr, Color{1.0f, 0.0f, 0.0f, 0.5f}));
    cases[1].label = "a texture at its own size";
    cases[1].list.Add(Box(8, 8, 16, 16, checker));
    cases[2].label = "a texture stretched and tinted";
    cases[2].list.Add(Box(2, 2, 32, 32, checker, Color{1.0f, 1.0f, 1.0f, 0.75f}));
    cases[3].label = "a texture with transparent texels over a fill";
    cases[3].list.Add(Box(0, 0, 64, 48, nullptr, Color{0.2f, 0.4f, 0.6f, 1.0f}));
    // Half of the cells have alpha 0 and must let the fill show. The others are white multiplied
    // by the tint, which gives 255, 204, 0.
    cases[3].list.Add(Box(16, 8, 32, 32, soft, Color{1.0f, 0.8f, 0.0f, 1.0f}));
    cases[4].label = "a quad clipped by a mask";
    {
        DrawQuad clipped = Box(0, 0, 64, 48, checker);
        clipped.clipped = true;
        // The quad covers the whole image, but drawing may touch just the 30 x 20 area starting at
        // (10, 12).
        clipped.clip = Rect{10, 12, 30, 20};
        cases[4].list.Add(clipped);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const rendertest::Difference d = rendertest::Compare(*Draw(c.list), *Rasterized(c.list));
        EXPECT_LE(d.meanChannel, 0.5) << d.Describe();
        // The image has 64 x 48 = 3072 pixels, so a share of 0.001 leaves room for three that are
        // far off.
        EXPECT_LE(d.farPixelShare, 0.001) << d.Describe();
    }
}

TEST_F(SdlRendererTest, OneCopyPerTextureUntilTheTextureDies) {
    auto texture = Checker(16, 16, {255, 0, 0, 255}, {0, 255, 0, 255});
    DrawList list;
    list.Add(Box(0, 0, 16, 16, texture));
    list.Add(Box(20, 0, 16, 16, texture));
    Draw(list);
    EXPECT_EQ(gpu_->CachedTextures(), 1u);
    // Two quads use the texture, yet it is uploaded once.
    EXPECT_EQ(gpu_->LastStats().uploads, 1u);
    Draw(list);
    EXPECT_EQ(gpu_->LastStats().uploads, 0u) << "kept from the frame before";

    // Each quad holds a shared pointer to its texture, so the list must be cleared as well before
    // the reset below drops the last owner. ReleaseDead then finds the copy without a living
    // source.
    list.Clear();
    texture.reset();
    gpu_->ReleaseDead();
    EXPECT_EQ(gpu_->CachedTextures(), 0u);
}

TEST_F(SdlRendererTest, ChangedPixelsAreUploadedAgain) {
    auto texture = Checker(8, 8, {255, 0, 0, 255}, {255, 0, 0, 255});
    DrawList list;
    list.Add(Box(0, 0, 64, 48, texture));
    EXPECT_EQ(rendertest::PixelAt(*Draw(list), 32, 24).r, 255);

    // Pixels are four bytes, so this turns red into blue and leaves green and alpha as they were.
    for (size_t i = 0; i < texture->Pixels().size(); i += 4) {
        texture->Pixels()[i] = 0;
        texture->Pixels()[i + 2] = 255;
    }
    // Writing to the pixels alone does not reach the renderer, which goes on drawing its cached
    // copy. MarkChanged is what makes the next draw upload again.
    EXPECT_EQ(rendertest::PixelAt(*Draw(list), 32, 24).r, 255) << "unchanged until announced";
    texture->MarkChanged();
    const Color32 after = rendertest::PixelAt(*Draw(list), 32, 24);
    EXPECT_EQ(after.r, 0);
    EXPECT_EQ(after.b, 255);
}

TEST_F(SdlRendererTest, QuadsOfSmallTexturesShareBatchesUntilTheClipChanges) {
    std::vector<std::shared_ptr<Texture2D>> textures;
    DrawList list;
    // Textured and solid quads alternate, and the textures differ in width from 8 to 19, so a
    // renderer that switched textures between them would need many batches.
    for (int i = 0; i < 12; ++i) {
        textures.push_back(Checker(8 + i, 8, {static_cast<uint8_t>(20 * i), 0, 0, 255}, {0, 0, 255, 255}));
        list.Add(Box(static_cast<float>(i * 5), 0, 8, 8, textures.back()));
        list.Add(Box(static_cast<float>(i * 5), 10, 8, 8, nullptr, Color::Red()));
    }
    Draw(list);
    // The counters describe the latest draw, so a second one measures a frame in which the
    // textures are already uploaded.
    Draw(list);
    EXPECT_EQ(gpu_->LastStats().batches, 1u) << "one atlas page, solid quads sample its white texel";

    DrawQuad clipped = Box(0, 20, 30, 20, textures[0]);
    clipped.clipped = true;
    clipped.clip = Rect{0, 20, 10, 10};
    list.Add(clipped);
    list.Add(Box(40, 20, 8, 8, textures[1]));
    Draw(list);
    Draw(list);
    // The 24 unclipped quads make one batch, the clipped quad a second, and the unclipped quad
    // after it a third: drawing order is kept, so it cannot join the first.
    EXPECT_EQ(gpu_->LastStats().batches, 3u);
}

TEST_F(SdlRendererTest, RecoversFromALostDeviceAndFullPages) {
    auto texture = Checker(16, 16, {255, 0, 0, 255}, {0, 0, 255, 255});
    DrawList list;
    list.Add(Box(0, 0, 64, 48, texture));
    const std::shared_ptr<Texture2D> before = Draw(list);

    gpu_->DeviceReset();
    EXPECT_EQ(gpu_->CachedTextures(), 0u);
    // A reset empties the cache, but the source pixels stay in the texture, so the next draw must
    // rebuild exactly the same picture.
    EXPECT_EQ(Draw(list)->Pixels(), before->Pixels()) << "uploaded again from the source";

    // More big textures in one frame than the pages hold: the pages start over mid-frame, and what was
    // drawn before still shows its own picture.
    std::vector<std::shared_ptr<Texture2D>> big;
    DrawList many;
    for (size_t i = 0; i < SdlRenderer::kMaxPages * 4 + 3; ++i) {
        // Neighbouring quads differ by 7 in red, so a quad showing another texture's picture
        // changes the result. The cast wraps above 255: 37 x 7 = 259 becomes 3.
        const auto shade = static_cast<uint8_t>(i * 7);
        big.push_back(Checker(SdlRenderer::kMaxPackedSize, SdlRenderer::kMaxPackedSize, {shade, 255, 0, 255},
                              {shade, 255, 0, 255}));
        // Quads are 8 x 8 and laid out eight to a row, which fills the 64 pixels across without
        // overlap.
        many.Add(Box(static_cast<float>(i % 8) * 8, static_cast<float>(i / 8) * 8, 8, 8, big.back()));
    }
    const rendertest::Difference d = rendertest::Compare(*Draw(many), *Rasterized(many));
    EXPECT_LE(d.meanChannel, 3.0) << d.Describe();
}

TEST_F(SdlRendererTest, ATextureLargerThanTheRendererTakesIsDrawnDownscaled) {
    LogCapture log;
    // The limit is half the texture's size in each direction, so the 64 x 64 picture has to be
    // shrunk before it can be uploaded.
    gpu_->LimitTextureSize(32, 32);
    auto texture = Checker(64, 64, {255, 255, 0, 255}, {255, 255, 0, 255});
    // The first texel loses its red and turns green, so the texture is no longer one flat colour.
    // The pixel checked below is at the centre, well away from that corner.
    texture->Pixels()[0] = 0;
    DrawList list;
    list.Add(Box(0, 0, 64, 48, texture));
    const std::shared_ptr<Texture2D> image = Draw(list);
    EXPECT_EQ(rendertest::PixelAt(*image, 32, 24), (Color32{255, 255, 0, 255}));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "larger than the renderer takes"));
    // Drawing again checks that the warning belongs to the texture and is not repeated with each
    // frame.
    Draw(list);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "one line, not one a frame";
}

// A sprite renderer dissolving by its own material: the window's picture and the headless one show the
// same holes at every step, and a step is uploaded once.
TEST_F(SdlRendererTest, ADissolvingSpriteShowsTheSameHolesBothWays) {
    // The screen gets the size of the test image, so that positions worked out through the camera
    // fall on the same pixels.
    Screen::SetSize(kWidth, kHeight);
    GameObject* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<Camera>();
    camera->SetOrthographic(true);
    // The orthographic size is half the visible height: 48 pixels over 2 x 2.4 units.
    camera->SetOrthographicSize(2.4f);  // 10 pixels a unit
    const auto texture = Checker(32, 32, {40, 220, 60, 255}, {40, 220, 60, 255});
    auto* sprite = GameObject::Create("Unit")->AddComponent<SpriteRenderer>();
    sprite->SetSprite(std::make_shared<Sprite>("unit", texture, Rect{0, 0, 32, 32}, Vector2{0.5f, 0.5f}));
    // At 10 pixels a unit this is 50 x 40 pixels, whatever the texture's own 32 x 32.
    sprite->SetSize({5.0f, 4.0f});
    sprite->Materials().SetShared(std::make_shared<Material>("unit_dissolve", "Dissolve"));
    constexpr size_t kSpritePixels = 50 * 40;

    size_t lastHoles = 0;
    for (const float dieOff : {0.0f, 0.3f, 0.6f}) {
        SCOPED_TRACE(testing::Message() << "_Die_off " << dieOff);
        // The same material is changed at each step, so the renderer has to notice the new value
        // instead of reusing the last step's picture.
        sprite->Materials().Get()->SetFloat("_Die_off", dieOff);
        DrawList list;
        DrawWorldSprites(list);
        // One quad is expected because the dissolve is part of the sprite's picture; the holes are
        // not separate quads.
        ASSERT_EQ(list.Quads().size(), 1u);
        const std::shared_ptr<Texture2D> window = Draw(list);
        const std::shared_ptr<Texture2D> headless = Rasterized(list);
        const rendertest::Difference d = rendertest::Compare(*window, *headless);
        EXPECT_LE(d.meanChannel, 0.5) << d.Describe();
        EXPECT_LE(d.farPixelShare, 0.001) << d.Describe();

        // Holes, not a fade: black shows through while the rest keeps the sprite's full green, and the
        // holes grow with the dissolve.
        size_t holes = 0;
        size_t whole = 0;
        // The sprite is centred, so it starts at (48 - 40) / 2 = 4 down and (64 - 50) / 2 = 7
        // across. The loops visit its 2000 pixels and none of the background, whose black would
        // count as holes.
        for (int32_t y = 4; y < 44; ++y) {
            for (int32_t x = 7; x < 57; ++x) {
                const Color32 c = rendertest::PixelAt(*headless, x, y);
                holes += (c.r == 0 && c.g == 0 && c.b == 0) ? 1 : 0;
                // A pixel within 4 of the sprite's colour in each channel counts as whole. One in
                // between, such as a half-faded edge, adds to neither count.
                whole +=
                    (std::abs(c.r - 40) <= 4 && std::abs(c.g - 220) <= 4 && std::abs(c.b - 60) <= 4) ? 1 : 0;
            }
        }
        if (dieOff == 0.0f) {
            EXPECT_EQ(holes, 0u);
            EXPECT_EQ(whole, kSpritePixels);
        } else {
            EXPECT_GT(holes, lastHoles);
            // A twentieth of the 2000 pixels is 100, so a few stray black pixels are not enough to
            // pass, nor are a few green ones below.
            EXPECT_GT(holes, kSpritePixels / 20);
            EXPECT_GT(whole, kSpritePixels / 20) << "what is left is not faded";
        }
        lastHoles = holes;

        // Nothing has changed since the last draw, so this frame should find the picture for this
        // step already uploaded.
        Draw(list);
        EXPECT_EQ(gpu_->LastStats().uploads, 0u) << "the step's picture is kept";
    }
}

TEST_F(SdlRendererTest, AnImageTooShortForEveryShelfUsesATallShelfBeforeANewPage) {
    // A 512 shelf, then a 300 shelf filled across, leaves too little height for a 210 shelf; the tall
    // shelf still has room beside its image.
    std::vector<std::shared_ptr<Texture2D>> textures{Checker(512, 512, {255, 0, 0, 255}, {0, 0, 0, 255}),
                                                     Checker(500, 300, {0, 255, 0, 255}, {0, 0, 0, 255}),
                                                     Checker(500, 300, {0, 0, 255, 255}, {0, 0, 0, 255}),
                                                     Checker(210, 210, {255, 255, 0, 255}, {0, 0, 0, 255})};
    DrawList list;
    for (const auto& texture : textures)
        list.Add(Box(0, 0, 16, 16, texture));
    Draw(list);
    EXPECT_EQ(gpu_->CachedTextures(), 4u);
    // Four cached textures on one page mean that the last image found room beside the 512 one and
    // did not open a second page.
    EXPECT_EQ(gpu_->AtlasPages(), 1u);
}

/*
 * Runs image effects on rendered frames and the blur shader on tiny textures. An effect receives
 * the picture drawn up to a boundary object, may change it, and the remaining objects are drawn on
 * top. The frame tests use loud fills, so a pixel's colour tells whether the effect reached it,
 * while a counting painter shows whether a backdrop was drawn at all. Effects are registered
 * through static functions and stay installed between renders, so each test removes its own by the
 * id it got.
 */
#include "engine/render/ImageEffects.h"

#include <gtest/gtest.h>

#include "../ui/UiTestObjects.h"
#include "engine/render/FrameRenderer.h"
#include "engine/ui/UiComponents.h"
#include "support/EngineWorld.h"

using namespace engine;
using uitest::MakeImage;

namespace {

Color32 PixelAt(const Texture2D& image, int32_t col, int32_t row) {
    const uint8_t* p = image.Row(row) + static_cast<size_t>(col) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Alpha is overwritten too, so nothing of the earlier picture shows through.
void Fill(Texture2D& image, Color32 color) {
    for (int32_t y = 0; y < image.Height(); ++y) {
        for (int32_t x = 0; x < image.Width(); ++x) {
            uint8_t* p = image.Row(y) + static_cast<size_t>(x) * 4;
            p[0] = color.r;
            p[1] = color.g;
            p[2] = color.b;
            p[3] = color.a;
        }
    }
}

constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};

// Frames at half size (540 x 960). The left half of the screen is a blue panel, a red pop-up sits in the
// middle of the screen, the right half shows the (black) world.
class ImageEffectsFrame : public EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        InstallUi();
        FrameRenderer::SetClearColor(Color::Black());
        Canvas* canvas = uitest::MakeCanvas();
        // The panel covers x 0 to 540. The pop-up added next covers x 440 to 640 and y 860 to
        // 1060, so it lies partly on the panel and partly on the world.
        MakeImage("Panel", canvas->GetTransform(), {270, 960}, {540, 1920}, Color::Blue());
        popUp_ =
            MakeImage("PopUp", canvas->GetTransform(), {540, 960}, {200, 200}, Color::Red())->GetGameObject();
    }

    // Screen point (x, y) in the half-size frame.
    Color32 At(int x, int y) const { return PixelAt(frame_, x / 2, frame_.Height() - 1 - y / 2); }
    void Render() { FrameRenderer::RenderFrame(frame_, 0.5f); }

    // Boundary functions capture the fixture and return this pointer when they are called, so the
    // object is looked up at render time.
    GameObject* popUp_ = nullptr;
    Texture2D frame_{"frame", 540, 960};
};

}  // namespace

TEST_F(ImageEffectsFrame, AnEffectThatChangesNothingLeavesTheFrameAsDrawnInOneGo) {
    Render();
    // This has to be a copy, because the next Render draws into the same texture.
    const std::vector<uint8_t> plain = frame_.Pixels();

    // The boundary splits the drawing at the pop-up even though the effect does nothing. Comparing
    // all bytes shows that drawing in two steps loses nothing to rounding or blending.
    const int32_t id = ImageEffects::Add([](Texture2D&) {}, [this] { return popUp_; });
    Render();
    ImageEffects::Remove(id);

    EXPECT_EQ(frame_.Pixels(), plain);
    EXPECT_FALSE(ImageEffects::Installed());
}

TEST_F(ImageEffectsFrame, AnEffectWorksOnWhatIsDrawnBeforeItsObject) {
    struct Case {
        const char* label;
        bool withObject;
        bool objectShown;
        Color32 panel, world, popUp;
    };
    // The three sample points lie on the panel alone, on the world alone and on the pop-up.
    // Without a boundary the effect runs before the canvas is drawn, so the panel stays blue; with
    // an inactive boundary object it runs after everything.
    const Case cases[] = {
        {"behind the pop-up: panel and world", true, true, kGreen, kGreen, kRed},
        {"without an object: the world only", false, true, kBlue, kGreen, kRed},
        {"an object not drawn: the whole frame", true, false, kGreen, kGreen, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        popUp_->SetActive(c.objectShown);
        ImageEffects::Boundary boundary;
        // Without an object the boundary stays empty, which differs from a boundary that returns
        // an object that is not drawn.
        if (c.withObject) boundary = [this] { return popUp_; };
        const int32_t id = ImageEffects::Add([](Texture2D& image) { Fill(image, kGreen); }, boundary);
        Render();
        ImageEffects::Remove(id);

        EXPECT_EQ(At(100, 100), c.panel);
        EXPECT_EQ(At(1000, 100), c.world);
        EXPECT_EQ(At(540, 960), c.popUp);
    }
    Render();
    EXPECT_EQ(At(1000, 100), kBlack) << "a removed effect no longer runs";
}

TEST(ImageEffectsBlur, BlurPassesSoftenASharpEdgeAndSpacingZeroCopies) {
    // Columns 0 to 7 are white and 8 to 15 black, the same in all four rows, so the checks can
    // read any row.
    Texture2D edge("edge", 16, 4);
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 16; ++x) {
            uint8_t* p = edge.Row(y) + static_cast<size_t>(x) * 4;
            p[0] = p[1] = p[2] = x < 8 ? 255 : 0;
            p[3] = 255;
        }
    }
    const ImageEffects::ImageShader blur = ImageEffects::SeparableBlurShader();
    Material material("blur");

    Texture2D copy("copy", 16, 4);
    // With a spacing of zero all samples fall on the pixel itself, so the pass must give back the
    // exact bytes.
    material.SetFloat("_DownSampleValue", 0.0f);
    blur(edge, copy, 1, material);
    EXPECT_EQ(copy.Pixels(), edge.Pixels());

    Texture2D soft("soft", 16, 4);
    material.SetFloat("_DownSampleValue", 1.0f);
    blur(edge, soft, 1, material);
    // Column 0 is eight columns from the black half. An exact 255 there shows that the weights add
    // up to one and that samples beyond the border do not darken it.
    EXPECT_EQ(PixelAt(soft, 0, 0).r, 255) << "far from the edge";
    EXPECT_EQ(PixelAt(soft, 15, 0).r, 0);
    // Columns 7 and 8 touch the edge: each takes some of the other side but keeps more than half
    // of its own.
    EXPECT_GT(PixelAt(soft, 7, 0).r, 128);
    EXPECT_LT(PixelAt(soft, 7, 0).r, 255);
    EXPECT_LT(PixelAt(soft, 8, 0).r, 128);
    EXPECT_GT(PixelAt(soft, 8, 0).r, 0);

    Texture2D across("across", 16, 4);
    // Pass 1 blurs along rows and pass 2 along columns; here all pixels of a column are equal, so
    // their average changes nothing.
    blur(edge, across, 2, material);
    EXPECT_EQ(across.Pixels(), edge.Pixels()) << "the vertical pass leaves a vertical edge alone";
}

TEST(ImageEffectsBlur, ReducingAveragesTheCoveredPixels) {
    Texture2D source("source", 4, 2);
    Fill(source, kBlack);
    uint8_t* p = source.Row(0);
    p[0] = 200;  // the top-left pixel of the left 2 x 2 block
    Texture2D reduced("reduced", 2, 1);

    // Pass 0 shrinks: each target pixel averages a 2 x 2 block, so red becomes (200 + 0 + 0 + 0) /
    // 4 = 50. Alpha is 255 throughout and stays so.
    ImageEffects::SeparableBlurShader()(source, reduced, 0, Material("blur"));

    EXPECT_EQ(PixelAt(reduced, 0, 0), (Color32{50, 0, 0, 255}));
    EXPECT_EQ(PixelAt(reduced, 1, 0), kBlack);
}

TEST(ImageEffectsBlur, ReducedSizesShiftByTheDownSampleAndNeverVanish) {
    // The second argument is a number of bits to shift by: 1080 / 256 is 4.2 and gives 4. For 100
    // the shift gives 0, which is raised to 1 so that a texture can still be made.
    EXPECT_EQ(ImageEffects::ReducedSize(1080, 8), 4);
    EXPECT_EQ(ImageEffects::ReducedSize(1920, 8), 7);
    EXPECT_EQ(ImageEffects::ReducedSize(540, 0), 540);
    EXPECT_EQ(ImageEffects::ReducedSize(100, 8), 1);
}

namespace {

// Counts the parts of frames the effects ask to have drawn.
class CountingPainter final : public FramePainter {
public:
    // It really draws besides counting, since the effect needs the backdrop's pixels to work on.
    void Paint(const DrawList& list, Texture2D& image, float scale, const Color& clearColor) override {
        ++paints;
        Rasterize(list, image, scale, clearColor);
    }
    int paints = 0;
};

}  // namespace

TEST_F(ImageEffectsFrame, OnlyAnEffectThatProcessesHasItsBackdropDrawn) {
    // The held picture is only 4 x 4, so it must be stretched over the frame to turn the panel's
    // sample point green.
    auto held = std::make_shared<Texture2D>("held", 4, 4);
    Fill(*held, kGreen);
    struct Case {
        const char* label;
        EffectWork work;
        int paints;
        Color32 panel, popUp;
    };
    const Case cases[] = {
        {"no work: one pass, as without the effect", EffectWork::None, 0, kBlue, kRed},
        {"a held picture stands in for the backdrop", EffectWork::Hold, 0, kGreen, kRed},
        {"processing draws the backdrop once", EffectWork::Process, 1, kGreen, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ImageEffects::Hooks hooks;
        // Both the effect and the held picture are green, so the panel's colour cannot tell Hold
        // from Process; the number of paints does.
        hooks.process = [](Texture2D& image) { Fill(image, kGreen); };
        hooks.boundary = [this] { return popUp_; };
        hooks.work = [&c] { return c.work; };
        hooks.held = [held]() -> std::shared_ptr<const Texture2D> { return held; };
        const int32_t id = ImageEffects::Add(std::move(hooks));
        CountingPainter painter;
        DrawList list;
        // Composing may call the painter for the backdrop, and leaves in the list what is still to
        // be drawn. The Rasterize call below bypasses the painter, so it does not add to the
        // count.
        FrameRenderer::ComposeFrame(list, frame_.Width(), frame_.Height(), 0.5f, painter);
        Rasterize(list, frame_, 0.5f, Color::Black());
        ImageEffects::Remove(id);

        EXPECT_EQ(painter.paints, c.paints);
        EXPECT_EQ(At(100, 100), c.panel);
        EXPECT_EQ(At(540, 960), c.popUp);
    }
}

/*
 * Draws half-size frames in memory and checks single pixels, to show how a grey backdrop changes
 * the world behind it while the canvases stay as they are. The fixture sets up a red world pass, a
 * blue panel and the quad with its material; each test then changes the material or the object and
 * renders. The painter passed to the frame composer counts the extra drawings of the world that
 * the effect asks for, so the tests can tell a held picture from a fresh one.
 */
#include "engine/render/BackdropQuad.h"

#include <gtest/gtest.h>

#include "../ui/UiTestObjects.h"
#include "engine/render/FrameRenderer.h"
#include "engine/ui/UiComponents.h"
#include "support/EngineWorld.h"

using namespace engine;

namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

// Counts the parts of frames the effects ask to have drawn.
class CountingPainter final : public FramePainter {
public:
    // Counts the request and still does the real drawing, because the effect needs actual pixels
    // to grey. The final drawing in Render calls Rasterize directly and so never adds to the
    // count.
    void Paint(const DrawList& list, Texture2D& image, float scale, const Color& clearColor) override {
        ++paints;
        Rasterize(list, image, scale, clearColor);
    }
    int paints = 0;
};

// Frames at half size (540 x 960): the world is red on the right half of the screen, a blue panel of
// the canvas covers the left half, and a grey quad stands in front of the camera.
class BackdropQuadFrame : public EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        InstallUi();
        FrameRenderer::SetClearColor(Color::Black());
        // Corners run bottom left, top left, top right, bottom right in 1080 x 1920 screen units
        // with y upwards. The quad starts at x = 540, so it shares no area with the panel.
        FrameRenderer::AddWorldPass([](DrawList& list) {
            DrawQuad quad;
            quad.corners[0] = {540, 0};
            quad.corners[1] = {540, 1920};
            quad.corners[2] = {1080, 1920};
            quad.corners[3] = {1080, 0};
            quad.tint = Color::Red();
            list.Add(quad);
        });
        Canvas* canvas = uitest::MakeCanvas();
        uitest::MakeImage("Panel", canvas->GetTransform(), {270, 960}, {540, 1920}, Color::Blue());
        quad_ = GameObject::Create("Quad")->AddComponent<BackdropQuad>();
        // The material has to be in place before Set, which writes its floats through
        // Materials().Get().
        quad_->Materials().SetShared(
            std::make_shared<Material>("grey", std::string(BackdropQuad::kGreyShader)));
        Set(0.0f, 1.0f);
    }
    // An amount of 0 with a darken of 1 leaves colours unchanged, which the tests call being at
    // rest. Amount blends towards the luminance, and darken then divides the result.
    void Set(float amount, float darken) {
        Material* material = quad_->Materials().Get();
        material->SetFloat("_LuminosityAmount", amount);
        material->SetFloat("_Darken", darken);
    }
    // Composes and draws one frame the way the back ends do.
    void Render() {
        DrawList list;
        // The scale of 0.5 has to match frame_, since 1080 x 1920 screen units become 540 x 960
        // pixels. Composing comes first because the effect may use painter_ to get its picture
        // before the finished list is drawn.
        FrameRenderer::ComposeFrame(list, frame_.Width(), frame_.Height(), 0.5f, painter_);
        Rasterize(list, frame_, 0.5f, Color::Black());
    }
    // Screen point (x, y) in the half-size frame.
    Color32 At(int x, int y) const {
        // Rows are stored from the top while screen y counts from the bottom, hence the flip; a
        // pixel takes four bytes. Point (800, 100) reads row 960 - 1 - 50 = 909 at byte offset 400
        // * 4 = 1600.
        const uint8_t* p = frame_.Row(frame_.Height() - 1 - y / 2) + static_cast<size_t>(x / 2) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    BackdropQuad* quad_ = nullptr;
    CountingPainter painter_;
    Texture2D frame_{"frame", 540, 960};
};

}  // namespace

TEST_F(BackdropQuadFrame, GreysAndDarkensTheWorldBehindItButNotTheCanvases) {
    struct Case {
        const char* label;
        float amount, darken;
        // The expected pixel in the right half. For half grey and darken 1.5, red is (255 + 76.2)
        // / 2 / 1.5 = 110.4 and green is (0 + 76.2) / 2 / 1.5 = 25.4, giving 110 and 25. In the
        // last case 3 is clamped to 1 and 0.25 to 1.
        Color32 world;
    };
    // Red's luminance is 0.299 * 255 = 76.2.
    const Case cases[] = {
        {"at rest", 0.0f, 1.0f, kRed},
        {"half grey, a third darker", 0.5f, 1.5f, {110, 25, 25, 255}},
        {"full grey", 1.0f, 1.0f, {76, 76, 76, 255}},
        {"full grey, fully darkened", 1.0f, 2.0f, {38, 38, 38, 255}},
        {"darkened only", 0.0f, 2.0f, {128, 0, 0, 255}},
        {"beyond the ends: clamped to full grey, never brightened", 3.0f, 0.25f, {76, 76, 76, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Set(c.amount, c.darken);
        Render();
        // x = 800 lies in the red half and x = 100 under the blue panel, so one frame shows both
        // the effect and its limit.
        EXPECT_EQ(At(800, 100), c.world);
        EXPECT_EQ(At(100, 100), kBlue) << "the canvas draws over the grey unchanged";
    }
}

TEST_F(BackdropQuadFrame, DrawsTheWorldAgainOnlyWhenItsValuesChange) {
    Render();
    EXPECT_EQ(painter_.paints, 0) << "at rest it is as if it were not there";
    EXPECT_FALSE(quad_->HoldsPicture());

    Set(0.4f, 1.3f);
    Render();
    EXPECT_EQ(painter_.paints, 1);
    const Color32 faded = At(800, 100);
    // Three more frames with the same values must leave the count at 1 and the pixel the same, so
    // the held picture is really what gets drawn.
    for (int frame = 0; frame < 3; ++frame)
        Render();
    EXPECT_EQ(painter_.paints, 1) << "unchanged values: the greyed picture is held";
    EXPECT_EQ(At(800, 100), faded);

    Set(0.8f, 1.6f);
    Render();
    EXPECT_EQ(painter_.paints, 2);

    // Hiding the object drops the picture, so showing it again costs a third paint even though the
    // values are still 0.8 and 1.6.
    quad_->GetGameObject()->SetActive(false);
    Render();
    EXPECT_EQ(painter_.paints, 2);
    EXPECT_FALSE(quad_->HoldsPicture()) << "hidden, it keeps no picture";
    EXPECT_EQ(At(800, 100), kRed);

    quad_->GetGameObject()->SetActive(true);
    Render();
    EXPECT_EQ(painter_.paints, 3) << "shown again, it greys the world as it is now";
}

TEST_F(BackdropQuadFrame, AMaterialWithoutAnImageShaderLeavesTheWorldAsItIsAndSaysSoOnce) {
    quad_->Materials().SetShared(std::make_shared<Material>("plain", "NoSuchShader"));
    // Moves the effect away from rest; otherwise a count of zero paints would prove nothing about
    // the missing shader.
    quad_->Materials().Get()->SetFloat("_LuminosityAmount", 1.0f);
    Render();
    // The second frame meets the same missing shader, and the warning count below must still be 1.
    Render();
    EXPECT_EQ(At(800, 100), kRed);
    EXPECT_EQ(painter_.paints, 0);
    EXPECT_TRUE(Log().Has(LogLevel::Warning, "no image shader named 'NoSuchShader'"));
    EXPECT_EQ(Log().Count(LogLevel::Warning), 1);
}

TEST_F(BackdropQuadFrame, ReadsItsMaterialFromAPrefabAndACopyHoldsNoPicture) {
    LoadContext context{"grayscreen.json", "grayscreen/Quad"};
    quad_->LoadFields(nlohmann::json::parse(R"({"material": {"shader": "Grey",
        "floats": {"_LuminosityAmount": 1, "_Darken": 1, "_IosSwitch": 0}}})"),
                      context);
    // With the loaded amount of 1 and darken of 1, red becomes its plain luminance of 76. The
    // frame also gives the original a picture, without which the check on the copy would be empty.
    Render();
    EXPECT_EQ(At(800, 100), (Color32{76, 76, 76, 255}));
    ASSERT_TRUE(quad_->HoldsPicture());

    // The copy takes over the material's values but not the rendered picture, which it would have
    // to make for itself.
    GameObject* copy = Instantiate(quad_->GetGameObject());
    auto* copied = copy->GetComponent<BackdropQuad>();
    EXPECT_FALSE(copied->HoldsPicture());
    EXPECT_FLOAT_EQ(copied->Materials().ForDrawing()->GetFloat("_LuminosityAmount"), 1.0f);
}

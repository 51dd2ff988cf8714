/*
 * Builds small canvases in a test world, draws complete frames from them into a texture and checks
 * single pixels against colours worked out by hand. The fixture sets up the UI, a black clear
 * colour and one canvas. A test then adds objects, calls Render and reads frame_ through At, which
 * takes full-size screen points. The last test leaves the fixture's frame alone and follows a
 * screenshot from the capture call to the installed encoder.
 */
#include "engine/render/FrameRenderer.h"

#include <gtest/gtest.h>

#include "../ui/UiTestObjects.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "support/EngineWorld.h"

using namespace engine;
using uitest::MakeImage;

namespace {

// Frames are rendered at half size: 540 x 960 for the 1080 x 1920 screen.
class FrameRendererTest : public EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        InstallUi();
        FrameRenderer::SetClearColor(Color::Black());
        canvas_ = uitest::MakeCanvas();
    }

    // The rendered pixel under screen point (x, y).
    Color32 At(int x, int y) const {
        // Screen y grows upwards while row 0 of the texture is the top one, so the row is counted
        // from the bottom: point (100, 100) reads column 50, row 909.
        const int col = x / 2;
        const int row = frame_.Height() - 1 - y / 2;
        const uint8_t* p = frame_.Row(row) + col * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    // The factor 0.5 belongs together with the 540 x 960 size of frame_ and the halving in At;
    // changing one of them alone makes the tests read the wrong pixels.
    void Render() { FrameRenderer::RenderFrame(frame_, 0.5f); }

    Canvas* canvas_ = nullptr;
    Texture2D frame_{"frame", 540, 960};
};

constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kRed{255, 0, 0, 255};

}  // namespace

TEST_F(FrameRendererTest, APanelWithAnImageAndATextRendersTheirColours) {
    // Positions are centres: the panel spans x 240 to 840 and y 760 to 1160. Children are placed
    // from its lower-left corner, which puts the icon's centre at (340, 1060).
    Image* panel = MakeImage("Panel", canvas_->GetTransform(), {540, 960}, {600, 400}, Color::Blue());
    MakeImage("Icon", panel->GetTransform(), {100, 300}, {100, 100}, Color::Red());
    RectTransform* label = uitest::MakeBox("Label", panel->GetTransform(), {300, 100}, {560, 120});
    auto* text = label->GetGameObject()->AddComponent<Text>();
    text->SetText("HELLO");
    text->SetFontSize(96);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetColor(Color::White());
    Render();

    EXPECT_EQ(At(100, 100), kBlack) << "outside the panel";
    EXPECT_EQ(At(260, 1140), kBlue) << "the panel's upper-left part";
    EXPECT_EQ(At(340, 1060), kRed) << "the icon";
    int white = 0;
    int blue = 0;
    // Steps of 2 screen points visit each frame pixel of the area once, 60 rows of 280.
    // Antialiased glyph edges count as neither white nor blue.
    for (int y = 780; y < 900; y += 2) {
        for (int x = 260; x < 820; x += 2) {
            const Color32 c = At(x, y);
            if (c.r > 200 && c.g > 200 && c.b > 200) ++white;
            if (c == kBlue) ++blue;
        }
    }
    EXPECT_GT(white, 300) << "the text's glyphs";
    EXPECT_GT(blue, white) << "the panel between the glyphs";
}

TEST_F(FrameRendererTest, DrawsTheWorldFirstAndCanvasesBySortingOrder) {
    const int32_t pass = FrameRenderer::AddWorldPass([](DrawList& list) {
        DrawQuad ground;
        ground.corners[0] = {0, 0};
        ground.corners[1] = {0, 1920};
        ground.corners[2] = {1080, 1920};
        ground.corners[3] = {1080, 0};
        ground.tint = Color::Green();
        list.Add(ground);
    });
    // This canvas was made before "Back", so creation order alone would leave the blue image on
    // top. The images overlap from 300 to 400 on both axes, which is where (350, 350) lies.
    canvas_->SetSortingOrder(2);
    MakeImage("Front", canvas_->GetTransform(), {300, 300}, {200, 200}, Color::Red());
    Canvas* back = uitest::MakeCanvas("Back", 1);
    MakeImage("Back", back->GetTransform(), {400, 400}, {200, 200}, Color::Blue());
    Render();
    EXPECT_EQ(At(900, 900), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(At(350, 350), kRed) << "the higher sorting order covers the later canvas";
    EXPECT_EQ(At(450, 450), kBlue);

    FrameRenderer::RemoveWorldPass(pass);
    Render();
    EXPECT_EQ(At(900, 900), kBlack);
}

TEST_F(FrameRendererTest, CanvasGroupsFadeAndMasksClipWhatIsDrawn) {
    Image* window = MakeImage("Window", canvas_->GetTransform(), {300, 300}, {200, 200}, Color::Blue());
    // The window spans 200 to 400 and the picture 100 to 500, so (150, 300) lies inside the
    // picture but outside the mask.
    window->GetGameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
    MakeImage("Picture", window->GetTransform(), {100, 100}, {400, 400}, Color::Red());
    Image* faded = MakeImage("Faded", canvas_->GetTransform(), {800, 800}, {100, 100}, Color::White());
    faded->GetGameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Render();
    EXPECT_EQ(At(300, 300), kRed) << "inside the mask; the mask's own graphic is hidden";
    EXPECT_EQ(At(150, 300), kBlack) << "the picture is cut at the mask's edge";
    // White at alpha 0.5 over black gives 127.5, which rounds to 128.
    EXPECT_EQ(At(800, 800), (Color32{128, 128, 128, 255}));
}

TEST_F(FrameRendererTest, RendersOnlyWhenAskedAndScreenshotsGoThroughTheEncoder) {
    int passes = 0;
    FrameRenderer::AddWorldPass([&passes](DrawList&) { ++passes; });
    RunFrames(5);
    EXPECT_EQ(passes, 0) << "headless frames lay out but draw nothing";

    int written = 0;
    ImageCodec::SetEncoder([&written](const Texture2D& image, const std::string& path) {
        EXPECT_EQ(path, "shot.png");
        EXPECT_EQ(image.Width(), 1080);
        EXPECT_EQ(image.Height(), 1920);
        ++written;
        return true;
    });
    EXPECT_TRUE(ScreenCapture::WritePng("shot.png"));
    EXPECT_EQ(written, 1);
    // One screenshot renders one frame, so the world pass has run once.
    EXPECT_EQ(passes, 1);
    // The encoder holds a reference to the local counter, so it has to be taken out before this
    // function returns.
    ImageCodec::SetEncoder(nullptr);
}

// The home screen drawn the window's way (SDL's GPU renderer, here on an offscreen window) and the
// headless way (the software rasterizer of screenshots): one picture, within the
// small differences of anti-aliased edges and rounding. Pop-ups over the blurred home screen, the world
// behind a grey quad, and what the renderer keeps while panels come and go.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "battle/interface/KUI_HintPanel.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/BackdropQuad.h"
#include "engine/render/FrameRenderer.h"
#include "framework/RapidBlurEffect.h"
#include "home/KUI_CompoundPanel.h"
#include "support/HeadlessWorld.h"
#include "support/RenderCompare.h"

using namespace engine;

namespace {

// Counts what the image effects ask to have drawn.
class CountingPainter final : public FramePainter {
public:
    void Paint(const DrawList& list, Texture2D& image, float scale, const Color& clearColor) override {
        ++paints;
        Rasterize(list, image, scale, clearColor);
    }
    int paints = 0;
};

class RenderPathsTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        StartGame();
        RunSeconds(0.5);
    }
    void TearDown() override {
        {
            [[maybe_unused]] const rendertest::DriverAllocations driver;
            gpu_.reset();
        }
        HeadlessWorld::TearDown();
    }

    // The frame at half the screen's size through SDL's GPU renderer.
    std::shared_ptr<Texture2D> DrawnBySdl() {
        [[maybe_unused]] const rendertest::DriverAllocations driver;
        const int32_t w = Screen::Width() / 2;
        const int32_t h = Screen::Height() / 2;
        if (!gpu_) {
            if (!offscreen_.Open(w, h)) {
                ADD_FAILURE() << "no GPU renderer here: " << offscreen_.Error();
                return std::make_shared<Texture2D>("none", w, h);
            }
            gpu_ = std::make_unique<SdlRenderer>(offscreen_.Renderer());
        }
        DrawList list;
        FrameRenderer::ComposeFrame(list, w, h, 0.5f, gpu_->Painter());
        const SDL_Rect area{0, 0, w, h};
        gpu_->Clear(area, FrameRenderer::ClearColor());
        gpu_->Draw(list, area, 0.5f);
        std::shared_ptr<Texture2D> image = offscreen_.ReadBack();
        SDL_RenderPresent(offscreen_.Renderer());
        gpu_->ReleaseDead();
        return image;
    }
    static std::shared_ptr<Texture2D> Rasterized() {
        auto image = std::make_shared<Texture2D>("software", Screen::Width() / 2, Screen::Height() / 2);
        FrameRenderer::RenderFrame(*image, 0.5f);
        return image;
    }
    static void ExpectSamePicture(const std::shared_ptr<Texture2D>& a, const std::shared_ptr<Texture2D>& b) {
        const rendertest::Difference d = rendertest::Compare(*a, *b);
        EXPECT_LE(d.meanChannel, 1.0) << d.Describe();
        EXPECT_LE(d.farPixelShare, 0.001) << d.Describe();
    }
    void OpenExitDialog() {
        PressKey(KeyCode::Escape);
        RunSeconds(0.4);
        ASSERT_NE(Find("Canvas/UI/KUI_HintPanel/Exit_Game"), nullptr);
    }
    void CloseExitDialog() {
        Tap("Canvas/UI/KUI_HintPanel/Exit_Game/BG/Btn_BackGame");
        RunSeconds(0.3);
        ASSERT_EQ(Find("Canvas/UI/KUI_HintPanel/Exit_Game"), nullptr);
    }

    rendertest::OffscreenRenderer offscreen_;
    std::unique_ptr<SdlRenderer> gpu_;
};

}  // namespace

TEST_F(RenderPathsTest, TheHomeScreenLooksTheSameBothWays) {
    ExpectSamePicture(DrawnBySdl(), Rasterized());
}

TEST_F(RenderPathsTest, APopUpOverTheBlurredHomeScreenLooksTheSameBothWays) {
    OpenExitDialog();
    RapidBlurEffect* blur = RapidBlurEffect::Instance();
    ASSERT_NE(blur, nullptr);
    ASSERT_TRUE(blur->Enabled());
    // Each path blurs the frame itself.
    blur->RenderChange();
    const std::shared_ptr<Texture2D> bySdl = DrawnBySdl();
    blur->RenderChange();
    const std::shared_ptr<Texture2D> rasterized = Rasterized();
    ExpectSamePicture(bySdl, rasterized);
    // The kept blurred picture: the same again without blurring anew.
    ExpectSamePicture(DrawnBySdl(), rasterized);
}

TEST_F(RenderPathsTest, TheWorldBehindAGreyQuadLooksTheSameBothWays) {
    const std::shared_ptr<Texture2D> inColour = Rasterized();
    auto* grey = GameObject::Create("Quad")->AddComponent<BackdropQuad>();
    grey->Materials().SetShared(std::make_shared<Material>("grey", std::string(BackdropQuad::kGreyShader)));
    grey->Materials().Get()->SetFloat("_LuminosityAmount", 0.5f);
    grey->Materials().Get()->SetFloat("_Darken", 1.4f);
    const std::shared_ptr<Texture2D> bySdl = DrawnBySdl();
    ASSERT_TRUE(grey->HoldsPicture());
    // Hidden and shown again it holds nothing, so the software path greys the frame itself.
    grey->GetGameObject()->SetActive(false);
    grey->GetGameObject()->SetActive(true);
    ASSERT_FALSE(grey->HoldsPicture());
    const std::shared_ptr<Texture2D> rasterized = Rasterized();
    ExpectSamePicture(bySdl, rasterized);
    // The world shows between the home's panels only, so the change is a few levels on average: well
    // beyond what the two paths may differ by.
    EXPECT_GT(rendertest::Compare(*inColour, *rasterized).meanChannel, 2.0) << "the world turned grey";
    // The held picture: the same again without greying anew.
    ExpectSamePicture(DrawnBySdl(), rasterized);
}

TEST_F(RenderPathsTest, AnIdleBlurDrawsNoLayer) {
    RapidBlurEffect* blur = RapidBlurEffect::Instance();
    ASSERT_NE(blur, nullptr);
    blur->SetEnabled(true);
    CountingPainter painter;
    DrawList list;
    FrameRenderer::ComposeFrame(list, 540, 960, 0.5f, painter);
    EXPECT_EQ(painter.paints, 0) << "switched on, nothing asked";

    blur->RenderChange();
    FrameRenderer::ComposeFrame(list, 540, 960, 0.5f, painter);
    EXPECT_EQ(painter.paints, 1);
    for (int frame = 0; frame < 3; ++frame)
        FrameRenderer::ComposeFrame(list, 540, 960, 0.5f, painter);
    EXPECT_EQ(painter.paints, 1) << "the blurred picture is kept, not drawn again";

    blur->SetEnabled(false);
    FrameRenderer::ComposeFrame(list, 540, 960, 0.5f, painter);
    EXPECT_EQ(painter.paints, 1);
    for (const DrawQuad& quad : list.Quads())
        EXPECT_NE(quad.texture ? quad.texture->Name() : "", "RapidBlurEffect held")
            << "switched off, nothing kept";
}

TEST_F(RenderPathsTest, PanelsThatComeAndGoLeaveNoTextureBehind) {
    KUI_HintPanel* hints = KUI_HintPanel::Current();
    if (hints == nullptr) {
        OpenExitDialog();
        CloseExitDialog();
        hints = KUI_HintPanel::Current();
    }
    ASSERT_NE(hints, nullptr);
    // The skirmish behind the home brings fighters of other looks (and their dissolves) as it goes on;
    // without it the home screen draws the same textures each time.
    KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
    ASSERT_NE(home, nullptr);
    home->ExitShowStartPanelShowFight();
    RunSeconds(0.5);
    // Each opening blurs the home screen into a picture of its own, which must go when the dialog does.
    const auto cycles = [&](int count) {
        for (int i = 0; i < count; ++i) {
            hints->ShowExitDialog(true);
            RunFrames(1);
            DrawnBySdl();
            hints->ShowExitDialog(false);
            RunFrames(1);
            DrawnBySdl();
        }
        RunSeconds(0.3);
        DrawnBySdl();
        return gpu_->CachedTextureNames();
    };
    const std::vector<std::string> settled = cycles(10);
    const std::vector<std::string> after = cycles(100);
    EXPECT_EQ(after, settled) << "what the renderer keeps does not grow with the openings";
    for (const std::string& name : after)
        EXPECT_EQ(name.find("RapidBlurEffect"), std::string::npos) << "a blurred picture outlived its dialog";
    EXPECT_LE(gpu_->AtlasPages(), 3u);
}

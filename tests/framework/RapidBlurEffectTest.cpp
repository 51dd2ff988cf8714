/*
 * Checks a screen blur that runs once per request, by reading the pixels it leaves. RenderChange
 * raises a request and the next OnRenderImage call spends it; with no request the source is copied
 * through unchanged. Some tests call OnRenderImage directly on generated images, the last two
 * render a whole frame with a pop-up in front. The settings live twice, in the effect's fields and
 * in static copies, and a running frame carries the static values into the fields, so it matters
 * which of the two a test sets.
 */
#include "framework/RapidBlurEffect.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../engine/ui/UiTestObjects.h"
#include "engine/render/FrameRenderer.h"
#include "engine/ui/UiComponents.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// Pixels take four bytes with red first, so column 2 starts at byte 8 of its row.
uint8_t RedAt(const Texture2D& image, int32_t col, int32_t row) {
    return image.Row(row)[static_cast<size_t>(col) * 4];
}

// White on the left half, black on the right: one sharp vertical edge in the middle.
std::unique_ptr<Texture2D> EdgeImage(int32_t width, int32_t height) {
    auto image = std::make_unique<Texture2D>("edge", width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = image->Row(y) + static_cast<size_t>(x) * 4;
            // At a width of 128 the last white column is 63 and the first black one 64, the pair
            // the blur test compares.
            p[0] = p[1] = p[2] = x < width / 2 ? 255 : 0;
            p[3] = 255;
        }
    }
    return image;
}

class RapidBlur : public HeadlessWorld {
protected:
    RapidBlurEffect* MakeEffect() {
        auto* effect = GameObject::Create("Main Camera")->AddComponent<RapidBlurEffect>();
        // The effect starts up in this frame, so a setting that must differ at that moment cannot
        // be changed through this helper.
        RunFrames(1);  // started
        return effect;
    }
};

}  // namespace

TEST_F(RapidBlur, StartsWithItsCreationSettingsAndSharesThemThroughTheStaticCopy) {
    RapidBlurEffect* effect = MakeEffect();
    EXPECT_EQ(effect->ShaderName, "Learning Orvel Shader/Lecture 15/RapidBlurEffect");
    EXPECT_NE(effect->CurShader, nullptr);
    EXPECT_EQ(effect->DownSampleNum, 8);
    EXPECT_FLOAT_EQ(effect->BlurSpreadSize, 0.0f);
    EXPECT_EQ(effect->BlurIterations, 0);
    EXPECT_FALSE(effect->isRenderChange);
    EXPECT_EQ(RapidBlurEffect::Instance(), effect);
    EXPECT_EQ(RapidBlurEffect::ChangeValue, 8);

    // The next frame copies the three static values into the effect's fields: 8 becomes 3, 0
    // becomes 1.5 and 0 becomes 2.
    RapidBlurEffect::ChangeValue = 3;
    RapidBlurEffect::ChangeValue2 = 1.5f;
    RapidBlurEffect::ChangeValue3 = 2;
    RunFrames(1);

    EXPECT_EQ(effect->DownSampleNum, 3);
    EXPECT_FLOAT_EQ(effect->BlurSpreadSize, 1.5f);
    EXPECT_EQ(effect->BlurIterations, 2);
}

TEST_F(RapidBlur, ARequestBlursExactlyOneFrameAndASharpEdgeBecomesSoft) {
    RapidBlurEffect* effect = MakeEffect();
    // The fields are set directly and no frame runs before OnRenderImage, since a frame would
    // overwrite them with the static copies.
    effect->DownSampleNum = 3;
    effect->BlurSpreadSize = 1.0f;
    effect->BlurIterations = 2;
    const std::unique_ptr<Texture2D> source = EdgeImage(128, 16);
    Texture2D destination("D", 128, 16);

    ASSERT_TRUE(effect->OnRenderImage(*source, destination));
    EXPECT_EQ(destination.Pixels(), source->Pixels()) << "no request: passed through";

    effect->RenderChange();
    // A request is a flag, not a count: this second call adds nothing, and the last OnRenderImage
    // below passes the image through again.
    effect->RenderChange();
    ASSERT_TRUE(effect->OnRenderImage(*source, destination));
    EXPECT_FALSE(effect->isRenderChange);
    EXPECT_EQ(RedAt(destination, 2, 8), 255) << "far left stays white";
    EXPECT_EQ(RedAt(destination, 125, 8), 0) << "far right stays black";
    const uint8_t justLeft = RedAt(destination, 63, 8);
    const uint8_t justRight = RedAt(destination, 64, 8);
    EXPECT_GT(justLeft, 0);
    EXPECT_LT(justLeft, 255);
    EXPECT_GT(justRight, 0);
    EXPECT_LT(justRight, 255);
    EXPECT_LT(justLeft - justRight, 64) << "the step across the edge is spread out";
    // A spread of 1.0 over 2 to the power 3 is 0.125, so the material is left holding 1.125 after
    // the two iterations.
    EXPECT_FLOAT_EQ(effect->material()->GetFloat("_DownSampleValue"), 1.0f / 8.0f + 1.0f);

    ASSERT_TRUE(effect->OnRenderImage(*source, destination));
    EXPECT_EQ(destination.Pixels(), source->Pixels()) << "two requests gave one blurred frame";
}

// A fresh effect has 0 iterations and a down-sample number of 8, so 1080 >> 8 = 4 and 1920 >> 8 =
// 7 give the buffer size used below.
TEST_F(RapidBlur, WithoutIterationsTheImageIsOnlyReducedAndEnlargedAgain) {
    RapidBlurEffect* effect = MakeEffect();
    const std::unique_ptr<Texture2D> source = EdgeImage(1080, 1920);
    Texture2D destination("D", 1080, 1920);

    effect->RenderChange();
    ASSERT_TRUE(effect->OnRenderImage(*source, destination));

    // 4 x 7 buffer: two white and two black columns, stretched back to 1080 x 1920.
    EXPECT_EQ(RedAt(destination, 0, 960), 255);
    EXPECT_EQ(RedAt(destination, 1079, 960), 0);
    EXPECT_EQ(RedAt(destination, 539, 0), RedAt(destination, 539, 1919))
        << "rows alike: nothing changes along y";
    // Each buffer column covers 270 image columns, so the centres of the inner two lie at 405 and
    // 675; column 540 is halfway and mixes 255 and 0 to about 128.
    EXPECT_NEAR(RedAt(destination, 540, 960), 128, 2) << "the edge falls midway between two buffer pixels";
}

TEST_F(RapidBlur, WithoutItsShaderARequestIsDroppedAndTheDestinationLeftAlone) {
    auto* effect = GameObject::Create("Main Camera")->AddComponent<RapidBlurEffect>();
    // Has to change before the first frame, which is when the shader is looked up.
    effect->ShaderName = "Missing/Shader";
    RunFrames(1);
    EXPECT_EQ(effect->CurShader, nullptr);
    EXPECT_TRUE(Log().Has(LogLevel::Warning, "Missing/Shader"));
    const std::unique_ptr<Texture2D> source = EdgeImage(8, 8);
    Texture2D destination("D", 8, 8);
    const std::vector<uint8_t> untouched = destination.Pixels();

    effect->RenderChange();
    EXPECT_FALSE(effect->OnRenderImage(*source, destination));

    // A failed call still spends the request, so it cannot fire in some later frame.
    EXPECT_FALSE(effect->isRenderChange);
    EXPECT_EQ(destination.Pixels(), untouched);
    EXPECT_EQ(effect->material(), nullptr);
}

TEST_F(RapidBlur, SwitchingOffAndOnAgainMakesANewMaterial) {
    RapidBlurEffect* effect = MakeEffect();
    // A weak pointer watches the material without keeping it alive, so expired() turning true
    // after switching off proves that the last reference was given up.
    const std::weak_ptr<Material> first = effect->material();
    ASSERT_FALSE(first.expired());
    EXPECT_EQ(effect->material(), first.lock()) << "kept while on";

    effect->SetEnabled(false);
    EXPECT_EQ(effect->CurMaterial, nullptr);
    EXPECT_TRUE(first.expired());
    effect->SetEnabled(true);

    EXPECT_NE(effect->material(), nullptr);
}

// A rendered frame: white left half, black right half (a canvas panel over a black world), a red
// pop-up in the middle; half-size frames (540 x 960).
class RapidBlurFrame : public RapidBlur {
protected:
    void SetUp() override {
        RapidBlur::SetUp();
        InstallUi();
        FrameRenderer::SetClearColor(Color::Black());
        Canvas* canvas = uitest::MakeCanvas();
        uitest::MakeImage("Panel", canvas->GetTransform(), {270, 960}, {540, 1920}, Color::White());
        popUp_ = uitest::MakeImage("PopUp", canvas->GetTransform(), {540, 1600}, {200, 200}, Color::Red())
                     ->GetGameObject();
        effect_ = MakeEffect();
        // Written to the statics, because the frame below would replace values put straight into
        // the fields.
        RapidBlurEffect::ChangeValue = 3;
        RapidBlurEffect::ChangeValue2 = 1.0f;
        RapidBlurEffect::ChangeValue3 = 2;
        effect_->SetBlurBehind(popUp_);
        RunFrames(1);
    }

    // Screen positions count from the bottom at 1080 x 1920, image rows from the top at half size:
    // (544, 400) becomes column 272, row 960 - 1 - 200 = 759.
    uint8_t RedAtScreen(int x, int y) const { return RedAt(frame_, x / 2, frame_.Height() - 1 - y / 2); }
    // Green tells the red pop-up (0) from the white panel (255), which have the same red value.
    uint8_t GreenAtScreen(int x, int y) const {
        return frame_.Row(frame_.Height() - 1 - y / 2)[static_cast<size_t>(x / 2) * 4 + 1];
    }
    // The scale of 0.5 has to agree with the size of frame_, half of 1080 x 1920 on both sides.
    void Render() { FrameRenderer::RenderFrame(frame_, 0.5f); }

    GameObject* popUp_ = nullptr;
    RapidBlurEffect* effect_ = nullptr;
    Texture2D frame_{"frame", 540, 960};
};

TEST_F(RapidBlurFrame, APopUpStaysSharpOverTheBlurredScreenBehindIt) {
    Render();
    // The panel ends at x = 540, frame column 270; 536 and 544 read columns 268 and 272, close on
    // either side of the edge.
    EXPECT_EQ(RedAtScreen(536, 400), 255);
    EXPECT_EQ(RedAtScreen(544, 400), 0);

    effect_->RenderChange();
    Render();

    EXPECT_GT(RedAtScreen(544, 400), 0) << "the edge behind the pop-up is soft";
    EXPECT_LT(RedAtScreen(536, 400), 255);
    EXPECT_EQ(RedAtScreen(540, 1600), 255) << "the pop-up itself is not blurred";
    EXPECT_EQ(GreenAtScreen(540, 1600), 0);
}

TEST_F(RapidBlurFrame, TheBlurredPictureStaysBehindThePopUpUntilSwitchedOffUnlessAskedNotTo) {
    effect_->RenderChange();
    Render();
    const std::vector<uint8_t> blurred = frame_.Pixels();

    // No new request is made, so the blur in this frame comes from the kept picture.
    Render();
    EXPECT_EQ(frame_.Pixels(), blurred) << "held while on";

    effect_->SetEnabled(false);
    Render();
    EXPECT_EQ(RedAtScreen(544, 400), 0) << "switched off: sharp again";

    effect_->SetEnabled(true);
    effect_->keepBlurredPicture = false;
    effect_->RenderChange();
    Render();
    EXPECT_GT(RedAtScreen(544, 400), 0);
    Render();
    EXPECT_EQ(RedAtScreen(544, 400), 0) << "one blurred frame, then the image unchanged";
}

/*
 * Drives the window loop on a machine without a screen and checks the number of frames it returns,
 * the notices scripts receive and the picture it saves. The environment helpers decide whether SDL
 * finds a video driver, so each test calls one before touching the backend. A Recorder component
 * placed in the world counts updates and quit notices, and can end the loop from inside a frame.
 */
#include "engine/backends/sdl/SdlBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Script.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

// Counts its frames and notices; quits the game on the frame it is told to.
class Recorder : public Script {
    LANEKEEP_COMPONENT(Recorder)

public:
    void Update() override {
        ++updates;
        // The count is raised before the comparison, so quitOnUpdate counts frames from 1, and its
        // default of 0 does not match the first update or those after it.
        if (updates == quitOnUpdate) Application::Quit();
    }
    void OnApplicationQuit() override { ++quits; }

    int32_t updates = 0;
    int32_t quits = 0;
    int32_t quitOnUpdate = 0;
};

void NoDisplayVariables() {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
}

// SDL's dummy video driver opens windows that are never shown, drawn by the software renderer, so the
// window loop runs on a machine without a display (and loads no GPU driver).
void HiddenVideo() {
    // Clearing comes first, because it also removes SDL_VIDEODRIVER and would undo the line below.
    NoDisplayVariables();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
}

}  // namespace

TEST(SdlBackend, HasNoDisplayWhenNothingNamesOne) {
    NoDisplayVariables();
    EXPECT_FALSE(SdlBackend::HasDisplay());
}

TEST(SdlBackend, RefusesToRunAWindowWithoutAVideoDriver) {
    NoDisplayVariables();
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(SdlBackend::HasDisplay());
    LogCapture log;
    // A window that could not open gives -1, which cannot be mistaken for a frame count.
    EXPECT_EQ(SdlBackend::RunWindow({}), -1);
    EXPECT_TRUE(log.Has(LogLevel::Error, "window"));
}

TEST(SdlBackend, RunsTheWorldFrameByFrameInAWindowAndShootsTheLastFrame) {
    HiddenVideo();
    ASSERT_TRUE(SdlBackend::HasDisplay());
    // Both the screenshot and the decoding further down need the codecs installed first.
    SdlBackend::InstallCodecs();
    InstallWorldRendering();
    GameObject* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    // The clear colour is chosen to land on whole bytes: 0.2, 0.4 and 0.6 of 255 are 51, 102 and
    // 153, the values expected at the centre of the picture.
    eye->AddComponent<Camera>()->SetClearColor({0.2f, 0.4f, 0.6f, 1.0f});
    auto* recorder = GameObject::Create("Recorder")->AddComponent<Recorder>();

    const TempFolder folder;
    const std::string shot = folder.File("window.png");
    WindowOptions options;
    options.frames = 3;
    options.screenshot = shot;
    EXPECT_EQ(SdlBackend::RunWindow(options), 3);
    EXPECT_EQ(recorder->updates, 3);
    EXPECT_EQ(recorder->quits, 1) << "the quit notice goes out once, at the end";
    EXPECT_EQ(Time::FrameCount(), 3);
    EXPECT_GT(Time::UnscaledElapsed(), 0.0f) << "frames advance on the real clock";

    const std::shared_ptr<Texture2D> picture = ImageCodec::Decode(shot, "shot");
    ASSERT_TRUE(picture);
    // The test compares proportions, not sizes, so the window may be scaled to fit: 1080 / 1920 is
    // 0.5625, give or take 0.01.
    EXPECT_NEAR(static_cast<float>(picture->Width()) / static_cast<float>(picture->Height()),
                1080.0f / 1920.0f, 0.01f)
        << "the frame keeps the portrait canvas";
    // Pixels are four bytes each, so the column is multiplied by 4 to reach the middle pixel of
    // the middle row.
    const uint8_t* centre = picture->Row(picture->Height() / 2) + (picture->Width() / 2) * 4;
    EXPECT_EQ(std::vector<uint8_t>(centre, centre + 4), (std::vector<uint8_t>{51, 102, 153, 255}))
        << "the frame renderer drew the main camera's view";
}

TEST(SdlBackend, StopsTheWindowWhenTheGameQuits) {
    HiddenVideo();
    auto* recorder = GameObject::Create("Recorder")->AddComponent<Recorder>();
    recorder->quitOnUpdate = 2;
    // The frame that asks to quit is finished and counted, hence 2 and not 1. The default options
    // set no frame limit that would end the loop sooner.
    EXPECT_EQ(SdlBackend::RunWindow({}), 2);
    EXPECT_EQ(recorder->quits, 1);
}

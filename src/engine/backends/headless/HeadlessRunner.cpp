#include "engine/backends/headless/HeadlessRunner.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/WriteProblem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

std::string NumberedShot(const std::string& path, int32_t frame) {
    const std::filesystem::path p(path);
    return (p.parent_path() / (p.stem().string() + "-" + std::to_string(frame) + p.extension().string()))
        .string();
}

// A scripted shot goes into the folder of --screenshot, or the working folder without one.
std::string ShotBeside(const std::string& screenshot, const std::string& name) {
    return (std::filesystem::path(screenshot).parent_path() / name).string();
}

// The frame drawn into a picture of the given size: scaled to fit, centred between black bars.
bool WriteShot(const std::string& path, int32_t width, int32_t height) {
    const int32_t screenWidth = Screen::Width();
    const int32_t screenHeight = Screen::Height();
    if (width <= 0 || height <= 0 || screenWidth <= 0 || screenHeight <= 0) return false;
    const float scale = std::min(static_cast<float>(width) / static_cast<float>(screenWidth),
                                 static_cast<float>(height) / static_cast<float>(screenHeight));
    const int32_t drawnWidth =
        std::clamp(static_cast<int32_t>(std::lround(static_cast<float>(screenWidth) * scale)), 1, width);
    const int32_t drawnHeight =
        std::clamp(static_cast<int32_t>(std::lround(static_cast<float>(screenHeight) * scale)), 1, height);
    Texture2D drawn("screenshot", drawnWidth, drawnHeight);
    FrameRenderer::RenderFrame(drawn, scale);
    if (drawnWidth == width && drawnHeight == height) return ImageCodec::EncodePng(drawn, path);
    Texture2D image("screenshot", width, height);
    for (size_t i = 3; i < image.Pixels().size(); i += 4)
        image.Pixels()[i] = 255;
    const int32_t left = (width - drawnWidth) / 2;
    const int32_t top = (height - drawnHeight) / 2;
    for (int32_t y = 0; y < drawnHeight; ++y)
        std::copy_n(drawn.Row(y), static_cast<size_t>(drawnWidth) * 4, image.Row(top + y) + left * 4);
    return ImageCodec::EncodePng(image, path);
}

void Shoot(const HeadlessOptions& options, const std::string& path) {
    if (!ImageCodec::CanEncode()) {
        Log::Warning("screenshot: no PNG encoder in this build; no picture written to " + path);
    } else if (WriteShot(path, options.shotWidth, options.shotHeight)) {
        Log::Info("screenshot: " + path);
    } else {
        Log::Warning("screenshot: no picture written to " + path + " (" +
                     WriteProblem(path, "the PNG encoder failed") + ")");
    }
}

}  // namespace

int32_t RunHeadless(const HeadlessOptions& options) {
    World& world = World::Current();
    InputScriptPlayer player(options.input);
    int32_t frame = 0;
    while (frame < options.frames && !Application::QuitRequested()) {
        const InputScriptPlayer::Notices notices = player.BeforeFrame();
        if (notices.blur) world.SendApplicationFocus(false);
        if (notices.pause) world.SendApplicationPause(true);
        if (notices.resume) world.SendApplicationPause(false);
        if (notices.focus) world.SendApplicationFocus(true);
        if (notices.quit) Application::Quit();
        // A scripted shot shows the screen as the last frame left it, before this frame's input.
        for (const std::string& name : notices.shots)
            Shoot(options, ShotBeside(options.screenshot, name));
        world.Step(options.step);
        ++frame;
        if (options.screenshotEvery > 0 && !options.screenshot.empty() &&
            frame % options.screenshotEvery == 0) {
            Shoot(options, NumberedShot(options.screenshot, frame));
        }
    }
    if (!options.screenshot.empty()) Shoot(options, options.screenshot);
    world.SendApplicationQuit();
    return frame;
}

}  // namespace engine

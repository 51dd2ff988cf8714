/*
 * Drives the world through a fixed number of steps with no window. Each frame delivers the
 * script's notices and session lines, takes its scripted shots, steps the world and then moves the
 * session clock, so scripts see time as it stood before the step. Pictures are drawn only on
 * request, through FrameRenderer.
 */
#include "engine/backends/headless/HeadlessRunner.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/backends/RunnerNotices.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/WriteProblem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// For example, "out/run.png" at frame 30 becomes "out/run-30.png".
std::string NumberedShot(const std::string& path, int32_t frame) {
    const std::filesystem::path p(path);
    return (p.parent_path() / (p.stem().string() + "-" + std::to_string(frame) + p.extension().string()))
        .string();
}

// A scripted shot goes into the folder of --screenshot, or the working folder without one.
std::string ShotBeside(const std::string& screenshot, const std::string& name) {
    // Only the folder is taken: "out/run.png" with the name "menu.png" gives "out/menu.png".
    return (std::filesystem::path(screenshot).parent_path() / name).string();
}

// A failed picture is logged and the run goes on.
void Shoot(const HeadlessOptions& options, const std::string& path) {
    if (!ImageCodec::CanEncode()) {
        Log::Warning("screenshot: no PNG encoder in this build; no picture written to " + path);
    } else if (WriteFittedPng(path, options.shotWidth, options.shotHeight, [](Texture2D& image, float scale) {
                   FrameRenderer::RenderFrame(image, scale);
               })) {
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
        DeliverNotices(notices);
        DeliverSessionLines(notices, options.session);
        // A scripted shot shows the screen as the last frame left it, before this frame's input.
        for (const std::string& name : notices.shots)
            Shoot(options, ShotBeside(options.screenshot, name));
        world.Step(options.step);
        if (options.session.clock != nullptr)
            options.session.clock->Advance(TimeSpan::FromSeconds(options.step));
        // Counted before the test below, so the number is that of frames finished: every 50 in a
        // run of 120 gives shots at 50 and 100.
        ++frame;
        if (options.screenshotEvery > 0 && !options.screenshot.empty() &&
            frame % options.screenshotEvery == 0) {
            Shoot(options, NumberedShot(options.screenshot, frame));
        }
    }
    // Also reached after an early quit, and before the quit notice, so the picture shows the state
    // before scripts react to quitting.
    if (!options.screenshot.empty()) Shoot(options, options.screenshot);
    world.SendApplicationQuit();
    return frame;
}

}  // namespace engine

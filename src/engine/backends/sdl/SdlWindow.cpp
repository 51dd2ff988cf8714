#include "engine/backends/sdl/SdlWindow.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

#include <SDL.h>

#include "engine/backends/sdl/FramePacer.h"
#include "engine/backends/sdl/SdlImageCodec.h"
#include "engine/backends/sdl/WindowLayout.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/FrameRenderer.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

double Now() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

std::string NumberedShot(const std::string& path, int32_t frame) {
    const std::filesystem::path p(path);
    return (p.parent_path() / (p.stem().string() + "-" + std::to_string(frame) + p.extension().string()))
        .string();
}

void Deliver(WindowNotice notice) {
    World& world = World::Current();
    switch (notice) {
        case WindowNotice::Quit:
            Application::Quit();
            break;
        case WindowNotice::FocusLost:
            world.SendApplicationFocus(false);
            break;
        case WindowNotice::FocusGained:
            world.SendApplicationFocus(true);
            break;
        case WindowNotice::Paused:
            world.SendApplicationPause(true);
            break;
        case WindowNotice::Resumed:
            world.SendApplicationPause(false);
            break;
    }
}

}  // namespace

SdlWindow::SdlWindow(const WindowOptions& options) : options_(options) {}

SdlWindow::~SdlWindow() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::Open() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("window: cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    videoStarted_ = true;
    // A click that focuses the window is also a tap, as on a phone.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");

    int32_t width = std::max(options_.width, 1);
    int32_t height = std::max(options_.height, 1);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const double fit = std::min({1.0, 0.95 * usable.w / width, 0.95 * usable.h / height});
        width = std::max(1, static_cast<int32_t>(width * fit));
        height = std::max(1, static_cast<int32_t>(height * fit));
    }
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        Log::Error(std::string("window: cannot open a window: ") + SDL_GetError());
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) {
        Log::Error(std::string("window: cannot draw to the window: ") + SDL_GetError());
        return false;
    }
    resolutionRequests_ = Screen::ResolutionRequests();
    Log::Info("window: " + std::to_string(width) + " x " + std::to_string(height) + " showing the " +
              std::to_string(Screen::Width()) + " x " + std::to_string(Screen::Height()) + " screen");
    return true;
}

int32_t SdlWindow::Run() {
    World& world = World::Current();
    InputScriptPlayer player(options_.input);
    FramePacer pacer;
    double frameStart = Now();
    double lastStep = frameStart - 1.0 / FramePacer::kDefaultFrameRate;
    pacer.Start(frameStart);
    int32_t frame = 0;
    while (!Application::QuitRequested() && (options_.frames <= 0 || frame < options_.frames)) {
        PumpEvents();
        if (Application::QuitRequested()) break;
        if (translator_.Paused()) {
            // Minimised: no frames until restored, and the time away is not one long frame.
            SDL_WaitEventTimeout(nullptr, 100);
            lastStep = Now();
            pacer.Start(lastStep);
            continue;
        }
        const InputScriptPlayer::Notices notices = player.BeforeFrame();
        if (notices.blur) world.SendApplicationFocus(false);
        if (notices.pause) world.SendApplicationPause(true);
        if (notices.resume) world.SendApplicationPause(false);
        if (notices.focus) world.SendApplicationFocus(true);
        if (notices.quit) Application::Quit();
        // A scripted shot shows the screen as the last frame left it, before this frame's input.
        for (const std::string& name : notices.shots)
            WriteScreenshot((std::filesystem::path(options_.screenshot).parent_path() / name).string());

        frameStart = Now();
        const double measured = std::max(0.0, frameStart - lastStep);
        lastStep = frameStart;
        world.Step(std::min(measured, static_cast<double>(Time::MaximumDeltaTime())), measured);
        ++frame;
        ApplyScreenRequests();
        DrawFrame();
        if (options_.screenshotEvery > 0 && !options_.screenshot.empty() &&
            frame % options_.screenshotEvery == 0)
            WriteScreenshot(NumberedShot(options_.screenshot, frame));

        const double wait = pacer.SecondsToWait(Now(), Time::TargetFrameRate());
        if (wait > 0.0) SDL_Delay(static_cast<uint32_t>(wait * 1000.0));
    }
    if (!options_.screenshot.empty()) WriteScreenshot(options_.screenshot);
    world.SendApplicationQuit();
    return frame;
}

void SdlWindow::PumpEvents() {
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    const WindowLayout layout(windowWidth, windowHeight, Screen::Width(), Screen::Height());
    std::vector<InputEvent> input;
    std::vector<WindowNotice> notices;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        input.clear();
        notices.clear();
        translator_.Translate(event, layout, input, notices);
        for (const InputEvent& e : input)
            Input::Queue(e);
        for (WindowNotice notice : notices)
            Deliver(notice);
    }
}

// A resolution the game asks for (a phone lowers it to save power, always full screen) changes the
// logical screen the canvases are laid out for. On the desktop the player's window keeps its size and
// mode: being thrown into full screen at every start is not what a desktop player expects.
void SdlWindow::ApplyScreenRequests() {
    if (Screen::ResolutionRequests() == resolutionRequests_) return;
    resolutionRequests_ = Screen::ResolutionRequests();
    Log::Info("window: the game now draws a " + std::to_string(Screen::Width()) + " x " +
              std::to_string(Screen::Height()) + " screen");
}

bool SdlWindow::EnsureFrameTexture(int32_t width, int32_t height) {
    if (frame_ && frame_->Width() == width && frame_->Height() == height && texture_ != nullptr) return true;
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture_ == nullptr) {
        Log::Warning(std::string("window: cannot make a ") + std::to_string(width) + " x " +
                     std::to_string(height) + " frame: " + SDL_GetError());
        frame_.reset();
        return false;
    }
    // The frame is opaque; its alpha must not let the bars' black show through.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    frame_ = std::make_unique<Texture2D>("window frame", width, height);
    return true;
}

void SdlWindow::DrawFrame() {
    // Drawing happens in output pixels, which are more than the window's points on a high-density
    // display.
    int32_t outputWidth = 0;
    int32_t outputHeight = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0) return;
    const WindowLayout layout(outputWidth, outputHeight, Screen::Width(), Screen::Height());
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (layout.Width() > 0 && layout.Height() > 0 && EnsureFrameTexture(layout.Width(), layout.Height())) {
        FrameRenderer::RenderFrame(*frame_, layout.Scale());
        SDL_UpdateTexture(texture_, nullptr, frame_->Pixels().data(), frame_->Width() * 4);
        const SDL_Rect target{layout.X(), layout.Y(), layout.Width(), layout.Height()};
        SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    }
    SDL_RenderPresent(renderer_);
}

void SdlWindow::WriteScreenshot(const std::string& path) const {
    if (!frame_) {
        Log::Warning("screenshot: no frame has been drawn; nothing written to " + path);
        return;
    }
    if (SdlImageCodec::EncodePng(*frame_, path)) Log::Info("screenshot: " + path);
}

}  // namespace engine

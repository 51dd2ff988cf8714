#include "engine/backends/sdl/SdlWindow.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include <SDL.h>

#include "engine/backends/RunnerNotices.h"
#include "engine/backends/sdl/FramePacer.h"
#include "engine/backends/sdl/SdlImageCodec.h"
#include "engine/backends/sdl/WindowLayout.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// CPU seconds this thread has used: the game thread's own work, whatever the drivers do elsewhere.
double ThreadCpuNow() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Now() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

std::string NumberedShot(const std::string& path, int32_t frame) {
    const std::filesystem::path p(path);
    return (p.parent_path() / (p.stem().string() + "-" + std::to_string(frame) + p.extension().string()))
        .string();
}

// The frame rate and the game thread's cost of a frame (step, composing, submitting to the renderer),
// beside the time spent presenting it (the driver's drawing and the wait for the display), reported
// when the window closes. The first second is start-up and is left out.
class FrameStats {
public:
    static constexpr int32_t kSkippedFrames = 60;

    void Add(int32_t frame, double work, double cpu, double present) {
        if (frame <= kSkippedFrames) return;
        if (frames_++ == 0) start_ = std::chrono::steady_clock::now();
        work_ += work;
        cpu_ += cpu;
        present_ += present;
    }
    void Report() const {
        if (frames_ < 2) return;
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        const auto perFrame = [this](double total) { return total / static_cast<double>(frames_) * 1000.0; };
        char line[240];
        std::snprintf(
            line, sizeof line,
            "window: %lld frames in %.1f s, %.1f fps; game thread %.2f ms a frame (%.2f ms of CPU), "
            "presenting %.2f ms",
            static_cast<long long>(frames_), seconds, static_cast<double>(frames_ - 1) / seconds,
            perFrame(work_), perFrame(cpu_), perFrame(present_));
        Log::Info(line);
    }

private:
    int64_t frames_ = 0;
    double work_ = 0.0;
    double cpu_ = 0.0;
    double present_ = 0.0;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace

SdlWindow::SdlWindow(const WindowOptions& options) : options_(options) {}

SdlWindow::~SdlWindow() {
    gpu_.reset();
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
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ == nullptr) {
        Log::Info(std::string("window: no GPU renderer (") + SDL_GetError() +
                  "); drawing with SDL's software renderer");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ == nullptr) {
        Log::Error(std::string("window: cannot draw to the window: ") + SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0)
        Log::Info(std::string("window: drawing with SDL's ") + info.name + " renderer" +
                  ((info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 ? ", at the display's refresh" : ""));
    gpu_ = std::make_unique<SdlRenderer>(renderer_);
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
    FrameStats stats;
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
        DeliverNotices(notices);
        DeliverSessionLines(notices, SessionServices{});
        // A scripted shot shows the screen as the last frame left it, before this frame's input.
        for (const std::string& name : notices.shots)
            WriteScreenshot((std::filesystem::path(options_.screenshot).parent_path() / name).string());

        frameStart = Now();
        const double measured = std::max(0.0, frameStart - lastStep);
        lastStep = frameStart;
        const double cpuStart = ThreadCpuNow();
        world.Step(std::min(measured, static_cast<double>(Time::MaximumDeltaTime())), measured);
        ++frame;
        ApplyScreenRequests();
        DrawFrame();
        const double submitted = Now();
        const double cpuSubmitted = ThreadCpuNow();
        SDL_RenderPresent(renderer_);
        stats.Add(frame, submitted - frameStart, cpuSubmitted - cpuStart, Now() - submitted);
        if (options_.screenshotEvery > 0 && !options_.screenshot.empty() &&
            frame % options_.screenshotEvery == 0)
            WriteScreenshot(NumberedShot(options_.screenshot, frame));

        const double wait = pacer.SecondsToWait(Now(), Time::TargetFrameRate());
        if (wait > 0.0) SDL_Delay(static_cast<uint32_t>(wait * 1000.0));
    }
    if (!options_.screenshot.empty()) WriteScreenshot(options_.screenshot);
    stats.Report();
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
        // The textures lived on the device: each one is uploaded again from its source when drawn.
        if (event.type == SDL_RENDER_DEVICE_RESET && gpu_) gpu_->DeviceReset();
        input.clear();
        notices.clear();
        translator_.Translate(event, layout, input, notices);
        for (const InputEvent& e : input)
            Input::Queue(e);
        for (WindowNotice notice : notices)
            DeliverNotice(notice);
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

void SdlWindow::DrawFrame() {
    // Drawing happens in output pixels, which are more than the window's points on a high-density
    // display.
    int32_t outputWidth = 0;
    int32_t outputHeight = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0) return;
    const WindowLayout layout(outputWidth, outputHeight, Screen::Width(), Screen::Height());
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (layout.Width() > 0 && layout.Height() > 0) {
        FrameRenderer::ComposeFrame(frameList_, layout.Width(), layout.Height(), layout.Scale(),
                                    gpu_->Painter());
        const SDL_Rect area{layout.X(), layout.Y(), layout.Width(), layout.Height()};
        gpu_->Clear(area, FrameRenderer::ClearColor());
        gpu_->Draw(frameList_, area, layout.Scale());
        framesDrawn_ = true;
    }
    gpu_->ReleaseDead();
}

void SdlWindow::WriteScreenshot(const std::string& path) const {
    if (!framesDrawn_) {
        Log::Warning("screenshot: no frame has been drawn; nothing written to " + path);
        return;
    }
    // The window's first size, as headless shots: one size for every shot of a run.
    const bool written =
        WriteFittedPng(path, options_.width, options_.height, [this](Texture2D& image, float scale) {
            Rasterize(frameList_, image, scale, FrameRenderer::ClearColor());
        });
    if (written) Log::Info("screenshot: " + path);
}

}  // namespace engine

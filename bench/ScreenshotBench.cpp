// A headless screenshot of the home screen: the game started headless as the executable starts it and
// run until the home panel has opened; its frame is drawn by the software rasterizer at 540 x 960 and at
// 1080 x 1920, and also written as a PNG file.
//
// Each case runs three ways in the same run: "today" is the path the engine had before (the rasterizer
// kept in bench/baseline, the frame composed as FrameRenderer::RenderFrame composes it, and SDL_image's
// PNG writer), "one_thread" is the engine's path on one thread, "threads" the engine's path as it runs.
// The counters max_diff and diff_pixels say how far the engine's picture is from today's.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "baseline/TodayRasterizer.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/platform/Screen.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/ImageEffects.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "game/GameBootstrap.h"

namespace {

using namespace engine;

enum Variant : int64_t { kToday = 0, kOneThread = 1, kThreads = 2 };

struct HomeScreen {
    HomeScreen() {
        char pattern[] = "/tmp/lanekeep-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        dir = made != nullptr ? made : "/tmp";
        SdlBackend::InstallCodecs();
        GameStartOptions options;
        options.scripted = true;
        options.dataDir = dir;
        options.seed = 12345;
        GameBootstrap::Start(options);
        World& world = World::Current();
        for (int frame = 0; frame < 600; ++frame) {
            world.Step();
            Scene* active = world.Scenes().ActiveScene();
            if (active != nullptr && active->Name() == "Main") break;
        }
        world.RunFrames(240);  // the panel's opening animations are over
        // A headless screenshot is as large as the screen: a phone's 1080 x 1920.
        Screen::SetSize(1080, 1920);
        world.RunFrames(2);
    }
    ~HomeScreen() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    std::string dir;
};

HomeScreen& Home() {
    static HomeScreen home;
    return home;
}

float ScaleFor(const Texture2D& image) {
    return static_cast<float>(image.Width()) / static_cast<float>(Screen::Width());
}

// The frame as RenderFrame drew it before, with the rasterizer of then: with an image effect installed
// (the home screen's blur, which has nothing behind it to blur yet), the world goes into a layer first
// and the layer is drawn under the canvases.
void TodayFrame(Texture2D& image) {
    const float scale = ScaleFor(image);
    const Color& clear = FrameRenderer::ClearColor();
    Canvas::UpdateCanvases();
    DrawList list;
    if (ImageEffects::Installed()) {
        DrawList world;
        FrameRenderer::AppendWorldPasses(world);
        auto layer = std::make_shared<Texture2D>("behind", image.Width(), image.Height());
        today::Rasterize(world, *layer, scale, clear);
        DrawQuad quad;
        const auto w = static_cast<float>(Screen::Width());
        const auto h = static_cast<float>(Screen::Height());
        quad.corners[0] = {0, 0};
        quad.corners[1] = {0, h};
        quad.corners[2] = {w, h};
        quad.corners[3] = {w, 0};
        quad.texture = layer;
        list.Add(quad);
    } else {
        FrameRenderer::AppendWorldPasses(list);
    }
    FrameRenderer::AppendCanvases(list);
    today::Rasterize(list, image, scale, clear);
}

void Frame(Texture2D& image, int64_t variant) {
    if (variant == kToday) {
        TodayFrame(image);
        return;
    }
    SetRasterizerThreads(variant == kOneThread ? 1 : 0);
    FrameRenderer::RenderFrame(image, ScaleFor(image));
    SetRasterizerThreads(0);
}

// SDL_image's PNG writer, as the SDL back end used it before.
bool TodayEncodePng(const Texture2D& image, const std::string& path) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.Pixels().data()), image.Width(),
                                           image.Height(), 32, image.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return false;
    const bool written = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return written;
}

bool EncodePng(const Texture2D& image, const std::string& path, int64_t variant) {
    return variant == kToday ? TodayEncodePng(image, path) : ImageCodec::EncodePng(image, path);
}

// How far the picture is from today's: the largest difference of a channel and the pixels that differ.
void CountDifferences(benchmark::State& state, const Texture2D& image) {
    Texture2D reference("today", image.Width(), image.Height());
    TodayFrame(reference);
    int maxDiff = 0;
    int64_t pixels = 0;
    const std::vector<uint8_t>& a = image.Pixels();
    const std::vector<uint8_t>& b = reference.Pixels();
    for (size_t i = 0; i < a.size(); i += 4) {
        bool differs = false;
        for (size_t c = 0; c < 4; ++c) {
            const int d = std::abs(int{a[i + c]} - int{b[i + c]});
            maxDiff = std::max(maxDiff, d);
            differs = differs || d != 0;
        }
        pixels += differs ? 1 : 0;
    }
    state.counters["max_diff"] = maxDiff;
    state.counters["diff_pixels"] = static_cast<double>(pixels);
}

void Label(benchmark::State& state, int64_t variant) {
    static const char* const kNames[] = {"today", "one_thread", "threads"};
    state.SetLabel(kNames[variant]);
}

// Args: image width (the height keeps 9:16), variant.
void BM_HomeScreenFrame(benchmark::State& state) {
    Home();
    const auto width = static_cast<int32_t>(state.range(0));
    const int64_t variant = state.range(1);
    Texture2D image("shot", width, width * 16 / 9);
    for (auto _ : state) {
        Frame(image, variant);
        benchmark::DoNotOptimize(image.Pixels().data());
    }
    Label(state, variant);
    CountDifferences(state, image);
}
BENCHMARK(BM_HomeScreenFrame)
    ->ArgsProduct({{540, 1080}, {kToday, kOneThread, kThreads}})
    ->Unit(benchmark::kMillisecond);

// The frame drawn and written as a PNG file, as a headless screenshot does.
void BM_HomeScreenShot(benchmark::State& state) {
    HomeScreen& home = Home();
    const auto width = static_cast<int32_t>(state.range(0));
    const int64_t variant = state.range(1);
    Texture2D image("shot", width, width * 16 / 9);
    const std::string path = home.dir + "/shot.png";
    for (auto _ : state) {
        Frame(image, variant);
        if (!EncodePng(image, path, variant)) state.SkipWithError("the PNG was not written");
    }
    Label(state, variant);
    state.counters["png_bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_HomeScreenShot)->ArgsProduct({{1080}, {kToday, kThreads}})->Unit(benchmark::kMillisecond);

// The PNG writer alone, on the home screen at 1080 x 1920.
void BM_EncodeHomeScreenPng(benchmark::State& state) {
    HomeScreen& home = Home();
    const int64_t variant = state.range(0);
    Texture2D image("shot", 1080, 1920);
    Frame(image, kThreads);
    const std::string path = home.dir + "/encoded.png";
    for (auto _ : state) {
        if (!EncodePng(image, path, variant)) state.SkipWithError("the PNG was not written");
    }
    Label(state, variant);
    state.counters["png_bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_EncodeHomeScreenPng)->Arg(kToday)->Arg(kThreads)->Unit(benchmark::kMillisecond);

}  // namespace

#pragma once

// What the frame benchmarks share: the game started headless on a scratch data folder and run until
// the home screen has settled, and an SDL renderer at 1080 x 1920 that queues what it is given until
// present, as the window's does, with the submission of one composed frame to it.
//
// The renderer is a GPU one on SDL's offscreen video driver where the machine has EGL, else SDL's
// software renderer with batching; its name says which.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>
#include <unistd.h>

#include "engine/backends/sdl/SdlBackend.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/FrameRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "game/GameBootstrap.h"

namespace bench {

constexpr int32_t kWidth = 1080;
constexpr int32_t kHeight = 1920;

struct HeadlessHome {
    explicit HeadlessHome(engine::LogLevel logLevel = engine::LogLevel::Warning) {
        using namespace engine;
        Log::SetMinimumLevel(logLevel);
        dataDir = std::filesystem::temp_directory_path() / ("lanekeep-bench-" + std::to_string(getpid()));
        SdlBackend::InstallCodecs();
        GameStartOptions options;
        options.dataDir = dataDir.string();
        options.seed = 7;
        options.scripted = true;
        options.language = "en";
        GameBootstrap::Start(options);
        World& world = World::Current();
        for (int frame = 0; frame < 600; ++frame) {
            world.Step();
            const Scene* active = world.Scenes().ActiveScene();
            if (active != nullptr && active->Name() == "Main") break;
        }
        for (int frame = 0; frame < 60; ++frame)
            world.Step();
    }
    ~HeadlessHome() {
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    HeadlessHome(const HeadlessHome&) = delete;
    HeadlessHome& operator=(const HeadlessHome&) = delete;

    std::filesystem::path dataDir;
};

struct Target {
    Target() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
            if (window != nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
            if (renderer == nullptr && window != nullptr)
                renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (renderer == nullptr) {
            surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
            renderer = SDL_CreateSoftwareRenderer(surface);
        }
        SDL_RendererInfo info;
        if (renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0) name = info.name;
        gpu = std::make_unique<engine::SdlRenderer>(renderer);
    }
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::string name = "none";
    std::unique_ptr<engine::SdlRenderer> gpu;
};

inline Target& TheTarget() {
    static Target target;
    return target;
}

// Layout, the composed draw list and its submission; SDL draws it at present.
inline void SubmitFrame(Target& target, engine::DrawList& list) {
    using namespace engine;
    Canvas::UpdateCanvases();
    const float scale = static_cast<float>(kWidth) / static_cast<float>(Screen::Width());
    FrameRenderer::ComposeFrame(list, kWidth, kHeight, scale, target.gpu->Painter());
    const SDL_Rect area{0, 0, kWidth, kHeight};
    target.gpu->Clear(area, FrameRenderer::ClearColor());
    target.gpu->Draw(list, area, scale);
    target.gpu->ReleaseDead();
}

}  // namespace bench

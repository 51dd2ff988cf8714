// The home screen's frame on the game thread at 1080 x 1920: the window's path (layout, the composed
// draw list and its submission to SDL's renderer, whose drawing happens at present, off this thread on a
// GPU) beside the software path the window used before (the frame rasterized at the window's size) and
// beside what SDL's own software renderer costs when it draws the submitted frame.
//
// Beside them, the same submitted frame behind the grey quad of a lost battle: at rest (it costs
// nothing), held (the greyed world kept as one picture) and fading (the world drawn into a target
// texture, read back and greyed every frame).
//
// The renderer is a GPU one on SDL's offscreen video driver where the machine has EGL, else SDL's
// software renderer with batching; the label says which.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <SDL.h>

#include "HeadlessHome.h"
#include "engine/platform/Screen.h"
#include "engine/render/BackdropQuad.h"
#include "engine/render/FrameRenderer.h"

namespace {

using namespace engine;

using bench::kHeight;
using bench::kWidth;
using bench::SubmitFrame;
using bench::Target;
using bench::TheTarget;

bench::HeadlessHome& TheHome() {
    static bench::HeadlessHome home;
    return home;
}

void BM_HomeFrameSubmittedToSdl(benchmark::State& state) {
    TheHome();
    Target& target = TheTarget();
    DrawList list;
    SubmitFrame(target, list);
    SDL_RenderPresent(target.renderer);
    for (auto _ : state) {
        SubmitFrame(target, list);
        state.PauseTiming();
        SDL_RenderPresent(target.renderer);
        state.ResumeTiming();
    }
    state.counters["quads"] = static_cast<double>(target.gpu->LastStats().quads);
    state.counters["batches"] = static_cast<double>(target.gpu->LastStats().batches);
    state.SetLabel(target.name);
}
BENCHMARK(BM_HomeFrameSubmittedToSdl)->Unit(benchmark::kMillisecond);

// Arg 0: the grey quad at rest; 1: held at half grey; 2: fading, new values every frame.
void BM_HomeFrameBehindGreyQuadSubmittedToSdl(benchmark::State& state) {
    TheHome();
    Target& target = TheTarget();
    GameObject* object = GameObject::Create("Quad");
    auto* grey = object->AddComponent<BackdropQuad>();
    grey->Materials().SetShared(std::make_shared<Material>("grey", std::string(BackdropQuad::kGreyShader)));
    Material* material = grey->Materials().Get();
    material->SetFloat("_LuminosityAmount", state.range(0) == 0 ? 0.0f : 0.5f);
    material->SetFloat("_Darken", state.range(0) == 0 ? 1.0f : 1.5f);
    DrawList list;
    SubmitFrame(target, list);
    SDL_RenderPresent(target.renderer);
    float amount = 0.5f;
    for (auto _ : state) {
        if (state.range(0) == 2) {
            amount = amount >= 1.0f ? 0.1f : amount + 0.01f;
            material->SetFloat("_LuminosityAmount", amount);
        }
        SubmitFrame(target, list);
        state.PauseTiming();
        SDL_RenderPresent(target.renderer);
        state.ResumeTiming();
    }
    Object::DestroyImmediate(object);
    state.SetLabel(target.name);
}
BENCHMARK(BM_HomeFrameBehindGreyQuadSubmittedToSdl)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_HomeFrameDrawnBySdlAtPresent(benchmark::State& state) {
    TheHome();
    Target& target = TheTarget();
    DrawList list;
    for (auto _ : state) {
        state.PauseTiming();
        SubmitFrame(target, list);
        state.ResumeTiming();
        SDL_RenderPresent(target.renderer);
    }
    state.SetLabel(target.name);
}
BENCHMARK(BM_HomeFrameDrawnBySdlAtPresent)->Unit(benchmark::kMillisecond);

void BM_HomeFrameRasterizedInSoftware(benchmark::State& state) {
    TheHome();
    Texture2D frame("frame", kWidth, kHeight);
    const float scale = static_cast<float>(kWidth) / static_cast<float>(Screen::Width());
    for (auto _ : state) {
        FrameRenderer::RenderFrame(frame, scale);
        benchmark::DoNotOptimize(frame.Pixels().data());
    }
}
BENCHMARK(BM_HomeFrameRasterizedInSoftware)->Unit(benchmark::kMillisecond);

}  // namespace

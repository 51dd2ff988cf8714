#include "engine/render/FrameRenderer.h"

#include <vector>

#include "engine/render/ImageEffects.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasTraversal.h"

namespace engine {

namespace {

struct PassEntry {
    int32_t id;
    FrameRenderer::WorldPass pass;
};

struct RendererState {
    std::vector<PassEntry> worldPasses;
    // The frame's draw list; cleared, not freed, between frames so its storage is reused.
    DrawList frame;
    int32_t nextId = 0;
    Color clearColor = Color::Black();
    FrameRenderer* current = nullptr;
};

RendererState& State() {
    static RendererState state;
    return state;
}

}  // namespace

FrameRenderer* FrameRenderer::Current() {
    return State().current;
}

FrameRenderer::FrameRenderer() {
    State().current = this;
}

FrameRenderer::~FrameRenderer() {
    if (State().current == this) State().current = nullptr;
}

void FrameRenderer::Advance() {
    Canvas::UpdateCanvases();
}

int32_t FrameRenderer::AddWorldPass(WorldPass pass) {
    RendererState& state = State();
    const int32_t id = ++state.nextId;
    state.worldPasses.push_back({id, std::move(pass)});
    return id;
}

void FrameRenderer::RemoveWorldPass(int32_t id) {
    std::erase_if(State().worldPasses, [id](const PassEntry& e) { return e.id == id; });
}

void FrameRenderer::AppendCanvases(DrawList& list) {
    for (const UiDrawItem& item : CurrentUiDrawItems()) {
        if (item.visible) item.graphic->Populate(list, item.context);
    }
}

void FrameRenderer::AppendWorldPasses(DrawList& list) {
    // A pass may add or remove passes; those count from the next frame.
    const std::vector<PassEntry> passes = State().worldPasses;
    for (const PassEntry& entry : passes) {
        if (entry.pass) entry.pass(list);
    }
}

void FrameRenderer::BuildDrawList(DrawList& list) {
    Canvas::EnsureLaidOut();
    AppendWorldPasses(list);
    AppendCanvases(list);
}

const DrawList& FrameRenderer::FrameDrawList() {
    DrawList& list = State().frame;
    list.Clear();
    BuildDrawList(list);
    return list;
}

void FrameRenderer::RenderFrame(Texture2D& target, float scale) {
    if (ImageEffects::Installed()) {
        ImageEffects::RenderFrame(target, scale, State().clearColor);
        return;
    }
    Rasterize(FrameDrawList(), target, scale, State().clearColor);
}

const Color& FrameRenderer::ClearColor() {
    return State().clearColor;
}

void FrameRenderer::SetClearColor(const Color& color) {
    State().clearColor = color;
}

}  // namespace engine

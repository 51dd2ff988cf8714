/*
 * Builds the list of quads for a frame: cameras by depth, then world passes, then canvases, so
 * later quads cover earlier ones. Passes, the reusable list and the clear colour live in one
 * static state, so the static methods work without a renderer instance. Without image effects
 * ComposeFrame simply appends everything; with them it paints what lies behind an effect into a
 * picture, lets the effect change it, and continues on top. Canvas items are read only after
 * layout, so both full-frame builders bring it up to date first.
 */
#include "engine/render/FrameRenderer.h"

#include <algorithm>
#include <vector>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasTraversal.h"

namespace engine {

namespace {

template <typename Pass>
struct Entry {
    int32_t id;
    Pass pass;
};
using PassEntry = Entry<FrameRenderer::WorldPass>;
using CameraPassEntry = Entry<FrameRenderer::CameraPass>;

struct RendererState {
    std::vector<PassEntry> worldPasses;
    std::vector<CameraPassEntry> cameraPasses;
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

// Nothing a camera draws spills out of its viewport: its quads get the viewport as their clip, or the
// part of their own clip inside it.
void ClipToViewport(DrawList& list, size_t first, const Rect& viewport) {
    // Starts at the camera's own first quad, so that quads of cameras drawn before it keep their
    // clips.
    for (size_t i = first; i < list.Size(); ++i) {
        DrawQuad& quad = list.At(i);
        if (!quad.clipped) {
            quad.clipped = true;
            quad.clip = viewport;
            continue;
        }
        const float xMin = std::max(quad.clip.XMin(), viewport.XMin());
        const float yMin = std::max(quad.clip.YMin(), viewport.YMin());
        const float xMax = std::min(quad.clip.XMax(), viewport.XMax());
        const float yMax = std::min(quad.clip.YMax(), viewport.YMax());
        // Without the floor at 0, ranges that do not meet would give a negative size: a clip
        // 0..300 in a viewport 400..800 gives 300 - 400, stored as width 0.
        quad.clip = Rect{xMin, yMin, std::max(0.0f, xMax - xMin), std::max(0.0f, yMax - yMin)};
    }
}

}  // namespace

FrameRenderer* FrameRenderer::Current() {
    return State().current;
}

FrameRenderer::FrameRenderer() {
    State().current = this;
}

FrameRenderer::~FrameRenderer() {
    // An older renderer destroyed after a newer one was made must not clear the newer one's entry.
    if (State().current == this) State().current = nullptr;
}

void FrameRenderer::Advance() {
    Canvas::UpdateCanvases();
}

namespace {

// Passes of both kinds share one id count, so an id names one pass whichever list holds it.
template <typename Pass>
int32_t AddPass(std::vector<Entry<Pass>>& passes, Pass pass) {
    const int32_t id = ++State().nextId;
    passes.push_back({id, std::move(pass)});
    return id;
}

template <typename Pass>
void RemovePass(std::vector<Entry<Pass>>& passes, int32_t id) {
    // An id that is not in the list changes nothing, so removing a pass twice has no effect.
    std::erase_if(passes, [id](const Entry<Pass>& e) { return e.id == id; });
}

}  // namespace

int32_t FrameRenderer::AddWorldPass(WorldPass pass) {
    return AddPass(State().worldPasses, std::move(pass));
}

void FrameRenderer::RemoveWorldPass(int32_t id) {
    RemovePass(State().worldPasses, id);
}

int32_t FrameRenderer::AddCameraPass(CameraPass pass) {
    return AddPass(State().cameraPasses, std::move(pass));
}

void FrameRenderer::RemoveCameraPass(int32_t id) {
    RemovePass(State().cameraPasses, id);
}

void FrameRenderer::AppendCanvases(DrawList& list) {
    for (const UiDrawItem& item : CurrentUiDrawItems()) {
        if (item.visible) item.graphic->Populate(list, item.context);
    }
}

void FrameRenderer::AppendWorldPasses(DrawList& list) {
    // A pass may add or remove passes; those count from the next frame.
    const std::vector<CameraPassEntry> cameraPasses = State().cameraPasses;
    for (const Camera* camera : Camera::AllCameras()) {
        const Rect viewport = camera->PixelRect();
        if (viewport.width <= 0.0f || viewport.height <= 0.0f) continue;
        const size_t first = list.Size();
        if (camera->Clear() == Camera::ClearFlags::SolidColor) DrawCameraBackground(list, *camera);
        for (const CameraPassEntry& entry : cameraPasses) {
            if (entry.pass) entry.pass(list, *camera);
        }
        if (!camera->FullScreen()) ClipToViewport(list, first, viewport);
    }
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

void FrameRenderer::ComposeFrame(DrawList& out, int32_t width, int32_t height, float scale,
                                 FramePainter& painter) {
    out.Clear();
    Canvas::EnsureLaidOut();
    const std::vector<UiDrawItem>& items = CurrentUiDrawItems();
    const std::vector<ImageEffects::Pending> effects = ImageEffects::Collect(items);
    const auto appendItems = [&](DrawList& list, size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            if (items[i].visible) items[i].graphic->Populate(list, items[i].context);
        }
    };
    if (effects.empty()) {
        AppendWorldPasses(out);
        appendItems(out, 0, items.size());
        return;
    }

    // The picture that stands for everything drawn so far; null while that is still the world itself.
    std::shared_ptr<const Texture2D> behind;
    // Items before this index are already part of `behind`; appending them again would draw them
    // twice.
    size_t drawn = 0;
    const auto appendBehind = [&](DrawList& list) {
        if (!behind) {
            AppendWorldPasses(list);
            return;
        }
        const auto w = static_cast<float>(Screen::Width());
        const auto h = static_cast<float>(Screen::Height());
        DrawQuad quad;
        quad.corners[0] = {0, 0};
        quad.corners[1] = {0, h};
        quad.corners[2] = {w, h};
        quad.corners[3] = {w, 0};
        // The quad is sized in screen pixels, so a picture painted at reduced size is stretched
        // back over the whole screen.
        quad.texture = behind;
        quad.hardEdges = true;
        list.Add(quad);
    };
    // For 8 items with cuts at 3 and 5, the world and items 0..2 become the first picture, that
    // picture and items 3..4 the second, and `out` gets the second picture and items 5..7.
    for (const ImageEffects::Pending& effect : effects) {
        // The cut never moves back. When two effects share a cut, the second works on the first
        // one's picture alone.
        const size_t cut = std::max(effect.cutAt, drawn);
        if (effect.work == EffectWork::Hold) {
            // A held picture stands for everything below the cut, so this step draws neither the
            // world nor those items.
            behind = effect.held;
        } else {
            DrawList layer;
            appendBehind(layer);
            appendItems(layer, drawn, cut);
            const int32_t shift = effect.downSample;
            auto image = std::make_shared<Texture2D>("behind", ImageEffects::ReducedSize(width, shift),
                                                     ImageEffects::ReducedSize(height, shift));
            // The scale shrinks with the picture so that the whole screen still fits: scale 1 with
            // downSample 2 paints at 0.25.
            painter.Paint(layer, *image, scale / static_cast<float>(1 << shift), State().clearColor);
            effect.process(*image);
            behind = std::move(image);
        }
        drawn = cut;
    }
    appendBehind(out);
    appendItems(out, drawn, items.size());
}

const DrawList& FrameRenderer::FrameDrawList() {
    DrawList& list = State().frame;
    // RenderFrame fills this same list, so it too replaces the contents a caller got from here.
    list.Clear();
    BuildDrawList(list);
    return list;
}

void FrameRenderer::RenderFrame(Texture2D& target, float scale) {
    SoftwarePainter painter;
    DrawList& list = State().frame;
    ComposeFrame(list, target.Width(), target.Height(), scale, painter);
    Rasterize(list, target, scale, State().clearColor);
}

const Color& FrameRenderer::ClearColor() {
    // This refers to the stored colour itself, so a later SetClearColor shows through a kept
    // reference.
    return State().clearColor;
}

void FrameRenderer::SetClearColor(const Color& color) {
    State().clearColor = color;
}

}  // namespace engine
